// rowshift-cli show: one item with its variants.

#include "cli_commands.h"
#include "cli_support.h"

#include "edit/variant_edit.h"
#include "listing/property_names.h"
#include "store/catalog_connection.h"
#include "store/item_listing_rows.h"

#include <QCoreApplication>

namespace {

// Lists a property's values as "name (vid)", or as the bare vid when no name is found or the name
// equals the vid; for example, vid 28320 named 白色 prints "白色 (28320)".
QString valueList(const Product &product, const Property &property)
{
    QStringList values;
    for (const QString &vid : property.vids) {
        const PropertyValue *value = product.value({property.pid, vid});
        const QString name = value ? value->name() : vid;
        values << (name == vid ? vid : QStringLiteral("%1 (%2)").arg(name, vid));
    }
    return values.join(QStringLiteral(", "));
}

// Names one SKU as property:value pairs joined by spaces, falling back to the raw pid or vid for
// any the product cannot resolve.
QString skuValues(const Product &product, const Sku &sku)
{
    QStringList names;
    for (const ValueRef &ref : sku.values) {
        const Property *property = product.property(ref.pid);
        const PropertyValue *value = product.value(ref);
        names << (property ? property->name : ref.pid) + QLatin1Char(':') + (value ? value->name() : ref.vid);
    }
    return names.join(QLatin1Char(' '));
}

// Prints only the sections that have content: properties, user inputs (named through names by
// their pid), the SKU table, and the listing's problems with the offending entry in quotes.
void printProduct(QTextStream &out, const Product &product, const PropertyNames &names)
{
    if (!product.properties.isEmpty()) {
        out << QCoreApplication::translate("Cli", "属性") << '\n';
        // [规格] marks the properties that have inSkus set.
        for (const Property &property : product.properties)
            out << "  " << property.name << " (" << property.pid << ")" << (property.inSkus ? QCoreApplication::translate("Cli", " [规格]") : QString())
                << ": " << valueList(product, property) << '\n';
    }
    if (!product.inputs.isEmpty()) {
        out << QCoreApplication::translate("Cli", "用户输入") << '\n';
        for (const InputProperty &input : product.inputs)
            out << "  " << names.nameOf(input.pid) << " (" << input.pid << "): " << input.value << '\n';
    }
    if (product.hasSkus()) {
        out << QCoreApplication::translate("Cli", "规格") << '\t' << QCoreApplication::translate("Cli", "价格") << '\t' << QCoreApplication::translate("Cli", "数量") << '\t' << QCoreApplication::translate("Cli", "商家编码") << '\n';
        for (int i = 0; i < product.skuCount(); ++i) {
            const Sku &sku = product.sku(i);
            out << "  " << skuValues(product, sku) << '\t' << sku.price << '\t' << sku.quantity << '\t' << sku.outerId
                << '\n';
        }
    }
    if (!product.problems.isEmpty()) {
        out << QCoreApplication::translate("Cli", "问题") << '\n';
        for (const ListingProblem &problem : product.problems)
            out << "  " << problem.column << ": " << problem.message
                << (problem.entry.isEmpty() ? QString() : QStringLiteral(" “%1”").arg(problem.entry)) << '\n';
    }
}

} // namespace

// Takes exactly one argument, the item id. Any other count, or a non-number, leaves ok false and
// prints usage.
int runShow(const CliContext &context, const QStringList &args)
{
    bool ok = false;
    const qint64 bID = args.size() == 1 ? args[0].toLongLong(&ok) : 0;
    if (!ok)
        return usage(context, QString(), QStringLiteral("show ITEM"));
    CatalogConnection dm;
    if (!openStore(context, context.home, dm))
        return ExitFailure;
    const Outcome<ItemListingRow> read = ReadItemListingRow(dm, bID);
    if (!read.isDone()) {
        context.err << read.error() << Qt::endl;
        return ExitFailure;
    }
    const ItemListingRow &row = read.value();
    QTextStream &out = context.out;
    out << '#' << bID << ' ' << row.title << '\n';
    out << QCoreApplication::translate("Cli", "价格") << '\t' << row.price.toString() << '\n';
    out << QCoreApplication::translate("Cli", "数量") << '\t' << row.quantity.toString() << '\n';
    out << QCoreApplication::translate("Cli", "商家编码") << '\t' << row.code << '\n';
    const PropertyNames names = PropertyNames::forHome(context.home);
    // The variants come from parsing the row's listing texts with the home's property names, the
    // same names printProduct uses for the inputs.
    printProduct(out, ParseProduct(ListingTextsOf(row), names), names);
    out.flush();
    return ExitOk;
}
