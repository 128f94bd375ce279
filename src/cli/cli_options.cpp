/*
 * Sorts a command's arguments into positional words, flags and option values. Anything not shaped
 * like an option is positional, known flags are recorded, and each value option takes the next
 * argument. An unknown option, or a value option with nothing after it, stops parsing and sets
 * error.
 */
#include "cli_options.h"

#include <QCoreApplication>

bool CliOptions::parse(const QStringList &args, const QSet<QString> &valueOptions, const QSet<QString> &flagOptions)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // "--name" or the one-letter form "-o"
        const bool longOption = arg.startsWith(QLatin1String("--")) && arg.size() > 2;
        // Only one letter makes a short option, so "-5" and a bare "--" stay positional. The next
        // argument is taken as the value even if it starts with "--".
        const bool shortOption = arg.size() == 2 && arg[0] == QLatin1Char('-') && arg[1].isLetter();
        if (!longOption && !shortOption) {
            positional << arg;
            continue;
        }
        const QString name = arg.mid(longOption ? 2 : 1);
        if (flagOptions.contains(name)) {
            m_flags.insert(name);
        } else if (valueOptions.contains(name)) {
            if (i + 1 >= args.size()) {
                error = QCoreApplication::translate("Cli", "选项 %1 缺少参数").arg(arg);
                return false;
            }
            m_values.insert(name, args[++i]);
        } else {
            error = QCoreApplication::translate("Cli", "未知选项：%1").arg(arg);
            return false;
        }
    }
    return true;
}
