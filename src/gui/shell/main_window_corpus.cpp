// The main window's corpus commands: activation, quick corpus, clearing, swapping and saving.
#include "shell/main_window.h"

#include "creator/corpus_creator_params.h"
#include "corpus_manager/widget_active_corpus_viewer.h"
#include "corpus_manager/widget_manager.h"
#include "corpus_manager/widget_raw_files_corpus_builder.h"
#include "db/database.h"
#include "db/list_types.h"
#include "progress.h"
#include "settings/get_base_names.h"
#include "settings/global_settings.h"
#include "shell/corpus_list_viewer.h"
#include "tools/tool.h"
#include "tools/tool_table.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressBar>
#include <QSaveFile>
#include <QSplitter>
#include <QTabWidget>

namespace {

// "*.txt *.TXT ..." for a file dialog filter.
QString extensionFilter(const QStringList &extensions)
{
    // For ".txt" the result is "*.txt *.TXT". Both cases are listed because file dialogs may match
    // patterns by case. Duplicates arise when a list holds one extension in two spellings, or when
    // an extension has no letters.
    QStringList patterns;
    for (const QString &ext : extensions)
        patterns << QLatin1Char('*') + ext.toLower() << QLatin1Char('*') + ext.toUpper();
    patterns.removeDuplicates();
    return patterns.join(QLatin1Char(' '));
}

} // namespace

// Makes a corpus the target everywhere: in the settings store, in each tool and in the left pane.
// The corpus manager's target viewer calls it through its signal, with an empty path when the
// corpus is deactivated. The database is opened here just to read the indexer type, and that
// connection ends with its block, since the pane opens its own.
void MainWindow::update_tar_corpus(const QString &corpus_path)
{
    QString indexerType;
    if (!corpus_path.isEmpty()) {
        bool readable = false;
        if (auto db = Database::open(corpus_path, OpenMode::ReadOnly)) {
            if (auto stmt = db->prepare("SELECT format, indexer_type FROM corpus_info"); stmt && stmt->step()) {
                // Column numbers start at 0, so 1 is indexer_type.
                indexerType = stmt->columnText(1);
                readable = true;
            }
        }
        if (!readable)
            showErrorWarning(QStringLiteral("The corpus is not correctly formattted"));
    }
    // Stored before the loop, so that the new list types are in place when
    // set_format_and_list_types() runs for the tools. No indexer type means an empty list.
    settings().tags.comboBoxListTypes = indexerType.isEmpty() ? QStringList() : create_list_types(indexerType);
    m_tarCorpusPath = corpus_path;

    // Tools that compare two corpora take the target through their own setter, as their reference
    // path is set separately in update_ref_corpus(). The other tools know one corpus only.
    for (Tool *t : std::as_const(m_tools)) {
        if (tool_has(t, ToolFlag::UsesReferenceCorpus))
            t->setTarCorpusPath(corpus_path);
        else
            t->setCorpusPath(corpus_path);
        if (tool_has(t, ToolFlag::ReadsListTypes))
            t->set_format_and_list_types();
        if (tool_has(t, ToolFlag::HasSortByOptions))
            t->set_sort_by_options();
    }
    // Results of the previous corpus must not stay on view beside the new one. This also puts the
    // progress back to 0.
    clear_all_tools();
    loadPane(m_tarCorpusViewer, corpus_path);
    reproportionPanes();
}

// Concerns only the tools that use a reference corpus. Their results are cleared when the
// reference is removed, but not when another one is set.
void MainWindow::update_ref_corpus(const QString &corpus_path)
{
    m_refCorpusPath = corpus_path;
    for (Tool *t : toolsWith(ToolFlag::UsesReferenceCorpus)) {
        t->setRefCorpusPath(corpus_path);
        t->set_format_and_list_types();
        if (corpus_path.isEmpty())
            t->clear_tool();
    }
    loadPane(m_refCorpusViewer, corpus_path);
    reproportionPanes();
}

void MainWindow::loadPane(CorpusListViewer *pane, const QString &corpus_path)
{
    if (corpus_path.isEmpty()) {
        pane->clear();
        setProgress(0);
        return;
    }
    // The path style must be set before addFiles() builds the rows, and the connection must be
    // opened before either add call reads from it. For the target pane, addMetaData() also
    // triggers set_active_tabs() through its signal.
    pane->setShowFullPath(settings().files.radioButtonFullPath);
    pane->connect_to_db(corpus_path);
    pane->addMetaData();
    pane->addFiles();
}

void MainWindow::reproportionPanes()
{
    const bool tar = !m_tarCorpusPath.isEmpty();
    const bool ref = !m_refCorpusPath.isEmpty();
    // In pixels: a splitter spreads tiny proportions such as {0, 1} evenly over a pane that cannot collapse.
    const QList<int> sizes = m_splitterCorpora->sizes();
    // The sum is the height now shared by both panes, and the lower limit of 1 avoids a split of
    // nothing. With sizes {601, 0} and both corpora active, the result is {300, 301}: the second
    // pane takes the odd pixel, so the sum is kept.
    const int total = std::max(1, sizes.value(0) + sizes.value(1));
    if (tar && ref)
        m_splitterCorpora->setSizes({total / 2, total - total / 2});
    else if (tar)
        m_splitterCorpora->setSizes({total, 0});
    else if (ref)
        m_splitterCorpora->setSizes({0, total});
    // Both empty: the proportions stay as they were.
}

void MainWindow::clear_tool()
{
    if (Tool *t = currentTool())
        t->clear_tool();
}

void MainWindow::clear_all_tools()
{
    for (Tool *t : std::as_const(m_tools))
        t->clear_tool();
    setProgress(0);
}

void MainWindow::clear_all_tools_and_files()
{
    // The viewers announce the empty paths, which deactivate both corpora here.
    if (m_corpusManager)
        m_corpusManager->clear_corpora();
    // Called directly as well, so that the tools are emptied even when there is no corpus manager
    // to announce anything.
    clear_all_tools();
}

void MainWindow::swap_corpora()
{
    // The library swaps the roles and announces both; the viewers activate them here.
    if (m_corpusManager)
        m_corpusManager->swap_corpora();
}

void MainWindow::createCorpusManager()
{
    m_corpusManager = new WidgetManager(this);
    m_corpusManager->set_valid_extensions(settings().files.validExtensions);
    connect(m_corpusManager->widgetActiveCorpusViewerTar, &WidgetActiveCorpusViewer::signal_corpus_activated, this,
            &MainWindow::update_tar_corpus);
    connect(m_corpusManager->widgetActiveCorpusViewerRef, &WidgetActiveCorpusViewer::signal_corpus_activated, this,
            &MainWindow::update_ref_corpus);
    connect(m_corpusManager, &WidgetManager::quickCorpusProg, this, &MainWindow::setProgress);
    // The size the user gave the dialog is remembered for this run, and open_corpus_manager()
    // applies it next time.
    connect(m_corpusManager, &WidgetManager::signalCloseDialog, this,
            [this](const QSize &size) { m_corpusManagerSize = size; });
    connect(m_corpusManager->widgetRawFilesCorpusBuilder, &WidgetRawFilesCorpusBuilder::signalBuildFinished, this,
            [this](bool quick, const QString &path) {
                // The same builder also makes ordinary corpora; those are not this window's
                // concern, so only quick builds are passed on.
                if (quick)
                    quickCorpusFinished(path);
            });
}

void MainWindow::open_corpus_manager()
{
    if (!m_corpusManager)
        return;
    // Applied at each opening, so a font changed in the settings since the last time takes effect.
    // The resize comes before the centring, which depends on the size.
    m_corpusManager->setStyleSheet(globalFontStyleSheet());
    m_corpusManager->resize(m_corpusManagerSize);
    center(this, m_corpusManager);
    m_corpusManager->exec();
}

void MainWindow::update_tool_list_type(const QString &value)
{
    for (Tool *t : toolsWith(ToolFlag::TakesListType))
        t->set_list_type(value);
}

void MainWindow::quick_corpus()
{
    const QStringList files = QFileDialog::getOpenFileNames(
        this, QStringLiteral("Choose files to add to your corpus"), QString(),
        QStringLiteral("Corpus files (%1)").arg(extensionFilter(settings().files.validExtensions)));
    // A cancelled dialog also returns an empty list, so it leads to this message too.
    if (files.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), QStringLiteral("No file have been chosen"),
                        QMessageBox::Ok, this);
        box.setStyleSheet(globalFontStyleSheet());
        box.exec();
        return;
    }
    create_quick_corpus(files);
}

void MainWindow::create_quick_corpus(const QStringList &file_paths)
{
    // Only one quick build may run at a time, as each one writes the same "temp.db".
    if (m_buildingQuickCorpus || !m_corpusManager) {
        showErrorWarning(QStringLiteral("Wait for the previous action to finish."));
        return;
    }
    setProgress(0);
    // The manager's raw-files builder writes "temp.db"; its library then activates it, which
    // reaches update_tar_corpus (or update_ref_corpus) through the viewers.
    if (!m_corpusManager->create_quick_corpus(file_paths))
        return;
    // Set only once the build has started, so a refused start leaves the flag and the menu entry
    // as they were. quickCorpusFinished() undoes both.
    m_buildingQuickCorpus = true;
    m_actionQuickCorpus->setEnabled(false);
}

void MainWindow::quickCorpusFinished(const QString &path)
{
    m_buildingQuickCorpus = false;
    m_actionQuickCorpus->setEnabled(true);
    // Activation cleared the tools and their progress; the finished build shows 100.
    if (!path.isEmpty())
        setProgress(100);
    // Sent last, when the flag is already down, so a receiver may start the next build at once.
    Q_EMIT signalQuickCorpusFinished(path);
}

void MainWindow::save_results()
{
    Tool *t = currentTool();
    if (!t)
        return;
    // Fetched before the dialog because the extension decides the suggested file name and the
    // filter.
    const ToolContents contents = t->save_contents();
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save Results"),
                                                      t->label() + QStringLiteral("_results") + contents.extension,
                                                      extensionFilter({contents.extension}));
    if (path.isEmpty())
        return;
    QString error;
    if (contents.extension == QLatin1String(".png")) {
        if (!contents.image.save(path))
            error = QStringLiteral("The image could not be written to ") + path;
    } else {
        // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed write
        // leaves an existing file of that name untouched. The tests stop at the first failure, and
        // errorString() then describes that one.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(contents.text.toUtf8()) < 0 || !file.commit())
            error = file.errorString();
    }
    if (error.isEmpty())
        showInfoMessage(QStringLiteral("The results have been saved"));
    else
        showErrorWarning(QStringLiteral("The results could not be saved. See the error below:\n\n") + error);
}

void MainWindow::save_datatables()
{
    Tool *t = currentTool();
    if (!t)
        return;
    // Checked before the tables, so that a user without a corpus gets the more specific message.
    if (m_tarCorpusPath.isEmpty()) {
        showErrorWarning(QStringLiteral("No corpus has been loaded."));
        return;
    }
    if (!tool_has(t, ToolFlag::HasDataTables) || !t->has_datatables()) {
        showErrorWarning(QStringLiteral("No tables are available for saving."));
        return;
    }
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Save Results"), t->label() + QStringLiteral("_results.zip"),
                                     extensionFilter({QStringLiteral(".zip")}));
    if (path.isEmpty())
        return;
    const Status status = t->save_datatables(path);
    if (status)
        showInfoMessage(QStringLiteral("The datatables have been saved"));
    else if (status.error().code != ErrorCode::Cancelled) // cancelled by the user: nothing to say
        showErrorWarning(status.errorText());
}
