#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The small dialog that asks for a category's name; it shows the import path read-only.
class CategoryDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CategoryDialog(QWidget *parent = nullptr);

    void setCategory(const QString &name, const QString &importPath);
    // The name with blanks trimmed at both ends.
    QString name() const;

    QLineEdit *m_nameEdit = nullptr;
    QLineEdit *m_urlEdit = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;

private:
    void confirm();
};
