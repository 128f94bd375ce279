/*
 * Writes a Shopify or WooCommerce product CSV for one category job. run refuses merges, then reads
 * the store's rows into ProductItems, resolving descriptions and copying or queueing pictures as
 * each item is built. It writes the header and every item's rows through Rfc4180FileWriter and
 * commits, then finishes the picture copies and fits the pictures. Gaps such as missing pictures
 * and descriptions or folded properties accumulate in m_shortfall, which WriteProductFile passes
 * on only when the file was written.
 */
#include "product_file_export.h"

#include "export_layouts.h"
#include "exported_picture_fitting.h"
#include "file_before_export.h"
#include "product_extra_columns.h"
#include "product_item.h"
#include "product_variants.h"
#include "rfc4180_writer.h"
#include "row_progress.h"
#include "shopify_handle.h"
#include "shopify_layout.h"
#include "woocommerce_layout.h"

#include "base/ansi_text.h"
#include "base/copy_queue.h"
#include "base/description_reference.h"
#include "base/file_names.h"
#include "base/progress_sink.h"
#include "store/product_file_rows.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <memory>

namespace {

class ProductFileWriter
{
public:
    ProductFileWriter(CatalogConnection &dm, const CategoryFileJob &job, ProgressSink *progress)
        : m_dm(dm), m_job(job), m_progress(progress)
        , m_media(job.media ? job.media : std::make_shared<FolderMediaStore>(QString(), QString()))
    {
    }

    // The items to write, with their category paths; the store's rows are let go on return.
    bool readItems(QList<ProductItem> &items, QString &error)
    {
        const Outcome<QList<ProductStoreRow>> rows =
            SelectProductRows(m_dm, m_job.cID, m_job.range == ExportRange::TickedRows);
        if (!TakeOutcome(rows, error))
            return false;
        const Outcome<QHash<qint64, QStringList>> paths = SelectCategoryPaths(m_dm);
        if (!TakeOutcome(paths, error))
            return false;
        if (rows.value().isEmpty()) {
            error = QCoreApplication::translate("Export", "没有数据可以导出，请重新选择！");
            return false;
        }
        items.reserve(rows.value().size());
        for (const ProductStoreRow &row : rows.value())
            items << itemOf(row, paths.value().value(row.cID));
        return true;
    }

    WriteStatus run(QString &error)
    {
        // Both layouts are always rewritten whole, so appending to an existing file is refused
        // before anything is read.
        if (m_job.fileExisted && IsMergeAnswer(m_job.answer)) {
            error = QCoreApplication::translate("Export", "Shopify和WooCommerce文件不能合并，只能重写");
            return WriteStatus::Failed;
        }
        QList<ProductItem> items;
        if (!readItems(items, error))
            return WriteStatus::Failed;
        if (!QDir().mkpath(QFileInfo(m_job.csvPath).absolutePath())) {
            error = QCoreApplication::translate("Export", "创建目录失败");
            return WriteStatus::Failed;
        }
        const WriteStatus status = write(items, error);
        if (status != WriteStatus::Written)
            return status;
        // Queued copies run only after the CSV is committed. Running out of space there still
        // returns FileError, although the CSV stays written.
        if (m_copies) {
            if (m_progress)
                m_progress->setLabel(QCoreApplication::translate("Export", "正在复制图片和描述文件……"));
            m_copies->finish();
            m_shortfall.missingPictures += m_copies->missingSources();
            if (m_copies->ranOutOfSpace()) {
                error = QCoreApplication::translate("Export", "写入文件失败！");
                return WriteStatus::FileError;
            }
        }
        // m_exported also lists pictures that failed to copy; FitExportedPictures passes over
        // paths with no file.
        if (m_job.fitPictures)
            FitExportedPictures(m_exported, m_job.format, m_progress, m_shortfall);
        // The export is flagged when no image base address is set; an address of only blanks
        // counts as none.
        m_shortfall.picturesWithoutAddress = m_job.productFile.imageBaseUrl.trimmed().isEmpty();
        return WriteStatus::Written;
    }

    const ExportShortfall &shortfall() const { return m_shortfall; }

private:
    bool shopify() const { return m_job.format == FormatShopify; }

    ProductItem itemOf(const ProductStoreRow &row, const QStringList &categoryPath)
    {
        ProductItem item;
        item.bID = row.bID;
        item.title = row.title;
        item.price = row.price;
        item.quantity = row.quantity;
        item.outerId = row.outerId;
        item.categoryPath = categoryPath;
        item.extraFields = row.extraFields;
        item.descriptionHtml = description(row.description);
        for (const QString &picture : row.pictures)
            item.pictureFiles << exportPicture(picture);
        // Variant pictures go through the same exportPicture as the item's own, so they are copied
        // and counted the same way.
        AddProductVariants(item, row, [this](const QString &picture) { return exportPicture(picture); });
        if (shopify() && FoldToThreeProperties(item))
            ++m_shortfall.foldedProperties;
        return item;
    }

    // The description's HTML as stored; HTML typed into the column stands as it is.
    QString description(const QString &reference)
    {
        const QString trimmed = reference.trimmed();
        if (trimmed.isEmpty())
            return QString();
        // A value containing < is taken as HTML and returned untrimmed. Anything else names a
        // description file.
        if (trimmed.contains(QLatin1Char('<')))
            return reference;
        QByteArray bytes;
        QString error;
        bool found = false;
        if (m_media->inFolders()) {
            const QString path = ResolveDescriptionFile(m_media->folder(MediaKind::Description), trimmed);
            QFile file(path);
            found = !path.isEmpty() && file.open(QIODevice::ReadOnly);
            if (found)
                bytes = file.readAll();
        } else {
            // Outside folder mode, only the file-name part of the reference is looked up in the
            // store.
            found = m_media->read(MediaKind::Description, FileNamePart(trimmed), bytes, error) == FileRead::Read;
        }
        if (!found) {
            ++m_shortfall.missingDescriptions;
            return QString();
        }
        // the store ends every entry with CR LF; the body is the text without it
        QString text = AnsiText::decodeStored(bytes);
        if (text.endsWith(QLatin1String("\r\n")))
            text.chop(2);
        return text;
    }

    // The exported file name of a picture, copied into the picture folder when pictures go along.
    QString exportPicture(const QString &rowValue)
    {
        const QString fileName = ExportedPictureName(rowValue);
        // The file name is returned even when nothing is copied. m_copied limits each name to one
        // copy, so two rows naming a.png copy it once.
        if (fileName.isEmpty() || !m_job.exportPictures || m_job.pictureDir.isEmpty() || m_copied.contains(fileName))
            return fileName;
        m_copied.insert(fileName);
        const QString target = m_job.pictureDir + QLatin1Char('/') + fileName;
        // The target is recorded before the source is looked up, so m_exported may list pictures
        // that were never written.
        m_exported << target;
        const QString entry = m_media->pictureEntryName(rowValue);
        if (entry.isEmpty()) {
            ++m_shortfall.missingPictures;
            return fileName;
        }
        if (m_media->inFolders()) {
            // The queue is made on first use, and run finishes it only when it exists.
            if (!m_copies)
                m_copies = std::make_unique<CopyQueue>();
            m_copies->copy(m_media->folder(MediaKind::Picture) + QLatin1Char('/') + entry, target,
                           CopyQueue::MakeFolder | CopyQueue::RemoveTargetFirst);
            return fileName;
        }
        QByteArray bytes;
        QString error;
        QSaveFile file(target);
        // Any failure here, from reading the entry to committing the QSaveFile, counts as one
        // missing picture. An uncommitted QSaveFile leaves no partial file.
        if (m_media->read(MediaKind::Picture, entry, bytes, error) != FileRead::Read || !QDir().mkpath(m_job.pictureDir)
            || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            ++m_shortfall.missingPictures;
        return fileName;
    }

    WriteStatus write(const QList<ProductItem> &items, QString &error)
    {
        Rfc4180FileWriter file(m_job.csvPath);
        if (!file.open(error))
            return WriteStatus::FileError;
        int attributes = 0;
        // The item with the most properties sets how many attributes WooCommerceColumns lays out,
        // so every row gets the same columns.
        for (const ProductItem &item : items)
            attributes = qMax(attributes, int(item.propertyNames.size()));
        const QStringList columns = shopify() ? ShopifyColumns() : WooCommerceColumns(attributes);
        ProductExtraColumns extras(m_job.format, columns);
        // Every item's extra fields are collected before the header is written, because the added
        // columns appear in it.
        for (const ProductItem &item : items)
            extras.addItem(item.extraFields);
        if (!file.write(columns + extras.addedColumns(), error))
            return WriteStatus::FileError;
        ShopifyHandles handles;
        QSet<QString> skus;
        for (int i = 0; i < items.size(); ++i) {
            const ProductItem &item = items.at(i);
            QList<QStringList> lines = shopify()
                ? ShopifyRows(item, handles.next(handleSource(item)), m_job.productFile)
                : WooCommerceRows(item, parentSku(item, skus), attributes, m_job.productFile);
            extras.fill(lines, item.extraFields);
            for (const QStringList &line : lines)
                if (!file.write(line, error))
                    return WriteStatus::FileError;
            report(i + 1, items.size());
            // Cancellation is checked after each item. The file's output is discarded and the
            // status is Failed rather than FileError.
            if (m_progress && m_progress->isCancelled()) {
                file.discard();
                error = QCoreApplication::translate("Export", "导出已取消");
                return WriteStatus::Failed;
            }
        }
        return file.commit(error) ? WriteStatus::Written : WriteStatus::FileError;
    }

    QString handleSource(const ProductItem &item) const
    {
        // The outer ID is used only when the option is set and the ID is not blank, and it is then
        // passed untrimmed.
        return m_job.productFile.handleFromOuterId && !item.outerId.trimmed().isEmpty() ? item.outerId : item.title;
    }

    // The item's own SKU: its 商家编码 when that is unique in the file, else one made from its number.
    static QString parentSku(const ProductItem &item, QSet<QString> &taken)
    {
        QString sku = item.outerId.trimmed();
        if (sku.isEmpty() || taken.contains(sku))
            sku = QStringLiteral("rowshift-%1").arg(item.bID);
        taken.insert(sku);
        return sku;
    }

    void report(qint64 position, qint64 total) { m_rowProgress.report(position, total); }

    CatalogConnection &m_dm;
    const CategoryFileJob &m_job;
    ProgressSink *m_progress;
    std::shared_ptr<const MediaStore> m_media;
    std::unique_ptr<CopyQueue> m_copies;
    QSet<QString> m_copied;
    QStringList m_exported; // the paths of the pictures copied
    ExportShortfall m_shortfall;
    // It is declared after m_progress, so it is initialised with the sink already set.
    RowProgress m_rowProgress{m_progress};
};

} // namespace

WriteStatus WriteProductFile(CatalogConnection &dm, const CategoryFileJob &job, ProgressSink *progress, QString &error,
                             ExportShortfall *shortfall)
{
    ProductFileWriter writer(dm, job, progress);
    const WriteStatus status = writer.run(error);
    if (shortfall && status == WriteStatus::Written)
        *shortfall += writer.shortfall();
    return status;
}

QString ExportedPictureName(const QString &rowValue)
{
    const QString name = FileNamePart(rowValue.trimmed());
    // The FileNamePart of the trimmed value must pass IsPlainFileName; otherwise the result is
    // empty.
    if (!IsPlainFileName(name))
        return QString();
    static const QStringList ownExtensions{QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("gif"),
                                           QStringLiteral("bmp"), QStringLiteral("webp"), QStringLiteral("tbi")};
    const QFileInfo info(name);
    if (info.suffix().compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0)
        return name;
    if (ownExtensions.contains(info.suffix(), Qt::CaseInsensitive))
        return info.completeBaseName() + QStringLiteral(".jpg");
    // For example, a.jpg and a.JPG stay as they are, and photo.png and photo.JPEG become
    // photo.jpg. x.y.png becomes x.y.jpg, a.tiff becomes a.tiff.jpg, and a becomes a.jpg.
    return name + QStringLiteral(".jpg");
}
