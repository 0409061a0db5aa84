// Wires the tools of the main window to one another and to the main window's status bar.
#pragma once

#include <QList>
#include <QObject>

class MainWindow;
class QWidget;
class SearchTool;
class Tool;
enum class ToolFlag : unsigned;

// Created by the main window after all tools exist and owned by it; GUI thread only; holds no state
// beyond the main window (its tools, tabs and target pane). It routes every tool's status text to the
// status label, keeps the shared search options (search text, Words, Case, Regex, Adv Search) equal
// across the participating tools (SharesSearchOptions in the tool table), gives the keyboard focus to
// the tool whose tab becomes current, and carries out the jumps the table's flags name: a target-pane
// file or a JumpsToFileView tool's hit to the FileViewJumpTarget tool ("File View"); a JumpsToKwic
// tool's text and a JumpsToKwicCollocate tool's collocate to the KwicJumpTarget tool ("KWIC"). Every
// jump starts the target's search as its Start would, so the target's guards apply.
class Connections : public QObject {
    Q_OBJECT
public:
    explicit Connections(MainWindow *main_window);

    // Makes the connections, once.
    void setupConnections();
    // The current tab's tool takes the keyboard focus (into its search box).
    void setFocus();
    // Sets every participating tool's search box to the global search text (after a settings load).
    void setupToolInterfaces();
    // Propagates one changed shared option of `parent_tool` to the other participating tools and the
    // global Controllers group; other widget names are ignored.
    void updateToolInterfaces(QWidget *widget, Tool *parent_tool);

    // The jumps.
    void showFile();
    void jumpToFileHit(qint64 doc_id, const QList<QList<qint64>> &hits, int hit_position);
    void jumpToKWIC(const QString &word);
    void jumpToKWICforCollocate(const QString &collocate, const QString &ids);

    // The tools that share the search options, in tab order.
    QList<SearchTool *> participatingTools() const;

private:
    // Makes the first tool with `target` the current tab; nullptr when there is none.
    Tool *switchTo(ToolFlag target);

    MainWindow *m_mainWindow;
};
