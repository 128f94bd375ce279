/*
 * Turns stored values into the text of one export field. Number columns become bare digits, and
 * text columns are quoted so the stored quoting reads back unchanged. Spreadsheet fields are
 * quoted only when needed, and description files become single-line text with quotes doubled.
 */
#include "field_text.h"

#include "base/ansi_text.h"
#include "base/whole_file.h"

#include <QFileInfo>
#include <QLocale>
#include <cmath>

namespace {

QString doubleText(double value)
{
    // Zero, negative zero and NaN all print as 0.
    if (value == 0 || std::isnan(value))
        return QStringLiteral("0");
    const double magnitude = std::fabs(value);
    // Plain digits over the range prices and fees live in; exponents beyond it, as the tools write them.
    const char form = magnitude >= 1e-5 && magnitude < 1e15 ? 'f' : 'g';
    return QString::number(value, form, QLocale::FloatingPointShortest);
}

// A number column holding text (edited by hand) must still not break the line.
QString bareText(QString text)
{
    text.remove(QLatin1Char('\t')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QLatin1Char('"'));
    return text.trimmed();
}

} // namespace

QString NumberFieldText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        // Bool goes through toLongLong, so true prints 1 and false prints 0.
        return QString::number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return doubleText(value.toDouble());
    default:
        return bareText(value.toString());
    }
}

QString SpreadsheetField(const QString &value)
{
    const bool needsQuotes = value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"'))
        || value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')) || value != value.trimmed();
    if (!needsQuotes)
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString QuotedFieldText(const QString &value)
{
    const QChar quote = QLatin1Char('"');
    if (!value.contains(quote))
        return quote + value + quote;
    QString text;
    text.reserve(value.size() + 8);
    text += quote;
    // run counts the quotes since the last other character, and an odd run gets one more quote
    // when the next other character or the end arrives. For example, a"b becomes "a""b", while
    // a""b stays "a""b".
    int run = 0;
    for (const QChar c : value) {
        if (c == quote) {
            ++run;
        } else {
            if (run % 2)
                text += quote;
            run = 0;
        }
        text += c;
    }
    if (run % 2)
        text += quote;
    text += quote;
    return text;
}

bool ReadDescriptionFile(const QString &path, QString &text, QString &error, bool *missing)
{
    text.clear();
    // *missing starts false for any non-empty path and turns true only when the file is absent.
    if (missing)
        *missing = path.isEmpty();
    if (path.isEmpty())
        return true;
    QByteArray bytes;
    switch (ReadWholeFile(path, bytes, error)) {
    case FileRead::Missing:
        if (missing)
            *missing = true;
        return true;
    case FileRead::Failed:
        return false;
    case FileRead::Read:
        break;
    }
    text = DescriptionFieldText(bytes);
    return true;
}

QString DescriptionFieldText(const QByteArray &stored)
{
    QString content = AnsiText::decodeStored(stored);
    content.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QLatin1Char('\t'));
    content.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return content;
}
