/*
 * Builds the dialog shown when the catalog cannot be opened at start, and records which button
 * closed it. The constructor lays out a warning icon beside the reason, adds a password row (and a
 * remember box) only when the failure asks for them, and adds the buttons. Every button goes
 * through choose, which stores the choice and then accepts or rejects. After exec the caller reads
 * choice(), password() and rememberPassword(); for widgets that were never created these return an
 * empty string or false.
 */
#include "app/database/startup_failure_dialog.h"

#include "app/app_context.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

bool ServerAskedForPassword(const QString &reason)
{
    // The reason is lowercased so the match does not depend on how the server capitalised its
    // message.
    const QString lower = reason.toLower();
    return lower.contains(QLatin1String("password authentication failed"))
        || lower.contains(QLatin1String("no password supplied"));
}

TStartupFailureDlg::TStartupFailureDlg(const Failure &failure, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("StartupFailureDlg"));
    setWindowTitle(ProgramCaption());

    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    // The reason label can be selected with the mouse, so the user can copy the server's message.
    auto *reason = new QLabel(tr("无法打开数据库：") + QStringLiteral("\n\n") + failure.reason, this);
    reason->setObjectName(QStringLiteral("lblReason"));
    reason->setWordWrap(true);
    reason->setTextInteractionFlags(Qt::TextSelectableByMouse);
    reason->setMinimumWidth(420);
    auto *top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(reason, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // The password row, and the remember box inside it, exist only when the failure asks for a
    // password; otherwise both pointers stay null.
    if (failure.askPassword) {
        auto *form = new QFormLayout;
        m_password = new QLineEdit(this);
        m_password->setObjectName(QStringLiteral("edtPassword"));
        m_password->setEchoMode(QLineEdit::Password);
        form->addRow(tr("密码(&P)："), m_password);
        if (failure.offerRemember) {
            m_remember = new QCheckBox(tr("记住密码（保存在系统密钥环中）"), this);
            m_remember->setObjectName(QStringLiteral("chkRemember"));
            form->addRow(QString(), m_remember);
        }
        layout->addLayout(form);
    }

    auto *buttons = new QDialogButtonBox(this);
    // Each button's clicked signal goes straight to choose with its own choice. The button box's
    // accepted and rejected signals are never used, so the role only places the button.
    const auto add = [&](const QString &name, const QString &text, StartupChoice choice, QDialogButtonBox::ButtonRole role) {
        QPushButton *button = buttons->addButton(text, role);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, [this, choice] { choose(choice); });
        return button;
    };
    QPushButton *retry = add(QStringLiteral("btnRetry"), tr("重试(&R)"), StartupChoice::Retry, QDialogButtonBox::AcceptRole);
    // The local fallback button is added only when there is a path; its tooltip shows that path
    // with the platform's separators.
    if (!failure.dataDbPath.isEmpty()) {
        QPushButton *local = add(QStringLiteral("btnOpenDataDb"), tr("打开 Data.db(&D)"), StartupChoice::OpenDataDb,
                                 QDialogButtonBox::ActionRole);
        local->setToolTip(QDir::toNativeSeparators(failure.dataDbPath));
    }
    add(QStringLiteral("btnQuit"), tr("退出(&Q)"), StartupChoice::Quit, QDialogButtonBox::RejectRole);
    // Retry is the default, so Enter retries, also while the password field has focus.
    retry->setDefault(true);
    layout->addWidget(buttons);
    if (m_password)
        m_password->setFocus();
}

QString TStartupFailureDlg::password() const
{
    return m_password ? m_password->text() : QString();
}

bool TStartupFailureDlg::rememberPassword() const
{
    // False when there is no remember box, so a failure that does not offer remembering never
    // stores a password.
    return m_remember && m_remember->isChecked();
}

void TStartupFailureDlg::choose(StartupChoice choice)
{
    // The stored choice starts as Quit, so closing the window with Escape or the title bar, which
    // rejects without going through here, still reads as Quit.
    m_choice = choice;
    if (choice == StartupChoice::Quit)
        reject();
    else
        accept();
}
