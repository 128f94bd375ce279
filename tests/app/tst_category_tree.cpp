/*
 * Checks how the categories in a store become the shared tree model, the picker's QTreeWidget and
 * the combo box. Each test files categories through a fresh StoreFixture, then reads the widgets
 * back and compares text, ids, ancestor chains and counts. Hidden categories and everything under
 * them stay out of the tree, while the combo still lists a visible category below a hidden parent
 * under its path. reload and FillCategoryTree return an Outcome whose value is the first root's
 * id, or 0 when there are no categories. A last test builds 1000 categories in one transaction and
 * times the tree build.
 */
#include "app/category/category_tree.h"
#include "app/category/category_tree_model.h"
#include "app_fixture.h"
#include "store/catalog_connection.h"
#include "testing/test_store.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <QtTest>

class TestCategoryTree : public QObject
{
    Q_OBJECT

private:
    // Collects the column 0 text of each row under parent, which defaults to the top level.
    static QStringList level(const QAbstractItemModel &model, const QModelIndex &parent = QModelIndex())
    {
        QStringList texts;
        for (int r = 0; r < model.rowCount(parent); ++r)
            texts << model.index(r, 0, parent).data().toString();
        return texts;
    }

private slots:
    void treeHoldsVisibleCategoriesInIdOrder();
    void pickerTreeCopiesTheModel();
    void comboListsVisibleCategories();
    void thousandCategoriesBuildAtOnce();
};

void TestCategoryTree::treeHoldsVisibleCategoriesInIdOrder()
{
    StoreFixture store;
    const qint64 a = store.category(QStringLiteral("A"));
    // Hidden, so both it and the visible child filed under it are left out of the tree.
    const qint64 hidden = store.category(QStringLiteral("H"), 0, false);
    store.category(QStringLiteral("under hidden"), hidden);
    const qint64 a1 = store.category(QStringLiteral("A1"), a);
    store.category(QStringLiteral("A2"), a);
    const qint64 a1a = store.category(QStringLiteral("A1a"), a1, true, QStringLiteral("/x/it's.csv"));
    const qint64 c = store.category(QStringLiteral("C"));
    // Nulling C's view type shows how an empty tID reads back.
    store.dm.exec(QStringLiteral("update Category set tID=null where cName='C'"));

    CategoryTreeModel model(store.dm);
    // reload returns the first root's id, which here is A.
    QCOMPARE(model.reload().value(), a);
    QCOMPARE(level(model), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    const QModelIndex nodeA = model.index(0, 0);
    QCOMPARE(level(model, nodeA), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
    // A1a is the first child of A1, which is itself A's first child.
    const QModelIndex nodeA1a = model.index(0, 0, model.index(0, 0, nodeA));
    // A category with an import path shows that path after a vertical bar, and the quote inside it
    // is kept as it is.
    QCOMPARE(nodeA1a.data().toString(), QStringLiteral("A1a | /x/it's.csv"));
    QCOMPARE(nodeA1a.data(CategoryTreeModel::CategoryIdRole).toLongLong(), a1a);
    QCOMPARE(model.indexOf(a1a), nodeA1a);
    const TCategory *record = model.category(nodeA1a);
    QVERIFY(record);
    QCOMPARE(record->cID, a1a);
    QCOMPARE(record->cImPath, QStringLiteral("/x/it's.csv"));
    // Ancestors run from the top down to the direct parent, starting at 0, the parent id of roots.
    QCOMPARE(record->ancestors, (QVector<qint64>{0, a, a1}));
    QCOMPARE(record->tID, 1);
    QCOMPARE(model.category(model.indexOf(c))->tID, 0); // an empty view type reads as 0
    QVERIFY(!model.indexOf(hidden).isValid());
    // Five categories reach the tree: A, A1, A2, A1a and C. H and its child are not counted.
    QCOMPARE(model.categoryCount(), 5);

    // an empty table gives an empty tree and no first root
    StoreFixture empty;
    CategoryTreeModel none(empty.dm);
    // With no categories at all, reload's value is 0.
    QCOMPARE(none.reload().value(), 0);
    QCOMPARE(none.rowCount(), 0);

    // a store that cannot be read leaves the tree empty, not half filled
    store.dm.exec(QStringLiteral("alter table Category rename to Gone"));
    const Outcome<qint64> unreadable = model.reload();
    QVERIFY(unreadable.isFailed());
    QVERIFY(!unreadable.error().isEmpty());
    // The rows from the earlier fill are gone after the failed reload.
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.indexOf(a).isValid());
}

// The export dialog picks categories from a tree of nodes filled from the same model.
void TestCategoryTree::pickerTreeCopiesTheModel()
{
    StoreFixture store;
    const qint64 a = store.category(QStringLiteral("A"));
    const qint64 a1 = store.category(QStringLiteral("A1"), a, true, QStringLiteral("/in/A1.csv"));
    store.category(QStringLiteral("B"));
    QTreeWidget tree;
    // A stale node is added first to show that filling clears the tree before adding to it.
    tree.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("stale")}));
    // The picker also returns the first root's id, and it ends with A and B as its two top-level
    // nodes.
    QCOMPARE(FillCategoryTree(store.dm, &tree).value(), a);
    QCOMPARE(tree.topLevelItemCount(), 2);
    QCOMPARE(tree.topLevelItem(1)->text(0), QStringLiteral("B"));
    QTreeWidgetItem *node = CategoryNodeById(&tree, a1);
    QVERIFY(node);
    QCOMPARE(node->text(0), QStringLiteral("A1 | /in/A1.csv"));
    QCOMPARE(CategoryOf(node->parent())->cID, a);
    QCOMPARE(CategoryOf(node)->ancestors, (QVector<qint64>{0, a}));
    // The parent of a filled node is left expanded.
    QVERIFY(node->parent()->isExpanded());
    // A node made outside the fill carries no category, so CategoryOf gives null.
    QVERIFY(!CategoryOf(new QTreeWidgetItem(&tree))); // a plain node is no category
}

void TestCategoryTree::comboListsVisibleCategories()
{
    StoreFixture store;
    QComboBox combo;
    // On an empty store with the third argument true, the combo holds one all-categories entry
    // whose id is 0.
    QVERIFY_DONE(FillCategoryCombo(store.dm, &combo, true, false));
    QCOMPARE(combo.count(), 1);
    QCOMPARE(combo.itemText(0), QStringLiteral("全部分类"));
    QCOMPARE(ComboCategory(&combo, 0).cID, 0);

    const qint64 root = store.category(QStringLiteral("R"), 0, true, QStringLiteral("/a/R.csv"));
    const qint64 hidden = store.category(QStringLiteral("H"), 0, false);
    const qint64 underHidden = store.category(QStringLiteral("V"), hidden);
    combo.clear();
    QVERIFY_DONE(FillCategoryCombo(store.dm, &combo, false, false));
    QCOMPARE(combo.count(), 2); // a visible category below a hidden one is listed
    QCOMPARE(combo.itemText(0), QStringLiteral("R | /a/R.csv"));
    QCOMPARE(combo.itemText(1), QStringLiteral("H > V")); // its place in the tree tells it apart
    const TObjCat first = ComboCategory(&combo, 0);
    QCOMPARE(first.cID, root);
    QCOMPARE(first.cImPath, QStringLiteral("/a/R.csv"));
    QCOMPARE(ComboCategory(&combo, 1).cID, underHidden);

    // Filling again without clearing first adds two entries after the existing two: R at index 2
    // and the all-categories entry at index 3.
    QVERIFY_DONE(FillCategoryCombo(store.dm, &combo, true, true)); // appended after the existing entries
    QCOMPARE(combo.count(), 4);
    QCOMPARE(ComboCategory(&combo, 2).cID, root);
    QCOMPARE(combo.itemText(3), QStringLiteral("全部分类"));
    // An index past the end gives a category with id 0 rather than failing.
    QCOMPARE(ComboCategory(&combo, 9).cID, 0);

    // two categories of one name under different parents
    const qint64 a = store.category(QStringLiteral("女装"));
    const qint64 b = store.category(QStringLiteral("男装"));
    // 上衣 is filed under 女装, and its returned id is used at once as the parent of the first 春季.
    store.category(QStringLiteral("春季"), store.category(QStringLiteral("上衣"), a));
    store.category(QStringLiteral("春季"), b);
    combo.clear();
    QVERIFY_DONE(FillCategoryCombo(store.dm, &combo, false, false));
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i);
    // The two 春季 entries are told apart by their full path, joined with >.
    QVERIFY2(texts.contains(QStringLiteral("女装 > 上衣 > 春季")), qPrintable(texts.join(u'|')));
    QVERIFY2(texts.contains(QStringLiteral("男装 > 春季")), qPrintable(texts.join(u'|')));
}

void TestCategoryTree::thousandCategoriesBuildAtOnce()
{
    StoreFixture store;
    // All 1000 inserts go into one transaction, which is committed before the model reads them.
    store.dm.beginWork();
    // 10 roots, each with 9 children that each hold 10 leaves: 10 + 90 + 900 = 1000 categories.
    for (int r = 0; r < 10; ++r) {
        const qint64 root = store.category(QStringLiteral("root %1").arg(r));
        for (int c = 0; c < 9; ++c) {
            const qint64 child = store.category(QStringLiteral("child %1.%2").arg(r).arg(c), root);
            for (int g = 0; g < 10; ++g)
                store.category(QStringLiteral("leaf %1.%2.%3").arg(r).arg(c).arg(g), child);
        }
    }
    QVERIFY(store.dm.commitWork());
    CategoryTreeModel model(store.dm);
    QElapsedTimer timer;
    timer.start();
    QVERIFY_DONE(model.reload());
    // The time is only reported, not asserted, so a slow machine does not fail the test.
    qInfo("1000 categories: tree built in %lld ms", timer.elapsed());
    QCOMPARE(model.categoryCount(), 1000);
    QCOMPARE(model.rowCount(), 10);
    QCOMPARE(model.rowCount(model.index(9, 0)), 9);
    // Row 9 under child 8 of root 9 is leaf 9.8.9, which shows that rows keep id order at every
    // level.
    QCOMPARE(model.index(9, 0, model.index(8, 0, model.index(9, 0))).data().toString(), QStringLiteral("leaf 9.8.9"));
}

QTEST_MAIN(TestCategoryTree)
#include "tst_category_tree.moc"
