#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace kelvory::server {

// What a person chooses for a calendar feed.
struct FeedSettings
{
    QString name;
    // "#" and six lower-case hexadecimal digits; none leaves the colour to the client.
    std::optional<QString> colour;
    // Set for a feed fetched from the web; a feed imported from a file has none.
    std::optional<QUrl> url;
};

// Checks and normalises a feed's settings: the name trimmed and not blank, the colour as "#rrggbb",
// the address an http or https URL. Throws ValidationError with a message per field.
FeedSettings checkedFeedSettings(
    const QString &name, const std::optional<QString> &colour, const std::optional<QString> &url);

} // namespace kelvory::server
