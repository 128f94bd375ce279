#pragma once

#include "base/shop_options.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// The extra columns of one export: the fields that items keep under header names their layout
// has no column for (see csv/extra_fields.h), written back after the layout's own columns by
// an export in the layout family they came from. Columns are found in a first pass over the
// rows, in first-seen order; a name that an item holds twice makes two columns.
class ExtraColumns
{
public:
    struct Column
    {
        QString name;
        QString label;   // 5.x line 3; the name when the file's line 3 gave none
        bool quoted;     // whether the file quoted the field: an item without it gets ""
    };

    explicit ExtraColumns(FormatCode format);

    // First pass: the stored extra fields of one row.
    void addRow(const QString &stored);
    const QVector<Column> &columns() const { return m_columns; }
    bool isEmpty() const { return m_columns.isEmpty(); }

    // A row's fields in column order (raw, as the file had them). ownColumns: 5.x fields
    // whose columns the layout has but the store lost on the way (local_cid, ...), by English name.
    QStringList rowFields(const QString &stored, QHash<QString, QString> *ownColumns) const;

    // 5.x English names that fill the layout's own columns instead of making extra ones.
    static bool isOwnTaobao5Column(const QString &name);

private:
    template <typename Visit>
    void forEachField(const QString &stored, Visit visit) const;

    FormatCode m_format;
    QVector<Column> m_columns;
    QHash<QString, int> m_indexOf; // name + occurrence
};
