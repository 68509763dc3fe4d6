/*
 * Fetches a calendar file with Qt's network manager under limits on scheme, redirects, stalls and
 * size, and hands back either the body or a reason through a callback. downloadFeed builds the
 * request and connects two reply handlers that share a tooLarge flag: the progress handler aborts
 * once the limit is passed, and the finished handler turns the reply into a result through
 * outcome.
 */
#include "calendar/feed_download.h"

#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <memory>

namespace kelvory::server {

namespace {

constexpr int maxRedirects = 5;
constexpr int stallTimeoutMs = 60 * 1000;

QString networkErrorName(QNetworkReply::NetworkError error)
{
    return QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error));
}

// The checks run in order: the size flag, the HTTP status, the network error, the body size, and
// finally a body shorter than promised.
FeedDownloadResult outcome(QNetworkReply *reply, bool tooLarge, qint64 maxBytes)
{
    if (tooLarge)
        return { std::nullopt, QStringLiteral("the file is larger than %1 bytes").arg(maxBytes) };
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status 0 means no HTTP status arrived, for example when the connection failed, so such a
    // reply falls through to the network-error check.
    if (status != 0 && (status < 200 || status > 299))
        return { std::nullopt, QStringLiteral("the server answered %1").arg(status) };
    // A transfer cut short after a 2xx header still carries that status: its body is partial.
    if (reply->error() != QNetworkReply::NoError)
        return { std::nullopt, QStringLiteral("network error %1").arg(networkErrorName(reply->error())) };
    QByteArray body = reply->readAll();
    if (body.size() > maxBytes)
        return { std::nullopt, QStringLiteral("the file is larger than %1 bytes").arg(maxBytes) };
    // The network layer does not always report a connection closed before the promised length
    // as an error (it depends on how the end arrives); an unencoded body shorter than its
    // Content-Length is partial all the same.
    const QVariant promised = reply->header(QNetworkRequest::ContentLengthHeader);
    // Encoded bodies are skipped because Content-Length counts encoded bytes. For example, an
    // unencoded body of 3,000 bytes under a Content-Length of 5,000 is reported as
    // RemoteHostClosedError.
    if (promised.isValid() && reply->rawHeader("Content-Encoding").isEmpty() && body.size() < promised.toLongLong())
        return { std::nullopt, QStringLiteral("network error %1").arg(networkErrorName(QNetworkReply::RemoteHostClosedError)) };
    return { std::move(body), {} };
}

} // namespace

void downloadFeed(
    QNetworkAccessManager &network, const QUrl &url, std::function<void(FeedDownloadResult)> done, qint64 maxBytes)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        // The zero-delay timer keeps the promise that `done` runs later from the event loop, and
        // using the network manager as context ties that call to the manager's lifetime.
        QTimer::singleShot(0, &network, [done = std::move(done)] {
            done({ std::nullopt, QStringLiteral("only http and https addresses can be fetched") });
        });
        return;
    }
    QNetworkRequest request(url);
    // This policy refuses redirects from https to http and to schemes other than http and https.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(maxRedirects);
    request.setTransferTimeout(stallTimeoutMs);
    request.setRawHeader("Accept", "text/calendar, */*;q=0.5");
    QNetworkReply *reply = network.get(request);
    auto tooLarge = std::make_shared<bool>(false);
    QObject::connect(
        reply, &QNetworkReply::downloadProgress, reply, [reply, tooLarge, maxBytes](qint64 received, qint64 total) {
            // `total` is -1 when the length is unknown, so only `received` counts then. The flag
            // ensures the reply is aborted only once.
            if (!*tooLarge && (received > maxBytes || total > maxBytes)) {
                *tooLarge = true;
                // Aborting still emits finished, and outcome reports the size from the flag.
                reply->abort();
            }
        });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, tooLarge, maxBytes, done = std::move(done)] {
        // deleteLater is used because outcome still reads the reply on the next line.
        reply->deleteLater();
        done(outcome(reply, *tooLarge, maxBytes));
    });
}

} // namespace kelvory::server
