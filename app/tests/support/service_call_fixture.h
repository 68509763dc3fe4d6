#pragma once

#include "await_task.h"
#include "platform/memory_secure_store.h"
#include "recording_server.h"
#include "services/api_client.h"

#include <QNetworkAccessManager>
#include <QTest>

#include <functional>

// A service of type Service talking to a recording server, for checking the exact requests its
// calls send.
template<typename Service> struct ServiceCallFixture
{
    using Call = std::function<QCoro::Task<>(Service &)>;

    RecordingServer server;
    QNetworkAccessManager network;
    MemorySecureStore store;
    ApiClient api { &network, &store, server.base() };
    Service service { &api };

    // Answers with `answer` (204 and no body when it is empty), runs `call` and checks that it
    // sent exactly one request with this method, path and body.
    void checkSingleRequest(const Call &call, const QByteArray &answer, const QByteArray &method, const QString &path,
        const QByteArray &body)
    {
        server.setDefault(RecordingServer::Response(
            answer.isEmpty() ? 204 : 200, answer, answer.isEmpty() ? "" : "application/json"));
        awaitTask(call(service));

        const auto requests = server.requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, method);
        QCOMPARE(requests[0].path, path);
        QCOMPARE(requests[0].body, body);
    }
};
