// The corpus manager dialog: source pages, active-corpus viewers, activation, swap, close and quick corpus.
#include "corpus_manager/widget_manager.h"

#include "corpus_manager/widget_active_corpus_viewer.h"
#include "corpus_manager/widget_pre_built_corpus_builder.h"
#include "corpus_manager/widget_raw_files_corpus_builder.h"
#include "corpus_manager/widget_word_list_corpus_builder.h"
#include "library/corpus_library.h"
#include "settings/get_base_names.h"
#include "settings/manager_settings.h"
#include "shell/settings_io.h"
#include "widgets/list_widget_drag_drop.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

// Builds the pages and viewers first, then restores the settings, then connects the signals, and
// finally brings page, role and tree into line with the restored state. Changing that order would
// let restored values trigger slots early or let the first tree build go unheard.
WidgetManager::WidgetManager(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WidgetManager"));
    setWindowTitle(QStringLiteral("Lexoria - Corpus Manager"));
    setWindowIcon(QIcon(GetBaseNames::get_resource_path(QStringLiteral("icons/Lexoria.png"))));
    // Only two bits of the window flags change: the context-help button goes and the maximize
    // button comes. The remaining flags are kept.
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);

    // Created without a parent, as are the pages below; the tab widget, stacked widget and layouts
    // adopt them when they are added, and the dialog then deletes them.
    widgetActiveCorpusViewerTar = new WidgetActiveCorpusViewer(QStringLiteral("Swap (with reference)"));
    widgetActiveCorpusViewerTar->setObjectName(QStringLiteral("widgetActiveCorpusViewerTar"));
    widgetActiveCorpusViewerRef = new WidgetActiveCorpusViewer(QStringLiteral("Swap (with target)"));
    widgetActiveCorpusViewerRef->setObjectName(QStringLiteral("widgetActiveCorpusViewerRef"));
    tabWidgetActiveCorpora = new QTabWidget;
    tabWidgetActiveCorpora->setObjectName(QStringLiteral("tabWidgetActiveCorpora"));
    // The tab order carries meaning: currentRole treats index 0 as the target and the other tab as
    // the reference.
    tabWidgetActiveCorpora->addTab(widgetActiveCorpusViewerTar, QStringLiteral("Target Corpus"));
    tabWidgetActiveCorpora->addTab(widgetActiveCorpusViewerRef, QStringLiteral("Reference Corpus"));

    widgetPreBuiltCorpusBuilder = new WidgetPreBuiltCorpusBuilder(CorpusLibraryFolders::standard());
    widgetRawFilesCorpusBuilder = new WidgetRawFilesCorpusBuilder;
    widgetWordListCorpusBuilder = new WidgetWordListCorpusBuilder;
    widgetWordListCorpusBuilder->setObjectName(QStringLiteral("widgetWordListCorpusBuilder"));
    stackedWidgetSources = new QStackedWidget;
    // These indexes are the page numbers that on_source_toggled selects, so the two places must
    // change together.
    stackedWidgetSources->insertWidget(0, widgetPreBuiltCorpusBuilder);
    stackedWidgetSources->insertWidget(1, widgetRawFilesCorpusBuilder);
    stackedWidgetSources->insertWidget(2, widgetWordListCorpusBuilder);

    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->addWidget(new QLabel(QStringLiteral("Corpus Source")));
    // The source buttons sit in a widget of their own: auto-exclusive radio buttons form one group
    // with every radio button below their parent, the builder pages' buttons included.
    auto *sourceButtons = new QWidget;
    auto *radios = new QHBoxLayout(sourceButtons);
    radios->setContentsMargins(0, 0, 0, 0);
    radioButtonTypePrebuilt = new QRadioButton(QStringLiteral("Corpus Database"));
    radioButtonTypePrebuilt->setObjectName(QStringLiteral("radioButtonTypePrebuilt"));
    radioButtonTypePrebuilt->setChecked(true);
    radioButtonTypeRawFiles = new QRadioButton(QStringLiteral("Raw File(s)"));
    radioButtonTypeRawFiles->setObjectName(QStringLiteral("radioButtonTypeRawFiles"));
    radioButtonTypeWordList = new QRadioButton(QStringLiteral("Word List"));
    radioButtonTypeWordList->setObjectName(QStringLiteral("radioButtonTypeWordList"));
    radios->addWidget(radioButtonTypePrebuilt);
    radios->addWidget(radioButtonTypeRawFiles);
    radios->addWidget(radioButtonTypeWordList);
    radios->addStretch();
    leftLayout->addWidget(sourceButtons);
    leftLayout->addWidget(stackedWidgetSources, 1);

    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->addWidget(tabWidgetActiveCorpora, 1);
    auto *returnRow = new QHBoxLayout;
    auto *returnButton = new QPushButton(QStringLiteral("Return to Main Window"));
    returnButton->setObjectName(QStringLiteral("pushButtonReturn"));
    returnRow->addStretch();
    returnRow->addWidget(returnButton);
    rightLayout->addLayout(returnRow);

    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(left);
    splitter->addWidget(right);
    // The splitter uses the sizes as proportions when they do not match its real width: at 1000
    // pixels, leaving the handle aside, the split is about 600 to 400.
    splitter->setSizes({300, 200});
    splitter->setHandleWidth(10);
    (new QVBoxLayout(this))->addWidget(splitter);

    // The binder comes before the dialog's own connections to the radio buttons (it removes earlier ones).
    m_binder = new SettingsIO(this, manager_settings().general);
    m_binder->setValues();
    // Switching sources toggles two buttons, one off and one on, so the slot runs twice. It reads
    // the buttons' state instead of the signal's argument, which makes the repetition harmless.
    for (QRadioButton *r : {radioButtonTypePrebuilt, radioButtonTypeRawFiles, radioButtonTypeWordList})
        connect(r, &QRadioButton::toggled, this, &WidgetManager::on_source_toggled);
    // Moving to the other tab also changes the role that the next chosen corpus receives, so a
    // choice lands in the viewer the user is looking at.
    connect(tabWidgetActiveCorpora, &QTabWidget::currentChanged, widgetPreBuiltCorpusBuilder,
            &WidgetPreBuiltCorpusBuilder::set_default_active_status);
    connect(widgetPreBuiltCorpusBuilder, &WidgetPreBuiltCorpusBuilder::signalChosenCorpus, this,
            &WidgetManager::on_chosen_corpus);
    for (WidgetActiveCorpusViewer *v : {widgetActiveCorpusViewerTar, widgetActiveCorpusViewerRef}) {
        // The role is worked out when the button is clicked, not when the connection is made. Only
        // the viewer on the current tab can be clicked, so the current role is that viewer's own.
        connect(v, &WidgetActiveCorpusViewer::signal_corpus_closed, this,
                [this] { widgetPreBuiltCorpusBuilder->remove_active_status(currentRole()); });
        connect(v, &WidgetActiveCorpusViewer::signal_corpus_swap, this, &WidgetManager::swap_corpora);
    }
    connect(widgetRawFilesCorpusBuilder, &WidgetRawFilesCorpusBuilder::corpusCreated, this,
            &WidgetManager::on_corpus_created);
    connect(widgetWordListCorpusBuilder, &WidgetWordListCorpusBuilder::corpusCreated, this,
            &WidgetManager::on_corpus_created);
    connect(widgetRawFilesCorpusBuilder, &WidgetRawFilesCorpusBuilder::quickCorpusProg, this,
            &WidgetManager::quickCorpusProg);
    connect(returnButton, &QPushButton::clicked, this, &QDialog::close);

    // The settings were restored before the buttons were connected, so the matching page has to be
    // selected by hand once.
    on_source_toggled();
    tabWidgetActiveCorpora->setCurrentIndex(0);
    // setCurrentIndex emits nothing when the tab is already at 0, so the default role is set
    // explicitly too.
    widgetPreBuiltCorpusBuilder->set_default_active_status(0);
    // Built last, so that anything the page signals during the build finds its connections and the
    // default role in place.
    widgetPreBuiltCorpusBuilder->build_tree();
}

QString WidgetManager::currentRole() const
{
    return tabWidgetActiveCorpora->currentIndex() == 0 ? QStringLiteral("Target") : QStringLiteral("Reference");
}

void WidgetManager::on_source_toggled()
{
    // The database page is the fallback: it is selected whenever neither of the other two buttons
    // is checked.
    const int page = radioButtonTypeRawFiles->isChecked() ? 1 : radioButtonTypeWordList->isChecked() ? 2 : 0;
    stackedWidgetSources->setCurrentIndex(page);
}

// Any role other than "Target" goes to the reference viewer. An empty path is passed on as it is
// and clears that viewer.
void WidgetManager::on_chosen_corpus(const QString &path, const QString &role)
{
    WidgetActiveCorpusViewer *viewer =
        role == QLatin1String("Target") ? widgetActiveCorpusViewerTar : widgetActiveCorpusViewerRef;
    viewer->validate_and_show_corpus(path);
}

// The tree is rebuilt before the role is given, because a new corpus needs a row before it can be
// made active. An empty path means there is nothing to activate, and only the rebuild takes place.
void WidgetManager::on_corpus_created(const QString &path)
{
    widgetPreBuiltCorpusBuilder->build_tree();
    if (!path.isEmpty())
        widgetPreBuiltCorpusBuilder->set_full_path_to_active_status(path, currentRole());
}

bool WidgetManager::create_quick_corpus(const QStringList &file_paths)
{
    return widgetRawFilesCorpusBuilder->create_quick_corpus(file_paths);
}

// The swap is left to the library page, whose tree owns the roles; exchanging the viewers'
// contents here would put them out of step with it.
void WidgetManager::swap_corpora() { widgetPreBuiltCorpusBuilder->swap_corpora(); }

// Each viewer announces an empty path as it is cleared, so listeners are told about the target
// first and then the reference.
void WidgetManager::clear_corpora()
{
    widgetActiveCorpusViewerTar->validate_and_show_corpus(QString());
    widgetActiveCorpusViewerRef->validate_and_show_corpus(QString());
}

void WidgetManager::set_valid_extensions(const QStringList &extensions)
{
    widgetRawFilesCorpusBuilder->listWidgetFilesList->setValidExtensions(extensions);
}

// Escape, the window's close button and the return button all end here, since QDialog turns
// closing a visible dialog into reject(). The size is sent before the base call, while the dialog
// is still open.
void WidgetManager::reject()
{
    Q_EMIT signalCloseDialog(size());
    QDialog::reject();
}
