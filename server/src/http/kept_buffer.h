#pragma once

#include <string>

namespace kelvory::server {

// A thread's buffer for the text of large answers, kept between answers: a list of megabytes
// written into memory the thread has used before costs a fraction of one written into fresh memory,
// whose every page the system first has to map (and takes back once it is freed). Taken empty when
// made and given back when destroyed; one that grew past 32 MB is freed instead of kept.
class KeptBuffer
{
public:
    KeptBuffer();
    ~KeptBuffer();
    KeptBuffer(const KeptBuffer &) = delete;
    KeptBuffer &operator=(const KeptBuffer &) = delete;

    std::string &text() { return m_text; }

private:
    std::string m_text;
};

} // namespace kelvory::server
