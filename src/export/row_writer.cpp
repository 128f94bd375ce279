/*
 * Renders export rows for the Taobao, Paipai, spreadsheet and generic layouts. The constructor
 * maps each file column to a Kind and a position in the SQL select list; fetch copies a query row
 * into a Row, and line turns a Row into text. Special kinds go to helpers that export pictures and
 * description files as a side effect. Copies from a folder store go to a CopyQueue made on first
 * use, while writeEntry pulls entries from any other store synchronously. Missing descriptions and
 * pictures are counted as lines are built, so the counts are final only after the last line and
 * finishCopies().
 */
#include "row_writer.h"

#include "export_layouts.h"
#include "field_text.h"
#include "picture_export.h"

#include "base/description_reference.h"
#include "base/file_names.h"
#include "csv/extra_fields.h"
#include "csv/shop_formats.h"
#include "store/item_tables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QVariant>

namespace {

bool isNumeric(const ColumnDef &column)
{
    // These types are written through NumberFieldText rather than as quoted text.
    return column.type == ColumnType::Integer || column.type == ColumnType::Decimal
        || column.type == ColumnType::Bit || column.type == ColumnType::Counter;
}

// A stored description names a file; a value that does not (HTML typed in) is written as text.
bool namesDescriptionFile(const QString &value)
{
    // Markup or a newline means the value is the description itself; otherwise a .htm or .html
    // name, or a path to an existing file, counts as a file.
    if (value.contains(QLatin1Char('<')) || value.contains(QLatin1Char('\n')))
        return false;
    return value.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive)
        || value.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) || QFileInfo(value).isFile();
}

QString versionField()
{
    QString text = PaipaiVersionText();
    // Wrapped in quotes unless it already starts with one; line() adds it with no further quoting.
    if (!text.startsWith(QLatin1Char('"')))
        text = QLatin1Char('"') + text + QLatin1Char('"');
    return text;
}

} // namespace

RowWriter::RowWriter(const Settings &settings)
    : m_settings(settings)
    , m_fileColumns(FormatSelectList(settings.format))
    , m_extraColumns(settings.format)
{
    const TableDef &table = ExportSourceTable(settings.format);
    for (const QString &name : m_fileColumns) {
        const ColumnDef *def = table.column(name);
        // A file column the table lacks still takes its place in the line, written empty, and adds
        // nothing to the select list.
        if (!def) {
            m_columns.append({Kind::Missing, -1});
            continue;
        }
        const Kind kind = kindOf(name, isNumeric(*def));
        if (kind == Kind::TaobaoDescription)
            m_descriptionIndex = int(m_selected.size());
        // queryIndex is the column's position in m_selected, which is the order in which the query
        // returns values.
        m_columns.append({kind, int(m_selected.size())});
        m_selected << def->name;
    }
    const bool taobao = settings.format == FormatTaobao4 || settings.format == FormatTaobao5;
    // 附加字段 is selected after every file column and is not itself a file column; line() appends the
    // row's extra fields after the last file column.
    if (taobao && table.column(ExtraFieldsColumn())) {
        m_extrasIndex = int(m_selected.size());
        m_selected << ExtraFieldsColumn();
    }
}

RowWriter::Kind RowWriter::kindOf(const QString &name, bool numeric) const
{
    const auto is = [&](const char *column) { return name == QString::fromUtf8(column); };
    const FormatCode format = m_settings.format;
    if (format == FormatTaobao4 || format == FormatTaobao5) {
        if (is("宝贝描述"))
            return Kind::TaobaoDescription;
        if (is("新图片"))
            return Kind::TaobaoPictures;
    } else if (IsSpreadsheetFormat(format)) {
        // Pictures and descriptions travel as for Paipai: files beside the spreadsheet, named in it.
        if (is("图片1") || is("图片2") || is("图片3") || is("图片4") || is("图片5"))
            return Kind::PaipaiPicture;
        if (is("商品描述"))
            return Kind::PaipaiDescription;
    } else if (format == FormatPaipai) {
        // Paipai names its first picture column 图片, without the 1 used by the spreadsheet.
        if (is("图片") || is("图片2") || is("图片3") || is("图片4") || is("图片5"))
            return Kind::PaipaiPicture;
        if (is("商品详情"))
            return Kind::PaipaiDescription;
        if (is("版本"))
            return Kind::PaipaiVersion;
    }
    return numeric ? Kind::Number : Kind::Text;
}

QString RowWriter::selectList() const
{
    return m_selected.join(QLatin1Char(','));
}

void RowWriter::fetch(const QSqlQuery &query, Row &row) const
{
    // Clearing the description state lets one Row be reused for each query row.
    row.values.resize(m_selected.size());
    for (int i = 0; i < m_selected.size(); ++i)
        row.values[i] = query.value(i);
    row.descriptionRead = false;
    row.descriptionFailed = false;
    row.description.clear();
}

namespace {

void readDescription(const MediaStore &media, const QString &reference, RowWriter::Row &row)
{
    QString error;
    bool missing = false;
    // A folder store resolves the reference within the description folder; any other store is
    // asked for the bare file name, and a blank name counts as missing without asking.
    if (media.inFolders()) {
        row.descriptionFailed = !ReadDescriptionFile(ResolveDescriptionFile(media.folder(MediaKind::Description), reference), row.description, error,
                                                     &missing);
    } else {
        QByteArray bytes;
        const QString name = FileNamePart(reference.trimmed());
        const FileRead read = name.isEmpty() ? FileRead::Missing : media.read(MediaKind::Description, name, bytes, error);
        row.descriptionFailed = read == FileRead::Failed;
        missing = read == FileRead::Missing;
        row.description = read == FileRead::Read ? DescriptionFieldText(bytes) : QString();
    }
    // A blank reference is not counted as missing, since no file was named.
    row.descriptionMissing = missing && !reference.trimmed().isEmpty();
    // On failure the description holds the error text, which line() returns as its error.
    if (row.descriptionFailed)
        row.description = error;
    row.descriptionRead = true;
}

} // namespace

void RowWriter::readDescriptions(std::vector<Row> &rows, qint64 maxChars) const
{
    qint64 held = 0;
    for (Row &row : rows) {
        // held is checked before each read, so the row that crosses maxChars is still read: with
        // maxChars 100 and 60-character descriptions, two rows are read (held 60, then 120) and
        // the rest are left to line().
        if (held > maxChars)
            return;
        readDescription(*m_settings.media, row.values.value(m_descriptionIndex).toString(), row);
        held += row.description.size();
    }
}

bool RowWriter::line(Row &row, QString &text, QString &error)
{
    const bool spreadsheet = IsSpreadsheetFormat(m_settings.format);
    const auto quoted = [spreadsheet](const QString &value) {
        return spreadsheet ? SpreadsheetField(value) : QuotedFieldText(value);
    };
    const QChar separator = spreadsheet ? QLatin1Char(',') : QLatin1Char('\t');
    text.clear();
    const bool taobao5 = m_settings.format == FormatTaobao5;
    QHash<QString, QString> ownColumns;
    // For Taobao 5, rowFields also fills ownColumns, keyed by English column name, from the row's
    // stored extra fields.
    const QStringList extras = m_extrasIndex < 0
        ? QStringList()
        : m_extraColumns.rowFields(row.values.at(m_extrasIndex).toString(), taobao5 ? &ownColumns : nullptr);
    for (int i = 0; i < m_columns.size(); ++i) {
        const Column &column = m_columns[i];
        const QVariant value = column.queryIndex >= 0 ? row.values.at(column.queryIndex) : QVariant();
        // A Taobao 5 column with a null value whose English name is among the row's own columns
        // takes that stored text verbatim, followed by a TAB.
        if (taobao5 && value.isNull() && !ownColumns.isEmpty()) {
            const auto own = ownColumns.constFind(Taobao5EnglishNames().value(i));
            if (own != ownColumns.cend()) {
                text += *own + QLatin1Char('\t');
                continue;
            }
        }
        switch (column.kind) {
        case Kind::Number:
            text += NumberFieldText(value);
            break;
        case Kind::Text:
        case Kind::Missing:
            text += quoted(value.toString());
            break;
        case Kind::TaobaoDescription:
            // Read here when readDescriptions stopped before this row.
            if (!row.descriptionRead)
                readDescription(*m_settings.media, value.toString(), row);
            if (row.descriptionFailed) {
                error = row.description;
                return false;
            }
            if (row.descriptionMissing)
                ++m_missingDescriptions;
            // The description is wrapped in quotes as it stands, without going through quoted() as
            // the other text columns do.
            text += QLatin1Char('"') + row.description + QLatin1Char('"');
            break;
        case Kind::TaobaoPictures:
            text += quoted(taobaoPicturesField(value.toString()));
            break;
        case Kind::PaipaiPicture:
            text += quoted(pictureField(value.toString()));
            break;
        case Kind::PaipaiDescription:
            text += quoted(paipaiDescriptionField(value.toString()));
            break;
        case Kind::PaipaiVersion:
            text += versionField();
            break;
        }
        text += separator;
    }
    // Extra fields follow the file columns, each as given, with the same separator.
    for (const QString &field : extras)
        text += field + separator;
    // Drops the trailing separator; on an empty line this removes nothing.
    text.chop(1);
    text += QStringLiteral("\r\n");
    return true;
}

CopyQueue &RowWriter::copies()
{
    // Created lazily, so copying() reports whether any copy was ever asked for.
    if (!m_copies)
        m_copies = std::make_unique<CopyQueue>();
    return *m_copies;
}

bool RowWriter::finishCopies()
{
    if (!m_copies)
        return true;
    m_copies->finish();
    // A missing source does not fail here; only running out of disk space does.
    return !m_copies->ranOutOfSpace();
}

QString RowWriter::taobaoPicturesField(const QString &value)
{
    // Without a picture export, or with no value, the stored value passes through.
    if (!m_settings.exportPictures || value.isEmpty())
        return value;
    // Every plain name is recorded as a .tbi path in the picture folder, whether or not the copy
    // later finds its source.
    for (const QString &name : PictureListNames(value))
        if (IsPlainFileName(name))
            m_exportedPictures << m_settings.pictureDir + QLatin1Char('/') + name + QStringLiteral(".tbi");
    // The field keeps its stored value either way; a non-folder store is read as name.jpg and
    // written out as name.tbi.
    if (m_settings.media->inFolders()) {
        CopyPictureList(PictureListNames(value), m_settings.media->folder(MediaKind::Picture), m_settings.pictureDir, PictureDirection::Export, copies());
        return value;
    }
    // When the folder cannot be made nothing is written, but the paths are already recorded.
    if (!QDir().mkpath(m_settings.pictureDir))
        return value;
    for (const QString &name : PictureListNames(value))
        if (IsPlainFileName(name))
            writeEntry(MediaKind::Picture, name + QStringLiteral(".jpg"),
                       m_settings.pictureDir + QLatin1Char('/') + name + QStringLiteral(".tbi"));
    return value;
}

QString RowWriter::pictureField(const QString &value)
{
    if (!m_settings.exportPictures || value.isEmpty())
        return value;
    // Example: value abc is written as abc.jpg and copied from the picture folder's abc.jpg to
    // pictureDir/abc.jpg.
    const QString fileName = value + QStringLiteral(".jpg");
    // A name that is not plain is written in the field, but nothing is copied or recorded.
    if (!IsPlainFileName(fileName))
        return fileName;
    const QString target = m_settings.pictureDir + QLatin1Char('/') + fileName;
    m_exportedPictures << target;
    if (m_settings.media->inFolders())
        CopyOneFile(m_settings.media->folder(MediaKind::Picture) + QLatin1Char('/') + fileName, target, copies());
    else if (QDir().mkpath(m_settings.pictureDir))
        writeEntry(MediaKind::Picture, fileName, target);
    return fileName;
}

QString RowWriter::paipaiDescriptionField(const QString &value)
{
    if (value.isEmpty() || !namesDescriptionFile(value))
        return value;
    const QString fileName = FileNamePart(value);
    // A file name that is not plain empties the field.
    if (!IsPlainFileName(fileName))
        return QString();
    if (!m_settings.media->inFolders()) {
        // Without a description folder, a non-folder store is only checked for the entry;
        // otherwise the entry is written out. Either way a miss is counted as a missing
        // description.
        const bool found = m_settings.descriptionDir.isEmpty()
            ? m_settings.media->contains(MediaKind::Description, fileName)
            : QDir().mkpath(m_settings.descriptionDir)
                && writeEntry(MediaKind::Description, fileName, m_settings.descriptionDir + QLatin1Char('/') + fileName);
        if (!found)
            ++m_missingDescriptions;
        return fileName;
    }
    const QString source = ResolveDescriptionFile(m_settings.media->folder(MediaKind::Description), value);
    // The field keeps the bare file name even when the source is missing.
    if (source.isEmpty() || !QFileInfo(source).isFile()) {
        ++m_missingDescriptions;
        return fileName;
    }
    // Copied only when a destination folder is set; the field names the file either way.
    if (!m_settings.descriptionDir.isEmpty())
        CopyOneFile(source, m_settings.descriptionDir + QLatin1Char('/') + fileName, copies());
    return fileName;
}

// A server catalog's entry written out as a file, replacing what the target held; an entry the
// catalog lacks leaves no target (a picture counts as missing). Failures are silent, as copies are.
bool RowWriter::writeEntry(MediaKind kind, const QString &name, const QString &target)
{
    QByteArray bytes;
    QString error;
    QFile::remove(target);
    // Only pictures count toward m_missingEntries; a missing description reaches its caller
    // through the false return.
    if (m_settings.media->read(kind, name, bytes, error) != FileRead::Read) {
        if (kind == MediaKind::Picture)
            ++m_missingEntries;
        return false;
    }
    QSaveFile file(target);
    // The target appears only when the commit succeeds; a failed write leaves the path empty
    // because of the earlier removal.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}
