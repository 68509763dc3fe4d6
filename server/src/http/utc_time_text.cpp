/*
 * Writes a UTC instant as fixed 24-character ISO text straight into a caller's buffer. The day
 * count and the milliseconds within the day are split first, the day count becomes a Gregorian
 * date, and each field is then written as zero-padded digits at fixed offsets.
 */
#include "http/utc_time_text.h"

namespace kelvory::server {

namespace {

constexpr qint64 msecsPerDay = 86'400'000;
// 0001-01-01T00:00:00.000Z and 10000-01-01T00:00:00.000Z.
constexpr qint64 firstMsecs = -62'135'596'800'000;
constexpr qint64 endMsecs = 253'402'300'800'000;

// Writes exactly `count` decimal digits right to left, so smaller values are zero-padded and
// higher digits are dropped. The range check in utcTimeText keeps every value here non-negative.
void writeDigits(char *at, qint64 value, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        at[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

} // namespace

std::optional<std::string_view> utcTimeText(qint64 msecs, std::array<char, 24> &text)
{
    if (msecs < firstMsecs || msecs >= endMsecs)
        return std::nullopt;
    // Floor division, so an instant before the epoch falls on the previous day. For example, -1
    // gives days = -1 and ofDay = 86'399'999, which is 1969-12-31T23:59:59.999Z.
    const qint64 days = msecs >= 0 ? msecs / msecsPerDay : (msecs - msecsPerDay + 1) / msecsPerDay;
    const qint64 ofDay = msecs - days * msecsPerDay;
    // The proleptic Gregorian date of a day count, by 400-year eras starting on 1 March.
    const qint64 shifted = days + 719'468;
    const qint64 era = (shifted >= 0 ? shifted : shifted - 146'096) / 146'097;
    const qint64 dayOfEra = shifted - era * 146'097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1'460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 monthFromMarch = (5 * dayOfYear + 2) / 153;
    const qint64 day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
    // Months are counted from March, so index 10 is January and index 11 is February. These two
    // belong to the next calendar year, which is why the year below adds 1 for them.
    const qint64 month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    const qint64 year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    char *const at = text.data();
    writeDigits(at, year, 4);
    at[4] = '-';
    writeDigits(at + 5, month, 2);
    at[7] = '-';
    writeDigits(at + 8, day, 2);
    at[10] = 'T';
    writeDigits(at + 11, ofDay / 3'600'000, 2);
    at[13] = ':';
    writeDigits(at + 14, ofDay / 60'000 % 60, 2);
    at[16] = ':';
    writeDigits(at + 17, ofDay / 1'000 % 60, 2);
    at[19] = '.';
    writeDigits(at + 20, ofDay % 1'000, 3);
    at[23] = 'Z';
    // The view points into `text` and stays valid only while the caller's array lives.
    return std::string_view(at, text.size());
}

} // namespace kelvory::server
