// The advanced search dialog: the search query list, the context search and the SQL (metadata) search.
#pragma once

#include <QDialog>

class ListWidgetDragDropTerms;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class SettingsGroup;
class SettingsIO;

// Two variants: the full dialog (the three groups) and the list-only dialog (the search query list alone, for
// the N-Gram tool). Every widget is named after its setting of the shared advanced-search group and bound to it
// (SettingsIO), so each edit reaches the group at once and every tool's dialog shows the same lists. One instance
// per tool controller, kept for the run; GUI thread only. "Apply" emits signalClosed and closes the dialog; the
// dialog itself checks nothing (the search start and the engines do).
class DialogAdvancedSearch : public QDialog {
    Q_OBJECT
public:
    enum class Variant { Full, ListOnly };

    DialogAdvancedSearch(Variant variant, SettingsGroup &settings, QWidget *parent = nullptr);
    ~DialogAdvancedSearch() override;

    Variant variant() const { return m_variant; }
    // The shared group (tools read groupBoxListSearch from it) and its binder.
    SettingsIO *settingsIO() const { return m_io; }

    // Reloads every widget from the group, makes the search list's "Add" the default button and sets the
    // dialog's font from the global font settings.
    void setupInterface();
    // Reapplies the global font.
    void updateSizing();
    // Trims `text` and, when something is left, adds it to `list` as one term (the entry line keeps its text).
    static void add_value(ListWidgetDragDropTerms *list, const QString &text);

    // "Search Query List"
    QGroupBox *groupBoxListSearch = nullptr;
    QLineEdit *lineEditAddSearchItem = nullptr;
    QCheckBox *checkBoxWords = nullptr;
    QCheckBox *checkBoxCase = nullptr;
    QCheckBox *checkBoxRegex = nullptr;
    QPushButton *pushButtonAddSearchItem = nullptr;
    QPushButton *pushButtonClearSearchItems = nullptr;
    ListWidgetDragDropTerms *listWidgetSearchTerms = nullptr;
    // "Context Search" (full dialog only; null in the list-only dialog)
    QGroupBox *groupBoxContextSearch = nullptr;
    QCheckBox *checkBoxContextWords = nullptr;
    QCheckBox *checkBoxContextCase = nullptr;
    QCheckBox *checkBoxContextRegex = nullptr;
    QLineEdit *lineEditAddContextItem = nullptr;
    QPushButton *pushButtonAddContextItem = nullptr;
    QRadioButton *radioButtonOR = nullptr;
    QRadioButton *radioButtonAND = nullptr;
    ListWidgetDragDropTerms *listWidgetContextTerms = nullptr;
    QPushButton *pushButtonClearContextItems = nullptr;
    QSpinBox *spinBoxSpanFrom = nullptr;
    QSpinBox *spinBoxSpanTo = nullptr;
    QRadioButton *radioButtonInContext = nullptr;
    QRadioButton *radioButtonNotInContext = nullptr;
    // "SQL Search" (full dialog only)
    QGroupBox *groupBoxSQLSearch = nullptr;
    QLineEdit *lineEditAddSearchSQL = nullptr;
    QPushButton *pushButtonAddSearchSQL = nullptr;
    QPushButton *pushButtonClearSearchSQL = nullptr;
    ListWidgetDragDropTerms *listWidgetSearchSQL = nullptr;
    QPushButton *pushButtonApply = nullptr;

Q_SIGNALS:
    // "Apply" was pressed (emitted before the dialog closes).
    void signalClosed();
    // A bound widget changed and its setting was updated.
    void valueChanged(QWidget *widget);

protected:
    // Enter in the context and SQL entry lines adds to their own list (the default button serves the search list).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildListGroup(QWidget *parent);
    QWidget *buildContextGroup(QWidget *parent);
    QWidget *buildSqlGroup(QWidget *parent);

    Variant m_variant;
    SettingsGroup &m_settings;
    SettingsIO *m_io = nullptr;
};
