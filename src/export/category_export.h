#pragma once

#include "base/media_store.h"
#include "base/message_sink.h"
#include "base/shop_options.h"
#include "product_file_settings.h"
#include "store/item_tables.h"

#include <QString>
#include <QStringList>

#include <memory>

class Home;
class ProgressSink;
class CatalogConnection;

// Writing one category as a shop file.

enum class WriteStatus {
    Written,
    Failed,    // reported with its text; a run over many files may go on
    FileError, // the file could not be opened, written or a description read: a run stops
};

// One file to write.
struct CategoryFileJob
{
    QString csvPath;
    FormatCode format = FormatTaobao4;  // 1 Taobao 4.x, 2 Taobao 5.x, 3 Paipai, 4 通用格式 (YAData), 5 Shopify, 6 WooCommerce
    qint64 cID = 0;              // 0: every category ("全部分类")
    ExportRange range = ExportRange::AllRows;
    bool exportPictures = false;
    bool fitPictures = false;    // fit the exported pictures to the marketplace (the store keeps the originals)
    QString pictureDir;          // where pictures (and Paipai descriptions) go
    std::shared_ptr<const MediaStore> media; // the catalog's pictures and descriptions
    bool fileExisted = false;
    OverwriteAnswer answer = OverwriteAnswer::Overwrite; // looked at only when the file existed
    ProductFileSettings productFile; // for Shopify and WooCommerce
};

// What an export could not carry over: it still succeeds, and says so when it ends.
struct ExportShortfall
{
    int missingDescriptions = 0; // rows naming a description file that does not exist
    int missingPictures = 0;     // pictures named by rows but not in the picture store
    int foldedProperties = 0;    // Shopify items with more than three properties, folded into the third
    bool picturesWithoutAddress = false; // a product file written without the pictures' base address
    int itemsWithVariants = 0;   // Paipai: items whose SKUs the layout cannot hold
    QStringList fittedPictures;   // pictures fitted to the marketplace: one line each, what changed
    QStringList unfittedPictures; // pictures that could not be fitted (not decodable, …): one line each

    ExportShortfall &operator+=(const ExportShortfall &other)
    {
        missingDescriptions += other.missingDescriptions;
        missingPictures += other.missingPictures;
        foldedProperties += other.foldedProperties;
        picturesWithoutAddress = picturesWithoutAddress || other.picturesWithoutAddress;
        itemsWithVariants += other.itemsWithVariants;
        fittedPictures += other.fittedPictures;
        unfittedPictures += other.unfittedPictures;
        return *this;
    }
};

// The closing lines for a shortfall ("N个宝贝的描述文件不存在，已导出为空描述", ...), one per
// kind, joined by CR LF; empty when nothing was missing.
QString ExportShortfallText(const ExportShortfall &shortfall);

// Makes sure the native table holds the category's rows, then writes them: the mark and
// header for a new file, one line per row, in the order of the table's key. Runs in one
// transaction; the staging table of 5.x is empty afterwards, whatever the outcome.
// shortfall (when given) receives what the written rows named but the stores lacked.
WriteStatus WriteCategoryFile(CatalogConnection &dm, const CategoryFileJob &job, ProgressSink *progress, QString &error,
                              ExportShortfall *shortfall = nullptr);

// What to do with a file that exists before a single-category export.
enum class ExistingFilePolicy { Fail, Overwrite, Merge, Ask };

// One single-category export, as the dialog and the command line start it.
struct ExportOptions
{
    FormatCode format = FormatTaobao4;
    qint64 cID = 0;
    ExportRange range = ExportRange::AllRows;
    QString file;                    // ".csv" is appended unless it ends in exactly ".csv"
    bool exportPictures = false;
    bool fitPictures = false;        // with exportPictures: fit them to the marketplace
    PictureFolderMode pictureMode = PictureFolderSameName; // a Paipai export always uses the one named like the CSV
    QString givenPictureDir;
    ExistingFilePolicy existing = ExistingFilePolicy::Fail;
    ProductFileSettings productFile; // for Shopify and WooCommerce
};

struct ExportResult
{
    enum Status { Succeeded, Failed, Cancelled }; // Cancelled: at the overwrite question or by progress
    Status status = Failed;
    QString error;    // for Failed: the reason, to show with ExportFailedText
    QString csvPath;  // the file written (after ".csv" was appended)
    ExportShortfall shortfall;
    QString leftBehind; // for Failed and Cancelled: what the export left of its file ("已取消，未写入任何文件")
};

// Ask: the question goes through messages->askOverwrite with SingleExportExistsText();
// an overwrite answer overwrites, a merge answer merges, anything else cancels.
ExportResult ExportSingleCategory(CatalogConnection &dm, const Home &home, const ExportOptions &options, MessageSink *messages,
                                  ProgressSink *progress);

// The path an export writes for a typed file name.
QString ExportCsvPath(const QString &typedName);

// Texts of the export's messages.
QString SingleExportExistsText();
QString ExportFailedText(const QString &reason);
// "导出成功，是否打开导出文件所在的文件夹？", with the shortfall's lines when something was missing.
QString ExportSucceededQuestion(const ExportShortfall &shortfall = {});
