/*
 * Stores the main window's layout in the settings section "Window" and puts it back. The layout is
 * the window geometry, the state of every splitter keyed by its object name, and the column widths
 * of each grid level keyed by "Columns_" plus the level name. Geometry and splitter states are
 * kept as base64 text, and widths as comma-separated numbers. On restore, an empty value leaves
 * that part as the window built it.
 */
#include "app/main_window/window_layout.h"

#include "app/grid/item_grid_level.h"
#include "app/main_window/main_window.h"
#include "settings/settings.h"

#include <QHeaderView>
#include <QSplitter>
#include <QTableView>

namespace {

const QString kSection = QStringLiteral("Window");
const QString kGeometry = QStringLiteral("Geometry");

// Finds splitters at any depth below the window, so nested splitters are saved too.
QList<QSplitter *> splittersOf(const MainWindow &window)
{
    return window.findChildren<QSplitter *>(QString(), Qt::FindChildrenRecursively);
}

QString columnsKey(const ItemGridLevel &level)
{
    return QStringLiteral("Columns_") + level.def().levelName;
}

// A header with sections of 120, 80 and 200 pixels gives "120,80,200".
QString widthsOf(const QHeaderView &header)
{
    QStringList widths;
    for (int section = 0; section < header.count(); ++section)
        widths.append(QString::number(header.sectionSize(section)));
    return widths.join(QLatin1Char(','));
}

// Widths written by a build with other columns are left alone.
void applyWidths(QHeaderView &header, const QString &text)
{
    // Empty parts are dropped, so "120,,80" counts as two widths and a three-column header keeps
    // its widths.
    const QStringList widths = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (widths.size() != header.count())
        return;
    for (int section = 0; section < widths.size(); ++section) {
        bool ok = false;
        const int width = widths.at(section).toInt(&ok);
        // A width that is not a number or lies outside 1 to 4999 is skipped, and the other
        // sections still apply.
        if (ok && width > 0 && width < 5000)
            header.resizeSection(section, width);
    }
}

} // namespace

void RestoreWindowLayout(MainWindow &window, Settings &settings)
{
    const QString geometry = settings.value(kSection, kGeometry);
    if (!geometry.isEmpty())
        window.restoreGeometry(QByteArray::fromBase64(geometry.toLatin1()));
    for (QSplitter *splitter : splittersOf(window)) {
        const QString state = settings.value(kSection, splitter->objectName());
        if (!state.isEmpty())
            splitter->restoreState(QByteArray::fromBase64(state.toLatin1()));
    }
    // A view type with no level is skipped.
    for (const ViewType viewType : {ViewType::Generic, ViewType::Taobao, ViewType::Paipai}) {
        if (ItemGridLevel *level = window.Level(viewType))
            applyWidths(*level->view()->horizontalHeader(), settings.value(kSection, columnsKey(*level)));
    }
}

bool SaveWindowLayout(const MainWindow &window, Settings &settings)
{
    QVector<QPair<QString, QString>> values;
    values.append({kGeometry, QString::fromLatin1(window.saveGeometry().toBase64())});
    for (const QSplitter *splitter : splittersOf(window))
        values.append({splitter->objectName(), QString::fromLatin1(splitter->saveState().toBase64())});
    for (const ViewType viewType : {ViewType::Generic, ViewType::Taobao, ViewType::Paipai}) {
        if (const ItemGridLevel *level = window.Level(viewType))
            values.append({columnsKey(*level), widthsOf(*level->view()->horizontalHeader())});
    }
    // Returns whether the settings stored every value given.
    return settings.SaveValues(kSection, values);
}
