// Implements the KWIC controls of the search bar, their binding to the Controllers group and the sort rules.
#include "tools/kwic/kwic_search_bar.h"

#include "engines/kwic/kwic_labels.h"
#include "engines/kwic/kwic_params.h"
#include "settings/tool_settings.h"
#include "tools/search_controller.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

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

KwicSearchBar::KwicSearchBar(SearchController *controller, KwicControllers &settings)
    : QObject(controller), m_controller(controller), m_settings(settings)
{
    comboBoxRandomSetSize = comboBox("comboBoxRandomSetSize", kwic_results_set_labels(), controller);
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
        if (widget == comboBoxSortOption)
            reMapSortBoxes();
        else if (widget == comboBoxSort1 || widget == comboBoxSort2 || widget == comboBoxSort3)
            reMapSortOptions();
        Q_EMIT signalChanged();
    });
}

void KwicSearchBar::layOut()
{
    auto *bar = qobject_cast<QBoxLayout *>(m_controller->layout());
    if (!bar)
        return;
    // Empty the shared one-row layout (the widgets stay children of the controller), keep its tool grid.
    while (QLayoutItem *item = bar->takeAt(0)) {
        if (!item->layout())
            delete item;
    }
    auto label = [this](const char *text) { return new QLabel(QString::fromLatin1(text), m_controller); };
    SearchController *c = m_controller;
    c->comboBoxSearchTerm->setMinimumWidth(300);

    auto *row1 = new QHBoxLayout;
    row1->addWidget(label("Search Query"));
    for (QWidget *w : std::initializer_list<QWidget *>{c->checkBoxWords, c->checkBoxCase, c->checkBoxRegex})
        row1->addWidget(w);
    row1->addSpacing(12);
    row1->addWidget(label("Results Set"));
    row1->addWidget(comboBoxRandomSetSize);
    row1->addSpacing(12);
    row1->addWidget(label("Context Size"));
    row1->addWidget(spinBoxContextSize);
    row1->addStretch();

    auto *row2 = new QHBoxLayout;
    row2->addWidget(c->comboBoxSearchTerm, 1);
    row2->addWidget(c->pushButtonStart);
    row2->addWidget(c->pushButtonStop);
    row2->addWidget(c->checkBoxAdvSearch);

    auto *row3 = new QHBoxLayout;
    row3->addWidget(label("Sort Options"));
    row3->addWidget(comboBoxSortOption);
    const std::pair<const char *, QComboBox *> levels[] = {
        {"Sort 1", comboBoxSort1}, {"Sort 2", comboBoxSort2}, {"Sort 3", comboBoxSort3}};
    for (const auto &[text, box] : levels) {
        row3->addSpacing(8);
        row3->addWidget(label(text));
        row3->addWidget(box);
    }
    row3->addSpacing(8);
    row3->addWidget(comboBoxSortStyle);
    row3->addLayout(c->toolControls());
    row3->addStretch();

    auto *rows = new QVBoxLayout;
    rows->addLayout(row1);
    rows->addLayout(row2);
    rows->addLayout(row3);
    bar->addLayout(rows, 1);
}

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

void KwicSearchBar::setupInterface()
{
    showSettings();
    reMapSortBoxes();
}

int KwicSearchBar::resultsSet() const { return kwic_results_set(m_settings.comboBoxRandomSetSize); }

void KwicSearchBar::reMapSortBoxes()
{
    const QString option = m_settings.comboBoxSortOption;
    if (const QStringList boxes = kwic_sort_boxes_for_option(option); !boxes.isEmpty()) {
        m_settings.comboBoxSort1 = boxes[0];
        m_settings.comboBoxSort2 = boxes[1];
        m_settings.comboBoxSort3 = boxes[2];
        showSettings();
    }
    for (QComboBox *box : {comboBoxSort1, comboBoxSort2, comboBoxSort3})
        box->setEnabled(option != kNoSort);
}

void KwicSearchBar::reMapSortOptions()
{
    m_settings.comboBoxSortOption =
        kwic_option_for_sort_boxes({m_settings.comboBoxSort1, m_settings.comboBoxSort2, m_settings.comboBoxSort3});
    showSettings();
    for (QComboBox *box : {comboBoxSort1, comboBoxSort2, comboBoxSort3})
        box->setEnabled(true);
}
