// The token definition dialog: layout, binding to the Tokens group, enabling rules, snapshot, Reset, Apply, Test.
#include "corpus_manager/token_settings.h"

#include "shell/settings_io.h"
#include "tokens/get_regex.h"
#include "tokens/token_definition_filters.h"
#include "widgets/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Names a widget that already exists and returns it with its own type, so creation, naming and
// adding to a layout fit into one expression. The names equal the members of Tokens, which is how
// SettingsIO finds the setting of each widget.
template<typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A checkable class group holding one check box per (label, setting) pair, in rows of `perRow`.
QGroupBox *classGroup(const QString &title, const char *name,
                      std::initializer_list<std::pair<const char *, const char *>> boxes, int perRow = 2)
{
    // Created without a parent; the layout it is later added to gives it one, and with that an
    // owner.
    auto *group = named(new QGroupBox(title), name);
    group->setCheckable(true);
    auto *grid = new QGridLayout(group);
    int i = 0;
    for (const auto &[label, setting] : boxes) {
        // Fills the grid row by row. With four boxes per row, the seventh box (i = 6) lands in row
        // 1, column 2. No pointer to the check boxes is kept, so they can be reached only by
        // object name.
        grid->addWidget(named(new QCheckBox(QString::fromUtf8(label)), setting), i / perRow, i % perRow);
        ++i;
    }
    return group;
}

// A small text editor for characters or a pattern.
QPlainTextEdit *shortEditor(const char *name)
{
    auto *edit = named(new QPlainTextEdit, name);
    // Tab moves on to the next control instead of being typed, which keeps the dialog usable from
    // the keyboard.
    edit->setTabChangesFocus(true);
    edit->setMaximumHeight(90);
    return edit;
}

// A checkable filter group with one line edit per (label, setting) pair.
QGroupBox *filterGroup(const QString &title, const char *name,
                       std::initializer_list<std::pair<const char *, const char *>> fields)
{
    // Ticking the group turns the filter on, and Qt disables its line edits while it is off. Like
    // the class boxes, the edits are known only by their object names.
    auto *group = named(new QGroupBox(title), name);
    group->setCheckable(true);
    auto *form = new QFormLayout(group);
    for (const auto &[label, setting] : fields)
        form->addRow(QString::fromUtf8(label), named(new QLineEdit, setting));
    return group;
}

} // namespace

// Lays out the dialog, connects the buttons and then calls setup, which binds and fills the
// widgets. Tokens is held by reference and edited in place, so it must outlive the dialog.
TokenSettings::TokenSettings(Tokens &tokens, QWidget *parent) : QDialog(parent), m_tokens(tokens)
{
    setObjectName(QStringLiteral("TokenSettings"));
    setWindowTitle(QStringLiteral("Token Definition Settings"));
    // Keeps the existing flags, removes the help button and adds a maximize button, as the dialog
    // has two wide columns.
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);

    // Left: the definition mode, its pages and the resulting definition.
    auto *definition = new QGroupBox(QStringLiteral("Token Definition"));
    auto *definitionLayout = new QVBoxLayout(definition);
    // The mode buttons sit in a widget of their own: auto-exclusive radio buttons form one group with
    // every radio button below their parent, and the pages below hold "Each digit" and "All digits".
    auto *modeButtons = new QWidget;
    auto *modes = new QHBoxLayout(modeButtons);
    modes->setContentsMargins(0, 0, 0, 0);
    // The three modes correspond to pages 0, 1 and 2 of the stacked widget below. The buttons do
    // not switch the page themselves; updateValues does that from the settings.
    radioButtonTypeCharacterClasses =
        named(new QRadioButton(QStringLiteral("Character-Classes")), "radioButtonTypeCharacterClasses");
    radioButtonTypeUserDefined =
        named(new QRadioButton(QStringLiteral("User-Defined Characters")), "radioButtonTypeUserDefined");
    radioButtonTypeRegex = named(new QRadioButton(QStringLiteral("User-Defined Regex")), "radioButtonTypeRegex");
    modes->addWidget(radioButtonTypeCharacterClasses);
    modes->addWidget(radioButtonTypeUserDefined);
    modes->addWidget(radioButtonTypeRegex);
    modes->addStretch();
    definitionLayout->addWidget(modeButtons);

    auto *classes = new QWidget;
    auto *classGrid = new QGridLayout(classes);
    classGrid->setContentsMargins(0, 0, 0, 0);
    // In each pair the first text is the visible label and the second the name of the setting.
    // Labels can be reworded freely, but a changed second text breaks the binding.
    groupBoxLetters = classGroup(QStringLiteral("Letters"), "groupBoxLetters",
                                 {{"Uppercase", "checkBoxLUpper"},
                                  {"Lowercase", "checkBoxLLower"},
                                  {"Modifier", "checkBoxLMod"},
                                  {"Other", "checkBoxLOther"}});
    groupBoxNumbers =
        classGroup(QStringLiteral("Numbers"), "groupBoxNumbers",
                   {{"Decimal", "checkBoxNDec"}, {"Letter", "checkBoxNLet"}, {"Other", "checkBoxNOther"}});
    groupBoxReplaceNumbers = named(new QGroupBox(QStringLiteral("Number Replacement")), "groupBoxReplaceNumbers");
    groupBoxReplaceNumbers->setCheckable(true);
    {
        auto *form = new QFormLayout(groupBoxReplaceNumbers);
        comboBoxNumRepChar = named(new QComboBox, "comboBoxNumRepChar");
        // Items are added in the order 0 to 9, so the index of an entry equals its digit.
        for (char digit = '0'; digit <= '9'; ++digit)
            comboBoxNumRepChar->addItem(QString(QLatin1Char(digit)));
        form->addRow(QStringLiteral("Replacement character"), comboBoxNumRepChar);
        // A parent of their own makes the two digit options exclude each other only. The widget is
        // added without a label, so it spans both columns of the form.
        auto *how = new QWidget;
        auto *howLayout = new QHBoxLayout(how);
        howLayout->setContentsMargins(0, 0, 0, 0);
        howLayout->addWidget(named(new QRadioButton(QStringLiteral("Each digit")), "radioButtonNumEachDigit"));
        howLayout->addWidget(named(new QRadioButton(QStringLiteral("All digits")), "radioButtonNumAllDigits"));
        form->addRow(how);
    }
    groupBoxUnicodePunc = classGroup(QStringLiteral("Unicode Punctuation"), "groupBoxUnicodePunc",
                                     {{"Connector", "checkBoxUPCon"},
                                      {"Dash", "checkBoxUPDash"},
                                      {"Open", "checkBoxUPOpen"},
                                      {"Close", "checkBoxUPClose"},
                                      {"Initial", "checkBoxUPInit"},
                                      {"Final", "checkBoxUPFinal"},
                                      {"Other", "checkBoxUPOther"}},
                                     4);
    // The setting names, checkBoxCPHypen included, must stay spelled exactly as they are in the
    // Tokens group.
    groupBoxCustomPunc = classGroup(QStringLiteral("Custom Punctuation"), "groupBoxCustomPunc",
                                    {{"Apostrophe", "checkBoxCPApos"},
                                     {"Hyphen", "checkBoxCPHypen"},
                                     {"Single quote", "checkBoxCPSingle"},
                                     {"Double quote", "checkBoxCPDouble"}});
    groupBoxMarks = classGroup(
        QStringLiteral("Marks"), "groupBoxMarks",
        {{"Non-Spacing", "checkBoxMNonSpace"}, {"Spacing", "checkBoxMSpace"}, {"Enclosing", "checkBoxMEnc"}});
    groupBoxSymbols = classGroup(QStringLiteral("Symbols"), "groupBoxSymbols",
                                 {{"Math", "checkBoxSMath"},
                                  {"Currency", "checkBoxSCur"},
                                  {"Modifier", "checkBoxSMod"},
                                  {"Other", "checkBoxSOther"}});
    groupBoxUserAppendChar = named(new QGroupBox(QStringLiteral("User-Appended Characters")), "groupBoxUserAppendChar");
    groupBoxUserAppendChar->setCheckable(true);
    plainTextEditUserAppendChars = shortEditor("plainTextEditUserAppendChars");
    (new QVBoxLayout(groupBoxUserAppendChar))->addWidget(plainTextEditUserAppendChars);
    classGrid->addWidget(groupBoxLetters, 0, 0);
    classGrid->addWidget(groupBoxNumbers, 0, 1);
    // One row high and two columns wide, as is the punctuation group below; the other groups share
    // a row in pairs.
    classGrid->addWidget(groupBoxReplaceNumbers, 1, 0, 1, 2);
    classGrid->addWidget(groupBoxUnicodePunc, 2, 0, 1, 2);
    classGrid->addWidget(groupBoxCustomPunc, 3, 0);
    classGrid->addWidget(groupBoxMarks, 3, 1);
    classGrid->addWidget(groupBoxSymbols, 4, 0);
    classGrid->addWidget(groupBoxUserAppendChar, 4, 1);
    // Row 5 holds nothing. It takes up the spare height so that the groups above stay packed
    // together at the top.
    classGrid->setRowStretch(5, 1);

    auto *userChars = new QWidget;
    auto *userCharsLayout = new QVBoxLayout(userChars);
    userCharsLayout->addWidget(new QLabel(QStringLiteral("Characters that make up a token:")));
    plainTextEditUserDefChars = shortEditor("plainTextEditUserDefChars");
    userCharsLayout->addWidget(plainTextEditUserDefChars);
    userCharsLayout->addStretch();
    auto *userRegex = new QWidget;
    auto *userRegexLayout = new QVBoxLayout(userRegex);
    userRegexLayout->addWidget(new QLabel(QStringLiteral("Regular expression that matches one token:")));
    plainTextEditRegex = shortEditor("plainTextEditRegex");
    userRegexLayout->addWidget(plainTextEditRegex);
    userRegexLayout->addStretch();

    stackedWidgetTokenDefinition = named(new QStackedWidget, "stackedWidgetTokenDefinition");
    // The indexes are fixed by updateValues, which picks 0 for character classes, 1 for
    // user-defined characters and 2 for the regex. Reordering the pages means changing both
    // places.
    stackedWidgetTokenDefinition->insertWidget(0, classes);
    stackedWidgetTokenDefinition->insertWidget(1, userChars);
    stackedWidgetTokenDefinition->insertWidget(2, userRegex);
    definitionLayout->addWidget(stackedWidgetTokenDefinition, 1);
    auto *current = new QFormLayout;
    // Output only: updateValues writes the computed definition here, and read-only still allows it
    // to be selected and copied.
    lineEditCurrentDefinition = named(new QLineEdit, "lineEditCurrentDefinition");
    lineEditCurrentDefinition->setReadOnly(true);
    current->addRow(QStringLiteral("Token definition in use"), lineEditCurrentDefinition);
    definitionLayout->addLayout(current);
    checkBoxWordBreaks = named(new QCheckBox(QStringLiteral("Split words by dictionary (for scripts written without "
                                                            "spaces)")),
                               "checkBoxWordBreaks");
    checkBoxWordBreaks->setToolTip(
        QStringLiteral("Chinese, Japanese, Thai, Lao, Khmer and Burmese text is cut into the words of ICU's "
                       "dictionaries; other text keeps the tokens of the definition."));
    definitionLayout->addWidget(checkBoxWordBreaks);

    // Right: the text filters and the testing area.
    auto *filters = new QGroupBox(QStringLiteral("Text Filters"));
    auto *filtersLayout = new QGridLayout(filters);
    groupBoxIgnoreHeader = filterGroup(QStringLiteral("Ignore header"), "groupBoxIgnoreHeader",
                                       {{"Start tag", "lineEditHeaderStartTag"}, {"End tag", "lineEditHeaderEndTag"}});
    groupBoxIgnoreFooter =
        filterGroup(QStringLiteral("Ignore footer"), "groupBoxIgnoreFooter", {{"Start tag", "lineEditFooterStartTag"}});
    groupBoxIgnoreNonEmbedTags =
        filterGroup(QStringLiteral("Ignore non-embedded tags"), "groupBoxIgnoreNonEmbedTags",
                    {{"Tag start", "lineEditNonEmbedStartTag"}, {"Tag end", "lineEditNonEmbedEndTag"}});
    groupBoxIgnoreEmbedTags = filterGroup(QStringLiteral("Ignore embedded tags"), "groupBoxIgnoreEmbedTags",
                                          {{"Tag marker", "lineEditEmbedTag"}});
    // Two by two, in the order header and footer, then non-embedded and embedded tags.
    filtersLayout->addWidget(groupBoxIgnoreHeader, 0, 0);
    filtersLayout->addWidget(groupBoxIgnoreFooter, 0, 1);
    filtersLayout->addWidget(groupBoxIgnoreNonEmbedTags, 1, 0);
    filtersLayout->addWidget(groupBoxIgnoreEmbedTags, 1, 1);

    auto *testing = new QGroupBox(QStringLiteral("Token Testing Area"));
    auto *testingLayout = new QVBoxLayout(testing);
    // The sample text is a named widget like the settings, so test_tokens can take it from
    // m_tokens instead of from the editor.
    plainTextEditTestingArea = named(new QPlainTextEdit, "plainTextEditTestingArea");
    pushButtonTest = named(new QPushButton(QStringLiteral("Test")), "pushButtonTest");
    listWidgetTestingResults = named(new QListWidget, "listWidgetTestingResults");
    testingLayout->addWidget(plainTextEditTestingArea, 1);
    auto *testRow = new QHBoxLayout;
    testRow->addStretch();
    testRow->addWidget(pushButtonTest);
    testingLayout->addLayout(testRow);
    testingLayout->addWidget(new QLabel(QStringLiteral("Tokens and their counts")));
    testingLayout->addWidget(listWidgetTestingResults, 1);

    auto *right = new QVBoxLayout;
    right->addWidget(filters);
    right->addWidget(testing, 1);
    auto *columns = new QHBoxLayout;
    // The stretch factors share the width 3 to 2 in favour of the definition side.
    columns->addWidget(definition, 3);
    columns->addLayout(right, 2);

    auto *buttons = new QHBoxLayout;
    pushButtonReset = named(new QPushButton(QStringLiteral("Reset")), "pushButtonReset");
    pushButtonApply = named(new QPushButton(QStringLiteral("Apply")), "pushButtonApply");
    buttons->addStretch();
    buttons->addWidget(pushButtonReset);
    buttons->addWidget(pushButtonApply);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);

    // The binder announces every change through valueChanged; the dialog's own buttons are not bound.
    connect(this, &TokenSettings::valueChanged, this, &TokenSettings::updateValues);
    // The dialog's own buttons are connected once here and stay connected when setup replaces the
    // binder.
    connect(pushButtonTest, &QPushButton::clicked, this, &TokenSettings::test_tokens);
    connect(pushButtonReset, &QPushButton::clicked, this, &TokenSettings::reset);
    // The edits are already in m_tokens, so Apply copies nothing. It names the changed group to
    // the receivers and then closes the dialog.
    connect(pushButtonApply, &QPushButton::clicked, this, [this] {
        Q_EMIT updateSettings(QStringLiteral("tokens"));
        accept();
    });
    // Has to be last: it fills widgets created above, and the closing updateValues call sets the
    // page and the enabled states for the first time.
    setup();
}

// Brings the dialog in line with m_tokens, both at construction and after a reset. The steps run
// in order: new binder, values into the widgets, snapshot, then the derived state.
void TokenSettings::setup()
{
    // The old binder goes before the new one is made, so that two binders never serve the same
    // widgets. On the first call there is none, and deleting a null pointer does nothing.
    delete m_binder.data();
    m_binder = new SettingsIO(this, m_tokens);
    m_binder->setValues();
    // setValues fills the editors too; set explicitly so that the binder's kind rules never leave them stale.
    plainTextEditUserDefChars->setPlainText(m_tokens.plainTextEditUserDefChars);
    plainTextEditRegex->setPlainText(m_tokens.plainTextEditRegex);
    // addItems appends, so without the clear a reset would list the rows twice.
    listWidgetTestingResults->clear();
    listWidgetTestingResults->addItems(m_tokens.listWidgetTestingResults);
    // The snapshot is what reset returns to. It is taken anew on each setup; after a reset it is
    // made from the values just restored, so pressing Reset repeatedly leads back to the same
    // state.
    m_snapshot.clear();
    backupSettings(m_tokens, m_snapshot);
    updateValues();
}

// Restoring must come before setup. The other way round, setup would show the edited values and
// store them as the new snapshot, and the state from the opening of the dialog would be lost.
void TokenSettings::reset()
{
    restoreSettings(m_tokens, m_snapshot);
    setup();
}

// Recomputes what depends on other settings after each change. It reads m_tokens and not the
// widgets, so it relies on the binder having stored the new value before it emits valueChanged.
void TokenSettings::updateValues()
{
    // The definition is derived from the other settings and kept in the group, so the text shown
    // and the stored value are the same string.
    m_tokens.tokenDefinition = convertToTokenDefinition(m_tokens);
    lineEditCurrentDefinition->setText(m_tokens.tokenDefinition);
    // Character classes are the fallback: page 0 is chosen when neither of the other flags is set.
    // If both were set, user-defined characters would win, as that flag is tested first.
    const int page = m_tokens.radioButtonTypeUserDefined ? 1 : m_tokens.radioButtonTypeRegex ? 2 : 0;
    stackedWidgetTokenDefinition->setCurrentIndex(page);
    // Only the visible page stays enabled. With page 1 chosen, pages 0 and 2 are disabled along
    // with all the controls on them.
    for (int i = 0; i < stackedWidgetTokenDefinition->count(); ++i)
        stackedWidgetTokenDefinition->widget(i)->setEnabled(i == page);
    // Number replacement can be edited only while the Numbers class is ticked. Its own tick and
    // values are left as they are and are back in use when Numbers is turned on again.
    groupBoxReplaceNumbers->setEnabled(m_tokens.groupBoxNumbers);
}

// Runs the current definition, applied or not, over the sample text. Both come from m_tokens,
// which the binder keeps up to date while the user types.
void TokenSettings::test_tokens()
{
    const Result<QStringList> rows = testTokenDefinition(m_tokens.plainTextEditTestingArea, m_tokens);
    // On failure the reason is shown and the method returns before the list is cleared, so the
    // rows of the last successful test stay visible.
    if (!rows) {
        open_warning(this, rows.error().text);
        return;
    }
    listWidgetTestingResults->clear();
    listWidgetTestingResults->addItems(rows.value());
    // Stored in the group as well, because setup fills the list from there; without this the rows
    // would be missing the next time the dialog is built.
    m_tokens.listWidgetTestingResults = rows.value();
}
