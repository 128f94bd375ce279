/*
 * Builds the pieces the import, export and database dialogs share: two composite controls that
 * wrap Qt widgets and re-emit one signal each, factories that return new widgets for the caller to
 * place, and text builders that join a translated message with ContactBlock(). Only the line-break
 * constant is kept between calls.
 */
#include "app/widgets/dialog_widgets.h"

#include "store/catalog_connection.h"

#include <QAction>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QRadioButton>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <QUrl>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Paints the ellipsis character in black, centred on a transparent 16×16 pixmap, so the button
// needs no icon file.
QIcon ellipsisIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("…"));
    return QIcon(pixmap);
}

} // namespace

// The action is a child of the edit and is deleted with it; its object name is the edit's name
// plus "_Button".
ButtonEdit::ButtonEdit(const QString &name, QWidget *parent)
    : QLineEdit(parent)
    , m_button(new QAction(ellipsisIcon(), QStringLiteral("..."), this))
{
    setObjectName(name);
    m_button->setObjectName(name + QStringLiteral("_Button"));
    addAction(m_button, QLineEdit::TrailingPosition);
    // Clicks and clickButton() both go through the action, so both end in the same buttonClicked
    // signal.
    connect(m_button, &QAction::triggered, this, &ButtonEdit::buttonClicked);
}

void ButtonEdit::clickButton()
{
    // trigger() does not look at the edit's state, so this check is what keeps a disabled box from
    // opening a browser.
    if (isEnabled())
        m_button->trigger();
}

// Each button's id is its index, placed at row index / columns and column index % columns: with 5
// items in 2 columns, item 4 lands at row 2, column 0. columns must be at least 1, since it
// divides the index.
RadioGroup::RadioGroup(const QString &name, const QString &title, const QStringList &items, int columns,
                       QWidget *parent)
    : QGroupBox(title, parent)
    , m_group(new QButtonGroup(this))
{
    setObjectName(name);
    auto *layout = new QGridLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], this);
        m_group->addButton(button, i);
        layout->addWidget(button, i / columns, i % columns);
    }
    // Checking the first item means itemIndex() is -1 only for an empty list; this runs before the
    // connect, so construction emits nothing.
    if (!items.isEmpty())
        m_group->button(0)->setChecked(true);
    // idToggled fires for the button losing its check as well; filtering on checked emits once per
    // change, with the new index.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit itemIndexChanged(id);
    });
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    // Selecting the item that is already checked toggles nothing and so emits no signal.
    QAbstractButton *button = m_group->button(index);
    if (!button)
        button = m_group->button(0);
    if (button)
        button->setChecked(true);
}

QRadioButton *RadioGroup::item(int index) const
{
    // Null for an index with no button.
    return qobject_cast<QRadioButton *>(m_group->button(index));
}

QFont DialogFont(int pixels)
{
    QFont f;
    // Qt tries these families in order and uses the first one installed.
    f.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("Noto Sans CJK SC"),
                   QStringLiteral("Noto Serif CJK SC")});
    f.setPixelSize(pixels);
    return f;
}

QWidget *BottomPanel(QWidget *parent, const QList<QWidget *> &buttons)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("BottomPanel"));
    // Without auto-fill the widget would not paint the Window colour of its palette.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor(0xC3, 0xDA, 0xF9)); // the Office 11 panel blue
    panel->setPalette(palette);
    auto *layout = new QHBoxLayout(panel);
    // The stretch before the buttons pushes them to the right; addWidget reparents each button to
    // the panel.
    layout->addStretch(1);
    for (QWidget *button : buttons)
        layout->addWidget(button);
    return panel;
}

void CentreOnScreen(QWidget *window)
{
    // Uses the available geometry, which leaves out task bars; the window must already have its
    // size, because rect().center() is half of it. A window with no screen is not moved.
    if (const QScreen *s = window->screen())
        window->move(s->availableGeometry().center() - window->rect().center());
}

QString RetryFailureText(const QString &title, const QString &reason)
{
    // The title and reason are joined with no separator, so the caller supplies any punctuation;
    // the three line breaks leave two blank lines before the advice.
    return title + reason + kCrLf + kCrLf + kCrLf
        + QCoreApplication::translate("Dialogs", "请重试该功能，如果仍然出现该问题，请联系我们协助解决！") + ContactBlock();
}

QString SettingsLoadFailureText(const QString &reason)
{
    // The reason goes on its own line only when it is not empty.
    return QCoreApplication::translate("Dialogs", "初始化参数失败，请重新打开软件，如果仍然出现该问题，请联系我们协助解决！")
        + (reason.isEmpty() ? QString() : QStringLiteral("\r\n") + reason) + ContactBlock();
}

QString SettingsSaveFailureText(const QString &reason)
{
    return QCoreApplication::translate("Dialogs", "保存参数失败，请重新打开软件，如果仍然出现该问题，请联系我们协助解决！")
        + (reason.isEmpty() ? QString() : QStringLiteral("\r\n") + reason) + ContactBlock();
}

void OpenFolder(const QString &folder)
{
    // Backslashes become slashes before the path is made into a file URL.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::fromNativeSeparators(folder)));
}

QString PathWithoutFileExtension(const QString &path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot counts only after the last separator of either kind: "D:/a.b/items" has its dot at 3
    // and a separator at 6, so it is returned unchanged.
    const int separator = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return dot > separator ? path.left(dot) : path;
}

QString WithCsvExtension(const QString &path)
{
    // "a.Csv" is kept as it is; "a.txt" becomes "a.txt.csv".
    return path.right(3).compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0 ? path : path + QStringLiteral(".csv");
}

QTableView *NewStagingGrid(QWidget *parent, QAbstractItemModel *model)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QStringLiteral("grdImfile"));
    grid->setModel(model);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // AnyKeyPressed lets typing into a cell start editing it.
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed);
    grid->verticalHeader()->setVisible(true);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->setTextElideMode(Qt::ElideMiddle); // a path's file name stays in sight
    grid->setWordWrap(false);
    // The six widths are set by position, whatever columns the model has.
    const int widths[] = {20, 160, 60, 160, 80, 80};
    for (int c = 0; c < 6; ++c)
        grid->setColumnWidth(c, widths[c]);
    return grid;
}

QWidget *WidgetRow(std::initializer_list<QWidget *> widgets)
{
    // The row has no parent until the caller adds it to a layout; the trailing stretch keeps the
    // widgets to the left.
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : widgets)
        layout->addWidget(w);
    layout->addStretch();
    return box;
}
