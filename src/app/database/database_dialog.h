#pragma once

#include <QDialog>

class ButtonEdit;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
#include "app/app_context.h"


// The database connection dialog: a database file ("FILE NAME=" and its path) or a connection
// string, kept in the ConnSet settings. The server form beside the string is another view of
// it: editing either rewrites the other. The form's password is for this session only.
// "&O连接" tests the selected source on a connection of its own, offers to make a new catalog
// where there is none (a new file, or the tables in an empty database), then switches the
// program's connection and closes with OK; on any failure the dialog stays open and the open
// connection is as it was.
class DatabaseDialog final : public QDialog
{
    Q_OBJECT
public:
    explicit DatabaseDialog(const AppContext &context, QWidget *parent = nullptr);

    // 1 when opened from the running main window: the reconnection is asked first.
    void setMode(int mode) { m_mode = mode; }
    int mode() const { return m_mode; }

signals:
    // The catalog connection now opens another catalog.
    void catalogSwitched();

public:

    void SaveConfig();
    void Connect();
    void TestConnection();

    QRadioButton *m_fileChoice = nullptr;
    ButtonEdit *m_fileEdit = nullptr;
    QRadioButton *m_connectionStringChoice = nullptr;
    ButtonEdit *m_connectionStringEdit = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_connectButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_testButton = nullptr;

    QGroupBox *m_serverGroup = nullptr;
    QLineEdit *m_hostEdit = nullptr;
    QLineEdit *m_portEdit = nullptr;
    QLineEdit *m_databaseEdit = nullptr;
    QLineEdit *m_userEdit = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QComboBox *m_sslModeCombo = nullptr;

private:
    void loadSettings();
    void applyEnabling();
    void pickDatabaseFile();
    void editConnectionString();
    QGroupBox *createServerForm(QWidget *parent);
    // The string from the form's fields (no password), and the form from a string.
    void composeFromForm();
    void fillForm(const QString &connectionString);
    // The source to connect to: the selected field, with the form's password for a server.
    QString selectedConnection() const;
    // Makes sure the source holds a catalog, offering to create one; false (told) otherwise.
    bool makeReady(const QString &connection);
    void showConnectFailure(const QString &reason);
    // Copies the fields into the settings record and saves the section; false on failure.
    bool storeFields();

    AppContext m_context;
    int m_mode = 0;
};
