// Runs one long job of the GUI thread's on a thread of its own, so that the window keeps painting.
#pragma once

#include "progress.h"
#include "result.h"

#include <QString>
#include <functional>

class QWidget;

// Runs `work` on another thread and waits for it in a local event loop, in which the windows paint but take no
// user input. After half a second a window-modal dialog with the text `label` shows that the job is busy and
// offers Cancel, which sets the job's Progress::cancel. `work` must not touch widgets; an exception it throws
// becomes an error.
Status run_busy_job(QWidget *parent, const QString &label, const std::function<Status(const Progress &)> &work);
