// The kelvory-server program, run as a person runs it.

#include "accounts/passwords.h"
#include "accounts/users.h"
#include "storage/database.h"
#include "support/multipart_body.h"
#include "support/scratch_database.h"
#include "support/server_process.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

class CommandLineTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    ScratchDatabase m_scratch { m_dir.path() };

    // The options that point a command at the test's database.
    QStringList database() const { return m_scratch.commandLine(); }

private Q_SLOTS:
    void serveFailsAtOnceWithOneLine_data()
    {
        QTest::addColumn<bool>("portTaken");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("port in use") << true << QString() << QByteArray("cannot listen on 127.0.0.1:");
        QTest::newRow("unopenable database")
            << false << "/dev/null/x.sqlite" << QByteArray("cannot open database /dev/null/x.sqlite");
        QTest::newRow("password in the database address")
            << false << "postgresql://kelvory:s3cret@127.0.0.1:1/tasks" << QByteArray("--db expects postgresql://");
        QTest::newRow("PostgreSQL without an attachments folder")
            << false << "postgresql://kelvory@127.0.0.1:1/tasks"
            << QByteArray("a PostgreSQL database needs --attachments");
    }

    void serveFailsAtOnceWithOneLine()
    {
        QFETCH(bool, portTaken);
        QFETCH(QString, database);
        QFETCH(QByteArray, message);
        QTcpServer occupant;
        QVERIFY(occupant.listen(QHostAddress::LocalHost, 0));
        const quint16 port = portTaken ? occupant.serverPort() : 0;
        const Run run = runServer(QStringList { QStringLiteral("serve"), QStringLiteral("--listen"),
                                      QStringLiteral("127.0.0.1:%1").arg(port) }
            + (database.isEmpty() ? this->database() : QStringList { QStringLiteral("--db"), database }));
        QVERIFY(run.exitCode > 0);
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY2(run.err.startsWith("kelvory-server: " + message), run.err.constData());
        QVERIFY(!run.err.contains("s3cret"));
    }

    void addUserReadsPasswordFromInput()
    {
        const QStringList arguments = QStringList { QStringLiteral("adduser"), QStringLiteral("--email"),
            QStringLiteral("kim@example.com"), QStringLiteral("--username"), QStringLiteral("kim") }
            + database();
        const Run created = runServer(arguments, "two words+\nnext line\n");
        QCOMPARE(created.exitCode, 0);
        QVERIFY(!created.out.contains("two words") && !created.err.contains("two words"));

        const Run again = runServer(arguments, "another password\n");
        QCOMPARE(again.exitCode, 1);
        QVERIFY2(again.err.contains("email: This email is already in use."), again.err.constData());
        QVERIFY2(again.err.contains("username: This username is already taken."), again.err.constData());

        const Run tooShort
            = runServer(QStringList { QStringLiteral("adduser"), QStringLiteral("--email"),
                            QStringLiteral("lee@example.com"), QStringLiteral("--username"), QStringLiteral("lee") }
                    + database(),
                "seven77\n");
        QCOMPARE(tooShort.exitCode, 1);
        QVERIFY(!tooShort.err.contains("seven77"));

        const auto db = kelvory::server::Database::open(m_scratch.address());
        const auto kim = kelvory::server::findUserByLogin(*db, QStringLiteral("KIM@example.com"));
        QVERIFY(kim);
        QCOMPARE(kim->name, QString());
        QVERIFY(kelvory::server::verifyPassword(kim->passwordHash, QStringLiteral("two words+")));
        QVERIFY(!kelvory::server::findUserByLogin(*db, QStringLiteral("lee")));
    }

    // The database's folder is made when missing, readable by its owner only.
    void createsTheDatabaseFolder()
    {
        const QString path = m_dir.filePath(QStringLiteral("new/folder/kelvory.sqlite"));
        const Run run
            = runServer({ QStringLiteral("adduser"), QStringLiteral("--email"), QStringLiteral("jo@example.com"),
                            QStringLiteral("--username"), QStringLiteral("jo"), QStringLiteral("--db"), path },
                "correct horse\n");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QFileInfo(m_dir.filePath(QStringLiteral("new/folder"))).permissions()
                & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
            QFileDevice::Permissions());
    }

    // Served behind a proxy on another scheme, host and port than it listens on, the service hands out
    // attachment, public-link and invitation addresses on the public address; their paths work on
    // the listener.
    void handsOutAddressesOnThePublicUrl()
    {
        QCOMPARE(runServer(QStringList { QStringLiteral("adduser"), QStringLiteral("--email"),
                               QStringLiteral("ann@example.com"), QStringLiteral("--username"), QStringLiteral("ann") }
                         + database(),
                     "correct horse\n")
                     .exitCode,
            0);
        const QString publicUrl = QStringLiteral("https://todo.example.org:8443");
        QProcess serve;
        serve.start(QStringLiteral(KELVORY_SERVER_BINARY),
            QStringList { QStringLiteral("serve"), QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                QStringLiteral("--public-url"), publicUrl }
                + database());
        QByteArray printed;
        const QRegularExpression serving(QStringLiteral("serving http://127\\.0\\.0\\.1:(\\d+)/"));
        QRegularExpressionMatch match;
        QVERIFY(QTest::qWaitFor(
            [&] {
                printed += serve.readAllStandardOutput();
                match = serving.match(QString::fromUtf8(printed));
                return match.hasMatch() || serve.state() == QProcess::NotRunning;
            },
            20000));
        QVERIFY2(match.hasMatch(), printed.constData());
        const QString listener = QStringLiteral("http://127.0.0.1:") + match.captured(1);

        QNetworkAccessManager network;
        QString token;
        auto send = [&](const QByteArray &method, const QString &path, const QByteArray &body,
                        const QByteArray &contentType = "application/json") {
            QNetworkRequest request(QUrl(listener + path));
            request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
            if (!token.isEmpty())
                request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
            QNetworkReply *reply = network.sendCustomRequest(request, method, body);
            QSignalSpy finished(reply, &QNetworkReply::finished);
            if (!reply->isFinished())
                finished.wait(20000);
            reply->deleteLater();
            return std::make_pair(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll());
        };
        auto json = [](const QByteArray &bytes) { return nlohmann::json::parse(bytes.toStdString()); };
        auto address
            = [](const nlohmann::json &value) { return QUrl(QString::fromStdString(value.get<std::string>())); };

        const auto signedIn = send("POST", QStringLiteral("/api/token/password/"),
            R"({"login":"ann","password":"correct horse","app":"list","device":"test"})");
        QCOMPARE(signedIn.first, 200);
        token = QString::fromStdString(json(signedIn.second).at("token").get<std::string>());
        const auto task = send("POST", QStringLiteral("/api/todos/"), R"({"title":"Photos"})");
        QCOMPARE(task.first, 201);
        const qint64 taskId = json(task.second).at("id").get<qint64>();
        const auto attachment = send("POST", QStringLiteral("/api/todos/%1/attachments/").arg(taskId),
            multipartBody("photo.txt", "bytes"), multipartContentType);
        QCOMPARE(attachment.first, 201);
        const auto link
            = send("POST", QStringLiteral("/api/public-links/"), QStringLiteral(R"({"todo":%1})").arg(taskId).toUtf8());
        QCOMPARE(link.first, 201);
        const auto share = send("POST", QStringLiteral("/api/shares/"),
            QStringLiteral(R"({"email":"new@example.com","access":"read","todo":%1})").arg(taskId).toUtf8());
        QCOMPARE(share.first, 201);

        const QList<QUrl> handedOut { address(json(attachment.second).at("url")), address(json(link.second).at("url")),
            address(json(share.second).at("invite_url")) };
        for (const QUrl &url : handedOut)
            QCOMPARE(url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString(), publicUrl);
        auto onListener = [](const QUrl &url) { return url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority); };
        const auto download = send("GET", onListener(handedOut.at(0)), {});
        QCOMPARE(download.first, 200);
        QCOMPARE(download.second, QByteArray("bytes"));
        token.clear();
        QCOMPARE(send("GET", onListener(handedOut.at(1)), {}).first, 200);

        serve.terminate();
        QVERIFY(QTest::qWaitFor([&] { return serve.state() == QProcess::NotRunning; }, 10000));
    }

    void seedDemoPrintsLoginAndIsRepeatable()
    {
        const QStringList arguments = QStringList { QStringLiteral("seed-demo") } + database();
        for (int round = 0; round < 2; ++round) {
            const Run run = runServer(arguments);
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(run.out, QByteArray("Login: demo@example.com\nPassword: kelvory-demo\n"));
        }
        const Run own
            = runServer(arguments + QStringList { QStringLiteral("--password"), QStringLiteral("my own secret") });
        QCOMPARE(own.exitCode, 0);
        QVERIFY(!own.out.contains("my own secret"));
    }

    void refusesUsageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no command") << QStringList {};
        QTest::newRow("unknown command") << QStringList { QStringLiteral("launch") };
        QTest::newRow("adduser without e-mail")
            << QStringList { QStringLiteral("adduser"), QStringLiteral("--username"), QStringLiteral("x") };
        QTest::newRow("bad listen address")
            << QStringList { QStringLiteral("serve"), QStringLiteral("--listen"), QStringLiteral("8080") };
        QTest::newRow("unknown option") << QStringList { QStringLiteral("serve"), QStringLiteral("--port"),
            QStringLiteral("1") };
        QTest::newRow("attachment limit not a number")
            << QStringList { QStringLiteral("serve"), QStringLiteral("--attachment-limit"), QStringLiteral("lots") };
        QTest::newRow("attachment limit zero")
            << QStringList { QStringLiteral("serve"), QStringLiteral("--attachment-limit"), QStringLiteral("0") };
        QTest::newRow("unknown time zone")
            << QStringList { QStringLiteral("serve"), QStringLiteral("--time-zone"), QStringLiteral("Mars/Olympus") };
        QTest::newRow("public address with a path") << QStringList { QStringLiteral("serve"),
            QStringLiteral("--public-url"), QStringLiteral("https://a.org/x") };
        QTest::newRow("public address not on the web")
            << QStringList { QStringLiteral("serve"), QStringLiteral("--public-url"), QStringLiteral("ftp://a.org") };
        QTest::newRow("negative per-address limit") << QStringList { QStringLiteral("serve"),
            QStringLiteral("--max-connections-per-address"), QStringLiteral("-1") };
    }

    void refusesUsageErrors()
    {
        QFETCH(QStringList, arguments);
        QCOMPARE(runServer(arguments).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "test_command_line.moc"
