/*
 * Edits variant rules as rows of a table and turns them into EditOperations. Each row holds a
 * combo box with the rule kind in the first column and text cells for the value and the argument.
 * addRule appends a row and the remove button drops the current one. operations reads the rows top
 * to bottom, parses and validates each, and stops at the first row that does not read.
 */
#include "app/batch_edit/variant_rules_box.h"

#include "edit/rule_text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column positions of the rule table, shared by addRule and operations.
enum Column { RuleColumn, ValueColumn, ArgumentColumn };

QString cellText(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    // A missing cell reads as an empty string, and text is trimmed at both ends.
    return item ? item->text().trimmed() : QString();
}

} // namespace

VariantRulesBox::VariantRulesBox(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VariantRulesBox"));
    // The table is made without a parent; the layout below reparents it to this widget.
    m_table = new QTableWidget(0, 3);
    m_table->setObjectName(QStringLiteral("tblVariantRules"));
    m_table->setHorizontalHeaderLabels({tr("规则"), tr("规格值（[属性:]值）"), tr("新名称 / 价格或数量（=V +V -V *F）/ 编码格式")});
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_add = new QPushButton(tr("添加规则"));
    m_add->setObjectName(QStringLiteral("btnAddVariantRule"));
    m_remove = new QPushButton(tr("删除规则"));
    m_remove->setObjectName(QStringLiteral("btnRemoveVariantRule"));
    connect(m_add, &QPushButton::clicked, this, [this] { addRule(RenameValue); });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        // With no current row, currentRow() is -1 and nothing is removed.
        if (m_table->currentRow() >= 0)
            m_table->removeRow(m_table->currentRow());
    });

    auto *hint = new QLabel(tr("规则按顺序作用于有规格（SKU）的商品。编码格式中 {code} 为商品的商家编码，{n} 为规格序号，{values} 为规格的值名称。"));
    hint->setWordWrap(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(m_table);
    layout->addLayout(buttons);
}

void VariantRulesBox::addRule(Rule rule, const QString &value, const QString &argument)
{
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    auto *kind = new QComboBox;
    kind->addItems({tr("值改名"), tr("删除值"), tr("值的价格"), tr("值的数量"), tr("规格商家编码")});
    // The combo index is the Rule value, so the item order above must follow the enum's order.
    // operations casts the index back to Rule.
    kind->setCurrentIndex(rule);
    m_table->setCellWidget(row, RuleColumn, kind);
    m_table->setItem(row, ValueColumn, new QTableWidgetItem(value));
    m_table->setItem(row, ArgumentColumn, new QTableWidgetItem(argument));
    m_table->setCurrentCell(row, ValueColumn);
}

bool VariantRulesBox::operations(QList<EditOperation> &result, QString &error) const
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const auto *kind = qobject_cast<const QComboBox *>(m_table->cellWidget(row, RuleColumn));
        const QString value = cellText(m_table, row, ValueColumn);
        const QString argument = cellText(m_table, row, ArgumentColumn);
        EditOperation op;
        bool readable = true;
        // A row without a combo box is read as a rename.
        switch (Rule(kind ? kind->currentIndex() : RenameValue)) {
        case RenameValue:
            op = VariantRule(EditOperation::RenameValue, value, argument);
            break;
        case RemoveValue:
            op = VariantRule(EditOperation::RemoveValue, value);
            break;
        case ValuePrice:
            readable = ParseValueNumberRule(value, argument, EditField::Price, op);
            break;
        case ValueQuantity:
            readable = ParseValueNumberRule(value, argument, EditField::Quantity, op);
            break;
        case SkuCodes:
            op = VariantRule(EditOperation::SkuCodes, QString(), argument);
            // A code rule has no value, and an empty pattern makes its row unreadable.
            readable = !argument.isEmpty();
            break;
        }
        // Validation runs only on a row that parsed. A parse failure may already have left a
        // message in error.
        if (readable)
            readable = ValidateOperation(op, error);
        if (!readable) {
            // Rows are counted from 1, so a bad third row reads 第 3 行, followed by the detail
            // after a colon. result keeps the operations of the earlier rows.
            error = tr("规格规则第 %1 行无效").arg(row + 1) + (error.isEmpty() ? QString() : QStringLiteral("：") + error);
            return false;
        }
        result << op;
    }
    return true;
}
