/*
 * Reads one password line from standard input. When input is a terminal it prompts on stderr and
 * uses the EchoOff guard to hide typing until the line is read. Piped input is read silently.
 */
#include "cli/password_input.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace kelvory::server {

namespace {

// Turns terminal echo off for its lifetime.
class EchoOff
{
public:
    EchoOff()
    {
        // When stdin is not a terminal, tcgetattr fails and m_active stays false, so the
        // destructor restores nothing.
        if (tcgetattr(STDIN_FILENO, &m_saved) != 0)
            return;
        termios silent = m_saved;
        silent.c_lflag &= static_cast<tcflag_t>(~ECHO);
        // TCSAFLUSH discards input typed before echo was turned off.
        m_active = tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent) == 0;
    }
    ~EchoOff()
    {
        if (m_active)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
    }
    EchoOff(const EchoOff &) = delete;
    EchoOff &operator=(const EchoOff &) = delete;

private:
    termios m_saved {};
    bool m_active = false;
};

} // namespace

std::optional<QString> readPasswordLine()
{
    std::string line;
    bool read = false;
    if (isatty(STDIN_FILENO)) {
        std::fputs("Password: ", stderr);
        std::fflush(stderr);
        // Scoped to this block, so echo comes back as soon as the line is read, even if reading
        // fails.
        const EchoOff echoOff;
        read = static_cast<bool>(std::getline(std::cin, line));
        // The user's Enter was not echoed, so a line end is written here.
        std::fputs("\n", stderr);
    } else {
        read = static_cast<bool>(std::getline(std::cin, line));
    }
    if (!read)
        return std::nullopt;
    // Strips the carriage return of a Windows line end.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

} // namespace kelvory::server
