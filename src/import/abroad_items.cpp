/*
 * Tells which of the two foreign layouts a header shows, then sends the records to the matching
 * reader. AbroadLayoutOfFile looks only at the raw first line, while ReadAbroadItems checks the
 * parsed header again against the layout the caller asked for.
 */
#include "abroad_items.h"

#include "abroad_fields.h"

#include "base/shop_options.h"

#include <QCoreApplication>
#include <QFile>

std::optional<FormatCode> AbroadLayoutOfHeader(const QStringList &header)
{
    // Names must match exactly, case included; a header holding both sets of columns counts as
    // Shopify.
    if (header.contains(QLatin1String("Handle")) && header.contains(QLatin1String("Title")))
        return FormatShopify;
    if (header.contains(QLatin1String("Type")) && header.contains(QLatin1String("Name"))
        && header.contains(QLatin1String("SKU")) && header.contains(QLatin1String("Parent")))
        return FormatWooCommerce;
    return std::nullopt;
}

std::optional<FormatCode> AbroadLayoutOfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // At most 64 KiB of the first line is read, and a UTF-8 byte order mark is dropped. The line
    // is split at every comma, and a name loses its quotes only when they wrap it whole.
    QByteArray line = file.readLine(64 * 1024);
    if (line.startsWith("\xEF\xBB\xBF"))
        line.remove(0, 3);
    const QStringList names = QString::fromUtf8(line.trimmed()).split(QLatin1Char(','));
    QStringList header;
    for (const QString &name : names)
        header << (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"'))
                       ? name.mid(1, name.size() - 2)
                       : name);
    return AbroadLayoutOfHeader(header);
}

Outcome<QList<AbroadItem>> ReadAbroadItems(const Rfc4180Records &records, FormatCode formatCode)
{
    // Empty records, a header of neither layout, or a header of the other layout all fail at
    // record 1.
    const std::optional<FormatCode> layout = records.isEmpty() ? std::nullopt : AbroadLayoutOfHeader(records.first());
    if (layout != formatCode) {
        const QString expected = formatCode == FormatShopify ? QStringLiteral("Shopify") : QStringLiteral("WooCommerce");
        return Outcome<QList<AbroadItem>>::failed(AbroadRowProblem(
            1, QCoreApplication::translate("Import", "标题行不是%1商品文件的标题行（Shopify要有Handle和Title列，"
                                                     "WooCommerce要有Type、SKU、Name和Parent列）")
                   .arg(expected)));
    }
    return *layout == FormatShopify ? ReadShopifyItems(records) : ReadWooCommerceItems(records);
}
