/*
 * Reads a Shopify or WooCommerce product file in full and checks it into AbroadItem values before
 * it writes any of them as rows of the BabyData table. readItems reads the bytes, splits them into
 * RFC 4180 records and passes them to ReadAbroadItems, putting the file's name in front of any
 * failure. ImportAbroadFile then settles the target category and gives each item to an
 * AbroadRowWriter. That writer fills the row's columns, submits descriptions to a
 * DescriptionWriter, names or copies pictures, and queues rows in an ItemRowInserter. finish must
 * follow the last add, so that rows, pictures and descriptions are flushed before the run is
 * closed.
 */
#include "abroad_import.h"

#include "abroad_items.h"
#include "description_writer.h"
#include "picture_import.h"
#include "picture_store_names.h"

#include "base/progress_sink.h"
#include "base/shop_options.h"
#include "base/whole_file.h"
#include "csv/extra_fields.h"
#include "csv/rfc4180_reader.h"
#include "listing/named_variants.h"
#include "listing/property_names.h"
#include "store/item_row_inserter.h"
#include "store/server_media_store.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QVector>

namespace {

// The BabyData columns every row fills, in insert order. RowColumn indexes this list, so the two
// must change together; the list is built once, on first call.
const QStringList &rowColumns()
{
    static const QStringList columns = QString::fromUtf8(
        "宝贝名称,宝贝价格,宝贝数量,宝贝描述,宝贝属性,销售属性组合,销售属性别名,商家编码,新图片,新旧程度,出售方式,"
        "图片1,图片2,图片3,图片4,图片5,cID,选择,附加字段").split(QLatin1Char(','));
    return columns;
}

// Positions in rowColumns(). FirstPicture opens five consecutive picture columns, so it is 11 and
// Category is 16, with Tick at 17 and Extras at 18, giving the 19 columns of the list.
enum RowColumn {
    Title, Price, Quantity, Description, CateProps, SkuProps, PropAlias, OuterId, PictureList, Condition, SaleKind,
    FirstPicture, Category = FirstPicture + 5, Tick, Extras
};

// A description as the store takes it from a shop file: with quotes doubled (the store makes
// them single again).
QString storedForm(QString description)
{
    // Every quote is doubled, so a"b is stored as a""b.
    return description.replace(QLatin1Char('"'), QLatin1String("\"\""));
}

QVariant textOrNull(const QString &text)
{
    // An empty text becomes a null column value rather than an empty string.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The extra fields with the names of the properties that have no Taobao id added.
QString extrasWithPropertyNames(const AbroadItem &item, const QString &propertyNames, FormatCode formatCode)
{
    // Without property names the item's extras pass through unchanged. Otherwise the existing
    // fields that decode are re-added one by one, so that the property-names field joins them in a
    // single encoded text.
    if (propertyNames.isEmpty())
        return item.extras;
    ExtraFields fields;
    QString text = item.extras;
    ExtraFieldsBuilder builder;
    if (!text.isEmpty() && DecodeExtraFields(text, fields))
        for (const ExtraField &field : std::as_const(fields.fields))
            builder.add(formatCode, field.name, field.label, field.raw);
    builder.add(formatCode, PropertyNamesField(), QString(), propertyNames);
    return builder.text();
}

// Turns AbroadItems into BabyData rows under one target category. Its description writer, picture
// names and picture writer all share one media store. It takes add once per item, then finish
// once.
class AbroadRowWriter
{
public:
    // m_media is declared before the members built from it, so it is set first; moving it below
    // them would hand them an empty pointer.
    AbroadRowWriter(CatalogConnection &dm, const Home &home, const SingleImportOptions &options, FormatCode layout,
                    qint64 targetId)
        : m_options(options), m_layout(layout), m_targetId(targetId), m_media(CatalogMediaStore(dm, home)), m_descriptions(m_media)
        , m_pictureNames(*m_media), m_pictures(m_media)
        , m_insert(dm, QStringLiteral("BabyData"), rowColumns(), QStringLiteral("ID"))
    {
    }

    // Fills one row and queues it. Returns false with error set when the description cannot be
    // submitted or the insert fails; columns not set stay null.
    bool add(const AbroadItem &item, QString &error)
    {
        QVector<QVariant> values(rowColumns().size());
        values[Title] = item.title;
        values[Price] = textOrNull(item.price);
        // Text that does not parse as a number gives 0 here.
        values[Quantity] = item.quantity.toLongLong();
        values[OuterId] = textOrNull(item.outerId);
        values[Condition] = 0;                   // 全新
        values[SaleKind] = QStringLiteral("b");  // 一口价
        values[Category] = m_targetId;
        values[Tick] = 0;
        // Only a non-empty description gets a stored entry. The row keeps the name returned at
        // once, while the file is written later on the writer's thread, so a failed write shows
        // only in finish.
        if (!item.description.isEmpty()) {
            const QString name = m_descriptions.submit(storedForm(item.description), item.record, error);
            if (name.isEmpty())
                return false;
            values[Description] = name;
        }
        QString pictureList;
        // Every picture joins the picture list, but only the first five also fill picture columns.
        // Each entry is name:0:index:|; so a.jpg then b.png, with no picture folder, give
        // "a:0:0:|;b:0:1:|;".
        for (int i = 0; i < item.pictures.size(); ++i) {
            const QString stored = picture(item.pictures.at(i));
            if (i < 5)
                values[FirstPicture + i] = stored;
            pictureList += stored + QStringLiteral(":0:%1:|;").arg(i);
        }
        QString propertyNames;
        // A variant without a price is priced "0", and its picture is resolved like the item's
        // pictures. The texts built from the SKUs fill the three property columns, add the variant
        // pictures to the list and give the property names kept among the extras.
        if (!item.variants.isEmpty()) {
            QList<NamedSku> skus;
            for (const AbroadVariant &variant : item.variants)
                skus << NamedSku{variant.values, variant.price.isEmpty() ? QStringLiteral("0") : variant.price,
                                 variant.quantity, variant.outerId,
                                 variant.picture.isEmpty() ? QString() : picture(variant.picture)};
            const ListingTexts texts = NamedVariantTexts(item.propertyNames, skus, PropertyNames::builtIn());
            values[CateProps] = texts.cateProps;
            values[SkuProps] = texts.skuProps;
            values[PropAlias] = texts.propAlias;
            pictureList += texts.picture;
            propertyNames = texts.propertyNames;
        }
        values[PictureList] = textOrNull(pictureList);
        values[Extras] = textOrNull(extrasWithPropertyNames(item, propertyNames, m_layout));
        return m_insert.add(std::move(values), error);
    }

    bool finish(QString &error)
    {
        // Rows are flushed first, then the picture writer is finished. Last, the description
        // thread is joined; on failure it names the record whose description could not be written.
        if (!m_insert.flush(error))
            return false;
        m_pictures.finish();
        if (m_descriptions.finish())
            return true;
        error = AbroadRowProblem(m_descriptions.failedRecord(), m_descriptions.failure());
        return false;
    }

    int linkedOutside() const { return m_pictures.linkedOutside(); }

private:
    // The stored picture's name without its extension, as rows name pictures; copied in when the
    // seller gave the folder the pictures lie in.
    QString picture(const QString &fileName)
    {
        // With importPictures on and a picture folder given, the file is copied in and its stored
        // name returned. Otherwise only the last extension is cut off: "shirt.front.jpg" gives
        // "shirt.front", and a name with no dot, or whose only dot comes first like ".jpg", stays
        // whole.
        if (m_options.importPictures && !m_options.pictureDir.isEmpty())
            return PictureImport::importPaipai(fileName, m_options.pictureDir, m_pictureNames, m_pictures);
        const int dot = fileName.lastIndexOf(QLatin1Char('.'));
        return dot <= 0 ? fileName : fileName.left(dot);
    }

    const SingleImportOptions &m_options;
    FormatCode m_layout;
    qint64 m_targetId;
    std::shared_ptr<const MediaStore> m_media;
    DescriptionWriter m_descriptions;
    PictureStoreNames m_pictureNames;
    PictureStoreWriter m_pictures;
    ItemRowInserter m_insert;
};

// Does all reading and checking before anything is stored. Every failure text starts with the file
// name and a full-width colon.
Outcome<QList<AbroadItem>> readItems(const SingleImportOptions &options, FormatCode layout)
{
    using Items = Outcome<QList<AbroadItem>>;
    const QString file = QFileInfo(options.filePath).fileName();
    const auto failed = [&](const QString &reason) { return Items::failed(file + QStringLiteral("：") + reason); };
    QByteArray bytes;
    QString error;
    if (ReadWholeFile(options.filePath, bytes, error) != FileRead::Read)
        return failed(error.isEmpty() ? QCoreApplication::translate("Import", "文件不存在") : error);
    const Outcome<Rfc4180Records> records = ReadRfc4180(bytes);
    if (records.isFailed())
        return failed(records.error());
    const Items items = ReadAbroadItems(records.value(), layout);
    return items.isFailed() ? failed(items.error()) : items;
}

} // namespace

// Trims the paths in options itself, so the caller sees the trimmed values. A faulty file returns
// its failure before any store work starts.
Outcome<> ImportAbroadFile(CatalogConnection &dm, const Home &home, SingleImportOptions &options, FormatCode layout,
                           ProgressSink *progress, qint64 &targetId)
{
    options.filePath = options.filePath.trimmed();
    options.pictureDir = options.pictureDir.trimmed();
    const Outcome<QList<AbroadItem>> items = readItems(options, layout);
    if (!items.isDone())
        return items.withoutValue();
    // The cancel check treats a null progress as never cancelled.
    const Outcome<> imported = RunImportWork(
        dm, false, [progress] { return progress && progress->isCancelled(); }, [&](QString &failure) {
            targetId = SettleImportTarget(dm, options.target, CategoryNameOfPath(options.filePath, true),
                                          options.filePath);
            AbroadRowWriter writer(dm, home, options, layout, targetId);
            const QList<AbroadItem> &list = items.value();
            for (int i = 0; i < list.size(); ++i) {
                if (!writer.add(list.at(i), failure))
                    return false;
                if (progress) {
                    progress->setProgress(i + 1, list.size());
                    // Cancellation is checked after each item and reported with CancelledText.
                    if (progress->isCancelled()) {
                        failure = CancelledText();
                        return false;
                    }
                }
            }
            const bool finished = writer.finish(failure);
            // The outside-link count is added even when finish failed.
            options.linkedOutside += writer.linkedOutside();
            // Rows are written in the Taobao 4.x layout whatever the source was. FinishImportRun
            // runs only when finish succeeded.
            FormatCode format = FormatTaobao4;
            return finished && FinishImportRun(dm, targetId, format, failure);
        });
    // When the run did not complete and a new category was asked for, the caller gets 0 instead of
    // that category's id.
    if (!imported.isDone() && !options.target.useExisting)
        targetId = 0;
    return imported;
}
