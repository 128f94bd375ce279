/*
 * Tests the listing model. ParseProduct reads a product's text columns (sku, category property,
 * alias, custom value, input and picture) into a Product and records malformed entries as
 * ListingProblem items. Product::write and the write* methods turn the Product back into text. The
 * tests check that unedited or restored data writes back to the same text, and that edits rewrite
 * only the entries they touch. They also check that removing, adding and renaming a value update
 * every column that names it. PropertyNames and SkuPriceText, which supply property names and
 * price text, are checked last.
 */
#include "listing/property_names.h"
#include "listing/variant_model.h"

#include "testing/test_support.h"

#include <QDir>
#include <QTest>

namespace {

// A real 5.x item of 2016: colours of the seller's own (negative vids, named in
// input_custom_cpv under a damaged pid) by standard sizes with aliases.
ListingTexts realItem()
{
    // A sku entry starts with price:quantity:outer id:pid:vid and continues with pid:vid pairs up
    // to the next such head. readsTheRealItem reads the first one as price 1519, quantity 9999, an
    // empty outer id and combination 1627207:-1001;20509:28381.
    ListingTexts t;
    t.skuProps = QStringLiteral("1519:9999::1627207:-1001;20509:28381;1519:9999::1627207:-1001;20509:28313;"
                                "1499:9999::1627207:-1002;20509:28381;");
    t.cateProps = QStringLiteral("20021:20213;122216816:20213;122216608:29923;1627207:-1001;1627207:-1002;"
                                 "20509:28381;20509:28313;");
    t.propAlias = QStringLiteral("20509:28381:S;20509:28313:M;");
    // Each entry is pid:vid:name. The pid here differs from the skus' 1627207, yet
    // readsTheRealItem still expects -1001 to take its name from this column.
    t.customValues = QStringLiteral("627207:-1001:dktl;627207:-1002:gn;");
    t.inputPids = QStringLiteral("20000,13021751,6103476");
    t.inputValues = QStringLiteral("montbell,*,1128531");
    // Entries are separated by ';'. An entry carrying pid:vid ties its picture to that value (the
    // kind 2 entries by default), and the text after '|' is written back as it was.
    t.picture = QStringLiteral("1128531_dktl:1:0:|;1128531_gn:1:1:|;1128531_dktl:2:0:1627207:-1001|;"
                               "1128531_gn:2:0:1627207:-1002|http://img.example/gn.jpg;");
    return t;
}

QStringList problemTexts(const Product &product)
{
    QStringList texts;
    // Joining column, entry and message with '|' lets a test match a piece of the message and
    // still print the whole problem when it fails.
    for (const ListingProblem &p : product.problems)
        texts << p.column + QLatin1Char('|') + p.entry + QLatin1Char('|') + p.message;
    return texts;
}

void verifySameTexts(const ListingTexts &written, const ListingTexts &read)
{
    // The input columns are left out of this comparison.
    QCOMPARE(written.skuProps, read.skuProps);
    QCOMPARE(written.cateProps, read.cateProps);
    QCOMPARE(written.propAlias, read.propAlias);
    QCOMPARE(written.picture, read.picture);
    QCOMPARE(written.customValues, read.customValues);
}

} // namespace

class TestVariantModel : public QObject
{
    Q_OBJECT

private slots:
    void roundTripsAndFlags_data();
    void roundTripsAndFlags();
    void readsTheRealItem();
    void editsRewriteOnlyWhatChanged();
    void removingAValueTakesItsSkusAndPictures();
    void renamingAddsOrRewritesTheAlias();
    void addedValueCrossesTheOtherSalesProperties();
    void propertyNamesComeFromTheTableAndTheSellersList();
    void priceText_data();
    void priceText();
};

void TestVariantModel::roundTripsAndFlags_data()
{
    QTest::addColumn<QString>("skuProps");
    QTest::addColumn<QString>("cateProps");
    QTest::addColumn<int>("skus");
    QTest::addColumn<QStringList>("flagged"); // a piece of each problem's message, in order

    const QString cate = QStringLiteral("1627207:-1001;1627207:-1002;20509:28381;20509:28313;");
    // The real item gives three skus and no problems.
    QTest::newRow("real 2016 item") << realItem().skuProps << realItem().cateProps << 3 << QStringList();
    QTest::newRow("custom colours only") << QStringLiteral("99:10:A-1:1627207:-1001;99:12:A-2:1627207:-1002;")
                                         << cate << 2 << QStringList();
    QTest::newRow("no skus") << QString() << QStringLiteral("20021:20213;") << 0 << QStringList();
    // Extra colons in the head still give one sku and no problem.
    QTest::newRow("outer id with colons") << QStringLiteral("100.50:3:X:Y:1627207:-1001;") << cate << 1
                                          << QStringList();
    QTest::newRow("no separator at the end") << QStringLiteral("100:10::1627207:-1001;20509:28381") << cate << 1
                                             << QStringList();
    // The first head has only four fields. It and the pair after it yield one problem, and only
    // the second sku counts.
    QTest::newRow("missing outer id") << QStringLiteral("100:10:1627207:-1001;20509:28381;100:5::1627207:-1002;")
                                      << cate << 1 << QStringList{QStringLiteral("缺少部分内容")};
    // The price holds a letter O, not a zero.
    QTest::newRow("non-numeric price") << QStringLiteral("1O0:10::1627207:-1001;100:5::1627207:-1002;") << cate << 1
                                       << QStringList{QStringLiteral("价格不是数字")};
    QTest::newRow("non-numeric quantity") << QStringLiteral("100:many::1627207:-1001;") << cate << 0
                                          << QStringList{QStringLiteral("数量不是整数")};
    // The second sku names the same two values in the other order. It is flagged as a repeat, yet
    // still counted, which gives two skus.
    QTest::newRow("duplicated combination")
        << QStringLiteral("100:10::1627207:-1001;20509:28381;90:1::20509:28381;1627207:-1001;") << cate << 2
        << QStringList{QStringLiteral("规格组合重复")};
    QTest::newRow("value absent from properties") << QStringLiteral("100:10::1627207:-1003;") << cate << 1
                                                  << QStringList{QStringLiteral("-1003 不在宝贝属性中")};
    // A pair with no head before it is a problem; the head after it still makes one sku.
    QTest::newRow("pairs before any head") << QStringLiteral("20509:28381;100:10::1627207:-1001;") << cate << 1
                                           << QStringList{QStringLiteral("缺少部分内容")};
    // "abc" is the only problem; the empty entry between the two separators is not reported.
    QTest::newRow("garbage") << QStringLiteral("abc;;100:1::1627207:-1001;") << cate << 1
                             << QStringList{QStringLiteral("缺少部分内容")};
    QString many;
    // Thirty-six category entries are one more than the limit the message names.
    for (int i = 0; i < 36; ++i)
        many += QStringLiteral("20021:%1;").arg(20000 + i);
    QTest::newRow("too many properties") << QString() << many << 0 << QStringList{QStringLiteral("超过 35 个")};
    QTest::newRow("malformed property") << QString() << QStringLiteral("20021;20509:28381;") << 0
                                        << QStringList{QStringLiteral("不是“属性:值”")};
}

void TestVariantModel::roundTripsAndFlags()
{
    QFETCH(QString, skuProps);
    QFETCH(QString, cateProps);
    QFETCH(int, skus);
    QFETCH(QStringList, flagged);
    ListingTexts texts = realItem();
    texts.skuProps = skuProps;
    texts.cateProps = cateProps;
    const Product product = ParseProduct(texts);
    QCOMPARE(product.skuCount(), skus);
    const QStringList problems = problemTexts(product);
    QCOMPARE(problems.size(), flagged.size());
    for (int i = 0; i < flagged.size(); ++i)
        QVERIFY2(problems[i].contains(flagged[i]), qPrintable(problems[i]));
    // Unchanged, and also after a change that is undone by another: the same bytes.
    verifySameTexts(product.write(), texts);
    // A second parse, so the edits below leave product and its problems as they were read.
    Product touched = ParseProduct(texts);
    if (touched.skuCount() > 0) {
        const QString price = touched.sku(0).price;
        // Setting a price and restoring it must still write the original sku text.
        touched.setSkuPrice(0, QStringLiteral("1"));
        touched.setSkuPrice(0, price);
        // A sku text without the final ';' is left out of this comparison.
        const bool lastHasSeparator = skuProps.endsWith(QLatin1Char(';'));
        if (lastHasSeparator)
            QCOMPARE(touched.writeSkuProps(), skuProps);
    }
    // A malformed entry stays in the column as it was, also when others change.
    for (const ListingProblem &problem : product.problems)
        if (!problem.entry.isEmpty())
            QVERIFY(touched.write().skuProps.contains(problem.entry) || texts.cateProps.contains(problem.entry));
}

void TestVariantModel::readsTheRealItem()
{
    const Product product = ParseProduct(realItem());
    QVERIFY(product.problems.isEmpty());
    QCOMPARE(product.sku(0).price, QStringLiteral("1519"));
    QCOMPARE(product.sku(0).quantity, QStringLiteral("9999"));
    QCOMPARE(product.sku(0).outerId, QString());
    QCOMPARE(product.sku(0).combination(), QStringLiteral("1627207:-1001;20509:28381"));
    // 1499 is the third sku's price, the lowest of the three.
    QCOMPARE(product.lowestPrice(), 1499.0);
    // Each of the three skus holds 9999.
    QCOMPARE(product.totalQuantity(), 3 * 9999);

    const Property *colour = product.property(QStringLiteral("1627207"));
    QVERIFY(colour);
    QCOMPARE(colour->name, QStringLiteral("颜色分类"));
    QVERIFY(colour->inSkus);
    QCOMPARE(colour->vids, (QStringList{QStringLiteral("-1001"), QStringLiteral("-1002")}));
    // 20021 appears only in cateProps, so it is not a sales property.
    QVERIFY(!product.property(QStringLiteral("20021"))->inSkus);
    // A pid with no known name gets "属性 " followed by the pid.
    QCOMPARE(product.property(QStringLiteral("122216816"))->name, QStringLiteral("属性 122216816"));

    // Names: the alias, else the custom value found by its vid under the damaged pid, else the vid.
    QCOMPARE(product.value({QStringLiteral("20509"), QStringLiteral("28313")})->name(), QStringLiteral("M"));
    QCOMPARE(product.value({QStringLiteral("1627207"), QStringLiteral("-1001")})->name(), QStringLiteral("dktl"));
    QCOMPARE(product.value({QStringLiteral("20021"), QStringLiteral("20213")})->name(), QStringLiteral("20213"));
    QCOMPARE(product.value({QStringLiteral("1627207"), QStringLiteral("-1002")})->picture, QStringLiteral("1128531_gn"));
    QCOMPARE(product.findValues(QStringLiteral("尺码"), QStringLiteral("S")),
             (QVector<ValueRef>{{QStringLiteral("20509"), QStringLiteral("28381")}}));
    // findValues also accepts the pid in place of a property name, and matches the custom value's
    // name.
    QCOMPARE(product.findValues(QStringLiteral("1627207"), QStringLiteral("gn")).size(), 1);

    QCOMPARE(product.inputs.size(), 3);
    QCOMPARE(product.inputs[0].pid, QStringLiteral("20000"));
    QCOMPARE(product.inputs[0].value, QStringLiteral("montbell"));

    // 4.x rows give a value's picture the kind 1.
    ListingTexts taobao4 = realItem();
    // With kind 1, the entry colour:1:0:1627207:-1001 ties its picture to -1001, while main
    // carries no pid:vid.
    taobao4.valuePictureKind = 1;
    taobao4.picture = QStringLiteral("main:0:0:|;colour:1:0:1627207:-1001|;");
    QCOMPARE(ParseProduct(taobao4).value({QStringLiteral("1627207"), QStringLiteral("-1001")})->picture,
             QStringLiteral("colour"));
}

void TestVariantModel::editsRewriteOnlyWhatChanged()
{
    ListingTexts texts = realItem();
    // "bad;" sits between the two skus, and its place is kept in the rewritten text.
    texts.skuProps = QStringLiteral("100.00:10::1627207:-1001;20509:28381;bad;100.00:20::1627207:-1002;20509:28381;");
    Product product = ParseProduct(texts);
    QCOMPARE(product.skuCount(), 2);
    product.setSkuPrice(1, QStringLiteral("110"));
    product.setSkuQuantity(1, QStringLiteral("50"));
    product.setSkuOuterId(1, QStringLiteral("A-2"));
    // The untouched first sku keeps its 100.00 price text; only the edited second entry is written
    // anew.
    QCOMPARE(product.writeSkuProps(),
             QStringLiteral("100.00:10::1627207:-1001;20509:28381;bad;110:50:A-2:1627207:-1002;20509:28381;"));
    QCOMPARE(product.writeCateProps(), texts.cateProps);
    QCOMPARE(product.writePicture(), texts.picture);
    QVERIFY(product.changed());
}

void TestVariantModel::removingAValueTakesItsSkusAndPictures()
{
    Product product = ParseProduct(realItem());
    // Removing -1001 drops both skus that hold it, its category entry and the picture entry tied
    // to it. The kind 1 entry 1128531_dktl stays, since it names no value.
    product.removeValue({QStringLiteral("1627207"), QStringLiteral("-1001")});
    QCOMPARE(product.skuCount(), 1);
    QCOMPARE(product.writeSkuProps(), QStringLiteral("1499:9999::1627207:-1002;20509:28381;"));
    QCOMPARE(product.writeCateProps(), QStringLiteral("20021:20213;122216816:20213;122216608:29923;1627207:-1002;"
                                                      "20509:28381;20509:28313;"));
    QCOMPARE(product.writePicture(), QStringLiteral("1128531_dktl:1:0:|;1128531_gn:1:1:|;"
                                                    "1128531_gn:2:0:1627207:-1002|http://img.example/gn.jpg;"));
    QCOMPARE(product.property(QStringLiteral("1627207"))->vids, QStringList{QStringLiteral("-1002")});
    QVERIFY(!product.value({QStringLiteral("1627207"), QStringLiteral("-1001")}));

    product.removeValue({QStringLiteral("20509"), QStringLiteral("28313")});
    // Removing 28313 also drops its alias, which leaves only S.
    QCOMPARE(product.writePropAlias(), QStringLiteral("20509:28381:S;"));
}

void TestVariantModel::addedValueCrossesTheOtherSalesProperties()
{
    ListingTexts texts;
    texts.cateProps = QStringLiteral("1627207:-1001;20509:28381;20509:28313;");
    texts.skuProps = QStringLiteral("99:1::1627207:-1001;20509:28381;89.5:2::1627207:-1001;20509:28313;");
    Product product = ParseProduct(texts);
    // -1001 is the only custom colour, and the added value gets -1002.
    const ValueRef added = product.addValue(QStringLiteral("1627207"), QStringLiteral("绿"));
    QCOMPARE(added.text(), QStringLiteral("1627207:-1002"));
    QCOMPARE(product.skuCount(), 4);
    // The new colour is crossed with both sizes. This appends two skus with quantity 0 and price
    // 89.5 after the existing entries.
    QCOMPARE(product.writeSkuProps(), texts.skuProps + QStringLiteral("89.5:0::1627207:-1002;20509:28381;"
                                                                      "89.5:0::1627207:-1002;20509:28313;"));
    QCOMPARE(product.writeCateProps(), texts.cateProps + QStringLiteral("1627207:-1002;"));
    // The name given to addValue is stored as an alias.
    QCOMPARE(product.writePropAlias(), QStringLiteral("1627207:-1002:绿;"));
    QCOMPARE(product.findValues(QStringLiteral("颜色分类"), QStringLiteral("绿")), QVector<ValueRef>{added});
}

void TestVariantModel::renamingAddsOrRewritesTheAlias()
{
    Product product = ParseProduct(realItem());
    // 28313 already has the alias M, which is rewritten in place; -1001 has none, so its alias is
    // appended.
    product.renameValue({QStringLiteral("20509"), QStringLiteral("28313")}, QStringLiteral("中号"));
    product.renameValue({QStringLiteral("1627207"), QStringLiteral("-1001")}, QStringLiteral("深蓝"));
    QCOMPARE(product.writePropAlias(), QStringLiteral("20509:28381:S;20509:28313:中号;1627207:-1001:深蓝;"));
    QCOMPARE(product.value({QStringLiteral("1627207"), QStringLiteral("-1001")})->name(), QStringLiteral("深蓝"));
    // Renaming touches only the alias column.
    QCOMPARE(product.writeSkuProps(), realItem().skuProps);
}

void TestVariantModel::propertyNamesComeFromTheTableAndTheSellersList()
{
    TempHome home;
    // The seller's list is read from the settings directory.
    QVERIFY(QDir().mkpath(home.home().settingsDir()));
    // A hand-made list in GB18030, as a Windows editor saves it.
    QVERIFY(TestFiles::write(QDir(home.home().settingsDir()).filePath(PropertyNames::listFileName()),
                             QByteArray("# mine\r\n122216816\t\xb7\xe7\xb8\xf1\r\n20509=\xb3\xdf\xc2\xeb\xa3\xa8\xc5\xae\xa3\xa9\r\nbad line\r\n")));
    const PropertyNames names = PropertyNames::forHome(home.home());
    QCOMPARE(names.nameOf(QStringLiteral("122216816")), QStringLiteral("风格"));
    QCOMPARE(names.nameOf(QStringLiteral("20509")), QStringLiteral("尺码（女）"));
    // 1627207 is absent from the list, so its name comes from the built-in table.
    QCOMPARE(names.nameOf(QStringLiteral("1627207")), QStringLiteral("颜色分类"));
    // An unknown pid falls back to "属性 " followed by the pid.
    QCOMPARE(names.nameOf(QStringLiteral("42")), QStringLiteral("属性 42"));
    // Names handed to ParseProduct replace the fallback name that readsTheRealItem sees.
    QCOMPARE(ParseProduct(realItem(), names).property(QStringLiteral("122216816"))->name, QStringLiteral("风格"));
}

void TestVariantModel::priceText_data()
{
    QTest::addColumn<double>("price");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 110.0 << QStringLiteral("110");
    QTest::newRow("tenths") << 109.9 << QStringLiteral("109.9");
    QTest::newRow("cents") << 99.95 << QStringLiteral("99.95");
    // As a double, 100.0 * 1.1 is 110.00000000000001, and the text must still read 110.
    QTest::newRow("float noise") << 100.0 * 1.1 << QStringLiteral("110");
}

void TestVariantModel::priceText()
{
    QFETCH(double, price);
    QFETCH(QString, text);
    QCOMPARE(SkuPriceText(price), text);
}

QTEST_GUILESS_MAIN(TestVariantModel)
#include "tst_variant_model.moc"
