#include "testing/test_store.h"
#include "testing/test_support.h"

#include "app/search/search_bar.h"
#include "app/search/search_results_model.h"
#include "checks/category_check.h"
#include "import/single_import.h"
#include "store/catalog_connection.h"
#include "store/server_media_store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

namespace {

QString u(const char *text) { return QString::fromUtf8(text); }

// A window with the search bar above a stack whose first page stands for the category's view,
// over a catalog of the examples 女装 (Taobao 4.x, category 1) and 男鞋 (Taobao 5.x, category 2).
class Window
{
public:
    // withPictures: each file's pictures come in from its picture folder.
    explicit Window(bool withPictures = false)
    {
        QString error;
        if (!TestEngine::bringUp(dm, home.home(), error))
            qFatal("store: %s", qPrintable(error));
        for (const char *file : {"taobao4/女装.csv", "taobao5/男鞋.csv"}) {
            SingleImportOptions options;
            options.filePath = QStringLiteral(ROWSHIFT_EXAMPLES "/") + u(file);
            options.importPictures = withPictures;
            options.pictureDir = options.filePath.chopped(4);
            qint64 target = 0;
            if (!TakeOutcome(ImportOneFile(dm, home.home(), options, nullptr, target), error))
                qFatal("import: %s", qPrintable(error));
        }
        auto *layout = new QVBoxLayout(&window);
        grid = new QStackedWidget;
        categoryView = new QTableView;
        grid->addWidget(categoryView);
        bar = new SearchBar(dm, grid, [this] { return category; }, &window);
        layout->addWidget(bar);
        layout->addWidget(grid);
        window.resize(900, 500);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("window not shown");
    }

    template <typename T>
    T *child(const char *name) const { return window.findChild<T *>(QString::fromLatin1(name)); }
    // Puts a text into a box of the bar, as an input method does, and presses Enter.
    void type(const char *box, const QString &text)
    {
        QLineEdit *edit = child<QLineEdit>(box);
        edit->clear();
        edit->insert(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QStringList shown(int column) const
    {
        QStringList values;
        for (int row = 0; row < bar->results()->rowCount(); ++row)
            values << bar->results()->index(row, column).data().toString();
        return values;
    }
    QString status() const { return child<QLabel>("SearchStatus")->text(); }

    TempHome home;
    CatalogConnection dm;
    QWidget window;
    QStackedWidget *grid = nullptr;
    QTableView *categoryView = nullptr;
    SearchBar *bar = nullptr;
    qint64 category = 1;
};

} // namespace

class TestSearchBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    void showsResultsWithTheirCategoryAndGoesBack()
    {
        Window w;
        QTest::keyClick(&w.window, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(w.bar->textBox()->hasFocus());

        w.child<QComboBox>("SearchScope")->setCurrentIndex(1); // 全部分类
        w.type("SearchText", u("修身")); // a two-character word
        QCOMPARE(w.grid->currentWidget(), w.bar->resultsView());
        QCOMPARE(w.shown(SearchResultsModel::TitleColumn), QStringList{u("春季新款“修身”连衣裙")});
        QCOMPARE(w.shown(SearchResultsModel::CategoryColumn), QStringList{u("女装")});
        QCOMPARE(w.status(), u("找到 1 个商品"));

        w.type("SearchText", u("nx-001-39")); // a SKU outer id of the other category
        QCOMPARE(w.shown(SearchResultsModel::CategoryColumn), QStringList{u("男鞋")});
        QCOMPARE(w.shown(SearchResultsModel::PriceColumn), QStringList{u("199.00")});

        // Only the selected category: 男鞋 is not in 女装; then the tree selects 男鞋.
        w.child<QComboBox>("SearchScope")->setCurrentIndex(0);
        QCOMPARE(w.shown(SearchResultsModel::TitleColumn), QStringList{});
        QCOMPARE(w.status(), u("没有找到匹配的商品"));
        w.category = 2;
        w.bar->categoryChanged();
        QCOMPARE(w.shown(SearchResultsModel::TitleColumn), QStringList{u("透气跑步鞋")});

        // A price range alone searches too; the quantity narrows it.
        w.child<QLineEdit>("SearchText")->clear();
        w.type("SearchMinPrice", u("300"));
        QCOMPARE(w.shown(SearchResultsModel::TitleColumn), QStringList{u("商务皮鞋")});
        w.type("SearchMinQuantity", u("10"));
        QCOMPARE(w.shown(SearchResultsModel::TitleColumn), QStringList{});

        // Clearing brings back the category's view.
        w.bar->clear();
        QCOMPARE(w.grid->currentWidget(), w.categoryView);
        QCOMPARE(w.status(), QString());
    }

    // 有问题的商品 keeps the results a check finds a problem in; it searches without a text too,
    // checks only the categories of the results, and clearing the bar unticks it.
    void problemsBoxKeepsItemsWithProblems()
    {
        Window w(true);
        QCheckBox *problems = w.bar->problemsBox();
        QVERIFY(!problems->isEnabled()); // no check given yet
        QList<QVector<qint64>> checked;
        w.bar->setProblemCheck([&](const QVector<qint64> &categories) {
            checked << categories;
            return CheckCategories(w.dm, *CatalogMediaStore(w.dm, w.home.home()), CheckLists::starter(),
                                   {CheckTarget::Taobao5, categories, false});
        });
        QVERIFY(problems->isEnabled());
        w.child<QComboBox>("SearchScope")->setCurrentIndex(1); // 全部分类
        w.type("SearchText", u("鞋"));
        QCOMPARE(w.shown(SearchResultsModel::TitleColumn), (QStringList{u("透气跑步鞋"), u("商务皮鞋")}));
        QVERIFY(checked.isEmpty());
        problems->setChecked(true);
        QCOMPARE(w.shown(SearchResultsModel::TitleColumn), QStringList{u("透气跑步鞋")}); // its SKUs disagree
        QCOMPARE(checked, QList<QVector<qint64>>{QVector<qint64>{2}});
        QCOMPARE(w.status(), u("找到 1 个商品"));
        w.child<QLineEdit>("SearchText")->clear();
        w.type("SearchText", QString());
        QCOMPARE(w.grid->currentWidget(), w.bar->resultsView());
        QCOMPARE(w.shown(SearchResultsModel::TitleColumn), QStringList{u("透气跑步鞋")});
        QCOMPARE(checked.last(), (QVector<qint64>{1, 2}));
        w.bar->clear();
        QVERIFY(!problems->isChecked());
        QCOMPARE(w.grid->currentWidget(), w.categoryView);
    }

    void typingSearchesAfterAPauseAndOpeningAResultNamesIt()
    {
        Window w;
        QTest::keyClicks(w.bar->textBox(), u("QZ-00"));
        QTRY_COMPARE(w.grid->currentWidget(), w.bar->resultsView());
        QCOMPARE(w.shown(SearchResultsModel::IdColumn), (QStringList{u("1"), u("2"), u("3")}));
        QSignalSpy opened(w.bar, &SearchBar::itemActivated);
        w.bar->resultsView()->setFocus();
        w.bar->resultsView()->setCurrentIndex(w.bar->results()->index(1, 0));
        QTest::keyClick(w.bar->resultsView(), Qt::Key_Return);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0], (QVariantList{qint64(1), qint64(2)}));
        // Escape in the box empties it and goes back.
        w.bar->textBox()->setFocus();
        QTest::keyClick(w.bar->textBox(), Qt::Key_Escape);
        QCOMPARE(w.bar->textBox()->text(), QString());
        QCOMPARE(w.grid->currentWidget(), w.categoryView);
    }
};

QTEST_MAIN(TestSearchBar)
#include "tst_search_bar.moc"
