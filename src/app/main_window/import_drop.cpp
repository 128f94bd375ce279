/*
 * Lets CSV files and folders be dropped on the main window to start an import. An ImportDrop event
 * filter, owned by the window, checks drag and drop events with DroppedImportPath and hands an
 * accepted path to RunImportDialogFor. That function picks the format through ImportFormatOfPath,
 * builds the import dialog and passes it the path before running it modally.
 */
#include "app/main_window/import_drop.h"

#include "app/import/import_dialog.h"
#include "app/main_window/dialog_entry.h"
#include "app/main_window/main_window.h"
#include "app/widgets/message_boxes.h"

#include "csv/csv_reader.h"
#include "store/catalog_connection.h"
#include "store/item_tables.h"

#include <QDirIterator>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QObject>

namespace {

bool isCsvFile(const QFileInfo &info)
{
    // The suffix is compared without case, so a.CSV and a.Csv both count; a directory never
    // passes.
    return info.isFile() && info.suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
}

// The first line of a shop file: UTF-16LE after its mark, else taken as UTF-8.
QString firstCsvInside(const QString &folder)
{
    // Searches subfolders too and returns the first match the iterator yields, or an empty string
    // when there is none.
    QDirIterator it(folder, {QStringLiteral("*.csv"), QStringLiteral("*.CSV")}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

class ImportDrop final : public QObject
{
public:
    explicit ImportDrop(MainWindow &window)
        : QObject(&window), m_window(window)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &m_window)
            return false;
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto *enter = static_cast<QDragMoveEvent *>(event);
            if (!DroppedImportPath(enter->mimeData()->urls()).isEmpty())
                enter->acceptProposedAction();
            // Drag events are consumed whether or not a usable path is found; without the accept,
            // the drop is shown as refused.
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            const QString path = DroppedImportPath(drop->mimeData()->urls());
            if (path.isEmpty())
                return true;
            drop->acceptProposedAction();
            RunImportDialogFor(m_window, path);
            return true;
        }
        return false;
    }

private:
    MainWindow &m_window;
};

} // namespace

void EnableImportDrop(MainWindow &window)
{
    window.setAcceptDrops(true);
    // The filter is parented to the window, so it is freed with it.
    window.installEventFilter(new ImportDrop(window));
}

QString DroppedImportPath(const QList<QUrl> &urls)
{
    // Non-local URLs are skipped: for a web link, notes.txt and shop.csv, the result is shop.csv's
    // absolute path.
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        if (info.isDir() || isCsvFile(info))
            return info.absoluteFilePath();
    }
    return QString();
}

FormatCode ImportFormatOfPath(const QString &path)
{
    const QString file = QFileInfo(path).isDir() ? firstCsvInside(path) : path;
    // A folder without any CSV file falls back to Taobao4, as does any file not detected as
    // Paipai.
    if (file.isEmpty())
        return FormatTaobao4;
    return DetectFormatOfFile(file) == FormatPaipai ? FormatPaipai : FormatTaobao4;
}

void RunImportDialogFor(MainWindow &owner, const QString &path)
{
    const FormatCode format = ImportFormatOfPath(path);
    ImportDialog dialog(owner.context(), format, ImportDialogCaption(format), &owner);
    QObject::connect(&dialog, &ImportDialog::imported, &owner, &MainWindow::ShowImported);
    if (dialog.loaded().isFailed()) {
        MessageBoxes::error(&owner, MainWindow::Caption(), dialog.loaded().error());
        return;
    }
    // The path is handed over only after the load check and before the modal run, so a failed
    // dialog never receives it.
    dialog.takeDroppedPath(path);
    MessageBoxes::runModal(dialog);
}
