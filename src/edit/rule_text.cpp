/*
 * Reads typed batch edit rules into EditOperation fields: the sign and number of a price or
 * quantity rule, and a value named alone or with its property.
 */
#include "rule_text.h"

bool ParseNumberRule(const QString &text, EditField field, EditOperation &op)
{
    // One sign and at least one more character are needed; "+" alone fails before op is touched.
    if (text.size() < 2)
        return false;
    const QChar sign = text[0];
    op.field = field;
    if (sign == QLatin1Char('='))
        op.kind = EditOperation::Set;
    else if (sign == QLatin1Char('+'))
        op.kind = EditOperation::Add;
    else if (sign == QLatin1Char('-'))
        op.kind = EditOperation::Subtract;
    else if (sign == QLatin1Char('*'))
        op.kind = EditOperation::Multiply;
    else
        return false;
    bool ok = false;
    // Field and kind are already set when the number fails, so op keeps them; "--3" fails because
    // the rest, -3, is negative.
    op.value = text.mid(1).toDouble(&ok);
    return ok && op.value >= 0;
}

void SetRuleValue(EditOperation &op, const QString &value)
{
    // The first colon splits: "尺码:XXL" gives property "尺码" and value "XXL", "a:b:c" gives property
    // "a" and value "b:c", and "XXL" an empty property.
    const qsizetype colon = value.indexOf(QLatin1Char(':'));
    op.property = colon < 0 ? QString() : value.left(colon);
    op.valueName = colon < 0 ? value : value.mid(colon + 1);
}

EditOperation VariantRule(EditOperation::Kind kind, const QString &value, const QString &text)
{
    EditOperation op;
    op.field = EditField::Variants;
    op.kind = kind;
    op.text = text;
    if (kind != EditOperation::SkuCodes)
        SetRuleValue(op, value);
    return op;
}

bool ParseValueNumberRule(const QString &value, const QString &expression, EditField field, EditOperation &op)
{
    SetRuleValue(op, value);
    return !op.valueName.isEmpty() && ParseNumberRule(expression, field, op);
}
