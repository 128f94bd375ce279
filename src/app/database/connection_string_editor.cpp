/*
 * Dialog that splits a connection string into driver, database, host, port, user and password
 * fields and joins them back. The constructor parses the string once to fill the fields.
 * connectionString() rebuilds the text from whatever the fields hold when it is called, so a
 * caller reads it after the dialog is accepted.
 */
#include "app/database/connection_string_editor.h"

#include "app/database/connection_source.h"
#include "app/widgets/dialog_widgets.h"
#include "app/widgets/file_dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QPushButton>
#include <QSqlDatabase>
#include <QVBoxLayout>

ConnectionStringEditor::ConnectionStringEditor(QWidget *parent, const QString &connectionString)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ConnStrFrm"));
    setWindowTitle(tr("连接字符串"));
    setFont(DialogFont(14));

    const ConnectionFields fields = ParseConnectionFields(connectionString);
    m_driverCombo = new QComboBox(this);
    m_driverCombo->setObjectName(QStringLiteral("cbbDriver"));
    // Editable, so a driver outside QSqlDatabase::drivers() can still be typed or kept from the
    // parsed string.
    m_driverCombo->setEditable(true);
    m_driverCombo->addItems(QSqlDatabase::drivers());
    // setCurrentText shows the parsed driver even when the list has no such entry.
    m_driverCombo->setCurrentText(fields.driver);
    m_databaseEdit = new ButtonEdit(QStringLiteral("edtDatabase"), this);
    m_databaseEdit->setText(fields.database);
    // Makes a named line edit, owned by the dialog, that starts with the parsed value.
    const auto field = [this](const char *name, const QString &text) {
        auto *edit = new QLineEdit(text, this);
        edit->setObjectName(QString::fromLatin1(name));
        return edit;
    };
    m_hostEdit = field("edtHost", fields.host);
    m_portEdit = field("edtPort", fields.port);
    // Only whole numbers from 0 to 65535 can be typed, though the field may still be left empty.
    m_portEdit->setValidator(new QIntValidator(0, 65535, m_portEdit));
    m_userEdit = field("edtUser", fields.user);
    m_passwordEdit = field("edtPassword", fields.password);
    m_passwordEdit->setEchoMode(QLineEdit::Password);

    m_okButton = new QPushButton(tr("&Q确定"), this);
    m_okButton->setObjectName(QStringLiteral("btnOK"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(tr("&C取消"), this);
    m_cancelButton->setObjectName(QStringLiteral("btnCancel"));

    auto *form = new QFormLayout;
    form->addRow(tr("驱动(Driver):"), m_driverCombo);
    form->addRow(tr("数据库(Database):"), m_databaseEdit);
    form->addRow(tr("主机(Host):"), m_hostEdit);
    form->addRow(tr("端口(Port):"), m_portEdit);
    form->addRow(tr("用户(User):"), m_userEdit);
    form->addRow(tr("密码(Password):"), m_passwordEdit);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Widens the window while keeping the height the layout gives it.
    resize(520, height());

    connect(m_databaseEdit, &ButtonEdit::buttonClicked, this, [this] {
        // Starts from the current database text; a cancelled chooser returns empty and leaves the
        // field as it was.
        const QString chosen = FileDialogs::openFile(this, tr("选择数据库文件"), m_databaseEdit->text(),
                                                     tr("数据库文件 (*.db *.sqlite *.sqlite3);;All Files (*.*)"));
        if (!chosen.isEmpty())
            m_databaseEdit->setText(QDir::toNativeSeparators(chosen));
    });
    // OK and Cancel only close the dialog; the caller decides whether to read connectionString().
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QString ConnectionStringEditor::connectionString() const
{
    ConnectionFields fields;
    fields.driver = m_driverCombo->currentText().trimmed();
    fields.database = m_databaseEdit->text().trimmed();
    fields.host = m_hostEdit->text().trimmed();
    fields.port = m_portEdit->text().trimmed();
    fields.user = m_userEdit->text().trimmed();
    // Only the password is left untrimmed, so spaces at its ends are kept.
    fields.password = m_passwordEdit->text();
    return ConnectionFieldsText(fields);
}
