#include "category_check.h"

#include "item_rules.h"

#include "base/progress_sink.h"
#include "store/check_rows.h"

#include <QCoreApplication>

Outcome<CheckReport> CheckCategories(TDm &dm, const MediaStore &media, const CheckLists &lists,
                                     const CheckRequest &request, ProgressSink *progress)
{
    if (progress)
        progress->setLabel(QCoreApplication::translate("Checks", "正在检查商品…"));
    const CheckRowTable table = IsTaobaoTarget(request.target) ? CheckRowTable::Taobao : CheckRowTable::Paipai;
    const Outcome<QVector<CheckRow>> rows = ReadCheckRows(dm, table, request.cIDs, request.tickedOnly);
    if (!rows.isDone())
        return Outcome<CheckReport>::endedAs(rows);
    Outcome<CheckReport> checked = CheckItems(rows.value(), request.target, media, lists, progress);
    if (!checked.isDone())
        return checked;
    CheckReport report = checked.value();
    report.sortErrorsFirst();
    return Outcome<CheckReport>::done(report);
}
