// The export dialog's Shopify and WooCommerce layouts, driven as a seller drives them.

#include "app/export/export_dialog.h"
#include "app/category/category_tree.h"
#include "app/widgets/dialog_widgets.h"
#include "csv/rfc4180_reader.h"
#include "dialogs/dialog_fixture.h"
#include "export/category_export.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

// Positions of the two layouts in the dialog's file-format combo. They are used to select a layout
// and later to check that it was remembered.
constexpr int kShopifyIndex = 4;
constexpr int kWooCommerceIndex = 5;

// An unreadable or non-RFC-4180 file gives no records, so the size check fails before first() is
// called on an empty list.
Rfc4180Records recordsOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const Outcome<Rfc4180Records> read = ReadRfc4180(file.readAll());
    return read.isDone() ? read.value() : Rfc4180Records{};
}

// Selects the entry whose category id matches. With no match the selection stays as it was; with
// several, the last one wins.
void chooseCategory(QComboBox *combo, qint64 cID)
{
    for (int i = 0; i < combo->count(); ++i)
        if (ComboCategory(combo, i).cID == cID)
            combo->setCurrentIndex(i);
}

} // namespace

class TestProductFileDialog : public QObject
{
    Q_OBJECT
private slots:
    void exportsWithTheSellersSettings_data();
    void exportsWithTheSellersSettings();
};

// Each row pairs a layout's combo index with the column its exported file must begin with.
void TestProductFileDialog::exportsWithTheSellersSettings_data()
{
    QTest::addColumn<int>("typeIndex");
    QTest::addColumn<QString>("firstColumn");
    QTest::newRow("Shopify") << kShopifyIndex << QStringLiteral("Handle");
    QTest::newRow("WooCommerce") << kWooCommerceIndex << QStringLiteral("ID");
}

void TestProductFileDialog::exportsWithTheSellersSettings()
{
    QFETCH(int, typeIndex);
    QFETCH(QString, firstColumn);
    Desk desk;
    // The id of the category imported from the example, picked in the dialog below.
    const qint64 dress = importExample(desk.store, QStringLiteral("taobao4/女装.csv"), FormatTaobao4);
    QVERIFY(desk.start());
    const QString file = desk.home(QStringLiteral("out/abroad"));
    MessageBoxes::Script boxes;
    boxes.answer(QMessageBox::No); // do not open the folder
    // The script runs once the action below opens the dialog: it fills in the settings, exports,
    // then closes the dialog.
    onDialog<ExportDialog>(boxes, [&](ExportDialog &dlg) {
        auto *box = dlg.findChild<QGroupBox *>(QStringLiteral("gbProductFile"));
        QVERIFY(box);
        dlg.m_pages->setCurrentIndex(0);
        // Index 0 is neither of the two layouts, so the product-file box must be disabled before
        // the switch.
        dlg.m_fileFormatCombo->setCurrentIndex(0);
        QVERIFY2(!box->isEnabled(), "the box is for Shopify and WooCommerce only");
        dlg.m_fileFormatCombo->setCurrentIndex(typeIndex);
        QVERIFY(box->isEnabled());
        chooseCategory(dlg.m_categoryCombo, dress);
        dlg.m_fileEdit->setText(file);
        dlg.m_filePicturesCheck->setChecked(true);
        dlg.findChild<QLineEdit *>(QStringLiteral("edtImageBaseUrl"))->setText(QStringLiteral("https://img.example.com/p/"));
        dlg.findChild<QLineEdit *>(QStringLiteral("edtVendor"))->setText(QStringLiteral("岚石小店"));
        dlg.m_exportButton->click();
        dlg.m_cancelButton->click();
    });
    desk.trigger("actExportDat");
    // Exactly one message box may appear: the success question, answered No above.
    QCOMPARE(boxes.texts(), QStringList{ExportSucceededQuestion()});

    // The export adds ".csv" to the name typed into the file field.
    const Rfc4180Records records = recordsOf(file + QStringLiteral(".csv"));
    QVERIFY2(records.size() > 3, "a strict RFC 4180 file with a header and the three items");
    QCOMPARE(records.first().first(), firstColumn);
    QString all;
    // Joins every data row, header skipped, so the checks below can search all fields at once.
    for (const QStringList &record : records.mid(1))
        all += record.join(QLatin1Char('\n'));
    QVERIFY(all.contains(QStringLiteral("https://img.example.com/p/")));
    // The vendor is checked only for Shopify; the WooCommerce layout is not required to carry it.
    if (typeIndex == kShopifyIndex)
        QVERIFY(all.contains(QStringLiteral("岚石小店")));

    // the dialog remembers the address, the shop and the layout
    QVERIFY(desk.restart());
    // After the restart the reopened dialog must show the layout, base address and vendor chosen
    // in the first run.
    onDialog<ExportDialog>(boxes, [&](ExportDialog &dlg) {
        QCOMPARE(dlg.m_fileFormatCombo->currentIndex(), typeIndex);
        QCOMPARE(dlg.findChild<QLineEdit *>(QStringLiteral("edtImageBaseUrl"))->text(),
                 QStringLiteral("https://img.example.com/p/"));
        QCOMPARE(dlg.findChild<QLineEdit *>(QStringLiteral("edtVendor"))->text(), QStringLiteral("岚石小店"));
        dlg.m_cancelButton->click();
    });
    // Opens the dialog again so the script above can run.
    desk.trigger("actExportDat");
}

QTEST_MAIN(TestProductFileDialog)
#include "tst_product_file_dialog.moc"
