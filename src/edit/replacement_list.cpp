/*
 * Turns replacement list text into ordered pairs and back: load reads a file through AnsiText and
 * hands its text to parse, which stops at the first malformed line; save writes each pair as old
 * text, TAB, new text and CR LF.
 */
#include "replacement_list.h"

#include "base/ansi_text.h"
#include "settings/list_file.h"

#include <QCoreApplication>
#include <QDir>

namespace ReplacementList {

bool parse(const QString &text, const QString &source, ReplacePairs &pairs, QString &error)
{
    // The pairs are emptied first, so after a failed parse they hold only the lines before the bad
    // one.
    pairs.clear();
    const QStringList lines = ListFiles::splitLines(text);
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        const QStringList parts = lines[i].split(QLatin1Char('\t'));
        // A line with no TAB, with two or more, or with an empty old text is refused; an empty new
        // text is allowed, so "abc\t" gives the pair ("abc", "").
        if (parts.size() != 2 || parts[0].isEmpty()) {
            error = QCoreApplication::translate("BatchEdit", "替换列表 %1 第 %2 行格式错误：应为“原文字<TAB>新文字”")
                        .arg(source)
                        .arg(i + 1);
            return false;
        }
        pairs.append({parts[0], parts[1]});
    }
    return true;
}

bool load(const QString &path, ReplacePairs &pairs, QString &error)
{
    QString text;
    if (!AnsiText::readForeignFile(path, &text, &error)) {
        error = QDir::toNativeSeparators(path) + QStringLiteral(": ") + error;
        return false;
    }
    return parse(text, QDir::toNativeSeparators(path), pairs, error);
}

bool save(const QString &path, const ReplacePairs &pairs, QString &error)
{
    QString text;
    for (const auto &pair : pairs)
        text += pair.first + QLatin1Char('\t') + pair.second + QStringLiteral("\r\n");
    return AnsiText::writeFile(path, text, &error);
}

} // namespace ReplacementList
