/*
 * Writes a route's answer in whichever of its three forms it holds: a ready response, a streamed
 * file, or a deferred sink. After writing, it passes the status to the `written` callback.
 */
#include "http/route_answer.h"

#include "http/file_stream.h"

#include <QHttpServerResponder>

namespace kelvory::server {

void RouteAnswer::write(QHttpServerResponder &&responder, std::function<void(int status)> written) const
{
    if (const auto *now = std::get_if<std::shared_ptr<QHttpServerResponse>>(&m_answer)) {
        (*now)->write(std::move(responder));
        written(static_cast<int>((*now)->statusCode()));
        return;
    }
    if (const auto *file = std::get_if<FileAnswer>(&m_answer)) {
        // streamFile returns the status it sent, which is passed on to the callback.
        written(streamFile(*file, std::move(responder)));
        return;
    }
    // The responder cannot be copied; the sink shares it and writes once.
    auto held = std::make_shared<std::unique_ptr<QHttpServerResponder>>(
        std::make_unique<QHttpServerResponder>(std::move(responder)));
    std::get<Deferred>(m_answer)([held, written](QHttpServerResponse response) {
        // The sink may be called more than once, but only the first call writes, because the
        // responder is reset after use.
        if (!*held)
            return;
        response.write(std::move(**held));
        held->reset();
        written(static_cast<int>(response.statusCode()));
    });
}

} // namespace kelvory::server
