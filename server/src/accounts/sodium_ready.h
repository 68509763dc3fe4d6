#pragma once

namespace kelvory::server {

// Initialises libsodium once per process (safe to call repeatedly); throws if it cannot start.
void ensureSodiumReady();

} // namespace kelvory::server
