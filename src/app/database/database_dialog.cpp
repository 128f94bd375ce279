/*
 * Dialog where the user picks the catalog source: a data-link file ("FILE NAME=" path) or a
 * connection string, with a PostgreSQL form that mirrors the string. The string field and the form
 * update each other only on user edits. Typing in the string refills the form through fillForm,
 * and typing in the form rewrites the string through composeFromForm. loadSettings fills
 * everything from the settings and the open catalog. Test, Save and Connect all check
 * selectedConnection with CheckSource, and Connect can create a missing file or tables before
 * SwitchDatabase moves m_context.catalog and the settings are written without the password.
 */
#include "app/database/database_dialog.h"

#include "base/home.h"
#include "settings/settings.h"
#include "app/database/connection_string_editor.h"
#include "app/database/connection_source.h"
#include "app/widgets/dialog_widgets.h"
#include "app/widgets/file_dialogs.h"
#include "app/widgets/message_boxes.h"

#include "store/catalog_connection.h"
#include "store/sql_dialect.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Stripped from the file field before its text seeds the file chooser.
const QString kFileNamePrefix = QStringLiteral("FILE NAME=");

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Any driver whose engine is not SQLite counts as a server, so the form and its password apply to
// it.
bool namesServer(const ConnectionFields &fields)
{
    return SqlDialect::engineOfDriver(fields.driver) != StoreEngine::SQLite;
}

} // namespace

DatabaseDialog::DatabaseDialog(const AppContext &owner, QWidget *parent)
    : QDialog(parent)
    , m_context(owner)
{
    setObjectName(QStringLiteral("SetDbfrm"));
    setWindowTitle(tr("数据库配置"));
    setFont(DialogFont(14));

    auto *sources = new QGroupBox(tr("请选择数据库连接源"), this);
    m_fileChoice = new QRadioButton(tr("使用数据链接文件"), sources);
    m_fileChoice->setObjectName(QStringLiteral("rbConnFile"));
    m_fileEdit = new ButtonEdit(QStringLiteral("btnConnFile"), sources);
    m_connectionStringChoice = new QRadioButton(tr("使用连接字符串"), sources);
    m_connectionStringChoice->setObjectName(QStringLiteral("rbConnStr"));
    m_connectionStringEdit = new ButtonEdit(QStringLiteral("btnConnStr"), sources);
    auto *grid = new QGridLayout(sources);
    grid->addWidget(m_fileChoice, 0, 0);
    grid->addWidget(m_fileEdit, 1, 0);
    grid->addWidget(m_connectionStringChoice, 2, 0);
    grid->addWidget(m_connectionStringEdit, 3, 0);
    // createServerForm sets m_serverGroup, which applyEnabling and every form handler rely on.
    grid->addWidget(createServerForm(sources), 4, 0);

    m_testButton = button(this, "btnTest", tr("&T测试连接"));
    m_saveButton = button(this, "cxButton1", tr("&S保存配置"));
    m_connectButton = button(this, "cxButton2", tr("&O连接"));
    m_cancelButton = button(this, "cxButton3", tr("&C取消"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_testButton);
    buttons->addStretch(1);
    for (QPushButton *b : {m_saveButton, m_connectButton, m_cancelButton})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sources);
    layout->addLayout(buttons);
    resize(560, height());

    // Both radios feed applyEnabling, since checking one unchecks the other.
    connect(m_fileChoice, &QRadioButton::toggled, this, &DatabaseDialog::applyEnabling);
    connect(m_connectionStringChoice, &QRadioButton::toggled, this, &DatabaseDialog::applyEnabling);
    connect(m_fileEdit, &ButtonEdit::buttonClicked, this, &DatabaseDialog::pickDatabaseFile);
    connect(m_connectionStringEdit, &ButtonEdit::buttonClicked, this, &DatabaseDialog::editConnectionString);
    // textEdited fires on typing but not on setText, so fillForm and composeFromForm never set
    // each other off in a loop.
    connect(m_connectionStringEdit, &QLineEdit::textEdited, this, &DatabaseDialog::fillForm);
    connect(m_testButton, &QPushButton::clicked, this, &DatabaseDialog::TestConnection);
    connect(m_saveButton, &QPushButton::clicked, this, &DatabaseDialog::SaveConfig);
    connect(m_connectButton, &QPushButton::clicked, this, &DatabaseDialog::Connect);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // Runs last because it fills and enables the widgets made above and may show a message over
    // the dialog.
    loadSettings();
}

QGroupBox *DatabaseDialog::createServerForm(QWidget *parent)
{
    m_serverGroup = new QGroupBox(tr("数据库服务器（PostgreSQL）"), parent);
    m_serverGroup->setObjectName(QStringLiteral("grpServer"));
    const auto field = [this](const char *name) {
        auto *edit = new QLineEdit(m_serverGroup);
        edit->setObjectName(QString::fromLatin1(name));
        // Every field, the password included, rewrites the string on typing; composeFromForm
        // leaves the password out, so it stays only in its own field.
        connect(edit, &QLineEdit::textEdited, this, &DatabaseDialog::composeFromForm);
        return edit;
    };
    m_hostEdit = field("edtHost");
    m_hostEdit->setPlaceholderText(tr("服务器名称或地址，或 Unix 套接字所在的文件夹"));
    m_portEdit = field("edtPort");
    m_portEdit->setValidator(new QIntValidator(1, 65535, m_portEdit));
    m_portEdit->setPlaceholderText(QStringLiteral("5432"));
    m_databaseEdit = field("edtDatabase");
    m_userEdit = field("edtUser");
    m_passwordEdit = field("edtPassword");
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_passwordEdit->setPlaceholderText(tr("只用于本次运行，不会保存"));
    m_sslModeCombo = new QComboBox(m_serverGroup);
    m_sslModeCombo->setObjectName(QStringLiteral("cbbSslMode"));
    // The first entry carries empty data, so choosing it sets an empty sslMode.
    m_sslModeCombo->addItem(tr("（默认）"), QString());
    for (const char *mode : {"disable", "prefer", "require", "verify-ca", "verify-full"})
        m_sslModeCombo->addItem(QString::fromLatin1(mode), QString::fromLatin1(mode));
    // activated fires only on the user's choice, not when fillForm sets the index.
    connect(m_sslModeCombo, &QComboBox::activated, this, &DatabaseDialog::composeFromForm);

    auto *form = new QFormLayout(m_serverGroup);
    form->addRow(tr("主机(Host):"), m_hostEdit);
    form->addRow(tr("端口(Port):"), m_portEdit);
    form->addRow(tr("数据库(Database):"), m_databaseEdit);
    form->addRow(tr("用户(User):"), m_userEdit);
    form->addRow(tr("密码(Password):"), m_passwordEdit);
    form->addRow(tr("加密连接(SslMode):"), m_sslModeCombo);
    return m_serverGroup;
}

void DatabaseDialog::composeFromForm()
{
    ConnectionFields fields;
    // The form always describes PostgreSQL, so a driver typed in the string is replaced once any
    // form field is edited.
    fields.driver = QStringLiteral("QPSQL");
    fields.host = m_hostEdit->text().trimmed();
    fields.port = m_portEdit->text().trimmed();
    fields.database = m_databaseEdit->text().trimmed();
    fields.user = m_userEdit->text().trimmed();
    fields.sslMode = m_sslModeCombo->currentData().toString();
    m_connectionStringEdit->setText(ConnectionFieldsText(fields));
}

void DatabaseDialog::fillForm(const QString &connectionString)
{
    ConnectionFields fields = ParseConnectionFields(connectionString);
    // A non-server string empties host, port, database and user and selects the default mode.
    if (!namesServer(fields))
        fields = ConnectionFields();
    m_hostEdit->setText(fields.host);
    m_portEdit->setText(fields.port);
    m_databaseEdit->setText(fields.database);
    m_userEdit->setText(fields.user);
    // The password is overwritten only when the string carries one, so a password typed in the
    // form survives edits to a string without it.
    if (!fields.password.isEmpty())
        m_passwordEdit->setText(fields.password);
    // An empty mode matches the default entry's empty data; an unlisted mode such as "allow" is
    // appended and selected.
    int mode = m_sslModeCombo->findData(fields.sslMode);
    if (mode < 0) {
        // A mode this form does not list stays as written; the server judges it.
        m_sslModeCombo->addItem(fields.sslMode, fields.sslMode);
        mode = m_sslModeCombo->count() - 1;
    }
    m_sslModeCombo->setCurrentIndex(mode);
}

QString DatabaseDialog::selectedConnection() const
{
    const bool fileSource = m_fileChoice->isChecked();
    QString source = fileSource ? m_fileEdit->text() : m_connectionStringEdit->text();
    ConnectionFields fields = ParseConnectionFields(source);
    // The form's password is merged only into a server string with no unknown keys, so a string
    // with unknown keys goes on exactly as typed.
    if (!fileSource && fields.unknownKeys.isEmpty() && namesServer(fields) && !m_passwordEdit->text().isEmpty()) {
        fields.password = m_passwordEdit->text();
        source = ConnectionFieldsText(fields);
    }
    // Relative paths resolve against the home root: a file field of "FILE NAME=cat.db" names
    // cat.db inside that folder.
    return ResolveConnectionSource(source, fileSource, m_context.home.root());
}

void DatabaseDialog::loadSettings()
{
    Settings &settings = m_context.settings;
    // A failed load is reported only at the end, after the fields are filled with whatever the
    // record holds.
    const bool loaded = settings.LoadSettings(SettingsSection::ConnSet);
    const SettingsRecord &r = settings.record();
    m_fileEdit->setText(r.ConnFile);
    m_connectionStringEdit->setText(r.ConnString);
    fillForm(r.ConnString);
    // The dialog opens on the catalog that is open now, whatever the settings name.
    const QString current = CurrentConnection(m_context.catalog);
    const ConnectionFields fields = ParseConnectionFields(current);
    // A closed catalog matches neither branch, so the saved settings stay in the fields.
    const bool onServer = m_context.catalog.database().isOpen() && namesServer(fields);
    if (onServer) {
        m_connectionStringEdit->setText(WithoutPassword(current));
        fillForm(current);
    } else if (m_context.catalog.database().isOpen() && !fields.database.isEmpty()) {
        // An open file catalog replaces the saved file field with its own path in data-link form.
        m_fileEdit->setText(DataLinkFileText(fields.database));
    }
    // With a catalog open, its kind picks the radio; otherwise the saved ConnSelect does. An open
    // SQLite catalog checks the file choice even when 1 was saved.
    const bool serverChosen = m_context.catalog.database().isOpen() ? onServer : r.ConnSelect != 0;
    (serverChosen ? m_connectionStringChoice : m_fileChoice)->setChecked(true);
    applyEnabling();
    if (!loaded)
        MessageBoxes::error(this, windowTitle(), tr("初始化参数失败，请重试，仍有问题请联系软件开发商！"));
}

void DatabaseDialog::applyEnabling()
{
    m_fileEdit->setEnabled(m_fileChoice->isChecked());
    m_connectionStringEdit->setEnabled(m_connectionStringChoice->isChecked());
    // The server form follows the string choice, since it only edits the string.
    m_serverGroup->setEnabled(m_connectionStringChoice->isChecked());
}

void DatabaseDialog::pickDatabaseFile()
{
    QString start = m_fileEdit->text().trimmed();
    if (start.startsWith(kFileNamePrefix, Qt::CaseInsensitive))
        start = start.mid(kFileNamePrefix.size());
    // An empty field starts the chooser in the home folder.
    if (start.isEmpty())
        start = m_context.home.root();
    // A name that does not exist yet is a new catalog, made there on connecting.
    const QString chosen = FileDialogs::saveFile(this, tr("选择或新建数据库文件"), start,
                                                 tr("数据库文件 (*.db *.sqlite *.sqlite3);;All Files (*.*)"));
    if (!chosen.isEmpty())
        m_fileEdit->setText(DataLinkFileText(chosen));
}

void DatabaseDialog::editConnectionString()
{
    ConnectionStringEditor editor(this, m_connectionStringEdit->text());
    if (MessageBoxes::runModal(editor) == QDialog::Accepted) {
        // setText does not emit textEdited, so the form is refilled here by hand.
        m_connectionStringEdit->setText(editor.connectionString());
        fillForm(m_connectionStringEdit->text());
    }
}

bool DatabaseDialog::storeFields()
{
    Settings &settings = m_context.settings;
    SettingsRecord &r = settings.record();
    r.ConnFile = m_fileEdit->text();
    // The password is stripped before saving; the form's password field is never written.
    r.ConnString = WithoutPassword(m_connectionStringEdit->text());
    // 0 stands for the file choice and 1 for the string, the same encoding that loadSettings and
    // SavedServerSource read.
    r.ConnSelect = m_fileChoice->isChecked() ? 0 : 1;
    return settings.SaveSettings(SettingsSection::ConnSet);
}

void DatabaseDialog::SaveConfig()
{
    // A source that cannot be used now may still be saved (a server that is down for the moment),
    // but only when the user says so.
    const SourceCheck check = CheckSource(selectedConnection());
    // An empty database is saved without asking, since connecting can create its tables.
    if (check.outcome == SourceCheck::Failed || check.outcome == SourceCheck::MissingFile) {
        const QString reason = check.outcome == SourceCheck::Failed
            ? check.message
            : tr("数据库文件不存在：") + QDir::toNativeSeparators(check.path);
        if (!MessageBoxes::ask(this, windowTitle(),
                               tr("连接测试失败，原因: ") + reason + QStringLiteral("\r\n\r\n") + tr("仍然保存这个配置吗？"),
                               QMessageBox::Warning))
            return;
    }
    // Only the settings are written; the open catalog is not touched.
    if (storeFields())
        MessageBoxes::inform(this, windowTitle(), tr("保存配置成功！"));
    else
        MessageBoxes::error(this, windowTitle(), tr("将参数写入配置文件失败，请重试，仍有问题请联系软件开发商！"));
}

void DatabaseDialog::TestConnection()
{
    const SourceCheck check = CheckSource(selectedConnection());
    switch (check.outcome) {
    case SourceCheck::Ready:
        MessageBoxes::inform(this, windowTitle(), tr("连接测试成功！"));
        break;
    case SourceCheck::EmptyDatabase:
        MessageBoxes::inform(this, windowTitle(),
                             tr("连接测试成功，但该数据库中还没有岚石通的数据表格；连接时可以创建。"));
        break;
    case SourceCheck::MissingFile:
        MessageBoxes::show(this, QMessageBox::Warning, windowTitle(),
                           tr("数据库文件不存在：") + QDir::toNativeSeparators(check.path) + QStringLiteral("\r\n")
                               + tr("连接时可以在该位置新建一个空的岚石通数据库。"));
        break;
    case SourceCheck::Failed:
        MessageBoxes::error(this, windowTitle(), tr("连接测试失败，原因: ") + check.message);
        break;
    }
}

// Gets the source to a usable catalog before switching. Ready passes straight through, while a
// missing file or an empty database is created only after the user agrees. A refusal returns false
// with no message, and every other path ends in showConnectFailure with the reason from the check
// or the creation.
bool DatabaseDialog::makeReady(const QString &connection)
{
    const SourceCheck check = CheckSource(connection);
    QString error;
    switch (check.outcome) {
    case SourceCheck::Ready:
        return true;
    case SourceCheck::MissingFile:
        if (!MessageBoxes::ask(this, windowTitle(),
                               tr("数据库文件不存在：") + QDir::toNativeSeparators(check.path) + QStringLiteral("\r\n")
                                   + tr("是否在该位置新建一个空的岚石通数据库？")))
            return false;
        // CreateCatalogFile removes a half-made file on failure, so the next check finds it
        // missing again.
        if (CreateCatalogFile(check.path, error))
            return true;
        break;
    case SourceCheck::EmptyDatabase:
        if (!MessageBoxes::ask(this, windowTitle(),
                               tr("该数据库中还没有岚石通的数据表格。") + QStringLiteral("\r\n")
                                   + tr("是否现在在该数据库中创建这些数据表格？")))
            return false;
        if (CreateCatalogTables(connection, error))
            return true;
        break;
    case SourceCheck::Failed:
        error = check.message;
        break;
    }
    showConnectFailure(error);
    return false;
}

void DatabaseDialog::showConnectFailure(const QString &reason)
{
    MessageBoxes::error(this, windowTitle(),
                        tr("数据库连接失败，原因: ") + reason + QStringLiteral("\r\n") + tr("请重新配置！"));
}

void DatabaseDialog::Connect()
{
    // Nothing is asked before the new source is known to work: a failed try leaves the window as it was.
    const QString connection = selectedConnection();
    // Returns quietly, since makeReady has already shown any failure or the user declined.
    if (!makeReady(connection))
        return;
    QString error;
    // SwitchDatabase tries the source again on its own connection and leaves the catalog as it was
    // when it fails.
    if (!SwitchDatabase(m_context.catalog, connection, error)) {
        showConnectFailure(error);
        return;
    }
    // The switch stands and is signalled even when writing the settings fails below.
    emit catalogSwitched();
    if (!storeFields())
        MessageBoxes::error(this, windowTitle(), tr("将参数写入配置文件失败，请重试，仍有问题请联系软件开发商！"));
    MessageBoxes::inform(this, windowTitle(),
                         m_mode == 1 ? tr("数据库连接成功，界面数据将重新打开！")
                                     : tr("数据库连接成功，欢迎使用！"));
    accept();
}
