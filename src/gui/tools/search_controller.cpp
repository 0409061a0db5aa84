// Implements the shared search bar and its binding to the tool's Controllers group.
#include "tools/search_controller.h"

#include "advanced_search/dialog_advanced_search.h"
#include "settings/adv_settings.h"
#include "settings/settings_group.h"
#include "shell/settings_io.h"
#include "widgets/caption_label.h"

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

// Builds the search bar and keeps it in step with two stores: the tool's Controllers group and the
// advanced search group that the bars share. The widgets start in one row; a tool then adds its
// controls, and only after that may setupInterface bind and load them, since the binder covers
// what exists at that moment. Edits come back through valueChanged to boundValueChanged, which
// applies the Regex and Adv Search rules. The advanced search dialog works on the shared group,
// and applyDialogSettings carries its result back into this bar.
SearchController::SearchController(SettingsGroup &controllers, QWidget *parent)
    : QWidget(parent), m_settings(controllers)
{
    comboBoxSearchTerm = new QComboBox(this);
    comboBoxSearchTerm->setObjectName(QStringLiteral("comboBoxSearchTerm"));
    comboBoxSearchTerm->setEditable(true);
    // The combo box would otherwise add the text itself on Return; the history is filled by
    // returnPressed and applyDialogSettings, which put the newest query on top.
    comboBoxSearchTerm->setInsertPolicy(QComboBox::NoInsert);
    comboBoxSearchTerm->setDuplicatesEnabled(true);
    // The built-in completer ignores case and could turn typed text into an older query with
    // different capitals.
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
    // Stays an empty grid until addControls fills it; arrangeInRows later moves this same object
    // into the lower row.
    m_beside = new QGridLayout;
    m_beside->setContentsMargins(8, 0, 0, 0);
    layout->addLayout(m_beside);

    // A click on Start passes straight on, while Return goes through returnPressed, which records
    // the query in the history first.
    connect(pushButtonStart, &QPushButton::clicked, this, &SearchController::signalStart);
    connect(pushButtonStop, &QPushButton::clicked, this, &SearchController::signalStop);
    connect(comboBoxSearchTerm->lineEdit(), &QLineEdit::returnPressed, this, &SearchController::returnPressed);
}

SearchController::~SearchController() = default;

void SearchController::bindSettings()
{
    // Repeated calls must stop here: a second connection below would run boundValueChanged twice
    // for each change.
    if (m_io)
        return;
    // The binder re-emits its valueChanged(widget) as this bar's valueChanged.
    m_io = new SettingsIO(this, m_settings);
    connect(this, &SearchController::valueChanged, this, &SearchController::boundValueChanged);
}

void SearchController::boundValueChanged(QWidget *widget)
{
    // The clicks that applyDialogSettings emits also arrive here. Without the m_applying test, a
    // checked Adv Search box would open the dialog again right after it was applied.
    if (widget == checkBoxRegex)
        toggleRegex();
    else if (widget == checkBoxAdvSearch)
        toggleAdvancedSearch(checkBoxAdvSearch->isChecked() && !m_applying);
}

void SearchController::setupInterface()
{
    bindSettings();
    m_io->setValues();
    // The binder picks a history item whose text equals the stored text ignoring case; the search
    // box must show the stored text exactly, since the case of a query matters.
    if (const auto text = m_settings.value(comboBoxSearchTerm->objectName())) {
        // Blocked so that restoring the stored text is not taken for an edit by the user.
        const QSignalBlocker block(comboBoxSearchTerm);
        comboBoxSearchTerm->setEditText(settingToText(*text));
    }
    // The rules come last because they read the check boxes just loaded. Passing false keeps the
    // dialog shut when the stored Adv Search setting is on.
    toggleRegex();
    toggleAdvancedSearch(false);
}

QWidget *SearchController::captionFor(const BarControl &control)
{
    if (control.caption.isEmpty())
        return nullptr;
    return control.boldCaption ? caption_label(control.caption, this) : new QLabel(control.caption, this);
}

void SearchController::addControls(BarRow row, const QList<BarControl> &controls)
{
    if (row == BarRow::Beside) {
        for (const BarControl &control : controls) {
            // Caption and control take a column each: a captioned control followed by a plain one
            // fills columns 0, 1 and 2. The counter is a member, so later calls continue to the
            // right.
            if (QWidget *caption = captionFor(control))
                m_beside->addWidget(caption, 0, m_besideColumns++);
            m_beside->addWidget(control.widget, 0, m_besideColumns++);
        }
        return;
    }
    // The two row layouts used below are null until this has run.
    arrangeInRows();
    for (const BarControl &control : controls) {
        if (row == BarRow::QueryRow) {
            // Before the row's closing stretch.
            int at = m_queryRow->count() - 1;
            // The row begins with five items: label, three boxes and stretch. The first captioned
            // control therefore gets at = 4, with the gap at 4, the caption at 5 and the widget at
            // 6, and the stretch moves to 7.
            m_queryRow->insertSpacing(at++, 12);
            if (QWidget *caption = captionFor(control))
                m_queryRow->insertWidget(at++, caption);
            m_queryRow->insertWidget(at, control.widget);
        } else {
            // Before the Beside grid and the row's closing stretch.
            int at = m_lowerRow->count() - 2;
            // No gap before the first control. That one goes in at 0; if it has a caption the row
            // then counts four items, so the next control's gap goes in at 2.
            if (m_lowerRowControls++ > 0)
                m_lowerRow->insertSpacing(at++, 8);
            if (QWidget *caption = captionFor(control))
                m_lowerRow->insertWidget(at++, caption);
            m_lowerRow->insertWidget(at, control.widget);
        }
    }
}

void SearchController::arrangeInRows()
{
    auto *bar = qobject_cast<QBoxLayout *>(layout());
    // m_queryRow doubles as the mark that the rows already exist.
    if (m_queryRow || !bar)
        return;
    // Empty the one-row layout (the widgets stay children of the bar), keep the Beside grid.
    while (QLayoutItem *item = bar->takeAt(0)) {
        // For a widget the item is only a wrapper and can go. A nested layout is its own item, so
        // deleting it would destroy the grid that m_beside still points to.
        if (!item->layout())
            delete item;
    }
    comboBoxSearchTerm->setMinimumWidth(300);

    m_queryRow = new QHBoxLayout;
    m_queryRow->addWidget(caption_label(QStringLiteral("Search Query"), this));
    for (QWidget *w : std::initializer_list<QWidget *>{checkBoxWords, checkBoxCase, checkBoxRegex})
        m_queryRow->addWidget(w);
    m_queryRow->addStretch();

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(comboBoxSearchTerm, 1);
    searchRow->addWidget(pushButtonStart);
    searchRow->addWidget(pushButtonStop);
    searchRow->addWidget(checkBoxAdvSearch);

    // addControls counts back from the end of this row, so the grid and the stretch must remain
    // its last two items, in this order.
    m_lowerRow = new QHBoxLayout;
    m_lowerRow->addLayout(m_beside);
    m_lowerRow->addStretch();

    auto *rows = new QVBoxLayout;
    rows->addLayout(m_queryRow);
    rows->addLayout(searchRow);
    rows->addLayout(m_lowerRow);
    // A widget holds one top-level layout, so the rows are nested in the emptied horizontal one
    // instead of replacing it.
    bar->addLayout(rows, 1);
}

// Signals are not blocked here, so the binder sees the box being emptied.
void SearchController::clear_search() { comboBoxSearchTerm->setEditText(QString()); }

void SearchController::setSearchControlsEnabled(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{checkBoxWords, checkBoxCase, checkBoxRegex, comboBoxSearchTerm,
                                                       checkBoxAdvSearch})
        w->setEnabled(enabled);
    // The loop has just enabled Words and the search box regardless of the rules, so the rules
    // must run after it. They are skipped when disabling, since toggleRegex would switch Words on
    // again.
    if (enabled) {
        toggleRegex();
        toggleAdvancedSearch(false);
    }
}

void SearchController::toggleRegex() { checkBoxWords->setEnabled(!checkBoxRegex->isChecked()); }

// The enabled state of the Adv Search box also stands for setSearchControlsEnabled(false): while
// that box is off, a refresh from here leaves the search box off too.
void SearchController::toggleAdvancedSearch(bool show)
{
    const bool adv = checkBoxAdvSearch->isChecked();
    const bool listReplacesBox = adv && adv_settings().groupBoxListSearch;
    // Enabled as far as this bar goes: a window disabled for a moment (the start-up spinner) must not leave it off.
    comboBoxSearchTerm->setEnabled(!listReplacesBox && checkBoxAdvSearch->isEnabledTo(this));
    comboBoxSearchTerm->setToolTip(listReplacesBox ? QStringLiteral("The search query list of the advanced search "
                                                                    "replaces the search box.")
                                                   : QString());
    // An empty box shows what is searched instead of it.
    comboBoxSearchTerm->lineEdit()->setPlaceholderText(
        listReplacesBox ? QStringLiteral("Searching the advanced search list: ")
                              + adv_settings().listWidgetSearchTerms.join(QStringLiteral(", "))
                        : QString());
    const QString summary = advancedSearchSummary();
    checkBoxAdvSearch->setToolTip(summary.isEmpty() ? QStringLiteral("Opens the advanced search: a list of search "
                                                                     "queries, context and metadata conditions.")
                                                    : summary);
    // The refresh above runs on each call; only this part depends on show. The options are copied
    // before the dialog's setupInterface so that they are in the group when the dialog is set up.
    if (show && adv) {
        // The dialog edits the shared group; it starts from this tool's Words, Case and Regex.
        AdvSettings &a = adv_settings();
        a.checkBoxWords = checkBoxWords->isChecked();
        a.checkBoxCase = checkBoxCase->isChecked();
        a.checkBoxRegex = checkBoxRegex->isChecked();
        DialogAdvancedSearch *dialog = advancedSearchDialog();
        dialog->setupInterface();
        dialog->resize(600, 600);
        // open() returns at once, so the signal below goes out while the dialog is still showing;
        // its outcome arrives through the connections made in advancedSearchDialog.
        dialog->open();
        Q_EMIT signalOpenAdvancedSearch();
    }
}

DialogAdvancedSearch *SearchController::advancedSearchDialog()
{
    // The variant is fixed when the dialog is made, so a later setAdvancedSearchListOnly no longer
    // changes the dialog, only the summary text.
    if (!m_dialog) {
        m_dialog = new DialogAdvancedSearch(m_listOnly ? DialogAdvancedSearch::Variant::ListOnly
                                                       : DialogAdvancedSearch::Variant::Full,
                                            adv_settings(), this);
        connect(m_dialog, &DialogAdvancedSearch::signalClosed, this, &SearchController::applyDialogSettings);
        // However it was closed, the search box and the tip follow the group.
        connect(m_dialog, &QDialog::finished, this, [this] { toggleAdvancedSearch(false); });
    }
    return m_dialog;
}

void SearchController::applyDialogSettings()
{
    const AdvSettings &a = adv_settings();
    if (a.groupBoxListSearch) {
        // Written to the settings, not the boxes: setupInterface below brings the boxes into line.
        m_settings.assign(checkBoxWords->objectName(), a.checkBoxWords);
        m_settings.assign(checkBoxCase->objectName(), a.checkBoxCase);
        m_settings.assign(checkBoxRegex->objectName(), a.checkBoxRegex);
    }
    const QString text = comboBoxSearchTerm->currentText();
    if (!text.trimmed().isEmpty()) {
        // The edit text is the same before and after, so the binder has nothing to learn from
        // these steps. Inserting above the current item shifts its index, hence the explicit
        // return to 0.
        const QSignalBlocker block(comboBoxSearchTerm);
        comboBoxSearchTerm->insertItem(0, text);
        comboBoxSearchTerm->setCurrentIndex(0);
        comboBoxSearchTerm->setEditText(text);
    }
    m_applying = true;
    setupInterface();
    // Emitting clicked leaves the check state as it is and only notifies the listeners. The
    // connected slots run inside the emit, so m_applying must stay set until the loop ends.
    for (QCheckBox *box : {checkBoxWords, checkBoxCase, checkBoxRegex, checkBoxAdvSearch})
        Q_EMIT box->clicked(box->isChecked());
    m_applying = false;
    toggleAdvancedSearch(false);
}

QString SearchController::advancedSearchSummary() const
{
    if (!checkBoxAdvSearch->isChecked())
        return {};
    const AdvSettings &a = adv_settings();
    QStringList parts;
    const auto count = [](qsizetype n, const char *one, const char *many) {
        return QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(n == 1 ? one : many));
    };
    if (a.groupBoxListSearch)
        parts << QStringLiteral("the search query list (%1)")
                     .arg(count(a.listWidgetSearchTerms.size(), "query", "queries"));
    if (!m_listOnly) { // the list-only dialog has no context or metadata groups
        // The two-string arg fills %1 and %2 together, and the later calls take %3 to %5 in turn.
        // Two terms, span 5 to 5 and AND give "the context search (2 terms, in context, 5L to 5R,
        // AND)".
        if (a.groupBoxContextSearch)
            parts << QStringLiteral("the context search (%1, %2, %3L to %4R, %5)")
                         .arg(count(a.listWidgetContextTerms.size(), "term", "terms"),
                              a.radioButtonNotInContext ? QStringLiteral("not in context")
                                                        : QStringLiteral("in context"))
                         .arg(a.spinBoxSpanFrom)
                         .arg(a.spinBoxSpanTo)
                         .arg(a.radioButtonOR ? QStringLiteral("OR") : QStringLiteral("AND"));
        if (a.groupBoxSQLSearch)
            parts << count(a.listWidgetSearchSQL.size(), "metadata condition", "metadata conditions");
    }
    // Never empty while Adv Search is on, so toggleAdvancedSearch can read an empty summary as
    // "off".
    if (parts.isEmpty())
        return QStringLiteral("Advanced search: nothing chosen yet; the search box is searched.");
    return QStringLiteral("Advanced search: ") + parts.join(QStringLiteral("; ")) + QLatin1Char('.');
}

void SearchController::updateSizing()
{
    // The bar need not be a direct child of the scroll area, so the parents are climbed to the
    // nearest one; without any, nothing changes. The scroll bar's height is added whether or not
    // it is visible: 40 + 15 + 6 gives 61.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w)) {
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
    // Read first, because inserting and selecting an item can change the edit text.
    const QString text = comboBoxSearchTerm->currentText();
    {
        // The inner scope ends the blocking before signalStart, so the search box signals normally
        // again when the search begins.
        QSignalBlocker block(comboBoxSearchTerm);
        comboBoxSearchTerm->insertItem(0, text);
        comboBoxSearchTerm->setCurrentIndex(0);
        comboBoxSearchTerm->setEditText(text);
    }
    Q_EMIT signalStart();
}
