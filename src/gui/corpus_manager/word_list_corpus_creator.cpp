// Workers that run the word-list corpus creators on their own thread and report through signals.
#include "corpus_manager/word_list_corpus_creator.h"

#include "corpus_manager/worker_progress.h"

// Wraps the subclass's build() for a worker thread: progress and warnings leave as signals while
// it runs, and its Result becomes the two closing signals.
void WordListCorpusCreator::create_corpus()
{
    Progress progress = worker_progress(m_cancel, [this](int value) { Q_EMIT signalProgress(value); });
    WordListCreatorEvents events;
    events.onWarning = [this](const QString &message) { Q_EMIT signalWarning(message); };
    events.onWarningScroll = [this](const QString &message, const QString &details) {
        Q_EMIT signalWarningScroll(message, details);
    };
    const auto report = without_throwing<Result<WordListBuildReport>>([&] { return build(progress, events); },
                                                                      "The corpus could not be built.");
    // Reached on failure as well as success, since a failed build comes back as a Result and not
    // as an early return.
    progress.report(100);
    Q_EMIT signalFinished(report.isOk());
    Q_EMIT signalResult(report ? report->db_path : QString());
}
