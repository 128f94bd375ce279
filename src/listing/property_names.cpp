/*
 * Loads Taobao property names: builtIn reads the shipped table from the Qt resource once and keeps
 * it for the program's life. forHome copies that table and adds the seller's list file from the
 * home's settings folder, whose lines replace shipped names with the same id. addList parses list
 * text, and nameOf looks a name up with a readable fallback.
 */
#include "property_names.h"

#include "base/ansi_text.h"
#include "base/home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

const PropertyNames &PropertyNames::builtIn()
{
    static const PropertyNames names = [] {
        PropertyNames shipped;
        QFile file(QStringLiteral(":/listing/property_names.txt"));
        if (file.open(QIODevice::ReadOnly))
            shipped.addList(QString::fromUtf8(file.readAll()));
        return shipped;
    }();
    return names;
}

PropertyNames PropertyNames::forHome(const Home &home)
{
    PropertyNames names = builtIn();
    const QString path = QDir(home.settingsDir()).filePath(listFileName());
    QString text;
    if (QFile::exists(path) && AnsiText::readForeignFile(path, &text))
        names.addList(text);
    return names;
}

int PropertyNames::addList(const QString &text)
{
    // One pid of digits, one separator (TAB, blank, '=', ':' or the full-width '：') with blanks
    // around it, and the name trimmed of blanks: "1627207 = 颜色分类" gives 1627207 and 颜色分类.
    static const QRegularExpression line(QStringLiteral("^\\s*(\\d+)\\s*[\\t =:：]\\s*(.*?)\\s*$"));
    int added = 0;
    for (const QString &entry : text.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")))) {
        if (entry.trimmed().startsWith(QLatin1Char('#')))
            continue;
        const QRegularExpressionMatch m = line.match(entry);
        if (!m.hasMatch() || m.capturedView(2).isEmpty())
            continue;
        m_names.insert(m.captured(1), m.captured(2));
        ++added;
    }
    return added;
}

QString PropertyNames::nameOf(const QString &pid) const
{
    const auto it = m_names.constFind(pid);
    if (it != m_names.constEnd())
        return it.value();
    return QCoreApplication::translate("Listing", "属性 %1").arg(pid);
}
