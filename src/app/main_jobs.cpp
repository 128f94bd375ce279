// The jobs of the main window: long commands run on a worker thread behind a progress window.
#include "main_window.h"

#include "TProgressFrm.h"
#include "jobs/job_window.h"

Outcome<> TMainFrm::RunJob(const QString &caption, Job job)
{
    TProgressFrm progress(this, caption);
    return RunJobInWindow(progress, m_dm, std::move(job), {nullptr, &progress, nullptr});
}
