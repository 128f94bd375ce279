// The models of the window under QAbstractItemModelTester: every signal they send is checked
// against what they report before and after, while they are sorted, grouped, folded, re-read,
// and rows come and go.
#include "app/category/category_tree_model.h"
#include "app/grid/grid_views.h"
#include "app/grid/item_grid_level.h"
#include "app/grid/item_grid_model.h"
#include "app/import/staging_file_model.h"
#include "app_fixture.h"
#include "store/category_store.h"
#include "store/item_queries.h"
#include "testing/test_store.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QTreeView>
#include <QtTest>

#include <functional>

namespace {

// Six items n0..n5 whose 新旧程度 is b, a, b, (none), a, b.
struct GridScene
{
    // Declared before level on purpose: members are built in declaration order, and level's
    // initializer already uses store.dm.
    StoreFixture store{TestEngine::bringUp};
    // The one category all six items are made in; it stays 0 until the constructor creates it.
    qint64 cID = 0;
    // Keys of n0..n5 in creation order, so ids[i] is item ni; remove() and the test cases pick
    // items by this index.
    QVector<qint64> ids;
    // The grid under test. It stays unopened until the constructor's last step, after every row
    // and value is in the store.
    ItemGridLevel level{store.dm, BaseGridView(), QString(), QColor()};

    GridScene()
    {
        cID = store.category(QStringLiteral("c"));
        // The null QVariant gives n3 no 新旧程度 at all. When grouped, it forms the group with empty
        // text, "- 新旧程度 :  (1)", listed before a and b.
        const QList<QVariant> states{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b"), QVariant(),
                                     QStringLiteral("a"), QStringLiteral("b")};
        for (int i = 0; i < states.size(); ++i) {
            ids << store.item(cID, QStringLiteral("n%1").arg(i));
            // The value is written straight into the table after each item exists, so the model
            // learns of it only on its first read.
            store.dm.exec(QStringLiteral("update BaseData set 新旧程度=? where bID=?"), {states[i], ids.last()});
        }
        // Opened last, so the first read already holds all six rows, which the data rows take as
        // n0..n5 in that order.
        QVERIFY_DONE(level.openQuery({cID, QStringLiteral("bID"), 0, true}));
    }
    ItemGridModel *model() const { return level.model(); }
    // Column numbers come from a fresh BaseGridView, the same layout the level was built with,
    // looked up by header text.
    int column(const char *name) const { return BaseGridView().indexOf(QString::fromUtf8(name)); }
    // Deletes in the store only, bypassing the model; the grid sees it on the next reread. For
    // example, {1, 2, 5} drops n1, n2 and n5.
    void remove(std::initializer_list<int> items)
    {
        for (int i : items)
            store.dm.exec(QStringLiteral("delete from BaseData where bID=?"), {ids[i]});
    }
    // The shown rows: a group row by its text, an item row by its name.
    QStringList rows() const
    {
        // A group row is read from column 0, where its header text sits; an item row is read from
        // its 商品名称 cell.
        QStringList texts;
        for (int r = 0; r < model()->rowCount(); ++r)
            texts << (model()->isGroupRow(r) ? model()->index(r, 0).data().toString()
                                             : model()->index(r, column("商品名称")).data().toString());
        return texts;
    }
};

using GridStep = std::function<void(GridScene &)>;

// The tree's rows as "name" lines indented by depth, the tree order of a fresh read.
QStringList treeLines(const QAbstractItemModel &model, const QModelIndex &parent = QModelIndex(), int depth = 0)
{
    // Depth first: each row is followed by its children, two spaces deeper per level, so B then "
    // B1".
    QStringList lines;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex at = model.index(r, 0, parent);
        lines << QString(depth * 2, u' ') + at.data().toString();
        lines << treeLines(model, at, depth + 1);
    }
    return lines;
}

// Builds A with A1 and A2, a hidden top-level H, and B with an import path and child B1, all
// before the model's first reload.
struct TreeScene
{
    StoreFixture store{TestEngine::bringUp};
    // Each field holds the cID the store returned for that category; the data rows refer to
    // categories only through these.
    qint64 a = 0, a1 = 0, a2 = 0, hidden = 0, b = 0, b1 = 0;
    // Declared after store, which its initializer needs built first.
    CategoryTreeModel model{store.dm};

    TreeScene()
    {
        a = store.category(QStringLiteral("A"));
        a1 = store.category(QStringLiteral("A1"), a);
        // H is made between A1 and A2 and not visible. Showing it later checks that it appears in
        // its own place and not at the end.
        hidden = store.category(QStringLiteral("H"), 0, false);
        a2 = store.category(QStringLiteral("A2"), a);
        b = store.category(QStringLiteral("B"), 0, true, QStringLiteral("/shop/B.csv"));
        b1 = store.category(QStringLiteral("B1"), b);
        // Reloaded only after every category exists, so the spies in the tests see the store edits
        // alone.
        QVERIFY_DONE(model.reload());
    }
    void exec(const QString &sql, const QVariantList &values) { store.dm.exec(sql, values); }
};

using TreeStep = std::function<void(TreeScene &)>;

} // namespace

Q_DECLARE_METATYPE(GridStep)
Q_DECLARE_METATYPE(TreeStep)

class TestModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void gridFollowsChanges_data();
    void gridFollowsChanges();
    void treeFollowsStoreRowByRow_data();
    void treeFollowsStoreRowByRow();
    void treeAddsAndRenamesThroughTheStore();
    void stagingListUnderTester();
};

void TestModels::gridFollowsChanges_data()
{
    QTest::addColumn<GridStep>("change");
    QTest::addColumn<QStringList>("rows");
    // true only permits a reset; it does not require one. The test checks resets only when this is
    // false, and it checks the removal and insertion counts in every case.
    QTest::addColumn<bool>("reset"); // false: the change must come row by row
    // The number of rowsRemoved signals, not of rows: one signal per run of neighbouring rows.
    QTest::addColumn<int>("removals");
    QTest::addColumn<int>("insertions");

    const auto reread = [](GridScene &s) { QVERIFY_DONE(s.level.reread()); };
    const QStringList all{"n0", "n1", "n2", "n3", "n4", "n5"};
    // Removing n1, n2 and n5 leaves runs {n1, n2} and {n5}, hence 2 removals.
    QTest::newRow("deleted rows go run by run")
        << GridStep([=](GridScene &s) { s.remove({1, 2, 5}); reread(s); })
        << QStringList{"n0", "n3", "n4"} << false << 2 << 0;
    // All six rows form one run, so a single removal.
    QTest::newRow("deleting every row")
        << GridStep([=](GridScene &s) { s.remove({0, 1, 2, 3, 4, 5}); reread(s); }) << QStringList{} << false << 1 << 0;
    // n6 and n7 come at the end as one block, so one insertion.
    QTest::newRow("new items are inserted")
        << GridStep([=](GridScene &s) {
               s.store.item(s.cID, QStringLiteral("n6"));
               s.store.item(s.cID, QStringLiteral("n7"));
               reread(s);
           })
        << (all + QStringList{"n6", "n7"}) << false << 0 << 1;
    // n0 and n3 are not neighbours, so they make two removals; n6 is added in one insertion.
    QTest::newRow("deleted and new together")
        << GridStep([=](GridScene &s) {
               s.remove({0, 3});
               s.store.item(s.cID, QStringLiteral("n6"));
               reread(s);
           })
        << QStringList{"n1", "n2", "n4", "n5", "n6"} << false << 2 << 1;
    // Only the 选择 column changes: the rows stay, with no reset and no row signals.
    QTest::newRow("ticks change cells only")
        << GridStep([=](GridScene &s) {
               s.store.dm.exec(QStringLiteral("update BaseData set 选择=-1"));
               reread(s);
           })
        << all << false << 0 << 0;
    QTest::newRow("sorting resets")
        << GridStep([](GridScene &s) { QVERIFY_DONE(s.model()->setSort(s.column("商品名称"), Qt::DescendingOrder)); })
        << QStringList{"n5", "n4", "n3", "n2", "n1", "n0"} << true << 0 << 0;
    // Renaming n4 to 'm' moves it to the top of the ascending order, so the rows change order and
    // a reset is allowed.
    QTest::newRow("rows in a new order reset")
        << GridStep([=](GridScene &s) {
               QVERIFY_DONE(s.model()->setSort(s.column("商品名称"), Qt::AscendingOrder));
               s.store.dm.exec(QStringLiteral("update BaseData set 商品名称='m' where bID=?"), {s.ids[4]});
               reread(s);
           })
        << QStringList{"m", "n0", "n1", "n2", "n3", "n5"}
        << true << 0 << 0;
    // Group rows read "- column : value (count)"; the group with no value comes first, then a
    // holding n1 and n4, then b holding n0, n2 and n5.
    QTest::newRow("grouping resets")
        << GridStep([](GridScene &s) { s.level.groupBy(s.column("新旧程度")); })
        << QStringList{"- 新旧程度 :  (1)", "n3", "- 新旧程度 : a (2)", "n1", "n4", "- 新旧程度 : b (3)", "n0", "n2", "n5"}
        << true << 0 << 0;
    // Rows start as [none-hdr, n3, a-hdr, n1, n4, b-hdr, n0, n2, n5]. Folding a removes n1 and n4,
    // folding b removes its three rows, and opening a brings n1 and n4 back: 2 removals and 1
    // insertion. A folded group's text starts with "+".
    QTest::newRow("folding and opening a group")
        << GridStep([](GridScene &s) {
               s.level.groupBy(s.column("新旧程度"));
               s.model()->toggleGroup(2); // a: folded
               s.model()->toggleGroup(3); // b, now right below a: folded
               s.model()->toggleGroup(2); // a: open again
           })
        << QStringList{"- 新旧程度 :  (1)", "n3", "- 新旧程度 : a (2)", "n1", "n4", "+ 新旧程度 : b (3)"} << true << 2 << 1;
    QTest::newRow("grouped re-read of the same rows")
        << GridStep([=](GridScene &s) {
               s.level.groupBy(s.column("新旧程度"));
               s.store.dm.exec(QStringLiteral("update BaseData set 选择=-1"));
               reread(s);
           })
        << QStringList{"- 新旧程度 :  (1)", "n3", "- 新旧程度 : a (2)", "n1", "n4", "- 新旧程度 : b (3)", "n0", "n2", "n5"}
        << true << 0 << 0;
    // grouped, deletions go row by row too: an emptied group with its row, a folded one by its count
    QTest::newRow("grouped delete")
        << GridStep([=](GridScene &s) {
               s.level.groupBy(s.column("新旧程度"));
               s.model()->toggleGroup(5); // b: folded
               // These indices are n3, n1, n0 and n5. The valueless group is emptied, a keeps n4,
               // and folded b keeps only n2.
               s.remove({3, 1, 0, 5});
               reread(s);
           })
        << QStringList{"- 新旧程度 : a (1)", "n4", "+ 新旧程度 : b (1)"} << true << 3 << 0;
    QTest::newRow("grouped delete of scattered rows")
        << GridStep([=](GridScene &s) {
               s.level.groupBy(s.column("新旧程度"));
               // n6 joins group b, making b's rows n0, n2, n5 and n6.
               s.store.item(s.cID, QStringLiteral("n6"));
               s.store.dm.exec(QStringLiteral("update BaseData set 新旧程度='b' where 商品名称='n6'"));
               QVERIFY_DONE(s.level.reread()); // a new item: a reset
               // n0 and n5 are split by n2 inside b, so they go as two separate removals.
               s.remove({0, 5});
               reread(s);
           })
        << QStringList{"- 新旧程度 :  (1)", "n3", "- 新旧程度 : a (2)", "n1", "n4", "- 新旧程度 : b (2)", "n2", "n6"}
        << true << 2 << 0;
    // a read that fails changes nothing: no reset, the order, grouping and rows stay
    const auto unreadable = [](GridScene &s) {
        // With the table renamed, every later read fails while the model still holds its rows.
        s.store.dm.exec(QStringLiteral("alter table BaseData rename to BaseGone"));
    };
    QTest::newRow("sorting an unreadable table")
        << GridStep([=](GridScene &s) {
               unreadable(s);
               QVERIFY(s.model()->setSort(s.column("商品名称"), Qt::DescendingOrder).isFailed());
               // No sort was ever set, so the column stays -1.
               QCOMPARE(s.model()->sortColumn(), -1);
           })
        << all << false << 0 << 0;
    QTest::newRow("grouping or re-reading an unreadable table")
        << GridStep([=](GridScene &s) {
               unreadable(s);
               QVERIFY(s.model()->setGroupColumn(s.column("新旧程度")).isFailed());
               QCOMPARE(s.model()->groupColumn(), -1);
               QVERIFY(s.level.reread().isFailed());
           })
        << all << false << 0 << 0;
    // Closing empties the model; a reset is allowed.
    QTest::newRow("closing") << GridStep([](GridScene &s) { s.model()->close(); }) << QStringList{} << true << 0 << 0;
}

void TestModels::gridFollowsChanges()
{
    QFETCH(GridStep, change);
    QFETCH(QStringList, rows);
    QFETCH(bool, reset);
    QFETCH(int, removals);
    QFETCH(int, insertions);
    GridScene scene;
    // A shown, sized level puts a real view on the model while its signals fire.
    scene.level.resize(900, 400);
    scene.level.show();
    // Attached before the spies and the change, so it checks every signal the change sends against
    // what the model reports before and after.
    QAbstractItemModelTester tester(scene.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(scene.model(), &QAbstractItemModel::modelReset);
    QSignalSpy removed(scene.model(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(scene.model(), &QAbstractItemModel::rowsInserted);
    // n4 is made current before the change so its survival can be checked at the end.
    scene.level.setCurrentRow(4); // n4

    change(scene);
    QCOMPARE(scene.rows(), rows);
    if (!reset)
        QCOMPARE(resets.count(), 0);
    QCOMPARE(removed.count(), removals);
    QCOMPARE(inserted.count(), insertions);
    // the footer counts items, whatever way the rows came
    QCOMPARE(scene.level.footer()->model()->headerData(1, Qt::Horizontal).toString(),
             QString::number(scene.model()->itemCount()));
    // Only for cases without a reset where n4 is still present; for example, deleting every row
    // skips this check.
    if (!reset && scene.model()->rowOfKey(scene.ids[4]) >= 0)
        QCOMPARE(scene.level.currentKey(), scene.ids[4]); // the current item stays current
}

void TestModels::treeFollowsStoreRowByRow_data()
{
    QTest::addColumn<TreeStep>("change");
    QTest::addColumn<int>("removals");
    QTest::addColumn<int>("insertions");
    QTest::addColumn<int>("changes");

    // Parameters are bound as (new pID, cID).
    const QString parentOf = QStringLiteral("update Category set pID=? where cID=?");
    // Made through the store, not the model, so only sync can find it.
    QTest::newRow("a category made elsewhere")
        << TreeStep([](TreeScene &s) { s.store.category(QStringLiteral("C")); }) << 0 << 1 << 0;
    QTest::newRow("a copy and an imported subtree")
        << TreeStep([](TreeScene &s) {
               InsertCategoryCopy(s.store.dm, QStringLiteral("A"), QString(), 2);
               const qint64 top = s.store.category(QStringLiteral("货源"), 0, true, QStringLiteral("/in"));
               s.store.category(QStringLiteral("女装"), s.store.category(QStringLiteral("服装"), top));
           })
        << 0 << 4 << 0;
    // One dataChanged per category whose text changes: A1's name and B's path.
    QTest::newRow("renamed and path changed")
        << TreeStep([](TreeScene &s) {
               UpdateCategory(s.store.dm, s.a1, QStringLiteral("A one"), QString(), 1);
               UpdateCategory(s.store.dm, s.b, QStringLiteral("B"), QStringLiteral("/shop/b2.csv"), 1);
           })
        << 0 << 0 << 2;
    // B and B1 go together in one removal.
    QTest::newRow("a subtree deleted")
        << TreeStep([](TreeScene &s) { DeleteCategories(s.store.dm, CategoryAndDescendants(s.store.dm, s.b)); })
        << 1 << 0 << 0;
    QTest::newRow("a hidden category shown at its place")
        << TreeStep([](TreeScene &s) { ShowCategories(s.store.dm, {s.hidden}); }) << 0 << 1 << 0;
    QTest::newRow("a category hidden")
        << TreeStep([](TreeScene &s) { s.exec(QStringLiteral("update Category set isVisible=0 where cID=?"), {s.a2}); })
        << 1 << 0 << 0;
    // A2 becomes B's parent. B leaves the top level in one removal, then returns under A2.
    QTest::newRow("a category moved under another")
        << TreeStep([parentOf](TreeScene &s) { s.exec(parentOf, {s.a2, s.b}); }) << 1 << 2 << 0; // B, then B1 under it
    QTest::newRow("a parent loop in a damaged table")
        << TreeStep([parentOf](TreeScene &s) {
               // B's parent becomes B1 while B1's parent is B, so neither leads back to the root.
               // B's subtree is expected to go in one removal, and C must still be added.
               s.exec(parentOf, {s.b1, s.b});
               s.store.category(QStringLiteral("C"));
           })
        << 1 << 1 << 0;
    // A sync with nothing changed must send no signal at all.
    QTest::newRow("nothing changed") << TreeStep([](TreeScene &) {}) << 0 << 0 << 0;
}

void TestModels::treeFollowsStoreRowByRow()
{
    QFETCH(TreeStep, change);
    QFETCH(int, removals);
    QFETCH(int, insertions);
    QFETCH(int, changes);
    TreeScene scene;
    QTreeView view;
    view.setModel(&scene.model);
    // Expanded before the change, so the final check can see whether A kept its expansion.
    view.expandAll();
    view.setCurrentIndex(scene.model.indexOf(scene.a1));
    QAbstractItemModelTester tester(&scene.model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(&scene.model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&scene.model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&scene.model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&scene.model, &QAbstractItemModel::dataChanged);

    change(scene);
    // The change only edits the store; sync is what brings the model up to date.
    QVERIFY_DONE(scene.model.sync());
    // Every case must go row by row, never by a reset.
    QCOMPARE(resets.count(), 0);
    QCOMPARE(removed.count(), removals);
    QCOMPARE(inserted.count(), insertions);
    QCOMPARE(changed.count(), changes);
    // the same tree a fresh read builds, with its records
    CategoryTreeModel fresh(scene.store.dm);
    QVERIFY_DONE(fresh.reload());
    QCOMPARE(treeLines(scene.model), treeLines(fresh));
    // Covers every category in the store, hidden ones too: both models must agree on whether each
    // has a row and, if so, on its ancestors.
    for (const CategorySummary &row : CategorySummaries(scene.store.dm)) {
        const TCategory *shown = scene.model.category(scene.model.indexOf(row.cID));
        const TCategory *read = fresh.category(fresh.indexOf(row.cID));
        QCOMPARE(bool(shown), bool(read));
        if (shown)
            QCOMPARE(shown->ancestors, read->ancestors);
    }
    // a category that stays keeps its row, the view's selection and its expansion
    QCOMPARE(scene.model.category(view.currentIndex())->cID, scene.a1);
    QVERIFY(view.isExpanded(scene.model.indexOf(scene.a)));
}

void TestModels::treeAddsAndRenamesThroughTheStore()
{
    TreeScene scene;
    QAbstractItemModelTester tester(&scene.model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QModelIndex b = scene.model.indexOf(scene.b);
    // An invalid parent index adds at the top level; value() takes the new cID out of the outcome.
    const qint64 top = scene.model.addCategory(QStringLiteral("top"), QModelIndex()).value();
    const qint64 child = scene.model.addCategory(QStringLiteral("child"), b).value();
    // mid(3) skips the A, A1 and A2 lines, since H is hidden. B shows "name | path", the child
    // comes after B1, and top comes last.
    QCOMPARE(treeLines(scene.model).mid(3), (QStringList{"B | /shop/B.csv", "  B1", "  child", "top"}));
    const TCategory *record = scene.model.category(scene.model.indexOf(child));
    // Ancestors run from the root, which is 0, down to the direct parent.
    QCOMPARE(record->ancestors, (QVector<qint64>{0, scene.b}));
    CategoryRow row;
    QVERIFY(ReadCategory(scene.store.dm, child, row));
    QCOMPARE(row.pID, scene.b);
    QCOMPARE(row.tID, 1);
    // A category added through the model gets no import path.
    QCOMPARE(row.cImPath, QString());
    QVERIFY(ReadCategory(scene.store.dm, top, row));
    QCOMPARE(row.pID, 0);

    // renaming keeps the import path, so a later import of the same path still finds the category
    QVERIFY_DONE(scene.model.renameCategory(b, QStringLiteral("new")));
    // The index taken before the additions still points at B, because both new rows went below it.
    QCOMPARE(b.data().toString(), QStringLiteral("new | /shop/B.csv"));
    QCOMPARE(FindCategoryByPath(scene.store.dm, QStringLiteral("/shop/B.csv")), scene.b);
    QVERIFY(ReadCategory(scene.store.dm, scene.b, row));
    QCOMPARE(row.cName, QStringLiteral("new"));

    // a failing store adds no row
    SKIP_ON_SERVER("the refusing trigger is written for SQLite");
    // The trigger aborts every insert into Category with the message the outcome must carry.
    scene.store.dm.exec(QStringLiteral("create trigger refuse before insert on Category begin select raise(abort, 'disk full'); end"));
    // The row count is taken before the refused add to show that no row was added.
    const int rows = scene.model.rowCount();
    const Outcome<qint64> refused = scene.model.addCategory(QStringLiteral("never"), QModelIndex());
    QVERIFY(refused.isFailed());
    QVERIFY2(refused.error().contains(QLatin1String("disk full")), qPrintable(refused.error()));
    QCOMPARE(scene.model.rowCount(), rows);
}

void TestModels::stagingListUnderTester()
{
    StoreFixture store(TestEngine::bringUp);
    // The model lists the rows of the ImFile table.
    StagingFileModel files(store.dm, QStringLiteral("ImFile"), QStringLiteral("导入图片"));
    QAbstractItemModelTester tester(&files, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTableView view;
    view.setModel(&files);
    // Three files are added straight in the store, each with cID 7. The model sees them only after
    // reload.
    for (const char *name : {"a.csv", "b.csv", "c.csv"})
        QVERIFY_DONE(AddImportFile(store.dm, QStringLiteral("/in/") + QString::fromLatin1(name),
                                   QStringLiteral("/in/pics"), QStringLiteral("cat"), QString(), 7, true));
    QVERIFY_DONE(files.reload());
    QCOMPARE(files.rowCount(), 3);
    // Unchecks b.csv, which is row 1. Column 2 holds the check state.
    QVERIFY(files.setData(files.index(1, 2), Qt::Unchecked, Qt::CheckStateRole));
    // a.csv is removed in the store, so after the reload b.csv is expected in row 0 and still
    // unchecked.
    QVERIFY_DONE(RemoveImportFiles(store.dm, {files.idOfRow(0)}));
    QVERIFY_DONE(files.reload());
    QCOMPARE(files.rowCount(), 2);
    QCOMPARE(files.index(0, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // The cID given when the file was added is read back.
    QCOMPARE(files.cIDOfRow(0), 7);
    files.close();
    QCOMPARE(files.rowCount(), 0);
}

QTEST_MAIN(TestModels)
#include "tst_models.moc"
