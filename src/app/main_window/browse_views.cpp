// The browse views of the main window: loading a category's items, the browse commands,
// re-reading, and the description pane.
#include "app/main_window/main_window.h"

#include "app/category/category_tree_model.h"
#include "app/item_panes/description_browser.h"
#include "app/widgets/group_by_box.h"
#include "app/grid/item_grid_level.h"
#include "app/grid/item_grid_model.h"
#include "app/item_panes/picture_strip.h"
#include "app/item_panes/picture_strip_model.h"
#include "app/item_panes/variant_table.h"
#include "edit/variant_edit.h"
#include "listing/property_names.h"
#include "store/item_listing_rows.h"
#include "app/jobs/core_jobs.h"
#include "store/conversions.h"
#include "store/catalog_connection.h"
#include "store/item_queries.h"
#include "store/item_tables.h"
#include "store/server_media_store.h"
#include "store/store_attempt.h"
#include "base/picture_source.h"

#include <QStackedWidget>
#include <QTreeView>

TCategory *MainWindow::SelectedCategory() const
{
    return m_categories->category(m_tree->currentIndex());
}

ItemGridLevel *MainWindow::ActiveLevel() const
{
    return qobject_cast<ItemGridLevel *>(m_grid->currentWidget());
}

ItemGridLevel *MainWindow::Level(ViewType viewType) const
{
    switch (viewType) {
    case ViewType::Generic: return m_base;
    case ViewType::Taobao: return m_baby;
    case ViewType::Paipai: return m_pp;
    }
    return nullptr;
}

void MainWindow::OnCategorySelected()
{
    if (!SelectedCategory())
        return;
    const Outcome<> opened = OpenSelectedItems();
    if (opened.isFailed()) {
        ShowError(opened.error());
        return;
    }
    ShowInActiveView();
}

// In a native view the category is converted as the view command does, so it never looks empty.
void MainWindow::ShowInActiveView()
{
    ItemGridLevel *level = ActiveLevel();
    if (level && level != m_base)
        BrowseAs(level->def().formatCode, level->def().viewType, level);
    else if (level)
        ShowDescription(level);
}

Outcome<> MainWindow::OpenSelectedItems()
{
    const TCategory *category = SelectedCategory();
    if (!category)
        return Outcome<>::done();
    Outcome<> opened = AttemptStore([&] { OpenCategoryItems(m_dm, category->cID, 0, AllQueries); });
    const std::pair<ItemGridLevel *, const ItemQuery *> views[] = {
        {m_base, &m_dm.baseView}, {m_baby, &m_dm.taobaoView}, {m_pp, &m_dm.paipaiView}};
    for (const auto &[level, query] : views)
        if (opened.isDone())
            opened = level->openQuery(*query);
    return opened;
}

void MainWindow::RereadItems()
{
    ItemGridLevel *active = ActiveLevel();
    RereadItems(active ? active->currentKey() : 0);
}

void MainWindow::RereadItems(qint64 locateValue)
{
    Outcome<> reread = AttemptStore([&] { RequeryItems(m_dm, locateValue, AllQueries); });
    // Every view stays on the row it stood on (by its own table's key), not only the active one.
    for (ItemGridLevel *level : {m_base, m_baby, m_pp})
        if (reread.isDone())
            reread = level->reread();
    if (reread.isFailed())
        ShowError(reread.error());
}

void MainWindow::BrowseAs(FormatCode formatCode, ViewType viewType, ItemGridLevel *level)
{
    TCategory *category = SelectedCategory();
    if (!category)
        return;
    const Outcome<bool> native = AttemptStore([&] { return NativeRowsExist(m_dm, formatCode, category->cID); });
    if (native.isFailed()) {
        ShowError(native.error());
    } else if (!native.value()) {
        // The first time a category is shown in a native form, its generic rows are turned into it.
        if (formatCode != FormatGeneric) {
            const Outcome<> outcome = ConvertForBrowsing(formatCode, category->cID);
            if (outcome.isFailed())
                ShowError(outcome.error());
        }
        RereadItems();
    }
    category->tID = int(viewType);
    // The item highlighted in the view left stays highlighted in the view shown.
    ItemGridLevel *from = ActiveLevel();
    const QVariant item = from && from != level ? from->currentValue(QStringLiteral("bID")) : QVariant();
    m_grid->setCurrentWidget(level);
    if (const int row = level->model()->rowWhere(QStringLiteral("bID"), item); row >= 0)
        level->setCurrentRow(row);
    ShowDescription(level);
}

Outcome<> MainWindow::ConvertForBrowsing(FormatCode formatCode, qint64 cID)
{
    return RunJob(tr("正在转换数据..."), ConvertForBrowsingJob(formatCode, cID));
}

// The description pane and the picture strip follow the current row of the grid on screen only.
void MainWindow::ShowDescription(ItemGridLevel *level)
{
    if (level != ActiveLevel())
        return;
    FollowCatalogMedia();
    const GridViewDef &def = level->def();
    m_browser->showFile(level->currentValue(def.descriptionColumn).toString());
    QStringList mainNames;
    if (level->currentRow() >= 0) {
        for (const QString &column : def.mainPictureColumns)
            mainNames.append(level->currentValue(column).toString());
    }
    const QString pictureList = def.pictureListColumn.isEmpty() || level->currentRow() < 0
        ? QString()
        : level->currentValue(def.pictureListColumn).toString();
    m_pictures->showPictures(PictureStripModel::ItemPictureNames(mainNames, pictureList));
    ShowVariants(level->currentValue(QStringLiteral("bID")));
}

// The 规格 pane: the SKUs of the item's Taobao row, whichever view shows the item.
void MainWindow::ShowVariants(const QVariant &bID)
{
    // An item that cannot be read (gone, or the store failed) has no SKUs to show.
    const Outcome<ItemListingRow> row =
        bID.isNull() ? Outcome<ItemListingRow>::failed(QString()) : ReadItemListingRow(m_dm, bID.toLongLong());
    if (!row.isDone() || !row.value().hasTaobaoRow) {
        m_variants->showNothing();
        return;
    }
    m_variants->showProduct(ParseProduct(ListingTextsOf(row.value()), PropertyNames::forHome(m_home)));
}

// The panes read descriptions and pictures from the catalog that is open now: the home's
// folders, or the tables of a server catalog (also after the database dialog switched).
void MainWindow::FollowCatalogMedia()
{
    const QString source = m_dm.dialect().keepsMediaInCatalog() ? m_dm.connectionString() : QString();
    if (m_media && source == m_mediaSource)
        return;
    m_media = CatalogMediaStore(m_dm, m_home);
    m_mediaSource = source;
    m_browser->setMediaStore(m_media);
    m_pictures->pictures()->setSource(std::make_shared<MediaPictureSource>(m_media));
    for (ItemGridLevel *level : {m_base, m_baby, m_pp})
        level->model()->setPictureStore(m_media);
}

void MainWindow::ShowGrouping()
{
    const ItemGridLevel *level = ActiveLevel();
    const int column = level ? level->model()->groupColumn() : -1;
    m_groupBy->showGrouping(column >= 0 ? level->def().columns[column].name : QString());
}
