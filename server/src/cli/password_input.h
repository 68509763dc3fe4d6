#pragma once

#include <QString>

#include <optional>

namespace kelvory::server {

// Reads one line from standard input as a password (without its line end). When standard input is
// a terminal, prompts on standard error and does not echo what is typed. Nothing at end of input.
std::optional<QString> readPasswordLine();

} // namespace kelvory::server
