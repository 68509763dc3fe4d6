#pragma once

#include <QByteArray>
#include <QStringView>

#include <string_view>

namespace kelvory::server {

// Writes JSON text straight into a byte array, for answers large enough that building a document
// first would cost more than the query behind them. Separators are placed by the writer; the caller
// keeps objects and arrays balanced. Strings come out as nlohmann's dump() writes them.
class JsonWriter
{
public:
    explicit JsonWriter(QByteArray &out) : m_out(out) { }

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // An object key; keys are plain ASCII names, written as they are.
    void key(std::string_view name);

    void string(QStringView text);
    // Text that is already UTF-8.
    void string(std::string_view utf8);
    void integer(qint64 number);
    void boolean(bool value);
    void null();
    // A value that is already JSON text.
    void raw(const QByteArray &json);

private:
    void separate();
    void escaped(std::string_view utf8);

    QByteArray &m_out;
    bool m_needsComma = false;
};

} // namespace kelvory::server
