/*
 * Gives the export tests a catalog store in its own temporary home, plus readers for the files the
 * export writes. The constructor brings the store up and keeps any failure text for ok() and
 * error(). Tests then file categories and raw rows through the connection, and compare snapshots
 * to see whether anything in the catalog changed. readShopFile turns a UTF-16LE file into text.
 * recordsOf splits that text plainly on CR LF and TAB. shopLines and recordsByName track quote
 * parity, so quoted TABs and line breaks stay inside one field.
 */
#include "export_fixture.h"

#include "store/category_store.h"
#include "testing/test_store.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

ExportFixture::ExportFixture()
{
    // m_home is declared before m_dm, so the home already exists when bringUp receives it. A
    // failure leaves its text in m_error, which ok() tests for emptiness.
    TestEngine::bringUp(m_dm, m_home.home(), m_error);
}

qint64 ExportFixture::addCategory(const QString &name, qint64 parent)
{
    return InsertCategory(m_dm, name, QString(), parent, 1, true);
}

void ExportFixture::insert(const QString &table, const QVariantMap &values)
{
    QStringList names;
    QStringList marks;
    QVariantList bound;
    // QVariantMap walks its keys in sorted order, and names, marks and bound grow together, so the
    // n-th column always meets the n-th "?" and the n-th value. For example, {cID, 宝贝名称} gives
    // "insert into T(cID,宝贝名称) values(?,?)".
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        names << it.key();
        marks << QStringLiteral("?");
        bound << it.value();
    }
    m_dm.exec(QStringLiteral("insert into %1(%2) values(%3)")
                  .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
              bound);
    // Finishes the statement so no pending result is left on the connection before the next call.
    m_dm.statement().finish();
}

qint64 ExportFixture::count(const QString &sql)
{
    return m_dm.scalar(sql).toLongLong();
}

QString readShopFile(const QString &path)
{
    const QByteArray bytes = TestFiles::read(path);
    // A file without the mark reads as an empty string, the same as an empty file.
    if (!bytes.startsWith("\xFF\xFE"))
        return QString();
    // Skips the two mark bytes. Halving the rest drops an odd trailing byte: 9 bytes give (9 - 2)
    // / 2 = 3 characters.
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

QList<QStringList> recordsOf(const QString &text, bool withHeader)
{
    // Every header line before the column names (5.x) ends in LF alone: the first CR LF ends the header.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // Text that ends in CR LF leaves one empty piece after the split, and it is dropped here.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QList<QStringList> records;
    // Piece 0 is the whole header block, column names included, so withHeader skips just that one
    // piece.
    for (int i = withHeader ? 1 : 0; i < lines.size(); ++i)
        records << lines[i].split(QLatin1Char('\t'));
    return records;
}

QList<QStringList> shopLines(const QString &text)
{
    QList<QStringList> lines;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Each quote flips parity, so a doubled quote inside a field flips twice and leaves the
        // field quoted. The quote character itself still reaches the field through the last
        // branch.
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('\t')) {
            fields << field;
            field.clear();
        } else if (!quoted && (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && text.mid(i, 2) == QLatin1String("\r\n")))) {
            if (c == QLatin1Char('\r'))
                ++i;
            fields << field;
            lines << fields;
            fields.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    // Keeps a last line that has no line break. Text ending in a break adds no empty line.
    if (!field.isEmpty() || !fields.isEmpty())
        lines << (fields << field);
    return lines;
}

namespace {

QString withoutQuotes(const QString &name)
{
    // The size check leaves a lone quote character as it is instead of cutting it to nothing.
    return name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"'))
        ? name.mid(1, name.size() - 2)
        : name;
}

} // namespace

QList<QMap<QString, QString>> recordsByName(const QString &text, int headerLine)
{
    const QList<QStringList> lines = shopLines(text);
    QList<QMap<QString, QString>> records;
    if (lines.size() <= headerLine)
        return records;
    const QStringList header = lines[headerLine];
    for (int i = headerLine + 1; i < lines.size(); ++i) {
        QMap<QString, QString> record;
        // A line shorter than the header fills only the columns it has, and fields past the header
        // are dropped. Values keep their quotes; only names lose them.
        for (int c = 0; c < header.size() && c < lines[i].size(); ++c)
            record.insert(withoutQuotes(header[c]), lines[i][c]);
        records << record;
    }
    return records;
}

QMap<QString, QByteArray> ExportFixture::snapshot(const QStringList &tables)
{
    QMap<QString, QByteArray> state;
    for (const QString &table : tables) {
        // Ordering by bID makes key table+n name the same row in both snapshots being compared.
        QSqlQuery &q = m_dm.exec(QStringLiteral("select * from %1 order by bID").arg(table));
        int n = 0;
        while (q.next()) {
            QByteArray row;
            for (int i = 0; i < q.record().count(); ++i)
                row += QByteArray(q.value(i).metaType().name()) + ':' + q.value(i).toString().toUtf8() + '|';
            state.insert(table + QString::number(n++), row);
        }
        q.finish();
    }
    // Keys start with the kind's number, so a description and a picture with the same name do not
    // overwrite each other.
    for (const MediaKind kind : {MediaKind::Description, MediaKind::Picture})
        for (const QString &name : TestMedia::names(m_dm, home(), kind))
            state.insert(QString::number(int(kind)) + name, TestMedia::read(m_dm, home(), kind, name));
    return state;
}
