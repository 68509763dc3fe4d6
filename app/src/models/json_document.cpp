#include "models/json_document.h"

#include "models/json_read.h"

#include <string>

JsonDocument JsonDocument::parse(QByteArrayView utf8)
{
    JsonDocument document;
    if (utf8.isEmpty())
        return document;
    auto parser = std::make_shared<simdjson::dom::parser>();
    simdjson::dom::element root;
    const auto error = parser->parse(utf8.data(), size_t(utf8.size())).get(root);
    if (error != simdjson::SUCCESS)
        throw FormatError(std::string("the answer is not JSON: ") + simdjson::error_message(error));
    document.m_parser = std::move(parser);
    document.m_root = root;
    return document;
}
