// The search bar every searching tool shares: search box, Start and Stop, Words, Case, Regex, Adv Search.
#pragma once

#include <QWidget>
#include <utility>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QPushButton;
class SettingsGroup;
class SettingsIO;

// Lives on the GUI thread, owned by its tool. A SettingsIO binder keeps every widget of the bar whose
// object name is a setting of the tool's Controllers group (not owned) equal to that setting: the
// search box, the four boxes and the tool's own controls in toolControls(). Each edit updates the
// setting and emits valueChanged(widget).
//
// The binder is made by bindSettings() (from the tool's first setupInterface), so a tool creates all
// its controls in its constructor. The binder removes earlier connections of the signals it uses
// (clicked, valueChanged, currentTextChanged/currentIndexChanged, textChanged): a tool reacts to its
// bound controls through valueChanged(widget), or connects to them after bindSettings().
class SearchController : public QWidget {
    Q_OBJECT
public:
    explicit SearchController(SettingsGroup &controllers, QWidget *parent = nullptr);
    ~SearchController() override;

    // The grid right of the standard controls, for the tool's own controls.
    QGridLayout *toolControls() const { return m_toolControls; }
    // A labelled control of a three-row bar; an empty label puts the control alone.
    using LabelledControl = std::pair<QString, QWidget *>;
    // Lays the bar out in three rows: "Search Query" with Words, Case, Regex and `firstRow`; the search box
    // with Start, Stop and Adv Search; `thirdRow` followed by the tool grid. Run once, from the tool's
    // constructor; the widgets stay children of the bar.
    void arrangeInRows(const QList<LabelledControl> &firstRow, const QList<LabelledControl> &thirdRow);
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
    // replaces it). show: open the advanced search dialog (when the tool has one).
    void toggleAdvancedSearch(bool show);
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
    // Adv Search was switched on: the tool opens its advanced search dialog.
    void signalOpenAdvancedSearch();

private:
    void returnPressed();

    void boundValueChanged(QWidget *widget);

    SettingsGroup &m_settings;
    SettingsIO *m_io = nullptr;
    QGridLayout *m_toolControls = nullptr;
};
