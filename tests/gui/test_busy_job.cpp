// A long job run beside the window: the window's events go on, Cancel reaches the job, a throw is an error.
#include "widgets/busy_job.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

// Waits on the job's thread until `done` returns true, at most ten seconds; false on the time-out.
bool waitFor(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 10000)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

class TestBusyJob : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The job finishes only after a timer of the GUI thread has fired: the window's events run meanwhile, but a
    // click on the window does not reach it.
    void windowEventsRunWhileTheJobWorks()
    {
        QWidget window;
        auto *button = new QPushButton(QStringLiteral("Start"), &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int clicks = 0;
        connect(button, &QPushButton::clicked, &window, [&] { ++clicks; });
        std::atomic_bool ticked{false};
        QTimer::singleShot(50, &window, [&] {
            QTest::mouseClick(button, Qt::LeftButton);
            ticked = true;
        });
        const Status status = run_busy_job(&window, QStringLiteral("Working..."), [&](const Progress &) -> Status {
            return waitFor([&] { return ticked.load(); }) ? Status()
                                                          : Error{ErrorCode::Failed, QStringLiteral("no tick")};
        });
        QVERIFY2(status.isOk(), qPrintable(status.errorText()));
        QCOMPARE(clicks, 0);
        QTest::mouseClick(button, Qt::LeftButton); // and once the job is done, it does
        QCOMPARE(clicks, 1);
    }

    // After half a second the dialog shows; its Cancel sets the job's cancel flag.
    void cancelInTheDialogStopsTheJob()
    {
        QWidget window;
        window.show();
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, &window, [&] {
            for (QProgressDialog *dialog : window.findChildren<QProgressDialog *>()) {
                if (dialog->isVisible() && dialog->labelText() == QStringLiteral("Saving...")) {
                    if (auto *button = dialog->findChild<QPushButton *>())
                        QTest::mouseClick(button, Qt::LeftButton);
                }
            }
        });
        poll.start();
        const Status status =
            run_busy_job(&window, QStringLiteral("Saving..."), [](const Progress &progress) -> Status {
                return waitFor([&] { return progress.cancelled(); }) ? Status(cancelled_error()) : Status();
            });
        QVERIFY(!status.isOk());
        QCOMPARE(status.error().code, ErrorCode::Cancelled);
    }

    void exceptionBecomesAnError()
    {
        QWidget window;
        const Status status = run_busy_job(&window, QStringLiteral("Working..."),
                                           [](const Progress &) -> Status { throw std::runtime_error("disk gone"); });
        QVERIFY(!status.isOk());
        QCOMPARE(status.errorText(), QStringLiteral("disk gone"));
    }
};

QTEST_MAIN(TestBusyJob)
#include "test_busy_job.moc"
