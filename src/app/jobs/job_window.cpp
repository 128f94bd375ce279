/*
 * Runs a job under its progress window's modal loop and returns the outcome that the runner's
 * finished callback stores.
 */
#include "app/jobs/job_window.h"

#include "app/database/connection_source.h"
#include "app/progress/progress_window.h"

Outcome<> RunJobInWindow(ProgressWindow &window, const CatalogConnection &dm, Job job, const JobSinks &sinks)
{
    // The runner is local: if the modal loop ends before the job does, its destructor cancels the
    // job and waits for the worker.
    JobRunner runner(CurrentConnection(dm));
    QObject::connect(&window, &ProgressWindow::cancelRequested, &runner, &JobRunner::cancel);
    Outcome<> outcome = Outcome<>::cancelled();
    runner.start(std::move(job), sinks, [&](const Outcome<> &ended) {
        outcome = ended;
        window.finishRun();
    });
    window.runModal(); // the finish call reaches the window through this loop
    return outcome;
}
