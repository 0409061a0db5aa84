// The N-Gram tool: all word sequences of a size.
#include "tools/ngram/ngram.h"

#include "engines/ngram/ngram_engine.h"
#include "engines/ngram/ngram_sort.h"
#include "settings/settings_store.h"
#include "tools/ngram/ngram_settings_viewer.h"
#include "tools/ngram/ngram_viewer.h"
#include "tools/ngram/open_slot_viewer_dialog.h"
#include "tools/search_controller.h"
#include "widgets/named_spin_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

namespace {

} // namespace

// The viewer is created in the call to the base constructor and fetched back through
// tableViewer(). The static_cast holds because that same object was passed in, so the type created
// there and the cast must change together.
Ngram::Ngram(QWidget *parent)
    : TableTool(QStringLiteral("N-Gram"), settings_store().ngram.controllers, settings_store().ngram.preferences,
                parent, new NgramViewer(&settings_store().ngram.preferences)),
      m_viewer(static_cast<NgramViewer *>(tableViewer()))
{
    // Registers the pointer type with Qt's meta-type system; showResult later unpacks it from a
    // QVariant.
    qRegisterMetaType<NgramResultPtr>();
    SearchController *bar = controller();
    spinBoxNgramSize = named_spin_box("spinBoxNgramSize", 1, 25, bar);
    spinBoxOpenSlotSize = named_spin_box("spinBoxOpenSlotSize", 0, 10, bar);
    spinBoxNgramMinFreq = named_spin_box("spinBoxNgramMinFreq", 1, 9999, bar);
    spinBoxNgramMinRange = named_spin_box("spinBoxNgramMinRange", 1, 99999, bar);
    comboBoxNgramSortBy = new QComboBox(bar);
    comboBoxNgramSortBy->setObjectName(QStringLiteral("comboBoxNgramSortBy"));
    checkBoxNgramInvert = new QCheckBox(QStringLiteral("Invert Order"), bar);
    checkBoxNgramInvert->setObjectName(QStringLiteral("checkBoxNgramInvert"));
    bar->addControls(BarRow::QueryRow, {{QStringLiteral("N-Gram Size"), spinBoxNgramSize, true},
                                        {QStringLiteral("Open Slots"), spinBoxOpenSlotSize, true},
                                        {QStringLiteral("Min. Freq"), spinBoxNgramMinFreq, true},
                                        {QStringLiteral("Min. Range"), spinBoxNgramMinRange, true}});
    bar->addControls(BarRow::LowerRow,
                     {{QStringLiteral("Sort by"), comboBoxNgramSortBy, true}, {QString(), checkBoxNgramInvert}});
    // Edits of the minimum frequency, minimum range and invert controls need no rule here:
    // createEngine reads their stored values when a search is made.
    connect(bar, &SearchController::valueChanged, this, [this](QWidget *widget) {
        if (widget == spinBoxNgramSize || widget == spinBoxOpenSlotSize)
            applySizeLimits();
        else if (widget == comboBoxNgramSortBy)
            Q_EMIT controller()->signalStart(); // a new sort order runs the search again
    });

    connect(m_viewer, &NgramViewer::doubleClickAction, this, &Tool::signalJumpToKwic);
    connect(m_viewer, &NgramViewer::signalOpenSlots, this, &Ngram::openSlotViewer);
}

ToolSettingsPage *Ngram::createSettingsPage(QWidget *parent) { return new NgramSettingsViewer(preferences(), parent); }

// The constructor leaves the sort box without entries, since they depend on the stored size and
// open slots. They are filled here, after the base class has done its setup.
void Ngram::setupInterface()
{
    TableTool::setupInterface();
    set_sort_by_options();
}

void Ngram::applySizeLimits()
{
    const int size = spinBoxNgramSize->value();
    // At least two positions of an n-gram stay fixed: size 5 allows 3 open slots, size 3 allows 1,
    // and sizes 1 and 2 allow none.
    const int most = size < 3 ? 0 : size - 2;
    // The nested run finds the slots at the limit and does not set them again, so the recursion
    // ends after one level.
    if (spinBoxOpenSlotSize->value() > most)
        spinBoxOpenSlotSize->setValue(most); // the binder stores it, and this runs again
    // Needed even when the slots fit, because the list of sort entries depends on the size as
    // well.
    set_sort_by_options();
}

// Rebuilds the sort entries for the stored size and open slots. It reads the settings, so an edit
// must be stored before this is called.
void Ngram::set_sort_by_options()
{
    const NgramControllers &controls = settings_store().ngram.controllers;
    const QString chosen = controls.comboBoxNgramSortBy;
    // Without the block, clearing and refilling the box would look like user edits: the stored
    // choice could be overwritten, and the valueChanged handler would start a search.
    const QSignalBlocker block(comboBoxNgramSortBy);
    comboBoxNgramSortBy->clear();
    comboBoxNgramSortBy->addItems(ngram_sort_by_options(controls.spinBoxNgramSize, controls.spinBoxOpenSlotSize));
    // The stored entry stays chosen; one the options lack leaves the box without choice.
    comboBoxNgramSortBy->setCurrentIndex(comboBoxNgramSortBy->findText(chosen));
}

// Keeps the size this search is started with, so that datatables still names the tables of that
// search after the user moves the size box. It is set before the base class starts the work.
void Ngram::findHits()
{
    m_size = settings_store().ngram.controllers.spinBoxNgramSize;
    TableTool::findHits();
}

QStringList Ngram::datatables() const
{
    // No search has been started yet, so there are no tables to name. After one with size 3 the
    // list is corpus_info, ngram_3_stats_info and ngram_3_stats.
    if (!m_size)
        return {};
    return {QStringLiteral("corpus_info"), QStringLiteral("ngram_%1_stats_info").arg(*m_size),
            QStringLiteral("ngram_%1_stats").arg(*m_size)};
}

// Built anew on each call, so the limit follows the size stored at that moment.
SearchGuards Ngram::searchGuards() const
{
    SearchGuards guards;
    guards.size_limit = settings_store().ngram.controllers.spinBoxNgramSize;
    guards.size_message = NgramTexts::kSizeWarning;
    return guards;
}

std::unique_ptr<SearchEngine> Ngram::createEngine(const SearchRecords &records)
{
    const NgramControllers &controls = settings_store().ngram.controllers;
    NgramParams base;
    base.corpus_path = records.params.corpus_path;
    base.only_true_ngrams = settings_store().ngram.preferences.checkBoxOnlyTrueNgrams;
    base.ngram_size = controls.spinBoxNgramSize;
    base.list_type = records.params.list_type;
    NgramSearchParams search;
    // Copies the shared search parameters in one go. This has to come before the assignments
    // below, which override some of the copied fields; placed after them, it would undo those
    // overrides.
    static_cast<Params &>(search) = records.params;
    // The N-Gram tool's advanced search is its term list alone.
    search.use_context = false;
    search.use_sql = false;
    search.use_case = records.params.search_with_case;
    search.open_slots = controls.spinBoxOpenSlotSize;
    search.float_precision = settings_store().global.statistics.spinBoxFloatPrecision;
    search.min_freq = controls.spinBoxNgramMinFreq;
    search.min_range = controls.spinBoxNgramMinRange;
    search.invert_order = controls.checkBoxNgramInvert;
    // The setting holds the entry's visible text, which is turned into the engine's sort key here.
    search.sort_by = ngram_sort_key(controls.comboBoxNgramSortBy);
    // The columns of this search.
    m_viewer->setupColumns(base.ngram_size, search.open_slots);
    return make_ngram_search(base, search);
}

// The display preferences are read when the result arrives, so a change made while the search was
// running already applies to it.
void Ngram::showResult(const QVariant &result)
{
    const StatisticsSettings &stats = settings_store().global.statistics;
    const NgramPreferences &prefs = settings_store().ngram.preferences;
    NgramDisplay display;
    display.show_raw = prefs.checkBoxShowRawValues;
    display.show_norm = prefs.checkBoxShowNormValues;
    display.float_precision = stats.spinBoxFloatPrecision;
    display.norm_freq_scaler = stats.spinBoxNormFreq;
    m_viewer->show_ngrams(result.value<NgramResultPtr>(), display);
}

void Ngram::clearViewer() { m_viewer->clear_ngrams(); }

// The dialog is modal and lives on the stack: exec returns once it is closed, and the dialog is
// destroyed with this call.
void Ngram::openSlotViewer(const QString &entry, const QStringList &slotTypes)
{
    OpenSlotViewerDialog dialog(entry, slotTypes, this);
    dialog.exec();
}
