// Field tables (stream order) of the Global settings groups.
#include "settings/global_settings.h"

#include <algorithm>

// The platform is chosen at compile time. FontsSettings uses this and defaultFontSize() as member
// initialisers, so each new record starts from them.
QString defaultFontFamily()
{
#ifdef Q_OS_MACOS
    return QStringLiteral("Lucida Grande");
#else
    return QStringLiteral("Segoe UI");
#endif
}

QString defaultFontSize()
{
#ifdef Q_OS_MACOS
    return QStringLiteral("14");
#else
    return QStringLiteral("9");
#endif
}

// Shortens the tables below to one entry per member. The order of the entries is the stream order,
// so a new entry in the middle shifts the ones after it.
#define S(member) LEX_SETTING(member)

const RestoreSettings::FieldTable &RestoreSettings::fields()
{
    // Built once, at the first call, and shared by all records of the type; the returned reference
    // stays valid for later calls. The other fields() functions work the same way.
    static const FieldTable table{S(radioButtonRestoreYes), S(radioButtonRestoreNo)};
    return table;
}
const DirectionSettings::FieldTable &DirectionSettings::fields()
{
    static const FieldTable table{S(radioButtonLTR), S(radioButtonRTL), S(checkBoxArabic)};
    return table;
}
const ColorsSettings::FieldTable &ColorsSettings::fields()
{
    static const FieldTable table{S(labelMainColor),        S(labelTarColor),    S(labelRefColor),
                                  S(labelReadyParentColor), S(labelReadyColor),  S(labelDownloadColor),
                                  S(labelAvailableColor),   S(labelDeleteColor), S(labelTriStateColor)};
    return table;
}
const FilesSettings::FieldTable &FilesSettings::fields()
{
    static const FieldTable table{S(radioButtonFullPath),
                                  S(radioButtonNameOnly),
                                  S(validExtensions),
                                  S(validExtensionsDb),
                                  S(validExtensionsExportDb),
                                  S(radioButtonIgnoreEncodingErrors),
                                  S(radioButtonShowEncodingErrors)};
    return table;
}
const FiltersSettings::FieldTable &FiltersSettings::fields()
{
    static const FieldTable table{S(groupBoxUseFilterWords), S(radioButtonUseFilterWords),
                                  S(radioButtonHideFilterWords), S(lineEditFilterWordsPath), S(filterWords)};
    return table;
}
// With filterWords holding only "the", "use" shows "the" and hides "The", while "hide" does the
// reverse.
bool FiltersSettings::shows(const QString &form) const
{
    if (!groupBoxUseFilterWords)
        return true;
    // Tested before "hide", so "use" wins if both flags are set; shows_any() keeps the same
    // precedence.
    if (radioButtonUseFilterWords)
        return filterWords.contains(form);
    if (radioButtonHideFilterWords)
        return !filterWords.contains(form);
    // The filter is on but neither mode is chosen, so it has no effect.
    return true;
}
bool FiltersSettings::shows_any(const QStringList &forms) const
{
    // Covers both cases in which shows() lets every form through: the filter is off, or it is on
    // without a mode.
    if (!groupBoxUseFilterWords || (!radioButtonUseFilterWords && !radioButtonHideFilterWords))
        return true;
    // For the row {the, cat} and the filter word "the" this is true: "use" keeps the row and
    // "hide" drops it. An empty row gives false, so "use" drops it and "hide" keeps it.
    const bool anyListed =
        std::any_of(forms.cbegin(), forms.cend(), [this](const QString &form) { return filterWords.contains(form); });
    // At least one mode is set by now, so not "use" means "hide".
    return radioButtonUseFilterWords ? anyListed : !anyListed;
}
const FontsSettings::FieldTable &FontsSettings::fields()
{
    static const FieldTable table{S(comboBoxFontType), S(comboBoxFontSize), S(checkBoxFontBold),
                                  S(textEditFontExample)};
    return table;
}
const StatisticsSettings::FieldTable &StatisticsSettings::fields()
{
    static const FieldTable table{S(spinBoxNormFreq), S(spinBoxFloatPrecision)};
    return table;
}
const WildcardsSettings::FieldTable &WildcardsSettings::fields()
{
    static const FieldTable table{
        S(lineEditAnyOneChar), S(lineEditZeroMoreChars), S(lineEditOneMoreChars), S(lineEditAlternatives),
        S(lineEditOr),         S(lineEditEscape),        S(lineEditHeadword)};
    return table;
}
const TagsSettings::FieldTable &TagsSettings::fields()
{
    static const FieldTable table{S(comboBoxListTypes), S(comboBoxListType)};
    return table;
}
const GeneralSettings::FieldTable &GeneralSettings::fields()
{
    // floatPrecision is a field apart from spinBoxFloatPrecision of StatisticsSettings, though
    // both start at 3.
    static const FieldTable table{S(currentGlobalSettingIndex),
                                  S(currentToolSettingIndex),
                                  S(comboBoxFileType),
                                  S(confirmClose),
                                  S(floatPrecision),
                                  S(tabIndex),
                                  S(activeCorpusFileID),
                                  S(tokenDefinition)};
    return table;
}
const CorpusSettings::FieldTable &CorpusSettings::fields()
{
    static const FieldTable table{S(corpusDefaultName), S(corpusPath)};
    return table;
}
const GlobalControllers::FieldTable &GlobalControllers::fields()
{
    // AdvSettings has the same group name and the same three check box names, but it is not in
    // streamGroups(), so the two do not meet in the stream.
    static const FieldTable table{S(comboBoxSearchTerm), S(checkBoxWords), S(checkBoxCase), S(checkBoxRegex)};
    return table;
}
// The pointers lead into this object's own members, so they must not outlive it, and changes made
// through them change these settings.
std::vector<SettingsGroup *> GlobalSettings::streamGroups()
{
    return {&restore,    &direction, &colors, &files,   &filters,    &fonts,
            &statistics, &wildcards, &tags,   &general, &controllers};
}

// Must name the same groups in the same order as the overload above, or the stream order would
// depend on whether the settings are const.
std::vector<const SettingsGroup *> GlobalSettings::streamGroups() const
{
    return {&restore,    &direction, &colors, &files,   &filters,    &fonts,
            &statistics, &wildcards, &tags,   &general, &controllers};
}
