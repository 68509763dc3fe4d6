#include "http/kept_buffer.h"

#include <cstddef>
#include <utility>

namespace kelvory::server {

namespace {

constexpr std::size_t keptBytes = std::size_t { 32 } << 20;

// Empty while a KeptBuffer of this thread holds it; freed when the thread ends.
thread_local std::string kept;

} // namespace

KeptBuffer::KeptBuffer() : m_text(std::exchange(kept, std::string()))
{
    m_text.clear();
}

KeptBuffer::~KeptBuffer()
{
    if (m_text.capacity() <= keptBytes)
        kept = std::move(m_text);
}

} // namespace kelvory::server
