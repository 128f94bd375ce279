#pragma once

#include <QHash>
#include <QString>

class Home;

// Names of Taobao's property ids (1627207 颜色分类, 20509 尺码, …): a small table shipped with
// the program, extended by the seller's list file PropertyNames.txt in the settings folder.
// A list line is "pid name" (a TAB, a blank, "=" or ":" between them); empty lines and lines
// starting with "#" are skipped. A seller's line overrides the shipped name.
class PropertyNames
{
public:
    // The shipped table only.
    static const PropertyNames &builtIn();
    // The shipped table with the home's list file, when it has one.
    static PropertyNames forHome(const Home &home);
    static QString listFileName() { return QStringLiteral("PropertyNames.txt"); }

    // Adds the lines of a list text; returns how many names it added.
    int addList(const QString &text);
    // The name of pid, else "属性 pid".
    QString nameOf(const QString &pid) const;
    bool knows(const QString &pid) const { return m_names.contains(pid); }
    // The id that the name belongs to, else an empty string.
    QString pidOf(const QString &name) const { return m_names.key(name); }

private:
    QHash<QString, QString> m_names;
};
