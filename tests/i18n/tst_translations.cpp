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
QString qtOkButton() { return QCoreApplication::translate("QPlatformTheme", "OK"); }

struct CatalogMessage
{
    QString context;
    QString source;
    QString translation;
    bool finished = false;
};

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
    void cleanup() { InstallTranslations(InterfaceLanguage::Chinese); }

    void englishReplacesTheChineseTexts();
    void chineseGivesQtItsChineseTexts();
    void missingCatalogFallsBackToChinese();
    void noticeInTheChosenLanguage();
    void parsesLanguageCodes_data();
    void parsesLanguageCodes();
    void catalogIsCompleteAndConsistent();
};

void TestTranslations::englishReplacesTheChineseTexts()
{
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
    QCOMPARE(InstallTranslations(InterfaceLanguage::English, empty.path()), InterfaceLanguage::Chinese);
    QCOMPARE(CurrentInterfaceLanguage(), InterfaceLanguage::Chinese);
    QCOMPARE(exportCancelled(), QStringLiteral("导出已取消"));
    QCOMPARE(qtOkButton(), QStringLiteral("确定"));
}

void TestTranslations::noticeInTheChosenLanguage()
{
    const char *source = "界面语言将在下次启动岚石通时更换。";
    InstallTranslations(InterfaceLanguage::Chinese);
    QCOMPARE(TranslateInto(InterfaceLanguage::English, "LanguageMenu", source),
             QStringLiteral("The interface language changes the next time Rowshift starts."));
    InstallTranslations(InterfaceLanguage::English);
    QCOMPARE(TranslateInto(InterfaceLanguage::Chinese, "LanguageMenu", source), QString::fromUtf8(source));
}

void TestTranslations::parsesLanguageCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("language"); // -1: not a language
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
    if (parsed)
        QCOMPARE(ParseInterfaceLanguage(InterfaceLanguageCode(*parsed)), parsed);
}

// Every text has an English translation that keeps the source's placeholders and, for a
// command or a button, a mnemonic of its own.
void TestTranslations::catalogIsCompleteAndConsistent()
{
    QString error;
    const QList<CatalogMessage> messages = readCatalog(QStringLiteral(ROWSHIFT_TS), error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(messages.size() > 100);
    QStringList faults;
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

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
