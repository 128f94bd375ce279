/*
 * Collects, in a first pass over the rows, the extra fields stored with FormatTaobao4 and
 * FormatTaobao5 items, then lays out each row's values in that column order. forEachField decodes
 * one row and keys each field by its name and occurrence. addRow turns unseen keys into columns,
 * and rowFields matches a row's keys back to those columns.
 */
#include "extra_columns.h"

#include "csv/extra_fields.h"
#include "store/item_tables.h"

namespace {

QString keyOf(const QString &name, int occurrence)
{
    // The 0x1F character keeps name and count apart. A row with fields a, b, a yields keys a-0,
    // b-0 and a-1, so the second a gets its own column.
    return name + QChar(0x1F) + QString::number(occurrence);
}

} // namespace

ExtraColumns::ExtraColumns(FormatCode format)
    : m_format(format)
{
}

bool ExtraColumns::isOwnTaobao5Column(const QString &name)
{
    return name == QLatin1String("local_cid") || name == QLatin1String("navigation_type")
        || name == QLatin1String("user_name") || name == QLatin1String("syncStatus");
}

// Calls visit(field, key, own) for every field of a row that belongs to this export's layout.
template <typename Visit>
void ExtraColumns::forEachField(const QString &stored, Visit visit) const
{
    // Rows of any other export format give no fields. So do rows whose stored text fails to decode
    // and rows decoded under a different format code.
    if (stored.isEmpty() || (m_format != FormatTaobao4 && m_format != FormatTaobao5))
        return;
    ExtraFields fields;
    if (!DecodeExtraFields(stored, fields) || fields.formatCode != m_format)
        return;
    QHash<QString, int> seen;
    for (const ExtraField &field : fields.fields) {
        const int occurrence = seen[field.name]++;
        // Only the first occurrence of an own 5.x name counts as own; a second one becomes an
        // ordinary extra column.
        const bool own = m_format == FormatTaobao5 && occurrence == 0 && isOwnTaobao5Column(field.name);
        visit(field, keyOf(field.name, occurrence), own);
    }
}

void ExtraColumns::addRow(const QString &stored)
{
    forEachField(stored, [this](const ExtraField &field, const QString &key, bool own) {
        if (own || m_indexOf.contains(key))
            return;
        m_indexOf.insert(key, int(m_columns.size()));
        // A field that starts with a quote marks its column as quoted for every row. Rows without
        // that field then write an empty quoted field.
        m_columns.append({field.name, field.label.isEmpty() ? field.name : field.label,
                          field.raw.startsWith(QLatin1Char('"'))});
    });
}

QStringList ExtraColumns::rowFields(const QString &stored, QHash<QString, QString> *ownColumns) const
{
    QStringList result;
    if (m_columns.isEmpty() && !ownColumns)
        return result;
    // heldAt maps each column to its value's position in held, or -1 when this row has no value
    // for it. Keys the first pass never saw are dropped.
    QVector<int> heldAt(m_columns.size(), -1);
    QStringList held;
    forEachField(stored, [&](const ExtraField &field, const QString &key, bool own) {
        if (own) {
            if (ownColumns)
                ownColumns->insert(field.name, field.raw);
            return;
        }
        const int index = m_indexOf.value(key, -1);
        if (index >= 0) {
            heldAt[index] = int(held.size());
            held.append(field.raw);
        }
    });
    result.reserve(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i)
        result << (heldAt[i] >= 0 ? held.at(heldAt[i]) : (m_columns[i].quoted ? QStringLiteral("\"\"") : QString()));
    return result;
}
