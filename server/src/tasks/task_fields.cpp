/*
 * Turns a task request body into TaskChanges. readTaskChanges reads each known key in a fixed
 * order. Each helper either fills its field or refuses the key on the reader, and finish runs
 * last. An absent key leaves its field empty, so a change touches only what was sent.
 */
#include "tasks/task_fields.h"

#include "http/body_reader.h"

#include <QRegularExpression>

namespace kelvory::server {

namespace {

using Json = nlohmann::ordered_json;

constexpr int maximumTitleLength = 200;
constexpr int maximumNotesLength = 100'000;
constexpr int maximumReminders = 100;
constexpr int maximumEstimate = 100000;

std::optional<QDate> parseDate(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    // The shape check demands a four-digit year and a two-digit month and day. isValid then
    // refuses a well-shaped but impossible date, such as month 13.
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    const QDate date = QDate::fromString(text, Qt::ISODate);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

std::optional<QTime> parseTime(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^(\\d{2}):(\\d{2})(?::(\\d{2}))?$"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // Seconds are optional: an absent capture is empty and toInt gives 0, so "09:30" reads as
    // 09:30:00. "24:00" fails isValid.
    const QTime time(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    return time.isValid() ? std::optional(time) : std::nullopt;
}

// An instant with a zone designator or offset; without one it is read as UTC.
std::optional<QDateTime> parseInstant(const QString &text)
{
    QDateTime instant = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!instant.isValid())
        return std::nullopt;
    // A text with no zone parses as local time. It is relabelled as UTC rather than converted, so
    // "…T10:00" means 10:00 UTC.
    if (instant.timeSpec() == Qt::LocalTime)
        instant.setTimeSpec(Qt::UTC);
    return instant.toUTC();
}

void readTitle(BodyReader &reader, bool creating, TaskChanges &changes)
{
    // A missing title is refused only on create; on change the title is left alone.
    if (!reader.find("title")) {
        if (creating)
            reader.require("title");
        return;
    }
    const std::optional<QString> title = reader.text("title", false);
    if (!title)
        return;
    // Blankness is judged after trimming, and the stored title is the trimmed text.
    if (title->trimmed().isEmpty())
        reader.refuse("title", QStringLiteral("This field may not be blank."));
    else if (title->size() > maximumTitleLength)
        reader.refuse(
            "title", QStringLiteral("Ensure this field has no more than %1 characters.").arg(maximumTitleLength));
    else
        changes.title = title->trimmed();
}

void readPriority(BodyReader &reader, TaskChanges &changes)
{
    const auto priority = reader.integer("priority", false);
    if (!priority)
        return;
    // Only 1, 2 and 3 are valid choices; any other integer is refused under "priority".
    if (**priority < 1 || **priority > 3)
        reader.refuse("priority", QStringLiteral("\"%1\" is not a valid choice.").arg(**priority));
    else
        changes.priority = static_cast<int>(**priority);
}

void readEstimate(BodyReader &reader, TaskChanges &changes)
{
    const auto estimate = reader.integer("estimated_minutes", true);
    if (!estimate)
        return;
    // Null clears the estimate. Both 0 and 100000 are accepted.
    if (*estimate && (**estimate < 0 || **estimate > maximumEstimate))
        reader.refuse(
            "estimated_minutes", QStringLiteral("Ensure this value is between 0 and %1.").arg(maximumEstimate));
    else
        changes.estimatedMinutes = *estimate ? std::optional<int>(static_cast<int>(**estimate)) : std::nullopt;
}

// Dates and times: null or "" empty the field.
template<typename T>
void readMoment(BodyReader &reader, const char *key, std::optional<T> (*parse)(const QString &), const QString &message,
    std::optional<std::optional<T>> &target)
{
    const std::optional<QString> text = reader.text(key, true);
    if (!text)
        return;
    if (text->isEmpty()) {
        // The outer optional is set and the inner one left empty, which marks the field to be
        // emptied rather than left alone.
        target = std::optional<T>();
        return;
    }
    if (const std::optional<T> value = parse(*text))
        target = value;
    else
        reader.refuse(key, message);
}

void readReminders(BodyReader &reader, TaskChanges &changes)
{
    const Json *value = reader.find("reminder_times");
    if (!value)
        return;
    // Null clears every reminder by giving an empty list.
    if (value->is_null()) {
        changes.reminderTimes = QList<QDateTime>();
        return;
    }
    if (!value->is_array()) {
        reader.refuse("reminder_times",
            QStringLiteral("Expected a list of items but got type \"%1\".")
                .arg(QString::fromLatin1(value->type_name())));
        return;
    }
    // A list of more than 100 elements is refused before any element is parsed.
    if (value->size() > maximumReminders) {
        reader.refuse(
            "reminder_times", QStringLiteral("Ensure this field has no more than %1 elements.").arg(maximumReminders));
        return;
    }
    QList<QDateTime> instants;
    for (const Json &element : *value) {
        const std::optional<QDateTime> instant
            = element.is_string() ? parseInstant(QString::fromStdString(element.get<std::string>())) : std::nullopt;
        // A single element that is not a string or not a valid instant refuses the whole list, and
        // reminderTimes stays unset.
        if (!instant) {
            reader.refuse("reminder_times",
                QStringLiteral("Datetime has wrong format. Use one of these formats instead: "
                               "YYYY-MM-DDThh:mm[:ss[.uuuuuu]][+HH:MM|-HH:MM|Z]."));
            return;
        }
        instants.append(*instant);
    }
    changes.reminderTimes = instants;
}

} // namespace

TaskChanges readTaskChanges(BodyReader &reader, bool creating)
{
    TaskChanges changes;
    readTitle(reader, creating, changes);
    if (const std::optional<QString> notes = reader.text("notes", true)) {
        // The length limit applies to the notes as sent, untrimmed. A null notes value is kept as
        // an empty text, so notes is never set to null.
        if (notes->size() > maximumNotesLength)
            reader.refuse(
                "notes", QStringLiteral("Ensure this field has no more than %1 characters.").arg(maximumNotesLength));
        else
            changes.notes = notes->isNull() ? QStringLiteral("") : *notes;
    }
    // A null category gives an empty inner value, as with GroupChanges.parent.
    if (const auto category = reader.integer("category", true))
        changes.group = *category;
    readPriority(reader, changes);
    readMoment<QDate>(reader, "due_date", parseDate,
        QStringLiteral("Date has wrong format. Use one of these formats instead: YYYY-MM-DD."), changes.dueDate);
    readMoment<QTime>(reader, "due_time", parseTime,
        QStringLiteral("Time has wrong format. Use one of these formats instead: hh:mm[:ss]."), changes.dueTime);
    readEstimate(reader, changes);
    changes.autoComplete = reader.boolean("auto_complete");
    changes.completed = reader.boolean("completed");
    readReminders(reader, changes);
    reader.finish();
    return changes;
}

} // namespace kelvory::server
