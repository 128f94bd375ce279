#pragma once

#include "app/progress/progress_window.h"

class QLabel;
class QProgressBar;

// The two-bar progress window of a folder import or a many-category export: the upper bar
// counts files, the lower one the records or rows of the current file.
class TwoBarProgressDialog final : public ProgressWindow
{
    Q_OBJECT
public:
    TwoBarProgressDialog(QWidget *parent, const QString &caption);

    ProgressSink &files() { return m_files; }
    ProgressSink &records() { return m_records; }

    QLabel *m_fileLabel = nullptr;
    QProgressBar *m_fileBar = nullptr;
    QLabel *m_recordLabel = nullptr;
    QProgressBar *m_recordBar = nullptr;

private:
    BarProgress m_files;
    BarProgress m_records;
};
