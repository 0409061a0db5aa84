// Worker that runs the raw-file corpus creator on its own thread and reports through signals.
#include "corpus_manager/corpus_creator.h"

#include "corpus_manager/worker_progress.h"
#include "creator/corpus_creator_engine.h"

// The parameters are moved into the worker, so the build works on its own copy and does not depend
// on the dialog that started it.
CorpusCreator::CorpusCreator(CorpusCreatorParams params) : m_params(std::move(params)) {}

// Only raises the flag that create_corpus hands to worker_progress. Nothing here lowers it again,
// so a worker serves one build.
void CorpusCreator::cancel() { m_cancel.store(true); }

void CorpusCreator::create_corpus()
{
    Progress progress = worker_progress(m_cancel, [this](int value) { Q_EMIT signalProgress(value); });
    CorpusCreatorEvents events;
    events.onProcessedPath = [this](const QString &path) { Q_EMIT signalProcessedPath(path); };
    events.onWarningScroll = [this](const QString &message, const QString &details) {
        Q_EMIT signalWarningScroll(message, details);
    };

    auto report = run_corpus_creator(m_params, progress, events);
    if (report) {
        Q_EMIT signalResult(report->db_path);
    } else {
        // A cancelled build and a folder failure end without a warning from here; codes without a
        // case of their own get the general message with the error text as details.
        switch (report.error().code) {
        case ErrorCode::NoFiles: Q_EMIT signalWarningNoFiles(); break;
        case ErrorCode::Cancelled:
        case ErrorCode::FolderFailed: break;
        default:
            Q_EMIT signalWarningScroll(QStringLiteral("The corpus could not be created.\nSee the error report below."),
                                       report.errorText());
            break;
        }
    }
    // Sent after success and failure alike, because the thread ends on it.
    Q_EMIT signalFinished();
}
