// Runs worker objects on threads of their own and owns those threads until they have ended.
#pragma once

#include <QObject>
#include <QPointer>
#include <QThread>
#include <functional>

// Lives on the GUI thread, owned by the object whose jobs it starts (a tool, the raw-files builder panel, a busy
// job). launch() creates a thread as a child of the launcher, moves the worker (an object without parent) there,
// runs the worker's `run` when the thread starts, quits the thread after the worker's `finished` signal and
// deletes the worker when the thread ends; the thread deletes itself later on the GUI thread. After a thread has
// ended the launcher emits signalThreadFinished on its own thread, queued behind every signal the worker sent.
//
// Connect to the worker's signals (Qt::QueuedConnection) before launch(). Cancelling is the owner's part (the
// worker's atomic flag); the launcher's destructor then quits every thread still running, waits for it and
// deletes it, so that neither a thread nor a worker outlives the launcher.
class WorkerLauncher : public QObject {
    Q_OBJECT
public:
    explicit WorkerLauncher(QObject *parent = nullptr);
    ~WorkerLauncher() override;

    // Starts `worker` on a new thread; returns that thread (owned by the launcher). `finished` may carry
    // arguments (a success flag), which the launcher does not read.
    template<typename Worker, typename... FinishedArgs>
    QThread *launch(Worker *worker, void (Worker::*run)(), void (Worker::*finished)(FinishedArgs...))
    {
        QThread *thread = adopt(worker);
        // The worker lives on the new thread, which emits started: no thread is crossed.
        connect(thread, &QThread::started, worker, run, Qt::DirectConnection);
        connect(worker, finished, thread, &QThread::quit, Qt::QueuedConnection);
        thread->start();
        return thread;
    }
    // Runs `job` on a new thread; nothing of it may touch widgets.
    QThread *launch(std::function<void()> job);

    // The thread of the latest launch has not ended yet.
    bool isRunning() const;

Q_SIGNALS:
    // A thread of this launcher has ended (its worker's last signal has arrived before).
    void signalThreadFinished();

private:
    // Creates the thread, moves `worker` there and wires the deletions and signalThreadFinished.
    QThread *adopt(QObject *worker);

    QPointer<QThread> m_latest;
};

// The worker of a plain job: runs it when its thread starts, then emits signalFinished.
class JobWorker : public QObject {
    Q_OBJECT
public:
    explicit JobWorker(std::function<void()> job) : m_job(std::move(job)) {}

    void run();

Q_SIGNALS:
    void signalFinished();

private:
    std::function<void()> m_job;
};
