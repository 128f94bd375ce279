// The commands on the rows of the active view: tick, untick, reverse, untick all, delete.
// Each changes the shown table's rows and then, through the items' bID, the same items'
// rows in the other linked tables, inside one transaction so that every form of an item
// keeps the same tick and the same existence.
#include "app/main_window/main_window.h"

#include "app/category/category_tree.h"
#include "app/grid/item_grid_level.h"
#include "app/grid/item_grid_model.h"
#include "app/jobs/core_jobs.h"
#include "app/widgets/message_boxes.h"
#include "store/catalog_connection.h"
#include "store/item_queries.h"
#include "store/store_attempt.h"
#include "store/unit_of_work.h"

#include <QSet>

#include <algorithm>

namespace {

// Long selections go in slices, so no single statement grows without bound.
constexpr int IdsPerStatement = 10000;

// Runs a linked statement over a list of identifiers, a slice at a time; ends at the first failure.
template <typename Statement>
Outcome<> forEachSlice(const QVector<qint64> &ids, Statement statement)
{
    for (int from = 0; from < ids.size(); from += IdsPerStatement) {
        if (const Outcome<> done = statement(ids.mid(from, IdsPerStatement)); !done.isDone())
            return done;
    }
    return Outcome<>::done();
}

} // namespace

Outcome<QVector<qint64>> MainWindow::LinkedIds(ItemGridLevel *level, const QVector<qint64> &keys) const
{
    // A row without bID has no forms in the other tables: there is nothing to link it to.
    QSet<qint64> seen;
    QVector<qint64> ids;
    const Outcome<QVariantList> values = level->model()->columnOf(keys, QStringLiteral("bID"));
    if (!values.isDone())
        return Outcome<QVector<qint64>>::endedAs(values);
    for (const QVariant &value : values.value()) {
        bool ok = false;
        const qint64 id = value.toLongLong(&ok);
        if (!value.isNull() && ok && !seen.contains(id)) {
            seen.insert(id);
            ids.append(id);
        }
    }
    std::sort(ids.begin(), ids.end());
    return Outcome<QVector<qint64>>::done(ids);
}

void MainWindow::ChangeShownAndLinked(ItemGridLevel *level, const QVector<qint64> &keys,
                                    const std::function<void(CatalogConnection &)> &changeShown,
                                    const std::function<Outcome<>(CatalogConnection &, const IdList &)> &changeLinked)
{
    const Outcome<QVector<qint64>> linked = LinkedIds(level, keys);
    if (linked.isFailed()) {
        ShowError(linked.error());
        return;
    }
    const QVector<qint64> &ids = linked.value();
    const bool linkForms = SelectedCategory() != nullptr;
    // A form that could not follow leaves every form as it was, and says why.
    const Outcome<> outcome = RunJob(tr("正在处理数据..."), [&](JobContext &job) {
        UnitOfWork unit(job.dm);
        if (const Outcome<> began = unit.began(); !began.isDone())
            return began;
        const Outcome<> shown = AttemptStore([&] { changeShown(job.dm); });
        if (!shown.isDone())
            return shown;
        const auto linkSlice = [&](const IdList &slice) { return changeLinked(job.dm, slice); };
        const Outcome<> linked = linkForms ? forEachSlice(ids, linkSlice) : Outcome<>::done();
        if (job.records.isCancelled())
            return Outcome<>::cancelled();
        if (!linked.isDone())
            return linked;
        return unit.commit();
    });
    if (outcome.isFailed())
        ShowError(outcome.error());
    RereadItems(); // the rows as the database holds them, also after a failure
}

void MainWindow::SetTickOfSelection(TickMode mode)
{
    ItemGridLevel *level = ActiveLevel();
    if (!level)
        return;
    SetTickOfRows(level, level->model()->keysOf(level->selectedRows()), mode);
}

void MainWindow::SetTickOfRows(ItemGridLevel *level, const QVector<qint64> &keys, TickMode mode)
{
    if (keys.isEmpty())
        return;
    // The linked statements skip the table whose rows were changed here: the shown one.
    const FormatCode shownFormat = level->def().formatCode;
    ChangeShownAndLinked(
        level, keys, [&](CatalogConnection &dm) { level->model()->writeTicks(dm, keys, mode); },
        [&](CatalogConnection &dm, const IdList &bIDs) { return SetTickByLink(dm, shownFormat, bIDs, mode); });
}

void MainWindow::UntickAll()
{
    const TCategory *category = SelectedCategory();
    if (!category)
        return;
    const qint64 cID = category->cID;
    const Outcome<> outcome = RunJob(tr("正在处理数据..."), [&](JobContext &job) {
        return RunUnitOfWork(job, [&](CatalogConnection &dm) { return UntickCategory(dm, cID); });
    });
    if (outcome.isFailed())
        ShowError(outcome.error());
    else if (outcome.isDone())
        RereadItems();
}

// Deleting acts on the highlighted rows, not on the ticked ones: the question says what goes.
static QString DeleteRowsQuestion(int count, const QString &firstTitle)
{
    constexpr int shownLength = 20;
    QString title = firstTitle.simplified();
    const bool cut = title.size() > shownLength;
    if (cut)
        title = title.left(shownLength);
    if (cut || count > 1)
        title += QStringLiteral("…");
    return MainWindow::tr("您确定要删除选中的%n个宝贝（%1）吗？", nullptr, count).arg(title);
}

void MainWindow::DeleteSelectedRows()
{
    ItemGridLevel *level = ActiveLevel();
    if (!level)
        return;
    QVector<int> rows = level->selectedRows();
    std::sort(rows.begin(), rows.end());
    const QVector<qint64> keys = level->model()->keysOf(rows);
    if (keys.isEmpty())
        return;
    const auto first = std::find_if(rows.cbegin(), rows.cend(),
                                    [level](int row) { return !level->model()->keysOf({row}).isEmpty(); });
    const QString firstTitle = level->model()->value(*first, level->def().nameColumn).toString();
    if (MessageBoxes::show(this, QMessageBox::Information, Caption(), DeleteRowsQuestion(keys.size(), firstTitle),
                           QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    const FormatCode shownFormat = level->def().formatCode;
    ChangeShownAndLinked(
        level, keys, [&](CatalogConnection &dm) { level->model()->deleteRows(dm, keys); },
        [&](CatalogConnection &dm, const IdList &bIDs) { return DeleteByLink(dm, shownFormat, bIDs); });
}
