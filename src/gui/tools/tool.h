// The interface every analysis tool (one tab of the main window) offers the main window.
#pragma once

#include "result.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

class SettingsGroup;
class ToolSettingsPage;

// What "Save Current Tab Results..." writes: ".txt" with text, or ".png" with an image.
struct ToolContents {
    QString extension; // ".txt" or ".png"
    QString text;      // used when extension is ".txt"
    QImage image;      // used when extension is ".png"
};

// Base of the ten tools. The main window owns the tools (as tabs) and calls them on the GUI
// thread only; a tool runs its searches on worker threads of its own and reports back through
// the three signals. The object name and tab text is the tool's label ("KWIC", "Plot", ...), and
// its row in the tool table (tools/tool_table.h) says which operations and signals the shell uses.
//
// The default bodies do nothing, so a tool overrides only what it offers. The hooks in the
// second block are offered by the tools named beside them; the shell calls them on the tools
// whose row has the flag for it.
class Tool : public QWidget {
    Q_OBJECT
public:
    explicit Tool(const QString &label, QWidget *parent = nullptr);
    ~Tool() override;

    QString label() const { return objectName(); }
    QString corpusPath() const { return m_corpusPath; }

    // Stores the corpus path, nothing else ("Keyword" uses setTarCorpusPath instead).
    virtual void setCorpusPath(const QString &path);
    // Reads format and indexer type of the corpus and stores its list types.
    virtual void set_format_and_list_types() {}
    // Stores a new display list type (offered by all tools but "Plot" and "Wordcloud").
    virtual void set_list_type(const QString &value) { Q_UNUSED(value); }
    // Empties the viewer and the search box's edit text.
    virtual void clear_tool() {}
    // The current results for "Save Current Tab Results...".
    virtual ToolContents save_contents() { return {QStringLiteral(".txt"), QString(), QImage()}; }
    // Writes the tool's result tables as CSV files into a zip at `zip_path`.
    virtual Status save_datatables(const QString &zip_path);
    // Copies the viewer's selection to the clipboard.
    virtual void copy_contents() {}
    // Selects everything in the viewer.
    virtual void select_all_contents() {}
    // Header texts of the results table, left to right.
    virtual QStringList get_headers() const { return {}; }
    // The tool's settings groups (Controllers, Preferences) for the settings store.
    virtual QList<SettingsGroup *> getSettings() { return {}; }
    // A new settings page of the tool for the tool settings dialog, owned by `parent`; nullptr when the
    // tool has none.
    virtual ToolSettingsPage *createSettingsPage(QWidget *parent)
    {
        Q_UNUSED(parent);
        return nullptr;
    }
    // Puts the keyboard focus into the search box.
    using QWidget::setFocus;
    virtual void setFocus() { QWidget::setFocus(); }
    // Modal warning box titled "Warning".
    virtual void showWarning(const QString &message);
    // Lays out viewer and controller and initialises both from their settings.
    virtual void setupInterface() {}
    // true: controller above the viewer; false: below it.
    virtual void setupTheme(bool controls_at_top) { Q_UNUSED(controls_at_top); }
    // Starts a search.
    virtual void findHits() {}
    // Runs when the worker's thread has ended.
    virtual void threadFinished() {}
    // The controller's updateSizing (run on a zero-delay timer after the global settings apply).
    virtual void updateSizing() {}
    // false when "Save Current Tab Database Tables..." has nothing to save ("File View";
    // "N-Gram" before its first search).
    virtual bool has_datatables() const { return true; }

    // Tool-specific hooks.
    virtual void setTarCorpusPath(const QString &path) { setCorpusPath(path); } // Keyword
    virtual void setRefCorpusPath(const QString &path) { Q_UNUSED(path); }      // Keyword
    virtual void set_sort_by_options() {}                                       // Word
    virtual void apply_preferences() {}                                         // Wordcloud, KWIC
    virtual void show_api_warning() {}                                          // ChatAI
    virtual void toggle_file_view_setting() {}                                  // KWIC
    virtual void find_hits() {}                                                 // KWIC
    // KWIC: the lines of one collocate (the comma-separated corpus row ids of its window tokens).
    virtual void findHitsForCollocateTool(const QString &collocate, const QString &ids)
    {
        Q_UNUSED(collocate);
        Q_UNUSED(ids);
    }
    // File View: opens document doc_id with hits found elsewhere (each a list of token positions),
    // hit_position the index of the current hit or -1.
    virtual void showFile(qint64 doc_id, const QList<QList<qint64>> &hits, int hit_position)
    {
        Q_UNUSED(doc_id);
        Q_UNUSED(hits);
        Q_UNUSED(hit_position);
    }
    // KWIC: viewer.updateSizing(family, size), then refresh_results() when it holds results. File View: the shown
    // document again in the hit colour and text direction.
    virtual void updateViewerSizing(const QString &family, int size)
    {
        Q_UNUSED(family);
        Q_UNUSED(size);
    }

Q_SIGNALS:
    void signalProgress(int value); // -1 busy, else 0..100
    void signalTime(const QString &message, double seconds);
    void signalStatus(const QString &text);
    // The jumps, carried out by Connections for the tools whose row has the matching flag.
    // JumpsToFileView ("KWIC" doubleClickAction, "Plot" clickAction): document doc_id with its hits (each a
    // list of token positions), hit_position the index of the chosen hit.
    void signalJumpToFileHit(qint64 doc_id, const QList<QList<qint64>> &hits, int hit_position);
    // JumpsToKwic: a result's text for a KWIC search, from a double-click (Cluster, N-Gram, Word, Keyword,
    // File View).
    void signalJumpToKwic(const QString &word);
    // JumpsToKwicCollocate: a double-clicked "Collocate" row, the collocate and the comma-separated corpus row
    // ids to show in the KWIC collocate view.
    void signalJumpToKwicCollocate(const QString &collocate, const QString &ids);

private:
    QString m_corpusPath;
};
