#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

// What the user chose when the catalog could not be opened at start.
enum class StartupChoice { Retry, OpenDataDb, Quit };

// True when a server refused the login for want of the right password (libpq's words).
bool ServerAskedForPassword(const QString &reason);

// The one question of a failed start: the reason, a password field when the server asked for
// one, and the choices 重试 / 打开 Data.db / 退出. "打开 Data.db" is offered only when the catalog
// that failed is a server's; closing the dialog quits.
class TStartupFailureDlg : public QDialog
{
    Q_OBJECT
public:
    struct Failure
    {
        QString reason;
        QString dataDbPath;    // offered as the way out when a server catalog failed; empty: none
        bool askPassword = false;
        bool offerRemember = false; // the keyring may keep the password
    };
    TStartupFailureDlg(const Failure &failure, QWidget *parent = nullptr);

    StartupChoice choice() const { return m_choice; }
    QString password() const;
    bool rememberPassword() const;

private:
    void choose(StartupChoice choice);

    StartupChoice m_choice = StartupChoice::Quit;
    QLineEdit *m_password = nullptr;
    QCheckBox *m_remember = nullptr;
};
