#pragma once

#include <QDialog>

class ButtonEdit;
class QComboBox;
class QLineEdit;
class QPushButton;

// The small editor of a connection string that the database dialog's second ellipsis opens:
// the Qt SQL driver and its parameters, one field each.
class ConnectionStringEditor final : public QDialog
{
    Q_OBJECT
public:
    explicit ConnectionStringEditor(QWidget *parent, const QString &connectionString);
    QString connectionString() const;

    QComboBox *m_driverCombo = nullptr;
    ButtonEdit *m_databaseEdit = nullptr;
    QLineEdit *m_hostEdit = nullptr;
    QLineEdit *m_portEdit = nullptr;
    QLineEdit *m_userEdit = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
