// The nine pages of the global settings dialog, each a settings page over one Global settings group.
#pragma once

#include "dialogs/settings_page.h"
#include "settings/global_settings.h"

#include <QMap>

class ListWidgetCheckable;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTextEdit;

// The pages share the dialog's lifetime and the GUI thread; each edits its group of the process's settings store
// (not owned) at once. The names of the page classes are those of the dialog's categories; the namespace keeps them
// apart from the settings records of the same names.
namespace global_prefs {

// "Colors": a swatch per colour with its "Edit" button (the swatch is named after the setting, the button the same
// with "pushButton" for "label").
class ColorSettings : public SettingsPage {
    Q_OBJECT
public:
    explicit ColorSettings(ColorsSettings &colors, QWidget *parent = nullptr);

    // Opens the colour chooser at the colour of `setting`; the chosen colour, or the current one when the chooser is
    // cancelled, is stored as "#rrggbb" (lower case) and fills the swatch.
    void editColor(const QString &setting);
    QLabel *swatch(const QString &setting) const { return m_swatches.value(setting); }

protected:
    void updateInterface() override;

private:
    QMap<QString, QLabel *> m_swatches;
};

// "Files": path view, the corpus file types (a check list of every supported extension) and the decoding error mode.
class FileSettings : public SettingsPage {
    Q_OBJECT
public:
    explicit FileSettings(FilesSettings &files, QWidget *parent = nullptr);

    ListWidgetCheckable *validExtensions = nullptr;

protected:
    // The ticks follow validExtensions.
    void loadChoices() override;

private:
    FilesSettings &m_files;
};

// "Fonts": family, size, bold and the sample text drawn in them.
class FontSettings : public SettingsPage {
    Q_OBJECT
public:
    explicit FontSettings(FontsSettings &fonts, QWidget *parent = nullptr);

    QFontComboBox *comboBoxFontType = nullptr;
    QComboBox *comboBoxFontSize = nullptr;
    QCheckBox *checkBoxFontBold = nullptr;
    QTextEdit *textEditFontExample = nullptr;

protected:
    void updateInterface() override { renderSample(); }

private:
    // The sample in the stored family, size and weight.
    void renderSample();

    FontsSettings &m_fonts;
};

// "Language Direction".
class DirectionSettings : public SettingsPage {
    Q_OBJECT
public:
    explicit DirectionSettings(::DirectionSettings &direction, QWidget *parent = nullptr);
};

// "Restore Settings": whether the next start restores this run's settings.
class RestoreSettings : public SettingsPage {
    Q_OBJECT
public:
    explicit RestoreSettings(::RestoreSettings &restore, QWidget *parent = nullptr);
};

// "Searches": the query language's wildcard characters, read-only; no Reset.
class SearchSettings : public SettingsPage {
    Q_OBJECT
public:
    explicit SearchSettings(WildcardsSettings &wildcards, QWidget *parent = nullptr);
};

// "Statistics": normalisation multiplier and floating-point precision.
class StatSettings : public SettingsPage {
    Q_OBJECT
public:
    explicit StatSettings(StatisticsSettings &statistics, QWidget *parent = nullptr);
};

// "Tags": the display type offered for all tools.
class TagSettings : public SettingsPage {
    Q_OBJECT
public:
    explicit TagSettings(TagsSettings &tags, QWidget *parent = nullptr);

    QComboBox *comboBoxListType = nullptr;
    QPushButton *pushButtonChangeTagDisplay = nullptr;

Q_SIGNALS:
    // "Set for all tools": the chosen display type.
    void changeTagDisplay(const QString &value);

protected:
    // The list types of the target corpus in display form; an empty choice becomes the first of them.
    void loadChoices() override;

private:
    TagsSettings &m_tags;
};

// "Tool Filters": the word filter of the frequency tools and its word-list file.
class FilterSettings : public SettingsPage {
    Q_OBJECT
public:
    explicit FilterSettings(FiltersSettings &filters, const FilesSettings &files, QWidget *parent = nullptr);

    // "Add File": asks for a filter list and adds its words (warnings on cancel and on a read failure).
    void addFile();
    // Adds the words of the filter list at `path` to the set and shows its path or name; a read failure empties the
    // field and the set and warns.
    void addFilterFile(const QString &path);
    // "Preview": the filter preview dialog over the current set (modal).
    void preview();
    // "Clear": no file, no words.
    void clear();

    QGroupBox *groupBoxUseFilterWords = nullptr;
    QLineEdit *lineEditFilterWordsPath = nullptr;

private:
    FiltersSettings &m_filters;
    const FilesSettings &m_files;
};

} // namespace global_prefs
