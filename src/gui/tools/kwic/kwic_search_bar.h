// The KWIC controls of the search bar (results set, context size, sort option, sort levels, sort style) and their rules.
#pragma once

#include <QObject>

class QComboBox;
class QSpinBox;
class SearchController;
struct KwicControllers;

// Adds the KWIC controls to the shared search bar and lays the bar out in three rows: "Search Query" with
// Words, Case, Regex, "Results Set" and "Context Size"; the search box with Start, Stop and Adv Search; the
// sort option, "Sort 1" to "Sort 3" and the sort style. A child of the controller, GUI thread only. Each
// control is named after its setting in the KWIC Controllers group (not owned); the controller's binder
// stores every edit there at once and announces it through the controller's valueChanged, where the sort
// rules listen (reMapSortBoxes, reMapSortOptions). Rules set the widgets with their signals blocked, so a
// rule never feeds back.
class KwicSearchBar : public QObject {
    Q_OBJECT
public:
    KwicSearchBar(SearchController *controller, KwicControllers &settings);

    // The widgets from the settings, then the sort option's boxes ("Sort to right" gives 1R, 2R, 3R).
    void setupInterface();
    // The results set of the Results Set box: -1 for all hits, else the size of the random sample.
    int resultsSet() const;

    QComboBox *comboBoxRandomSetSize = nullptr;
    QSpinBox *spinBoxContextSize = nullptr;
    QComboBox *comboBoxSortOption = nullptr;
    QComboBox *comboBoxSort1 = nullptr;
    QComboBox *comboBoxSort2 = nullptr;
    QComboBox *comboBoxSort3 = nullptr;
    QComboBox *comboBoxSortStyle = nullptr;

Q_SIGNALS:
    // A control of the bar changed (updateInterface of the tool).
    void signalChanged();

private:
    void layOut();
    void showSettings();
    // The sort option changed: it sets the three boxes (and disables them for "No sort").
    void reMapSortBoxes();
    // A sort box changed: the option follows the boxes ("Sort to right", "Sort to left" or "Custom").
    void reMapSortOptions();

    SearchController *m_controller;
    KwicControllers &m_settings;
};
