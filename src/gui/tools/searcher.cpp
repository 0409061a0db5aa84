// Implements the search worker over the shared core run.
#include "tools/searcher.h"

#include "engines/search_run.h"

#include <QElapsedTimer>

// Runs one engine and turns the callbacks of the shared core run into signals, ending with
// signalFinished whatever the outcome.
Searcher::Searcher(std::unique_ptr<SearchEngine> engine) : m_engine(std::move(engine)) {}

Searcher::~Searcher() = default;

void Searcher::cancel() { m_control.cancel(); }

void Searcher::start()
{
    QElapsedTimer sinceReport;
    RunContext ctx;
    // Percentages between the ends at most every 100 ms; -1 and 100 always.
    ctx.progress.onValue = [&](int value) {
        // The timer is invalid until the first report, so that one passes. After a report at 0 ms,
        // a value at 40 ms is dropped and one at 100 ms is sent.
        if (value == -1 || value == 100 || !sinceReport.isValid() || sinceReport.elapsed() >= 100) {
            sinceReport.start();
            Q_EMIT signalProgress(value);
        }
    };
    ctx.progress.onStatus = [this](const QString &text) { Q_EMIT signalStatus(text); };
    ctx.onWarning = [this](const QString &text) { Q_EMIT signalWarning(text); };
    ctx.onTime = [this](const QString &label, double seconds) { Q_EMIT signalTime(label, seconds); };
    ctx.onResult = [this] { Q_EMIT signalResult(m_engine->takeResult()); };
    ctx.onPartialResult = [this](const QVariant &part) { Q_EMIT signalPartialResult(part); };
    // A null engine skips the run but still reaches signalFinished.
    if (m_engine && run_search(*m_engine, ctx, &m_control) == RunOutcome::Cancelled)
        Q_EMIT signalCancelled();
    Q_EMIT signalFinished();
}
