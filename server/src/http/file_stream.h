#pragma once

#include "http/route_answer.h"

class QHttpServerResponder;

namespace kelvory::server {

// Sends `file` as the answer through `responder`: the headers with its length at once, then the
// bytes in chunks of 64 KB as the connection drains, so a download holds at most a few chunks in
// memory. A file that cannot be opened is answered 404. Returns the status sent.
int streamFile(const FileAnswer &file, QHttpServerResponder &&responder);

} // namespace kelvory::server
