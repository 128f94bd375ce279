/*
 * Lets the user choose how the program reaches its database, either a data link file or a
 * connection string, and then save that choice or connect with it. The constructor builds and
 * wires the widgets, then calls loadSettings, which fills both fields and the selected source from
 * the owner's settings record. storeFields writes the fields back to that record and saves it.
 * SaveConfig and Connect both go through storeFields, Connect only after the database switch
 * succeeded. applyEnabling keeps only the selected source's field editable.
 */
#include "TSetDBFrm.h"

#include "ConnectionStringEditor.h"
#include "connection_source.h"
#include "dialog_widgets.h"
#include "file_dialogs.h"
#include "main_window.h"
#include "message_boxes.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Stripped, ignoring case, from the file field before the field's text is used as the file
// dialog's start path.
const QString kFileNamePrefix = QStringLiteral("FILE NAME=");

// Creates a push button parented to the dialog and carrying the given object name; the caller
// still has to add it to a layout.
QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

TSetDBFrm::TSetDBFrm(TMainFrm &owner)
    : QDialog(&owner)
    , m_owner(owner)
{
    setObjectName(QStringLiteral("SetDbfrm"));
    setWindowTitle(tr("数据库配置"));
    setFont(DialogFont(14));

    auto *sources = new QGroupBox(tr("请选择数据库连接源"), this);
    // Both radio buttons have the group box as parent, so Qt treats them as mutually exclusive and
    // checking one unchecks the other.
    rbConnFile = new QRadioButton(tr("使用数据链接文件"), sources);
    rbConnFile->setObjectName(QStringLiteral("rbConnFile"));
    btnConnFile = new ButtonEdit(QStringLiteral("btnConnFile"), sources);
    rbConnStr = new QRadioButton(tr("使用连接字符串"), sources);
    rbConnStr->setObjectName(QStringLiteral("rbConnStr"));
    btnConnStr = new ButtonEdit(QStringLiteral("btnConnStr"), sources);
    auto *grid = new QGridLayout(sources);
    grid->addWidget(rbConnFile, 0, 0);
    grid->addWidget(btnConnFile, 1, 0);
    grid->addWidget(rbConnStr, 2, 0);
    grid->addWidget(btnConnStr, 3, 0);

    cxButton1 = button(this, "cxButton1", tr("&S保存配置"));
    cxButton2 = button(this, "cxButton2", tr("&O连接"));
    cxButton3 = button(this, "cxButton3", tr("&C取消"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {cxButton1, cxButton2, cxButton3})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sources);
    layout->addLayout(buttons);
    resize(560, height());

    // Both toggled signals are connected, so one switch calls applyEnabling twice: once for the
    // button losing the check and once for the one gaining it. The later call sees the final
    // state.
    connect(rbConnFile, &QRadioButton::toggled, this, &TSetDBFrm::applyEnabling);
    connect(rbConnStr, &QRadioButton::toggled, this, &TSetDBFrm::applyEnabling);
    connect(btnConnFile, &ButtonEdit::buttonClicked, this, &TSetDBFrm::pickDatabaseFile);
    connect(btnConnStr, &ButtonEdit::buttonClicked, this, &TSetDBFrm::editConnectionString);
    connect(cxButton1, &QPushButton::clicked, this, &TSetDBFrm::SaveConfig);
    connect(cxButton2, &QPushButton::clicked, this, &TSetDBFrm::Connect);
    connect(cxButton3, &QPushButton::clicked, this, &QDialog::reject);

    // Runs after the connections, so setChecked in loadSettings also reaches applyEnabling through
    // the toggled signal.
    loadSettings();
}

void TSetDBFrm::loadSettings()
{
    Settings &settings = m_owner.settings();
    const bool loaded = settings.LoadSettings(SettingsSection::ConnSet);
    const SettingsRecord &r = settings.record();
    btnConnFile->setText(r.ConnFile);
    btnConnStr->setText(r.ConnString);
    (r.ConnSelect != 0 ? rbConnStr : rbConnFile)->setChecked(true);
    applyEnabling();
    // The fields are filled from the record even when loading failed; the error message only
    // follows.
    if (!loaded)
        MessageBoxes::error(this, windowTitle(), tr("初始化参数失败，请重试，仍有问题请联系软件开发商！"));
}

void TSetDBFrm::applyEnabling()
{
    btnConnFile->setEnabled(rbConnFile->isChecked());
    btnConnStr->setEnabled(rbConnStr->isChecked());
}

void TSetDBFrm::pickDatabaseFile()
{
    // Example: a field holding FILE NAME=D:/shop/a.db gives the start path D:/shop/a.db. A field
    // that is empty after stripping falls back to the home root.
    QString start = btnConnFile->text().trimmed();
    if (start.startsWith(kFileNamePrefix, Qt::CaseInsensitive))
        start = start.mid(kFileNamePrefix.size());
    if (start.isEmpty())
        start = m_owner.home().root();
    const QString chosen = FileDialogs::openFile(this, tr("选择数据库文件"), start,
                                                 tr("数据库文件 (*.db *.sqlite *.sqlite3);;All Files (*.*)"));
    // An empty result means the dialog was cancelled, and the field is left unchanged.
    if (!chosen.isEmpty())
        btnConnFile->setText(DataLinkFileText(chosen));
}

void TSetDBFrm::editConnectionString()
{
    ConnectionStringEditor editor(this, btnConnStr->text());
    // Only an accepted editor replaces the field text; cancelling keeps the old string.
    if (MessageBoxes::runModal(editor) == QDialog::Accepted)
        btnConnStr->setText(editor.connectionString());
}

bool TSetDBFrm::storeFields()
{
    Settings &settings = m_owner.settings();
    SettingsRecord &r = settings.record();
    r.ConnFile = btnConnFile->text();
    // The stored string passes through WithoutPassword, while Connect uses the raw field text, so
    // what is saved can differ from what was connected with.
    r.ConnString = WithoutPassword(btnConnStr->text());
    r.ConnSelect = rbConnFile->isChecked() ? 0 : 1;
    return settings.SaveSettings(SettingsSection::ConnSet);
}

void TSetDBFrm::SaveConfig()
{
    if (storeFields())
        MessageBoxes::inform(this, windowTitle(), tr("保存配置成功！"));
    else
        MessageBoxes::error(this, windowTitle(), tr("将参数写入配置文件失败，请重试，仍有问题请联系软件开发商！"));
}

void TSetDBFrm::Connect()
{
    const bool fileSource = rbConnFile->isChecked();
    const QString connection = ResolveConnectionSource(fileSource ? btnConnFile->text() : btnConnStr->text(), fileSource,
                                                       m_owner.home().root());
    // The source is resolved before asking. In mode 1, a declined question ends the call without
    // switching or saving anything.
    if (m_mode == 1
        && !MessageBoxes::ask(this, windowTitle(), tr("重新连接将会刷新主界面数据，是否继续？")))
        return;
    QString error;
    if (!SwitchDatabase(m_owner.dm(), connection, error)) {
        MessageBoxes::error(this, windowTitle(),
                            tr("数据库连接失败，原因: ") + error + QStringLiteral("\r\n")
                                + tr("请重新配置！"));
        return;
    }
    // Settings are written only after the switch succeeded. A failed write is reported, but the
    // dialog still confirms the connection and closes as accepted.
    if (!storeFields())
        MessageBoxes::error(this, windowTitle(), tr("将参数写入配置文件失败，请重试，仍有问题请联系软件开发商！"));
    MessageBoxes::inform(this, windowTitle(),
                         m_mode == 1 ? tr("数据库连接成功，界面数据将重新打开！")
                                     : tr("数据库连接成功，欢迎使用！"));
    accept();
}
