// Implements the word cloud worker.
#include "tools/wordcloud/wordcloud_generator.h"

#include <QElapsedTimer>

// Runs one word cloud job on the worker's thread and reports through signals alone. The stages sit
// in a lambda called on the spot, so a failed read, an empty word list, a cancel or a refused
// layout leaves by a plain return and the closing time, progress 100 and signalFinished still go
// out.
void WordCloudGenerator::start()
{
    QElapsedTimer timer;
    timer.start();
    Q_EMIT signalStatus(QString());
    Q_EMIT signalProgress(-1);
    [&] {
        auto read = source_weights(m_job.kind, m_job.data, m_job.label, m_job.value, m_job.token);
        if (!read) {
            Q_EMIT signalWarning(read.errorText());
            return;
        }
        std::vector<WordWeight> words = filtered_weights(std::move(*read), m_job.filters);
        if (m_job.log_scaling)
            words = log_scaled(std::move(words));
        if (words.empty()) {
            Q_EMIT signalWarning(QStringLiteral("No data is available to plot."));
            return;
        }
        auto cloud = std::make_shared<WordCloud>(m_job.params);
        Progress progress;
        progress.cancel = &m_cancel;
        // -1 means nothing has been reported yet, so the first value goes out without waiting 100
        // ms.
        qint64 lastReport = -1;
        progress.onValue = [&](int value) {
            // At most every 100 ms.
            if (lastReport < 0 || timer.elapsed() - lastReport >= 100) {
                lastReport = timer.elapsed();
                Q_EMIT signalProgress(value);
            }
        };
        const Status laid = cloud->generate_from_frequencies(words, std::nullopt, &progress);
        // Tested before the status, so a cancelled run ends without a warning too.
        if (m_cancel.load())
            return;
        if (!laid) {
            Q_EMIT signalWarning(laid.errorText());
            return;
        }
        Q_EMIT signalResult(QVariant::fromValue(WordCloudPtr(std::move(cloud))));
    }();
    Q_EMIT signalTime(QStringLiteral("Time taken (creating wordcloud)"), double(timer.nsecsElapsed()) / 1e9);
    Q_EMIT signalProgress(100);
    Q_EMIT signalFinished();
}
