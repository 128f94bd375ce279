#include "single_import.h"

#include "abroad_import.h"
#include "file_step.h"

#include "base/home.h"
#include "base/progress_sink.h"
#include "store/category_store.h"
#include "store/conversions.h"
#include "store/catalog_connection.h"
#include "store/item_tables.h"
#include "store/store_attempt.h"
#include "store/unit_of_work.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

QString LinkedOutsideText(int count)
{
    if (count <= 0)
        return QString();
    return QCoreApplication::translate("Import", "%n 个图片或描述文件链接到其文件夹之外，未读取。", nullptr, count);
}

QString CategoryNameOfPath(const QString &path, bool isFile)
{
    QString cleaned = QDir::cleanPath(QDir::fromNativeSeparators(path));
    const QString name = cleaned.mid(cleaned.lastIndexOf(QLatin1Char('/')) + 1);
    if (!isFile)
        return name;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? name : name.left(dot);
}

qint64 SettleImportTarget(CatalogConnection &dm, const ImportTarget &target, const QString &name, const QString &path)
{
    if (!target.useExisting)
        return InsertCategory(dm, name, path, 0, 1, false);
    UpdateCategory(dm, target.existingId, target.rename ? name : target.existingName, path, 1);
    return target.existingId;
}

namespace {

// Shows the run's categories and converts their rows as one unit of work: a category becomes
// visible together with its generic rows, or stays hidden with its native rows kept for a
// later run. formatCode changes only when the unit is committed.
bool showAndConvert(CatalogConnection &dm, const IdList &list, FormatCode &formatCode, QString &error)
{
    FormatCode format = formatCode;
    const Outcome<> outcome = RunStoreWork(dm, [&] {
        ShowCategories(dm, list);
        if (format == FormatTaobao5) {
            if (const Outcome<> converted = ConvertNewToOld(dm, list); !converted.isDone())
                return converted;
            format = FormatTaobao4;
        }
        return ConvertToBase(dm, format, list);
    });
    if (outcome.isDone())
        formatCode = format;
    return TakeOutcome(outcome, error);
}

} // namespace

bool FinishImportRun(CatalogConnection &dm, qint64 topTarget, FormatCode &formatCode, QString &error)
{
    const Outcome<IdList> list = AttemptStore([&] { return CategoryAndDescendants(dm, topTarget); });
    return TakeOutcome(list, error) && showAndConvert(dm, list.value(), formatCode, error);
}

bool FinishImportCategories(CatalogConnection &dm, const QList<qint64> &categories, FormatCode &formatCode,
                            QString &error)
{
    const Outcome<IdList> listed = AttemptStore([&] {
        QSet<qint64> all;
        IdList ids;
        for (qint64 id : categories) {
            // the category, its descendants, and its ancestors so that it shows in the tree
            for (const qint64 member : CategoryAndDescendants(dm, id)) {
                if (!all.contains(member)) {
                    all.insert(member);
                    ids << member;
                }
            }
            CategoryRow row;
            qint64 parent = id;
            while (ReadCategory(dm, parent, row) && row.pID != 0 && !all.contains(row.pID)) {
                all.insert(row.pID);
                ids << row.pID;
                parent = row.pID;
            }
        }
        return ids;
    });
    if (!TakeOutcome(listed, error))
        return false;
    return listed.value().isEmpty() || showAndConvert(dm, listed.value(), formatCode, error);
}

Outcome<> RunImportWork(CatalogConnection &dm, bool keepOnFailure, const std::function<bool()> &cancelled,
                        const std::function<bool(QString &failure)> &work)
{
    UnitOfWork unit(dm);
    if (const Outcome<> began = unit.began(); !began.isDone())
        return began;
    Outcome<> outcome = AttemptStore([&] {
        QString failure;
        return work(failure) ? Outcome<>::done() : Outcome<>::failed(failure);
    });
    if (outcome.isFailed() && cancelled())
        outcome = Outcome<>::cancelled(); // the user's cancel stopped it, whatever it then said
    if (outcome.isCancelled() || (outcome.isFailed() && !keepOnFailure))
        return outcome; // the unit rolls back
    const Outcome<> committed = unit.commit();
    return committed.isDone() || !outcome.isDone() ? outcome : committed;
}

Outcome<> ImportOneFile(CatalogConnection &dm, const Home &home, SingleImportOptions &options, ProgressSink *progress,
                        qint64 &targetId)
{
    FormatCode format = options.formatCode;
    if (format == FormatShopify || format == FormatWooCommerce)
        return ImportAbroadFile(dm, home, options, format, progress, targetId);
    options.filePath = options.filePath.trimmed();
    options.pictureDir = options.pictureDir.trimmed();
    // The whole import is one unit of work, so that a cancelled import, or a failed one that
    // made its own category, leaves nothing behind: no rows and no category that nothing shows.
    // An import into an existing category keeps the rows stored before its failure.
    const bool existing = options.target.useExisting;
    const Outcome<> imported = RunImportWork(
        dm, existing, [progress] { return progress && progress->isCancelled(); }, [&](QString &failure) {
            targetId = SettleImportTarget(dm, options.target, CategoryNameOfPath(options.filePath, true),
                                          options.filePath);
            FileStepOptions step;
            step.filePath = options.filePath;
            step.targetId = targetId;
            step.importPictures = options.importPictures;
            step.pictureDir = options.pictureDir;
            step.linkedOutside = &options.linkedOutside;
            return RunFileStep(dm, home, step, format, progress, failure)
                && FinishImportRun(dm, targetId, format, failure);
        });
    options.formatCode = format;
    // A new category is gone with a run that was taken back or whose commit failed.
    if (!imported.isDone() && !existing)
        targetId = 0;
    return imported;
}
