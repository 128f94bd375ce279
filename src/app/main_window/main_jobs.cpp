// The jobs of the main window: long commands run on a worker thread behind a progress window.
#include "app/main_window/main_window.h"

#include "app/progress/progress_dialog.h"
#include "app/jobs/job_window.h"

Outcome<> MainWindow::RunJob(const QString &caption, Job job)
{
    ProgressDialog progress(this, caption);
    return RunJobInWindow(progress, m_dm, std::move(job), {nullptr, &progress, nullptr});
}
