/*
 * Starts the program: it checks that the QSQLITE driver exists, then builds ProgramStart and the
 * main window inside AttemptStore, and shows any failure in a message box before returning 1. When
 * start-up works, it shows the window and runs the Qt event loop. HomeOption and CatalogOption
 * read the --home and --db command-line options.
 */
#include "app/program_entry.h"

#include "app/main_window/main_window.h"
#include "app/startup/program_start.h"
#include "app/widgets/message_boxes.h"
#include "store/catalog_connection.h"
#include "store/store_attempt.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QSqlDatabase>

#include <exception>
#include <memory>

namespace {

const QString kDriver = QStringLiteral("QSQLITE");

// The program's own icon, drawn from its SVG (the one the menu entry shows); the theme's copy
// when the SVG plugin is missing.
QIcon programIcon()
{
    // Rendering a 32x32 pixmap tests whether the SVG can be drawn at all; a null pixmap sends the
    // lookup to the icon theme instead.
    const QIcon icon(QStringLiteral(":/icons/org.rowshift.Rowshift.svg"));
    if (!icon.pixmap(QSize(32, 32)).isNull())
        return icon;
    return QIcon::fromTheme(QStringLiteral("org.rowshift.Rowshift"));
}

} // namespace

void ReportCreationFailure(const CreationFailure &failure)
{
    const QString caption = QCoreApplication::translate("Program", "岚石通");
    // A driver failure gets an error box with the contact block appended; any other failure gets
    // only an information box.
    if (failure.driverMissing) {
        const QString text = QuestionErrorText(
            QCoreApplication::translate("Program", "创建主程序窗口失败，软件运行所需的数据库驱动安装错误，错误信息："), failure.message);
        MessageBoxes::error(nullptr, caption, text + ContactBlock());
        return;
    }
    MessageBoxes::inform(nullptr, caption, NoticeErrorText(QCoreApplication::translate("Program", "创建主程序窗口失败，错误信息："), failure.message));
}

int RunProgram(const Home &home, const QString &source)
{
    // Set on the application, so that the start-up dialog, shown before any window, has it too.
    QApplication::setWindowIcon(programIcon());
    // This check runs before any catalog work, so a missing driver is reported with driverMissing
    // set and never reaches ProgramStart.
    if (!QSqlDatabase::isDriverAvailable(kDriver)) {
        ReportCreationFailure({QCoreApplication::translate("Program", "数据库驱动不可用：") + kDriver, true});
        return 1;
    }
    std::unique_ptr<ProgramStart> start;
    std::unique_ptr<MainWindow> window; // destroyed before the catalog it shows
    try {
        // The lambda returns false when bringUp gave no context, meaning start-up already told the
        // user or the user quit; a failed Outcome carries the store's error text instead.
        const Outcome<bool> started = AttemptStore([&] {
            start = std::make_unique<ProgramStart>(home);
            start->setCatalogSource(source);
            const std::optional<AppContext> context = start->bringUp();
            if (!context)
                return false;
            window = std::make_unique<MainWindow>(*context);
            return true;
        });
        if (started.isFailed()) {
            // An error text containing "Error creating object" is treated as a driver failure, so
            // it gets the error box with the contact block.
            ReportCreationFailure({started.error(), started.error().contains(QLatin1String("Error creating object"))});
            return 1;
        }
        if (!started.value())
            return 1;
    } catch (const std::exception &e) {
        // Exceptions that escape AttemptStore are reported as ordinary failures, without the
        // driver flag.
        ReportCreationFailure({QString::fromLocal8Bit(e.what()), false});
        return 1;
    }
    window->show();
    return QApplication::exec();
}

QString HomeOption(const QStringList &arguments)
{
    const int at = arguments.indexOf(QStringLiteral("--home"));
    // For example, {"prog", "--home", "/x"} gives "/x"; a trailing "--home" with no value gives an
    // empty string.
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

QString CatalogOption(const QStringList &arguments)
{
    const int at = arguments.indexOf(QStringLiteral("--db"));
    // --db takes precedence over ROWSHIFT_DB; a trailing "--db" with no value also falls back to
    // the environment variable.
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : qEnvironmentVariable("ROWSHIFT_DB");
}
