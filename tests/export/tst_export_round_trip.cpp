#include "export_fixture.h"
#include "testing/test_store.h"

#include "base/ansi_text.h"
#include "export/category_export.h"
#include "export/picture_export.h"
#include "import/single_import.h"
#include "store/item_tables.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

namespace {

QString u(const char *text) { return QString::fromUtf8(text); }

QString unquoted(const QString &field)
{
    return field.size() >= 2 && field.startsWith(QLatin1Char('"')) && field.endsWith(QLatin1Char('"'))
        ? field.mid(1, field.size() - 2)
        : field;
}

bool sameNumber(const QString &original, const QString &exported)
{
    bool a = false;
    bool b = false;
    const double x = unquoted(original).toDouble(&a);
    const double y = exported.toDouble(&b);
    return a && b && x == y && !exported.contains(QLatin1Char('"'));
}

// The field as the import normalises it and the writer gives it back.
QString expectedField(const QString &column, const QString &original)
{
    QString value = unquoted(original);
    if (column == u("店铺类目") && !value.isEmpty()) {
        if (!value.startsWith(QLatin1Char(',')))
            value.prepend(QLatin1Char(','));
        if (!value.endsWith(QLatin1Char(',')))
            value.append(QLatin1Char(','));
    } else if (column == u("宝贝属性") && !value.isEmpty() && !value.endsWith(QLatin1Char(';'))) {
        value.append(QLatin1Char(';'));
    } else if (column == u("宝贝描述")) {
        value.remove(QLatin1Char('\t')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    } else if (column.startsWith(u("图片")) && !value.isEmpty()) {
        value = FileNamePart(value);
    } else if (column == u("版本")) {
        value = u("拍拍助理2012 [100]");
    }
    return u("\"") + value + u("\"");
}

} // namespace

class TestExportRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void sameLayoutBack_data();
    void sameLayoutBack();
};

void TestExportRoundTrip::sameLayoutBack_data()
{
    QTest::addColumn<QString>("csv");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("headerLine");
    QTest::newRow("taobao 4.x") << u("taobao4/女装.csv") << int(FormatTaobao4) << 0;
    QTest::newRow("taobao 5.x") << u("taobao5/男鞋.csv") << int(FormatTaobao5) << 2;
    QTest::newRow("paipai") << u("paipai/数码.csv") << int(FormatPaipai) << 0;
}

void TestExportRoundTrip::sameLayoutBack()
{
    QFETCH(QString, csv);
    QFETCH(int, format);
    QFETCH(int, headerLine);
    const QString source = QStringLiteral(ROWSHIFT_EXAMPLES) + u("/") + csv;
    if (!QFileInfo::exists(source))
        QSKIP("example file missing");
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));

    SingleImportOptions import;
    import.filePath = source;
    import.formatCode = format == FormatPaipai ? FormatPaipai : FormatTaobao4;
    import.importPictures = true;
    import.pictureDir = source.left(source.size() - 4);
    qint64 cID = 0;
    QString error;
    QVERIFY2(ImportOneFile(f.dm(), f.home(), import, nullptr, cID, error), qPrintable(error));

    ExportOptions options;
    options.format = format;
    options.cID = cID;
    options.file = f.path(u("out/back.csv"));
    options.exportPictures = true;
    const ExportResult result = ExportSingleCategory(f.dm(), f.home(), options, nullptr, nullptr);
    QVERIFY2(result.status == ExportResult::Succeeded, qPrintable(result.error));

    const QList<QMap<QString, QString>> before = recordsByName(readShopFile(source), headerLine);
    const QList<QMap<QString, QString>> after = recordsByName(readShopFile(result.csvPath), headerLine);
    QCOMPARE(after.size(), before.size());
    const TableDef &table = ItemTableOfFormat(format);
    // 5.x columns that the store does not keep once the rows are in BabyData
    const QStringList notKept = {u("本地ID"), u("宝贝分类"), u("账户名称"), u("宝贝状态")};
    for (int r = 0; r < before.size(); ++r) {
        for (auto it = before[r].cbegin(); it != before[r].cend(); ++it) {
            const QString &column = it.key();
            const ColumnDef *def = table.column(column);
            if (!after[r].contains(column) || !def)
                continue; // a column of a longer header variant than the layout we write
            const QString written = after[r].value(column);
            const QString context = QStringLiteral("record %1, column %2: %3 became %4")
                                        .arg(r + 1).arg(column, it.value(), written);
            const bool numeric = def->type == ColumnType::Integer || def->type == ColumnType::Decimal;
            if (format == FormatTaobao5 && notKept.contains(column))
                QVERIFY2(written == (numeric ? QString() : u("\"\"")), qPrintable(context));
            else if (format == FormatPaipai && column == u("商品详情"))
                continue; // compared by the file it names, below
            else if (numeric)
                QVERIFY2(sameNumber(it.value(), written) || (unquoted(it.value()).isEmpty() && written.isEmpty()),
                         qPrintable(context));
            else
                QVERIFY2(written == expectedField(column, it.value()), qPrintable(context));
        }
    }

    // the pictures and description files travel back beside the file, byte for byte
    const QString pictures = f.path(u("out/back"));
    for (const QFileInfo &file : QDir(import.pictureDir).entryInfoList(QDir::Files)) {
        const bool description = file.suffix() == u("htm");
        if (description && format != FormatPaipai)
            continue;
        QCOMPARE(TestFiles::read(pictures + u("/") + file.fileName()), TestFiles::read(file.filePath()));
    }
}

QTEST_GUILESS_MAIN(TestExportRoundTrip)
#include "tst_export_round_trip.moc"
