// The CorpusCreator worker: runs on its own thread and reports through queued signals.
#include "corpus_manager/corpus_creator.h"
#include "widgets/worker_launcher.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

// Runs the corpus creator on a worker thread and checks which signals reach the test, and in what
// order. Both tests connect to the creator's signals before the start, hand the creator to a
// launcher together with the signal that ends the job, and wait for the launcher's thread-finished
// signal before they look at the results. One test puts an unreadable file between two good ones,
// the other passes an empty list.
class TestCorpusCreatorWorker : public QObject {
    Q_OBJECT

    static QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }

private Q_SLOTS:
    void buildsOnItsThreadAndReportsInOrder()
    {
        QTemporaryDir dir;
        // The byte 0xFF never occurs in valid UTF-8, so b.txt is the file that cannot be read. Its
        // place between two good files shows that the run goes on after a failure.
        const QStringList files{writeFile(dir, "a.txt", "one two"), writeFile(dir, "b.txt", "\xff"),
                                writeFile(dir, "c.txt", "three")};
        auto *creator = new CorpusCreator(CorpusCreatorParams::quickCorpus(files, dir.filePath("user")));
        QStringList events;
        QThread *guiThread = QThread::currentThread();
        bool allOnGuiThread = true;
        const auto note = [&](const QString &e) {
            allOnGuiThread = allOnGuiThread && QThread::currentThread() == guiThread;
            events << e;
        };
        // With a queued connection and this as context, the lambdas run on the test's thread when
        // its event loop turns. They capture locals by reference, so delivery has to end before
        // the function returns.
        connect(
            creator, &CorpusCreator::signalProgress, this, [&](int v) { note(QString::number(v)); },
            Qt::QueuedConnection);
        connect(
            creator, &CorpusCreator::signalProcessedPath, this,
            [&](const QString &p) { note(QStringLiteral("path ") + QFileInfo(p).fileName()); }, Qt::QueuedConnection);
        connect(
            creator, &CorpusCreator::signalWarningScroll, this,
            [&](const QString &m, const QString &) { note(QStringLiteral("warning ") + m.section('\n', 0, 0)); },
            Qt::QueuedConnection);
        connect(
            creator, &CorpusCreator::signalResult, this,
            [&](const QString &p) { note(QStringLiteral("result ") + QFileInfo(p).fileName()); }, Qt::QueuedConnection);
        QSignalSpy finished(creator, &CorpusCreator::signalFinished);
        WorkerLauncher launcher;
        QSignalSpy threadDone(&launcher, &WorkerLauncher::signalThreadFinished);
        launcher.launch(creator, &CorpusCreator::create_corpus, &CorpusCreator::signalFinished);
        QVERIFY(threadDone.wait(30000));
        // Delivers what is still queued when the wait returns, so that the last events are in the
        // list before it is compared.
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 1);
        QVERIFY(allOnGuiThread);
        // The values before the files follow index * 100 / 3: 0, 33, 66. For b.txt there is 33 but
        // no path, and its warning comes after the last file, just before 100.
        QCOMPARE(events, QStringList({"0", "path a.txt", "33", "66", "path c.txt",
                                      "warning The following user file could not be read.", "100", "result temp.db"}));
    }

    void emptyFileListWarnsAndFinishesWithoutResult()
    {
        QTemporaryDir dir;
        auto *creator = new CorpusCreator(CorpusCreatorParams::quickCorpus({}, dir.filePath("user")));
        QSignalSpy noFiles(creator, &CorpusCreator::signalWarningNoFiles);
        QSignalSpy result(creator, &CorpusCreator::signalResult);
        QSignalSpy progress(creator, &CorpusCreator::signalProgress);
        WorkerLauncher launcher;
        QSignalSpy threadDone(&launcher, &WorkerLauncher::signalThreadFinished);
        launcher.launch(creator, &CorpusCreator::create_corpus, &CorpusCreator::signalFinished);
        QVERIFY(threadDone.wait(30000));
        QCOMPARE(noFiles.count(), 1);
        QCOMPARE(result.count(), 0);
        // With no files there are no steps to count, so the single progress value is 100.
        QCOMPARE(progress.count(), 1);
        QCOMPARE(progress.first().first().toInt(), 100);
    }
};

QTEST_MAIN(TestCorpusCreatorWorker)
#include "test_corpus_creator_worker.moc"
