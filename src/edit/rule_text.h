#pragma once

#include "edit_operation.h"

#include <QString>

// Batch edit rules as a seller types them, on the command line and in the batch edit dialog alike.

// A number rule: "=V" sets, "+V" adds, "-V" subtracts, "*F" multiplies (V, F not negative).
// False when the text is none of these; the rest of op is left as it was.
bool ParseNumberRule(const QString &text, EditField field, EditOperation &op);

// "尺码:XXL" or "XXL": a value by its name, of the property named or numbered before the colon.
void SetRuleValue(EditOperation &op, const QString &value);

// A variant rule (RenameValue, RemoveValue, SkuCodes) on a value typed as SetRuleValue reads it.
EditOperation VariantRule(EditOperation::Kind kind, const QString &value, const QString &text = QString());

// A price or quantity rule limited to the SKUs of one value ("尺码:XXL", "+10"); false when
// either part does not read.
bool ParseValueNumberRule(const QString &value, const QString &expression, EditField field, EditOperation &op);
