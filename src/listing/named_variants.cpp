/*
 * Builds the listing texts for a product with named properties and variants. Each property gets
 * the pid that names gives it, or a negative id of its own when unknown or already used; each
 * distinct value of a property gets a negative vid, numbered across all properties. For every sku,
 * skuProps holds price:quantity:outerId: followed by its pid:vid; pairs.
 */
#include "named_variants.h"

#include "property_names.h"

#include <QHash>
#include <QSet>

namespace {

QString entryText(const QString &text)
{
    // Semicolons separate entries, so one inside a text becomes a fullwidth semicolon.
    return QString(text).replace(QLatin1Char(';'), QChar(0xFF1B));
}

} // namespace

ListingTexts NamedVariantTexts(const QStringList &propertyNames, const QList<NamedSku> &skus,
                               const PropertyNames &names)
{
    ListingTexts texts;
    texts.valuePictureKind = 1;
    QStringList pids;
    int ownIds = 0;
    for (const QString &name : propertyNames) {
        QString pid = names.pidOf(name);
        if (pid.isEmpty() || pids.contains(pid)) {
            // Two unknown names get -1 and -2, and only such own ids are declared in
            // propertyNames.
            pid = QString::number(-(++ownIds));
            texts.propertyNames += pid + QLatin1Char(':') + entryText(name) + QLatin1Char(';');
        }
        pids << pid;
    }
    QList<QHash<QString, QString>> vids(pids.size()); // per property: value name -> vid
    int nextVid = 0;
    QSet<QString> pictured; // values of the first property that have their picture
    for (const NamedSku &sku : skus) {
        texts.skuProps += sku.price + QLatin1Char(':') + sku.quantity + QLatin1Char(':') + entryText(sku.outerId)
                          + QLatin1Char(':');
        for (int i = 0; i < pids.size(); ++i) {
            const QString value = sku.values.value(i);
            QString vid = vids[i].value(value);
            if (vid.isEmpty()) {
                // Vids count across properties: colour red -1, size S -2, colour blue -3.
                vid = QString::number(-(++nextVid));
                vids[i].insert(value, vid);
                const QString pair = pids[i] + QLatin1Char(':') + vid;
                texts.cateProps += pair + QLatin1Char(';');
                texts.propAlias += pair + QLatin1Char(':') + entryText(value) + QLatin1Char(';');
            }
            // Only the first property's values carry pictures, one per value, taken from the first
            // sku that gives one.
            if (i == 0 && !sku.picture.isEmpty() && !pictured.contains(vid)) {
                pictured.insert(vid);
                texts.picture += sku.picture + QStringLiteral(":1:0:") + pids[i] + QLatin1Char(':') + vid
                                 + QStringLiteral("|;");
            }
            texts.skuProps += pids[i] + QLatin1Char(':') + vid + QLatin1Char(';');
        }
    }
    return texts;
}
