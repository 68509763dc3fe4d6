#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace kelvory::server {

// The largest calendar file taken from the web.
inline constexpr qint64 maxFeedBytes = 16 * 1024 * 1024;

// A fetched feed's body, or a one-line reason why there is none. The reason never holds the
// address, which may carry a private key of the calendar.
struct FeedDownloadResult
{
    std::optional<QByteArray> body;
    QString error;
};

// Fetches a calendar file from an http or https address. Redirects are followed only to http and
// https and never from https to http; the transfer stops beyond `maxBytes` or after a minute
// without progress. `done` is called once, later, from the event loop.
void downloadFeed(QNetworkAccessManager &network, const QUrl &url, std::function<void(FeedDownloadResult)> done,
    qint64 maxBytes = maxFeedBytes);

} // namespace kelvory::server
