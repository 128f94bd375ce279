#include "file_step.h"

#include "description_store.h"
#include "description_writer.h"
#include "number_text.h"
#include "picture_import.h"

#include "base/description_reference.h"
#include "base/file_names.h"
#include "base/home.h"
#include "base/progress_sink.h"
#include "csv/csv_reader.h"
#include "csv/extra_fields.h"
#include "csv/shop_formats.h"
#include "store/item_row_inserter.h"
#include "store/catalog_connection.h"
#include "store/item_tables.h"
#include "store/server_media_store.h"
#include "store/store_attempt.h"
#include "store/unit_of_work.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVector>

#include <algorithm>
#include <deque>
#include <memory>

namespace {

// Taobao 5.x columns that BabyData has too; those after them it lacks.
constexpr int kTaobao5OwnColumns = 37;

const QStringList kPictureColumns = {QStringLiteral("图片1"), QStringLiteral("图片2"), QStringLiteral("图片3"),
                                     QStringLiteral("图片4"), QStringLiteral("图片5")};

QString unquote(const QString &raw)
{
    int from = raw.startsWith(QLatin1Char('"')) ? 1 : 0;
    int to = raw.size();
    if (to > from && raw.endsWith(QLatin1Char('"')))
        --to;
    return raw.mid(from, to - from);
}

// The statement columns of a layout: its file columns, 图片1..图片5 for Taobao, then cID and 选择.
struct RowShape
{
    QString table;
    QString key;                     // the table's row key
    QVector<ColumnDef> columns;
    int cIdIndex = -1;
    int tickIndex = -1;
    int nameIndex = -1;
    int pictureListIndex = -1;       // 新图片 (Taobao)
    int firstPictureIndex = -1;      // 图片1 (Taobao) or 图片 (Paipai)
    int descriptionIndex = -1;
    int extrasIndex = -1;            // 附加字段 (Taobao)
    int shopCategoryIndex = -1;      // 店铺类目, wrapped in commas (not Paipai)
    int propertiesIndex = -1;        // 宝贝属性, ending in ';' (not Paipai)
};

bool buildShape(FormatCode formatCode, RowShape &shape, QString &error)
{
    const ShopLayout &layout = LayoutOfFormat(formatCode);
    const TableDef &table = ItemTable(FormatTableName(formatCode));
    shape.table = table.name;
    shape.key = table.key;
    QStringList names = layout.columns;
    if (layout.hasPictureColumns)
        names += kPictureColumns;
    names << QStringLiteral("cID") << QStringLiteral("选择");
    if (layout.hasPictureColumns)
        names << ExtraFieldsColumn();
    for (const QString &name : names) {
        const ColumnDef *column = table.column(name);
        if (!column) {
            error = QCoreApplication::translate("Import", "表格 %1 中没有字段“%2”").arg(table.name, name);
            return false;
        }
        shape.columns << *column;
    }
    const auto at = [&](const QString &name) { return int(names.indexOf(name)); };
    shape.cIdIndex = at(QStringLiteral("cID"));
    shape.tickIndex = at(QStringLiteral("选择"));
    shape.nameIndex = at(layout.nameColumn);
    if (formatCode == FormatPaipai) {
        shape.firstPictureIndex = at(QStringLiteral("图片"));
        shape.descriptionIndex = at(QStringLiteral("商品详情"));
    } else if (formatCode == FormatTaobao4 || formatCode == FormatTaobao5) {
        shape.pictureListIndex = at(QStringLiteral("新图片"));
        shape.firstPictureIndex = at(QStringLiteral("图片1"));
        shape.descriptionIndex = at(QStringLiteral("宝贝描述"));
        shape.extrasIndex = at(ExtraFieldsColumn());
    }
    if (formatCode != FormatPaipai) {
        shape.shopCategoryIndex = at(QStringLiteral("店铺类目"));
        shape.propertiesIndex = at(QStringLiteral("宝贝属性"));
    }
    return true;
}

class FileStepConsumer final : public CsvConsumer
{
public:
    FileStepConsumer(CatalogConnection &dm, const Home &home, const FileStepOptions &options, FormatCode &formatCode)
        : m_dm(dm), m_options(options), m_formatCode(formatCode), m_media(CatalogMediaStore(dm, home))
        , m_descriptions(m_media), m_pictureNames(*m_media), m_pictureStore(m_media)
    {
    }

    bool beginRecord(QString &error) override
    {
        if (!prepare(error) || !descriptionsWell(error))
            return false;
        if (m_rowOpen && !commitRow(error))
            return false;
        ++m_record;
        openRow();
        return true;
    }

    // Stores the rows still waiting; rows stored before a failure stay. When a row could not be
    // stored, failedRecord names its record (0 when the failure was no row's).
    bool flushRows(qint64 &failedRecord, QString &error)
    {
        if (!m_insert || m_insert->flush(error))
            return true;
        failedRecord = recordOfRow(m_insert->failedRow());
        return false;
    }

    // Waits for the description files. When one could not be written, the rows from its
    // record on are taken back (their files are missing) and failedRecord names the record.
    bool finishDescriptions(qint64 &failedRecord, QString &error)
    {
        if (m_descriptions.finish())
            return true;
        failedRecord = m_descriptions.failedRecord();
        error = m_descriptions.failure();
        for (const auto &[record, rowId] : m_committed) {
            if (record < failedRecord)
                continue;
            const qint64 firstRow = rowId;
            const Outcome<> takenBack = AttemptStore([&] { m_insert->takeBackFrom(firstRow, m_options.targetId); });
            if (takenBack.isFailed())
                error += QStringLiteral("；") + takenBack.error();
            break;
        }
        return false;
    }

    bool putField(int column, const QString &raw, QString &error) override
    {
        if (column < 0 || column >= m_shape.columns.size()) {
            error = QCoreApplication::translate("Import", "字段数超过了表格的列数（第 %1 列不存在）").arg(column + 1);
            return false;
        }
        m_values[column] = convert(column, raw, error);
        if (m_formatCode == FormatTaobao5 && column >= kTaobao5OwnColumns)
            keepTaobao5Field(column, raw);
        return error.isEmpty();
    }

    void headerRead(const HeaderPlan &plan) override
    {
        m_headerNames = plan.names;
        m_headerLabels = plan.labels;
    }

    bool putExtraField(int position, const QString &raw, QString &) override
    {
        if (m_formatCode == FormatTaobao4 || m_formatCode == FormatTaobao5)
            m_extras.add(m_formatCode, m_headerNames.value(position), m_headerLabels.value(position), withoutLineEnd(raw));
        return true;
    }

    // Taobao rows take their main pictures' names from the picture list whether or not the
    // pictures are copied; Paipai rows keep the file's names unless they are copied.
    bool afterLine(QString &error) override
    {
        if (!m_rowOpen)
            return true;
        if (m_formatCode == FormatPaipai)
            return !m_options.importPictures || paipaiPictures();
        return m_shape.pictureListIndex < 0 || taobaoPictures(error);
    }

    bool endOfFile(QString &error) override
    {
        if (!m_rowOpen)
            return true;
        m_rowOpen = false;
        const QVariant name = m_values.value(m_shape.nameIndex);
        if (name.isNull() || name.toString().isEmpty())
            return true;
        return commitRow(error);
    }

private:
    bool prepare(QString &error)
    {
        if (m_prepared)
            return true;
        if (!buildShape(m_formatCode, m_shape, error))
            return false;
        QStringList names;
        for (const ColumnDef &c : m_shape.columns)
            names << c.name;
        m_insert = std::make_unique<ItemRowInserter>(m_dm, m_shape.table, names, m_shape.key);
        m_prepared = true;
        return true;
    }

    // The last 5.x columns (local_cid, navigation_type, user_name, syncStatus) have no place in
    // BabyData, which the rows pass through: they travel among the extra fields, and a 5.x
    // export puts them back in their columns.
    void keepTaobao5Field(int column, const QString &raw)
    {
        const ShopLayout &layout = Taobao5Layout();
        m_extras.add(FormatTaobao5, layout.englishNames.value(column), layout.columns.value(column), withoutLineEnd(raw));
    }

    // With LF as the record separator the last field of a CR LF line keeps its CR.
    static QString withoutLineEnd(const QString &raw)
    {
        return raw.endsWith(QLatin1Char('\r')) ? raw.left(raw.size() - 1) : raw;
    }

    void openRow()
    {
        forgetRowTexts();
        m_values = QVector<QVariant>(m_shape.columns.size());
        m_values[m_shape.tickIndex] = 0;
        m_rowOpen = true;
    }

    // What the consumer keeps of a row while it is read, let go before the row is handed over, so
    // that the inserter has no shared string to copy.
    void forgetRowTexts()
    {
        m_extras.clear();
        m_lastPictureList.clear();
        for (QString &v : m_storedPictures)
            v.clear();
    }

    bool commitRow(QString &error)
    {
        m_values[m_shape.cIdIndex] = m_options.targetId;
        if (m_shape.extrasIndex >= 0)
            m_values[m_shape.extrasIndex] = m_extras.text().isEmpty() ? QVariant() : QVariant(m_extras.text());
        if (m_values[m_shape.tickIndex].isNull())
            m_values[m_shape.tickIndex] = 0;
        const qint64 row = m_insert->rowsAdded();
        forgetRowTexts();
        if (!m_insert->add(std::move(m_values), error))
            return false;
        m_rowOpen = false;
        // Remember where each record's row went while its description may still fail, and while
        // the row may still fail to be stored.
        m_committed.push_back({m_record, row});
        const qint64 descriptionsDone = m_descriptions.doneBelow();
        const qint64 rowsStored = m_insert->rowsStored();
        while (!m_committed.empty() && m_committed.front().first < descriptionsDone
               && m_committed.front().second < rowsStored)
            m_committed.pop_front();
        return true;
    }

    qint64 recordOfRow(qint64 row) const
    {
        for (const auto &[record, rowNumber] : m_committed)
            if (rowNumber == row)
                return record;
        return 0;
    }

    bool descriptionsWell(QString &error)
    {
        if (!m_descriptions.failed())
            return true;
        error = QCoreApplication::translate("Import", "描述文件写入失败");
        return false;
    }

    QVariant convert(int column, const QString &raw, QString &error)
    {
        const ColumnDef &def = m_shape.columns[column];
        switch (def.type) {
        case ColumnType::Integer:
        case ColumnType::Counter:
            return NumberText::parse(unquote(raw), 0);
        case ColumnType::Decimal:
            return NumberText::parse(unquote(raw), 2);
        case ColumnType::Bit: {
            const QVariant v = NumberText::parse(unquote(raw), 0);
            return v.isNull() ? QVariant(0) : QVariant(v.toLongLong() != 0 ? -1 : 0);
        }
        case ColumnType::Text:
        case ColumnType::Memo:
            break;
        }
        QString text = unquote(raw);
        if (column == m_shape.descriptionIndex)
            return description(std::move(text), error);
        if (column == m_shape.shopCategoryIndex && !text.isEmpty()) {
            if (!text.startsWith(QLatin1Char(',')))
                text.prepend(QLatin1Char(','));
            if (!text.endsWith(QLatin1Char(',')))
                text.append(QLatin1Char(','));
        } else if (column == m_shape.propertiesIndex && !text.isEmpty() && !text.endsWith(QLatin1Char(';'))) {
            text.append(QLatin1Char(';'));
        }
        return text;
    }

    QVariant description(QString text, QString &error)
    {
        if (m_formatCode == FormatPaipai) {
            switch (ClassifyPaipaiDescription(text)) {
            case PaipaiDescriptionForm::FullPath:
            case PaipaiDescriptionForm::BareFileName:
            {
                return DescriptionStore::copyIn(*m_media, paipaiDescriptionSource(text));
            }
            case PaipaiDescriptionForm::HtmlText:
                break;
            }
        }
        const QString name = m_descriptions.submit(std::move(text), m_record, error);
        return name.isEmpty() ? QVariant() : QVariant(name);
    }

    // A bare name lies in the folder named like the CSV file; a Windows path from another
    // machine is looked for there by its file name too.
    QString paipaiDescriptionSource(const QString &value)
    {
        // only an absolute path names a file by itself; a bare name never means the working folder
        if (QDir::isAbsolutePath(value) && QFileInfo(value).isFile())
            return insideItsFolder(value, QFileInfo(value).absolutePath());
        const QFileInfo csv(m_options.filePath);
        const QString folder = csv.absolutePath() + QLatin1Char('/') + csv.completeBaseName();
        const QString name = FileNamePart(value);
        if (!IsPlainFileName(name))
            return QString();
        return insideItsFolder(folder + QLatin1Char('/') + name, folder);
    }

    // The path when its file may be read; empty (and counted) when it links out of its folder.
    QString insideItsFolder(const QString &path, const QString &folder)
    {
        if (!QFileInfo::exists(path) || ResolvesInsideFolder(path, folder))
            return path;
        ++m_descriptionsLinkedOutside;
        return QString();
    }

public:
    int linkedOutside() const { return m_descriptionsLinkedOutside + m_pictureStore.linkedOutside(); }

private:

    bool taobaoPictures(QString &error)
    {
        const QString list = m_values.value(m_shape.pictureListIndex).toString();
        if (list == m_lastPictureList)
            return true;
        QStringList main;
        if (m_options.importPictures) {
            const PictureImport::TaobaoPictures stored = PictureImport::importTaobao(
                list, m_formatCode, m_options.pictureDir, m_pictureNames, m_pictureStore);
            m_values[m_shape.pictureListIndex] = stored.pictureList;
            main = stored.mainNames;
            m_lastPictureList = stored.pictureList;
        } else {
            main = PictureImport::taobaoMainNames(list, m_formatCode);
            m_lastPictureList = list;
        }
        if (main.size() > kPictureColumns.size() && m_options.importPictures) {
            error = QCoreApplication::translate("Import", "宝贝主图超过5张：没有存放第6张主图“%1”的图片列").arg(main.at(5));
            return false;
        }
        for (int i = 0; i < qMin(main.size(), kPictureColumns.size()); ++i)
            m_values[m_shape.firstPictureIndex + i] = main.at(i);
        return true;
    }

    bool paipaiPictures()
    {
        // A record spread over several lines passes here once per line: take each value once.
        for (int i = 0; i < 5; ++i) {
            QVariant &cell = m_values[m_shape.firstPictureIndex + i];
            const QString value = cell.toString();
            if (value.isEmpty() || value == m_storedPictures[i])
                continue;
            m_storedPictures[i] = PictureImport::importPaipai(value, m_options.pictureDir, m_pictureNames, m_pictureStore);
            cell = m_storedPictures[i];
        }
        return true;
    }

    CatalogConnection &m_dm;
    const FileStepOptions &m_options;
    FormatCode &m_formatCode;
    RowShape m_shape;
    std::unique_ptr<ItemRowInserter> m_insert;
    bool m_prepared = false;
    bool m_rowOpen = false;
    QVector<QVariant> m_values;
    QStringList m_headerNames;
    QStringList m_headerLabels;
    ExtraFieldsBuilder m_extras;
    QString m_lastPictureList;
    QString m_storedPictures[5];
    std::shared_ptr<const MediaStore> m_media;
    DescriptionWriter m_descriptions;
    PictureStoreNames m_pictureNames;
    PictureStoreWriter m_pictureStore; // destroyed (all copies done) with the consumer
    qint64 m_record = 0;
    int m_descriptionsLinkedOutside = 0;
    std::deque<std::pair<qint64, qint64>> m_committed; // (record, row number), while its file may fail
};

} // namespace

bool RunFileStep(CatalogConnection &dm, const Home &home, const FileStepOptions &options, FormatCode &formatCode, ProgressSink *progress,
                 QString &error)
{
    UnitOfWork unit(dm);
    if (const Outcome<> began = unit.began(); !began.isDone()) {
        error = began.error();
        return false;
    }
    bool ok = false;
    {
        FileStepConsumer consumer(dm, home, options, formatCode);
        CsvReader reader;
        ok = reader.read(options.filePath, formatCode, consumer, progress, error);
        qint64 failedRecord = 0;
        QString reason;
        // A row that could not be stored is reported at its own record, not at the one being
        // read when its failure came back.
        if (!consumer.flushRows(failedRecord, reason)) {
            error = failedRecord > 0 ? CsvRowFailureMessage(options.filePath, failedRecord, reason)
                                     : (ok ? reason : error);
            ok = false;
        }
        // A description that failed is the earliest failure: report it at its own record.
        if (!consumer.finishDescriptions(failedRecord, reason)) {
            error = CsvRowFailureMessage(options.filePath, failedRecord, reason);
            ok = false;
        }
        if (options.linkedOutside)
            *options.linkedOutside += consumer.linkedOutside();
    }
    // Rows stored before a failure stay: commit in both cases.
    const Outcome<> committed = unit.commit();
    if (!committed.isDone() && ok) {
        error = committed.error();
        ok = false;
    }
    return ok;
}
