// The raw-files corpus builder panel: layout, the creator record, the build thread and its reports.
#include "corpus_manager/widget_raw_files_corpus_builder.h"

#include "corpus_manager/corpus_creator.h"
#include "corpus_manager/headword_preview_dialog.h"
#include "corpus_manager/token_settings.h"
#include "library/corpus_library.h"
#include "settings/get_base_names.h"
#include "settings/manager_settings.h"
#include "shell/settings_io.h"
#include "text/encodings.h"
#include "tokens/token_definition_filters.h"
#include "widgets/file_io_gui.h"
#include "widgets/list_widget_drag_drop.h"
#include "widgets/message_box.h"
#include "widgets/message_box_scroll.h"
#include "widgets/worker_launcher.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The warning for an encoding of the list that this system cannot convert.
QString noConverterMessage(const QString &codec)
{
    // The text names the codec, not the label shown in the list. Both the list's handler and
    // create_corpus() use it, so the two places warn in the same words.
    return QStringLiteral("The encoding '%1' cannot be read on this system. Please choose another encoding.")
        .arg(codec);
}

// The source files a raw-files corpus is built from.
const QStringList kCorpusFileExtensions = {".txt", ".pdf", ".doc", ".docx", ".html", ".xhtml",
                                           ".xml", ".srt", ".sub", ".tsv",  ".csv",  ".epub"};

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    // A null name leaves the button without an object name.
    if (name)
        b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

// The order of the steps carries meaning: the widgets are made, the binder fills them from the
// settings, and only then are the change handlers connected, so that loading does not count as a
// change by the user. State that those handlers would have set is set by hand afterwards. m_prefs
// and m_tokens refer to the shared manager settings, so a build uses what they hold when it
// starts.
WidgetRawFilesCorpusBuilder::WidgetRawFilesCorpusBuilder(QWidget *parent)
    : QWidget(parent), m_prefs(manager_settings().rawFiles), m_tokens(manager_settings().tokens)
{
    auto *layout = new QVBoxLayout(this);

    auto *nameGroup = new QGroupBox(QStringLiteral("Raw Files Corpus Builder"), this);
    auto *nameLayout = new QFormLayout(nameGroup);
    lineEditCorpusName = new QLineEdit(QStringLiteral("my_corpus"), nameGroup);
    lineEditCorpusName->setObjectName(QStringLiteral("lineEditCorpusName"));
    nameLayout->addRow(QStringLiteral("Corpus name"), lineEditCorpusName);
    layout->addWidget(nameGroup);

    auto *filesGroup = new QGroupBox(QStringLiteral("Corpus files"), this);
    auto *filesLayout = new QVBoxLayout(filesGroup);
    auto *filesButtons = new QHBoxLayout;
    pushButtonFilesAddFiles = button(QStringLiteral("Add File(s)"), "pushButtonFilesAddFiles", filesGroup);
    pushButtonFilesAddDir = button(QStringLiteral("Add Directory"), "pushButtonFilesAddDir", filesGroup);
    pushButtonFilesClear = button(QStringLiteral("Clear"), "pushButtonFilesClear", filesGroup);
    labelFilesCount = new QLabel(QStringLiteral("0"), filesGroup);
    labelFilesCount->setObjectName(QStringLiteral("labelFilesCount"));
    filesButtons->addWidget(pushButtonFilesAddFiles);
    filesButtons->addWidget(pushButtonFilesAddDir);
    filesButtons->addWidget(pushButtonFilesClear);
    filesButtons->addStretch();
    filesButtons->addWidget(new QLabel(QStringLiteral("No. of files"), filesGroup));
    filesButtons->addWidget(labelFilesCount);
    listWidgetFilesList = new ListWidgetDragDrop(filesGroup);
    listWidgetFilesList->setObjectName(QStringLiteral("listWidgetFilesList"));
    // The list keeps these extensions, and addFiles() and addFolder() read them back for their
    // dialogs. Changing them here therefore changes the dialogs too.
    listWidgetFilesList->setValidExtensions(kCorpusFileExtensions);
    filesLayout->addLayout(filesButtons);
    filesLayout->addWidget(listWidgetFilesList);
    layout->addWidget(filesGroup, 1);

    auto *basic = groupBoxBasicSettings =
        new QGroupBox(QStringLiteral("Basic Settings: Indexer, Encoding, Token Definition, Row Processor"), this);
    basic->setObjectName(QStringLiteral("groupBoxBasicSettings"));
    // The check mark serves as an expander and does not switch the settings off: current_info()
    // and create_corpus() read the controls inside whether the group is open or closed.
    basic->setCheckable(true);
    basic->setChecked(false);
    // A group box that is unchecked disables its contents but does not hide them. The body is a
    // widget of its own so that one setVisible() can hide everything in it.
    auto *basicBody = new QWidget(basic);
    auto *basicLayout = new QFormLayout(basicBody);
    comboBoxIndexer = new QComboBox(basicBody);
    comboBoxIndexer->setObjectName(QStringLiteral("comboBoxIndexer"));
    // The item texts are data as well as labels: updateIndexerControls() compares them with a
    // constant, and current_info() passes the chosen one on as the indexer. Rewording or
    // translating an item would break both.
    comboBoxIndexer->addItems({kSimpleWordIndexer, kSimpleWordPosHeadwordIndexer, kSimpleWordBibertagIndexer});
    basicLayout->addRow(QStringLiteral("Indexer"), comboBoxIndexer);
    // A widget of its own, so that the encoding buttons do not share an exclusive group with the
    // row processor's buttons (auto-exclusive radio buttons group with all radio buttons below their parent).
    auto *encoding = new QWidget(basicBody);
    auto *encodingRow = new QHBoxLayout(encoding);
    encodingRow->setContentsMargins(0, 0, 0, 0);
    radioButtonEncodingUTF8 = new QRadioButton(QStringLiteral("UTF-8"), encoding);
    radioButtonEncodingUTF8->setObjectName(QStringLiteral("radioButtonEncodingUTF8"));
    radioButtonEncodingUTF8->setChecked(true);
    radioButtonEncodingOther = new QRadioButton(QStringLiteral("Other"), encoding);
    radioButtonEncodingOther->setObjectName(QStringLiteral("radioButtonEncodingOther"));
    comboBoxEncodingOtherName = new QComboBox(encoding);
    comboBoxEncodingOtherName->setObjectName(QStringLiteral("comboBoxEncodingOtherName"));
    // The label is for the user, and the codec stored as item data is what the code reads.
    // Encodings without a converter are listed as well; they are caught when chosen and again
    // before a build.
    for (const EncodingEntry &entry : encodingList())
        comboBoxEncodingOtherName->addItem(entry.label(), entry.codec);
    // Matches the preset UTF-8 button. The state is corrected once the stored settings have been
    // loaded.
    comboBoxEncodingOtherName->setEnabled(false);
    encodingRow->addWidget(radioButtonEncodingUTF8);
    encodingRow->addWidget(radioButtonEncodingOther);
    encodingRow->addWidget(comboBoxEncodingOtherName, 1);
    basicLayout->addRow(QStringLiteral("Encoding"), encoding);
    pushButtonTokenDefinition =
        button(QStringLiteral("Show Token Definition Settings"), "pushButtonTokenDefinition", basicBody);
    basicLayout->addRow(QStringLiteral("Token Definition"), pushButtonTokenDefinition);
    auto *rowProcessor = new QWidget(basicBody);
    auto *rowLayout = new QHBoxLayout(rowProcessor);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    radioButtonTextPerFile = new QRadioButton(QStringLiteral("One text per file"), rowProcessor);
    radioButtonTextPerFile->setObjectName(QStringLiteral("radioButtonTextPerFile"));
    radioButtonTextPerFile->setChecked(true);
    radioButtonTextPerRow = new QRadioButton(QStringLiteral("One text per row"), rowProcessor);
    radioButtonTextPerRow->setObjectName(QStringLiteral("radioButtonTextPerRow"));
    rowLayout->addWidget(radioButtonTextPerFile);
    rowLayout->addWidget(radioButtonTextPerRow);
    basicLayout->addRow(QStringLiteral("Row Processor"), rowProcessor);
    auto *basicOuter = new QVBoxLayout(basic);
    basicOuter->addWidget(basicBody);
    // The group was unchecked before toggled was connected, so the body has to be hidden once by
    // hand.
    basicBody->setVisible(false);
    connect(basic, &QGroupBox::toggled, basicBody, &QWidget::setVisible);
    layout->addWidget(basic);

    // Advanced options: two expanders, opening one closes the other.
    groupBoxMetadata = new QGroupBox(QStringLiteral("Metatable Tables(s)"), this);
    groupBoxMetadata->setCheckable(true);
    groupBoxMetadata->setChecked(false);
    auto *metaBody = new QWidget(groupBoxMetadata);
    auto *metaLayout = new QVBoxLayout(metaBody);
    auto *metaButtons = new QHBoxLayout;
    auto *metaAdd = button(QStringLiteral("Add File(s)"), "pushButtonMetadataAddFiles", metaBody);
    auto *metaDir = button(QStringLiteral("Add Directory"), "pushButtonMetadataAddDir", metaBody);
    auto *metaClear = button(QStringLiteral("Clear"), "pushButtonMetadataClear", metaBody);
    labelFilesMetadataCount = new QLabel(QStringLiteral("0"), metaBody);
    labelFilesMetadataCount->setObjectName(QStringLiteral("labelFilesMetadataCount"));
    metaButtons->addWidget(metaAdd);
    metaButtons->addWidget(metaDir);
    metaButtons->addWidget(metaClear);
    metaButtons->addStretch();
    metaButtons->addWidget(new QLabel(QStringLiteral("No. of files"), metaBody));
    metaButtons->addWidget(labelFilesMetadataCount);
    listWidgetFilesMetadataList = new ListWidgetDragDrop(metaBody);
    listWidgetFilesMetadataList->setObjectName(QStringLiteral("listWidgetFilesMetadataList"));
    // Unlike the corpus files, these extensions come from the preferences and are read once, when
    // the panel is made.
    listWidgetFilesMetadataList->setValidExtensions(m_prefs.validExtensionsMetadata);
    metaLayout->addLayout(metaButtons);
    metaLayout->addWidget(listWidgetFilesMetadataList);
    (new QVBoxLayout(groupBoxMetadata))->addWidget(metaBody);
    // Hidden by hand for the same reason as the body of the basic settings.
    metaBody->setVisible(false);
    connect(groupBoxMetadata, &QGroupBox::toggled, metaBody, &QWidget::setVisible);

    groupBoxHeadword = new QGroupBox(QStringLiteral("Headword/Lemma/Grouping List"), this);
    groupBoxHeadword->setCheckable(true);
    groupBoxHeadword->setChecked(false);
    auto *headBody = new QWidget(groupBoxHeadword);
    auto *headLayout = new QHBoxLayout(headBody);
    lineEditHeadwordPath = new QLineEdit(headBody);
    lineEditHeadwordPath->setObjectName(QStringLiteral("lineEditHeadwordPath"));
    // Typing is ruled out so that a path comes from the file dialog or from stored settings.
    // create_corpus() takes the text as it stands.
    lineEditHeadwordPath->setReadOnly(true);
    auto *headAdd = button(QStringLiteral("Add File"), "pushButtonHeadwordAdd", headBody);
    auto *headPreview = button(QStringLiteral("Preview"), "pushButtonHeadwordPreview", headBody);
    auto *headClear = button(QStringLiteral("Clear"), "pushButtonHeadwordClear", headBody);
    headLayout->addWidget(new QLabel(QStringLiteral("File name"), headBody));
    headLayout->addWidget(lineEditHeadwordPath, 1);
    headLayout->addWidget(headAdd);
    headLayout->addWidget(headPreview);
    headLayout->addWidget(headClear);
    (new QVBoxLayout(groupBoxHeadword))->addWidget(headBody);
    headBody->setVisible(false);
    connect(groupBoxHeadword, &QGroupBox::toggled, headBody, &QWidget::setVisible);
    // Reacts to opening alone. Closing the other group makes it emit toggled(false), which neither
    // handler acts on, so the two cannot call each other in a circle, and both groups may be
    // closed at once.
    connect(groupBoxMetadata, &QGroupBox::toggled, this, [this](bool on) {
        if (on)
            groupBoxHeadword->setChecked(false);
    });
    connect(groupBoxHeadword, &QGroupBox::toggled, this, [this](bool on) {
        if (on)
            groupBoxMetadata->setChecked(false);
    });
    auto *advanced = new QGroupBox(QStringLiteral("Advanced Options"), this);
    auto *advancedLayout = new QVBoxLayout(advanced);
    advancedLayout->addWidget(groupBoxMetadata);
    advancedLayout->addWidget(groupBoxHeadword);
    layout->addWidget(advanced);

    auto *createRow = new QHBoxLayout;
    pushButtonCorpusCreate = button(QStringLiteral("Create"), "pushButtonCorpusCreate", this);
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setValue(0);
    createRow->addWidget(pushButtonCorpusCreate);
    createRow->addWidget(progressBar, 1);
    layout->addLayout(createRow);

    // The binder comes first: it removes earlier connections of the signals it uses.
    m_binder = new SettingsIO(this, m_prefs);
    // Runs before the handlers below are connected, so stored values reach the widgets without
    // emitting settingsChanged or opening a warning.
    m_binder->setValues();
    // The connection that keeps this list in step with the Other button is made further down, so
    // the loaded state must be applied here.
    comboBoxEncodingOtherName->setEnabled(radioButtonEncodingOther->isChecked());

    // Queued behind the worker's last signal (its result), since the thread ends after it.
    m_launcher = new WorkerLauncher(this);
    connect(m_launcher, &WorkerLauncher::signalThreadFinished, this, &WidgetRawFilesCorpusBuilder::finished);

    m_fileDialogs = new FileIOGUI({}, this);
    connect(pushButtonFilesAddFiles, &QPushButton::clicked, this, [this] { addFiles(listWidgetFilesList); });
    connect(pushButtonFilesAddDir, &QPushButton::clicked, this, [this] { addFolder(listWidgetFilesList); });
    connect(pushButtonFilesClear, &QPushButton::clicked, listWidgetFilesList, &ListWidgetDragDrop::removeAllFiles);
    // The count is taken from the list each time and not kept separately, so it stays right after
    // adding, removing and clearing. The settingsChanged signal then sets the progress bar back to
    // 0.
    connect(listWidgetFilesList, &ListWidgetDragDrop::signalFileListChanged, this, [this] {
        labelFilesCount->setText(QString::number(listWidgetFilesList->getFileCount()));
        Q_EMIT settingsChanged();
    });
    connect(metaAdd, &QPushButton::clicked, this, [this] { addFiles(listWidgetFilesMetadataList); });
    connect(metaDir, &QPushButton::clicked, this, [this] { addFolder(listWidgetFilesMetadataList); });
    connect(metaClear, &QPushButton::clicked, listWidgetFilesMetadataList, &ListWidgetDragDrop::removeAllFiles);
    connect(listWidgetFilesMetadataList, &ListWidgetDragDrop::signalFileListChanged, this,
            [this] { labelFilesMetadataCount->setText(QString::number(listWidgetFilesMetadataList->getFileCount())); });
    connect(headAdd, &QPushButton::clicked, this, [this] {
        QStringList patterns;
        // Both spellings are given because file dialogs can tell upper from lower case on some
        // systems. An extension ".abc" gives the two patterns "*.abc" and "*.ABC", which are later
        // joined with a space as Qt's filter syntax asks.
        for (const QString &ext : std::as_const(m_prefs.validExtensionsHeadword))
            patterns << QLatin1Char('*') + ext << QLatin1Char('*') + ext.toUpper();
        const QString path =
            QFileDialog::getOpenFileName(this, QStringLiteral("Choose a headword list"), QString(),
                                         QStringLiteral("Headword list (%1)").arg(patterns.join(QLatin1Char(' '))));
        // A cancelled dialog gives an empty path, and the list chosen before stays.
        if (!path.isEmpty())
            lineEditHeadwordPath->setText(path);
    });
    connect(headPreview, &QPushButton::clicked, this, &WidgetRawFilesCorpusBuilder::show_headword_preview);
    connect(headClear, &QPushButton::clicked, lineEditHeadwordPath, &QLineEdit::clear);
    // The signal textEdited comes from typing only, so a name set by code does not count as a
    // change by the user.
    connect(lineEditCorpusName, &QLineEdit::textEdited, this, &WidgetRawFilesCorpusBuilder::settingsChanged);
    connect(radioButtonEncodingOther, &QRadioButton::toggled, comboBoxEncodingOtherName, &QWidget::setEnabled);
    // One of the two buttons is enough: they exclude each other, so a switch in either direction
    // toggles Other exactly once.
    connect(radioButtonEncodingOther, &QRadioButton::toggled, this, &WidgetRawFilesCorpusBuilder::settingsChanged);
    connect(comboBoxIndexer, &QComboBox::currentIndexChanged, this, [this] {
        updateIndexerControls();
        Q_EMIT settingsChanged();
    });
    // The signal activated comes from a choice by the user and not from loading settings. The
    // warning does not undo the choice; create_corpus() checks the converter again and refuses to
    // start.
    connect(comboBoxEncodingOtherName, &QComboBox::activated, this, [this] {
        const QString codec = comboBoxEncodingOtherName->currentData().toString();
        if (!hasConverter(codec))
            open_warning(this, noConverterMessage(codec));
    });
    connect(pushButtonTokenDefinition, &QPushButton::clicked, this, &WidgetRawFilesCorpusBuilder::show_token_settings);
    // The panel listens to its own signal, so whatever reports a change also clears the progress
    // of the last build. A new control needs only to emit settingsChanged.
    connect(this, &WidgetRawFilesCorpusBuilder::settingsChanged, this, [this] { progressBar->setValue(0); });
    connect(pushButtonCorpusCreate, &QPushButton::clicked, this, &WidgetRawFilesCorpusBuilder::create_corpus);
    // The stored indexer was loaded before its handler was connected, so the button's state is set
    // once here.
    updateIndexerControls();
}

// The launcher (a child) then waits for the cancelled build and deletes its thread.
WidgetRawFilesCorpusBuilder::~WidgetRawFilesCorpusBuilder()
{
    // With a build running, finished() will not be reached any more, so the wait cursor that
    // start() set has to be taken back here. Otherwise it would stay for the whole application.
    if (m_building) {
        if (m_creator)
            m_creator->cancel();
        QApplication::restoreOverrideCursor();
    }
}

QString WidgetRawFilesCorpusBuilder::user_folder()
{
    // Both kinds of build save below this folder; start() creates what is missing of the path.
    return GetBaseNames::get_user_path(QStringLiteral("corpora/user"));
}

void WidgetRawFilesCorpusBuilder::set_show_full_path(bool full)
{
    listWidgetFilesList->setDisplayFullPath(full);
    listWidgetFilesMetadataList->setDisplayFullPath(full);
}

// Only the simple word indexer lets the user open the token settings. The button alone is
// affected: current_info() hands over the token definition for every indexer.
void WidgetRawFilesCorpusBuilder::updateIndexerControls()
{
    pushButtonTokenDefinition->setEnabled(comboBoxIndexer->currentText() == kSimpleWordIndexer);
}

// One dialog helper serves the corpus list and the metadata list. Its extensions must be set
// before each use, or the dialog would still have those of the list used last.
void WidgetRawFilesCorpusBuilder::addFiles(ListWidgetDragDrop *list)
{
    m_fileDialogs->setValidExtensions(list->givenExtensions());
    list->addFiles(m_fileDialogs->openFiles(this));
}

void WidgetRawFilesCorpusBuilder::addFolder(ListWidgetDragDrop *list)
{
    m_fileDialogs->setValidExtensions(list->givenExtensions());
    list->addFiles(m_fileDialogs->openDir(this));
}

void WidgetRawFilesCorpusBuilder::show_token_settings()
{
    // Emitted before the dialog opens, so the progress bar is cleared even if the user then
    // changes nothing.
    Q_EMIT settingsChanged();
    // The dialog is given the same token settings that current_info() and start() read.
    TokenSettings dialog(m_tokens, this);
    dialog.setStyleSheet(window()->styleSheet());
    dialog.resize(1248, 702);
    // The dialog lives on the stack and exec() blocks until it closes. Receivers get the pointer
    // just before it is shown and must not keep it beyond that.
    Q_EMIT signalTokenSettingsOpened(&dialog);
    dialog.exec();
}

void WidgetRawFilesCorpusBuilder::show_headword_preview()
{
    // Without a chosen list there is nothing to preview, and the click has no effect.
    if (lineEditHeadwordPath->text().isEmpty())
        return;
    HeadwordPreviewDialog dialog(this, lineEditHeadwordPath->text());
    // As with the token settings, the pointer is valid only until this method returns.
    Q_EMIT signalHeadwordPreviewOpened(&dialog);
    dialog.exec();
}

// Collects the widgets and token settings into one record at the moment of the call. It checks
// nothing; create_corpus() validates the name before the call and the encoding after it.
CorpusManagerInfo WidgetRawFilesCorpusBuilder::current_info() const
{
    // UTF-8 is passed on under the codec name utf_8_sig. For Other it is the codec stored with the
    // list item, not the visible label.
    const QString encoding = radioButtonEncodingUTF8->isChecked() ? QStringLiteral("utf_8_sig")
                                                                  : comboBoxEncodingOtherName->currentData().toString();
    CorpusManagerInfo info =
        CorpusManagerInfo::forCorpus(lineEditCorpusName->text(), comboBoxIndexer->currentText(), encoding,
                                     m_tokens.tokenDefinition, m_tokens.checkBoxWordBreaks);
    // These three switches are not among the arguments of forCorpus(), so they are filled in
    // afterwards.
    info.ignore_header = m_tokens.groupBoxIgnoreHeader;
    info.ignore_items = m_tokens.groupBoxIgnoreNonEmbedTags;
    info.number_replace = m_tokens.groupBoxReplaceNumbers;
    return info;
}

// The checks run one after another, and the first that fails warns and returns before anything has
// been started or written. The question about overwriting comes last, so the user is not asked
// about a build that would be refused anyway.
void WidgetRawFilesCorpusBuilder::create_corpus()
{
    if (is_building()) {
        open_warning(this, QStringLiteral("Wait for the previous action to finish."));
        return;
    }
    const QStringList files = listWidgetFilesList->getFileNames();
    if (files.isEmpty()) {
        open_warning(this, QStringLiteral("No corpus files have been selected"));
        return;
    }
    const QString name = lineEditCorpusName->text();
    // Must come before the name is put into the record from which the build parameters are made.
    if (const Status valid = validate_corpus_name(name); !valid) {
        open_warning(this, valid.errorText());
        return;
    }
    const CorpusManagerInfo info = current_info();
    // Catches an encoding that was loaded from stored settings, or one that the user kept in spite
    // of the warning at the list.
    if (!hasConverter(info.encoding)) {
        open_warning(this, noConverterMessage(info.encoding));
        return;
    }
    // The parameters are made this early because dbPath() is needed to see whether the corpus
    // exists already.
    CorpusCreatorParams params = CorpusCreatorParams::corpusManager(info, files, user_folder());
    // A new corpus skips the question. For an existing one anything but Yes ends the method, and
    // No is the default button.
    if (QFile::exists(params.dbPath())
        && QMessageBox::warning(this, QStringLiteral("The corpus already exits"),
                                QStringLiteral("Do you want to overwrite the existing corpus?"),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return;
    // Metadata files and the headword list are used even when their groups are closed; only
    // clearing them leaves them out.
    params.metadata_files = listWidgetFilesMetadataList->getFileNames();
    params.grouping_list_file = lineEditHeadwordPath->text();
    params.row_processor = radioButtonTextPerRow->isChecked();
    // The parameters are moved into start() and must not be used here afterwards.
    start(std::move(params), false);
}

// Leaves the name, indexer, encoding and lists of the panel aside and takes only the token
// definition and the word-break setting. True means that the build has been started, not that it
// has succeeded; the outcome comes later with signalBuildFinished.
bool WidgetRawFilesCorpusBuilder::create_quick_corpus(const QStringList &file_paths)
{
    if (is_building()) {
        open_warning(this, QStringLiteral("Wait for the previous action to finish."));
        return false;
    }
    start(CorpusCreatorParams::quickCorpus(file_paths, user_folder(), m_tokens.tokenDefinition,
                                           m_tokens.checkBoxWordBreaks),
          true);
    return true;
}

// The common path of both kinds of build. The members hold the state of one build only, so a
// caller must have checked is_building() first.
void WidgetRawFilesCorpusBuilder::start(CorpusCreatorParams params, bool quick)
{
    // These two are set here and not by the callers, so both kinds of build decode and filter by
    // the same settings.
    params.strict_decoding = m_strictDecoding;
    params.filter_text = makeTextFilter(m_tokens);
    // Creates missing parent folders too and does no harm when the folder exists.
    QDir().mkpath(params.save_to_path);
    // Made without a parent, because Qt does not move an object that has a parent to another
    // thread.
    auto *creator = new CorpusCreator(std::move(params));
    // A quick build reports through the panel's own signal, so whoever asked for it can show the
    // progress, and the panel's bar stays as it is. The queued connections make the slots run in
    // the event loop of the receiver's thread, which widgets and message boxes require.
    if (quick)
        connect(creator, &CorpusCreator::signalProgress, this, &WidgetRawFilesCorpusBuilder::quickCorpusProg,
                Qt::QueuedConnection);
    else
        connect(creator, &CorpusCreator::signalProgress, progressBar, &QProgressBar::setValue, Qt::QueuedConnection);
    connect(
        creator, &CorpusCreator::signalWarningNoFiles, this,
        [this] { open_warning(this, QStringLiteral("No corpus files have been selected")); }, Qt::QueuedConnection);
    connect(
        creator, &CorpusCreator::signalWarningScroll, this,
        [this](const QString &message, const QString &details) { open_warning_scroll(this, message, details); },
        Qt::QueuedConnection);
    // Cleared before the launch; otherwise a build that writes nothing would leave the path of the
    // one before it, and finished() would announce a success.
    m_result.clear();
    // The path is stored for finished() and passed on at once. While corpusCreated is being
    // handled m_building is still true, since the end of the thread is reported later.
    connect(
        creator, &CorpusCreator::signalResult, this,
        [this](const QString &path) {
            m_result = path;
            Q_EMIT corpusCreated(path);
        },
        Qt::QueuedConnection);
    // The state is complete before the launch, so the destructor and finished() find it right
    // however soon the build ends.
    m_creator = creator;
    m_building = true;
    m_quick = quick;
    // Override cursors are stacked, so this one needs exactly one restore: in finished(), or in
    // the destructor if the panel goes first.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The launcher is told which method to run and which signal marks its end. When the thread has
    // finished it calls finished() through signalThreadFinished.
    m_launcher->launch(creator, &CorpusCreator::create_corpus, &CorpusCreator::signalFinished);
}

// The state is reset and the cursor restored before the message is shown, so the box appears with
// the normal cursor and the panel no longer counts as building.
void WidgetRawFilesCorpusBuilder::finished()
{
    m_building = false;
    m_creator = nullptr;
    QApplication::restoreOverrideCursor();
    // A build that wrote nothing has shown its warnings already and claims no success.
    if (!m_result.isEmpty())
        open_information(this, m_quick ? QStringLiteral("A temporary corpus (\"temp.db\") has been created. "
                                                        "The corpus can be saved via the Corpus Manager")
                                       : QStringLiteral("The corpus has been created."));
    // Sent for every build that ends, also one without a result; an empty path tells the receiver
    // that no corpus was made.
    Q_EMIT signalBuildFinished(m_quick, m_result);
}
