// The word cloud worker: reads the words of one run from its source's text and lays the cloud out.
#pragma once

#include "settings/global_settings.h"
#include "wordcloud/word_cloud.h"
#include "wordcloud/word_weights.h"

#include <QMetaType>
#include <QObject>
#include <QRegularExpression>
#include <atomic>
#include <memory>

// Everything one run reads, copied from the settings on the GUI thread when Start is pressed.
struct WordCloudJob {
    QString data; // the scratchpad text or the source tool's save_contents() text
    WordSourceKind kind = WordSourceKind::Text;
    QString label;            // comboBoxLabel (table sources)
    QString value;            // comboBoxValue (table sources)
    QRegularExpression token; // the token definition (text and KWIC sources)
    FiltersSettings filters;  // the global word filter
    bool log_scaling = true;  // checkBoxUseLogScaling
    WordCloudParams params;   // the cloud's parameters from the tool's settings
};

// The finished cloud, handed from the worker to the GUI thread (used there only).
using WordCloudPtr = std::shared_ptr<WordCloud>;
Q_DECLARE_METATYPE(WordCloudPtr)

// An object without parent, created for one run and moved to a thread of the tool's WorkerLauncher; every
// signal reaches the tool queued. cancel() (any thread) ends the layout at its next word without a result.
class WordCloudGenerator : public QObject {
    Q_OBJECT
public:
    explicit WordCloudGenerator(WordCloudJob job) : m_job(std::move(job)) {}

    void cancel() { m_cancel.store(true); }
    bool wasCancelled() const { return m_cancel.load(); }

    // The run, on the worker's thread: status "", progress -1; the word list (an empty one warns "No data is
    // available to plot."); log scaling; the layout (its refusal becomes the warning); the result; the time
    // "Time taken (creating wordcloud)", progress 100 and signalFinished.
    void start();

Q_SIGNALS:
    void signalProgress(int value);
    void signalTime(const QString &label, double seconds);
    void signalStatus(const QString &text);
    void signalWarning(const QString &message);
    void signalResult(const QVariant &cloud); // a WordCloudPtr
    void signalFinished();

private:
    WordCloudJob m_job;
    std::atomic_bool m_cancel{false};
};
