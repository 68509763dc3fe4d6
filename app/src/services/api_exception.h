#pragma once

#include <QString>

#include <exception>

// The refusal of a service call: the HTTP status and a message fit to show as it stands.
class ApiException : public std::exception
{
public:
    ApiException(int statusCode, QString message)
        : m_statusCode(statusCode), m_message(std::move(message)), m_what(m_message.toUtf8())
    {
    }

    int statusCode() const { return m_statusCode; }
    const QString &message() const { return m_message; }
    // The text form is the message alone.
    QString toString() const { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    int m_statusCode;
    QString m_message;
    QByteArray m_what;
};
