// The worker launcher: the worker runs on its own thread, its signals arrive before the thread's end, and no
// thread or worker outlives the launcher, also when it is destroyed while the worker still runs.
#include "widgets/worker_launcher.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>
#include <atomic>
#include <thread>

namespace {

// Works until cancelled (or at once when told so), then reports the thread it ran on.
class LoopingWorker : public QObject {
    Q_OBJECT
public:
    std::atomic_bool cancelled{false};
    std::atomic_bool started{false};

    void run()
    {
        started = true;
        while (!cancelled)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Q_EMIT signalRanOn(QThread::currentThread());
        Q_EMIT signalFinished();
    }

Q_SIGNALS:
    void signalRanOn(QThread *thread);
    void signalFinished();
};

} // namespace

class TestWorkerLauncher : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The worker runs on the launched thread; its last signal comes before signalThreadFinished; worker and
    // thread are deleted afterwards.
    void runsOnItsThreadAndCleansUp()
    {
        WorkerLauncher launcher;
        auto *worker = new LoopingWorker;
        worker->cancelled = true;
        QStringList order;
        QThread *ranOn = nullptr;
        connect(
            worker, &LoopingWorker::signalRanOn, this,
            [&](QThread *thread) {
                ranOn = thread;
                order << "worker";
            },
            Qt::QueuedConnection);
        connect(&launcher, &WorkerLauncher::signalThreadFinished, this, [&] { order << "thread"; });
        const QPointer<LoopingWorker> workerAlive(worker);
        QThread *launched = launcher.launch(worker, &LoopingWorker::run, &LoopingWorker::signalFinished);
        const QPointer<QThread> thread(launched);
        QCOMPARE(launched->parent(), &launcher);
        QTRY_COMPARE(order, (QStringList{"worker", "thread"}));
        QCOMPARE(ranOn, launched);
        QVERIFY(ranOn != QThread::currentThread());
        QVERIFY(!launcher.isRunning());
        QTRY_VERIFY(thread.isNull());
        QVERIFY(workerAlive.isNull());
    }

    // A launcher destroyed while its workers run (the owner cancels them first) waits for them and leaves
    // neither a thread nor a worker behind; a second launch keeps the first thread owned.
    void destroyedWhileRunningLeavesNothingBehind()
    {
        auto *launcher = new WorkerLauncher;
        QList<QPointer<LoopingWorker>> workers;
        QList<QPointer<QThread>> threads;
        for (int i = 0; i < 2; ++i) {
            auto *worker = new LoopingWorker;
            workers << worker;
            threads << launcher->launch(worker, &LoopingWorker::run, &LoopingWorker::signalFinished);
            QTRY_VERIFY(worker->started);
        }
        QVERIFY(launcher->isRunning());
        QCOMPARE(launcher->findChildren<QThread *>().size(), 2);
        for (const QPointer<LoopingWorker> &w : std::as_const(workers))
            w->cancelled = true;
        delete launcher;
        for (int i = 0; i < 2; ++i) {
            QVERIFY(threads[i].isNull());
            QVERIFY(workers[i].isNull());
        }
    }

    // A plain job runs on another thread and the launcher says when it has ended.
    void runsAPlainJob()
    {
        WorkerLauncher launcher;
        QSignalSpy ended(&launcher, &WorkerLauncher::signalThreadFinished);
        std::atomic<QThread *> ranOn{nullptr};
        launcher.launch([&ranOn] { ranOn = QThread::currentThread(); });
        QVERIFY(ended.wait(10000));
        QVERIFY(ranOn != nullptr && ranOn != QThread::currentThread());
    }
};

QTEST_MAIN(TestWorkerLauncher)
#include "test_worker_launcher.moc"
