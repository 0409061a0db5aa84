// Implements the worker launcher: thread creation, the wiring of start, quit and deletion, and the final wait.
#include "widgets/worker_launcher.h"

WorkerLauncher::WorkerLauncher(QObject *parent) : QObject(parent) {}

WorkerLauncher::~WorkerLauncher()
{
    // The threads are children: each must have ended before ~QObject deletes it.
    for (QThread *thread : findChildren<QThread *>(Qt::FindDirectChildrenOnly)) {
        thread->quit();
        thread->wait();
    }
}

QThread *WorkerLauncher::adopt(QObject *worker)
{
    auto *thread = new QThread(this);
    worker->moveToThread(thread);
    // finished is emitted on the ending thread, where the worker lives; the thread object and the launcher live
    // on this one.
    connect(thread, &QThread::finished, worker, &QObject::deleteLater, Qt::DirectConnection);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater, Qt::QueuedConnection);
    connect(thread, &QThread::finished, this, &WorkerLauncher::signalThreadFinished, Qt::QueuedConnection);
    m_latest = thread;
    return thread;
}

QThread *WorkerLauncher::launch(std::function<void()> job)
{
    return launch(new JobWorker(std::move(job)), &JobWorker::run, &JobWorker::signalFinished);
}

bool WorkerLauncher::isRunning() const { return m_latest && m_latest->isRunning(); }

void JobWorker::run()
{
    if (m_job)
        m_job();
    Q_EMIT signalFinished();
}
