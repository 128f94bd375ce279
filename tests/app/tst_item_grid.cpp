/*
 * Drives ItemGridLevel, its ItemGridModel and DescriptionBrowser against a StoreFixture store that
 * each slot builds for itself, adding categories and items before it opens a level. Levels are
 * opened with openQuery or refreshed with reread, always inside QVERIFY_DONE. The checks then read
 * the model, the table view, its horizontal header and the footer. The helpers read header texts
 * and name-column texts back out of the model, and baseQuery builds the bID-keyed query that
 * several slots open.
 */
#include "app/item_panes/description_browser.h"
#include "app/grid/grid_views.h"
#include "app/grid/item_grid_level.h"
#include "app/grid/item_grid_model.h"
#include "app_fixture.h"
#include "base/ansi_text.h"
#include "store/item_queries.h"
#include "testing/test_store.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QSqlQuery>
#include <QTableView>
#include <QTextDocument>
#include <QtTest>

class TestItemGrid : public QObject
{
    Q_OBJECT

private:
    // Collects the horizontal header text of every model column in order, so the list size equals
    // the model's columnCount.
    static QStringList headers(const ItemGridLevel &level)
    {
        QStringList names;
        for (int c = 0; c < level.model()->columnCount(); ++c)
            names << level.model()->headerData(c, Qt::Horizontal).toString();
        return names;
    }
    // Finds the view definition's name column by its position in def() and reads that column's
    // display text for each row, top to bottom.
    static QStringList shownNames(const ItemGridLevel &level)
    {
        QStringList names;
        const int column = level.def().indexOf(level.def().nameColumn);
        for (int r = 0; r < level.model()->rowCount(); ++r)
            names << level.model()->index(r, column).data().toString();
        return names;
    }
    static ItemQuery baseQuery(qint64 cID, const QVariant &locate = 0)
    {
        return {cID, QStringLiteral("bID"), locate, true};
    }

private slots:
    // QtTest pairs this _data function with the slot of the same name and runs that slot once per
    // data row.
    void viewsShowTheirColumnsInOrder_data();
    void viewsShowTheirColumnsInOrder();
    void largeCategoryIsReadLazily();
    void openLocatesAndRereadKeepsTheRow();
    void headerClickSortsAndKeepsCurrentRow();
    void tickCellAsksForTheItemsTick();
    void noCellIsEditable();
    void footerCountsShownRows();
    void pictureCellsShowStoredPicture();
    void groupingShowsGroupRows();
    void selectionColours();
    void descriptionPaneShowsLocalFilesOnly();
};

void TestItemGrid::viewsShowTheirColumnsInOrder_data()
{
    QTest::addColumn<int>("viewType");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("firstColumns");
    QTest::addColumn<QList<int>>("firstWidths");
    QTest::addColumn<QString>("lastColumn");
    QTest::addColumn<int>("lastWidth");
    QTest::newRow("generic") << 1 << 30
                             << QStringList{QStringLiteral("选择"), QStringLiteral("商品名称"), QStringLiteral("商品数量"),
                                            QStringLiteral("商品价格"), QStringLiteral("图片1")}
                             << QList<int>{50, 400, 100, 100, 100} << QStringLiteral("cID") << 50;
    QTest::newRow("Taobao") << 2 << 47
                            << QStringList{QStringLiteral("选择"), QStringLiteral("宝贝名称"), QStringLiteral("宝贝类目"),
                                           QStringLiteral("店铺类目"), QStringLiteral("新旧程度")}
                            << QList<int>{50, 400, 100, 100, 100} << QStringLiteral("ID") << 100;
    QTest::newRow("Paipai") << 3 << 46
                            << QStringList{QStringLiteral("选择"), QStringLiteral("id"), QStringLiteral("商品名称"),
                                           QStringLiteral("出售方式"), QStringLiteral("商品类目")}
                            << QList<int>{50, 25, 400, 100, 100} << QStringLiteral("cID") << 50;
}

void TestItemGrid::viewsShowTheirColumnsInOrder()
{
    QFETCH(int, viewType);
    QFETCH(int, columns);
    QFETCH(QStringList, firstColumns);
    QFETCH(QList<int>, firstWidths);
    QFETCH(QString, lastColumn);
    QFETCH(int, lastWidth);
    StoreFixture store;
    // 1 selects BaseGridView, 2 selects BabyGridView, and any other value selects PPGridView.
    const GridViewDef &def = viewType == 1 ? BaseGridView() : viewType == 2 ? BabyGridView() : PPGridView();
    ItemGridLevel level(store.dm, def, store.home().imagesDir(), QColor());
    const QStringList names = headers(level);
    QCOMPARE(names.size(), columns);
    // Only the leading headers are compared. For "generic" that is the first 5 of 30.
    QCOMPARE(names.mid(0, firstColumns.size()), firstColumns);
    for (int c = 0; c < firstWidths.size(); ++c)
        QCOMPARE(level.view()->columnWidth(c), firstWidths[c]);
    QCOMPARE(names.last(), lastColumn);
    // The last column's index is columns - 1, so 29 for "generic" and 46 for "Taobao".
    QCOMPARE(level.view()->columnWidth(columns - 1), lastWidth);
    // every shown column exists in the table: reading a row must not fail
    const qint64 c = store.category(QStringLiteral("c"));
    const qint64 bID = store.item(c, QStringLiteral("x"), true, true);
    // Opens on the view's own key column because the views differ in their key. Reading the row
    // then only succeeds if every shown column exists in the table.
    QVERIFY_DONE(level.openQuery({c, def.key, 0, true}));
    QCOMPARE(level.model()->rowCount(), 1);
    // bID is read by name, so the check holds for all three views whatever their column order.
    QCOMPARE(level.model()->value(0, QStringLiteral("bID")).toLongLong(), bID);
    QCOMPARE(level.model()->value(0, def.nameColumn).toString(), QStringLiteral("x"));
}

void TestItemGrid::largeCategoryIsReadLazily()
{
    StoreFixture store;
    const qint64 big = store.category(QStringLiteral("big"));
    const qint64 other = store.category(QStringLiteral("other"));
    constexpr int Rows = 100000;
    store.dm.beginWork();
    {
        QSqlQuery insert(store.dm.database());
        insert.prepare(QStringLiteral("insert into BaseData(商品名称,cID,商品描述) values(?,?,?)"));
        for (int i = 0; i < Rows; ++i) {
            insert.addBindValue(QStringLiteral("item %1").arg(i));
            // When i % 1000 == 999 the row goes to "other". That is 100 rows, which leaves 99900
            // rows in "big".
            insert.addBindValue(i % 1000 == 999 ? other : big);
            insert.addBindValue(QString(200, QLatin1Char('d')));
            QVERIFY(insert.exec());
        }
    }
    QVERIFY(store.dm.commitWork());

    ItemGridLevel level(store.dm, BaseGridView(), store.home().imagesDir(), QColor());
    level.resize(800, 600);
    QElapsedTimer timer;
    timer.start();
    QVERIFY_DONE(level.openQuery(baseQuery(big)));
    // Column 1 holds the item name in the base view, so the first row must be the first inserted
    // item.
    const QString first = level.model()->index(0, 1).data().toString();
    // Only logs the timing. Nothing asserts on it.
    qInfo("%d rows: first row shown after %lld ms", level.model()->rowCount(), timer.elapsed());
    QCOMPARE(first, QStringLiteral("item 0"));
    QCOMPARE(level.model()->rowCount(), Rows - Rows / 1000);

    // walking through every row keeps only a bounded window of rows in memory
    for (int row = 0; row < level.model()->rowCount(); row += 97)
        QVERIFY(!level.model()->index(row, 1).data().toString().isEmpty());
    // However many rows were read, the model keeps at most PageSize * CachedPages rows.
    QVERIFY(level.model()->cachedRowCount() <= ItemGridModel::PageSize * ItemGridModel::CachedPages);
    const int last = level.model()->rowCount() - 1;
    // i = 99999 satisfies 99999 % 1000 == 999, so the last row of "big" is item 99998, which is
    // Rows - 2.
    QCOMPARE(level.model()->index(last, 1).data().toString(), QStringLiteral("item %1").arg(Rows - 2)); // the last row went to "other"
}

void TestItemGrid::openLocatesAndRereadKeepsTheRow()
{
    StoreFixture store;
    const qint64 c = store.category(QStringLiteral("c"));
    QVector<qint64> ids;
    for (int i = 0; i < 5; ++i)
        ids << store.item(c, QStringLiteral("n%1").arg(i));
    ItemGridLevel level(store.dm, BaseGridView(), store.home().imagesDir(), QColor());
    QSignalSpy rowChanges(&level, &ItemGridLevel::currentRowChanged);

    // A locate value equal to an item's key makes that item current.
    QVERIFY_DONE(level.openQuery(baseQuery(c, ids[3])));
    QCOMPARE(level.currentKey(), ids[3]);
    QVERIFY_DONE(level.openQuery(baseQuery(c, 0))); // a locate value that matches nothing stands on the first row
    QCOMPARE(level.currentRow(), 0);
    QVERIFY(!rowChanges.isEmpty());

    level.setCurrentRow(2);
    level.view()->selectionModel()->select(level.model()->index(4, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Changes only a name, so the row set stays the same. The reread must keep the current key and
    // show the new value.
    store.dm.exec(QStringLiteral("update BaseData set 商品名称='changed' where bID=?"), {ids[2]});
    QVERIFY_DONE(level.reread());
    QCOMPARE(level.currentKey(), ids[2]);
    QCOMPARE(level.currentValue(QStringLiteral("商品名称")).toString(), QStringLiteral("changed"));
    QCOMPARE(level.selectedRows().size(), 2); // same rows: the selection stays

    // Deleting the current item drops the rows from 5 to 4.
    store.dm.exec(QStringLiteral("delete from BaseData where bID=?"), {ids[2]});
    QVERIFY_DONE(level.reread());
    QCOMPARE(level.model()->rowCount(), 4);
    QCOMPARE(level.currentRow(), 0); // the row is gone: back to the first

    // A default ItemQuery opens nothing: zero rows and current row -1.
    QVERIFY_DONE(level.openQuery(ItemQuery()));
    QCOMPARE(level.model()->rowCount(), 0);
    QCOMPARE(level.currentRow(), -1);
}

void TestItemGrid::headerClickSortsAndKeepsCurrentRow()
{
    StoreFixture store;
    const qint64 c = store.category(QStringLiteral("c"));
    for (const char *name : {"e", "b", "d", "a", "c"})
        store.item(c, QString::fromLatin1(name));
    store.dm.exec(QStringLiteral("update BaseData set 选择=-1 where 商品名称 in ('b','d')"));
    ItemGridLevel level(store.dm, BaseGridView(), store.home().imagesDir(), QColor());
    level.resize(900, 400);
    // Shown so that the header has real geometry for the mouse clicks.
    level.show();
    QVERIFY_DONE(level.openQuery(baseQuery(c)));
    // Items were added as e, b, d, a, c, so row 2 holds d.
    level.setCurrentRow(2); // "d"

    QHeaderView *header = level.view()->horizontalHeader();
    // Clicks the middle of a header section, in viewport coordinates, so the click lands on that
    // section whatever its width.
    const auto clickHeader = [&](int section) {
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    // The first click sorts ascending and the current row follows d to its new position.
    clickHeader(1);
    QCOMPARE(shownNames(level), (QStringList{"a", "b", "c", "d", "e"}));
    QCOMPARE(level.currentValue(QStringLiteral("商品名称")).toString(), QStringLiteral("d"));
    // A second click on the same section reverses the order. d stays current.
    clickHeader(1);
    QCOMPARE(shownNames(level), (QStringList{"e", "d", "c", "b", "a"}));
    QCOMPARE(level.currentValue(QStringLiteral("商品名称")).toString(), QStringLiteral("d"));
    QCOMPARE(store.dm.scalar(QStringLiteral("select group_concat(商品名称) from (select 商品名称 from BaseData where 选择=-1 order by 1)")).toString(),
             QStringLiteral("b,d"));
    // a re-read keeps the order chosen by the header
    QVERIFY_DONE(level.reread());
    // After the reread the first row is still e, so the descending order chosen by the header
    // survived.
    QCOMPARE(shownNames(level).first(), QStringLiteral("e"));
}

// A click in the tick column asks for the item's tick (the main window ticks it in every
// table); the grid itself writes nothing.
void TestItemGrid::tickCellAsksForTheItemsTick()
{
    StoreFixture store;
    const qint64 c = store.category(QStringLiteral("c"));
    const qint64 bID = store.item(c, QStringLiteral("x"), true, true);
    ItemGridLevel level(store.dm, BaseGridView(), store.home().imagesDir(), QColor());
    QVERIFY_DONE(level.openQuery(baseQuery(c)));
    QSignalSpy asked(&level, &ItemGridLevel::tickRequested);
    // Column 0 is the tick column.
    const QModelIndex tick = level.model()->index(0, 0);
    QVERIFY(tick.flags() & Qt::ItemIsUserCheckable);
    QVERIFY(!(tick.flags() & Qt::ItemIsEditable));
    QCOMPARE(tick.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // Both calls report success even though the grid writes nothing. Each one only emits
    // tickRequested.
    QVERIFY(level.model()->setData(tick, Qt::Checked, Qt::CheckStateRole));
    QVERIFY(level.model()->setData(tick, Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(asked.size(), 2);
    // Each signal carries the item key, followed by Tick or Untick.
    QCOMPARE(asked[0][0].toLongLong(), bID);
    QVERIFY(asked[0][1].value<TickMode>() == TickMode::Tick);
    QVERIFY(asked[1][1].value<TickMode>() == TickMode::Untick);
    // Stored tick is still 0.
    QCOMPARE(store.tick(QStringLiteral("BaseData"), bID), 0);
}

// Grid cells never edit stored values: single items are edited by commands.
void TestItemGrid::noCellIsEditable()
{
    StoreFixture store;
    const qint64 c = store.category(QStringLiteral("c"));
    const qint64 bID = store.item(c, QStringLiteral("x"), true, true);
    // Repeats the check for all three view definitions against the same category.
    for (const GridViewDef *def : {&BaseGridView(), &BabyGridView(), &PPGridView()}) {
        ItemGridLevel level(store.dm, *def, store.home().imagesDir(), QColor());
        QVERIFY_DONE(level.openQuery({c, def->key, 0, true}));
        QCOMPARE(level.model()->rowCount(), 1);
        QCOMPARE(level.view()->editTriggers(), QAbstractItemView::NoEditTriggers);
        for (int column = 0; column < def->columns.size(); ++column) {
            const QModelIndex cell = level.model()->index(0, column);
            QVERIFY2(!(cell.flags() & Qt::ItemIsEditable), qPrintable(def->columns[column].name));
            // setData is refused on every column, even for a value shaped like a description path.
            QVERIFY(!level.model()->setData(cell, QStringLiteral("/d/new.htm")));
        }
    }
    // No write reached BabyData for that item.
    QCOMPARE(store.dm.scalar(QStringLiteral("select count(*) from BabyData where bID=? and 宝贝描述='/d/new.htm'"), {bID}).toInt(), 0);
}

void TestItemGrid::footerCountsShownRows()
{
    StoreFixture store;
    const qint64 c = store.category(QStringLiteral("c"));
    const qint64 d = store.category(QStringLiteral("d"));
    for (int i = 0; i < 3; ++i)
        store.item(c, QStringLiteral("x"));
    store.item(d, QStringLiteral("y"));
    // Every BaseData row is ticked, yet the footer counts only the rows the PP view shows.
    store.dm.exec(QStringLiteral("update BaseData set 选择=-1"));
    ItemGridLevel level(store.dm, PPGridView(), store.home().imagesDir(), QColor());
    QHeaderView *footer = level.footer();
    const int nameColumn = PPGridView().indexOf(QStringLiteral("商品名称"));
    // Footer column 0 holds the label. The count appears under the name column.
    QCOMPARE(footer->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("合计:"));
    // Before any query is opened the count is 0.
    QCOMPARE(footer->model()->headerData(nameColumn, Qt::Horizontal).toString(), QStringLiteral("0"));
    for (int i = 0; i < 3; ++i)
        store.ppRow(c, QVariant(), QStringLiteral("p"));
    // The PP view is keyed on "ID", not bID.
    QVERIFY_DONE(level.openQuery({c, QStringLiteral("ID"), 0, true}));
    QCOMPARE(footer->model()->headerData(nameColumn, Qt::Horizontal).toString(), QStringLiteral("3"));
    // Removing the PP row with the smallest pID leaves 2 of the 3 rows.
    store.dm.exec(QStringLiteral("delete from PPData where pID=(select min(pID) from PPData)"));
    QVERIFY_DONE(level.reread());
    QCOMPARE(footer->model()->headerData(nameColumn, Qt::Horizontal).toString(), QStringLiteral("2"));
    // the footer follows the header's widths
    level.view()->setColumnWidth(nameColumn, 123);
    QCOMPARE(footer->sectionSize(nameColumn), 123);
}

void TestItemGrid::pictureCellsShowStoredPicture()
{
    StoreFixture store;
    QDir().mkpath(store.home().imagesDir());
    // The 640×320 picture shows in the tooltip at 320×160, half its size on each side.
    QImage picture(640, 320, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(store.home().imagesDir() + QStringLiteral("/abc.jpg"), "JPG"));
    const qint64 c = store.category(QStringLiteral("c"));
    store.item(c, QStringLiteral("x"));
    // The first picture column holds a bare name that resolves to abc.jpg in the images directory.
    // The second names a file that does not exist. The third holds a Windows path whose last part
    // is abc.
    store.dm.exec(QStringLiteral("update BaseData set 图片1='abc', 图片2='missing', 图片3='C:\\pics\\abc'"));
    ItemGridLevel level(store.dm, BaseGridView(), store.home().imagesDir(), QColor());
    QVERIFY_DONE(level.openQuery(baseQuery(c)));
    const auto tip = [&](const char *column) {
        return level.model()->index(0, BaseGridView().indexOf(QString::fromUtf8(column))).data(Qt::ToolTipRole).toString();
    };
    QVERIFY(tip("图片1").contains(QStringLiteral("abc.jpg")));
    QVERIFY(tip("图片1").contains(QStringLiteral("width=\"320\" height=\"160\"")));
    QVERIFY(tip("图片2").isEmpty());
    QVERIFY(tip("图片3").contains(QStringLiteral("abc.jpg"))); // a Windows path names the same picture
    // The fourth picture column was never set and gets no tooltip. The name column gets none
    // either.
    QVERIFY(tip("图片4").isEmpty());
    QVERIFY(tip("商品名称").isEmpty());
}

void TestItemGrid::groupingShowsGroupRows()
{
    StoreFixture store;
    const qint64 c = store.category(QStringLiteral("c"));
    QVector<qint64> ids;
    // Values for n0..n4 are b, a, b, null and a.
    const QList<QVariant> states{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b"), QVariant(), QStringLiteral("a")};
    for (int i = 0; i < states.size(); ++i) {
        ids << store.item(c, QStringLiteral("n%1").arg(i));
        store.dm.exec(QStringLiteral("update BaseData set 新旧程度=? where bID=?"), {states[i], ids.last()});
    }
    // An empty images directory is enough here, since no picture cells are read.
    ItemGridLevel level(store.dm, BaseGridView(), QString(), QColor());
    ItemGridModel *model = level.model();
    QVERIFY_DONE(level.openQuery(baseQuery(c)));
    level.setCurrentRow(2); // n2, group b
    const int column = BaseGridView().indexOf(QStringLiteral("新旧程度"));
    level.groupBy(column);

    // groups in value order (empty first), each group row followed by its items
    QCOMPARE(model->rowCount(), 3 + 5);
    // The null group is at row 0 with n3 at row 1. Group a is at row 2 with n1 and n4 at rows 3
    // and 4. Group b is at row 5 with n0 and n2 at rows 6 and 7.
    QCOMPARE(model->groupRows(), (QVector<int>{0, 2, 5}));
    QCOMPARE(model->index(2, 0).data().toString(), QStringLiteral("- 新旧程度 : a (2)"));
    QCOMPARE(model->index(3, 1).data().toString(), QStringLiteral("n1"));
    QCOMPARE(model->index(4, 1).data().toString(), QStringLiteral("n4"));
    QCOMPARE(model->index(7, 1).data().toString(), QStringLiteral("n2"));
    // The current item n2 moved to row 7 and stays current.
    QCOMPARE(level.currentKey(), ids[2]);
    // A group row spans every column.
    QCOMPARE(level.view()->columnSpan(2, 0), model->columnCount());
    // itemCount leaves out the 3 group rows, and the footer shows 5 as well.
    QCOMPARE(model->itemCount(), 5);
    QCOMPARE(level.footer()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("5"));

    // group rows stand for no item: selecting one with an item row acts on the item only
    QCOMPARE(model->keysOf({2, 3}), QVector<qint64>{ids[1]});
    // A group row cannot be ticked.
    QVERIFY(!model->setData(model->index(2, 0), Qt::Checked, Qt::CheckStateRole));
    QSignalSpy asked(model, &ItemGridModel::tickRequested);
    // Row 4 is n4, so the request carries ids[4].
    QVERIFY(model->setData(model->index(4, 0), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0][0].toLongLong(), ids[4]);

    // a click on a group row folds it up, and again opens it
    QTest::mouseClick(level.view()->viewport(), Qt::LeftButton, {}, level.view()->visualRect(model->index(2, 0)).center());
    // Folding group a hides its 2 items, leaving 8 - 2 = 6 rows. The clicked group row becomes
    // current.
    QCOMPARE(model->rowCount(), 3 + 3);
    QCOMPARE(level.currentRow(), 2);
    QCOMPARE(model->index(2, 0).data().toString(), QStringLiteral("+ 新旧程度 : a (2)"));
    // A folded item maps to its group's row.
    QCOMPARE(model->rowOfKey(ids[1]), 2);
    // Group b moved up to row 3, so row 4 is now n0.
    QCOMPARE(model->index(4, 1).data().toString(), QStringLiteral("n0"));
    QVERIFY_DONE(level.reread()); // folded groups stay folded
    QCOMPARE(model->rowCount(), 6);
    // Reopens group a, giving 8 rows again.
    model->toggleGroup(2);
    QCOMPARE(model->rowCount(), 8);

    level.setCurrentRow(model->rowOfKey(ids[2]));
    // Ungrouping restores the 5 item rows in query order and keeps the current key.
    level.groupBy(-1);
    QCOMPARE(model->rowCount(), 5);
    QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("n0"));
    QCOMPARE(level.currentKey(), ids[2]);
}

void TestItemGrid::selectionColours()
{
    StoreFixture store;
    ItemGridLevel base(store.dm, BaseGridView(), QString(), QColor(0, 128, 0));
    ItemGridLevel pp(store.dm, PPGridView(), QString(), QColor(255, 127, 255));
    // The base level checks the inactive highlight and the PP level checks the active one. Both
    // equal the colour given to the constructor.
    QCOMPARE(base.view()->palette().color(QPalette::Inactive, QPalette::Highlight), QColor(0, 128, 0));
    QCOMPARE(pp.view()->palette().color(QPalette::Active, QPalette::Highlight), QColor(255, 127, 255));
}

void TestItemGrid::descriptionPaneShowsLocalFilesOnly()
{
    StoreFixture store;
    const QString desc = store.home().descDir();
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVERIFY(QDir().mkpath(desc));
    QVERIFY(picture.save(desc + QStringLiteral("/p.png"), "PNG"));
    // The description holds one relative image and one remote image.
    const QString html = QStringLiteral("<p>纯棉连衣裙</p><img src=\"p.png\"><img src=\"http://example.com/x.png\">");
    // the Windows tools write their description files in GBK
    QVERIFY(AnsiText::writeFile(desc + QStringLiteral("/{A}.htm"), html));
    // The file bytes are not valid UTF-8, so showing the text relies on the browser decoding the
    // ANSI encoding.
    QVERIFY(!AnsiText::isValidUtf8(TestFiles::read(desc + QStringLiteral("/{A}.htm"))));

    DescriptionBrowser browser;
    // Relative names and resource URLs are resolved against this directory.
    browser.setDescriptionStore(desc);
    browser.showFile(desc + QStringLiteral("/{A}.htm"));
    QVERIFY(browser.toPlainText().contains(QStringLiteral("纯棉连衣裙")));
    // A relative image name inside the store loads.
    QVERIFY(browser.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("p.png"))).isValid());
    // A remote URL, a host-share path and an absolute file URL outside the store all load nothing.
    QVERIFY(!browser.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("http://example.com/x.png"))).isValid());
    QVERIFY(!browser.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("//host/share/x.png"))).isValid());
    QVERIFY(!browser.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("file:///dev/zero"))).isValid());
    // The same name requested as an HTML resource is refused. Only image resources load.
    QVERIFY(!browser.loadResource(QTextDocument::HtmlResource, QUrl(QStringLiteral("p.png"))).isValid());

    browser.showFile(QStringLiteral("{A}.htm")); // a bare file name is looked up in the description store
    QVERIFY(browser.toPlainText().contains(QStringLiteral("纯棉连衣裙")));
    // older stores hold full paths of another home or machine: the file is found by its name
    for (const QString &old : {QStringLiteral("D:\\店\\desc\\{A}.htm"), QStringLiteral("/gone/home/desc/{A}.htm")}) {
        // Clearing first means old text cannot satisfy the next check.
        browser.clear();
        browser.showFile(old);
        QVERIFY2(browser.toPlainText().contains(QStringLiteral("纯棉连衣裙")), qPrintable(old));
    }
    browser.showFile(QStringLiteral("/dev/zero")); // never a device
    QVERIFY(browser.toPlainText().isEmpty());
    browser.showFile(desc + QStringLiteral("/{A}.htm"));
    // An empty file name clears the text left by the file shown just before.
    browser.showFile(QString());
    QVERIFY(browser.toPlainText().isEmpty());
}

// Supplies main with an application object. The moc include is needed because Q_OBJECT is declared
// in this .cpp.
QTEST_MAIN(TestItemGrid)
#include "tst_item_grid.moc"
