// The check window's fix buttons: a fix runs as a batch edit, previewed first, and can be undone.
#include "app/checks/check_table.h"
#include "app/batch_edit/edit_jobs.h"
#include "dialog_fixture.h"
#include "testing/test_store.h"

#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QtTest>

namespace {

QString u(const char *text) { return QString::fromUtf8(text); }

QStringList rules(const CheckTable &table)
{
    QStringList values;
    for (int row = 0; row < table.model()->rowCount(); ++row)
        values << table.model()->index(row, CheckProblemModel::RuleColumn).data().toString();
    values.sort();
    return values;
}

QPushButton *fixButton(CheckProblemsWindow &window, const QString &rule)
{
    for (QPushButton *button : window.fixButtons())
        if (button->property("rule").toString() == rule && button->isVisible())
            return button;
    return nullptr;
}

// Every value of the item tables, to compare before a fix and after its undo.
QString itemsOf(CatalogConnection &dm)
{
    QString text;
    for (const char *table : {"BaseData", "BabyData"}) {
        QSqlQuery &q = dm.exec(QStringLiteral("select * from %1 order by bID").arg(QLatin1String(table)));
        while (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                text += q.value(i).toString() + QLatin1Char('\t');
        q.finish();
    }
    return text;
}

} // namespace

class TestCheckFixButtons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void buttonFixesItsProblems_data();
    void buttonFixesItsProblems();
};

void TestCheckFixButtons::buttonFixesItsProblems_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("title");   // the running shoe's new title, when given
    QTest::addColumn<QVariant>("price");  // its new price, when given
    QTest::newRow("title-too-long") << u("title-too-long") << u("透气跑步鞋").repeated(7) << QVariant();
    QTest::newRow("forbidden-word") << u("forbidden-word") << u("最好的透气跑步鞋") << QVariant();
    QTest::newRow("price-not-lowest-sku") << u("price-not-lowest-sku") << QString() << QVariant(250.0);
    QTest::newRow("quantity-not-sku-sum") << u("quantity-not-sku-sum") << QString() << QVariant();
}

// A fix button shows while the table holds its rule's problems; it previews the edit, runs it
// when the seller says 执行, checks again, and its undo brings the items back.
void TestCheckFixButtons::buttonFixesItsProblems()
{
    QFETCH(QString, rule);
    QFETCH(QString, title);
    QFETCH(QVariant, price);
    StoreFixture store(TestEngine::bringUp);
    const qint64 shoes = importExample(store, QStringLiteral("taobao5/男鞋.csv"), FormatTaobao4);
    QVERIFY(shoes > 0);
    if (!title.isEmpty()) {
        store.dm.exec(u("update BaseData set 商品名称=? where 商品名称=?"), {title, u("透气跑步鞋")}).finish();
        store.dm.exec(u("update BabyData set 宝贝名称=? where 宝贝名称=?"), {title, u("透气跑步鞋")}).finish();
    }
    if (price.isValid()) {
        store.dm.exec(u("update BaseData set 商品价格=? where 商品名称=?"), {price, u("透气跑步鞋")}).finish();
        store.dm.exec(u("update BabyData set 宝贝价格=? where 宝贝名称=?"), {price, u("透气跑步鞋")}).finish();
    }
    const QString original = itemsOf(store.dm);

    CheckProblemsWindow window(nullptr, store.dm, store.home(), shoes, CheckTarget::Taobao5);
    window.show();
    window.Recheck();
    const QStringList before = rules(*window.table());
    QVERIFY2(before.contains(rule), qPrintable(before.join(u(" "))));
    QPushButton *fix = fixButton(window, rule);
    QVERIFY(fix);
    QVERIFY(!window.undoFixButton()->isVisible());

    MessageBoxes::Script boxes;
    // 取消 in the preview changes nothing.
    bool previewed = false;
    onDialog<EditPreviewDialog>(boxes, [&](EditPreviewDialog &preview) {
        previewed = preview.changes()->rowCount() > 0;
        preview.reject();
    });
    fix->click();
    QVERIFY(previewed);
    QCOMPARE(itemsOf(store.dm), original);
    QCOMPARE(rules(*window.table()), before);

    onDialog<EditPreviewDialog>(boxes, [&](EditPreviewDialog &preview) { preview.applyButton()->click(); });
    fix->click();
    QCOMPARE(boxes.unhandledDialogs(), 0);
    QStringList expected = before;
    expected.removeAll(rule);
    QCOMPARE(rules(*window.table()), expected);
    QVERIFY(!fixButton(window, rule));
    QVERIFY(window.undoFixButton()->isVisible());

    boxes.answer(QMessageBox::Yes);
    window.undoFixButton()->click();
    QCOMPARE(itemsOf(store.dm), original);
    QCOMPARE(rules(*window.table()), before);
    QVERIFY(fixButton(window, rule));
}

QTEST_MAIN(TestCheckFixButtons)
#include "tst_check_fix_buttons.moc"
