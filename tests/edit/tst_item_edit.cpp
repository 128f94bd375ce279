/*
 * Tests hand editing of a single item from the ItemShop fixture, which stores the item in
 * BaseData, BabyData and PPData under one bID. Each test loads an ItemDraft, changes its fields,
 * its product's SKUs or its pictures, and calls SaveItemDraft. The report's status, error and
 * editId are then checked, and the tables are checked through shop.value and shop.snapshot. A
 * saved edit is reverted with UndoBatchEdit by its editId, while a failed or empty save must leave
 * both the tables and the edit history untouched. Every test builds its own ItemShop.
 */
#include "item_shop.h"
#include "testing/test_support.h"

#include "base/ansi_text.h"
#include "edit/item_edit.h"

#include <QtTest>

// Editing one item by hand: saved over every layout of the item, undone byte for byte.

namespace {

QString u(const char *text) { return QString::fromUtf8(text); }

// A load failure is only logged. The test then goes on with whatever value the Outcome holds, and
// the later comparisons report the mismatch.
ItemDraft load(ItemShop &shop)
{
    const Outcome<ItemDraft> loaded = LoadItemDraft(shop.f.dm(), shop.f.home(), shop.bID);
    if (!loaded.isDone())
        qWarning("%s", qPrintable(loaded.error()));
    return loaded.value();
}

} // namespace

class TestItemEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void loadsEveryField();
    void savesEveryLayoutAndUndoesByteForByte();
    void skuChangesMoveItemPriceAndQuantity();
    void addedAndRemovedValues();
    void refusesBadValues_data();
    void refusesBadValues();
    void refusesWhenChangedSinceLoading();
    void unchangedDraftLeavesNoHistory();
};

// In this fixture the item has two SKUs, and its product resolves a value by property id and value
// id to that value's display name.
void TestItemEdit::loadsEveryField()
{
    ItemShop shop;
    QVERIFY2(shop.f.ok(), qPrintable(shop.f.error()));
    const ItemDraft draft = load(shop);
    QCOMPARE(draft.title, u("登山包"));
    QCOMPARE(draft.price.toDouble(), 100.0);
    QCOMPARE(draft.quantity.toLongLong(), 30);
    QCOMPARE(draft.code, u("C1"));
    QCOMPARE(draft.description, u("<p>old</p>"));
    QCOMPARE(draft.pictures, QStringList({u("p1"), u("p2")}));
    QVERIFY(draft.hasVariantRow);
    QCOMPARE(draft.product.skuCount(), 2);
    QCOMPARE(draft.product.value({u("1627207"), u("-1002")})->name(), u("蓝"));
    QCOMPARE(draft.rows.size(), 3);
}

// Changes the title, code, description, picture order, an added picture and one SKU's outer id in
// one save. It then checks that the same values landed in every table, under each table's own
// column names.
void TestItemEdit::savesEveryLayoutAndUndoesByteForByte()
{
    ItemShop shop;
    const QMap<QString, QByteArray> original = shop.snapshot();
    ItemDraft draft = load(shop);
    draft.title = u("轻量登山包 40L");
    draft.code = u("C1-NEW");
    draft.description = u("<p>新的描述</p>");
    // pictures and pictureFiles are swapped at the same indices, which keeps each name paired with
    // its file.
    draft.pictures.swapItemsAt(0, 1);
    draft.pictureFiles.swapItemsAt(0, 1);
    const QString added = shop.f.path(u("incoming/front.jpg"));
    QDir().mkpath(QFileInfo(added).path());
    QFile file(added);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("JPEG front");
    file.close();
    QString error;
    // AddPictureFile adds the file as a third picture. Its stored name is read back from the 图片3
    // column and its bytes from the media store.
    QVERIFY2(AddPictureFile(draft, added, error), qPrintable(error));
    draft.product.setSkuOuterId(1, u("B-2"));

    const EditReport report = SaveItemDraft(shop.f.dm(), shop.f.home(), draft);
    QVERIFY2(report.status == EditReport::Done, qPrintable(report.error));
    QVERIFY(report.editId > 0);
    const QString description = shop.value(u("BaseData"), u("商品描述")).toString();
    // The new description is stored as a media file under a new name, so the column no longer
    // holds the old name. The file holds the text as AnsiText encodes it.
    QVERIFY(description != u("1.htm"));
    QCOMPARE(TestMedia::read(shop.f.dm(), shop.f.home(), MediaKind::Description, description), AnsiText::encode(u("<p>新的描述</p>")));
    const QString newPicture = shop.value(u("BaseData"), u("图片3")).toString();
    QCOMPARE(TestMedia::read(shop.f.dm(), shop.f.home(), MediaKind::Picture, newPicture + u(".jpg")), QByteArray("JPEG front"));
    for (const auto &[table, title, descriptionColumn, firstPicture] :
         {std::tuple{u("BaseData"), u("商品名称"), u("商品描述"), u("图片1")}, std::tuple{u("BabyData"), u("宝贝名称"), u("宝贝描述"), u("图片1")},
          std::tuple{u("PPData"), u("商品名称"), u("商品详情"), u("图片")}}) {
        QCOMPARE(shop.value(table, title).toString(), u("轻量登山包 40L"));
        QCOMPARE(shop.value(table, u("商家编码")).toString(), u("C1-NEW"));
        QCOMPARE(shop.value(table, descriptionColumn).toString(), description);
        QCOMPARE(shop.value(table, firstPicture).toString(), u("p2"));
        QCOMPARE(shop.value(table, u("图片3")).toString(), newPicture);
    }
    // Each SKU entry is price:quantity:outer id followed by its property pairs, and entries are
    // separated by ';'. setSkuOuterId(1, …) changed only the third field of the second entry, to
    // B-2.
    QCOMPARE(shop.value(u("BabyData"), u("销售属性组合")).toString(),
             u("100:10:A:1627207:-1001;20509:28381;120:20:B-2:1627207:-1002;20509:28381;"));
    // The picture list is rewritten in the new order, with positions renumbered 0, 1, 2 and the
    // added picture last.
    QCOMPARE(shop.value(u("BabyData"), u("新图片")).toString(),
             u("p2:0:0:|;p1:0:1:|;%1:0:2:|;red:1:0:1627207:-1001|;").arg(newPicture));

    // Undoing by editId must restore every table byte for byte to the snapshot taken before
    // loading.
    const EditReport undone = UndoBatchEdit(shop.f.dm(), shop.f.home(), report.editId, nullptr);
    QVERIFY2(undone.status == EditReport::Done, qPrintable(undone.error));
    QCOMPARE(shop.snapshot(), original);
}

// The SKUs start at 100/10 and 120/20. Setting SKU 0's price to 89.5 and SKU 1's quantity to 5
// leaves the item's own 100 and 30 out of line, so CheckItemDraft reports a problem. FollowSkus
// then sets the price to the lowest SKU price, min(89.5, 120) = 89.5, and the quantity to the sum,
// 10 + 5 = 15.
void TestItemEdit::skuChangesMoveItemPriceAndQuantity()
{
    ItemShop shop;
    ItemDraft draft = load(shop);
    draft.product.setSkuPrice(0, u("89.5"));
    draft.product.setSkuQuantity(1, u("5"));
    // The item's own numbers must follow the SKUs before the draft can be saved.
    QVERIFY(!CheckItemDraft(draft).isEmpty());
    FollowSkus(draft);
    QCOMPARE(draft.price, u("89.5"));
    QCOMPARE(draft.quantity, u("15"));
    QVERIFY(CheckItemDraft(draft).isEmpty());
    const EditReport report = SaveItemDraft(shop.f.dm(), shop.f.home(), draft);
    QVERIFY2(report.status == EditReport::Done, qPrintable(report.error));
    for (const auto &[table, price, quantity] :
         {std::tuple{u("BaseData"), u("商品价格"), u("商品数量")}, std::tuple{u("BabyData"), u("宝贝价格"), u("宝贝数量")},
          std::tuple{u("PPData"), u("价格"), u("商品数量")}}) {
        QCOMPARE(shop.value(table, price).toDouble(), 89.5);
        QCOMPARE(shop.value(table, quantity).toLongLong(), 15);
    }
    QCOMPARE(shop.value(u("BabyData"), u("销售属性组合")).toString(),
             u("89.5:10:A:1627207:-1001;20509:28381;120:5:B:1627207:-1002;20509:28381;"));
}

// Adding a value to property 1627207 gives it id -1003 and a third SKU, saved with price 100 and
// an empty outer id. Removing -1001 drops its SKU and its pair in the item's properties, and an
// alias entry is written for the new value. After FollowSkus, the price is min(120, 100) = 100 and
// the quantity is 20 + 7 = 27.
void TestItemEdit::addedAndRemovedValues()
{
    ItemShop shop;
    const QMap<QString, QByteArray> original = shop.snapshot();
    ItemDraft draft = load(shop);
    const ValueRef green = draft.product.addValue(u("1627207"), u("绿"));
    QCOMPARE(green.vid, u("-1003"));
    QCOMPARE(draft.product.skuCount(), 3);
    draft.product.setSkuQuantity(2, u("7"));
    draft.product.removeValue({u("1627207"), u("-1001")});
    FollowSkus(draft);
    const EditReport report = SaveItemDraft(shop.f.dm(), shop.f.home(), draft);
    QVERIFY2(report.status == EditReport::Done, qPrintable(report.error));
    QCOMPARE(shop.value(u("BabyData"), u("销售属性组合")).toString(),
             u("120:20:B:1627207:-1002;20509:28381;100:7::1627207:-1003;20509:28381;"));
    QCOMPARE(shop.value(u("BabyData"), u("宝贝属性")).toString(), u("1627207:-1002;20509:28381;1627207:-1003;"));
    QCOMPARE(shop.value(u("BabyData"), u("销售属性别名")).toString(), u("1627207:-1002:蓝;20509:28381:S;1627207:-1003:绿;"));
    // The removed colour's picture goes with it.
    QCOMPARE(shop.value(u("BabyData"), u("新图片")).toString(), u("p1:0:0:|;p2:0:1:|;"));
    QCOMPARE(shop.value(u("BaseData"), u("商品价格")).toDouble(), 100.0);
    QCOMPARE(shop.value(u("PPData"), u("商品数量")).toLongLong(), 27);
    QCOMPARE(UndoBatchEdit(shop.f.dm(), shop.f.home(), report.editId, nullptr).status, EditReport::Done);
    QCOMPARE(shop.snapshot(), original);
}

// Each row breaks one field and gives a fragment that the refusal must contain. A title of only
// spaces counts as empty. SKU messages count from 1 even though the setters index from 0. An item
// price of 50 is refused because it is below the lowest SKU price of 100. A ';' in an outer id is
// refused, since ';' separates the entries of the stored SKU string.
void TestItemEdit::refusesBadValues_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // 31 Chinese characters: 62 bytes as GBK counts them.
    QTest::newRow("title over 60 bytes") << "title" << QString(31, QChar(0x5305)) << u("62 字节");
    QTest::newRow("empty title") << "title" << u("  ") << u("标题不能为空");
    QTest::newRow("SKU price not a number") << "skuPrice" << u("abc") << u("规格 1 的价格");
    QTest::newRow("negative SKU price") << "skuPrice" << u("-1") << u("规格 1 的价格");
    QTest::newRow("three decimals") << "skuPrice" << u("9.999") << u("规格 1 的价格");
    QTest::newRow("SKU price too large") << "skuPrice" << u("1000000000000") << u("规格 1 的价格");
    QTest::newRow("fractional SKU quantity") << "skuQuantity" << u("1.5") << u("规格 1 的数量");
    QTest::newRow("item price below its SKUs") << "price" << u("50") << u("最低的规格价格 100");
    QTest::newRow("outer id with a separator") << "outerId" << u("A;B") << u("商家编码");
}

void TestItemEdit::refusesBadValues()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    ItemShop shop;
    const QMap<QString, QByteArray> original = shop.snapshot();
    ItemDraft draft = load(shop);
    if (field == u("title"))
        draft.title = value;
    else if (field == u("price"))
        draft.price = value;
    else if (field == u("skuPrice"))
        draft.product.setSkuPrice(0, value);
    else if (field == u("skuQuantity"))
        draft.product.setSkuQuantity(0, value);
    else
        draft.product.setSkuOuterId(0, value);
    // The refusal comes before anything is written, so the tables still match the snapshot and the
    // edit history stays empty.
    const EditReport report = SaveItemDraft(shop.f.dm(), shop.f.home(), draft);
    QCOMPARE(report.status, EditReport::Failed);
    QVERIFY2(report.error.contains(message), qPrintable(report.error));
    QCOMPARE(shop.snapshot(), original);
    QVERIFY(BatchEditHistory(shop.f.dm(), 5).value().isEmpty());
}

// Another write changes PPData's title after the draft was loaded, so the save must detect it and
// fail. The snapshot is taken after that write, so comparing against it shows that the failed save
// itself wrote nothing.
void TestItemEdit::refusesWhenChangedSinceLoading()
{
    ItemShop shop;
    ItemDraft draft = load(shop);
    shop.f.dm().exec(u("update PPData set 商品名称=? where bID=?"), {u("别人改的"), shop.bID}).finish();
    const QMap<QString, QByteArray> before = shop.snapshot();
    draft.title = u("我的标题");
    const EditReport report = SaveItemDraft(shop.f.dm(), shop.f.home(), draft);
    QCOMPARE(report.status, EditReport::Failed);
    QVERIFY2(report.error.contains(u("已被改动")), qPrintable(report.error));
    QCOMPARE(shop.snapshot(), before);
}

// Saving a draft with no changes succeeds but records nothing: editId is 0, the tables are
// unchanged and there is no history entry to undo.
void TestItemEdit::unchangedDraftLeavesNoHistory()
{
    ItemShop shop;
    const QMap<QString, QByteArray> original = shop.snapshot();
    const EditReport report = SaveItemDraft(shop.f.dm(), shop.f.home(), load(shop));
    QVERIFY2(report.status == EditReport::Done, qPrintable(report.error));
    QCOMPARE(report.editId, 0);
    QCOMPARE(shop.snapshot(), original);
    QVERIFY(BatchEditHistory(shop.f.dm(), 5).value().isEmpty());
}

QTEST_MAIN(TestItemEdit)
#include "tst_item_edit.moc"
