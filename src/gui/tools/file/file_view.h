// The File View tool: one document of the corpus with the hits of a search marked and a hit counter.
#pragma once

#include "engines/file/file_params.h"
#include "tools/search_tool.h"

#include <optional>

class FileViewer;
class QSpinBox;

// The "File View" tab; its object name is its label. Bound to settings_store().fileView. GUI thread only.
// A search renders the chosen document (General.activeCorpusFileID) on a worker thread; showFile renders
// a document synchronously with hits found by another tool. The hit counter ("Hit Location",
// spinBoxFileHitLocation, 1-based, 0 for none) picks the current hit, which JumpToHit re-marks in the
// corpus' temp_doc table; Ctrl+F and Ctrl+Shift+F step to the next and previous hit. A double click on
// a hit emits signalJumpToKwic with the hit's words. Its viewer is text, so it has no data tables.
class File : public SearchTool {
    Q_OBJECT
public:
    explicit File(QWidget *parent = nullptr);

    void setupInterface() override;
    void findHits() override;
    void clear_tool() override;
    ToolContents save_contents() override;
    void copy_contents() override;
    void select_all_contents() override;
    QStringList get_headers() const override { return {}; }
    void showFile(qint64 doc_id, const QList<QList<qint64>> &hits, int hit_position) override;
    // The shown document marked again in the global hit colour, laid out in the global text direction.
    void updateViewerSizing(const QString &family, int size) override;
    // The "File View Settings" page (key "file").
    ToolSettingsPage *createSettingsPage(QWidget *parent) override;

    FileViewer *viewer() const { return m_viewer; }
    QSpinBox *hitLocation() const { return m_hitLocation; }
    // The record shown, if any.
    const std::optional<FileResult> &result() const { return m_result; }
    // Ctrl+F and Ctrl+Shift+F.
    void nextHit();
    void previousHit();

    static inline const QString kNoFileMessage = QStringLiteral("No file has been selected.");

protected:
    QString timeLabel() const override { return QStringLiteral("Time taken (creating file results): "); }
    std::unique_ptr<SearchEngine> createEngine(const SearchRecords &records) override;
    void showResult(const QVariant &result) override;
    void clearViewer() override;

private:
    // Keeps and shows a record, then sets up the hit counter and makes the first hit current.
    void showRecord(FileResult result);
    // The counter's value changed: re-mark the hits around the new current hit and scroll to it.
    void changeCurrentHit(int value);
    void connectHitLocation();
    // Stores the counter's value as the setting spinBoxFileHitLocation.
    void setHitLocation(int value);
    // The words of hit `index`, as rendered, joined with blanks.
    void jumpFromHit(int index);
    FileParams fileParams(qint64 docId) const;

    FileViewer *m_viewer;
    QSpinBox *m_hitLocation;
    std::optional<FileResult> m_result;
};
