/*
 * Runs the item search above the grid. Typing in the text or range boxes restarts a 300 ms
 * single-shot timer, Enter searches at once, and changes to the scope or the problem box also
 * search at once. search() builds an ItemSearchRequest, and find() runs it through the store,
 * filtered by the problem check when that box is ticked. The hits fill a SearchResultsModel whose
 * table is a page of the grid stack. showResults remembers the page it replaced in m_previous, and
 * hideResults returns to it unless another page was chosen in between.
 */
#include "app/search/search_bar.h"

#include "app/search/search_results_model.h"

#include "checks/problem_search.h"
#include "store/catalog_connection.h"
#include "store/item_search.h"
#include "store/store_attempt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>

namespace {

// Builds one range box, capped at 60 pixels wide, with its own validator and placeholder.
QLineEdit *rangeEnd(const QString &name, const QString &placeholder, QValidator *validator, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    edit->setValidator(validator);
    edit->setMaximumWidth(60);
    return edit;
}

// An end of a range: empty is open, anything else must be a number the validator took.
template <typename Number>
bool rangeValue(const QLineEdit *edit, std::optional<Number> &value)
{
    // Surrounding spaces are ignored, and an empty box leaves value unset, so that end of the
    // range is open.
    const QString text = edit->text().trimmed();
    if (text.isEmpty())
        return true;
    bool ok = false;
    // The text is parsed in the C locale, matching the price validator, so "." is always the
    // decimal point; for an integer Number the cast drops any fraction.
    const double number = QLocale::c().toDouble(text, &ok);
    if (!ok)
        return false;
    value = Number(number);
    return true;
}

} // namespace

SearchBar::SearchBar(CatalogConnection &dm, QStackedWidget *grid, std::function<qint64()> currentCategory, QWidget *window)
    : QFrame(window), m_dm(dm), m_grid(grid), m_currentCategory(std::move(currentCategory))
{
    setObjectName(QStringLiteral("SearchBar"));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("SearchText"));
    m_text->setPlaceholderText(tr("查找商品：标题、商家编码或SKU编码 (Ctrl+F)"));
    m_text->setClearButtonEnabled(true);
    m_text->setMinimumWidth(120);
    m_scope = new QComboBox(this);
    m_scope->setObjectName(QStringLiteral("SearchScope"));
    m_scope->addItems({tr("当前分类"), tr("全部分类")});
    // Prices run from 0 to 1e9 with two decimals; standard notation makes the validator refuse
    // exponent forms.
    auto *prices = new QDoubleValidator(0, 1e9, 2, this);
    prices->setLocale(QLocale::c());
    prices->setNotation(QDoubleValidator::StandardNotation);
    auto *quantities = new QIntValidator(0, 999999999, this);
    m_minPrice = rangeEnd(QStringLiteral("SearchMinPrice"), tr("最低"), prices, this);
    m_maxPrice = rangeEnd(QStringLiteral("SearchMaxPrice"), tr("最高"), prices, this);
    m_minQuantity = rangeEnd(QStringLiteral("SearchMinQuantity"), tr("最少"), quantities, this);
    m_maxQuantity = rangeEnd(QStringLiteral("SearchMaxQuantity"), tr("最多"), quantities, this);
    m_problems = new QCheckBox(tr("有问题的商品"), this);
    m_problems->setObjectName(QStringLiteral("SearchProblems"));
    m_problems->setToolTip(tr("只显示检查发现问题的商品（按当前视图的格式检查）"));
    m_problems->setEnabled(false); // until a check is given
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("SearchStatus"));
    // The status may be cut rather than widen the window.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_status->setMinimumWidth(0);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_scope);
    layout->addWidget(new QLabel(tr("价格"), this));
    layout->addWidget(m_minPrice);
    layout->addWidget(new QLabel(QStringLiteral("–"), this));
    layout->addWidget(m_maxPrice);
    layout->addWidget(new QLabel(tr("数量"), this));
    layout->addWidget(m_minQuantity);
    layout->addWidget(new QLabel(QStringLiteral("–"), this));
    layout->addWidget(m_maxQuantity);
    layout->addWidget(m_problems);
    layout->addWidget(m_status);

    m_results = new SearchResultsModel(this);
    // The view is created without a parent; adding it to the stack below gives it one.
    m_view = new QTableView;
    m_view->setObjectName(QStringLiteral("SearchResults"));
    m_view->setModel(m_results);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setSectionResizeMode(SearchResultsModel::TitleColumn, QHeaderView::Stretch);
    m_grid->addWidget(m_view);
    // The row maps straight into the model because no proxy sits between the view and the model.
    connect(m_view, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        const ItemSearchHit &hit = m_results->hit(index.row());
        emit itemActivated(hit.cID, hit.bID);
    });
    // Another view chosen while results show (a browse command): the results give way.
    connect(m_grid, &QStackedWidget::currentChanged, this, [this] {
        if (m_grid->currentWidget() != m_view)
            m_previous = nullptr;
    });

    // Typing searches after a short pause; Enter at once.
    m_delay = new QTimer(this);
    m_delay->setSingleShot(true);
    m_delay->setInterval(300);
    connect(m_delay, &QTimer::timeout, this, &SearchBar::search);
    for (QLineEdit *edit : {m_text, m_minPrice, m_maxPrice, m_minQuantity, m_maxQuantity}) {
        // Every edit restarts the single-shot timer, so the search runs 300 ms after the last
        // keystroke in any of the five boxes.
        connect(edit, &QLineEdit::textChanged, m_delay, qOverload<>(&QTimer::start));
        connect(edit, &QLineEdit::returnPressed, this, &SearchBar::search);
    }
    connect(m_scope, &QComboBox::currentIndexChanged, this, &SearchBar::search);
    connect(m_problems, &QCheckBox::toggled, this, &SearchBar::search);

    // The Find shortcut belongs to the whole window, while Escape is a widget shortcut that fires
    // only when the text box has focus.
    auto *find = new QShortcut(QKeySequence::Find, window);
    connect(find, &QShortcut::activated, this, [this] {
        m_text->setFocus(Qt::ShortcutFocusReason);
        m_text->selectAll();
    });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), m_text, nullptr, nullptr, Qt::WidgetShortcut);
    connect(escape, &QShortcut::activated, this, &SearchBar::clear);
}

void SearchBar::setProblemCheck(ProblemCheck check)
{
    m_problemCheck = std::move(check);
    // An empty function disables the box, so the problem filter cannot be ticked without a check.
    m_problems->setEnabled(bool(m_problemCheck));
}

bool SearchBar::showsResults() const
{
    return m_grid->currentWidget() == m_view;
}

bool SearchBar::active() const
{
    // The search counts as active if any box holds non-space text or the problem box is ticked;
    // otherwise search() hides the results.
    for (const QLineEdit *edit : {m_text, m_minPrice, m_maxPrice, m_minQuantity, m_maxQuantity})
        if (!edit->text().trimmed().isEmpty())
            return true;
    return m_problems->isChecked();
}

bool SearchBar::readRanges(ItemSearchRequest &request)
{
    // The && stops at the first invalid end; values already read stay in the request, but search()
    // then discards it.
    return rangeValue(m_minPrice, request.minPrice) && rangeValue(m_maxPrice, request.maxPrice)
        && rangeValue(m_minQuantity, request.minQuantity) && rangeValue(m_maxQuantity, request.maxQuantity);
}

void SearchBar::search()
{
    // Stopping the timer keeps a pending timeout from repeating a search started by Enter or
    // another signal.
    m_delay->stop();
    if (!active()) {
        hideResults();
        return;
    }
    ItemSearchRequest request;
    request.text = m_text->text();
    // Scope index 0 is the current category; the whole catalog, or a missing callback, gives
    // categoryId 0.
    request.categoryId = m_scope->currentIndex() == 0 && m_currentCategory ? m_currentCategory() : 0;
    // Asking for one more hit than is shown reveals an overflow: 1001 hits are cut to 1000, and
    // the status says only the first 1000 appear.
    request.limit = ShownHits + 1;
    // An invalid range changes only the status; the earlier results stay on screen.
    if (!readRanges(request)) {
        m_status->setText(tr("价格或数量范围无效"));
        return;
    }
    const Outcome<QList<ItemSearchHit>> found = find(request);
    if (found.isCancelled()) {
        m_status->setText(CancelledText());
        return;
    }
    if (found.isFailed()) {
        m_status->setText(found.error());
        return;
    }
    QList<ItemSearchHit> hits = found.value();
    QString status;
    if (hits.size() > ShownHits) {
        hits.removeLast();
        status = tr("只显示前 %n 个商品", "", ShownHits);
    } else if (hits.isEmpty()) {
        status = tr("没有找到匹配的商品");
    } else {
        status = tr("找到 %n 个商品", "", int(hits.size()));
    }
    // If looking up the search method fails, the status simply goes without the scan note.
    const Outcome<ItemSearchMethod> method = AttemptStore([&] { return ItemSearchMethodOf(m_dm); });
    if (method.isDone() && method.value() == ItemSearchMethod::Scan)
        status += tr("（此数据库没有搜索索引，逐行查找）");
    m_status->setText(status);
    m_results->setHits(hits);
    showResults();
}

// The hits of a request; with 有问题的商品 ticked, only those the check finds a problem in.
Outcome<QList<ItemSearchHit>> SearchBar::find(const ItemSearchRequest &request)
{
    if (!m_problems->isChecked() || !m_problemCheck)
        return AttemptStore([&] { return SearchItems(m_dm, request); });
    ItemSearchRequest every = request;
    // The limit is cleared so the check sees every match; request.limit is applied after
    // filtering, by HitsWithProblems, which keeps the overflow test in search() working.
    every.limit = 0;
    const Outcome<QList<ItemSearchHit>> found = AttemptStore([&] { return SearchItems(m_dm, every); });
    // A failed, cancelled or empty search is returned as it is, without running the check.
    if (!found.isDone() || found.value().isEmpty())
        return found;
    const Outcome<CheckReport> checked = m_problemCheck(CategoriesOfHits(found.value()));
    if (!checked.isDone())
        return Outcome<QList<ItemSearchHit>>::endedAs(checked);
    return Outcome<QList<ItemSearchHit>>::done(HitsWithProblems(found.value(), checked.value(), request.limit));
}

void SearchBar::categoryChanged()
{
    // Whole-catalog results do not depend on the tree, so only a visible current-category search
    // is run again.
    if (showsResults() && m_scope->currentIndex() == 0)
        search();
}

void SearchBar::clear()
{
    for (QLineEdit *edit : {m_text, m_minPrice, m_maxPrice, m_minQuantity, m_maxQuantity})
        edit->clear();
    // Blocking the box's signals keeps the untick from starting a search; clearing the edits did
    // start the timer, which hideResults then stops.
    const QSignalBlocker quiet(m_problems);
    m_problems->setChecked(false);
    hideResults();
}

void SearchBar::showResults()
{
    // When the results already show, m_previous is kept rather than replaced by the results view
    // itself.
    if (showsResults())
        return;
    // The current page is read before switching, since setCurrentWidget changes it.
    QWidget *shown = m_grid->currentWidget();
    m_grid->setCurrentWidget(m_view);
    m_previous = shown;
}

void SearchBar::hideResults()
{
    m_delay->stop();
    m_status->clear();
    // A null m_previous, set when another page was chosen while results showed, leaves that page
    // in place; only the results are cleared.
    if (showsResults() && m_previous)
        m_grid->setCurrentWidget(m_previous);
    m_results->setHits({});
}
