// The word-list corpus builder panel: layout, file previews, the creator records, the build thread and its reports.
#include "corpus_manager/widget_word_list_corpus_builder.h"

#include "corpus_manager/widget_raw_files_corpus_builder.h"
#include "corpus_manager/word_list_corpus_creator.h"
#include "library/corpus_library.h"
#include "settings/manager_settings.h"
#include "shell/settings_io.h"
#include "widgets/file_io_gui.h"
#include "widgets/line_edit_file_path_drag_drop.h"
#include "widgets/message_box.h"
#include "widgets/message_box_scroll.h"
#include "widgets/worker_launcher.h"

#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Rows of a file shown in its preview.
constexpr int kPreviewRows = 5;

// The name is set as the Qt object name so that the widget can be looked up by it, and `parent`
// owns the button. The name must be a Latin-1 literal because it is read with fromLatin1.
QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// "Create", its progress bar and "Stop" in one row.
QHBoxLayout *createRow(QPushButton *create, QProgressBar *bar, QPushButton *stop)
{
    // The row has no parent yet; it gets one when the caller passes it to addLayout. The stretch
    // of 1 gives the spare width to the bar, so the two buttons keep their natural size.
    auto *row = new QHBoxLayout;
    row->addWidget(create);
    row->addWidget(bar, 1);
    row->addWidget(stop);
    return row;
}

// A new QProgressBar starts below its minimum and shows no percentage; setting 0 makes it read 0%
// from the start.
QProgressBar *progressBar(const char *name, QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setValue(0);
    return bar;
}

} // namespace

// Builds one file chooser with its preview. `table` says how the file is to be read, and it is
// stored before the body runs because refresh_preview() at the end uses it. `dialogs` is not
// owned: the Add File handler keeps the pointer, so it must live as long as the button can be
// clicked.
WordListFileBox::WordListFileBox(const QString &title, WordListTable table, const char *addName, const char *clearName,
                                 const char *pathName, FileIOGUI *dialogs, QWidget *parent)
    : QGroupBox(title, parent), m_table(table)
{
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    pushButtonAddFile = button(QStringLiteral("Add File"), addName, this);
    pushButtonClearFile = button(QStringLiteral("Clear"), clearName, this);
    lineEditPath = new LineEditFilePathDragDrop(this);
    lineEditPath->setObjectName(QString::fromLatin1(pathName));
    lineEditPath->setValidExtensions(manager_settings().wordList.validExtensions);
    row->addWidget(pushButtonAddFile);
    row->addWidget(pushButtonClearFile);
    row->addWidget(new QLabel(QStringLiteral("File name"), this));
    row->addWidget(lineEditPath, 1);
    layout->addLayout(row);

    // The two labels and the table carry the same object names in each box, so look them up from
    // the box; a search from the whole panel would match several.
    labelPreview = new QLabel(this);
    labelPreview->setObjectName(QStringLiteral("labelPreview"));
    labelPreview->setWordWrap(true);
    labelPreviewProblem = new QLabel(this);
    labelPreviewProblem->setObjectName(QStringLiteral("labelPreviewProblem"));
    labelPreviewProblem->setWordWrap(true);
    labelPreviewProblem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    labelPreviewProblem->setStyleSheet(QStringLiteral("color: #b3261e;"));
    tableWidgetPreview = new QTableWidget(this);
    tableWidgetPreview->setObjectName(QStringLiteral("tableWidgetPreview"));
    tableWidgetPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableWidgetPreview->setSelectionMode(QAbstractItemView::NoSelection);
    tableWidgetPreview->verticalHeader()->setVisible(false);
    // This height is read back in refresh_preview() to work out how tall the table must be: at 22
    // pixels, five rows take 110, plus the header and the frame. That is why the vertical scroll
    // bar can be switched off below.
    tableWidgetPreview->verticalHeader()->setDefaultSectionSize(22);
    tableWidgetPreview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tableWidgetPreview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(labelPreview);
    layout->addWidget(labelPreviewProblem);
    layout->addWidget(tableWidgetPreview);
    // No taller than its contents: the page's stretch takes the room left.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    connect(pushButtonAddFile, &QPushButton::clicked, this, [this, dialogs] {
        // An empty path means that nothing was chosen, and the file already in the box then stays.
        if (const QString path = dialogs->openFile(this, QStringLiteral("Open File")); !path.isEmpty())
            set_path(path);
    });
    // Clearing takes the same route as choosing. The handler does not touch the preview itself;
    // that hangs on signalPathChanged, connected below.
    connect(pushButtonClearFile, &QPushButton::clicked, this, [this] { set_path(QString()); });
    connect(lineEditPath, &LineEditFilePathDragDrop::signalWarning, this,
            [this](const QString &text) { open_warning(this, text); });
    // The preview is rebuilt before settingsChanged goes out, so a listener finds the box already
    // showing the new file.
    connect(lineEditPath, &LineEditFilePathDragDrop::signalPathChanged, this, [this] {
        refresh_preview();
        Q_EMIT settingsChanged();
    });
    refresh_preview();
}

// The line edit displays a file name but holds the full path, and the box keeps no copy of its
// own. Reading the edit's text() instead would lose the folder.
QString WordListFileBox::path() const { return lineEditPath->get_full_path(); }

void WordListFileBox::set_path(const QString &path) { lineEditPath->set_full_path(path); }

// Rebuilds the preview from nothing: it wipes the old contents, reads at most the first few rows
// again, then fills in the summary, the problem text and the table. It works directly on the
// calling thread, which is why the row limit matters. Call it again whenever the path or the
// decoding mode changes.
void WordListFileBox::refresh_preview()
{
    // QTableWidget::clear() removes items and headers but keeps the dimensions, so the counts are
    // set to zero as well. Doing this ahead of the empty-path return keeps rows of an earlier file
    // from surviving.
    tableWidgetPreview->clear();
    tableWidgetPreview->setRowCount(0);
    tableWidgetPreview->setColumnCount(0);
    labelPreviewProblem->clear();
    labelPreviewProblem->hide();
    if (path().isEmpty()) {
        labelPreview->setText(QStringLiteral("No file chosen."));
        tableWidgetPreview->hide();
        return;
    }
    const WordListFilePreview preview = preview_word_list_file(path(), m_table, m_strict, kPreviewRows);
    QStringList summary;
    // Turns the dialect into a short sentence: "abc" would become "Abc.". Either part of the
    // summary may be missing, and joining the list afterwards avoids a stray space in that case.
    if (!preview.dialect.isEmpty())
        summary << preview.dialect.left(1).toUpper() + preview.dialect.mid(1) + QLatin1Char('.');
    // The names are shown in both cases, but worded differently: with a header line they read
    // "Columns: a, b.", without one "No header line; read as: a, b.", so the user can tell that
    // the first line was taken as data.
    if (!preview.columns.isEmpty())
        summary << (preview.hasHeader ? QStringLiteral("Columns: %1.") : QStringLiteral("No header line; read as: %1."))
                       .arg(preview.columns.join(QStringLiteral(", ")));
    labelPreview->setText(summary.join(QLatin1Char(' ')));
    // A problem does not end the method: whatever columns and rows were still read are shown
    // beneath the message.
    if (!preview.problem.isEmpty()) {
        labelPreviewProblem->setText(preview.problem);
        labelPreviewProblem->show();
    }
    // The table is as wide as its widest row, not just as its named columns. With two names and
    // rows of two and four fields, it gets four columns, so surplus fields remain visible.
    int columns = int(preview.columns.size());
    for (const QStringList &row : preview.rows)
        columns = std::max(columns, int(row.size()));
    tableWidgetPreview->setColumnCount(columns);
    QStringList headers = preview.columns;
    // The missing names are padded with blanks because QTableWidget labels a column without a
    // header item by its number; in the example above the last two would read 3 and 4.
    while (headers.size() < columns)
        headers << QString();
    tableWidgetPreview->setHorizontalHeaderLabels(headers);
    tableWidgetPreview->setRowCount(int(preview.rows.size()));
    // The inner bound is the row's own length, so a short row leaves its remaining cells without
    // an item. The table takes ownership of the items.
    for (int r = 0; r < preview.rows.size(); ++r)
        for (int c = 0; c < preview.rows[r].size(); ++c)
            tableWidgetPreview->setItem(r, c, new QTableWidgetItem(preview.rows[r][c]));
    tableWidgetPreview->resizeColumnsToContents();
    // As high as its rows: the preview shows them all and takes no more room.
    tableWidgetPreview->setFixedHeight(tableWidgetPreview->horizontalHeader()->sizeHint().height()
                                       + tableWidgetPreview->verticalHeader()->defaultSectionSize()
                                             * int(preview.rows.size())
                                       + 2 * tableWidgetPreview->frameWidth());
    // Sets the visibility both ways, since an earlier call with an empty path may have hidden the
    // table. With no columns at all, the labels stand alone.
    tableWidgetPreview->setVisible(columns > 0);
}

// The order of the steps matters: widgets first, then the binder that fills them from the
// settings, then the restored paths, and last the connections that react to the user. `m_prefs`
// refers to the shared settings group, so writing to it changes the application's settings
// directly.
WidgetWordListCorpusBuilder::WidgetWordListCorpusBuilder(QWidget *parent)
    : QWidget(parent), m_prefs(manager_settings().wordList)
{
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Word List Corpus Builder"), this);
    auto *groupLayout = new QVBoxLayout(group);
    auto *nameForm = new QFormLayout;
    lineEditCorpusName = new QLineEdit(m_prefs.lineEditCorpusName, group);
    lineEditCorpusName->setObjectName(QStringLiteral("lineEditCorpusName"));
    nameForm->addRow(QStringLiteral("Corpus name"), lineEditCorpusName);
    groupLayout->addLayout(nameForm);
    // A widget of their own, so that the two buttons form an exclusive group by themselves.
    auto *kinds = new QWidget(group);
    auto *kindsRow = new QHBoxLayout(kinds);
    kindsRow->setContentsMargins(0, 0, 0, 0);
    radioButtonSimple = new QRadioButton(QStringLiteral("Simple Word List"), kinds);
    radioButtonSimple->setObjectName(QStringLiteral("radioButtonSimple"));
    radioButtonSimple->setChecked(true);
    radioButtonComplex = new QRadioButton(QStringLiteral("Advanced Word List"), kinds);
    radioButtonComplex->setObjectName(QStringLiteral("radioButtonComplex"));
    kindsRow->addWidget(radioButtonSimple);
    kindsRow->addWidget(radioButtonComplex);
    kindsRow->addStretch();
    groupLayout->addWidget(kinds);

    // One dialog helper serves the four file boxes. It must exist before them because their
    // constructors take the pointer.
    m_fileDialogs = new FileIOGUI(m_prefs.validExtensions, this);
    stackedWidgetWordList = new QStackedWidget(group);
    stackedWidgetWordList->setObjectName(QStringLiteral("stackedWidgetWordList"));
    auto *simple = new QWidget(stackedWidgetWordList);
    auto *simpleLayout = new QVBoxLayout(simple);
    simpleLayout->setContentsMargins(0, 0, 0, 0);
    groupBoxSimpleFile =
        new WordListFileBox(QStringLiteral("Word list file"), WordListTable::SimpleList, "pushButtonSimpleAddFile",
                            "pushButtonSimpleClearFile", "lineEditSimplePath", m_fileDialogs, simple);
    pushButtonCreateFromSimpleWordlist = button(QStringLiteral("Create"), "pushButtonCreateFromSimpleWordlist", simple);
    progressBarSimpleWordList = progressBar("progressBarSimpleWordList", simple);
    pushButtonStopSimpleWordlist = button(QStringLiteral("Stop"), "pushButtonStopSimpleWordlist", simple);
    simpleLayout->addWidget(groupBoxSimpleFile);
    simpleLayout->addStretch();
    simpleLayout->addLayout(
        createRow(pushButtonCreateFromSimpleWordlist, progressBarSimpleWordList, pushButtonStopSimpleWordlist));

    auto *complex = new QWidget(stackedWidgetWordList);
    auto *complexLayout = new QVBoxLayout(complex);
    complexLayout->setContentsMargins(0, 0, 0, 0);
    groupBoxCorpusInfoFile = new WordListFileBox(QStringLiteral("Corpus information file"), WordListTable::CorpusInfo,
                                                 "pushButtonCorpusInfoAddFile", "pushButtonCorpusInfoClearFile",
                                                 "lineEditCorpusInfoPath", m_fileDialogs, complex);
    groupBoxWordListInfoFile = new WordListFileBox(
        QStringLiteral("Word list information file"), WordListTable::ListInfo, "pushButtonWordListInfoAddFile",
        "pushButtonWordListInfoClearFile", "lineEditWordListInfoPath", m_fileDialogs, complex);
    groupBoxWordListDataFile = new WordListFileBox(QStringLiteral("Word list data file"), WordListTable::ComplexList,
                                                   "pushButtonWordListDataAddFile", "pushButtonWordListDataClearFile",
                                                   "lineEditWordListDataPath", m_fileDialogs, complex);
    pushButtonCorpusCreateFromComplexWordlist =
        button(QStringLiteral("Create"), "pushButtonCorpusCreateFromComplexWordlist", complex);
    progressBarComplexWordList = progressBar("progressBarComplexWordList", complex);
    pushButtonStopComplexWordlist = button(QStringLiteral("Stop"), "pushButtonStopComplexWordlist", complex);
    complexLayout->addWidget(groupBoxCorpusInfoFile);
    complexLayout->addWidget(groupBoxWordListInfoFile);
    complexLayout->addWidget(groupBoxWordListDataFile);
    complexLayout->addStretch();
    complexLayout->addLayout(createRow(pushButtonCorpusCreateFromComplexWordlist, progressBarComplexWordList,
                                       pushButtonStopComplexWordlist));
    // The order of insertion fixes the page numbers: simple is 0 and complex is 1. The two
    // setCurrentIndex calls below depend on it.
    stackedWidgetWordList->addWidget(simple);
    stackedWidgetWordList->addWidget(complex);
    groupLayout->addWidget(stackedWidgetWordList, 1);
    layout->addWidget(group, 1);

    // The binder comes first: it removes earlier connections of the signals it uses. The path fields show file
    // names, so their full paths are stored by the connections below, which run after the binder's.
    m_binder = new SettingsIO(this, m_prefs);
    m_binder->setValues();
    // Pairs each box with the member that stores its path, so that one loop can restore and track
    // the four settings. A further file box would need an entry here and in the lists that reset
    // the bar and pass on the decoding mode.
    const QList<std::pair<WordListFileBox *, QString WordListBuilderPreferences::*>> files = {
        {groupBoxSimpleFile, &WordListBuilderPreferences::lineEditSimplePath},
        {groupBoxCorpusInfoFile, &WordListBuilderPreferences::lineEditCorpusInfoPath},
        {groupBoxWordListInfoFile, &WordListBuilderPreferences::lineEditWordListInfoPath},
        {groupBoxWordListDataFile, &WordListBuilderPreferences::lineEditWordListDataPath}};
    for (const auto &[box, setting] : files) {
        // The stored path is put in before the connection is made, so restoring it does not write
        // it back to the settings.
        box->set_path(m_prefs.*setting);
        connect(box->lineEditPath, &LineEditFilePathDragDrop::signalPathChanged, this,
                [this, setting](const QString &path) { m_prefs.*setting = path; });
    }
    // The radio buttons may have been changed by the binder, and the toggled handler is not
    // connected yet, so the page is matched to them by hand.
    stackedWidgetWordList->setCurrentIndex(radioButtonComplex->isChecked() ? 1 : 0);

    m_launcher = new WorkerLauncher(this);
    // The end of a build is taken from the launcher's thread, not from the creator's
    // signalFinished, which just records the outcome for finished() to use.
    connect(m_launcher, &WorkerLauncher::signalThreadFinished, this, &WidgetWordListCorpusBuilder::finished);
    // Listening to one button is enough: the two are exclusive, so choosing the simple list
    // unchecks this one and arrives here as false.
    connect(radioButtonComplex, &QRadioButton::toggled, this, [this](bool complex) {
        stackedWidgetWordList->setCurrentIndex(complex ? 1 : 0);
        m_prefs.defaultView = complex ? QStringLiteral("complex") : QStringLiteral("simple");
    });
    // A new path sets the bar back to 0, so a full bar from an earlier build does not seem to
    // belong to the file now chosen. The page with three files does the same for its own bar.
    connect(groupBoxSimpleFile, &WordListFileBox::settingsChanged, progressBarSimpleWordList,
            [this] { progressBarSimpleWordList->setValue(0); });
    for (WordListFileBox *box : {groupBoxCorpusInfoFile, groupBoxWordListInfoFile, groupBoxWordListDataFile})
        connect(box, &WordListFileBox::settingsChanged, progressBarComplexWordList,
                [this] { progressBarComplexWordList->setValue(0); });
    connect(pushButtonCreateFromSimpleWordlist, &QPushButton::clicked, this,
            &WidgetWordListCorpusBuilder::create_simple_corpus);
    connect(pushButtonCorpusCreateFromComplexWordlist, &QPushButton::clicked, this,
            &WidgetWordListCorpusBuilder::create_complex_corpus);
    // Both Stop buttons can share one slot because a single build runs at a time.
    for (QPushButton *stop : {pushButtonStopSimpleWordlist, pushButtonStopComplexWordlist})
        connect(stop, &QPushButton::clicked, this, &WidgetWordListCorpusBuilder::stop_building);
    updateButtons();
}

// The launcher (a child) then waits for the stopped build and deletes its thread.
WidgetWordListCorpusBuilder::~WidgetWordListCorpusBuilder()
{
    // This body runs before QObject deletes the children, so the creator has been told to cancel
    // by the time the launcher is destroyed.
    if (m_building && m_creator)
        m_creator->cancel();
}

// The early return spares reading four files again when nothing changed. Otherwise the previews
// are rebuilt, since the mode affects how the files are read. A build already started keeps the
// value that was put in its parameters.
void WidgetWordListCorpusBuilder::set_strict_decoding(bool strict)
{
    if (strict == m_strictDecoding)
        return;
    m_strictDecoding = strict;
    for (WordListFileBox *box :
         {groupBoxSimpleFile, groupBoxCorpusInfoFile, groupBoxWordListInfoFile, groupBoxWordListDataFile}) {
        box->set_strict_decoding(strict);
        box->refresh_preview();
    }
}

// Must be called after a change to m_building, m_simpleBuild or m_stopped. During a simple build
// both Create buttons are off and the simple page's Stop is on; once it is pressed, the four
// buttons stay off until finished() runs.
void WidgetWordListCorpusBuilder::updateButtons()
{
    pushButtonCreateFromSimpleWordlist->setEnabled(!m_building);
    pushButtonCorpusCreateFromComplexWordlist->setEnabled(!m_building);
    pushButtonStopSimpleWordlist->setEnabled(m_building && m_simpleBuild && !m_stopped);
    pushButtonStopComplexWordlist->setEnabled(m_building && !m_simpleBuild && !m_stopped);
}

// Returns the database file name, "news" giving "news.db", or an empty string when the build must
// not go on. The user has by then seen a warning or declined to overwrite, so callers return
// without a message of their own. Nothing is deleted here, even after a Yes.
QString WidgetWordListCorpusBuilder::checkedDbName()
{
    const QString name = lineEditCorpusName->text();
    if (name.isEmpty()) {
        open_warning(this, QStringLiteral("No corpus name has been entered"));
        return {};
    }
    if (const Status valid = validate_corpus_name(name); !valid) {
        open_warning(this, valid.errorText());
        return {};
    }
    const QString dbName = name + QStringLiteral(".db");
    // The question is asked only when the file exists. No is the default button and anything but
    // Yes counts as a refusal, so pressing Enter or closing the box keeps the existing corpus.
    if (QFile::exists(QDir(WidgetRawFilesCorpusBuilder::user_folder()).filePath(dbName))
        && QMessageBox::warning(this, QStringLiteral("The corpus already exits"),
                                QStringLiteral("Do you want to overwrite the existing corpus?"),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return {};
    return dbName;
}

void WidgetWordListCorpusBuilder::create_simple_corpus()
{
    // Create is disabled during a build, but this also covers a call that does not come from the
    // button. start() relies on it, as it overwrites the state of the current build.
    if (is_building()) {
        open_warning(this, QStringLiteral("Wait for the previous action to finish."));
        return;
    }
    // The file is checked before the name, so that the overwrite question comes last, when nothing
    // else is left to refuse the build.
    if (groupBoxSimpleFile->path().isEmpty()) {
        open_warning(this, QStringLiteral("No word list file has been selected"));
        return;
    }
    SimpleWordListParams params;
    params.db_name = checkedDbName();
    if (params.db_name.isEmpty())
        return;
    params.save_to_path = WidgetRawFilesCorpusBuilder::user_folder();
    params.wordlist_path = groupBoxSimpleFile->path();
    params.strict_decoding = m_strictDecoding;
    // No parent is passed to the creator, because Qt cannot move an object with a parent to
    // another thread.
    start(new CorpusCreatorFromSimpleWordList(std::move(params)), true);
}

void WidgetWordListCorpusBuilder::create_complex_corpus()
{
    if (is_building()) {
        open_warning(this, QStringLiteral("Wait for the previous action to finish."));
        return;
    }
    const std::pair<WordListFileBox *, const char *> needed[] = {
        {groupBoxCorpusInfoFile, "No corpus info file has been selected"},
        {groupBoxWordListInfoFile, "No wordlist info file has been selected"},
        {groupBoxWordListDataFile, "No wordlist file has been selected"}};
    // The empty name is tested here as well as in checkedDbName() so that it is reported ahead of
    // missing files, while the overwrite question still waits until the files are known to be
    // chosen.
    if (lineEditCorpusName->text().isEmpty()) {
        open_warning(this, QStringLiteral("No corpus name has been entered"));
        return;
    }
    // Stops at the first empty box, in the order of the table above, so one press of Create gives
    // one warning.
    for (const auto &[box, message] : needed) {
        if (box->path().isEmpty()) {
            open_warning(this, QString::fromLatin1(message));
            return;
        }
    }
    ComplexWordListParams params;
    params.db_name = checkedDbName();
    if (params.db_name.isEmpty())
        return;
    params.save_to_path = WidgetRawFilesCorpusBuilder::user_folder();
    params.corpus_info_path = groupBoxCorpusInfoFile->path();
    params.wordlist_info_path = groupBoxWordListInfoFile->path();
    params.wordlist_path = groupBoxWordListDataFile->path();
    params.strict_decoding = m_strictDecoding;
    start(new CorpusCreatorFromComplexWordList(std::move(params)), false);
}

// Common to both kinds of build: wires the creator's reports, resets the build state and launches.
// The connections are made before the launch so that an early signal is not lost. They are queued
// so that the handlers, which open dialogs and write members, run on the thread of this panel and
// not on the worker's.
void WidgetWordListCorpusBuilder::start(WordListCorpusCreator *creator, bool simple)
{
    // The bar is chosen once for the build, so progress keeps going to the right page even if the
    // user switches to the other one.
    QProgressBar *bar = simple ? progressBarSimpleWordList : progressBarComplexWordList;
    bar->setValue(0);
    connect(creator, &WordListCorpusCreator::signalProgress, bar, &QProgressBar::setValue, Qt::QueuedConnection);
    connect(
        creator, &WordListCorpusCreator::signalWarning, this,
        [this](const QString &message) { open_warning(this, message); }, Qt::QueuedConnection);
    connect(
        creator, &WordListCorpusCreator::signalWarningScroll, this,
        [this](const QString &message, const QString &details) { open_warning_scroll(this, message, details); },
        Qt::QueuedConnection);
    connect(
        creator, &WordListCorpusCreator::signalFinished, this, [this](bool success) { m_success = success; },
        Qt::QueuedConnection);
    // The path is stored before corpusCreated is emitted, and finished() hands it on again at the
    // end. Without a result it stays empty, which tells listeners that no path was reported.
    connect(
        creator, &WordListCorpusCreator::signalResult, this,
        [this](const QString &path) {
            m_result = path;
            Q_EMIT corpusCreated(path);
        },
        Qt::QueuedConnection);
    // The state is reset before the launch because finished() reads it. A leftover m_stopped would
    // keep Stop disabled and hide a failure, and a leftover m_result would announce the previous
    // database again.
    m_creator = creator;
    m_building = true;
    m_simpleBuild = simple;
    m_stopped = false;
    m_success = false;
    m_result.clear();
    updateButtons();
    m_launcher->launch(creator, &WordListCorpusCreator::create_corpus, &WordListCorpusCreator::signalFinished);
}

// Only asks for the end: m_building stays set until the thread has finished, so Create remains
// disabled meanwhile. cancel() is called straight from this thread while create_corpus may be
// running on the other, so it has to allow for that.
void WidgetWordListCorpusBuilder::stop_building()
{
    if (!m_building || !m_creator)
        return;
    m_stopped = true;
    m_creator->cancel();
    updateButtons();
}

void WidgetWordListCorpusBuilder::finished()
{
    m_building = false;
    m_creator = nullptr;
    // Success is tested first, so a stop that came too late still reports the corpus as created. A
    // stop that worked needs no message and just empties the bar of the page that was building;
    // what remains is a failure.
    if (m_success)
        open_information(this, QStringLiteral("The corpus has been created."));
    else if (m_stopped)
        (m_simpleBuild ? progressBarSimpleWordList : progressBarComplexWordList)->setValue(0);
    else
        open_warning(this, QStringLiteral("The corpus could not be created."));
    updateButtons();
    // Emitted last, after the message and with the buttons already updated, so a listener may
    // start the next build from here.
    Q_EMIT signalBuildFinished(m_result);
}
