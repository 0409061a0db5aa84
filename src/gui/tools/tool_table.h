// The tool table: one row per tab of the main window, with its label, settings key, factory and flags.
#pragma once

#include <QFlags>
#include <QList>
#include <QString>

class QWidget;
class Tool;

// What the shell (main window, Connections, tool settings dialog) does with a tool. The shell asks the table,
// never a tool's label.
enum class ToolFlag : unsigned {
    // Activating a target corpus: set_format_and_list_types after the path (the others only get the path).
    ReadsListTypes = 1u << 0,
    // A new global display type reaches it through set_list_type.
    TakesListType = 1u << 1,
    // set_sort_by_options after a target corpus is activated and after the tool settings apply.
    HasSortByOptions = 1u << 2,
    // Search text, Words, Case, Regex and Adv Search are kept equal across these tools.
    SharesSearchOptions = 1u << 3,
    // Its tab stays enabled while the target corpus is a word-list corpus.
    WorksOnWordListCorpora = 1u << 4,
    // Takes the target as setTarCorpusPath and the reference as setRefCorpusPath; no other tool hears of the
    // reference corpus, and removing it clears this tool.
    UsesReferenceCorpus = 1u << 5,
    // "Save Current Tab Database Tables..." may save its tables (when has_datatables() agrees).
    HasDataTables = 1u << 6,
    // Emits signalJumpToFileHit: a document at a hit, opened in the FileViewJumpTarget tool.
    JumpsToFileView = 1u << 7,
    // Emits signalJumpToKwic: a text searched in the KwicJumpTarget tool.
    JumpsToKwic = 1u << 8,
    // Emits signalJumpToKwicCollocate: the lines of one collocate in the KwicJumpTarget tool.
    JumpsToKwicCollocate = 1u << 9,
    // Where the jumps to KWIC land (search text, findHits, findHitsForCollocateTool).
    KwicJumpTarget = 1u << 10,
    // Where the jumps to a document land (findHits for a target-pane file, showFile for a hit).
    FileViewJumpTarget = 1u << 11,
    // The global settings are applied once right after this tool's tab is added at start-up.
    AppliesGlobalSettingsWhenAdded = 1u << 12,
    // Applying the global settings redraws the viewer in the global font, hit colour and text direction
    // (updateViewerSizing).
    ViewerFollowsGlobalFont = 1u << 13,
    // After the tool settings apply: setupInterface.
    SetUpAfterToolSettings = 1u << 14,
    // After the tool settings apply: apply_preferences.
    AppliesPreferences = 1u << 15,
    // Ctrl+H while its tab is current: toggle_file_view_setting, then find_hits.
    TogglesFileNamesOnCtrlH = 1u << 16,
    // A click on its tab (or Ctrl+0) shows show_api_warning before the tab becomes current.
    ShowsApiNoticeOnTabClick = 1u << 17,
};
Q_DECLARE_FLAGS(ToolFlags, ToolFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(ToolFlags)

// One tab of the main window.
struct ToolRow {
    QString label;                    // tab text and object name of the tool
    QString settingsKey;              // the key its settings page announces ("kwic", ...); empty: no page
    Tool *(*create)(QWidget *parent); // a new tool owned by `parent`
    ToolFlags flags;

    bool has(ToolFlag flag) const { return flags.testFlag(flag); }
    // The tool settings dialog shows the tool's own page (createSettingsPage).
    bool hasSettingsPage() const { return !settingsKey.isEmpty(); }
};

// The rows in tab order: index i is selected by Ctrl+(i+1), the tenth by Ctrl+0.
const QList<ToolRow> &tool_table();
// The row of the tool with that label; nullptr for a tool outside the table.
const ToolRow *tool_row(const QString &label);
// Whether the row of `tool` has `flag`; false for a tool outside the table.
bool tool_has(const Tool *tool, ToolFlag flag);
