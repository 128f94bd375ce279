/*
 * Builds and runs the program's main window. The left side holds a category tree; the right holds
 * a search bar, a grouping box, a stack of item grids, and panes for the current item's
 * description, pictures and variants. Every command comes from one name-keyed action table,
 * m_actions, shared by menus, bars, buttons and context menus, so it is built first and wired only
 * after every widget exists. Category selection drives the grids, and dialogs report back through
 * slots such as ShowImported and ShowSwitchedCatalog, which resync the tree or reload the view.
 * Closing the window ends the program.
 */
#include "app/main_window/main_window.h"

#include "app/checks/check_table.h"
#include "app/main_window/command_icons.h"
#include "app/main_window/empty_catalog_hint.h"

#include "app/category/category_tree_model.h"
#include "app/item_panes/description_browser.h"
#include "app/main_window/dialog_entry.h"
#include "app/widgets/group_by_box.h"
#include "app/main_window/help_links.h"
#include "app/main_window/import_drop.h"
#include "app/grid/item_grid_level.h"
#include "app/grid/item_grid_model.h"
#include "app/main_window/language_menu.h"
#include "app/main_window/main_commands.h"
#include "app/database/connection_source.h"
#include "app/widgets/message_boxes.h"
#include "app/item_panes/picture_strip.h"
#include "app/item_panes/variant_table.h"
#include "app/search/search_bar.h"
#include "app/main_window/window_layout.h"
#include "base/picture_source.h"
#include "settings/settings.h"
#include "store/catalog_connection.h"
#include "store/item_queries.h"
#include "store/item_tables.h"
#include "store/connection_string.h"
#include "store/sql_dialect.h"

#include <QDir>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QFont songTypeface(int pixels)
{
    QFont f;
    // The families form a fallback chain: the first one installed on the system is used.
    f.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("Noto Sans CJK SC"),
                   QStringLiteral("Noto Serif CJK SC")});
    f.setPixelSize(pixels);
    return f;
}

} // namespace

MainWindow::MainWindow(const AppContext &context, QWidget *parent)
    : QMainWindow(parent)
    , m_dm(context.catalog)
    , m_home(context.home)
    , m_settings(context.settings)
{
    setObjectName(QStringLiteral("MainFrm"));
    setWindowTitle(Caption());
    setFont(songTypeface(16));
    resize(1000, 700);
    // Centres the 1000×700 window on the available area of its screen; with no screen it stays
    // where it was placed.
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());

    // buildCommands must come first: menus and bars look commands up in m_actions by name.
    buildCommands();
    buildMenus();
    buildToolBars();

    // The item panel is built before the splitter is filled, and the SearchBar it creates is found
    // by findChild for the connection below.
    auto *right = buildItemPanel();
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("SplitterLeft"));
    splitter->setHandleWidth(8);
    splitter->addWidget(buildCategoryPanel());
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    // The 8 is the handle width set above: the two panes plus the handle add up to the initial
    // 1000 pixel width.
    splitter->setSizes({CategoryPaneWidth, 1000 - CategoryPaneWidth - 8});
    setCentralWidget(splitter);
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, findChild<SearchBar *>(),
            &SearchBar::categoryChanged);

    buildStatusBar();
    buildTray();
    connectCommands();
    connectFeatureCommands();
    EnableImportDrop(*this);
    // ApplyCommandIcons runs before the hint is created, because the hint's buttons take the
    // import actions' icons as they are at that moment.
    ApplyCommandIcons(*this);
    // The hint is parented to m_grid, which owns it; no pointer to it is kept.
    new EmptyCatalogHint(m_grid, m_categories, m_actions.value(QStringLiteral("actImportTB")),
                         m_actions.value(QStringLiteral("actImportPP")));

    // Runs after every widget exists; the catalog is loaded last, once all views are connected.
    RestoreWindowLayout(*this, m_settings);
    ShowCatalogSource();
    LoadCategoryView();
}

MainWindow::~MainWindow() = default;

QString MainWindow::Caption()
{
    return ProgramCaption();
}

void MainWindow::buildCommands()
{
    // CreateCommandActions replaces the whole table, so it must run before createFeatureCommands
    // adds to it.
    m_actions = CreateCommandActions(this);
    createFeatureCommands();
    // Only commands placed on a menu, a bar or a context menu listen to their keys.
    for (const QString &name : {QStringLiteral("actCatAdd"), QStringLiteral("ActCatEdit"), QStringLiteral("ActCatCopy"),
                                QStringLiteral("ActCatDel"), QStringLiteral("ActCatChild"), QStringLiteral("ActCatClear"),
                                QStringLiteral("actSelectAll"), QStringLiteral("actCheck"), QStringLiteral("actCanCheck"),
                                QStringLiteral("actRevCheck"), QStringLiteral("actCanAllCheck")})
        addAction(m_actions.value(name));
    // The delete command is kept outside m_actions and is wired directly in connectCommands.
    m_deleteRows = new QAction(tr("&D删除"), this);
    m_deleteRows->setObjectName(QStringLiteral("btnDelete"));
}

void MainWindow::buildMenus()
{
    // Each menu hangs from a title action in the command list, and an empty entry becomes a
    // separator. The menu's object name swaps the title's first three letters for mnu: actSys
    // gives mnuSys, actMenuHelp gives mnuMenuHelp.
    const auto menu = [this](const char *title, std::initializer_list<const char *> entries) {
        QAction *titleAction = m_actions.value(QString::fromLatin1(title));
        auto *m = new QMenu(this);
        m->setObjectName(QStringLiteral("mnu") + titleAction->objectName().mid(3));
        m->setTitle(titleAction->text());
        for (const char *entry : entries) {
            if (!*entry)
                m->addSeparator();
            else
                m->addAction(m_actions.value(QString::fromLatin1(entry)));
        }
        titleAction->setMenu(m);
        menuBar()->addAction(titleAction);
    };
    menuBar()->setObjectName(QStringLiteral("MainMenu"));
    menu("actSys", {"ActSetDb", "", "ActSysExit"});
    QMenu *systemMenu = m_actions.value(QStringLiteral("actSys"))->menu();
    // The System menu holds ActSetDb, a separator and ActSysExit. Inserting before index 1 puts
    // the language submenu right after ActSetDb, above the separator.
    systemMenu->insertMenu(systemMenu->actions().at(1), CreateLanguageMenu(this, m_settings));
    menu("actOper", {"actImportTB", "actImportPP", "actImportYA", "", "actExportDat"});
    menu("actRedact", {"actEditItem", "", "actSelectAll", "", "actCheck", "actCanCheck", "actRevCheck", "actCanAllCheck",
                       "", "actBatchEdit"});
    menu("actView", {"actBrowseTB", "actBrowsePP", "actBrowseYA", "actBrowseBase"});
    menu("actTool", {"ActOption", "actCheckItems"});
    menu("actMenuHelp", {"ActHelp", "", "ActAbout"});
}

QAction *MainWindow::toolBarEntry(const QString &name, const QString &caption, QAction *command)
{
    // A bar entry is its own action with a shorter caption. Triggering it triggers the command,
    // and it follows the command's enabled state, so btnImportYA starts disabled like actImportYA.
    auto *entry = new QAction(caption, this);
    entry->setObjectName(name);
    entry->setEnabled(command->isEnabled());
    connect(entry, &QAction::triggered, command, &QAction::trigger);
    connect(command, &QAction::enabledChanged, entry, &QAction::setEnabled);
    return entry;
}

void MainWindow::buildToolBars()
{
    const auto bar = [this](const char *name) {
        auto *b = new QToolBar(this);
        b->setObjectName(QString::fromLatin1(name));
        // The untranslated name doubles as the bar's window title, which is what the main window's
        // tool bar context menu lists.
        b->setWindowTitle(QString::fromLatin1(name));
        b->setFont(songTypeface(12));
        addToolBar(Qt::TopToolBarArea, b);
        return b;
    };
    const auto entry = [this](const char *name, const char *caption, const char *command) {
        // tr() translates the caption marked by QT_TR_NOOP at the call site, in the MainWindow
        // context.
        return toolBarEntry(QString::fromLatin1(name), tr(caption), m_actions.value(QString::fromLatin1(command)));
    };

    QToolBar *standard = bar("Standard");
    standard->addWidget(new QLabel(tr("导入文件"), standard));
    standard->addAction(entry("btnImportTB", QT_TR_NOOP("淘宝助理"), "actImportTB"));
    standard->addAction(entry("btnImportPP", QT_TR_NOOP("拍拍助理"), "actImportPP"));
    standard->addAction(entry("btnImportYA", QT_TR_NOOP("有啊助理"), "actImportYA"));

    QToolBar *other = bar("Other");
    other->addAction(entry("btnExportDat", QT_TR_NOOP("&D导出数据"), "actExportDat"));
    other->addAction(entry("btnRefreshData", QT_TR_NOOP("&R刷新数据"), "actRefreshData"));
    other->addAction(m_deleteRows);

    // With icons beside their texts the four bars take two rows.
    addToolBarBreak(Qt::TopToolBarArea);
    QToolBar *browse = bar("Browse");
    browse->addWidget(new QLabel(tr("浏览数据"), browse));
    browse->addAction(entry("btnBrowseTB", QT_TR_NOOP("淘宝(&L)"), "actBrowseTB"));
    browse->addAction(entry("btnBrowsePP", QT_TR_NOOP("拍拍(&R)"), "actBrowsePP"));
    browse->addAction(entry("btnBrowseYA", QT_TR_NOOP("有啊(&Y)"), "actBrowseYA"));
    browse->addAction(entry("btnBrowseBase", QT_TR_NOOP("通用(&U)"), "actBrowseBase"));

    QToolBar *system = bar("System");
    system->addAction(entry("btnMini", QT_TR_NOOP("&M最小化"), "actMini"));
    system->addAction(entry("btnExit", QT_TR_NOOP("&X退出"), "actExit"));
}

QWidget *MainWindow::buildCategoryPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("CategoryPanel"));
    // The six category commands in rows of two buttons: a single bar would not fit the narrow panel.
    auto *bar = new QWidget(panel);
    bar->setObjectName(QStringLiteral("CategoryBar"));
    bar->setFont(songTypeface(12));
    auto *buttons = new QGridLayout(bar);
    buttons->setContentsMargins(1, 1, 1, 1);
    buttons->setSpacing(0);
    m_categoryMenu = new QMenu(this);
    m_categoryMenu->setObjectName(QStringLiteral("pmCat"));
    int at = 0;
    for (const char *name : {"actCatAdd", "ActCatEdit", "ActCatChild", "ActCatCopy", "ActCatDel", "ActCatClear"}) {
        QAction *command = m_actions.value(QString::fromLatin1(name));
        auto *button = new QToolButton(bar);
        // Button names swap the command's first three letters for btn: ActCatEdit gives
        // btnCatEdit.
        button->setObjectName(QStringLiteral("btn") + command->objectName().mid(3));
        button->setDefaultAction(command);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Two buttons per row: ActCatDel, at index 4, lands in row 2, column 0.
        buttons->addWidget(button, at / 2, at % 2);
        ++at;
        // The context menu reuses the same actions, so it shares their keys and enabled state.
        m_categoryMenu->addAction(command);
    }

    m_categories = new CategoryTreeModel(m_dm, this);
    m_tree = new QTreeView(panel);
    m_tree->setObjectName(QStringLiteral("tvwCat"));
    m_tree->setModel(m_categories);
    m_tree->setHeaderHidden(true);
    m_tree->setIndentation(27);
    m_tree->setFont(songTypeface(14));
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_categoryMenu->popup(m_tree->viewport()->mapToGlobal(at)); });
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, &MainWindow::OnCategorySelected);
    // Newly inserted categories are expanded by ExpandInsertedCategories; a full model reset
    // expands the whole tree.
    connect(m_categories, &QAbstractItemModel::rowsInserted, this, &MainWindow::ExpandInsertedCategories);
    connect(m_categories, &QAbstractItemModel::modelReset, m_tree, &QTreeView::expandAll);

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_tree, 1);
    panel->resize(CategoryPaneWidth, panel->height());
    return panel;
}

QWidget *MainWindow::buildItemPanel()
{
    const QString images = m_home.imagesDir();
    // The three grid levels share the catalog and images folder and differ by view layout and
    // colour. m_ya is only a page with an empty table.
    m_base = new ItemGridLevel(m_dm, BaseGridView(), images, QColor(0, 128, 0));
    m_baby = new ItemGridLevel(m_dm, BabyGridView(), images, QColor());
    m_pp = new ItemGridLevel(m_dm, PPGridView(), images, QColor(255, 127, 255));
    m_ya = new QWidget;
    m_ya->setObjectName(QStringLiteral("cxgrdlvl_YA"));
    auto *yaView = new QTableView(m_ya);
    yaView->setObjectName(QStringLiteral("cxgrdbtblvw_YA"));
    auto *yaLayout = new QVBoxLayout(m_ya);
    yaLayout->setContentsMargins(0, 0, 0, 0);
    yaLayout->addWidget(yaView);

    m_grid = new QStackedWidget;
    m_grid->setObjectName(QStringLiteral("cxGrid"));
    m_gridMenu = new QMenu(this);
    m_gridMenu->setObjectName(QStringLiteral("pmGrid"));
    m_gridMenu->addAction(m_actions.value(QStringLiteral("actSelectAll")));
    m_gridMenu->addSeparator();
    for (const char *name : {"actCheck", "actRevCheck", "actCanCheck", "actCanAllCheck"})
        m_gridMenu->addAction(m_actions.value(QString::fromLatin1(name)));
    // Only the three grid levels get the context menu, description updates, write-error reports
    // and tick requests; the m_ya page gets none of these.
    for (ItemGridLevel *level : {m_base, m_baby, m_pp}) {
        m_grid->addWidget(level);
        QTableView *view = level->view();
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint &at) { m_gridMenu->popup(view->viewport()->mapToGlobal(at)); });
        connect(level, &ItemGridLevel::currentRowChanged, this, [this, level] { ShowDescription(level); });
        connect(level, &ItemGridLevel::writeFailed, this, &MainWindow::ShowError);
        connect(level, &ItemGridLevel::tickRequested, this,
                [this, level](qint64 key, TickMode mode) { SetTickOfRows(level, {key}, mode); });
    }
    m_grid->addWidget(m_ya);
    // The level used by the generic browse command is shown first.
    m_grid->setCurrentWidget(m_base);

    auto *groupBy = new GroupByBox;
    connect(groupBy, &GroupByBox::groupRequested, this, [this](const QString &levelName, int column) {
        // A request names a level. It is applied only when that level is the one shown, but the
        // grouping display is refreshed either way.
        if (ItemGridLevel *level = ActiveLevel(); level && level->objectName() == levelName)
            level->groupBy(column);
        ShowGrouping();
    });
    connect(groupBy, &GroupByBox::ungroupRequested, this, [this] {
        if (ItemGridLevel *level = ActiveLevel())
            level->groupBy(-1);
        ShowGrouping();
    });
    connect(m_grid, &QStackedWidget::currentChanged, this, &MainWindow::ShowGrouping);
    m_groupBy = groupBy;
    auto *gridArea = new QWidget;
    auto *gridLayout = new QVBoxLayout(gridArea);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    // The bar gets the selected category's cID through this callback, which gives 0 when nothing
    // is selected.
    auto *search = new SearchBar(m_dm, m_grid, [this] { const TCategory *c = SelectedCategory(); return c ? c->cID : 0; }, this);
    connect(search, &SearchBar::itemActivated, this, [this, search](qint64 cID, qint64 bID) {
        search->clear();
        // Items are reread, positioned at bID, only when the category could be selected.
        if (SelectCategory(cID))
            RereadItems(bID);
    });
    search->setProblemCheck([this](const QVector<qint64> &categories) { return CheckForSearch(categories); });
    gridLayout->addWidget(search);
    gridLayout->addWidget(groupBy);
    gridLayout->addWidget(m_grid, 1);

    auto *descriptionBox = new QGroupBox(tr("宝贝描述"));
    descriptionBox->setObjectName(QStringLiteral("DescriptionBox"));
    m_browser = new DescriptionBrowser(descriptionBox);
    m_browser->setDescriptionStore(m_home.descDir());
    auto *boxLayout = new QVBoxLayout(descriptionBox);
    boxLayout->setContentsMargins(2, 2, 2, 2);
    boxLayout->addWidget(m_browser);

    // The item's pictures beside its description: together they take about a third of the height.
    auto *picturesBox = new QGroupBox(tr("宝贝图片"));
    picturesBox->setObjectName(QStringLiteral("PicturesBox"));
    m_pictures = new PictureStrip(std::make_shared<FolderPictureSource>(m_home.imagesDir()), picturesBox);
    auto *picturesLayout = new QVBoxLayout(picturesBox);
    picturesLayout->setContentsMargins(2, 2, 2, 2);
    picturesLayout->addWidget(m_pictures);
    auto *itemSplitter = new QSplitter(Qt::Horizontal);
    itemSplitter->setObjectName(QStringLiteral("SplitterPictures"));
    itemSplitter->setHandleWidth(8);
    // The item's variants (SKUs) beside them.
    auto *variantsBox = new QGroupBox(tr("规格"));
    variantsBox->setObjectName(QStringLiteral("VariantsBox"));
    m_variants = new VariantTable(variantsBox);
    auto *variantsLayout = new QVBoxLayout(variantsBox);
    variantsLayout->setContentsMargins(2, 2, 2, 2);
    variantsLayout->addWidget(m_variants);
    itemSplitter->addWidget(descriptionBox);
    itemSplitter->addWidget(picturesBox);
    itemSplitter->addWidget(variantsBox);
    // Stretch factors of 3:2:2 share extra width between description, pictures and variants; the
    // starting sizes of 500, 330 and 330 follow the same ratio.
    itemSplitter->setStretchFactor(0, 3);
    itemSplitter->setStretchFactor(1, 2);
    itemSplitter->setStretchFactor(2, 2);
    itemSplitter->setSizes({500, 330, 330});

    auto *splitter = new QSplitter(Qt::Vertical);
    splitter->setObjectName(QStringLiteral("SplitterDescription"));
    splitter->setHandleWidth(8);
    splitter->addWidget(gridArea);
    splitter->addWidget(itemSplitter);
    // Extra height goes 2:1 to the grid area over the item panes, with starting heights of 380 and
    // 220.
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({380, 220});
    return splitter;
}

void MainWindow::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setFixedHeight(27);
    bar->setFont(songTypeface(12));
    m_sourcePanel = new QLabel(bar);
    m_sourcePanel->setObjectName(QStringLiteral("StatusPanel1"));
    m_sourcePanel->setFixedWidth(400);
    m_loginPanel = new QLabel(bar);
    m_loginPanel->setObjectName(QStringLiteral("StatusPanel2"));
    m_loginPanel->setFixedWidth(195);
    auto *third = new QLabel(bar);
    third->setObjectName(QStringLiteral("StatusPanel3"));
    bar->addWidget(m_sourcePanel);
    bar->addWidget(m_loginPanel);
    // The third panel takes the width left over; the first two are fixed at 400 and 195 pixels.
    bar->addWidget(third, 1);
}

void MainWindow::buildTray()
{
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("IconPM"));
    QAction *show = m_trayMenu->addAction(tr("显示主界面"));
    show->setObjectName(QStringLiteral("mnuShowMain"));
    connect(show, &QAction::triggered, this, &MainWindow::RestoreFromTray);
    QAction *quit = m_trayMenu->addAction(tr("退出(&X)"));
    quit->setObjectName(QStringLiteral("mnuTrayExit"));
    // Queued, so quitting waits until the tray menu's trigger handling has returned.
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);

    m_tray = new QSystemTrayIcon(windowIcon(), this);
    m_tray->setObjectName(QStringLiteral("RzTrayIcon"));
    m_tray->setToolTip(Caption());
    m_tray->setContextMenu(m_trayMenu);
    // The tray icon is not shown here; MinimizeToTray shows it, and a double-click on it brings
    // the window back.
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            RestoreFromTray();
    });
}

void MainWindow::connectCommands()
{
    // Connects a command's triggered signal to a handler, with the window as context so the
    // connection ends with the window.
    const auto on = [this](const char *name, auto handler) {
        connect(m_actions.value(QString::fromLatin1(name)), &QAction::triggered, this, handler);
    };
    on("actCatAdd", [this] { AddCategory(); });
    on("ActCatEdit", [this] { EditCategory(); });
    on("ActCatCopy", [this] { CopyCategory(); });
    on("ActCatDel", [this] { DeleteCategory(); });
    on("ActCatChild", [this] { AddChildCategory(); });
    on("ActCatClear", [this] { ClearCategory(); });
    on("actExportDat", [this] { OpenExportDialog(); });
    on("actImportTB", [this] { OpenImportDialog(FormatTaobao4); });
    on("actImportPP", [this] { OpenImportDialog(FormatPaipai); });
    on("actImportYA", [this] { OpenImportDialog(FormatYoua); });
    on("actSelectAll", [this] {
        if (ItemGridLevel *level = ActiveLevel())
            level->selectAll();
    });
    on("actCheck", [this] { SetTickOfSelection(TickMode::Tick); });
    on("actRevCheck", [this] { SetTickOfSelection(TickMode::Reverse); });
    on("actCanCheck", [this] { SetTickOfSelection(TickMode::Untick); });
    on("actCanAllCheck", [this] { UntickAll(); });
    on("actExit", [this] { close(); });
    on("ActSysExit", [this] { close(); });
    on("actMini", [this] { MinimizeToTray(); });
    on("ActSetDb", [this] { OpenDatabaseDialog(); });
    on("actRefreshData", [this] { RefreshData(); });
    // Each browse command pairs a format code and a view type with the grid level that shows them.
    on("actBrowseBase", [this] { BrowseAs(FormatGeneric, ViewType::Generic, m_base); });
    on("actBrowseTB", [this] { BrowseAs(FormatTaobao4, ViewType::Taobao, m_baby); });
    on("actBrowsePP", [this] { BrowseAs(FormatPaipai, ViewType::Paipai, m_pp); });
    on("ActHelp", [this] { OpenManual(this); });
    on("ActAbout", [this] { MessageBoxes::inform(this, tr("关于岚石通"), AboutText(m_dm)); });
    connect(m_deleteRows, &QAction::triggered, this, &MainWindow::DeleteSelectedRows);
}

// ---- the open catalog ----

namespace {

// The open catalog in words: a file's path, or a server's host, port and database (never a password).
QString catalogSourceText(const QString &connection)
{
    // For SQLite the source is the database file. Otherwise it is the host, defaulting to
    // localhost, with :port added when a port is set. For example, no host, port 5432 and database
    // shop give localhost:5432 and shop in the message.
    const ConnectionFields fields = ParseConnectionFields(connection);
    if (SqlDialect::engineOfDriver(fields.driver) == StoreEngine::SQLite)
        return QDir::toNativeSeparators(fields.database);
    const QString host = fields.host.isEmpty() ? QStringLiteral("localhost") : fields.host;
    return MainWindow::tr("%1 上的数据库 %2").arg(fields.port.isEmpty() ? host : host + QLatin1Char(':') + fields.port,
                                             fields.database);
}

} // namespace

void MainWindow::ShowCatalogSource()
{
    // With the database closed, the panel and title keep their previous text.
    if (!m_dm.database().isOpen())
        return;
    const QString source = catalogSourceText(CurrentConnection(m_dm));
    m_sourcePanel->setText(m_dm.dialect().sourceLabel() + source);
    m_sourcePanel->setToolTip(source);
    setWindowTitle(Caption() + QStringLiteral(" - ") + source);
}

void MainWindow::LoadCategoryView()
{
    // reload() yields the cID of the first root category, or 0 for an empty catalog. On failure
    // the reason is shown and nothing else here is touched.
    const Outcome<qint64> loaded = m_categories->reload();
    if (loaded.isFailed()) {
        MessageBoxes::inform(this, Caption(), tr("打开界面数据失败，原因：") + loaded.error());
        return;
    }
    const qint64 firstRoot = loaded.value();
    if (firstRoot == 0) {
        // An empty catalog still empties all three grids, so no items of a previous catalog stay
        // on screen.
        for (ItemGridLevel *level : {m_base, m_baby, m_pp})
            (void)level->openQuery(ItemQuery()); // a query that is not open only empties the level: it cannot fail
        return;
    }
    SelectCategory(firstRoot); // the selection opens the items
}

// ---- window state ----

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The login time is set on the first show only; later shows, such as after the tray, leave it
    // unchanged.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    m_loginPanel->setText(tr("登陆时间：")
                          + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closing always ends the program: there is no minimising on close.
    SaveWindowLayout(*this, m_settings); // a read-only settings folder only loses the layout
    // The layout is saved before the database closes, and the tray icon is hidden so it does not
    // linger after quitting.
    m_dm.database().close();
    event->accept();
    m_tray->hide();
    QCoreApplication::quit();
}

void MainWindow::MinimizeToTray()
{
    // Without a system tray, the window simply minimises.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        showMinimized();
        return;
    }
    m_tray->show();
    hide();
    // The balloon stays up for at most 10000 ms, ten seconds.
    m_tray->showMessage(tr("提示！已经最小化到这里。"), Caption() + QStringLiteral(" - ") + tr(" 岚石软件出品"),
                        QSystemTrayIcon::Information, 10000);
}

void MainWindow::RestoreFromTray()
{
    // showNormal also undoes a minimised state; raise and activateWindow then bring the window to
    // the front with focus.
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::ShowError(const QString &message)
{
    MessageBoxes::error(this, Caption(), message);
}

// ---- dialogs ----

void MainWindow::OpenImportDialog(FormatCode formatCode)
{
    RunImportDialog(*this, formatCode, ImportDialogCaption(formatCode));
}

void MainWindow::OpenExportDialog()
{
    RunExportDialog(*this);
}

void MainWindow::OpenDatabaseDialog()
{
    // The accepted result is not needed here: a switched catalog reaches the window through
    // ShowSwitchedCatalog.
    RunDatabaseDialog(*this);
}

void MainWindow::ShowSwitchedCatalog()
{
    ShowCatalogSource();
    LoadCategoryView();
}

void MainWindow::ShowImported(qint64 cID)
{
    // The tree is synced before selecting, so the category named by the import can be found in it.
    // A failed sync shows the reason and selects nothing.
    const Outcome<> synced = SyncCategoryTree();
    if (synced.isFailed())
        ShowError(tr("打开界面数据失败，原因：") + synced.error());
    else
        SelectCategory(cID);
}

void MainWindow::ShowEditedItems()
{
    // Edits reported while no category is selected leave the grids as they are.
    if (SelectedCategory())
        RereadItems();
}

AppContext MainWindow::context() const
{
    // Built anew on each call from the window's members.
    return {m_dm, m_media, m_home, m_settings};
}
