#include "models/json_document.h"

#include "models/json_read.h"

#include <mutex>
#include <string>
#include <vector>

namespace {

// Parsers kept between answers. A fresh parser allocates and first touches buffers as large as
// the answer, which costs more than the parse itself for a long task list; a parser handed back
// when its document goes is reused by the next answer.
class ParserPool
{
public:
    static ParserPool &instance()
    {
        // Never destroyed: a document held until exit may still hand its parser back.
        static auto *pool = new ParserPool;
        return *pool;
    }

    std::shared_ptr<simdjson::dom::parser> take()
    {
        std::unique_ptr<simdjson::dom::parser> parser;
        {
            const std::lock_guard lock(m_mutex);
            if (!m_idle.empty()) {
                parser = std::move(m_idle.back());
                m_idle.pop_back();
            }
        }
        if (!parser)
            parser = std::make_unique<simdjson::dom::parser>();
        return { parser.release(), [this](simdjson::dom::parser *used) { giveBack(used); } };
    }

private:
    // Two answers are read at once at most (tasks and groups, or shares and links).
    static constexpr size_t kKept = 2;
    // Buffers beyond this many bytes of text are not kept past the answer that needed them.
    static constexpr size_t kKeptCapacity = 64 * 1024 * 1024;

    void giveBack(simdjson::dom::parser *used)
    {
        std::unique_ptr<simdjson::dom::parser> parser(used);
        if (parser->capacity() > kKeptCapacity)
            return;
        const std::lock_guard lock(m_mutex);
        if (m_idle.size() < kKept)
            m_idle.push_back(std::move(parser));
    }

    std::mutex m_mutex;
    std::vector<std::unique_ptr<simdjson::dom::parser>> m_idle;
};

} // namespace

JsonDocument JsonDocument::parse(QByteArrayView utf8)
{
    JsonDocument document;
    if (utf8.isEmpty())
        return document;
    auto parser = ParserPool::instance().take();
    simdjson::dom::element root;
    const auto error = parser->parse(utf8.data(), size_t(utf8.size())).get(root);
    if (error != simdjson::SUCCESS)
        throw FormatError(std::string("the answer is not JSON: ") + simdjson::error_message(error));
    document.m_parser = std::move(parser);
    document.m_root = root;
    return document;
}
