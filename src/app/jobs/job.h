#pragma once

#include "base/message_sink.h"
#include "base/outcome.h"
#include "base/progress_sink.h"

#include <functional>

class CatalogConnection;

// What a job sees while it runs on its worker thread: a store connection of its own, two
// levels of progress (files of a run, records or rows of the current file), and the questions
// and notices it needs answered. The sinks forward to the GUI; their isCancelled() is the
// job's cancel flag.
struct JobContext
{
    CatalogConnection &dm;
    ProgressSink &files;
    ProgressSink &records;
    MessageSink &messages;
};

// A long operation: a function run once on a worker thread.
using Job = std::function<Outcome<>(JobContext &)>;
