#pragma once

#include <QFrame>

class QAbstractItemModel;
class QAction;

// Lies over the item grid while the catalog has no category: says where to start (import a
// shop file, or drop one on the window) with a button for each import. It follows the
// category tree's model and hides as soon as a category exists.
class EmptyCatalogHint : public QFrame
{
    Q_OBJECT
public:
    EmptyCatalogHint(QWidget *over, QAbstractItemModel *categories, QAction *importTaobao, QAction *importPaipai);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();

    QAbstractItemModel *m_categories;
};
