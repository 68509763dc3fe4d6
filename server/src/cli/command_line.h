#pragma once

namespace kelvory::server {

// The kelvory-server program: `serve`, `adduser`, `seed-demo` and `add-feed`. Returns the exit status:
// 0 on success, 1 when the work failed, 2 on a usage error.
int runCommandLine(int argc, char *argv[]);

} // namespace kelvory::server
