#pragma once

#include "app/jobs/job_runner.h"

class ProgressWindow;
class CatalogConnection;

// Runs a job on a worker thread over the store dm is connected to, while its progress window
// shows modally: the GUI keeps painting and moving, the window's "取消" sets the job's cancel
// flag, and the window closes when the job has ended. Returns the job's outcome.
Outcome<> RunJobInWindow(ProgressWindow &window, const CatalogConnection &dm, Job job, const JobSinks &sinks);
