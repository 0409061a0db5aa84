// Implements the shared search bar and its binding to the tool's Controllers group.
#include "tools/search_controller.h"

#include "settings/adv_settings.h"
#include "settings/settings_group.h"
#include "shell/settings_io.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

// Builds the bar in one row, ties it to the tool's settings and turns clicks and Return into start
// and stop signals. The tool adds its own controls and may call arrangeInRows before
// setupInterface, which binds the widgets, loads the stored values and applies the rules between
// them. After that, edits come back through valueChanged to boundValueChanged, which reapplies the
// Regex and Adv Search rules. The object names given here are the setting names, so renaming a
// widget cuts it off from its setting.
SearchController::SearchController(SettingsGroup &controllers, QWidget *parent)
    : QWidget(parent), m_settings(controllers)
{
    comboBoxSearchTerm = new QComboBox(this);
    comboBoxSearchTerm->setObjectName(QStringLiteral("comboBoxSearchTerm"));
    comboBoxSearchTerm->setEditable(true);
    // The combo box must not add entries by itself, because returnPressed puts the query at the
    // top of the history.
    comboBoxSearchTerm->setInsertPolicy(QComboBox::NoInsert);
    comboBoxSearchTerm->setDuplicatesEnabled(true);
    // The default completer ignores case and could complete a typed query to an older entry.
    comboBoxSearchTerm->setCompleter(nullptr);
    comboBoxSearchTerm->setMinimumWidth(250);
    comboBoxSearchTerm->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    pushButtonStart = new QPushButton(QStringLiteral("Start"), this);
    pushButtonStart->setObjectName(QStringLiteral("pushButtonStart"));
    pushButtonStop = new QPushButton(QStringLiteral("Stop"), this);
    pushButtonStop->setObjectName(QStringLiteral("pushButtonStop"));
    pushButtonStop->setToolTip(QStringLiteral("Stop the running search (Esc)"));
    pushButtonStop->setEnabled(false);

    auto box = [this](const char *name, const char *text) {
        auto *b = new QCheckBox(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    checkBoxWords = box("checkBoxWords", "Words");
    checkBoxCase = box("checkBoxCase", "Case");
    checkBoxRegex = box("checkBoxRegex", "Regex");
    checkBoxAdvSearch = box("checkBoxAdvSearch", "Adv Search");

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(comboBoxSearchTerm, 1);
    layout->addWidget(pushButtonStart);
    layout->addWidget(pushButtonStop);
    for (QCheckBox *b : {checkBoxWords, checkBoxCase, checkBoxRegex, checkBoxAdvSearch})
        layout->addWidget(b);
    m_toolControls = new QGridLayout;
    m_toolControls->setContentsMargins(8, 0, 0, 0);
    layout->addLayout(m_toolControls);

    connect(pushButtonStart, &QPushButton::clicked, this, &SearchController::signalStart);
    connect(pushButtonStop, &QPushButton::clicked, this, &SearchController::signalStop);
    connect(comboBoxSearchTerm->lineEdit(), &QLineEdit::returnPressed, this, &SearchController::returnPressed);
}

SearchController::~SearchController() = default;

void SearchController::bindSettings()
{
    if (m_io)
        return;
    // The binder re-emits its valueChanged(widget) as this bar's valueChanged.
    m_io = new SettingsIO(this, m_settings);
    // Reached only on the first call, so an edit runs boundValueChanged once.
    connect(this, &SearchController::valueChanged, this, &SearchController::boundValueChanged);
}

void SearchController::boundValueChanged(QWidget *widget)
{
    if (widget == checkBoxRegex)
        toggleRegex();
    else if (widget == checkBoxAdvSearch)
        toggleAdvancedSearch(checkBoxAdvSearch->isChecked());
}

void SearchController::setupInterface()
{
    bindSettings();
    m_io->setValues();
    // The binder picks a history item whose text equals the stored text ignoring case; the search
    // box must show the stored text exactly, since the case of a query matters.
    if (const auto text = m_settings.value(comboBoxSearchTerm->objectName())) {
        // Blocked so that restoring the text does not count as an edit. If "The" is stored and the
        // history holds "the", the box ends up showing "The".
        const QSignalBlocker block(comboBoxSearchTerm);
        comboBoxSearchTerm->setEditText(settingToText(*text));
    }
    toggleRegex();
    // False, so that a stored Adv Search check mark sets the enabled state without opening the
    // dialog when the tool is set up.
    toggleAdvancedSearch(false);
}

void SearchController::arrangeInRows(const QList<LabelledControl> &firstRow, const QList<LabelledControl> &thirdRow)
{
    auto *bar = qobject_cast<QBoxLayout *>(layout());
    if (!bar)
        return;
    // Empty the one-row layout (the widgets stay children of the bar), keep its tool grid.
    while (QLayoutItem *item = bar->takeAt(0)) {
        // A nested layout is its own layout item, so deleting it here would destroy the tool grid
        // that the third row takes over.
        if (!item->layout())
            delete item;
    }
    comboBoxSearchTerm->setMinimumWidth(300);
    // The spacing goes before a control, except before the first one when `first` is true. The
    // first row passes false because its check boxes already stand to the left; the third row
    // starts empty and passes true.
    auto addControls = [this](QHBoxLayout *row, const QList<LabelledControl> &controls, int spacing, bool first) {
        for (const auto &[text, widget] : controls) {
            if (!first)
                row->addSpacing(spacing);
            first = false;
            if (!text.isEmpty())
                row->addWidget(new QLabel(text, this));
            row->addWidget(widget);
        }
    };

    auto *row1 = new QHBoxLayout;
    row1->addWidget(new QLabel(QStringLiteral("Search Query"), this));
    for (QWidget *w : std::initializer_list<QWidget *>{checkBoxWords, checkBoxCase, checkBoxRegex})
        row1->addWidget(w);
    addControls(row1, firstRow, 12, false);
    row1->addStretch();

    auto *row2 = new QHBoxLayout;
    // The stretch gives the search box all the spare width of its row.
    row2->addWidget(comboBoxSearchTerm, 1);
    row2->addWidget(pushButtonStart);
    row2->addWidget(pushButtonStop);
    row2->addWidget(checkBoxAdvSearch);

    auto *row3 = new QHBoxLayout;
    addControls(row3, thirdRow, 8, true);
    // Places the grid kept from the old layout, so controls a tool has already put into it move
    // along.
    row3->addLayout(m_toolControls);
    row3->addStretch();

    auto *rows = new QVBoxLayout;
    rows->addLayout(row1);
    rows->addLayout(row2);
    rows->addLayout(row3);
    bar->addLayout(rows, 1);
}

void SearchController::clear_search() { comboBoxSearchTerm->setEditText(QString()); }

// Disabling leaves the check mark alone, so the Words choice is back in force once Regex is turned
// off.
void SearchController::toggleRegex() { checkBoxWords->setEnabled(!checkBoxRegex->isChecked()); }

void SearchController::toggleAdvancedSearch(bool show)
{
    const bool adv = checkBoxAdvSearch->isChecked();
    // Worked out afresh from both conditions on each call, so the search box is enabled again as
    // soon as either is off. With show false this is all the method does.
    comboBoxSearchTerm->setEnabled(!(adv && adv_settings().groupBoxListSearch));
    if (show && adv) {
        // The dialog edits the shared group; it starts from this tool's Words, Case and Regex.
        AdvSettings &a = adv_settings();
        a.checkBoxWords = checkBoxWords->isChecked();
        a.checkBoxCase = checkBoxCase->isChecked();
        a.checkBoxRegex = checkBoxRegex->isChecked();
        // Emitted after the copies above, so a dialog opened by this signal already finds the
        // three values.
        Q_EMIT signalOpenAdvancedSearch();
    }
}

void SearchController::updateSizing()
{
    // Walks up through the ancestors because a scroll area keeps its widget inside a viewport, so
    // it is not the direct parent. Without a scroll area nothing changes.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w)) {
            // Room for the scroll bar is included so that it does not cover the controls: a hint
            // of 40 and a scroll bar of 14 give 60.
            area->setMinimumHeight(sizeHint().height() + area->horizontalScrollBar()->sizeHint().height() + 6);
            return;
        }
    }
}

void SearchController::setSearching(bool searching)
{
    pushButtonStart->setEnabled(!searching);
    pushButtonStop->setEnabled(searching);
}

void SearchController::returnPressed()
{
    // Read before the insertion, since changing the items or the current index can change the edit
    // text.
    const QString text = comboBoxSearchTerm->currentText();
    {
        // The query itself stays the same, so these steps must not be reported as edits. The block
        // ends before the search starts.
        QSignalBlocker block(comboBoxSearchTerm);
        comboBoxSearchTerm->insertItem(0, text);
        comboBoxSearchTerm->setCurrentIndex(0);
        comboBoxSearchTerm->setEditText(text);
    }
    Q_EMIT signalStart();
}
