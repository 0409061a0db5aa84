// The search bar every searching tool shares: search box, Start and Stop, Words, Case, Regex, Adv Search.
#pragma once

#include <QWidget>

class DialogAdvancedSearch;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QPushButton;
class SettingsGroup;
class SettingsIO;

// Where a tool's own controls go in the search bar. The bar has one row (search box, Start, Stop,
// Words, Case, Regex, Adv Search, then the Beside controls) until a tool adds controls to the
// QueryRow or the LowerRow; from then on it has three: "Search Query" with Words, Case, Regex and
// the QueryRow controls; the search box with Start, Stop and Adv Search; the LowerRow controls
// followed by the Beside controls.
enum class BarRow {
    Beside,   // after the shared controls, in one grid row
    QueryRow, // after Regex, 12 pixels before each control's caption
    LowerRow, // under the search box, 8 pixels between controls
};

// A tool's own control of the search bar, named after its setting in the tool's Controllers group.
struct BarControl {
    QString caption;           // a label before the control; none when empty
    QWidget *widget = nullptr; // becomes a child of the bar
    bool boldCaption = false;  // the caption in bold (caption_label)
};

// Lives on the GUI thread, owned by its tool. One SettingsIO binder keeps every widget of the bar whose
// object name is a setting of the tool's Controllers group (not owned) equal to that setting: the
// search box, the four boxes and the tool's own controls. Each edit updates the setting and emits
// valueChanged(widget).
//
// A tool adds its own controls with addControls from its constructor; the binder is made by
// bindSettings() (from the tool's first setupInterface) and covers them. The binder removes earlier
// connections of the signals it uses (clicked, valueChanged, currentTextChanged/currentIndexChanged,
// textChanged): a tool reacts to its controls through valueChanged(widget), or connects to them after
// bindSettings().
class SearchController : public QWidget {
    Q_OBJECT
public:
    explicit SearchController(SettingsGroup &controllers, QWidget *parent = nullptr);
    ~SearchController() override;

    // Adds the tool's own controls to `row`, after those added before. The first QueryRow or LowerRow
    // controls turn the bar into three rows and widen the search box to 300 pixels.
    void addControls(BarRow row, const QList<BarControl> &controls);
    // Binds the bar's widgets to the Controllers group; the first call makes the binder, later calls
    // do nothing. Run from the tool's setupInterface.
    void bindSettings();
    SettingsGroup &settings() const { return m_settings; }
    // The binder (nullptr before bindSettings).
    SettingsIO *settingsIO() const { return m_io; }

    // Widgets from the settings (binding first when needed), then the Regex and Adv Search rules.
    void setupInterface();
    // Clears only the edit text of the search box.
    void clear_search();
    // While Regex is on, Words is disabled.
    void toggleRegex();
    // With Adv Search and the advanced list search on, the search box is disabled (the term list
    // replaces it); the Adv Search box's tool tip says what the advanced search holds. show (with Adv Search
    // on): this tool's Words, Case and Regex go into the shared group and the advanced search dialog opens.
    void toggleAdvancedSearch(bool show);
    // The dialog's "Apply": with list search on, the dialog's Words, Case and Regex become this tool's; a
    // search text goes into the box's history; the bar is set up again from its settings; and the clicks of
    // Words, Case, Regex and Adv Search are emitted again, so that the other tools take the options over.
    void applyDialogSettings();
    // The tool's dialog: the list-only variant (N-Gram) or the full one. Before the dialog first opens.
    void setAdvancedSearchListOnly(bool listOnly) { m_listOnly = listOnly; }
    // The advanced search dialog, made on first use and kept for the run (modal, 600 by 600).
    DialogAdvancedSearch *advancedSearchDialog();
    // What the advanced search adds to a search now ("" when Adv Search is off), as the Adv Search tip says it.
    QString advancedSearchSummary() const;
    // Words, Case, Regex, the search box and Adv Search together (a word-list corpus is not searched);
    // enabling them lets the Regex and Adv Search rules decide again about Words and the search box.
    void setSearchControlsEnabled(bool enabled);
    // The scroll area around the bar gets the bar's preferred height plus a scroll bar and 6 pixels.
    void updateSizing();
    // Searching: Start disabled, Stop enabled; idle: the reverse.
    void setSearching(bool searching);

    QComboBox *comboBoxSearchTerm = nullptr;
    QPushButton *pushButtonStart = nullptr;
    QPushButton *pushButtonStop = nullptr;
    QCheckBox *checkBoxWords = nullptr;
    QCheckBox *checkBoxCase = nullptr;
    QCheckBox *checkBoxRegex = nullptr;
    QCheckBox *checkBoxAdvSearch = nullptr;

Q_SIGNALS:
    // Start clicked or Return pressed in the search box.
    void signalStart();
    // Stop clicked.
    void signalStop();
    // A bound widget changed and its setting was updated.
    void valueChanged(QWidget *widget);
    // The advanced search dialog has been shown.
    void signalOpenAdvancedSearch();

private:
    void returnPressed();
    void boundValueChanged(QWidget *widget);
    // Lays the bar out in three rows, once.
    void arrangeInRows();
    // The caption label of `control`, a child of the bar; nullptr without caption.
    QWidget *captionFor(const BarControl &control);

    SettingsGroup &m_settings;
    SettingsIO *m_io = nullptr;
    QGridLayout *m_beside = nullptr; // the Beside controls
    int m_besideColumns = 0;
    QHBoxLayout *m_queryRow = nullptr; // the first and third of the three rows (null in the one-row bar)
    QHBoxLayout *m_lowerRow = nullptr;
    int m_lowerRowControls = 0; // LowerRow controls added so far
    DialogAdvancedSearch *m_dialog = nullptr;
    bool m_listOnly = false;
    bool m_applying = false; // applyDialogSettings re-emits the clicks: Adv Search must not open the dialog
};
