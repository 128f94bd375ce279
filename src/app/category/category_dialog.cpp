/*
 * Builds the dialog that asks for a category name next to a read-only import path, and accepts
 * only a name that is not blank after trimming.
 */
#include "app/category/category_dialog.h"

#include "app/widgets/message_boxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CategoryDialog::CategoryDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EditCatFrm"));
    setWindowTitle(tr("添加分类"));
    QFont f = font();
    // The families are tried in order, so a system without the first one falls back to the next.
    f.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("Noto Sans CJK SC")});
    f.setPixelSize(14);
    setFont(f);
    resize(650, 155);

    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("edtName"));
    m_urlEdit = new QLineEdit(this);
    m_urlEdit->setObjectName(QStringLiteral("edtUrl"));
    // The import path is shown only; the dialog never reads it back.
    m_urlEdit->setReadOnly(true);
    m_okButton = new QPushButton(tr("&Q确定"), this);
    m_okButton->setObjectName(QStringLiteral("btnOK"));
    // As the default button, OK is pressed by Enter, which also goes through confirm.
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(tr("&C取消"), this);
    m_cancelButton->setObjectName(QStringLiteral("btnCancel"));

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(tr("分类名称:"), this), 0, 0);
    fields->addWidget(m_nameEdit, 0, 1);
    fields->addWidget(new QLabel(tr("导入路径:"), this), 1, 0);
    fields->addWidget(m_urlEdit, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // OK runs confirm instead of accept, so a blank name cannot close the dialog.
    connect(m_okButton, &QPushButton::clicked, this, &CategoryDialog::confirm);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void CategoryDialog::setCategory(const QString &name, const QString &importPath)
{
    m_nameEdit->setText(name);
    m_urlEdit->setText(importPath);
}

QString CategoryDialog::name() const
{
    return m_nameEdit->text().trimmed();
}

void CategoryDialog::confirm()
{
    // A name of only spaces trims to empty. The user is told, focus returns to the name field, and
    // the dialog stays open.
    if (name().isEmpty()) {
        MessageBoxes::inform(this, windowTitle(), tr("分类名称不能为空..."));
        m_nameEdit->setFocus();
        return;
    }
    accept();
}
