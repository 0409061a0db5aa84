// The Global settings groups (restore choice, direction, colours, files, filters, fonts, statistics,
// wildcards, tags, general, corpus, shared search options) with their built-in defaults.
//
// Each member's name is the object name of the widget that edits it. The groups are owned by
// GlobalSettings (one per SettingsStore) and used on the GUI thread; workers copy what they need.
#pragma once

#include "settings/settings_group.h"

// "Restore Previous Session" choice.
struct RestoreSettings : SettingsRecord<RestoreSettings> {
    static constexpr const char *kGroupName = "Restore";
    bool radioButtonRestoreYes = false; // "Yes": write the custom settings file at exit
    bool radioButtonRestoreNo = true;   // "No": delete it at exit
    static const FieldTable &fields();
};

// Language direction.
struct DirectionSettings : SettingsRecord<DirectionSettings> {
    static constexpr const char *kGroupName = "Direction";
    bool radioButtonLTR = true;  // "Left-to-right"
    bool radioButtonRTL = false; // "Right-to-left": tools mirror their displays
    bool checkBoxArabic = false; // "Arabic": letter shaping for drawn text
    static const FieldTable &fields();
};

struct ColorsSettings : SettingsRecord<ColorsSettings> {
    static constexpr const char *kGroupName = "Colors";
    QString labelMainColor = QStringLiteral("#3773ff");        // "Search hit color"
    QString labelTarColor = QStringLiteral("#3773ff");         // "Target corpus indicator"
    QString labelRefColor = QStringLiteral("#8000ff");         // "Reference corpus indicator"
    QString labelReadyParentColor = QStringLiteral("#009933"); // "Ready parent indicator"
    QString labelReadyColor = QStringLiteral("#33CC33");       // "Ready indicator"
    QString labelDownloadColor = QStringLiteral("#33CC33");    // "Download indicator"
    QString labelAvailableColor = QStringLiteral("#FFFFFF");   // "Available indicator"
    QString labelDeleteColor = QStringLiteral("#FF0000");      // "Delete indicator"
    QString labelTriStateColor = QStringLiteral("#FF8000");    // "Tri-state indicator"
    static const FieldTable &fields();
};

struct FilesSettings : SettingsRecord<FilesSettings> {
    static constexpr const char *kGroupName = "Files";
    bool radioButtonFullPath = false; // "Full path" in file lists
    bool radioButtonNameOnly = true;  // "Name only" in file lists
    QStringList validExtensions = {   // corpus file types offered and accepted
                                   QStringLiteral(".txt"),  QStringLiteral(".pdf"),  QStringLiteral(".doc"),
                                   QStringLiteral(".docx"), QStringLiteral(".html"), QStringLiteral(".xhtml"),
                                   QStringLiteral(".xml"),  QStringLiteral(".srt"),  QStringLiteral(".sub"),
                                   QStringLiteral(".tsv"),  QStringLiteral(".csv"),  QStringLiteral(".epub")};
    QStringList validExtensionsDb = {QStringLiteral(".db")};        // corpus database extension
    QStringList validExtensionsExportDb = {QStringLiteral(".zip")}; // corpus library export extension
    bool radioButtonIgnoreEncodingErrors = false;                   // "Ignore errors": drop undecodable bytes
    bool radioButtonShowEncodingErrors = true;                      // "Show errors": strict decoding of text files
    static const FieldTable &fields();
};

// The word filter.
struct FiltersSettings : SettingsRecord<FiltersSettings> {
    static constexpr const char *kGroupName = "Filters";
    bool groupBoxUseFilterWords = false;     // the filter is on
    bool radioButtonUseFilterWords = false;  // "Use words in file": keep only filter words
    bool radioButtonHideFilterWords = false; // "Hide words in file": drop filter words
    QString lineEditFilterWordsPath;         // loaded filter file, for display
    TextSet filterWords;                     // the filter words
    static const FieldTable &fields();

    // Whether a result row with this word form stays on a page: with the filter on, "use" keeps only the
    // forms in the set and "hide" drops them (exact, case-sensitive membership); otherwise every row stays.
    bool shows(const QString &form) const;
    // The same for a row of several forms (a cluster's or an n-gram's tokens): "use" keeps it when any of them
    // is in the set, "hide" drops it when any of them is.
    bool shows_any(const QStringList &forms) const;
};

// Platform font defaults: "Lucida Grande" at 14 on macOS, "Segoe UI" at 9 elsewhere.
QString defaultFontFamily();
QString defaultFontSize();

struct FontsSettings : SettingsRecord<FontsSettings> {
    static constexpr const char *kGroupName = "Fonts";
    QString comboBoxFontType = defaultFontFamily();                          // interface font family
    QString comboBoxFontSize = defaultFontSize();                            // interface font size in points, as text
    bool checkBoxFontBold = false;                                           // bold interface font
    QString textEditFontExample = QStringLiteral("The cat sat on the mat."); // font page sample
    static const FieldTable &fields();
};

struct StatisticsSettings : SettingsRecord<StatisticsSettings> {
    static constexpr const char *kGroupName = "Statistics";
    int spinBoxNormFreq = 1000000; // "Normalized frequency multiplier" (100 to 10000000)
    int spinBoxFloatPrecision = 3; // "Floating-point precision" (0 to 7)
    static const FieldTable &fields();
};

// Shown read-only; the query language uses its own fixed characters.
struct WildcardsSettings : SettingsRecord<WildcardsSettings> {
    static constexpr const char *kGroupName = "Wildcards";
    QString lineEditAnyOneChar = QStringLiteral("?");
    QString lineEditZeroMoreChars = QStringLiteral("*");
    QString lineEditOneMoreChars = QStringLiteral("+");
    QString lineEditAlternatives = QStringLiteral("[abc,def]");
    QString lineEditOr = QStringLiteral("||");
    QString lineEditEscape = QStringLiteral("\\");
    QString lineEditHeadword = QStringLiteral("{ }");
    static const FieldTable &fields();
};

struct TagsSettings : SettingsRecord<TagsSettings> {
    static constexpr const char *kGroupName = "Tags";
    QStringList comboBoxListTypes; // list types of the active target corpus
    QString comboBoxListType;      // list type chosen on the tag page ("Set for all tools")
    static const FieldTable &fields();
};

struct GeneralSettings : SettingsRecord<GeneralSettings> {
    static constexpr const char *kGroupName = "General";
    int currentGlobalSettingIndex = 0; // page last shown in the global settings dialog
    int currentToolSettingIndex = 0;   // page last shown in the tool settings dialog
    QString comboBoxFileType = QStringLiteral("Plain text files (*.txt)"); // stream only
    bool confirmClose = false;                                             // ask before closing the main window
    int floatPrecision = 3;                                                // stream only
    int tabIndex = 0;                                                      // stream only
    int activeCorpusFileID = 0;                                            // doc_id of the document File View shows
    QString tokenDefinition = QStringLiteral("[\\p{L}]+");                 // stream only
    static const FieldTable &fields();
};

// Not part of the settings stream.
struct CorpusSettings : SettingsRecord<CorpusSettings> {
    static constexpr const char *kGroupName = "Corpus";
    QString corpusDefaultName = QStringLiteral("custom.db");
    QString corpusPath; // the path a fresh active-corpus view starts with
    static const FieldTable &fields();
};

// The search options shared by the tools.
struct GlobalControllers : SettingsRecord<GlobalControllers> {
    static constexpr const char *kGroupName = "Controllers";
    QString comboBoxSearchTerm; // the current search text
    bool checkBoxWords = true;  // "Words"
    bool checkBoxCase = false;  // "Case"
    bool checkBoxRegex = false; // "Regex"
    static const FieldTable &fields();
};

struct GlobalSettings {
    RestoreSettings restore;
    DirectionSettings direction;
    ColorsSettings colors;
    FilesSettings files;
    FiltersSettings filters;
    FontsSettings fonts;
    StatisticsSettings statistics;
    WildcardsSettings wildcards;
    TagsSettings tags;
    GeneralSettings general;
    CorpusSettings corpus;
    GlobalControllers controllers;

    // The groups of the settings stream in stream order (Corpus is not among them).
    std::vector<SettingsGroup *> streamGroups();
    std::vector<const SettingsGroup *> streamGroups() const;
};
