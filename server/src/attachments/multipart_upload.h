#pragma once

#include <QByteArray>
#include <QHttpServerRequest>
#include <QString>

#include <optional>

namespace kelvory::server {

// One file part of a multipart/form-data body.
struct UploadedFile
{
    QString fileName;
    QByteArray contentType;
    QByteArray bytes;
};

// The part named `field` of the request's multipart/form-data body, or nothing when there is none.
// Throws HttpError 400 when the body is not multipart/form-data or is cut short.
std::optional<UploadedFile> multipartFile(const QHttpServerRequest &request, const QByteArray &field);

} // namespace kelvory::server
