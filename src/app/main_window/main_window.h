#pragma once

#include "app/app_context.h"
#include "base/home.h"
#include "base/id_list.h"
#include "base/shop_options.h"
#include "checks/check_target.h"
#include "app/jobs/job.h"
#include "settings/settings.h"

#include <QHash>
#include <QMainWindow>

#include <functional>
#include <memory>

class DescriptionBrowser;
class GroupByBox;
class ItemGridLevel;
class MediaStore;
class PictureStrip;
class VariantTable;
class QAction;
class QLabel;
class QMenu;
class QStackedWidget;
class QSystemTrayIcon;
class CategoryTreeModel;
class QModelIndex;
class QTreeView;
class CatalogConnection;
struct CheckReport;
struct TCategory;

// The program's one main window: menus and toolbars, the category tree, the item grid with
// its views, the description pane, the status bar and the notification-area icon.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Over a catalog that start-up has opened and settings it has read: the window builds its
    // widgets, takes its saved layout and shows the catalog's tree.
    explicit MainWindow(const AppContext &context, QWidget *parent = nullptr);
    ~MainWindow() override;

    static QString Caption();
    // What the dialogs work with.
    AppContext context() const;
    // What the window does after a dialog's change: the imported category, the edited items, the
    // catalog another connection now opens.
    void ShowImported(qint64 cID);
    void ShowEditedItems();
    void ShowSwitchedCatalog();
    // The problems of a category in a window beside this one (a check runs first when no report
    // is given); a double-click on a problem selects its item in the grid.
    void ShowCheckProblems(const QVector<qint64> &categories, CheckTarget target, const CheckReport *report);
    static constexpr int CategoryPaneWidth = 230; // wide enough for an import path in the tree

    PictureStrip *pictureStrip() const { return m_pictures; }
    VariantTable *variantTable() const { return m_variants; }

    QAction *command(const QString &name) const { return m_actions.value(name); }
    QTreeView *categoryTree() const { return m_tree; }
    CategoryTreeModel *categoryModel() const { return m_categories; }

    // Rebuilds the tree, selects the first root category and opens its items.
    void LoadCategoryView();
    // Brings the tree in line with the store row by row, keeping the selection where it still exists.
    // After a failed read the tree stays as it was.
    Outcome<> SyncCategoryTree();
    // Selects the category's row and opens its items, also when it was selected already; false
    // when the tree has no row of it.
    bool SelectCategory(qint64 cID);
    // The selected node's category record; null when none is selected.
    TCategory *SelectedCategory() const;
    ItemGridLevel *ActiveLevel() const;
    ItemGridLevel *Level(ViewType viewType) const;

    // Re-reads the three item queries, every view staying on its current row.
    void RereadItems();
    void RereadItems(qint64 locateValue);

    // Commands of the browse views.
    void BrowseAs(FormatCode formatCode, ViewType viewType, ItemGridLevel *level);
    // Turns a category's generic rows into a native form, as a job.
    Outcome<> ConvertForBrowsing(FormatCode formatCode, qint64 cID);
    // Commands on the rows of the active view.
    void SetTickOfSelection(TickMode mode);
    // Ticks the items of these rows of a view in every table (a click in the tick column, a command).
    void SetTickOfRows(ItemGridLevel *level, const QVector<qint64> &keys, TickMode mode);
    void UntickAll();
    void DeleteSelectedRows();
    // Category commands.
    void AddCategory();
    void AddChildCategory();
    void EditCategory();
    void CopyCategory();
    void DeleteCategory();
    void ClearCategory();

    void MinimizeToTray();
    void RestoreFromTray();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildCommands();
    // The commands of the features on the menus: 编辑商品…, 批量编辑… and 检查商品….
    void createFeatureCommands();
    void connectFeatureCommands();
    void buildMenus();
    void buildToolBars();
    QWidget *buildCategoryPanel();
    QWidget *buildItemPanel();
    void buildStatusBar();
    void buildTray();
    void connectCommands();
    QAction *toolBarEntry(const QString &name, const QString &caption, QAction *command);

    // The open catalog in the status bar and the window title.
    void ShowCatalogSource();

    void OnCategorySelected();
    void RefreshData();
    void SyncTreeOrReport();
    void ExpandInsertedCategories(const QModelIndex &parent, int first, int last);
    Outcome<> OpenSelectedItems();
    void ShowInActiveView();
    void ShowDescription(ItemGridLevel *level);
    void ShowVariants(const QVariant &bID);
    void FollowCatalogMedia();
    void ShowGrouping();
    void OpenImportDialog(FormatCode formatCode);
    void OpenExportDialog();
    void OpenDatabaseDialog();
    void ShowError(const QString &message);
    // The current row's item of the view shown; 0 when no row is current.
    qint64 CurrentItem() const;
    // What a check of the items shown checks for: the Paipai view's layout or Taobao's.
    CheckTarget CheckTargetOfView() const;
    // The check behind the search box's "有问题的商品".
    Outcome<CheckReport> CheckForSearch(const QVector<qint64> &categories);
    // Selects the item in the grid, or says in the window that the grid does not show it.
    void SelectItemInGrid(QWidget *window, qint64 bID);
    bool RunCategoryDialog(const QString &caption, const QString &name, const QString &path, QString &result);
    bool AddCategoryUnder(const QModelIndex &parent, const QString &caption, const QString &errorTitle);
    Outcome<QVector<qint64>> LinkedIds(ItemGridLevel *level, const QVector<qint64> &keys) const;
    // Changes the shown rows, then the same items' rows in the other linked tables, as one unit of
    // work of a job. changeLinked gets a list of bID.
    void ChangeShownAndLinked(ItemGridLevel *level, const QVector<qint64> &keys,
                              const std::function<void(CatalogConnection &)> &changeShown,
                              const std::function<Outcome<>(CatalogConnection &, const IdList &)> &changeLinked);
    // Runs a job of the main window with a one-bar progress window (see RunJobInWindow).
    Outcome<> RunJob(const QString &caption, Job job);
    Outcome<> RunCategoryWork(const QString &caption, const std::function<void(CatalogConnection &)> &work);

    CatalogConnection &m_dm;
    Home m_home;
    std::shared_ptr<MediaStore> m_media; // the open catalog's descriptions and pictures
    QString m_mediaSource;               // the connection they belong to
    Settings &m_settings;
    bool m_shownOnce = false;

    QHash<QString, QAction *> m_actions;
    QAction *m_deleteRows = nullptr;
    QMenu *m_categoryMenu = nullptr;
    QMenu *m_gridMenu = nullptr;
    QTreeView *m_tree = nullptr;
    CategoryTreeModel *m_categories = nullptr;
    QStackedWidget *m_grid = nullptr;
    ItemGridLevel *m_base = nullptr;
    ItemGridLevel *m_baby = nullptr;
    ItemGridLevel *m_pp = nullptr;
    QWidget *m_ya = nullptr;
    DescriptionBrowser *m_browser = nullptr;
    PictureStrip *m_pictures = nullptr;
    VariantTable *m_variants = nullptr;
    GroupByBox *m_groupBy = nullptr;
    QLabel *m_sourcePanel = nullptr;
    QLabel *m_loginPanel = nullptr;
    QSystemTrayIcon *m_tray = nullptr;
    QMenu *m_trayMenu = nullptr;
};
