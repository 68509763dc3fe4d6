/*
 * Starts libsodium before its random functions are used, throwing std::runtime_error only on a
 * negative result, since a library already started returns 1.
 */
#include "accounts/sodium_ready.h"

#include <sodium.h>

#include <stdexcept>

namespace kelvory::server {

void ensureSodiumReady()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace kelvory::server
