/*
 * Streams bulk data into PostgreSQL with the COPY protocol, over the libpq connection behind a Qt
 * QSqlDatabase. libpq's functions are looked up at run time in the already loaded library and kept
 * in one static LibPq, and connectionOf takes the PGconn from the driver's handle. Each public
 * call opens a Stream with its COPY statement and fills the stream's buffer, with text rows via
 * appendValue or binary tuples via appendBigEndian and appendField. sendIfFull passes the buffer
 * on in pieces of about kPiece bytes, and end flushes the rest, ends the copy and drains every
 * result so Qt's driver can use the connection again.
 */
#include "pg_copy.h"

#include "catalog_connection.h"

#include <QDateTime>
#include <QLocale>
#include <QSqlDriver>
#include <QSqlError>
#include <QtEndian>

#include <dlfcn.h>
#include <type_traits>
#include <libpq-fe.h>

namespace PgCopy {

namespace {

// The libpq calls a copy needs, taken from the libpq that Qt's driver loaded: linking libpq
// would load it, with its own dozen libraries, into every process, catalog file or not.
struct LibPq
{
    decltype(&PQexec) exec = nullptr;
    decltype(&PQresultStatus) resultStatus = nullptr;
    decltype(&PQresultErrorMessage) resultErrorMessage = nullptr;
    decltype(&PQclear) clear = nullptr;
    decltype(&PQputCopyData) putCopyData = nullptr;
    decltype(&PQputCopyEnd) putCopyEnd = nullptr;
    decltype(&PQgetResult) getResult = nullptr;
    decltype(&PQerrorMessage) errorMessage = nullptr;
    bool ready = false;

    LibPq()
    {
        // RTLD_NOLOAD returns a handle only if libpq.so.5 is already in the process; otherwise
        // nothing is loaded and ready stays false. ready becomes true only when all eight symbols
        // resolve, and the && chain stops at the first one that is missing.
        void *library = dlopen("libpq.so.5", RTLD_LAZY | RTLD_NOLOAD);
        if (!library)
            return;
        const auto take = [library](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            return function != nullptr;
        };
        ready = take(exec, "PQexec") && take(resultStatus, "PQresultStatus")
            && take(resultErrorMessage, "PQresultErrorMessage") && take(clear, "PQclear")
            && take(putCopyData, "PQputCopyData") && take(putCopyEnd, "PQputCopyEnd")
            && take(getResult, "PQgetResult") && take(errorMessage, "PQerrorMessage");
    }
};

const LibPq &libPq()
{
    static const LibPq library;
    return library;
}

// Data goes to libpq in pieces of this size: large enough that calls vanish, small enough to
// keep the memory of a copy small.
constexpr qsizetype kPiece = 256 * 1024;

// Null when there is no driver, when the handle is not a libpq connection pointer under either
// type name, or when the libpq functions are unavailable; both callers report null as "not a
// PostgreSQL connection".
PGconn *connectionOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The type is named after the struct behind libpq's typedef.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0)
        || !libPq().ready)
        return nullptr;
    return *static_cast<PGconn *const *>(handle.constData());
}

// Trimmed because libpq's messages end with a newline; wrapped as a statement error so copy
// failures read like other store errors.
QString failure(const QString &message)
{
    return StoreErrorText(QSqlError(QString(), message.trimmed(), QSqlError::StatementError));
}

QString connectionMessage(PGconn *connection)
{
    return failure(QString::fromUtf8(libPq().errorMessage(connection)));
}

// One copy: begun by its statement, fed in pieces, ended with the server's verdict.
class Stream
{
public:
    explicit Stream(PGconn *connection) : m_connection(connection) {}

    // The server answers an accepted COPY … FROM STDIN with PGRES_COPY_IN; any other status is a
    // refusal, and its message becomes the error. The result is cleared either way.
    bool begin(const QString &sql, QString &error)
    {
        PGresult *result = libPq().exec(m_connection, sql.toUtf8().constData());
        const bool ready = libPq().resultStatus(result) == PGRES_COPY_IN;
        if (!ready)
            error = failure(QString::fromUtf8(libPq().resultErrorMessage(result)));
        libPq().clear(result);
        return ready;
    }

    QByteArray &buffer() { return m_buffer; }

    // Sends nothing below kPiece and the whole buffer once it is reached, so a piece can exceed
    // kPiece by one row. Example: at 262,000 bytes a 500-byte row makes 262,500 ≥ 262,144, and all
    // 262,500 bytes go out.
    bool sendIfFull(QString &error) { return m_buffer.size() < kPiece || send(error); }

    // If the last piece cannot be sent, the copy is ended with an error message so the server
    // abandons it; finish still drains the results and keeps the first error.
    bool end(QString &error)
    {
        if (!send(error)) {
            libPq().putCopyEnd(m_connection, "the client gave up");
            finish(error);
            return false;
        }
        if (libPq().putCopyEnd(m_connection, nullptr) != 1) {
            error = connectionMessage(m_connection);
            finish(error);
            return false;
        }
        return finish(error);
    }

private:
    bool send(QString &error)
    {
        if (m_buffer.isEmpty())
            return true;
        if (libPq().putCopyData(m_connection, m_buffer.constData(), int(m_buffer.size())) != 1) {
            error = connectionMessage(m_connection);
            return false;
        }
        m_buffer.clear();
        return true;
    }

    // Reads every result the copy left, so that the connection is free again for Qt's driver.
    bool finish(QString &error)
    {
        // ok starts false when an error is already set, so only the first message survives; each
        // result is cleared until PQgetResult returns null.
        bool ok = error.isEmpty();
        while (PGresult *result = libPq().getResult(m_connection)) {
            if (libPq().resultStatus(result) != PGRES_COMMAND_OK && ok) {
                error = failure(QString::fromUtf8(libPq().resultErrorMessage(result)));
                ok = false;
            }
            libPq().clear(result);
        }
        return ok;
    }

    PGconn *m_connection;
    QByteArray m_buffer;
};

// Escapes COPY's text-format specials byte by byte on the UTF-8 form; bytes of multi-byte
// characters are all 0x80 or above, so they match no case and pass unchanged.
void appendEscaped(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        switch (c) {
        case '\\': out.append("\\\\", 2); break;
        case '\t': out.append("\\t", 2); break;
        case '\n': out.append("\\n", 2); break;
        case '\r': out.append("\\r", 2); break;
        case '\0': break; // the server holds no U+0000
        default: out.append(c);
        }
    }
}

// An invalid variant and a null QString become \N, while an empty QString becomes an empty field.
// Integers and bools go through toLongLong, so true is written as 1, and doubles take the shortest
// form that reads back exactly (0.1 as "0.1"). Other types fall back to their escaped toString
// text, or to \N when null.
void appendValue(QByteArray &out, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        out.append("\\N", 2);
        return;
    case QMetaType::QString: {
        const QString *text = static_cast<const QString *>(value.constData());
        if (text->isNull())
            out.append("\\N", 2);
        else
            appendEscaped(out, *text);
        return;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        out.append(QByteArray::number(value.toLongLong()));
        return;
    case QMetaType::Double:
        out.append(QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest));
        return;
    default:
        if (value.isNull())
            out.append("\\N", 2);
        else
            appendEscaped(out, value.toString());
    }
}

// Binary COPY wants network byte order: qint32 8 is appended as the bytes 00 00 00 08.
template <typename T>
void appendBigEndian(QByteArray &out, T number)
{
    const T big = qToBigEndian(number);
    out.append(reinterpret_cast<const char *>(&big), sizeof(T));
}

void appendField(QByteArray &out, const char *data, qsizetype size)
{
    appendBigEndian<qint32>(out, qint32(size));
    out.append(data, size);
}

// Microseconds since 2000-01-01 00:00, the server's timestamp in binary form.
qint64 serverTimestamp(const QDateTime &time)
{
    static const QDateTime epoch(QDate(2000, 1, 1), QTime(0, 0));
    // Milliseconds times 1000, so anything below a millisecond is lost: one second past the epoch
    // gives 1,000,000.
    return epoch.msecsTo(time) * 1000;
}

} // namespace

// values is row-major, with width values per row: a tab follows each value and a newline every
// width-th. Example: columns a,b with values 1, "x", 2 and a null give the lines "1<tab>x" and
// "2<tab>\N". Table and column names go into the statement as given.
bool copyRows(const QSqlDatabase &db, const QString &table, const QStringList &columns,
              const QVector<QVariant> &values, QString &error)
{
    PGconn *connection = connectionOf(db);
    if (!connection) {
        error = failure(QStringLiteral("not a PostgreSQL connection"));
        return false;
    }
    Stream stream(connection);
    if (!stream.begin(QStringLiteral("COPY %1(%2) FROM STDIN").arg(table, columns.join(QLatin1Char(','))), error))
        return false;
    const qsizetype width = columns.size();
    QByteArray &out = stream.buffer();
    for (qsizetype i = 0; i < values.size(); ++i) {
        appendValue(out, values[i]);
        out.append((i + 1) % width == 0 ? '\n' : '\t');
        // Pieces are sent only at row ends. After a failed send, end aborts the copy and returns
        // false, because error is already set.
        if ((i + 1) % width == 0 && !stream.sendIfFull(error))
            return stream.end(error);
    }
    return stream.end(error);
}

bool copyEntries(const QSqlDatabase &db, const QString &table, const QList<MediaStore::Entry> &entries, QString &error)
{
    PGconn *connection = connectionOf(db);
    if (!connection) {
        error = failure(QStringLiteral("not a PostgreSQL connection"));
        return false;
    }
    Stream stream(connection);
    if (!stream.begin(QStringLiteral("COPY %1(name, content, size, modified) FROM STDIN WITH (FORMAT binary)").arg(table),
                      error))
        return false;
    QByteArray &out = stream.buffer();
    out.append("PGCOPY\n\377\r\n\0", 11);
    appendBigEndian<qint32>(out, 0); // flags
    appendBigEndian<qint32>(out, 0); // header extension
    // One timestamp for the whole batch, so every entry gets the same modified value.
    const qint64 now = serverTimestamp(QDateTime::currentDateTime());
    for (const MediaStore::Entry &entry : entries) {
        // Each tuple starts with its field count, 4, to match the column list. The name follows as
        // UTF-8, then the content as raw bytes, then size and modified as 8-byte values, each
        // preceded by its length 8.
        appendBigEndian<qint16>(out, 4);
        const QByteArray name = entry.name.toUtf8();
        appendField(out, name.constData(), name.size());
        appendField(out, entry.bytes.constData(), entry.bytes.size());
        appendBigEndian<qint32>(out, 8);
        appendBigEndian<qint64>(out, entry.bytes.size());
        appendBigEndian<qint32>(out, 8);
        appendBigEndian<qint64>(out, now);
        if (!stream.sendIfFull(error))
            return stream.end(error);
    }
    // A field count of -1 is the trailer that ends binary COPY data.
    appendBigEndian<qint16>(out, -1);
    return stream.end(error);
}

} // namespace PgCopy
