// The Wordcloud tool: a word cloud image of the words and weights of a source (its scratchpad, or what another
// tool shows).
#pragma once

#include "tools/tool.h"
#include "tools/wordcloud/wordcloud_generator.h"
#include "wordcloud/word_weights.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>

class QScrollArea;
class WordcloudController;
class WordcloudViewer;
class WorkerLauncher;

// One source of words: a tab label and how its text is read. The Wordcloud tool offers "Scratchpad" and then
// these, in tab order; a source's words come from its tool's save_contents() text and get_headers(), so a
// frequency tool becomes a source by its row here.
struct WordcloudSource {
    const char *label;
    WordSourceKind kind;
};
inline constexpr WordcloudSource kWordcloudSources[] = {
    {"KWIC", WordSourceKind::Kwic},     {"File View", WordSourceKind::Text},  {"Cluster", WordSourceKind::Table},
    {"N-Gram", WordSourceKind::Table},  {"Collocate", WordSourceKind::Table}, {"Word", WordSourceKind::Table},
    {"Keyword", WordSourceKind::Table},
};

// The "Wordcloud" tab, owned by the main window, GUI thread only. Bound to settings_store().wordcloud (not
// part of the settings stream). Start copies the settings into a WordCloudJob and runs a WordCloudGenerator on
// a thread of the tool's WorkerLauncher; Stop cancels it. The last cloud stays for Copy and Save after Clear.
class Wordcloud : public Tool {
    Q_OBJECT
public:
    explicit Wordcloud(QWidget *parent = nullptr);
    ~Wordcloud() override;

    void setupInterface() override;
    void clear_tool() override;
    ToolContents save_contents() override;
    void copy_contents() override;
    bool has_datatables() const override { return false; }
    QList<SettingsGroup *> getSettings() override;
    ToolSettingsPage *createSettingsPage(QWidget *parent) override;
    void apply_preferences() override;
    void findHits() override;
    void threadFinished() override;
    void updateSizing() override;

    WordcloudController *controller() const { return m_controller; }
    WordcloudViewer *viewer() const { return m_viewer; }
    bool isRunning() const;
    // Stop: the running layout ends without a result.
    void cancel();
    // The cloud image for Copy and Save: the last cloud as PNG, read back; null before the first cloud.
    QImage cloudImage() const { return m_image; }
    // The last cloud made (empty before the first run).
    WordCloudPtr cloud() const { return m_cloud; }

    // The source tool of that label among the main window's tools; nullptr when there is none.
    Tool *sourceTool(const QString &label) const;
    // Refills "Output label" and "Output value" for the chosen source, restoring that source's last columns.
    void refillColumns();

Q_SIGNALS:
    // A cloud has been shown.
    void signalCloudShown();

protected:
    void showEvent(QShowEvent *event) override;

private:
    WordSourceKind sourceKind(const QString &source) const;
    WordCloudJob buildJob(const QString &data);
    void showCloud(const QVariant &result);

    WordcloudController *m_controller = nullptr;
    QScrollArea *m_controllerArea = nullptr;
    WordcloudViewer *m_viewer = nullptr;
    WorkerLauncher *m_launcher = nullptr;
    QPointer<WordCloudGenerator> m_worker;
    WordCloudPtr m_cloud; // the last cloud (empty before the first run)
    QImage m_image;
    QHash<QString, QPair<QString, QString>> m_columns; // per source: the label and value chosen last
    QElapsedTimer m_started;
};
