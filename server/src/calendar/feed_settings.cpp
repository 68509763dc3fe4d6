/*
 * Validates the name, colour and address a person gives for a feed and returns the normalised
 * settings. Every problem is gathered into one FieldErrors, so all fields are reported together,
 * and nothing is returned while any field failed.
 */
#include "calendar/feed_settings.h"

#include "http/field_errors.h"

#include <QRegularExpression>

namespace kelvory::server {

namespace {

constexpr qsizetype maxNameLength = 100;

} // namespace

FeedSettings checkedFeedSettings(
    const QString &name, const std::optional<QString> &colour, const std::optional<QString> &url)
{
    FieldErrors errors;
    FeedSettings settings;
    settings.name = name.trimmed();
    if (settings.name.isEmpty())
        errors.add(QStringLiteral("name"), QStringLiteral("This field may not be blank."));
    else if (settings.name.size() > maxNameLength)
        errors.add(QStringLiteral("name"),
            QStringLiteral("Ensure this field has no more than %1 characters.").arg(maxNameLength));

    // Static so the pattern is compiled once. It is anchored, so "#12345678" and a bare "123456"
    // fail, and a colour that passes is stored lower-case, so "#AbCdEf" becomes "#abcdef".
    static const QRegularExpression colourPattern(QStringLiteral("^#[0-9a-fA-F]{6}$"));
    if (colour) {
        if (colourPattern.match(*colour).hasMatch())
            settings.colour = colour->toLower();
        else
            errors.add(QStringLiteral("colour"), QStringLiteral("Enter a colour as # and six hexadecimal digits."));
    }

    if (url) {
        const QUrl address(*url, QUrl::StrictMode);
        const QString scheme = address.scheme().toLower();
        // A valid address with another scheme, such as ftp, gets the specific message. An
        // unparsable address, or one with no host, gets the generic one.
        if (address.isValid() && scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            errors.add(QStringLiteral("url"), QStringLiteral("Only http and https addresses can be fetched."));
        else if (!address.isValid() || address.host().isEmpty())
            errors.add(QStringLiteral("url"), QStringLiteral("Enter a valid URL."));
        else
            settings.url = address;
    }

    if (!errors.isEmpty())
        throw ValidationError(std::move(errors));
    return settings;
}

} // namespace kelvory::server
