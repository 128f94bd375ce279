/*
 * Packs extra fields into one text and reads them back. The first line holds the format code's
 * number. Each later line holds a name, a label and raw text, separated by tabs. Backslash, tab,
 * newline and CR are escaped so that they cannot break the line and tab layout. DecodeExtraFields
 * reverses this, and fails on a missing or unknown code or on a line with fewer than two tabs.
 */
#include "extra_fields.h"

namespace {

void appendEscaped(QString &out, const QString &part)
{
    for (const QChar c : part) {
        switch (c.unicode()) {
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        default: out += c; break;
        }
    }
}

QString unescaped(QStringView part)
{
    QString out;
    out.reserve(part.size());
    for (qsizetype i = 0; i < part.size(); ++i) {
        const QChar c = part[i];
        // A lone backslash at the very end is kept as it is. Any other escaped character, such as
        // a second backslash, yields that character itself.
        if (c != u'\\' || i + 1 == part.size()) {
            out += c;
            continue;
        }
        switch (part[++i].unicode()) {
        case u't': out += u'\t'; break;
        case u'n': out += u'\n'; break;
        case u'r': out += u'\r'; break;
        default: out += part[i]; break;
        }
    }
    return out;
}

} // namespace

QString PropertyNamesField()
{
    return QStringLiteral("rowshift:property names");
}

QString ExtraFieldsColumn()
{
    return QStringLiteral("附加字段");
}

void ExtraFieldsBuilder::add(FormatCode formatCode, const QString &name, const QString &label, const QString &raw)
{
    // Only the first add writes a format code; the code passed to later calls is not written.
    if (m_text.isEmpty())
        m_text = QString::number(formatCode) + QLatin1Char('\n');
    appendEscaped(m_text, name);
    m_text += QLatin1Char('\t');
    appendEscaped(m_text, label);
    m_text += QLatin1Char('\t');
    appendEscaped(m_text, raw);
    m_text += QLatin1Char('\n');
}

bool DecodeExtraFields(const QString &text, ExtraFields &result)
{
    result = ExtraFields();
    const qsizetype firstBreak = text.indexOf(QLatin1Char('\n'));
    // A result of zero or less means there is no line break, or the first line is empty, so there
    // is no format code.
    if (firstBreak <= 0)
        return false;
    bool ok = false;
    const std::optional<FormatCode> formatCode = FormatCodeFromNumber(QStringView(text).left(firstBreak).toInt(&ok));
    if (!ok || !formatCode)
        return false;
    ExtraFields fields;
    fields.formatCode = *formatCode;
    qsizetype start = firstBreak + 1;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        const QStringView line = QStringView(text).mid(start, end - start);
        const qsizetype tab1 = line.indexOf(u'\t');
        const qsizetype tab2 = tab1 < 0 ? -1 : line.indexOf(u'\t', tab1 + 1);
        // Every part is escaped, so the first two raw tabs are the separators. A line lacking
        // either one fails the whole decode.
        if (tab2 < 0)
            return false;
        fields.fields.append({unescaped(line.left(tab1)), unescaped(line.mid(tab1 + 1, tab2 - tab1 - 1)),
                              unescaped(line.mid(tab2 + 1))});
        start = end + 1;
    }
    result = std::move(fields);
    return true;
}
