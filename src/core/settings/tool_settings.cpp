// Field tables (settings-file order) of the tools' settings groups.
#include "settings/tool_settings.h"

// Builds, for each settings group of the tools, one fixed table that lists the group's members in
// settings-file order. A tool's streamGroups() picks the groups and their order, and the stream
// code then takes one value per setting from them. The file holds no names, so a value finds its
// member by position alone. Adding, removing or moving an entry in a streamed group therefore
// changes how existing settings files are read. The short macro wraps a member in LEX_SETTING,
// except for the chat key, which has its own secret wrapper.
#define S(member) LEX_SETTING(member)

// The table is a function-local static: it is built on the first call, which C++ makes
// thread-safe, and lives until the program ends. Callers can keep the reference, and all instances
// of the group share the one table.
const KwicPreferences::FieldTable &KwicPreferences::fields()
{
    // Several members here are marked "stored only" in the header, yet they must keep their
    // places. Dropping controlsAtTop, for example, would make the read of comboBoxPageSize meet
    // the bool that older files hold there.
    static const FieldTable table{
        S(checkBoxHideFileName),     S(checkBoxHideHit),        S(labelLevelColor1), S(labelLevelColor2),
        S(labelLevelColor3),         S(controlsAtTop),          S(comboBoxPageSize), S(spinBoxFileColumnSize),
        S(comboBoxListTypes),        S(comboBoxListType),       S(checkBoxSortCase), S(checkBoxSortChars),
        S(checkBoxReplaceLineBreak), S(comboBoxLineBreakValue), S(kwicline_breaker), S(lineEditHits)};
    return table;
}

const KwicControllers::FieldTable &KwicControllers::fields()
{
    // The four leading bools take 2 bytes each in the file, a kind byte and a value byte. The kind
    // byte can't reveal a swap between neighbours of one kind: with checkBoxCase and checkBoxRegex
    // exchanged, an old file would still load, but with the two choices crossed.
    static const FieldTable table{S(checkBoxWords),         S(checkBoxCase),       S(checkBoxRegex),
                                  S(checkBoxAdvSearch),     S(comboBoxSort1),      S(comboBoxSort2),
                                  S(comboBoxSort3),         S(comboBoxSortOption), S(comboBoxSortStyle),
                                  S(comboBoxRandomSetSize), S(comboBoxPageSize),   S(comboBoxSearchTerm),
                                  S(spinBoxContextSize)};
    return table;
}

// Plot streams its controllers before its preferences, while the other streamed tools put
// preferences first. PlotSettings::streamGroups() sets that order; the order of the functions here
// has no effect on it.
const PlotControllers::FieldTable &PlotControllers::fields()
{
    static const FieldTable table{S(checkBoxWords),      S(checkBoxCase),         S(checkBoxRegex),
                                  S(checkBoxAdvSearch),  S(comboBoxSearchTerm),   S(checkBoxOverlayPlots),
                                  S(checkBoxPlotInvert), S(colorOverlay),         S(comboBoxRandomSetSize),
                                  S(comboBoxPlotSortBy), S(doubleSpinBoxZoomSize)};
    return table;
}

const PlotPreferences::FieldTable &PlotPreferences::fields()
{
    // The two view-style radio buttons are separate bools, and the table does not tie them
    // together, so code that changes one has to change the other. spinBoxPlotNormWidth is an int
    // of 5 bytes in the file, but doubleSpinBoxRelScalar is a double of 9, kind bytes included.
    static const FieldTable table{S(radioButtonViewStyleTable),
                                  S(radioButtonViewStyleGraphic),
                                  S(spinBoxPlotNormWidth),
                                  S(doubleSpinBoxRelScalar),
                                  S(spinBoxPlotHeight),
                                  S(spinBoxLineWidth),
                                  S(checkBoxShowAll),
                                  S(checkBoxShowStats),
                                  S(checkBoxShowPlots),
                                  S(checkBoxShowHitIDs),
                                  S(checkBoxNormLength),
                                  S(linePointSize),
                                  S(spinBoxBinSize),
                                  S(comboBoxDispersionMeasure)};
    return table;
}

const FileViewPreferences::FieldTable &FileViewPreferences::fields()
{
    // Before a corpus fills them, both members are empty but still take space: 5 bytes for a list
    // with count 0 and 5 for a text with length 0, 10 in all.
    static const FieldTable table{S(comboBoxListTypes), S(comboBoxListType)};
    return table;
}

const FileViewControllers::FieldTable &FileViewControllers::fields()
{
    // With an empty search term this group takes 18 bytes: four bools of 2, one text of 5 and one
    // int of 5.
    static const FieldTable table{S(checkBoxWords),      S(checkBoxCase),           S(checkBoxRegex),
                                  S(comboBoxSearchTerm), S(spinBoxFileHitLocation), S(checkBoxAdvSearch)};
    return table;
}

const ClusterPreferences::FieldTable &ClusterPreferences::fields()
{
    static const FieldTable table{S(checkBoxOnlyTrueClusters), S(checkBoxShowRawValues), S(checkBoxShowNormValues),
                                  S(comboBoxPageSize),         S(comboBoxListTypes),     S(comboBoxListType)};
    return table;
}

const ClusterControllers::FieldTable &ClusterControllers::fields()
{
    // The last entry, spinBoxClusterMaxSize, is stored only. Without it, the int in older files
    // would stay unread, and the next group in the stream would start one value too early.
    static const FieldTable table{S(checkBoxWords),
                                  S(checkBoxCase),
                                  S(checkBoxRegex),
                                  S(checkBoxAdvSearch),
                                  S(comboBoxSearchTerm),
                                  S(spinBoxClusterMinSize),
                                  S(spinBoxClusterMinFreq),
                                  S(spinBoxClusterMinRange),
                                  S(comboBoxClusterSortBy),
                                  S(checkBoxClusterInvert),
                                  S(radioButtonClusterOnLeft),
                                  S(radioButtonClusterOnRight),
                                  S(radioButtonClusterOnLeftRight),
                                  S(spinBoxClusterMaxSize)};
    return table;
}

const NgramPreferences::FieldTable &NgramPreferences::fields()
{
    // checkBoxTreatLC has no widget but comes first, so every later value of the group depends on
    // its place.
    static const FieldTable table{S(checkBoxTreatLC),        S(checkBoxOnlyTrueNgrams), S(checkBoxShowRawValues),
                                  S(checkBoxShowNormValues), S(comboBoxPageSize),       S(comboBoxListTypes),
                                  S(comboBoxListType)};
    return table;
}

const NgramControllers::FieldTable &NgramControllers::fields()
{
    static const FieldTable table{S(checkBoxWords),        S(checkBoxCase),        S(checkBoxRegex),
                                  S(comboBoxSearchTerm),   S(spinBoxNgramSize),    S(spinBoxNgramMinFreq),
                                  S(spinBoxNgramMinRange), S(spinBoxOpenSlotSize), S(comboBoxNgramSortBy),
                                  S(checkBoxNgramInvert),  S(checkBoxAdvSearch)};
    return table;
}

const CollocatePreferences::FieldTable &CollocatePreferences::fields()
{
    // Measures and thresholds are stored as their display texts, not as list indexes, so rewording
    // a choice leaves older files with the old wording. The default threshold "p<0.05 (3.84 with
    // Bonferroni)" is 29 bytes of text and takes 34 in the file, with the kind byte and length.
    static const FieldTable table{S(checkBoxTreatLC),
                                  S(comboBoxProbStat),
                                  S(comboBoxProbStatThreshold),
                                  S(comboBoxEffectStat),
                                  S(comboBoxEffectStatThreshold),
                                  S(checkBoxSortCase),
                                  S(comboBoxPageSize),
                                  S(comboBoxListTypes),
                                  S(comboBoxListType)};
    return table;
}

const CollocateControllers::FieldTable &CollocateControllers::fields()
{
    // The search term comes first here, unlike in the other tools' controllers. SpanFrom and
    // SpanTo are adjacent ints, both 5 by default, so swapping them would exchange the left and
    // right span of older files without a kind mismatch.
    static const FieldTable table{S(comboBoxSearchTerm),      S(checkBoxWords),           S(checkBoxCase),
                                  S(checkBoxRegex),           S(checkBoxAdvSearch),       S(spinBoxCollocateSpanFrom),
                                  S(spinBoxCollocateSpanTo),  S(spinBoxCollocateMinFreq), S(spinBoxCollocateMinRange),
                                  S(comboBoxCollocateSortBy), S(checkBoxCollocateInvert)};
    return table;
}

const WordPreferences::FieldTable &WordPreferences::fields()
{
    static const FieldTable table{S(checkBoxShowRawValues), S(checkBoxShowNormValues), S(comboBoxPageSize),
                                  S(comboBoxListTypes), S(comboBoxListType)};
    return table;
}

const WordControllers::FieldTable &WordControllers::fields()
{
    // KeywordControllers has the same sequence of kinds: three bools, a text, two ints, a text and
    // two bools. Kind bytes alone can't tell the two groups apart; only their place in the stream
    // does.
    static const FieldTable table{S(checkBoxWords),      S(checkBoxCase),       S(checkBoxRegex),
                                  S(comboBoxSearchTerm), S(spinBoxWordMinFreq), S(spinBoxWordMinRange),
                                  S(comboBoxWordSortBy), S(checkBoxWordInvert), S(checkBoxAdvSearch)};
    return table;
}

const KeywordPreferences::FieldTable &KeywordPreferences::fields()
{
    // Each measure is followed directly by its own threshold, which makes four texts in a row.
    // Keep the pairs in this order, as all four have the same kind byte.
    static const FieldTable table{S(checkBoxShowRawValues),   S(checkBoxShowNormValues),
                                  S(comboBoxProbStat),        S(comboBoxProbStatThreshold),
                                  S(comboBoxEffectStat),      S(comboBoxEffectStatThreshold),
                                  S(checkBoxShowNegKeywords), S(comboBoxPageSize),
                                  S(comboBoxListTypes),       S(comboBoxListType)};
    return table;
}

const KeywordControllers::FieldTable &KeywordControllers::fields()
{
    static const FieldTable table{S(checkBoxWords),         S(checkBoxCase),          S(checkBoxRegex),
                                  S(comboBoxSearchTerm),    S(spinBoxKeywordMinFreq), S(spinBoxKeywordMinRange),
                                  S(comboBoxKeywordSortBy), S(checkBoxKeywordInvert), S(checkBoxAdvSearch)};
    return table;
}

const WordcloudControllers::FieldTable &WordcloudControllers::fields()
{
    // WordcloudSettings::streamGroups() returns an empty list, so neither this table nor the
    // preferences table below affects the layout of settings files. Returning the groups there
    // would add their values to the stream and shift those of any group after them.
    static const FieldTable table{S(comboBoxSource),
                                  S(spinBoxWidth),
                                  S(spinBoxHeight),
                                  S(spinBoxMaxWords),
                                  S(checkBoxUseRepeat),
                                  S(fontComboBox),
                                  S(spinBoxFontMinSize),
                                  S(spinBoxFontMaxSize),
                                  S(comboBoxScalingFactor),
                                  S(checkBoxUseLogScaling),
                                  S(doubleSpinBoxHVRatio),
                                  S(checkBoxAllowSqueezing),
                                  S(radioButtonUseThemeColors),
                                  S(radioButtonUseTextColors),
                                  S(radioButtonUseMaskColors),
                                  S(comboBoxColorTheme),
                                  S(comboBoxColorRange),
                                  S(labelTextColorSetting),
                                  S(labelBackgroundColorSetting),
                                  S(checkBoxIsTransparent),
                                  S(checkBoxUseMask),
                                  S(comboBoxMaskName),
                                  S(comboBoxLabel),
                                  S(comboBoxValue),
                                  S(textEditScratchPad),
                                  S(lineEditSearch),
                                  S(lineEdit)};
    return table;
}

const WordcloudPreferences::FieldTable &WordcloudPreferences::fields()
{
    static const FieldTable table{S(checkBoxShowColorPerceptionallySequential),
                                  S(checkBoxShowColorSequential),
                                  S(checkBoxShowColorQualitative),
                                  S(checkBoxShowMasksDefault),
                                  S(checkBoxShowMasksRegular),
                                  S(checkBoxShowMasksBrands),
                                  S(checkBoxShowMasksSolid),
                                  S(colormap_type),
                                  S(mask_type)};
    return table;
}

const ChatAIPreferences::FieldTable &ChatAIPreferences::fields()
{
    // The key needs the secret wrapper: a plain S() entry would be written like any other text and
    // put the key into the file. It still holds its position as an empty text of 5 bytes, so
    // comboBoxModel stays the third value.
    static const FieldTable table{S(checkBoxShowAPIWarning), LEX_SECRET_SETTING(lineEditOpenAIKey), S(comboBoxModel),
                                  S(textEditSystemPrompt)};
    return table;
}

// Gives a new ChatAIControllers its initial comboBoxModels; loading a settings file then replaces
// the whole list. The first name is also the default of comboBoxModel and comboBoxModelsTest
// there, so change those together with it.
QStringList defaultChatModels()
{
    return {QStringLiteral("gpt-4o-2024-05-13"),
            QStringLiteral("gpt-4o"),
            QStringLiteral("gpt-3.5-turbo-16k"),
            QStringLiteral("gpt-4"),
            QStringLiteral("gpt-4-0613"),
            QStringLiteral("gpt-4-turbo-2024-04-09"),
            QStringLiteral("gpt-3.5-turbo-1106"),
            QStringLiteral("gpt-4-turbo"),
            QStringLiteral("gpt-3.5-turbo-instruct-0914"),
            QStringLiteral("gpt-3.5-turbo-instruct"),
            QStringLiteral("gpt-3.5-turbo"),
            QStringLiteral("gpt-3.5-turbo-0301"),
            QStringLiteral("gpt-4-1106-preview"),
            QStringLiteral("gpt-4-0125-preview"),
            QStringLiteral("gpt-3.5-turbo-0125"),
            QStringLiteral("gpt-4-turbo-preview"),
            QStringLiteral("gpt-3.5-turbo-0613"),
            QStringLiteral("gpt-4-1106-vision-preview"),
            QStringLiteral("gpt-4-vision-preview"),
            QStringLiteral("gpt-3.5-turbo-16k-0613")};
}

// ChatAISettings::streamGroups() leaves this group out, so saving does not write the address and
// loading does not change it.
const ChatAIService::FieldTable &ChatAIService::fields()
{
    static const FieldTable table{S(lineEditServiceAddress)};
    return table;
}

const ChatAIControllers::FieldTable &ChatAIControllers::fields()
{
    // spinBoxTemp is a double despite its name, so it is stored as a real. comboBoxCustomPrompts
    // is a map: its default single entry, "None" with an empty text, takes 17 bytes, made of 1 for
    // the kind, 4 for the count, 8 for the key and 4 for the empty value.
    static const FieldTable table{S(radioButtonContextRemove),
                                  S(radioButtonContextRolling),
                                  S(comboBoxModel),
                                  S(checkBoxIncLegacy),
                                  S(textEdit),
                                  S(checkBoxMaxTokens),
                                  S(spinBoxMaxTokens),
                                  S(spinBoxTemp),
                                  S(checkBoxStreamResponse),
                                  S(comboBoxModels),
                                  S(comboBoxModelsTest),
                                  S(legacy_models),
                                  S(comboBoxSources),
                                  S(checkBoxUseSource),
                                  S(comboBoxSource),
                                  S(comboBoxCustomPrompt),
                                  S(comboBoxCustomPrompts)};
    return table;
}
