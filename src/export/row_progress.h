#pragma once

#include "base/progress_sink.h"

#include <QElapsedTimer>

// An export's "当前/总数" progress, a few times a second and at the last row: formatting the label
// per row costs more than writing the row.
class RowProgress
{
public:
    explicit RowProgress(ProgressSink *sink) : m_sink(sink) {}
    void report(qint64 position, qint64 total);

private:
    ProgressSink *m_sink;
    QElapsedTimer m_sinceReport;
};
