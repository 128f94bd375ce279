/*
 * Counts, orders and words the problems of a check report, for display and for the command line.
 */
#include "check_problem.h"

#include <QCoreApplication>

#include <algorithm>

int CheckReport::errors() const
{
    // Counted on each call rather than stored, so the count stays right after problems changes.
    return int(std::count_if(problems.cbegin(), problems.cend(),
                             [](const CheckProblem &p) { return p.severity == CheckSeverity::Error; }));
}

int CheckReport::warnings() const
{
    // Each problem is either an error or a warning, so the warnings are the rest.
    return int(problems.size()) - errors();
}

void CheckReport::sortErrorsFirst()
{
    // stable_sort keeps the found order inside each group; the comparator only puts an error ahead
    // of a non-error.
    std::stable_sort(problems.begin(), problems.end(), [](const CheckProblem &a, const CheckProblem &b) {
        return a.severity == CheckSeverity::Error && b.severity != CheckSeverity::Error;
    });
}

QString CheckSeverityText(CheckSeverity severity)
{
    return severity == CheckSeverity::Error ? QCoreApplication::translate("Checks", "错误")
                                            : QCoreApplication::translate("Checks", "警告");
}

QString CheckSummaryText(const CheckReport &report)
{
    // Three counts, each with its own plural form.
    return QCoreApplication::translate("Checks", "检查了 %n 个宝贝：", nullptr, report.items)
        + QCoreApplication::translate("Checks", "%n 个错误，", nullptr, report.errors())
        + QCoreApplication::translate("Checks", "%n 个警告", nullptr, report.warnings());
}

QString CheckProblemLine(const CheckProblem &problem)
{
    return QString::number(problem.bID) + QLatin1Char('\t') + problem.rule + QLatin1Char('\t') + problem.message;
}
