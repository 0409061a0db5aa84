// Runs one long job of the GUI thread's on a thread of its own, so that the window keeps painting.
#include "widgets/busy_job.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <exception>

Status run_busy_job(QWidget *parent, const QString &label, const std::function<Status(const Progress &)> &work)
{
    std::atomic_bool cancel{false};
    Progress progress;
    progress.cancel = &cancel;

    QProgressDialog dialog(label, QStringLiteral("Cancel"), 0, 0, parent);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(500);
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    dialog.setValue(0); // starts the timer that shows the dialog after the minimum duration
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&cancel] { cancel = true; });

    QEventLoop loop;
    QFutureWatcher<Status> watcher;
    QObject::connect(&watcher, &QFutureWatcher<Status>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run([&work, &progress]() -> Status {
        try {
            return work(progress);
        } catch (const std::exception &e) {
            return Error{1, QString::fromUtf8(e.what())};
        } catch (...) {
            return Error{1, QStringLiteral("The job failed.")};
        }
    }));
    if (!watcher.isFinished())
        loop.exec();
    // Also when the loop was told to exit early (the application quitting): the job uses this frame.
    return watcher.future().result();
}
