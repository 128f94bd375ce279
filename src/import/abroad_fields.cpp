/*
 * Supports importing rows from foreign shop files. AbroadFields maps column names to their first
 * position and copies the values of unrecognised columns into extra fields. Free functions check
 * price and stock text, take a picture's file name from its address, roll variants up into the
 * item's price and stock, and format a message for a problem row.
 */
#include "abroad_fields.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QUrl>

AbroadFields::AbroadFields(const QStringList &header, FormatCode formatCode)
    : m_header(header), m_format(formatCode)
{
    // A repeated column name keeps its first position.
    for (int i = 0; i < header.size(); ++i)
        if (!m_index.contains(header.at(i)))
            m_index.insert(header.at(i), i);
}

void AbroadFields::keepUnknown(ExtraFieldsBuilder &extras, const QStringList &record, int place) const
{
    for (int i = 0; i < m_header.size() && i < record.size(); ++i) {
        // Columns in m_known are skipped; from place 2 on, empty values are skipped too, so only
        // the first place keeps blanks. The loop stops at the shorter of header and record.
        if (m_known.contains(m_header.at(i)) || (place > 1 && record.at(i).isEmpty()))
            continue;
        extras.add(m_format, m_header.at(i), QString::number(place), record.at(i));
    }
}

bool CheckAbroadPrice(const QString &text, QString &reason)
{
    // Accepts digits with an optional decimal part, such as "12.50"; "1,200", "$5" and "-3" fail,
    // and an empty price passes.
    static const QRegularExpression price(QStringLiteral("^\\d+(\\.\\d+)?$"));
    if (text.isEmpty() || price.match(text).hasMatch())
        return true;
    reason = QCoreApplication::translate("Import", "价格“%1”不是数字（不能带货币符号或千位分隔符）").arg(text);
    return false;
}

bool CheckAbroadQuantity(const QString &text, QString &normalised, QString &reason)
{
    // An empty quantity becomes "0"; a negative whole number is accepted but set to "0" (for
    // example "-4"), while "3.5" fails.
    static const QRegularExpression whole(QStringLiteral("^-?\\d+$"));
    if (text.isEmpty()) {
        normalised = QStringLiteral("0");
        return true;
    }
    if (!whole.match(text).hasMatch()) {
        reason = QCoreApplication::translate("Import", "库存“%1”不是整数").arg(text);
        return false;
    }
    normalised = text.startsWith(QLatin1Char('-')) ? QStringLiteral("0") : text;
    return true;
}

QString PictureNameOfAddress(const QString &address)
{
    const QUrl url(address.trimmed());
    // An address with a scheme is parsed as a URL and its decoded path used, which drops any
    // query; other text is taken as a path, so "a/b/c.jpg" gives "c.jpg", and text without a slash
    // is returned whole.
    const QString path = url.isValid() && !url.scheme().isEmpty() ? url.path(QUrl::FullyDecoded) : address.trimmed();
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

void SumUpVariants(AbroadItem &item)
{
    if (item.variants.isEmpty())
        return;
    QString lowest;
    qint64 total = 0;
    for (const AbroadVariant &variant : std::as_const(item.variants)) {
        // Prices are compared as numbers but kept as their text, and empty ones are ignored, so
        // the item's price stays empty when every variant's is. Quantities are summed with
        // toLongLong, which counts unparsable text as 0.
        if (!variant.price.isEmpty() && (lowest.isEmpty() || variant.price.toDouble() < lowest.toDouble()))
            lowest = variant.price;
        total += variant.quantity.toLongLong();
    }
    item.price = lowest;
    item.quantity = QString::number(total);
}

QString AbroadRowProblem(qint64 record, const QString &reason)
{
    // The message puts the record number before the reason.
    return QCoreApplication::translate("Import", "第%1行：%2").arg(record).arg(reason);
}
