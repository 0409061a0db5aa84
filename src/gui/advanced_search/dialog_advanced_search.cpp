// Lays out the advanced search dialog in its two variants and binds it to the shared advanced-search group.
#include "advanced_search/dialog_advanced_search.h"

#include "settings/get_base_names.h"
#include "settings/settings_store.h"
#include "shell/settings_io.h"
#include "widgets/caption_label.h"
#include "widgets/list_widget_drag_drop_terms.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Creates a widget from whatever arguments its constructor takes and gives it an object name. The
// name is what ties the widget to its setting, since SettingsIO binds by name, so a changed string
// here silently detaches the control. The last argument is the parent, which owns the widget.
template<typename W, typename... Args>
W *named(const char *name, Args &&...args)
{
    auto *w = new W(std::forward<Args>(args)...);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Word wrap lets the long hint lines break instead of forcing a minimum width on the whole dialog.
QLabel *hint(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Builds the widgets first, then the binder, then the dialog's own connections, and loads the
// values last. Each step uses what the one before created, so the order must stay. The settings
// group is kept by reference and has to outlive the dialog.
DialogAdvancedSearch::DialogAdvancedSearch(Variant variant, SettingsGroup &settings, QWidget *parent)
    : QDialog(parent), m_variant(variant), m_settings(settings)
{
    setObjectName(QStringLiteral("DialogAdvancedSearch"));
    setWindowTitle(QStringLiteral("Lexoria - Advanced Search"));
    setWindowIcon(QIcon(GetBaseNames::get_resource_path(QStringLiteral("icons/Lexoria.png"))));
    // setWindowFlags replaces the whole set, so the new flags start from the current ones: the
    // help button is masked out and, for the full dialog only, the maximize button is added.
    Qt::WindowFlags flags = windowFlags() & ~Qt::WindowContextHelpButtonHint;
    if (variant == Variant::Full)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    setModal(true);

    // Only the groups are inside the scroll area. The button row goes into the outer layout, so
    // Apply stays visible however far the content is scrolled on a small screen.
    auto *area = new QScrollArea(this);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(area);
    auto *layout = new QVBoxLayout(content);
    layout->addWidget(buildListGroup(content));
    // The list-only dialog skips both builders, so the context and SQL member pointers stay null
    // there. Code that touches them must check the variant or the pointer first.
    if (variant == Variant::Full) {
        layout->addWidget(buildContextGroup(content));
        layout->addWidget(buildSqlGroup(content));
    }
    layout->addStretch();
    // The area takes ownership of the content widget. Its layout is already in place at this
    // point, which QScrollArea needs in order to size and show the content properly.
    area->setWidget(content);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Apply, this);
    // The button box creates and owns this button. Apply has no accept role, so pressing it does
    // not close the dialog by itself; the connection further down does that.
    pushButtonApply = buttons->button(QDialogButtonBox::Apply);
    pushButtonApply->setObjectName(QStringLiteral("pushButtonApply"));
    // Push buttons in a dialog are auto-default and would become the target of Enter while they
    // have the focus. Turning this off leaves Enter with the search list's "Add" button.
    pushButtonApply->setAutoDefault(false);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(area, 1);
    outer->addWidget(buttons);

    // The binder first: it removes earlier connections of the signals it uses.
    m_io = new SettingsIO(this, m_settings);
    // The text is read at the moment of the click, not when the connection is made. The member
    // pointers are already set because buildListGroup ran above.
    connect(pushButtonAddSearchItem, &QPushButton::clicked, this,
            [this] { add_value(listWidgetSearchTerms, lineEditAddSearchItem->text()); });
    connect(pushButtonClearSearchItems, &QPushButton::clicked, listWidgetSearchTerms,
            &ListWidgetDragDropTerms::removeAllTerms);
    // These widgets exist only in the full dialog; connecting them in the list-only variant would
    // dereference null pointers.
    if (variant == Variant::Full) {
        connect(pushButtonAddContextItem, &QPushButton::clicked, this,
                [this] { add_value(listWidgetContextTerms, lineEditAddContextItem->text()); });
        connect(pushButtonClearContextItems, &QPushButton::clicked, listWidgetContextTerms,
                &ListWidgetDragDropTerms::removeAllTerms);
        connect(pushButtonAddSearchSQL, &QPushButton::clicked, this,
                [this] { add_value(listWidgetSearchSQL, lineEditAddSearchSQL->text()); });
        connect(pushButtonClearSearchSQL, &QPushButton::clicked, listWidgetSearchSQL,
                &ListWidgetDragDropTerms::removeAllTerms);
        // Only these two entry lines are filtered. The search entry line needs no filter, because
        // Enter there reaches the default button, which already adds to the search list.
        lineEditAddContextItem->installEventFilter(this);
        lineEditAddSearchSQL->installEventFilter(this);
    }
    // Nothing is saved here: the binder has passed each edit to the group as it was made. Apply
    // only announces the end of editing and closes, and receivers connected directly have finished
    // before accept() runs.
    connect(pushButtonApply, &QPushButton::clicked, this, [this] {
        Q_EMIT signalClosed();
        accept();
    });
    // Comes last because it loads values through m_io and touches widgets from the builders.
    setupInterface();
}

DialogAdvancedSearch::~DialogAdvancedSearch() = default;

// Fills the search list members and returns the group for the caller to place. This part is built
// for both variants, so its pointers are valid in each of them.
QWidget *DialogAdvancedSearch::buildListGroup(QWidget *parent)
{
    groupBoxListSearch = named<QGroupBox>("groupBoxListSearch", QStringLiteral("Search Query List"), parent);
    // A checkable group is itself a setting: its tick is bound like a check box, and Qt disables
    // the child widgets while it is off.
    groupBoxListSearch->setCheckable(true);
    auto *g = groupBoxListSearch;
    lineEditAddSearchItem = named<QLineEdit>("lineEditAddSearchItem", g);
    lineEditAddSearchItem->setPlaceholderText(QStringLiteral("e.g. walk*_VB"));
    checkBoxWords = named<QCheckBox>("checkBoxWords", QStringLiteral("Words"), g);
    checkBoxCase = named<QCheckBox>("checkBoxCase", QStringLiteral("Case"), g);
    checkBoxRegex = named<QCheckBox>("checkBoxRegex", QStringLiteral("Regex"), g);
    pushButtonAddSearchItem = named<QPushButton>("pushButtonAddSearchItem", QStringLiteral("Add"), g);
    pushButtonClearSearchItems = named<QPushButton>("pushButtonClearSearchItems", QStringLiteral("Clear"), g);
    listWidgetSearchTerms = named<ListWidgetDragDropTerms>("listWidgetSearchTerms", g);

    auto *entry = new QHBoxLayout;
    entry->addWidget(lineEditAddSearchItem, 1);
    // The element type is spelled out because the list mixes check boxes and push buttons, from
    // which the compiler could not deduce a common pointer type.
    for (QWidget *w : std::initializer_list<QWidget *>{checkBoxWords, checkBoxCase, checkBoxRegex,
                                                       pushButtonAddSearchItem, pushButtonClearSearchItems})
        entry->addWidget(w);
    auto *layout = new QVBoxLayout(g);
    layout->addWidget(caption_label(QStringLiteral("Search Query"), g));
    layout->addLayout(entry);
    layout->addWidget(listWidgetSearchTerms, 1);
    layout->addWidget(hint(QStringLiteral("Drag and drop or paste search queries into the box above"), g));
    return g;
}

// Builds the context controls in two passes: first the widgets with their names, then the rows
// that arrange them. Called for the full variant only.
QWidget *DialogAdvancedSearch::buildContextGroup(QWidget *parent)
{
    groupBoxContextSearch = named<QGroupBox>("groupBoxContextSearch", QStringLiteral("Context Search"), parent);
    groupBoxContextSearch->setCheckable(true);
    auto *g = groupBoxContextSearch;
    checkBoxContextWords = named<QCheckBox>("checkBoxContextWords", QStringLiteral("Words"), g);
    checkBoxContextWords->setEnabled(false); // context terms are whole words
    checkBoxContextCase = named<QCheckBox>("checkBoxContextCase", QStringLiteral("Case"), g);
    checkBoxContextRegex = named<QCheckBox>("checkBoxContextRegex", QStringLiteral("Regex"), g);
    lineEditAddContextItem = named<QLineEdit>("lineEditAddContextItem", g);
    lineEditAddContextItem->setPlaceholderText(QStringLiteral("one word, e.g. home"));
    pushButtonAddContextItem = named<QPushButton>("pushButtonAddContextItem", QStringLiteral("Add"), g);
    // Without this, the button would take over as default while focused, and Enter would no longer
    // go to the search list's "Add".
    pushButtonAddContextItem->setAutoDefault(false);
    // Each pair of radio buttons in a widget of its own, so the two pairs are separate groups.
    auto *logic = new QWidget(g);
    radioButtonOR = named<QRadioButton>("radioButtonOR", QStringLiteral("OR "), logic);
    radioButtonAND = named<QRadioButton>("radioButtonAND", QStringLiteral("AND"), logic);
    auto *logicRow = new QHBoxLayout(logic);
    logicRow->setContentsMargins(0, 0, 0, 0);
    logicRow->addWidget(new QLabel(QStringLiteral("Search Logic"), logic));
    logicRow->addWidget(radioButtonOR);
    logicRow->addWidget(radioButtonAND);
    logicRow->addStretch();
    listWidgetContextTerms = named<ListWidgetDragDropTerms>("listWidgetContextTerms", g);
    pushButtonClearContextItems = named<QPushButton>("pushButtonClearContextItems", QStringLiteral("Clear"), g);
    pushButtonClearContextItems->setAutoDefault(false);
    spinBoxSpanFrom = named<QSpinBox>("spinBoxSpanFrom", g);
    spinBoxSpanTo = named<QSpinBox>("spinBoxSpanTo", g);
    // Both spans count words on their own side of the hit and are limited to 0 to 25; the two
    // boxes do not restrict each other.
    for (QSpinBox *box : {spinBoxSpanFrom, spinBoxSpanTo})
        box->setRange(0, 25);
    // The suffix is display only. A value of 5 is shown as "5L" here and as "5R" in the other box,
    // while value() returns 5 for both.
    spinBoxSpanFrom->setSuffix(QStringLiteral("L"));
    spinBoxSpanTo->setSuffix(QStringLiteral("R"));
    auto *filters = new QWidget(g);
    radioButtonInContext = named<QRadioButton>("radioButtonInContext", QStringLiteral("In context"), filters);
    radioButtonNotInContext = named<QRadioButton>("radioButtonNotInContext", QStringLiteral("Not in context"), filters);
    auto *filterRow = new QHBoxLayout(filters);
    filterRow->setContentsMargins(0, 0, 0, 0);
    filterRow->addWidget(radioButtonInContext);
    filterRow->addWidget(radioButtonNotInContext);
    filterRow->addStretch();

    auto *options = new QHBoxLayout;
    options->addWidget(caption_label(QStringLiteral("Context Query"), g));
    options->addWidget(checkBoxContextWords);
    options->addWidget(checkBoxContextCase);
    options->addWidget(checkBoxContextRegex);
    options->addStretch();
    auto *entry = new QHBoxLayout;
    entry->addWidget(lineEditAddContextItem, 1);
    entry->addWidget(pushButtonAddContextItem);
    auto *listRow = new QHBoxLayout;
    listRow->addWidget(listWidgetContextTerms, 1);
    // Top alignment keeps the button at its natural height beside the list, which grows with the
    // dialog.
    listRow->addWidget(pushButtonClearContextItems, 0, Qt::AlignTop);
    auto *span = new QHBoxLayout;
    span->addWidget(new QLabel(QStringLiteral("From"), g));
    span->addWidget(spinBoxSpanFrom);
    span->addSpacing(12);
    span->addWidget(new QLabel(QStringLiteral("To"), g));
    span->addWidget(spinBoxSpanTo);
    span->addStretch();
    auto *layout = new QVBoxLayout(g);
    layout->addLayout(options);
    layout->addLayout(entry);
    layout->addWidget(logic);
    // The stretch gives spare height to the term list; the other rows keep their own size.
    layout->addLayout(listRow, 1);
    layout->addWidget(hint(QStringLiteral("Drag and drop or paste context terms into the box above"), g));
    layout->addWidget(caption_label(QStringLiteral("Window Span"), g));
    layout->addLayout(span);
    layout->addWidget(caption_label(QStringLiteral("Filters"), g));
    layout->addWidget(filters);
    return g;
}

// Builds the metadata conditions in the same pattern as the search list: an entry line, its two
// buttons and a list. Called for the full variant only.
QWidget *DialogAdvancedSearch::buildSqlGroup(QWidget *parent)
{
    groupBoxSQLSearch = named<QGroupBox>("groupBoxSQLSearch", QStringLiteral("SQL Search"), parent);
    groupBoxSQLSearch->setCheckable(true);
    auto *g = groupBoxSQLSearch;
    lineEditAddSearchSQL = named<QLineEdit>("lineEditAddSearchSQL", g);
    // The example shows the expected form: table docs, condition doc_id = 8, joining column
    // doc_id. Nothing in the dialog parses an entry, so a malformed one is added to the list like
    // any other text.
    lineEditAddSearchSQL->setPlaceholderText(QStringLiteral("[\"docs\", \"doc_id = 8\", \"doc_id\"]"));
    lineEditAddSearchSQL->setToolTip(QStringLiteral(
        "A metadata condition: a list of the table, the condition and the column that joins the table to the "
        "corpus, e.g. [\"authors\", \"year >= 2000 AND author LIKE 'S%'\", \"doc_id\"]. A condition compares "
        "the table's columns with numbers or 'texts' (=, !=, <, <=, >, >=, LIKE, GLOB, IN, BETWEEN, IS NULL), "
        "joined by AND, OR, NOT and parentheses; all conditions of the list must hold."));
    pushButtonAddSearchSQL = named<QPushButton>("pushButtonAddSearchSQL", QStringLiteral("Add"), g);
    pushButtonAddSearchSQL->setAutoDefault(false);
    pushButtonClearSearchSQL = named<QPushButton>("pushButtonClearSearchSQL", QStringLiteral("Clear"), g);
    pushButtonClearSearchSQL->setAutoDefault(false);
    listWidgetSearchSQL = named<ListWidgetDragDropTerms>("listWidgetSearchSQL", g);
    auto *entry = new QHBoxLayout;
    entry->addWidget(lineEditAddSearchSQL, 1);
    entry->addWidget(pushButtonAddSearchSQL);
    entry->addWidget(pushButtonClearSearchSQL);
    auto *layout = new QVBoxLayout(g);
    layout->addLayout(entry);
    layout->addWidget(listWidgetSearchSQL, 1);
    layout->addWidget(hint(QStringLiteral("Drag and drop or paste SQL queries into the box above"), g));
    return g;
}

void DialogAdvancedSearch::setupInterface()
{
    m_io->setValues();
    // The box is null in the list-only dialog. It is ticked after setValues so that a stored "off"
    // value cannot show in a box the user is unable to change.
    if (checkBoxContextWords)
        checkBoxContextWords->setChecked(true);
    // Gives Enter in the search entry line its effect: QDialog clicks the default button, which
    // adds the term.
    pushButtonAddSearchItem->setDefault(true);
    updateSizing();
}

// Starts from the font family alone, so an unusable size leaves the default size of QFont in
// place. Setting the font on the dialog passes it on to the child widgets that have none of their
// own.
void DialogAdvancedSearch::updateSizing()
{
    const FontsSettings &fonts = settings_store().global.fonts;
    QFont font(fonts.comboBoxFontType);
    bool ok = false;
    // The size is stored as text. "12" gives 12 points; an empty or non-numeric text clears ok,
    // and "0" parses but fails the test below, since a point size must be positive.
    const int size = fonts.comboBoxFontSize.toInt(&ok);
    if (ok && size > 0)
        font.setPointSize(size);
    font.setBold(fonts.checkBoxFontBold);
    setFont(font);
}

void DialogAdvancedSearch::add_value(ListWidgetDragDropTerms *list, const QString &text)
{
    // Only the ends are trimmed: "  walk*_VB " becomes "walk*_VB", and inner spaces stay. Text of
    // nothing but spaces adds no term.
    const QString term = text.trimmed();
    if (!term.isEmpty())
        list->addTerms({term});
}

// Returning true swallows the key press. If it went on, QDialog would click the default button and
// a context or SQL entry would trigger the search list's "Add" as well.
bool DialogAdvancedSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the number pad; both have to be
        // tested.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // In the list-only dialog both pointers compared here are null, and a watched object
            // never is, so no branch is taken.
            if (watched == lineEditAddContextItem) {
                add_value(listWidgetContextTerms, lineEditAddContextItem->text());
                return true;
            }
            if (watched == lineEditAddSearchSQL) {
                add_value(listWidgetSearchSQL, lineEditAddSearchSQL->text());
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
