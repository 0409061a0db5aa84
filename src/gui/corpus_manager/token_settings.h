// The "Token Definition Settings" dialog: definition mode pages, class groups, text filters and the test area.
#pragma once

#include "settings/settings_group.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class SettingsIO;
struct Tokens;

// Edits the `Tokens` group live on the GUI thread: every widget change goes through the binder
// into the group, and `tokenDefinition` is rebuilt from the group after each one. The group must
// outlive the dialog. "Reset" brings back the values the group had when the dialog was set up.
class TokenSettings : public QDialog {
    Q_OBJECT
public:
    explicit TokenSettings(Tokens &tokens, QWidget *parent = nullptr);

    // (Re)creates the binder over the dialog, shows the group's values and takes the snapshot.
    void setup();
    // The "Test" button: filters the testing text and lists the token counts, or warns.
    void test_tokens();
    // The "Reset" button: the snapshot back into the group, then setup().
    void reset();

    Tokens &tokens() const { return m_tokens; }

    QRadioButton *radioButtonTypeCharacterClasses = nullptr;
    QRadioButton *radioButtonTypeUserDefined = nullptr;
    QRadioButton *radioButtonTypeRegex = nullptr;
    QStackedWidget *stackedWidgetTokenDefinition = nullptr;
    QPlainTextEdit *plainTextEditUserDefChars = nullptr;
    QPlainTextEdit *plainTextEditRegex = nullptr;
    QGroupBox *groupBoxLetters = nullptr;
    QGroupBox *groupBoxNumbers = nullptr;
    QGroupBox *groupBoxReplaceNumbers = nullptr;
    QComboBox *comboBoxNumRepChar = nullptr;
    QGroupBox *groupBoxUnicodePunc = nullptr;
    QGroupBox *groupBoxCustomPunc = nullptr;
    QGroupBox *groupBoxMarks = nullptr;
    QGroupBox *groupBoxSymbols = nullptr;
    QGroupBox *groupBoxUserAppendChar = nullptr;
    QPlainTextEdit *plainTextEditUserAppendChars = nullptr;
    QGroupBox *groupBoxIgnoreHeader = nullptr;
    QGroupBox *groupBoxIgnoreFooter = nullptr;
    QGroupBox *groupBoxIgnoreNonEmbedTags = nullptr;
    QGroupBox *groupBoxIgnoreEmbedTags = nullptr;
    QLineEdit *lineEditCurrentDefinition = nullptr; // shows `tokenDefinition` (read-only, not a setting)
    QCheckBox *checkBoxWordBreaks = nullptr;
    QPlainTextEdit *plainTextEditTestingArea = nullptr;
    QPushButton *pushButtonTest = nullptr;
    QListWidget *listWidgetTestingResults = nullptr;
    QPushButton *pushButtonReset = nullptr;
    QPushButton *pushButtonApply = nullptr;

Q_SIGNALS:
    // "Apply": the text is "tokens".
    void updateSettings(const QString &which);
    // Emitted by the binder after a widget changed its setting.
    void valueChanged(QWidget *child);

private:
    // tokenDefinition from the group, the shown page and which editors are enabled.
    void updateValues();

    Tokens &m_tokens;
    QPointer<SettingsIO> m_binder;
    SettingsSnapshot m_snapshot;
};
