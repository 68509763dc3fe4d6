/*
 * Runs SQLite statements through SQLite's C interface. SqliteStatement prepares a statement once
 * as persistent, binds a QVariantList the way Qt Sql would, steps through the rows and resets
 * afterwards so it can run again. SqliteRow reads the columns of whatever row the statement is on.
 * SqliteRow::text() hands out the stored UTF-8 bytes directly when readsBackUnchanged() finds that
 * Qt Sql's decoding would not change them; otherwise it rebuilds the text Qt Sql would return.
 * fail() turns SQLite result codes into DatabaseBusy or DatabaseError.
 */
#include "storage/sqlite_statement.h"

#include "storage/database.h"

#include <QScopeGuard>

#include <cstdint>
#include <cstring>
#include <sqlite3.h>

namespace kelvory::server {

namespace {

// Whether `text` comes back unchanged through SQLite's UTF-8 to UTF-16 decoding and Qt's UTF-8
// encoding, the way Qt Sql reads it: well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF) without U+FFFE and U+FFFF, which SQLite decodes as U+FFFD.
bool readsBackUnchanged(std::string_view text)
{
    const auto *at = reinterpret_cast<const unsigned char *>(text.data());
    const auto *const end = at + text.size();
    while (at < end) {
        // Eight ASCII bytes at a time, the usual case.
        std::uint64_t word = 0;
        // The mask keeps the top bit of each of the eight bytes, so zero means all eight are
        // ASCII; memcpy avoids an unaligned read.
        if (end - at >= 8 && (std::memcpy(&word, at, sizeof word), (word & 0x8080808080808080ULL) == 0)) {
            at += 8;
            continue;
        }
        const unsigned char lead = *at;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        int length = 0;
        char32_t code = 0;
        char32_t least = 0;
        // The lead byte fixes the sequence length, its payload bits and the smallest value that
        // length may encode: 0xC3 0xA9 gives length 2, code 0x03, then (0x03 << 6) | 0x29 = 0xE9,
        // which is at least 0x80, so it passes.
        if ((lead & 0xe0) == 0xc0) {
            length = 2, code = lead & 0x1fU, least = 0x80;
        } else if ((lead & 0xf0) == 0xe0) {
            length = 3, code = lead & 0x0fU, least = 0x800;
        } else if ((lead & 0xf8) == 0xf0) {
            length = 4, code = lead & 0x07U, least = 0x10000;
        } else {
            // A continuation byte, or 0xF8 and above, cannot start a sequence.
            return false;
        }
        // A sequence cut off by the end of the text is rejected instead of being read past the
        // end.
        if (end - at < length)
            return false;
        for (int i = 1; i < length; ++i) {
            if ((at[i] & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (at[i] & 0x3fU);
        }
        // An overlong form shows up as a value below `least`: 0xC0 0x80 decodes to 0, which is
        // below 0x80.
        if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff) || code == 0xfffe || code == 0xffff)
            return false;
        at += length;
    }
    return true;
}

} // namespace

bool SqliteRow::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 SqliteRow::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

std::string_view SqliteRow::text(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_BLOB: {
        // Qt Sql reads a blob as bytes, which become text as UTF-8.
        const auto *bytes = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
        // The round trip through QString replaces malformed sequences just as Qt's conversion
        // does; m_decoded owns the bytes, so the returned view lasts until the next call.
        m_decoded = QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column)).toUtf8();
        return { m_decoded.constData(), static_cast<std::size_t>(m_decoded.size()) };
    }
    default:
        break;
    }
    // The text is requested before its byte count, so the count is that of the UTF-8 form; numbers
    // are handed back as SQLite's text for them.
    const auto *utf8 = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    const std::string_view text(utf8, static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)));
    if (readsBackUnchanged(text))
        return text;
    // Only text that would change is decoded through SQLite's UTF-16 form, which matches what Qt
    // Sql reads; the byte count is halved to give UTF-16 units.
    const auto *utf16 = static_cast<const char16_t *>(sqlite3_column_text16(m_statement, column));
    m_decoded = QString::fromUtf16(utf16, sqlite3_column_bytes16(m_statement, column) / 2).toUtf8();
    return { m_decoded.constData(), static_cast<std::size_t>(m_decoded.size()) };
}

SqliteStatement::SqliteStatement(sqlite3 *connection, const QString &sql) : m_connection(connection)
{
    const QByteArray text = sql.toUtf8();
    // SQLITE_PREPARE_PERSISTENT marks the statement as one that will be kept and run many times;
    // with no tail pointer, only the first statement in the text is compiled.
    const int code = sqlite3_prepare_v3(m_connection, text.constData(), static_cast<int>(text.size()),
        SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr);
    if (code != SQLITE_OK)
        fail(code);
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

void SqliteStatement::fail(int code) const
{
    const std::string message = sqlite3_errmsg(m_connection);
    // An extended result code carries its primary code in the low byte, so extended busy and
    // locked codes also count as busy.
    const int primary = code & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw DatabaseBusy(message);
    throw DatabaseError(message);
}

void SqliteStatement::bind(int index, const QVariant &value)
{
    int code = SQLITE_OK;
    const int type = value.typeId();
    // A null QVariant, a null QString and a null QByteArray all bind as NULL, while an empty but
    // non-null string binds as ''.
    if (value.isNull() || (type == QMetaType::QString && value.toString().isNull())
        || (type == QMetaType::QByteArray && value.toByteArray().isNull())) {
        code = sqlite3_bind_null(m_statement, index);
    } else if (type == QMetaType::Bool || type == QMetaType::Int || type == QMetaType::UInt
        || type == QMetaType::LongLong || type == QMetaType::ULongLong) {
        // A Bool binds as the integer 0 or 1.
        code = sqlite3_bind_int64(m_statement, index, value.toLongLong());
    } else if (type == QMetaType::Double) {
        code = sqlite3_bind_double(m_statement, index, value.toDouble());
    } else if (type == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT has SQLite copy the bytes, since the local QByteArray goes away at the
        // end of this branch.
        code = sqlite3_bind_blob64(
            m_statement, index, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT);
    } else {
        // Every other type binds as its QString conversion, encoded as UTF-8.
        const QByteArray text = value.toString().toUtf8();
        code = sqlite3_bind_text64(m_statement, index, text.constData(), static_cast<sqlite3_uint64>(text.size()),
            SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    if (code != SQLITE_OK)
        fail(code);
}

void SqliteStatement::eachRow(const QVariantList &values, const std::function<void(const SqliteRow &)> &onRow)
{
    // The guard resets the statement on every exit, normal or thrown, so the next eachRow() steps
    // from the first row again.
    const auto done = qScopeGuard([this] { sqlite3_reset(m_statement); });
    for (qsizetype i = 0; i < values.size(); ++i)
        bind(static_cast<int>(i) + 1, values.at(i));
    // One SqliteRow serves all rows, since it reads the row the statement is currently on.
    const SqliteRow row(m_statement);
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(m_statement)) == SQLITE_ROW)
        onRow(row);
    // Any code other than SQLITE_DONE after the last row is a failure, including a busy or locked
    // database.
    if (code != SQLITE_DONE)
        fail(code);
}

sqlite3 *sqliteConnection(const QVariant &driverHandle)
{
    // The type name of the driver handle tells QSQLITE apart from other drivers; the pointer is
    // then read from the QVariant's stored value.
    if (!driverHandle.isValid() || qstrcmp(driverHandle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(driverHandle.constData());
}

} // namespace kelvory::server
