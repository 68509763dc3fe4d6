#pragma once

#include <QByteArray>

// A multipart/form-data body with one file part, as the client's upload sends it.
inline const QByteArray multipartBoundary = "kelvory-test-boundary";
inline const QByteArray multipartContentType = "multipart/form-data; boundary=" + multipartBoundary;

inline QByteArray multipartBody(const QByteArray &fileName, const QByteArray &bytes, const QByteArray &field = "file")
{
    return "--" + multipartBoundary + "\r\nContent-Disposition: form-data; name=\"" + field + "\"; filename=\""
        + fileName + "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + bytes + "\r\n--" + multipartBoundary
        + "--\r\n";
}
