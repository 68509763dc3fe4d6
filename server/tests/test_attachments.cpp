// Attachments: the upload limit, how files are stored, and the headers of a download.

#include "accounts/accounts.h"
#include "attachments/attachment_files.h"
#include "attachments/attachment_store.h"
#include "attachments/size_label.h"
#include "storage/write_transaction.h"
#include "support/json_text.h"
#include "support/multipart_body.h"
#include "support/service_fixture.h"
#include "tasks/task_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Json = nlohmann::ordered_json;
using namespace kelvory::server;

namespace {

// A 1000-byte limit keeps the boundary upload in uploadsUpToTheLimit small.
ServerOptions smallLimit()
{
    ServerOptions options;
    options.attachmentLimit = 1000;
    return options;
}

} // namespace

// Tests share one service, one account, one task and one token made in initTestCase. Each test
// deletes what it uploads, so the folder-count checks in later tests start from empty.
class AttachmentsTest : public QObject
{
    Q_OBJECT

private:
    // Held by pointer because it can only be built in initTestCase, with the small limit.
    std::unique_ptr<ServiceFixture> m_service;
    QString m_token;
    qint64 m_task = 0;

    Answer upload(const QByteArray &fileName, const QByteArray &bytes)
    {
        return m_service->send("POST", QStringLiteral("/api/todos/%1/attachments/").arg(m_task),
            multipartBody(fileName, bytes), m_token, multipartContentType);
    }

    // Lists only plain files in the attachments folder, so staged or stored files are counted but
    // subfolders are not.
    QStringList storedFiles() const { return QDir(m_service->db().address().attachmentsPath()).entryList(QDir::Files); }

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<ServiceFixture>(smallLimit());
        const qint64 ann = m_service->addUser(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
        WriteTransaction transaction(m_service->db());
        // The task is created inside a write transaction and committed before signing in, so the
        // service sees it.
        m_task = createTask(m_service->db(), ann, TaskFields::titled(QStringLiteral("Taxes")));
        transaction.commit();
        m_token = m_service->signIn(QStringLiteral("ann"));
    }

    // Exactly 1000 bytes is accepted and 1001 is refused with 413 and a message that names the
    // limit. Only the accepted file reaches disk, and deleting it over HTTP removes the file.
    void uploadsUpToTheLimit()
    {
        const Answer atLimit = upload("scan.pdf", QByteArray(1000, 'x'));
        QCOMPARE(atLimit.status, 201);
        const Answer overLimit = upload("scan.pdf", QByteArray(1001, 'x'));
        QCOMPARE(overLimit.status, 413);
        QCOMPARE(
            overLimit.body, QByteArray(R"({"detail":"The file is too large. The largest file accepted is 1000 B."})"));
        QCOMPARE(storedFiles().size(), 1);
        QCOMPARE(m_service
                     ->send("DELETE", QStringLiteral("/api/attachments/%1/").arg(atLimit.json().at("id").get<qint64>()),
                         {}, m_token)
                     .status,
            204);
        QVERIFY(storedFiles().isEmpty());
    }

    // Refused inputs are a part named "other" instead of "file", an empty file, a body that is not
    // multipart, and a multipart body cut off before its closing boundary.
    void refusesUploadsWithoutAFile()
    {
        const QString path = QStringLiteral("/api/todos/%1/attachments/").arg(m_task);
        QCOMPARE(
            m_service->send("POST", path, multipartBody("a.txt", "x", "other"), m_token, multipartContentType).body,
            QByteArray(R"({"file":["No file was submitted."]})"));
        QCOMPARE(upload("empty.txt", {}).status, 400);
        QCOMPARE(m_service->send("POST", path, "plain bytes", m_token, "text/plain").status, 400);
        QCOMPARE(m_service
                     ->send("POST", path, "--cut\r\nContent-Disposition: form-data; name=\"file\"\r\n", m_token,
                         "multipart/form-data; boundary=cut")
                     .status,
            400);
    }

    void storesUnderARandomNameAndKeepsOnlyTheLastNamePart()
    {
        // Directory parts of the sent name are dropped and "%22" becomes a quote, so the name kept
        // is the last part with its quote.
        const Answer answer = upload("../../etc/evil%22name.txt", "hello");
        QCOMPARE(answer.status, 201);
        const Json attachment = answer.json();
        const qint64 id = attachment.at("id").get<qint64>();
        // With no public address configured, the download url uses the listener's port.
        QCOMPARE(jsonText(attachment),
            jsonText(Json({ { "id", id }, { "name", "evil\"name.txt" }, { "size_bytes", 5 }, { "size_label", "5 B" },
                { "content_type", "text/plain" },
                { "url",
                    QStringLiteral("http://127.0.0.1:%1/api/attachments/%2/download/")
                        .arg(m_service->port())
                        .arg(id)
                        .toStdString() } })));
        const QStringList files = storedFiles();
        QCOMPARE(files.size(), 1);
        // The stored file is named by 32 lower-case hex characters, not by anything from the
        // client.
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(files.first()).hasMatch(),
            qPrintable(files.first()));
        // Nothing may land outside the attachments folder under the sent relative name.
        QVERIFY(!QFile::exists(
            QDir(m_service->db().address().attachmentsPath()).filePath(QStringLiteral("../evil\"name.txt"))));
        m_service->send("DELETE", QStringLiteral("/api/attachments/%1/").arg(id), {}, m_token);
    }

    void keepsSemicolonsAndEscapesInsideTheQuotedName_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("stored");
        // A semicolon inside the quoted name must not end it.
        QTest::newRow("semicolon") << QByteArray("notes; final.pdf") << "notes; final.pdf";
        QTest::newRow("escaped quotes around a semicolon")
            << QByteArray(R"(say \"hi; there\".txt)") << R"(say "hi; there".txt)";
        // The unescaped backslash acts as a directory separator, so only "a;b.txt" is kept.
        QTest::newRow("escaped backslash") << QByteArray(R"(dir\\a;b.txt)") << "a;b.txt";
    }

    void keepsSemicolonsAndEscapesInsideTheQuotedName()
    {
        QFETCH(QByteArray, sent);
        QFETCH(QString, stored);
        const Answer answer = upload(sent, "x");
        QCOMPARE(answer.status, 201);
        // Deleting before the comparison keeps a failed QCOMPARE, which returns at once, from
        // leaving a file that would upset later counts.
        m_service->send(
            "DELETE", QStringLiteral("/api/attachments/%1/").arg(answer.json().at("id").get<qint64>()), {}, m_token);
        QCOMPARE(QString::fromStdString(answer.json().at("name").get<std::string>()), stored);
    }

    void downloadIsAnAttachmentWithASafeName()
    {
        // The name mixes non-ASCII letters, quotes and a percent sign, and the content is HTML, to
        // test the download headers.
        const Answer uploaded = upload("Résumé \"final\" 100%.html", "<script>alert(1)</script>");
        const QUrl url(QString::fromStdString(uploaded.json().at("url").get<std::string>()));
        const Answer download = m_service->send("GET", url.path(), {}, m_token);
        QCOMPARE(download.status, 200);
        QCOMPARE(download.body, QByteArray("<script>alert(1)</script>"));
        // In the plain filename, non-ASCII characters, the quotes and the percent sign each become
        // "_". filename* carries the exact name, UTF-8 and percent-encoded.
        QCOMPARE(download.header("Content-Disposition"),
            QByteArray("attachment; filename=\"R_sum_ _final_ 100_.html\"; "
                       "filename*=UTF-8''R%C3%A9sum%C3%A9%20%22final%22%20100%25.html"));
        // The stored type is sent back as text/html, but attachment disposition and nosniff make
        // the browser download it.
        QCOMPARE(download.header("X-Content-Type-Options"), QByteArray("nosniff"));
        QCOMPARE(download.header("Content-Type"), QByteArray("text/html"));
        // Without a token the download is refused with 401.
        QCOMPARE(m_service->send("GET", url.path(), {}, {}).status, 401);
        m_service->send(
            "DELETE", QStringLiteral("/api/attachments/%1/").arg(uploaded.json().at("id").get<qint64>()), {}, m_token);
    }

    // Addresses start with the configured public address (here https and another host than the
    // listener), and a file larger than a chunk comes back whole.
    void servesLargeFilesFromThePublicAddress()
    {
        ServerOptions options;
        // A 4 MiB limit admits the 3 MiB file, which the method comment says is larger than one
        // chunk.
        options.attachmentLimit = 4 * 1024 * 1024;
        options.publicUrl = QStringLiteral("https://todo.example.org");
        ServiceFixture service(options);
        const qint64 dee = service.addUser(QStringLiteral("dee@example.com"), QStringLiteral("dee"));
        WriteTransaction transaction(service.db());
        const qint64 task = createTask(service.db(), dee, TaskFields::titled(QStringLiteral("Photos")));
        transaction.commit();
        const QString token = service.signIn(QStringLiteral("dee"));
        // The bytes vary with position, so a missing, repeated or reordered chunk would change the
        // body.
        QByteArray bytes(3 * 1024 * 1024 + 17, Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>((i * 7919) % 251);
        const Answer uploaded = service.send("POST", QStringLiteral("/api/todos/%1/attachments/").arg(task),
            multipartBody("photo.bin", bytes), token, multipartContentType);
        QCOMPARE(uploaded.status, 201);
        const QUrl url(QString::fromStdString(uploaded.json().at("url").get<std::string>()));
        QCOMPARE(url.scheme() + QStringLiteral("://") + url.host(), QStringLiteral("https://todo.example.org"));
        const Answer download = service.send("GET", url.path(), {}, token);
        QCOMPARE(download.status, 200);
        // The download announces the full size in Content-Length and returns the bytes unchanged.
        QCOMPARE(download.header("Content-Length"), QByteArray::number(bytes.size()));
        QVERIFY(download.body == bytes);
    }

    void deletingTheTaskRemovesItsFiles()
    {
        const Database &db = m_service->db();
        WriteTransaction transaction(db);
        // Owner id 1 is the account from initTestCase, the one whose token deletes the task below.
        const qint64 task = createTask(db, 1, TaskFields::titled(QStringLiteral("With files")));
        addAttachment(db, task, QStringLiteral("a.txt"), QStringLiteral("text/plain"), "a");
        addAttachment(db, task, QStringLiteral("b.txt"), QStringLiteral("text/plain"), "b");
        transaction.commit();
        // Both files reach disk before the HTTP delete, so the empty folder afterwards proves task
        // deletion removed them.
        QCOMPARE(storedFiles().size(), 2);
        QCOMPARE(m_service->send("DELETE", QStringLiteral("/api/todos/%1/").arg(task), {}, m_token).status, 204);
        QVERIFY(storedFiles().isEmpty());
    }

    // An upload stages its file before the row's transaction and publishes it after the commit; at
    // start the service finishes or removes what a crash left between those steps.
    void settlesFilesLeftByACrash()
    {
        // Uses its own database file, whose attachment folder is the database path followed by
        // "-attachments/".
        QTemporaryDir dir;
        const std::unique_ptr<Database> db = Database::open(dir.filePath(QStringLiteral("crashed.sqlite")));
        const QString folder = db->path() + QStringLiteral("-attachments/");
        const qint64 owner = createUser(
            *db, QStringLiteral("cy@example.com"), QStringLiteral("cy"), {}, QStringLiteral("correct horse"));
        WriteTransaction transaction(*db);
        const qint64 task = createTask(*db, owner, TaskFields::titled(QStringLiteral("Receipts")));
        // This file is staged and its row committed but the file is never published, so startup
        // must finish it under its final name.
        const QString committed = stageAttachmentFile(*db, "committed, not yet renamed");
        recordAttachment(*db, task, QStringLiteral("a.txt"), QStringLiteral("text/plain"), 26, committed);
        transaction.commit();
        const QString abandoned = stageAttachmentFile(*db, "staged long ago, never committed");
        QFile old(folder + abandoned + QStringLiteral(".part"));
        // The modification time is set an hour back so startup treats this uncommitted stage as
        // abandoned and removes it.
        QVERIFY(old.open(QIODevice::ReadWrite)
            && old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        old.close();
        // This stage is recent, so it is left in place as an upload that may still be running.
        const QString running = stageAttachmentFile(*db, "an upload still under way");
        // A stored file with no row must be removed.
        storeAttachmentFile(*db, "a file whose row was deleted");

        Server server(*db);
        // The folder is checked right after listen returns, so the settling has finished by then.
        QVERIFY(server.listen(QHostAddress::LocalHost, 0) != 0);
        // Only the published committed file and the running stage with its ".part" name may
        // remain, sorted to match the name-ordered listing.
        QStringList expected { committed, running + QStringLiteral(".part") };
        expected.sort();
        QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), expected);
    }

    // Below 1024 the size stays in bytes and kilobytes are rounded to whole numbers. So
    // 12×1024+700 = 12988 B gives 12.68 and then "13 KB". Megabytes and gigabytes keep one
    // decimal, so 1048575 B rounds up to "1.0 MB".
    void sizeLabels_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("label");
        QTest::newRow("bytes") << qint64(1023) << "1023 B";
        QTest::newRow("one kilobyte") << qint64(1024) << "1 KB";
        QTest::newRow("kilobytes rounded") << qint64(12 * 1024 + 700) << "13 KB";
        QTest::newRow("just under a megabyte") << qint64(1024 * 1024 - 1) << "1.0 MB";
        // The double 1468006.4 is truncated to 1468006 bytes, which still labels as "1.4 MB".
        QTest::newRow("megabytes") << qint64(1.4 * 1024 * 1024) << "1.4 MB";
        QTest::newRow("gigabytes") << qint64(3) * 1024 * 1024 * 1024 << "3.0 GB";
    }

    void sizeLabels()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, label);
        QCOMPARE(sizeLabel(bytes), label);
    }
};

QTEST_GUILESS_MAIN(AttachmentsTest)
#include "test_attachments.moc"
