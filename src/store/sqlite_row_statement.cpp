/*
 * Inserts rows through one prepared SQLite statement, working directly on the native handle of a
 * Qt connection. prepare must succeed before insert is called. insert encodes the row's strings
 * into one reused UTF-8 buffer, binds every value through bind, steps once, and returns the new
 * rowid. It then resets the statement and clears its bindings. Since most values are bound without
 * copying, the row's values must stay alive only for the length of that call.
 */
#include "sqlite_row_statement.h"

#include <QByteArray>
#include <QDateTime>
#include <QSqlDriver>

#include <sqlite3.h>

namespace {

bool hasSurrogate(const QString &text)
{
    for (const QChar c : text)
        if (c.isSurrogate())
            return true;
    return false;
}

} // namespace

SqliteRowStatement::~SqliteRowStatement()
{
    // Finalizing a null statement is a no-op in SQLite, so this also holds when prepare never
    // succeeded.
    sqlite3_finalize(m_statement);
}

bool SqliteRowStatement::prepare(const QSqlDatabase &db, const QString &sql, QString &error)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The handle must be a sqlite3* and non-null; anything else is refused before the statement is
    // touched.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0
        || !(m_db = *static_cast<sqlite3 *const *>(handle.constData()))) {
        error = QStringLiteral("not a SQLite connection");
        return false;
    }
    // The length is given in bytes, two per UTF-16 unit.
    if (sqlite3_prepare16_v2(m_db, sql.utf16(), int(sql.size() * sizeof(QChar)), &m_statement, nullptr) != SQLITE_OK) {
        error = lastError();
        return false;
    }
    return true;
}

// As Qt's driver does: null values (a null string or byte array among them) are NULL, strings
// text, byte arrays blobs, numbers numbers, anything else its text. Strings go in as UTF-8, the
// catalog's own encoding, converted here in one buffer rather than by SQLite value by value.
bool SqliteRowStatement::bind(int index, const QVariant &value, const char *utf8, int utf8Size)
{
    // Bind indexes start at 1.
    if (value.isNull())
        return sqlite3_bind_null(m_statement, index) == SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString *text = static_cast<const QString *>(value.constData());
        if (text->isNull())
            return sqlite3_bind_null(m_statement, index) == SQLITE_OK;
        if (utf8)
            return sqlite3_bind_text(m_statement, index, utf8, utf8Size, SQLITE_STATIC) == SQLITE_OK;
        return sqlite3_bind_text16(m_statement, index, text->utf16(), int(text->size() * sizeof(QChar)),
                                   SQLITE_STATIC) == SQLITE_OK;
    }
    case QMetaType::QByteArray: {
        const QByteArray *bytes = static_cast<const QByteArray *>(value.constData());
        if (bytes->isNull())
            return sqlite3_bind_null(m_statement, index) == SQLITE_OK;
        return sqlite3_bind_blob(m_statement, index, bytes->constData(), int(bytes->size()), SQLITE_STATIC)
            == SQLITE_OK;
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
        return sqlite3_bind_int(m_statement, index, value.toInt()) == SQLITE_OK;
    case QMetaType::Double:
        return sqlite3_bind_double(m_statement, index, value.toDouble()) == SQLITE_OK;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(m_statement, index, value.toLongLong()) == SQLITE_OK;
    default: {
        // This text is a local that dies on return, so SQLITE_TRANSIENT makes SQLite copy it.
        const QString text = value.toString();
        return sqlite3_bind_text16(m_statement, index, text.utf16(), int(text.size() * sizeof(QChar)),
                                   SQLITE_TRANSIENT) == SQLITE_OK;
    }
    }
}

bool SqliteRowStatement::insert(const QVariant *values, qsizetype count, qint64 &rowId, QString &error)
{
    sqlite3_reset(m_statement);
    // Every string of the row into one buffer first: binding points into it, so it must not move.
    // A string with surrogates goes to SQLite as UTF-16, which keeps an unpaired one as it is.
    qsizetype room = 0;
    // room is the sum of the encoder's worst case for each string. The buffer only grows, so later
    // rows reuse it without reallocating.
    for (qsizetype i = 0; i < count; ++i)
        if (values[i].typeId() == QMetaType::QString)
            room += m_encoder.requiredSpace(static_cast<const QString *>(values[i].constData())->size());
    if (m_utf8.size() < room)
        m_utf8.resize(room);
    // With one offset per value plus an end mark, the length of value i is offsets[i+1] -
    // offsets[i]. For the row ("ab", 5, "é") the offsets are 0, 2, 2, 4, giving lengths 2, 0 and
    // 2.
    m_offsets.resize(count + 1);
    char *out = m_utf8.data();
    m_asUtf16.fill(false, count);
    for (qsizetype i = 0; i < count; ++i) {
        m_offsets[i] = out - m_utf8.constData();
        if (values[i].typeId() != QMetaType::QString)
            continue;
        const QString &text = *static_cast<const QString *>(values[i].constData());
        // A string with surrogates writes nothing to the buffer, so its length there is 0, and
        // bind receives no UTF-8 for it.
        if (hasSurrogate(text))
            m_asUtf16[i] = true;
        else
            out = m_encoder.appendToBuffer(out, text);
    }
    m_offsets[count] = out - m_utf8.constData();
    for (int i = 0; i < int(count); ++i) {
        const char *utf8 = m_asUtf16[i] ? nullptr : m_utf8.constData() + m_offsets[i];
        if (!bind(i + 1, values[i], utf8, int(m_offsets[i + 1] - m_offsets[i]))) {
            error = lastError();
            return false;
        }
    }
    const int stepped = sqlite3_step(m_statement);
    // SQLITE_ROW counts as success as well as SQLITE_DONE, so a statement that returns a row still
    // inserts.
    const bool done = stepped == SQLITE_DONE || stepped == SQLITE_ROW;
    if (!done)
        error = lastError();
    else
        rowId = sqlite3_last_insert_rowid(m_db);
    // Resetting and clearing afterwards keeps the statement from holding pointers into values and
    // m_utf8 once the call returns.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    return done;
}

QString SqliteRowStatement::lastError() const
{
    // The message of the connection's latest failure, read as UTF-16.
    return QString::fromUtf16(static_cast<const char16_t *>(sqlite3_errmsg16(m_db)));
}
