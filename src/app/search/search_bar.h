#pragma once

#include "base/outcome.h"

#include <QFrame>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTableView;
class QTimer;
class SearchResultsModel;
class CatalogConnection;
struct CheckReport;
struct ItemSearchHit;
struct ItemSearchRequest;

// The search box above the item grid: a text found in titles, 商家编码 and SKU outer ids, in the
// selected category (with its sub-categories) or in the whole catalog, narrowed by a price range
// and a quantity range, and to "有问题的商品" (the items a check finds a problem in). Its results take a page of the grid's stack, with their category; an empty
// box and no range bring back the view that was shown before. Ctrl+F in the window focuses it.
class SearchBar : public QFrame
{
    Q_OBJECT
public:
    // grid: the stack of item views. currentCategory: the category the tree has selected, 0 for none.
    SearchBar(CatalogConnection &dm, QStackedWidget *grid, std::function<qint64()> currentCategory, QWidget *window);

    // The grid shows at most this many results; the status says when there are more.
    static constexpr int ShownHits = 1000;

    // Checks the items of categories for "有问题的商品" (as a job the seller can cancel).
    using ProblemCheck = std::function<Outcome<CheckReport>(const QVector<qint64> &categories)>;
    void setProblemCheck(ProblemCheck check);

    QLineEdit *textBox() const { return m_text; }
    QCheckBox *problemsBox() const { return m_problems; }
    QTableView *resultsView() const { return m_view; }
    SearchResultsModel *results() const { return m_results; }
    bool showsResults() const;

public slots:
    // Searches at once with what the box and the ranges hold.
    void search();
    // The tree selected another category: a search in the current category follows it.
    void categoryChanged();
    // Empties the box and the ranges and brings back the category's view.
    void clear();

signals:
    // A result was opened (double-click or Enter): its category and its bID.
    void itemActivated(qint64 cID, qint64 bID);

private:
    bool active() const;
    bool readRanges(ItemSearchRequest &request);
    Outcome<QList<ItemSearchHit>> find(const ItemSearchRequest &request);
    void showResults();
    void hideResults();

    CatalogConnection &m_dm;
    QStackedWidget *m_grid;
    std::function<qint64()> m_currentCategory;
    QLineEdit *m_text = nullptr;
    QComboBox *m_scope = nullptr;
    QLineEdit *m_minPrice = nullptr;
    QLineEdit *m_maxPrice = nullptr;
    QLineEdit *m_minQuantity = nullptr;
    QLineEdit *m_maxQuantity = nullptr;
    QCheckBox *m_problems = nullptr;
    ProblemCheck m_problemCheck;
    QLabel *m_status = nullptr;
    QTimer *m_delay = nullptr;
    QTableView *m_view = nullptr;
    SearchResultsModel *m_results = nullptr;
    QWidget *m_previous = nullptr; // the page shown before the results
};
