#pragma once

#include "base/shop_options.h"

#include <QString>
#include <QVector>

// Fields of a Taobao file under header names that its layout has no store column for (the
// columns newer assistants add, 4.x variants' 数字ID, a name given twice). They stay with
// their item in the column 附加字段 of BabyNewData, BabyData and BaseData, and an export in
// the same layout family writes them back after the layout's own columns.
//
// Stored form, lossless for any text: the first line is the format code of the file the
// fields came from (1 Taobao 4.x, 2 Taobao 5.x); then one line per field, in file order:
// name TAB label TAB raw field text, LF. name is the header name (5.x: line 2's English
// name), label the 5.x line-3 name (empty when unknown), raw the field as the file had it,
// quotes included. Inside the three parts "\" is written "\\", TAB "\t", LF "\n", CR "\r".

// The column that holds them.
QString ExtraFieldsColumn();

// Files from abroad (Shopify 5, WooCommerce 6) keep their unknown columns the same way, one
// field per row of the item that had a value (the item's first row: every unknown column),
// label the row's place in the item counting from 1, raw the decoded field. Beside them travels
// one field of the system's own under this name: the names of the item's properties that have
// no Taobao id ("pid:name;" entries, see listing/named_variants.h).
QString PropertyNamesField();

struct ExtraField
{
    QString name;
    QString label;
    QString raw;
};

struct ExtraFields
{
    FormatCode formatCode = FormatGeneric;
    QVector<ExtraField> fields;
};

// Builds the stored text of one item, field after field.
class ExtraFieldsBuilder
{
public:
    void clear() { m_text.clear(); }
    void add(FormatCode formatCode, const QString &name, const QString &label, const QString &raw);
    // The stored text, or an empty string when no field was added.
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// Reads a stored text; false (and nothing) for text not in the stored form.
bool DecodeExtraFields(const QString &text, ExtraFields &result);
