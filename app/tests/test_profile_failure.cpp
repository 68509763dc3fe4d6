/*
 * Tests readableProfileFailure, which turns a failed profile save into one message for the user.
 * Messages naming the given host pass through, known duplicate-account wordings are rephrased,
 * other 400 refusals pass through, and silent or unreachable failures become the connection text.
 */
#include "services/api_client.h"
#include "services/api_exception.h"
#include "views/profile_failure.h"

#include <QTest>

#include <stdexcept>

// Lets std::exception_ptr be a QTest data column.
Q_DECLARE_METATYPE(std::exception_ptr)

class TestProfileFailure : public QObject
{
    Q_OBJECT

private slots:
    void wording_data();
    void wording();
};

void TestProfileFailure::wording_data()
{
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::addColumn<QString>("shown");

    const QString connection = QStringLiteral("Could not save your changes. Check your connection.");
    QTest::newRow("names the host")
        << std::make_exception_ptr(NetworkError("Connection to 127.0.0.1 refused")) << "Connection to 127.0.0.1 refused";
    QTest::newRow("refusal naming the host, about the email")
        << std::make_exception_ptr(ApiException(400, "email rejected by 127.0.0.1")) << "email rejected by 127.0.0.1";
    QTest::newRow("email in use") << std::make_exception_ptr(ApiException(400, "This email is already in use."))
                                  << "That email is already in use.";
    QTest::newRow("username taken") << std::make_exception_ptr(ApiException(400, "This username is already taken."))
                                    << "That username is taken.";
    // A message about both username and email maps to the email wording.
    QTest::newRow("email row first")
        << std::make_exception_ptr(ApiException(400, "A user with that username or email already exists."))
        << "That email is already in use.";
    QTest::newRow("invalid email in the service's words")
        << std::make_exception_ptr(ApiException(400, "Enter a valid email address.")) << "Enter a valid email address.";
    QTest::newRow("other refusal") << std::make_exception_ptr(ApiException(400, "This field may not be blank."))
                                   << "This field may not be blank.";
    // An empty message falls back to the connection text, whatever the status.
    QTest::newRow("refusal without words") << std::make_exception_ptr(ApiException(500, QString())) << connection;
    QTest::newRow("no answer") << std::make_exception_ptr(NetworkError("Connection refused")) << connection;
    QTest::newRow("no answer about the email")
        << std::make_exception_ptr(std::runtime_error("email relay unreachable")) << connection;
}

void TestProfileFailure::wording()
{
    QFETCH(std::exception_ptr, failure);
    QFETCH(QString, shown);

    QCOMPARE(readableProfileFailure(failure, QStringLiteral("127.0.0.1")), shown);
}

QTEST_GUILESS_MAIN(TestProfileFailure)
#include "test_profile_failure.moc"
