// Wires the tools of the main window to one another and to the main window's status bar.
#include "shell/connections.h"

#include "settings/global_settings.h"
#include "settings/settings_store.h"
#include "shell/corpus_list_viewer.h"
#include "shell/main_window.h"
#include "tools/search_controller.h"
#include "tools/search_tool.h"
#include "tools/tool_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

namespace {

// Finds the controller's check box for a setting name. Other names give nullptr, and the callers
// use the result unchecked, so they must pass one of these four names.
QCheckBox *optionBox(SearchController *controller, const QString &name)
{
    if (name == QLatin1String("checkBoxWords"))
        return controller->checkBoxWords;
    if (name == QLatin1String("checkBoxCase"))
        return controller->checkBoxCase;
    if (name == QLatin1String("checkBoxRegex"))
        return controller->checkBoxRegex;
    if (name == QLatin1String("checkBoxAdvSearch"))
        return controller->checkBoxAdvSearch;
    return nullptr;
}

// Sets a search box and its setting without another round of propagation.
void setSearchText(SearchTool *tool, const QString &text)
{
    QComboBox *box = tool->controller()->comboBoxSearchTerm;
    if (box->currentText() != text) {
        // Blocking the box's signals keeps this change from coming back as a user edit and
        // starting another round.
        const QSignalBlocker block(box);
        box->setEditText(text);
    }
    // The silenced box cannot update its setting through the binding, so the text is assigned
    // directly, even when the box already showed it.
    tool->controllers().assign(box->objectName(), text);
}

// Works like setSearchText for a check box. Because the box stays silent, nothing that listens to
// it reacts, so updateToolInterfaces calls toggleRegex or toggleAdvancedSearch itself afterwards.
void setOption(SearchTool *tool, const QString &name, bool on)
{
    QCheckBox *box = optionBox(tool->controller(), name);
    const QSignalBlocker block(box);
    box->setChecked(on);
    tool->controllers().assign(name, on);
}

} // namespace

// The tools, tabs, target pane and status label must exist by now, since they are connected here
// and the current tool is focused at once. Afterwards control arrives by signal: a changed search
// option goes to updateToolInterfaces, a jump to one of the jump methods, which switch tabs
// through switchTo before starting the search.
Connections::Connections(MainWindow *main_window) : QObject(main_window), m_mainWindow(main_window)
{
    connect(m_mainWindow->tarCorpusViewer()->listWidgetCorpus(), &QListWidget::itemDoubleClicked, this,
            &Connections::showFile);
    setupConnections();
    setFocus();
}

QList<SearchTool *> Connections::participatingTools() const
{
    QList<SearchTool *> out;
    for (Tool *t : m_mainWindow->toolsWith(ToolFlag::SharesSearchOptions)) {
        // A flagged tool that is not a SearchTool is left out, so callers can use controller() on
        // each result without a cast.
        if (auto *tool = qobject_cast<SearchTool *>(t))
            out << tool;
    }
    return out;
}

// A second call would make each connection again, and one jump would then run its search twice.
void Connections::setupConnections()
{
    connect(m_mainWindow->tabWidgetTools(), &QTabWidget::currentChanged, this, &Connections::setFocus);
    QLabel *status = m_mainWindow->statusWidget();
    for (Tool *t : m_mainWindow->tools())
        connect(t, &Tool::signalStatus, status, &QLabel::setText);
    for (SearchTool *t : participatingTools()) {
        // The signal carries only the widget, whose name is the same in each tool, so the lambda
        // adds the tool it came from.
        connect(t->controller(), &SearchController::valueChanged, this,
                [this, t](QWidget *widget) { updateToolInterfaces(widget, t); });
    }

    for (Tool *t : m_mainWindow->toolsWith(ToolFlag::JumpsToFileView))
        connect(t, &Tool::signalJumpToFileHit, this, &Connections::jumpToFileHit);
    for (Tool *t : m_mainWindow->toolsWith(ToolFlag::JumpsToKwic))
        connect(t, &Tool::signalJumpToKwic, this, &Connections::jumpToKWIC);
    for (Tool *t : m_mainWindow->toolsWith(ToolFlag::JumpsToKwicCollocate))
        connect(t, &Tool::signalJumpToKwicCollocate, this, &Connections::jumpToKWICforCollocate);
}

void Connections::setFocus()
{
    if (Tool *t = m_mainWindow->currentTool())
        t->setFocus();
}

void Connections::setupToolInterfaces()
{
    const QString text = settings_store().global.controllers.comboBoxSearchTerm;
    for (SearchTool *t : participatingTools())
        setSearchText(t, text);
}

// Tells the options apart by the widget's object name. For example, typing "run" in one of three
// participating tools sets the boxes and settings of the other two silently, then stores "run" in
// the global group.
void Connections::updateToolInterfaces(QWidget *widget, Tool *parent_tool)
{
    auto *source = qobject_cast<SearchTool *>(parent_tool);
    if (!widget || !source)
        return;
    const QString name = widget->objectName();
    GlobalControllers &global = settings_store().global.controllers;
    const QList<SearchTool *> tools = participatingTools();

    if (name == QLatin1String("comboBoxSearchTerm")) {
        const QString text = source->controller()->comboBoxSearchTerm->currentText();
        for (SearchTool *t : tools) {
            // The source already shows the new text; the user may still be typing in it.
            if (t != source)
                setSearchText(t, text);
        }
        global.comboBoxSearchTerm = text;
    } else if (name == QLatin1String("checkBoxWords") || name == QLatin1String("checkBoxCase")
               || name == QLatin1String("checkBoxRegex")) {
        const bool on = optionBox(source->controller(), name)->isChecked();
        for (SearchTool *t : tools) {
            if (t != source)
                setOption(t, name, on);
        }
        // Runs only after all boxes are equal, and includes the source, so that each controller
        // adjusts to the final combination of options.
        for (SearchTool *t : tools)
            t->controller()->toggleRegex();
        global.assign(name, on);
    } else if (name == QLatin1String("checkBoxAdvSearch")) {
        // The state comes from the source's stored setting, not from its box; a missing or
        // non-boolean value counts as off. The loop therefore includes the source, whose box is
        // set to match.
        const auto stored = source->controllers().value(name);
        const bool on = stored && std::holds_alternative<bool>(*stored) && std::get<bool>(*stored);
        for (SearchTool *t : tools) {
            setOption(t, name, on);
            t->controller()->toggleAdvancedSearch(false);
        }
    }
}

Tool *Connections::switchTo(ToolFlag target)
{
    Tool *t = m_mainWindow->toolWith(target);
    // A change of tab also triggers setFocus through currentChanged, so the target tool receives
    // the keyboard focus before its search starts.
    if (t)
        m_mainWindow->tabWidgetTools()->setCurrentWidget(t);
    return t;
}

void Connections::showFile()
{
    QListWidget *list = m_mainWindow->tarCorpusViewer()->listWidgetCorpus();
    const QList<QListWidgetItem *> selected = list->selectedItems();
    Tool *file = switchTo(ToolFlag::FileViewJumpTarget);
    // With nothing selected the tab has still been switched, but no search starts.
    if (!file || selected.isEmpty())
        return;
    // The row serves as the file ID, so the third file in the list gets ID 2. It is stored before
    // findHits, which takes no file argument.
    settings_store().global.general.activeCorpusFileID = list->row(selected.first());
    file->findHits();
}

void Connections::jumpToFileHit(qint64 doc_id, const QList<QList<qint64>> &hits, int hit_position)
{
    Tool *file = switchTo(ToolFlag::FileViewJumpTarget);
    if (!file)
        return;
    // The document ID is used as a row of the target list, so the list, the setting and the file
    // view all point to the same file.
    m_mainWindow->tarCorpusViewer()->setCurrentRow(int(doc_id));
    settings_store().global.general.activeCorpusFileID = int(doc_id);
    file->showFile(doc_id, hits, hit_position);
}

void Connections::jumpToKWIC(const QString &word)
{
    // The cast passes nullptr through, so the test below covers both a missing target and one that
    // is not a SearchTool.
    auto *kwic = qobject_cast<SearchTool *>(switchTo(ToolFlag::KwicJumpTarget));
    if (!kwic)
        return;
    // Through the box, so that the text reaches the other tools as typing would; the word is searched even
    // while the advanced search list replaces the box (its context and metadata conditions still apply, so the
    // lines match the counts of the row the jump came from).
    kwic->controller()->comboBoxSearchTerm->setEditText(word);
    kwic->findHitsForText(word);
}

// Unlike jumpToKWIC, this hands the collocate and its ids straight to the target tool and does not
// itself set the shared search text.
void Connections::jumpToKWICforCollocate(const QString &collocate, const QString &ids)
{
    if (Tool *kwic = switchTo(ToolFlag::KwicJumpTarget))
        kwic->findHitsForCollocateTool(collocate, ids);
}
