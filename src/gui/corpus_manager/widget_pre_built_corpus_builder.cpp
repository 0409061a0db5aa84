// The corpus library page: layout, reactions, adding databases, export and import, and the update state.
#include "corpus_manager/widget_pre_built_corpus_builder.h"

#include "corpus_manager/tree_widget_corpus_library.h"
#include "library/library_archive.h"
#include "library/user_corpora.h"
#include "settings/manager_settings.h"
#include "settings/settings_store.h"
#include "shell/settings_io.h"
#include "widgets/busy_job.h"
#include "widgets/file_io_gui.h"
#include "widgets/message_box.h"
#include "widgets/message_box_scroll.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Heading of the scroll box that addDatabases() opens for failed entries; the entries themselves
// follow as its details.
const QString kCouldNotAdd =
    QStringLiteral("The following could not be added to the library. See the error report below.");

// The parent given here owns the button, so no caller deletes one. The object name repeats the
// member's name, which lets the button be found by name from outside.
QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

// The steps depend on their order: all widgets are made first, the binder then fills them from the
// settings, the tree gets its settings, the signals are connected, and the first build comes last.
// m_prefs is a reference into the manager settings, so the handlers below read current values
// without fetching them again.
WidgetPreBuiltCorpusBuilder::WidgetPreBuiltCorpusBuilder(const CorpusLibraryFolders &library, QWidget *parent)
    : QWidget(parent), m_prefs(manager_settings().preBuilt)
{
    setObjectName(QStringLiteral("widgetPreBuiltCorpusBuilder"));
    auto *group = new QGroupBox(QStringLiteral("Corpus Database Library"), this);
    auto *layout = new QVBoxLayout(group);
    auto *files = new QHBoxLayout;
    pushButtonUserAddFiles = button(QStringLiteral("Add Database File(s)"), "pushButtonUserAddFiles", group);
    pushButtonUserAddDir = button(QStringLiteral("Add Database Dir"), "pushButtonUserAddDir", group);
    pushButtonExportLibrary = button(QStringLiteral("Export Library"), "pushButtonExportLibrary", group);
    pushButtonImportLibrary = button(QStringLiteral("Import Library"), "pushButtonImportLibrary", group);
    for (QPushButton *b :
         {pushButtonUserAddFiles, pushButtonUserAddDir, pushButtonExportLibrary, pushButtonImportLibrary})
        files->addWidget(b);
    files->addStretch();
    layout->addLayout(files);

    auto *view = new QHBoxLayout;
    view->addWidget(new QLabel(QStringLiteral("View"), group));
    comboBoxExpand = new QComboBox(group);
    comboBoxExpand->setObjectName(QStringLiteral("comboBoxExpand"));
    comboBoxExpand->addItems(
        {QStringLiteral("Expand level 1"), QStringLiteral("Expand all levels"), QStringLiteral("Collapse all levels")});
    view->addWidget(comboBoxExpand);
    checkBoxShowOnlineCorpora = new QCheckBox(QStringLiteral("Show online corpora"), group);
    checkBoxShowOnlineCorpora->setObjectName(QStringLiteral("checkBoxShowOnlineCorpora"));
    view->addWidget(checkBoxShowOnlineCorpora);
    view->addStretch();
    layout->addLayout(view);

    // The stretch factor of 1 gives the tree the spare height of the page; the rows above and
    // below keep theirs.
    treeWidgetCorpusLibrary = new TreeWidgetCorpusLibrary(group);
    layout->addWidget(treeWidgetCorpusLibrary, 1);

    auto *update = new QHBoxLayout;
    checkBoxConnect = new QCheckBox(QStringLiteral("Connect online"), group);
    checkBoxConnect->setObjectName(QStringLiteral("checkBoxConnect"));
    pushButtonUpdate = button(QStringLiteral("Update"), "pushButtonUpdate", group);
    progressBarWait = new QProgressBar(group);
    progressBarWait->setObjectName(QStringLiteral("progressBarWait"));
    // Narrow and without text because this bar shows only whether work is going on; on_busy()
    // switches it between moving and full. Percentages and byte counts go to progressBar.
    progressBarWait->setFixedWidth(20);
    progressBarWait->setTextVisible(false);
    progressBar = new QProgressBar(group);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    pushButtonStop = button(QStringLiteral("Stop"), "pushButtonStop", group);
    // There is nothing to stop yet; on_busy() enables the button for as long as the tree is
    // working.
    pushButtonStop->setEnabled(false);
    pushButtonChoose = button(QStringLiteral("Open As Target Corpus"), "pushButtonChoose", group);
    update->addWidget(checkBoxConnect);
    update->addWidget(pushButtonUpdate);
    update->addWidget(progressBarWait);
    update->addWidget(progressBar, 1);
    update->addWidget(pushButtonStop);
    update->addWidget(pushButtonChoose);
    layout->addLayout(update);

    auto *status = new QHBoxLayout;
    status->addWidget(new QLabel(QStringLiteral("Status:"), group));
    labelStatus = new QLabel(group);
    labelStatus->setObjectName(QStringLiteral("labelStatus"));
    labelStatus->setWordWrap(true);
    status->addWidget(labelStatus, 1);
    layout->addLayout(status);
    (new QVBoxLayout(this))->addWidget(group);

    // Two dialog helpers, so that the extensions set for database files and those set for archives
    // do not replace each other. Both are children of the page and are deleted with it.
    m_openDialogs = new FileIOGUI({}, this);
    m_zipDialogs = new FileIOGUI({}, this);
    m_binder = new SettingsIO(this, m_prefs);
    m_binder->setValues();
    // Connected after setValues(), so filling the widgets does not run on_value_changed() while
    // the tree still lacks its library folders. The price is that the tree must be given the
    // starting values by hand below.
    connect(m_binder, &SettingsIO::valueChanged, this, &WidgetPreBuiltCorpusBuilder::on_value_changed);

    // Everything the first build_tree() is to use is handed over before that call at the end of
    // the constructor. A new setting that affects the tree needs a line here as well as a branch
    // in on_value_changed().
    TreeWidgetCorpusLibrary *tree = treeWidgetCorpusLibrary;
    tree->set_header();
    tree->set_connect_to_internet(m_prefs.checkBoxConnect);
    tree->set_corpus_library(library);
    tree->set_available_list_name(m_prefs.available_list_name);
    tree->set_show_available_corpora(m_prefs.checkBoxShowOnlineCorpora);
    tree->set_expansion_status(m_prefs.comboBoxExpand);

    connect(tree, &TreeWidgetCorpusLibrary::signalChosenCorpus, this, &WidgetPreBuiltCorpusBuilder::signalChosenCorpus);
    connect(tree, &TreeWidgetCorpusLibrary::signalStatus, labelStatus, &QLabel::setText);
    connect(tree, &TreeWidgetCorpusLibrary::signalProgress, progressBar, &QProgressBar::setValue);
    connect(tree, &TreeWidgetCorpusLibrary::signalProgressWait, this, &WidgetPreBuiltCorpusBuilder::on_busy);
    connect(tree, &TreeWidgetCorpusLibrary::signalBytes, this, &WidgetPreBuiltCorpusBuilder::on_bytes);
    connect(tree, &TreeWidgetCorpusLibrary::signalStatusUpdate, this, &WidgetPreBuiltCorpusBuilder::show_update_state);
    // The order matters to listeners: those told that the library changed are called before those
    // told that the update has ended.
    connect(tree, &TreeWidgetCorpusLibrary::signalUpdateFinished, this, [this] {
        Q_EMIT signal_library_changed();
        Q_EMIT signalFinished();
    });
    connect(pushButtonUserAddFiles, &QPushButton::clicked, this, &WidgetPreBuiltCorpusBuilder::addFilesClicked);
    connect(pushButtonUserAddDir, &QPushButton::clicked, this, &WidgetPreBuiltCorpusBuilder::addDirClicked);
    connect(pushButtonExportLibrary, &QPushButton::clicked, this, &WidgetPreBuiltCorpusBuilder::exportClicked);
    connect(pushButtonImportLibrary, &QPushButton::clicked, this, &WidgetPreBuiltCorpusBuilder::importClicked);
    connect(pushButtonChoose, &QPushButton::clicked, this, &WidgetPreBuiltCorpusBuilder::chooseClicked);
    // Stop goes straight to the tree. The buttons are not touched here; they change when the tree
    // reports the end of its work through signalProgressWait.
    connect(pushButtonStop, &QPushButton::clicked, tree, &TreeWidgetCorpusLibrary::stop_update);
    // Host and port are read at every click, so changed preferences take effect with the next
    // update.
    connect(pushButtonUpdate, &QPushButton::clicked, this, [this] {
        LibraryServer server;
        server.host = m_prefs.library_server_host;
        server.port = m_prefs.library_server_port;
        treeWidgetCorpusLibrary->set_library_server(server);
        treeWidgetCorpusLibrary->update_corpus_library();
    });

    // The tree is built before the first state is shown. The page starts as up to date and changes
    // when the tree sends signalStatusUpdate.
    build_tree();
    show_update_state(false);
}

// Passes every change on first, including those of widgets that have no branch here. The branches
// read m_prefs and not the widget, so they count on the binder having stored the new value before
// it emits valueChanged.
void WidgetPreBuiltCorpusBuilder::on_value_changed(QWidget *widget)
{
    Q_EMIT valueChanged(widget);
    // A new expansion mode needs no rebuild; the items that are already there are opened or closed
    // again.
    if (widget == comboBoxExpand) {
        treeWidgetCorpusLibrary->set_expansion_status(m_prefs.comboBoxExpand);
        treeWidgetCorpusLibrary->expand_first();
    } else if (widget == checkBoxShowOnlineCorpora) {
        // The flag must be set before the rebuild, because build_tree() takes no argument and
        // works from what the tree has been told.
        treeWidgetCorpusLibrary->set_show_available_corpora(m_prefs.checkBoxShowOnlineCorpora);
        treeWidgetCorpusLibrary->build_tree();
    } else if (widget == checkBoxConnect) {
        // Ticking the box shows the library as needing an update at once, which enables Update
        // when no update runs. Clearing it shows the library as up to date and leaves Update
        // disabled, since neither condition for it holds any more.
        treeWidgetCorpusLibrary->set_connect_to_internet(m_prefs.checkBoxConnect);
        show_update_state(m_prefs.checkBoxConnect);
    }
}

// Sets label, bars, icon and button together so that they cannot contradict each other. For
// example, with needs_update false and Connect online ticked, both bars get 100 and the icon goes
// away, yet Update stays enabled unless an update is running.
void WidgetPreBuiltCorpusBuilder::show_update_state(bool needs_update)
{
    // The tree is asked directly, so that a status arriving in the middle of an update does not
    // enable the button for a second one.
    const bool busy = treeWidgetCorpusLibrary->is_updating();
    labelStatus->setText(needs_update ? QStringLiteral("The library needs updating.")
                                      : QStringLiteral("The library is up to date."));
    // Removes the byte counts that on_bytes() may have left in the format.
    progressBar->setFormat(QStringLiteral("%p%"));
    progressBar->setValue(needs_update ? 0 : 100);
    progressBarWait->setValue(needs_update ? 0 : 100);
    pushButtonUpdate->setIcon(needs_update ? style()->standardIcon(QStyle::SP_BrowserReload) : QIcon());
    pushButtonUpdate->setEnabled(!busy && (needs_update || checkBoxConnect->isChecked()));
}

// Called with true when the tree starts working and with false when it ends; it locks and unlocks
// the controls that must not be used meanwhile.
void WidgetPreBuiltCorpusBuilder::on_busy(bool busy)
{
    if (busy) {
        // Qt draws a progress bar with the range 0 to 0 as a moving busy indicator. The other
        // branch brings back 0 to 100 and shows the bar full.
        progressBarWait->setRange(0, 0);
    } else {
        progressBarWait->setRange(0, 100);
        progressBarWait->setValue(100);
        progressBar->setFormat(QStringLiteral("%p%"));
    }
    pushButtonStop->setEnabled(busy);
    pushButtonUpdate->setEnabled(!busy);
    // These buttons add to the library the tree is working on, so they are locked while it is
    // busy. Export and the choose button are not in the list and stay usable.
    for (QPushButton *b : {pushButtonUserAddFiles, pushButtonUserAddDir, pushButtonImportLibrary})
        b->setEnabled(!busy);
}

// A total of 0 or less means that the size is not known, and the text then gives only the received
// amount.
void WidgetPreBuiltCorpusBuilder::on_bytes(qint64 received, qint64 total)
{
    // The %p is left for the progress bar to fill in; arg() replaces the numbered markers alone.
    progressBar->setFormat(
        total > 0 ? QStringLiteral("%p% (%1 of %2)").arg(corpus_size_text(received), corpus_size_text(total))
                  : QStringLiteral("%p% (%1)").arg(corpus_size_text(received)));
}

// The tree's role and the button's text are changed together, so that the button names the role
// its click will give.
void WidgetPreBuiltCorpusBuilder::set_default_active_status(int tab_index)
{
    const bool target = tab_index == 0;
    treeWidgetCorpusLibrary->set_default_active_status(target ? QStringLiteral("Target") : QStringLiteral("Reference"));
    pushButtonChoose->setText(target ? QStringLiteral("Open As Target Corpus")
                                     : QStringLiteral("Open As Reference Corpus"));
}

// Used at the start and again after adding or importing. The expansion comes second because it has
// to work on the newly made items.
void WidgetPreBuiltCorpusBuilder::build_tree()
{
    treeWidgetCorpusLibrary->build_tree();
    treeWidgetCorpusLibrary->expand_first();
}

void WidgetPreBuiltCorpusBuilder::set_full_path_to_active_status(const QString &path, const QString &role)
{
    // An empty result means that the path has no place in this library. Nothing is marked then,
    // and the tree keeps the assignments it has.
    const QString relative = treeWidgetCorpusLibrary->corpus_library().relative_path(path);
    if (!relative.isEmpty())
        treeWidgetCorpusLibrary->set_path_to_active_status(relative, role);
}

void WidgetPreBuiltCorpusBuilder::remove_active_status(const QString &role)
{
    treeWidgetCorpusLibrary->remove_active_status(role);
}

void WidgetPreBuiltCorpusBuilder::swap_corpora() { treeWidgetCorpusLibrary->swap_corpora(); }

void WidgetPreBuiltCorpusBuilder::chooseClicked()
{
    QTreeWidgetItem *item = treeWidgetCorpusLibrary->currentItem();
    if (!item) {
        open_warning(this, QStringLiteral("No corpus has been selected. Click on the name of a corpus to select it."));
        return;
    }
    // By default a tree widget opens or closes an expandable item on a double click. The button
    // does the same itself and then runs the tree's double-click handler, so both ways have the
    // same effect.
    item->setExpanded(!item->isExpanded());
    treeWidgetCorpusLibrary->on_double_click(item);
}

// Both the Enter key and closing the box amount to No, so a careless key press does not overwrite
// or merge anything.
bool WidgetPreBuiltCorpusBuilder::ask(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void WidgetPreBuiltCorpusBuilder::add_database_files(const QStringList &paths)
{
    // Capturing the list by reference is possible because addDatabases() returns only after the
    // job has ended.
    addDatabases([&paths](const CorpusLibraryFolders &library, const Progress &progress) {
        return add_corpus_files(library, paths, progress);
    });
}

void WidgetPreBuiltCorpusBuilder::add_database_dir(const QString &folder)
{
    // A path that is missing or is a file ends here without a message, a rebuild or a signal.
    if (!QFileInfo(folder).isDir())
        return;
    addDatabases([&folder](const CorpusLibraryFolders &library, const Progress &progress) {
        return add_corpus_folder(library, folder, progress);
    });
}

// Failures travel in the report and not in the job's status, which is why the status is dropped.
// One run can fill both lists of the report, and then both warnings appear.
void WidgetPreBuiltCorpusBuilder::addDatabases(
    const std::function<AddCorporaReport(const CorpusLibraryFolders &, const Progress &)> &add)
{
    AddCorporaReport report;
    // A copy made before the job starts, so the job does not need to reach into the tree.
    const CorpusLibraryFolders library = treeWidgetCorpusLibrary->corpus_library();
    (void)run_busy_job(this, QStringLiteral("Adding the databases to the library..."), [&](const Progress &progress) {
        report = add(library, progress);
        return Status();
    });
    if (!report.wrong_extension.isEmpty())
        open_warning_scroll(
            this, QStringLiteral("The following files could not be added because the extensions are not accepted."),
            report.wrong_extension.join(QLatin1Char('\n')));
    if (!report.failed.isEmpty())
        open_warning_scroll(this, kCouldNotAdd, report.failed.join(QStringLiteral("\n\n")));
    // Done even when some entries failed, because others may have been added. The signal is
    // therefore no proof that something new is there.
    build_tree();
    Q_EMIT signal_library_changed();
}

void WidgetPreBuiltCorpusBuilder::export_library(const QString &zip_path)
{
    const QFileInfo chosen(zip_path);
    // The result has the suffix .zip whatever was typed: "lib" becomes "lib.zip" and "lib.db"
    // becomes "lib.zip". Only the last suffix is replaced, so "a.b.db" becomes "a.b.zip".
    const QString path = chosen.suffix().isEmpty()
                             ? zip_path + QStringLiteral(".zip")
                             : chosen.dir().filePath(chosen.completeBaseName() + QStringLiteral(".zip"));
    const CorpusLibraryFolders library = treeWidgetCorpusLibrary->corpus_library();
    // The leading colons pick the free function; without them the name would find this method.
    const Status st = run_busy_job(this, QStringLiteral("Exporting the corpus library..."),
                                   [&](const Progress &progress) { return ::export_library(library, path, progress); });
    // A cancelled export ends without any message, since the user knows about it already.
    if (st)
        open_information(this, QStringLiteral("The corpus library has been exported."));
    else if (st.error().code != ErrorCode::Cancelled)
        open_warning(this, QStringLiteral("The corpus library could not be exported. See the error below:\n\n")
                               + st.errorText());
}

void WidgetPreBuiltCorpusBuilder::import_library(const QString &zip_path)
{
    const CorpusLibraryFolders library = treeWidgetCorpusLibrary->corpus_library();
    const bool strict = treeWidgetCorpusLibrary->strict_decoding();
    // Result needs a starting value, and an error is the one that claims nothing until the job has
    // stored the real outcome.
    Result<LibraryImportReport> report = Error{};
    const Status st =
        run_busy_job(this, QStringLiteral("Importing the corpus library..."), [&](const Progress &progress) {
            // The report is kept and its status returned, so st and report agree. That is what
            // allows report-> further down, once st has been found good.
            report = ::import_library(library, zip_path, m_prefs.available_list_name, strict, progress);
            return report.status();
        });
    // Comes before the check of st, because an import that failed or was cancelled may already
    // have changed the library folder.
    build_tree();
    Q_EMIT signal_library_changed();
    if (!st) {
        if (st.error().code != ErrorCode::Cancelled)
            open_warning(this, QStringLiteral("The corpus library could not be imported. See the error below:\n\n")
                                   + st.errorText());
        return;
    }
    open_information(this, QStringLiteral("The corpus library has been imported."));
    // Refused entries do not make the import fail; they are listed after the message of success.
    if (!report->refused.isEmpty())
        open_warning_scroll(this, QStringLiteral("The following entries of the archive were not imported."),
                            report->refused.join(QLatin1Char('\n')));
}

void WidgetPreBuiltCorpusBuilder::addFilesClicked()
{
    // Set at every click, so a changed extension list is used without making the page again.
    m_openDialogs->setValidExtensions(settings_store().global.files.validExtensionsDb);
    const QStringList paths = m_openDialogs->openFiles(this, QStringLiteral("Open File"));
    if (!paths.isEmpty())
        add_database_files(paths);
}

void WidgetPreBuiltCorpusBuilder::addDirClicked()
{
    const QString folder = m_openDialogs->getDirectoryName(this, QStringLiteral("Open Corpus Directory"));
    // An empty name means that the dialog was cancelled.
    if (!folder.isEmpty())
        add_database_dir(folder);
}

void WidgetPreBuiltCorpusBuilder::exportClicked()
{
    m_zipDialogs->setValidExtensions(settings_store().global.files.validExtensionsExportDb);
    const QString path =
        m_zipDialogs->saveFile(this, QStringLiteral("Export Corpus Library"), m_prefs.export_library_file_name);
    if (path.isEmpty())
        return;
    // The question is asked only when there is a file to lose; a new name goes straight to the
    // export.
    if (QFileInfo::exists(path)
        && !ask(QStringLiteral("The file already exists.\nDo you want to overwrite the existing file?")))
        return;
    export_library(path);
}

void WidgetPreBuiltCorpusBuilder::importClicked()
{
    m_zipDialogs->setValidExtensions(settings_store().global.files.validExtensionsExportDb);
    const QString path = m_zipDialogs->openFile(this, QStringLiteral("Open Corpus Library"));
    // Covers both a cancelled dialog and a typed name that does not exist, so the merge question
    // is asked only about a real file.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    if (!ask(QStringLiteral("You are about to merge the imported library with the existing library.\nFiles with "
                            "matching names will be overwritten.\nContinue?")))
        return;
    import_library(path);
}
