// Runs one long job of the GUI thread's on a thread of its own, so that the window keeps painting.
#include "widgets/busy_job.h"

#include "widgets/worker_launcher.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QProgressDialog>
#include <QWindow>
#include <atomic>

namespace {

// Keeps user input away from every window but the dialog while the job runs. The dialog shows only after
// half a second, and a click meanwhile (another export, another search) would run inside this job's wait.
class InputBlock : public QObject {
public:
    explicit InputBlock(const QWidget *dialog) : m_dialog(dialog) { qApp->installEventFilter(this); }
    ~InputBlock() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride: return !forDialog(watched);
        default: return false;
        }
    }

private:
    bool forDialog(QObject *watched) const
    {
        if (auto *widget = qobject_cast<QWidget *>(watched))
            return widget == m_dialog || m_dialog->isAncestorOf(widget);
        if (auto *window = qobject_cast<QWindow *>(watched))
            return window == m_dialog->windowHandle();
        return false;
    }

    const QWidget *m_dialog;
};

} // namespace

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
    const InputBlock block(&dialog);

    Status status;
    {
        WorkerLauncher launcher;
        QEventLoop loop;
        // Queued: the loop below is running when it quits.
        QObject::connect(&launcher, &WorkerLauncher::signalThreadFinished, &loop, &QEventLoop::quit);
        launcher.launch([&work, &progress, &status] {
            status = without_throwing<Status>([&] { return work(progress); }, "The job failed.");
        });
        loop.exec();
        // Also when the loop was told to exit early (the application quitting), the launcher waits here for the
        // job, which uses this frame.
    }
    return status;
}
