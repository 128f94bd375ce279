/*
 * Forwards an export's position to a ProgressSink at most once every 100 ms, with the final
 * position always passing through.
 */
#include "row_progress.h"

#include <QCoreApplication>

namespace {
constexpr qint64 kProgressIntervalMs = 100;
}

void RowProgress::report(qint64 position, qint64 total)
{
    if (!m_sink)
        return;
    // The first call, made before the timer has started, always reports.
    if (position < total && m_sinceReport.isValid() && m_sinceReport.elapsed() < kProgressIntervalMs)
        return;
    m_sinceReport.start();
    m_sink->setProgress(position, total);
    m_sink->setLabel(QCoreApplication::translate("Export", "当前/总数：%1/%2").arg(position).arg(total));
}
