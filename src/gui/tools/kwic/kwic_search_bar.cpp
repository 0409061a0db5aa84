// Implements the KWIC controls of the search bar, their binding to the Controllers group and the sort rules.
#include "tools/kwic/kwic_search_bar.h"

#include "engines/hits/results_set.h"
#include "engines/kwic/kwic_labels.h"
#include "engines/kwic/kwic_params.h"
#include "settings/tool_settings.h"
#include "tools/search_controller.h"

#include <QComboBox>
#include <QSpinBox>

namespace {

// The object name is the link between a box and its stored setting: the controller's binder stores
// each edit under it, so the name passed here has to match the setting in the Controllers group.
QComboBox *comboBox(const char *name, const QStringList &items, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    return box;
}

// Shows a stored text without signals; a text the box does not offer leaves it as it is.
void showText(QComboBox *box, const QString &text)
{
    const QSignalBlocker block(box);
    if (const int index = box->findText(text); index >= 0)
        box->setCurrentIndex(index);
}

} // namespace

// All controls are children of the controller, as is this object, so the controller deletes them.
// layOut comes after the last control is made because it passes on the pointers, which are null
// until then.
KwicSearchBar::KwicSearchBar(SearchController *controller, KwicControllers &settings)
    : QObject(controller), m_controller(controller), m_settings(settings)
{
    comboBoxRandomSetSize = comboBox("comboBoxRandomSetSize", results_set_labels(), controller);
    spinBoxContextSize = new QSpinBox(controller);
    spinBoxContextSize->setObjectName(QStringLiteral("spinBoxContextSize"));
    spinBoxContextSize->setRange(0, 25);
    spinBoxContextSize->setSuffix(QStringLiteral(" token(s)"));
    comboBoxSortOption = comboBox("comboBoxSortOption", kwic_sort_options(), controller);
    comboBoxSort1 = comboBox("comboBoxSort1", kwic_sort_labels(), controller);
    comboBoxSort2 = comboBox("comboBoxSort2", kwic_sort_labels(), controller);
    comboBoxSort3 = comboBox("comboBoxSort3", kwic_sort_labels(), controller);
    comboBoxSortStyle = comboBox("comboBoxSortStyle", kwic_sort_styles(), controller);
    layOut();

    // The controller's binder stores every edit of these boxes and announces it as valueChanged.
    // The rules listen to the controller, which announces every stored edit of its bar.
    connect(controller, &SearchController::valueChanged, this, [this](QWidget *widget) {
        // The edit is already in the settings when this runs, so the rules read m_settings and not
        // the widgets.
        if (widget == comboBoxSortOption)
            reMapSortBoxes();
        else if (widget == comboBoxSort1 || widget == comboBoxSort2 || widget == comboBoxSort3)
            reMapSortOptions();
        // Comes after the rules, so a listener finds option and levels already matched to each
        // other.
        Q_EMIT signalChanged();
    });
}

void KwicSearchBar::layOut()
{
    m_controller->arrangeInRows(
        {{QStringLiteral("Results Set"), comboBoxRandomSetSize}, {QStringLiteral("Context Size"), spinBoxContextSize}},
        {{QStringLiteral("Sort Options"), comboBoxSortOption},
         {QStringLiteral("Sort 1"), comboBoxSort1},
         {QStringLiteral("Sort 2"), comboBoxSort2},
         {QStringLiteral("Sort 3"), comboBoxSort3},
         {QString(), comboBoxSortStyle}});
}

// Copies one way, from settings to widgets, with signals blocked so that nothing is stored back as
// a user edit.
void KwicSearchBar::showSettings()
{
    showText(comboBoxRandomSetSize, m_settings.comboBoxRandomSetSize);
    {
        const QSignalBlocker block(spinBoxContextSize);
        spinBoxContextSize->setValue(m_settings.spinBoxContextSize);
    }
    showText(comboBoxSortOption, m_settings.comboBoxSortOption);
    showText(comboBoxSort1, m_settings.comboBoxSort1);
    showText(comboBoxSort2, m_settings.comboBoxSort2);
    showText(comboBoxSort3, m_settings.comboBoxSort3);
    showText(comboBoxSortStyle, m_settings.comboBoxSortStyle);
}

// The second step lets a stored sort option win over stored levels that disagree with it, and sets
// whether the level boxes are enabled.
void KwicSearchBar::setupInterface()
{
    showSettings();
    reMapSortBoxes();
}

int KwicSearchBar::resultsSet() const { return results_set_from_label(m_settings.comboBoxRandomSetSize); }

void KwicSearchBar::reMapSortBoxes()
{
    const QString option = m_settings.comboBoxSortOption;
    // "Sort to right" yields 1R, 2R and 3R for the three levels. An option without boxes of its
    // own gives an empty list, and the stored levels stay as they are.
    if (const QStringList boxes = kwic_sort_boxes_for_option(option); !boxes.isEmpty()) {
        m_settings.comboBoxSort1 = boxes[0];
        m_settings.comboBoxSort2 = boxes[1];
        m_settings.comboBoxSort3 = boxes[2];
        // The blocked widgets tell the binder nothing, which is why the rule writes the settings
        // itself before showing them.
        showSettings();
    }
    for (QComboBox *box : {comboBoxSort1, comboBoxSort2, comboBoxSort3})
        box->setEnabled(option != kNoSort);
}

void KwicSearchBar::reMapSortOptions()
{
    // The reverse of reMapSortBoxes: the option is worked out from all three levels, so 1R, 2R, 3R
    // turns it back into "Sort to right".
    m_settings.comboBoxSortOption =
        kwic_option_for_sort_boxes({m_settings.comboBoxSort1, m_settings.comboBoxSort2, m_settings.comboBoxSort3});
    showSettings();
    for (QComboBox *box : {comboBoxSort1, comboBoxSort2, comboBoxSort3})
        box->setEnabled(true);
}
