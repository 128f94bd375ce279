/*
 * Checks the translation layer without a window. Installing English or Chinese swaps both the
 * program's catalog and Qt's, and a missing English catalog falls back to Chinese. It also checks
 * that language codes parse and that counts pick their plural form. catalogIsCompleteAndConsistent
 * reads the .ts catalog as XML through readCatalog and placeholders and checks every message's
 * translation. cleanup reinstalls Chinese after each test so each one starts from the same
 * translators.
 */
#include "i18n/translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// A text of a core library and one of Qt's own, read the way the programs read them.
QString exportCancelled() { return QCoreApplication::translate("Export", "导出已取消"); }
// Qt looks up its standard button texts in the QPlatformTheme context, so this text shows whether
// Qt's own catalog is installed.
QString qtOkButton() { return QCoreApplication::translate("QPlatformTheme", "OK"); }

// One message of the .ts catalog. finished is true only when the translation element has no type
// attribute, so an unfinished translation, or one marked any other way, counts as not done.
struct CatalogMessage
{
    QString context;
    QString source;
    QString translation;
    bool finished = false;
};

// Streams the catalog in .ts order. Each name element sets the context for the messages after it,
// and each message element appends an entry; the source and translation that follow fill that last
// entry. A file that cannot be opened gives an empty list and sets error. An XML error sets error
// but keeps the messages read so far.
QList<CatalogMessage> readCatalog(const QString &path, QString &error)
{
    QList<CatalogMessage> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            messages.append({context, QString(), QString(), false});
        } else if (xml.name() == QLatin1String("source")) {
            messages.last().source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            messages.last().finished = type.isEmpty();
            // A text with %n holds one numerusform per plural form.
            messages.last().translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    if (xml.hasError())
        error = xml.errorString();
    return messages;
}

// Collects the distinct %digits and %n markers as a set, so order and repeats do not matter: "%1
// of %2, %1" gives {%1, %2}, and "%10" is one marker, not %1.
QSet<QString> placeholders(const QString &text)
{
    static const QRegularExpression marker(QStringLiteral("%(\\d+|n)"));
    QSet<QString> found;
    for (auto it = marker.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured());
    return found;
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    // Reinstalls Chinese after every test, so the next one starts with the default translators.
    void cleanup() { InstallTranslations(InterfaceLanguage::Chinese); }

    void englishReplacesTheChineseTexts();
    void chineseGivesQtItsChineseTexts();
    void missingCatalogFallsBackToChinese();
    void noticeInTheChosenLanguage();
    void parsesLanguageCodes_data();
    void parsesLanguageCodes();
    void catalogIsCompleteAndConsistent();
    void countsTakeTheirPluralForm_data();
    void countsTakeTheirPluralForm();
};

void TestTranslations::englishReplacesTheChineseTexts()
{
    // The return value is the language actually installed, compared here with the one asked for.
    QCOMPARE(InstallTranslations(InterfaceLanguage::English), InterfaceLanguage::English);
    QCOMPARE(CurrentInterfaceLanguage(), InterfaceLanguage::English);
    QCOMPARE(exportCancelled(), QStringLiteral("Export cancelled"));
    QCOMPARE(qtOkButton(), QStringLiteral("OK")); // the Chinese Qt catalog is not left installed
}

void TestTranslations::chineseGivesQtItsChineseTexts()
{
    InstallTranslations(InterfaceLanguage::English);
    QCOMPARE(InstallTranslations(InterfaceLanguage::Chinese), InterfaceLanguage::Chinese);
    QCOMPARE(exportCancelled(), QStringLiteral("导出已取消")); // the English catalog is gone
    QCOMPARE(qtOkButton(), QStringLiteral("确定"));
}

void TestTranslations::missingCatalogFallsBackToChinese()
{
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no English catalog")));
    // The second argument is the folder searched for catalogs. An empty temporary folder holds
    // none, so English is refused and Chinese stays, Qt's catalog included. ignoreMessage also
    // requires the warning to appear.
    QCOMPARE(InstallTranslations(InterfaceLanguage::English, empty.path()), InterfaceLanguage::Chinese);
    QCOMPARE(CurrentInterfaceLanguage(), InterfaceLanguage::Chinese);
    QCOMPARE(exportCancelled(), QStringLiteral("导出已取消"));
    QCOMPARE(qtOkButton(), QStringLiteral("确定"));
}

void TestTranslations::noticeInTheChosenLanguage()
{
    const char *source = "界面语言将在下次启动岚石通时更换。";
    InstallTranslations(InterfaceLanguage::Chinese);
    // TranslateInto translates into the named language whatever is installed: into English while
    // Chinese is installed, and back to the Chinese source unchanged while English is installed.
    QCOMPARE(TranslateInto(InterfaceLanguage::English, "LanguageMenu", source),
             QStringLiteral("The interface language changes the next time Rowshift starts."));
    InstallTranslations(InterfaceLanguage::English);
    QCOMPARE(TranslateInto(InterfaceLanguage::Chinese, "LanguageMenu", source), QString::fromUtf8(source));
}

void TestTranslations::parsesLanguageCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("language"); // -1: not a language
    // Codes are trimmed and matched without regard to case, and a region after _ or - is ignored.
    // Other languages, the empty string and a bare prefix give no value.
    QTest::newRow("zh") << QStringLiteral("zh") << int(InterfaceLanguage::Chinese);
    QTest::newRow("zh_CN") << QStringLiteral("zh_CN") << int(InterfaceLanguage::Chinese);
    QTest::newRow("zh-cn") << QStringLiteral("zh-cn") << int(InterfaceLanguage::Chinese);
    QTest::newRow("en") << QStringLiteral("en") << int(InterfaceLanguage::English);
    QTest::newRow("EN_us with blanks") << QStringLiteral(" EN_us ") << int(InterfaceLanguage::English);
    QTest::newRow("empty") << QString() << -1;
    QTest::newRow("other language") << QStringLiteral("fr") << -1;
    QTest::newRow("prefix only") << QStringLiteral("e") << -1;
}

void TestTranslations::parsesLanguageCodes()
{
    QFETCH(QString, code);
    QFETCH(int, language);
    const auto parsed = ParseInterfaceLanguage(code);
    QCOMPARE(parsed ? int(*parsed) : -1, language);
    // Round trip: the code that InterfaceLanguageCode gives for a language parses back to the same
    // language.
    if (parsed)
        QCOMPARE(ParseInterfaceLanguage(InterfaceLanguageCode(*parsed)), parsed);
}

// Every text has an English translation that keeps the source's placeholders and, for a
// command or a button, a mnemonic of its own.
void TestTranslations::catalogIsCompleteAndConsistent()
{
    QString error;
    // ROWSHIFT_TS is the catalog path given as a macro. The size check stops an empty or wrongly
    // read catalog from passing with nothing to check.
    const QList<CatalogMessage> messages = readCatalog(QStringLiteral(ROWSHIFT_TS), error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(messages.size() > 100);
    QStringList faults;
    // Each message reports at most its first fault, in the order untranslated, placeholders,
    // mnemonic, and all faults are joined into one failure. The mnemonic rule compares counts of
    // &, so an escaped && counts as two on both sides.
    for (const CatalogMessage &m : messages) {
        const QString where = m.context + QStringLiteral(": ") + m.source;
        if (!m.finished || m.translation.trimmed().isEmpty())
            faults << QStringLiteral("untranslated ") + where;
        else if (placeholders(m.source) != placeholders(m.translation))
            faults << QStringLiteral("placeholders differ ") + where;
        else if (m.source.count(QLatin1Char('&')) != m.translation.count(QLatin1Char('&')))
            faults << QStringLiteral("mnemonic differs ") + where;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestTranslations::countsTakeTheirPluralForm_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("one");
    QTest::addColumn<QString>("three");
    // Each row gives a catalog context, its Chinese source with %n, and the English expected for
    // the counts 1 and 3.
    QTest::newRow("check summary") << "Checks" << "检查了 %n 个宝贝：" << "Checked 1 item: " << "Checked 3 items: ";
    QTest::newRow("edit summary, spaced") << "BatchEdit" << "（%n 个商品）" << " (1 item)" << " (3 items)";
    QTest::newRow("export shortfall") << "Export" << "%n张图片不在图片库中，没有导出"
                                      << "1 picture was not in the picture store and was not exported"
                                      << "3 pictures were not in the picture store and were not exported";
    QTest::newRow("copy summary") << "Cli" << "已复制 %n 个分类、" << "Copied 1 category, " << "Copied 3 categories, ";
    QTest::newRow("linked out") << "Import" << "%n 个图片或描述文件链接到其文件夹之外，未读取。"
                                << "1 picture or description file links out of its folder and was not read."
                                << "3 picture or description files link out of their folder and were not read.";
}

// A count in English takes the singular for one and the plural otherwise; in Chinese the
// number simply stands in the text.
void TestTranslations::countsTakeTheirPluralForm()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, one);
    QFETCH(QString, three);
    // The UTF-8 bytes are kept in named arrays, so the constData pointers stay valid through the
    // translate calls.
    const QByteArray c = context.toUtf8();
    const QByteArray s = source.toUtf8();
    QCOMPARE(InstallTranslations(InterfaceLanguage::English), InterfaceLanguage::English);
    QCOMPARE(QCoreApplication::translate(c.constData(), s.constData(), nullptr, 1), one);
    QCOMPARE(QCoreApplication::translate(c.constData(), s.constData(), nullptr, 3), three);
    InstallTranslations(InterfaceLanguage::Chinese);
    // With Chinese installed, the source is the text shown, and translate replaces %n with the
    // count itself: the source with %n turned into 3.
    QCOMPARE(QCoreApplication::translate(c.constData(), s.constData(), nullptr, 3), QString(source).replace(QStringLiteral("%n"), QStringLiteral("3")));
}

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
