#pragma once

#include "edit/edit_operation.h"

#include <QList>
#include <QWidget>

class QPushButton;
class QTableWidget;

// The 规格 page of the batch edit dialog: rules on the items' variants, one a row, read the way
// the command line reads them: rename a value, remove a value, set or change the price or
// stock of one value's SKUs ("尺码:XXL", "+10"), set the SKUs' outer ids from a pattern.
class VariantRulesBox : public QWidget
{
    Q_OBJECT
public:
    enum Rule { RenameValue, RemoveValue, ValuePrice, ValueQuantity, SkuCodes };

    explicit VariantRulesBox(QWidget *parent = nullptr);

    QTableWidget *rules() const { return m_table; }
    void addRule(Rule rule, const QString &value = QString(), const QString &argument = QString());

    // The rules' operations in their order; false with a message naming the row that does not read.
    bool operations(QList<EditOperation> &result, QString &error) const;

private:
    QTableWidget *m_table = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
};
