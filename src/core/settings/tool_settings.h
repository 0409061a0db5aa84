// The settings groups of the ten tools (each tool's Preferences and Controllers) with their defaults.
//
// Each tool owns one <Tool>Settings bundle inside the SettingsStore; its Controllers group is bound to
// the tool's search bar and its Preferences group to the tool's settings page. Members are named after
// the widgets that edit them. streamGroups() gives the tool's groups in settings-file order.
#pragma once

#include "settings/settings_group.h"

// ---- KWIC --------------------------------------------------------------------------------------

struct KwicPreferences : SettingsRecord<KwicPreferences> {
    static constexpr const char *kGroupName = "Preferences";
    bool checkBoxHideFileName = false;                          // "Hide file names in display"
    bool checkBoxHideHit = false;                               // "Hide search term in display"
    QString labelLevelColor1 = QStringLiteral("#ff0000");       // level-1 sort column colour
    QString labelLevelColor2 = QStringLiteral("#00bb00");       // level-2 sort column colour
    QString labelLevelColor3 = QStringLiteral("#c11ac1");       // level-3 sort column colour
    bool controlsAtTop = false;                                 // stored only
    QString comboBoxPageSize = QStringLiteral("100 hits");      // page size of the results
    int spinBoxFileColumnSize = 100;                            // "File name column width" (0 to 1000)
    QStringList comboBoxListTypes;                              // list types of the loaded corpus
    QString comboBoxListType;                                   // "Display Type"
    bool checkBoxSortCase = false;                              // stored only
    bool checkBoxSortChars = true;                              // stored only
    bool checkBoxReplaceLineBreak = true;                       // stored only
    QString comboBoxLineBreakValue = QStringLiteral("<space>"); // stored only
    QString kwicline_breaker = QStringLiteral("^S\\d|^UNK");    // stored only
    int lineEditHits = 0;                                       // stored only
    static const FieldTable &fields();
};

struct KwicControllers : SettingsRecord<KwicControllers> {
    static constexpr const char *kGroupName = "Controllers";
    bool checkBoxWords = true;                                    // "Words"
    bool checkBoxCase = false;                                    // "Case"
    bool checkBoxRegex = false;                                   // "Regex"
    bool checkBoxAdvSearch = false;                               // "Adv Search"
    QString comboBoxSort1 = QStringLiteral("R0");                 // "Sort 1"
    QString comboBoxSort2 = QStringLiteral("R1");                 // "Sort 2"
    QString comboBoxSort3 = QStringLiteral("R2");                 // "Sort 3"
    QString comboBoxSortOption = QStringLiteral("Sort to right"); // sort option
    QString comboBoxSortStyle = QStringLiteral("Order by freq");  // sort style
    QString comboBoxRandomSetSize = QStringLiteral("All hits");   // "Results Set"
    QString comboBoxPageSize;                                     // stored only
    QString comboBoxSearchTerm;                                   // the search box
    int spinBoxContextSize = 10;                                  // "Context Size" (0 to 25)
    static const FieldTable &fields();
};

struct KwicSettings {
    KwicPreferences preferences;
    KwicControllers controllers;
    std::vector<SettingsGroup *> streamGroups() { return {&preferences, &controllers}; }
};

// ---- Plot --------------------------------------------------------------------------------------

struct PlotControllers : SettingsRecord<PlotControllers> {
    static constexpr const char *kGroupName = "Controllers";
    bool checkBoxWords = true;                                  // "Words"
    bool checkBoxCase = false;                                  // "Case"
    bool checkBoxRegex = false;                                 // "Regex"
    bool checkBoxAdvSearch = false;                             // "Adv Search"
    QString comboBoxSearchTerm;                                 // the search box
    bool checkBoxOverlayPlots = false;                          // "Overlay"
    bool checkBoxPlotInvert = false;                            // "Invert Order"
    QString colorOverlay = QStringLiteral("#3773ff");           // "Color" button
    QString comboBoxRandomSetSize = QStringLiteral("All hits"); // "Results Set"
    QString comboBoxPlotSortBy = QStringLiteral("Dispersion");  // "Sort by"
    double doubleSpinBoxZoomSize = 1.0;                         // "Plot Zoom" (0.01 to 10.00)
    static const FieldTable &fields();
};

struct PlotPreferences : SettingsRecord<PlotPreferences> {
    static constexpr const char *kGroupName = "Preferences";
    bool radioButtonViewStyleTable = true;                              // "Table view"
    bool radioButtonViewStyleGraphic = false;                           // "Graphic view"
    int spinBoxPlotNormWidth = 300;                                     // "Normalized plot width"
    double doubleSpinBoxRelScalar = 1.0;                                // "Relative plot width scalar"
    int spinBoxPlotHeight = 40;                                         // "Table view plot height"
    int spinBoxLineWidth = 1;                                           // "Plot line width"
    bool checkBoxShowAll = false;                                       // "Show files with no hits"
    bool checkBoxShowStats = true;                                      // no widget; gap between graphic blocks
    bool checkBoxShowPlots = true;                                      // "Show plots"
    bool checkBoxShowHitIDs = false;                                    // "Show hit ids"
    bool checkBoxNormLength = true;                                     // "Normalize plots"
    int linePointSize = 6;                                              // no widget; font size of hit numbers
    int spinBoxBinSize = 10;                                            // "Dispersion bin size"
    QString comboBoxDispersionMeasure = QStringLiteral("Juilland's D"); // "Dispersion measure"
    static const FieldTable &fields();
};

struct PlotSettings {
    PlotControllers controllers;
    PlotPreferences preferences;
    std::vector<SettingsGroup *> streamGroups() { return {&controllers, &preferences}; }
};

// ---- File View ---------------------------------------------------------------------------------

struct FileViewPreferences : SettingsRecord<FileViewPreferences> {
    static constexpr const char *kGroupName = "Preferences";
    QStringList comboBoxListTypes; // list types of the loaded corpus
    QString comboBoxListType;      // "Display Type"
    static const FieldTable &fields();
};

struct FileViewControllers : SettingsRecord<FileViewControllers> {
    static constexpr const char *kGroupName = "Controllers";
    bool checkBoxWords = true;      // "Words"
    bool checkBoxCase = false;      // "Case"
    bool checkBoxRegex = false;     // "Regex"
    QString comboBoxSearchTerm;     // the search box
    int spinBoxFileHitLocation = 0; // "Hit Location", 1-based; 0 = no current hit
    bool checkBoxAdvSearch = false; // "Adv Search"
    static const FieldTable &fields();
};

struct FileViewSettings {
    FileViewPreferences preferences;
    FileViewControllers controllers;
    std::vector<SettingsGroup *> streamGroups() { return {&preferences, &controllers}; }
};

// ---- Cluster -----------------------------------------------------------------------------------

struct ClusterPreferences : SettingsRecord<ClusterPreferences> {
    static constexpr const char *kGroupName = "Preferences";
    bool checkBoxOnlyTrueClusters = false;                 // "Only include clusters with whitespace separators"
    bool checkBoxShowRawValues = true;                     // "Show raw values"
    bool checkBoxShowNormValues = false;                   // "Show normalized values"
    QString comboBoxPageSize = QStringLiteral("100 hits"); // page size
    QStringList comboBoxListTypes;                         // list types of the loaded corpus
    QString comboBoxListType;                              // "Display Type"
    static const FieldTable &fields();
};

struct ClusterControllers : SettingsRecord<ClusterControllers> {
    static constexpr const char *kGroupName = "Controllers";
    bool checkBoxWords = true;                                   // "Words"
    bool checkBoxCase = false;                                   // "Case"
    bool checkBoxRegex = false;                                  // "Regex"
    bool checkBoxAdvSearch = false;                              // "Adv Search"
    QString comboBoxSearchTerm;                                  // the search box
    int spinBoxClusterMinSize = 2;                               // "Cluster Size" (1 to 25)
    int spinBoxClusterMinFreq = 1;                               // "Min. Freq" (1 to 9999)
    int spinBoxClusterMinRange = 1;                              // "Min. Range" (1 to 99999)
    QString comboBoxClusterSortBy = QStringLiteral("Frequency"); // "Sort by"
    bool checkBoxClusterInvert = false;                          // "Invert Order"
    bool radioButtonClusterOnLeft = true;                        // "On Left"
    bool radioButtonClusterOnRight = false;                      // "On Right"
    bool radioButtonClusterOnLeftRight = false;                  // "On Left/Right"
    int spinBoxClusterMaxSize = 2;                               // stored only
    static const FieldTable &fields();
};

struct ClusterSettings {
    ClusterPreferences preferences;
    ClusterControllers controllers;
    std::vector<SettingsGroup *> streamGroups() { return {&preferences, &controllers}; }
};

// ---- N-Gram ------------------------------------------------------------------------------------

struct NgramPreferences : SettingsRecord<NgramPreferences> {
    static constexpr const char *kGroupName = "Preferences";
    bool checkBoxTreatLC = true;                           // no widget; stored only
    bool checkBoxOnlyTrueNgrams = false;                   // "Only include ngrams with whitespace separators"
    bool checkBoxShowRawValues = true;                     // "Show raw values"
    bool checkBoxShowNormValues = false;                   // "Show normalized values"
    QString comboBoxPageSize = QStringLiteral("100 hits"); // the paging bar
    QStringList comboBoxListTypes;                         // set from the corpus
    QString comboBoxListType;                              // "Display Type"
    static const FieldTable &fields();
};

struct NgramControllers : SettingsRecord<NgramControllers> {
    static constexpr const char *kGroupName = "Controllers";
    bool checkBoxWords = true;                                 // "Words"
    bool checkBoxCase = false;                                 // "Case"
    bool checkBoxRegex = false;                                // "Regex"
    QString comboBoxSearchTerm;                                // search box
    int spinBoxNgramSize = 2;                                  // "N-Gram Size" (1 to 25)
    int spinBoxNgramMinFreq = 1;                               // "Min. Freq" (1 to 9999)
    int spinBoxNgramMinRange = 1;                              // "Min. Range" (1 to 99999)
    int spinBoxOpenSlotSize = 0;                               // "Open Slots" (0 to 10)
    QString comboBoxNgramSortBy = QStringLiteral("Frequency"); // "Sort by"
    bool checkBoxNgramInvert = false;                          // "Invert Order"
    bool checkBoxAdvSearch = false;                            // "Adv Search"
    static const FieldTable &fields();
};

struct NgramSettings {
    NgramPreferences preferences;
    NgramControllers controllers;
    std::vector<SettingsGroup *> streamGroups() { return {&preferences, &controllers}; }
};

// ---- Collocate ---------------------------------------------------------------------------------

struct CollocatePreferences : SettingsRecord<CollocatePreferences> {
    static constexpr const char *kGroupName = "Preferences";
    bool checkBoxTreatLC = true;                                 // no widget; passed to the engine as make_lowercase
    QString comboBoxProbStat = QStringLiteral("Log-Likelihood"); // "Likelihood Measure"
    QString comboBoxProbStatThreshold = QStringLiteral("p<0.05 (3.84 with Bonferroni)"); // its "Threshold"
    QString comboBoxEffectStat = QStringLiteral("MI");                                   // "Effect Size Measure"
    QString comboBoxEffectStatThreshold = QStringLiteral("All values");                  // its "Threshold"
    bool checkBoxSortCase = true;                                                        // no widget; stored only
    QString comboBoxPageSize = QStringLiteral("100 hits");                               // the paging bar
    QStringList comboBoxListTypes;                                                       // set from the corpus
    QString comboBoxListType;                                                            // "Display Type"
    static const FieldTable &fields();
};

struct CollocateControllers : SettingsRecord<CollocateControllers> {
    static constexpr const char *kGroupName = "Controllers";
    QString comboBoxSearchTerm;                                     // search box
    bool checkBoxWords = true;                                      // "Words"
    bool checkBoxCase = false;                                      // "Case"
    bool checkBoxRegex = false;                                     // "Regex"
    bool checkBoxAdvSearch = false;                                 // "Adv Search"
    int spinBoxCollocateSpanFrom = 5;                               // "From" (0 to 25, L)
    int spinBoxCollocateSpanTo = 5;                                 // "To" (0 to 25, R)
    int spinBoxCollocateMinFreq = 1;                                // "Min. Freq" (1 to 99)
    int spinBoxCollocateMinRange = 1;                               // "Min. Range" (1 to 99999)
    QString comboBoxCollocateSortBy = QStringLiteral("Likelihood"); // "Sort by"
    bool checkBoxCollocateInvert = false;                           // "Invert Order"
    static const FieldTable &fields();
};

struct CollocateSettings {
    CollocatePreferences preferences;
    CollocateControllers controllers;
    std::vector<SettingsGroup *> streamGroups() { return {&preferences, &controllers}; }
};

// ---- Word --------------------------------------------------------------------------------------

struct WordPreferences : SettingsRecord<WordPreferences> {
    static constexpr const char *kGroupName = "Preferences";
    bool checkBoxShowRawValues = true;                     // "Show raw values"
    bool checkBoxShowNormValues = false;                   // "Show normalized values"
    QString comboBoxPageSize = QStringLiteral("100 hits"); // the paging bar
    QStringList comboBoxListTypes;                         // set from the corpus
    QString comboBoxListType;                              // "Display Type", display form (Type+POS)
    static const FieldTable &fields();
};

struct WordControllers : SettingsRecord<WordControllers> {
    static constexpr const char *kGroupName = "Controllers";
    bool checkBoxWords = true;                                // "Words"
    bool checkBoxCase = false;                                // "Case"
    bool checkBoxRegex = false;                               // "Regex"
    QString comboBoxSearchTerm;                               // search box
    int spinBoxWordMinFreq = 1;                               // "Min. Freq" (1 to 9999)
    int spinBoxWordMinRange = 1;                              // "Min. Range" (1 to 99999)
    QString comboBoxWordSortBy = QStringLiteral("Frequency"); // "Sort by"
    bool checkBoxWordInvert = false;                          // "Invert Order"
    bool checkBoxAdvSearch = false;                           // "Adv Search"
    static const FieldTable &fields();
};

struct WordSettings {
    WordPreferences preferences;
    WordControllers controllers;
    std::vector<SettingsGroup *> streamGroups() { return {&preferences, &controllers}; }
};

// ---- Keyword -----------------------------------------------------------------------------------

struct KeywordPreferences : SettingsRecord<KeywordPreferences> {
    static constexpr const char *kGroupName = "Preferences";
    bool checkBoxShowRawValues = true;                                                   // "Show raw values"
    bool checkBoxShowNormValues = false;                                                 // "Show normalized values"
    QString comboBoxProbStat = QStringLiteral("Log-Likelihood (4-term)");                // "Likelihood Measure"
    QString comboBoxProbStatThreshold = QStringLiteral("p<0.05 (3.84 with Bonferroni)"); // its "Threshold"
    QString comboBoxEffectStat = QStringLiteral("Dice");                                 // "Effect Size Measure"
    QString comboBoxEffectStatThreshold = QStringLiteral("All values");                  // its "Threshold"
    bool checkBoxShowNegKeywords = false;                                                // "Show negative keywords"
    QString comboBoxPageSize = QStringLiteral("100 hits");                               // the paging bar
    QStringList comboBoxListTypes;                                                       // set from the corpus
    QString comboBoxListType;                                                            // "Display Type"
    static const FieldTable &fields();
};

struct KeywordControllers : SettingsRecord<KeywordControllers> {
    static constexpr const char *kGroupName = "Controllers";
    bool checkBoxWords = true;                                    // "Words"
    bool checkBoxCase = false;                                    // "Case"
    bool checkBoxRegex = false;                                   // "Regex"
    QString comboBoxSearchTerm;                                   // search box
    int spinBoxKeywordMinFreq = 1;                                // "Min. Freq" (1 to 9999)
    int spinBoxKeywordMinRange = 1;                               // "Min. Range" (1 to 99999)
    QString comboBoxKeywordSortBy = QStringLiteral("Likelihood"); // "Sort by"
    bool checkBoxKeywordInvert = false;                           // "Invert Order"
    bool checkBoxAdvSearch = false;                               // "Adv Search"
    static const FieldTable &fields();
};

struct KeywordSettings {
    KeywordPreferences preferences;
    KeywordControllers controllers;
    std::vector<SettingsGroup *> streamGroups() { return {&preferences, &controllers}; }
};

// ---- Wordcloud (not part of the settings stream; defaults at every start) -----------------------

struct WordcloudControllers : SettingsRecord<WordcloudControllers> {
    static constexpr const char *kGroupName = "Controllers";
    QString comboBoxSource = QStringLiteral("Scratchpad");                      // source of the words
    int spinBoxWidth = 600;                                                     // "Width" (0 to 9999)
    int spinBoxHeight = 300;                                                    // "Height" (0 to 9999)
    int spinBoxMaxWords = 200;                                                  // "Max. Words" (0 to 9999)
    bool checkBoxUseRepeat = false;                                             // "Repeat words"
    QString fontComboBox = QStringLiteral("Arial");                             // "Font name"
    int spinBoxFontMinSize = 1;                                                 // "Font Size" "Min." (0 to 99)
    int spinBoxFontMaxSize = 100;                                               // "Font Size" "Max." (0 to 9999)
    QString comboBoxScalingFactor = QStringLiteral("Balanced Freq/Rank (0.5)"); // "Scaling Factor"
    bool checkBoxUseLogScaling = true;                                          // "Log"
    double doubleSpinBoxHVRatio = 1.0;                                          // "H/V Direction Ratio" (0.0 to 1.0)
    bool checkBoxAllowSqueezing = true;                                         // "Allow squeezing"
    bool radioButtonUseThemeColors = true;                                      // "Color theme"
    bool radioButtonUseTextColors = false;                                      // "Text color"
    bool radioButtonUseMaskColors = false;                                      // "Mask color (if available)"
    QString comboBoxColorTheme = QStringLiteral("cividis");                     // colour map name
    QString comboBoxColorRange = QStringLiteral("Max-0");                       // "Range"
    QString labelTextColorSetting = QStringLiteral("#000000ff");                // text colour, #RRGGBBAA
    QString labelBackgroundColorSetting = QStringLiteral("#ffffffff");          // background colour, #RRGGBBAA
    bool checkBoxIsTransparent = false;                                         // "Transparent"
    bool checkBoxUseMask = false;                                               // "Use mask"
    QString comboBoxMaskName;                                                   // chosen mask: category/file name
    QString comboBoxLabel = QStringLiteral("Word");                             // "Output label"
    QString comboBoxValue = QStringLiteral("Freq");                             // "Output value"
    QString textEditScratchPad = QStringLiteral(                                // scratchpad text
        "Lexoria is a corpus analysis toolkit for researchers, teachers and learners of language. "
        "It builds corpora from plain-text and document files and studies them with concordance lines, "
        "plots, clusters, n-grams, collocates, word lists, keywords, word clouds and a chat assistant.");
    QString lineEditSearch; // "Mask Search" filter text
    QString lineEdit;       // a text field that nothing reads
    static const FieldTable &fields();
};

struct WordcloudPreferences : SettingsRecord<WordcloudPreferences> {
    static constexpr const char *kGroupName = "Preferences";
    bool checkBoxShowColorPerceptionallySequential = true;   // offer "Perceptually uniform sequential" maps
    bool checkBoxShowColorSequential = false;                // offer "Sequential" maps
    bool checkBoxShowColorQualitative = false;               // offer "Qualitative" maps
    bool checkBoxShowMasksDefault = true;                    // offer "Default" masks
    bool checkBoxShowMasksRegular = false;                   // offer "Regular" masks
    bool checkBoxShowMasksBrands = false;                    // offer "Brands" masks
    bool checkBoxShowMasksSolid = false;                     // offer "Solid shapes" masks
    QString colormap_type = QStringLiteral("cividis");       // colour map selected on refill
    QString mask_type = QStringLiteral("default/cloud.svg"); // mask ticked on refill
    static const FieldTable &fields();
};

struct WordcloudSettings {
    WordcloudControllers controllers;
    WordcloudPreferences preferences;
    // The word cloud contributes nothing to the settings stream.
    std::vector<SettingsGroup *> streamGroups() { return {}; }
};

// ---- ChatAI ------------------------------------------------------------------------------------

struct ChatAIPreferences : SettingsRecord<ChatAIPreferences> {
    static constexpr const char *kGroupName = "Preferences";
    bool checkBoxShowAPIWarning = true; // "Show API warning on first use"
    QString lineEditOpenAIKey;          // "OpenAI API Key"; written to settings files as the empty text
    QString comboBoxModel;              // "Default Model" of the settings page
    QString textEditSystemPrompt = QStringLiteral("You are a helpful assistant."); // "System Prompt"
    static const FieldTable &fields();
};

// The models offered by default, in stored order.
QStringList defaultChatModels();

struct ChatAIControllers : SettingsRecord<ChatAIControllers> {
    static constexpr const char *kGroupName = "Controllers";
    bool radioButtonContextRemove = true;                             // "Remove previous context"
    bool radioButtonContextRolling = false;                           // "Maintain rolling context window"
    QString comboBoxModel = QStringLiteral("gpt-4o-2024-05-13");      // "Model"
    bool checkBoxIncLegacy = false;                                   // "Inc. Legacy" (hidden)
    QString textEdit;                                                 // the prompt box
    bool checkBoxMaxTokens = true;                                    // "Max Tokens"
    int spinBoxMaxTokens = 100;                                       // the limit (1 to 9999)
    double spinBoxTemp = 0.7;                                         // "Temp" (0.0 to 2.0)
    bool checkBoxStreamResponse = true;                               // "Stream"
    QStringList comboBoxModels = defaultChatModels();                 // models offered
    QString comboBoxModelsTest = QStringLiteral("gpt-4o-2024-05-13"); // stream only
    QStringList legacy_models;                                        // models hidden unless legacy models are shown
    QStringList comboBoxSources = {                                   // source tools offered
                                   QStringLiteral("KWIC"),    QStringLiteral("File View"), QStringLiteral("Cluster"),
                                   QStringLiteral("N-Gram"),  QStringLiteral("Collocate"), QStringLiteral("Word"),
                                   QStringLiteral("Keyword"), QStringLiteral("Wordcloud")};
    bool checkBoxUseSource = false;                                        // attach source data
    QString comboBoxSource = QStringLiteral("KWIC");                       // "Source"
    QString comboBoxCustomPrompt = QStringLiteral("None");                 // "Prompt History": chosen entry
    TextMap comboBoxCustomPrompts = {{QStringLiteral("None"), QString()}}; // saved prompts, key to text
    static const FieldTable &fields();
};

// Where the chat service is: kept for the running program only, outside the settings stream.
struct ChatAIService : SettingsRecord<ChatAIService> {
    static constexpr const char *kGroupName = "Service";
    QString lineEditServiceAddress; // "Service Address"; empty: OPENAI_BASE_URL, else the public service
    static const FieldTable &fields();
};

struct ChatAISettings {
    ChatAIPreferences preferences;
    ChatAIControllers controllers;
    ChatAIService service;
    std::vector<SettingsGroup *> streamGroups() { return {&preferences, &controllers}; }
};
