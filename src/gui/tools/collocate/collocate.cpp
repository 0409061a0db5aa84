// The Collocate tool: its search bar controls, the span rule, its search records and the jump to KWIC.
#include "tools/collocate/collocate.h"

#include "engines/collocate/collocate_engine.h"
#include "engines/collocate/collocate_sort.h"
#include "settings/settings_store.h"
#include "tools/collocate/collocate_settings_viewer.h"
#include "tools/collocate/collocate_viewer.h"
#include "tools/search_controller.h"
#include "widgets/caption_label.h"
#include "widgets/named_spin_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

namespace {

// Builds the search bar of the tool, turns its settings into the parameters of one search, and
// hands the result to the table viewer. The constructor wires the bar, so that a changed control
// first passes the span rule and may then start a new search. createEngine reads the stored
// settings, not the widgets, and copies them into the engine's parameters. Text direction touches
// both ends of a run: it swaps the spans going in and the left and right headers coming out.
bool rightToLeft() { return settings_store().global.direction.radioButtonRTL; }

} // namespace

// The viewer is made inside the base class call and fetched back through tableViewer(), so
// m_viewer and the base point to one object. The static_cast holds only while the viewer passed
// here is a CollocateViewer.
Collocate::Collocate(QWidget *parent)
    : TableTool(QStringLiteral("Collocate"), settings_store().collocate.controllers,
                settings_store().collocate.preferences, parent,
                new CollocateViewer(&settings_store().collocate.preferences)),
      m_viewer(static_cast<CollocateViewer *>(tableViewer()))
{
    SearchController *bar = controller();
    // Each side reaches from 0 to 25 tokens, and 0 closes that side. Both boxes may be set to 0
    // one after the other, which keepOneSideOpen corrects.
    spinBoxCollocateSpanFrom = named_spin_box("spinBoxCollocateSpanFrom", 0, 25, bar, QStringLiteral("L"));
    spinBoxCollocateSpanTo = named_spin_box("spinBoxCollocateSpanTo", 0, 25, bar, QStringLiteral("R"));
    spinBoxCollocateMinFreq = named_spin_box("spinBoxCollocateMinFreq", 1, 99, bar);
    spinBoxCollocateMinRange = named_spin_box("spinBoxCollocateMinRange", 1, 99999, bar);
    comboBoxCollocateSortBy = new QComboBox(bar);
    comboBoxCollocateSortBy->setObjectName(QStringLiteral("comboBoxCollocateSortBy"));
    comboBoxCollocateSortBy->addItems(collocate_sort_by_options());
    checkBoxCollocateInvert = new QCheckBox(QStringLiteral("Invert Order"), bar);
    checkBoxCollocateInvert->setObjectName(QStringLiteral("checkBoxCollocateInvert"));
    bar->addControls(BarRow::QueryRow, {{QString(), caption_label(QStringLiteral("Window Span"), bar)},
                                        {QStringLiteral("From"), spinBoxCollocateSpanFrom},
                                        {QStringLiteral("To"), spinBoxCollocateSpanTo},
                                        {QStringLiteral("Min. Freq"), spinBoxCollocateMinFreq},
                                        {QStringLiteral("Min. Range"), spinBoxCollocateMinRange, true}});
    bar->addControls(BarRow::LowerRow,
                     {{QStringLiteral("Sort by"), comboBoxCollocateSortBy}, {QString(), checkBoxCollocateInvert}});
    // One handler serves the whole bar and tells the controls apart by pointer. The span rule
    // comes first, so a search started below it meets at least one open side.
    connect(bar, &SearchController::valueChanged, this, [this](QWidget *widget) {
        keepOneSideOpen(widget);
        // A new sort order runs the search again.
        if (widget == comboBoxCollocateSortBy)
            Q_EMIT controller()->signalStart();
    });

    connect(m_viewer, &CollocateViewer::doubleClickCollocate, this, &Tool::signalJumpToKwicCollocate);
}

ToolSettingsPage *Collocate::createSettingsPage(QWidget *parent)
{
    return new CollocateSettingsViewer(preferences(), parent);
}

void Collocate::keepOneSideOpen(QWidget *changed)
{
    // A change of any other control leaves the spans alone.
    if (changed != spinBoxCollocateSpanFrom && changed != spinBoxCollocateSpanTo)
        return;
    // The box the user has just set keeps its 0 and its partner gives way. With From at 0 and To
    // going from 1 to 0, From becomes 1. If that setValue comes back here as a change of its own,
    // one side is open and the call ends without a loop.
    if (spinBoxCollocateSpanFrom->value() == 0 && spinBoxCollocateSpanTo->value() == 0)
        (changed == spinBoxCollocateSpanFrom ? spinBoxCollocateSpanTo : spinBoxCollocateSpanFrom)->setValue(1);
}

SearchGuards Collocate::searchGuards() const
{
    SearchGuards guards;
    guards.refuse_empty_query = true;
    return guards;
}

std::unique_ptr<SearchEngine> Collocate::createEngine(const SearchRecords &records)
{
    const CollocateControllers &controls = settings_store().collocate.controllers;
    const CollocatePreferences &prefs = settings_store().collocate.preferences;
    CollocateParams params;
    // Assigns only the shared base part of the parameters; the collocate fields are filled one by
    // one below.
    static_cast<Params &>(params) = records.params;
    params.span_left = controls.spinBoxCollocateSpanFrom;
    params.span_right = controls.spinBoxCollocateSpanTo;
    // From and To are meant as seen on screen, while the engine counts in token order. With
    // right-to-left text, From 2 and To 5 become span_left 5 and span_right 2.
    if (rightToLeft())
        std::swap(params.span_left, params.span_right);
    params.min_freq = controls.spinBoxCollocateMinFreq;
    params.min_range = controls.spinBoxCollocateMinRange;
    params.likelihood_measure = prefs.comboBoxProbStat;
    params.likelihood_measure_threshold = prefs.comboBoxProbStatThreshold;
    params.effect_size_measure = prefs.comboBoxEffectStat;
    params.effect_size_measure_threshold = prefs.comboBoxEffectStatThreshold;
    params.make_lowercase = prefs.checkBoxTreatLC;
    params.float_precision = settings_store().global.statistics.spinBoxFloatPrecision;
    params.corpus_format = corpusFormat();
    // The setting holds the entry chosen in "Sort by", which is translated here into the engine's
    // sort key.
    params.sort_by = collocate_sort_key(controls.comboBoxCollocateSortBy);
    params.invert_order = controls.checkBoxCollocateInvert;
    return make_collocate_search(params, records.context, records.sql);
}

void Collocate::showResult(const QVariant &result)
{
    // A run that wrote no list (its warnings said why) shows nothing new.
    if (!result.isValid())
        return;
    m_viewer->show_collocates(result.value<CollocateResult>(), rightToLeft());
}
