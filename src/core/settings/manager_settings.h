// The corpus manager's settings groups: sources, the library page, the raw-files builder panel, the token settings
// and the word-list builder panel.
#pragma once

#include "library/ftp_client.h"
#include "settings/settings_group.h"
#include "tokens/tokens.h"

// The manager's source choice and the viewers' name field (the dialog's own widgets).
struct GeneralPreferences : SettingsRecord<GeneralPreferences> {
    static constexpr const char *kGroupName = "GeneralPreferences";
    bool radioButtonTypePrebuilt = true;  // source "Corpus Database"
    bool radioButtonTypeRawFiles = false; // source "Raw File(s)"
    bool radioButtonTypeWordList = false; // source "Word List"
    QString lineEditActiveName;           // corpus name field of a viewer
    static const FieldTable &fields();
};

// The corpus library page.
struct PreBuiltCorpusBuilderPreferences : SettingsRecord<PreBuiltCorpusBuilderPreferences> {
    static constexpr const char *kGroupName = "PreBuiltCorpusBuilderPreferences";
    QString comboBoxExpand = QStringLiteral("Expand level 1");                       // tree expansion mode
    bool checkBoxConnect = false;                                                    // "Connect online"
    bool checkBoxShowOnlineCorpora = true;                                           // "Show online corpora"
    int progressBar = 100;                                                           // update progress
    int progressBarWait = 100;                                                       // busy indicator
    QString available_list_name = QStringLiteral("available_corpora.json");          // no widget
    QString export_library_file_name = QStringLiteral("lexoria_corpus_library.zip"); // no widget
    QString library_server_host = QString::fromLatin1(kLibraryServerHost);           // no widget
    int library_server_port = 21;                                                    // no widget
    static const FieldTable &fields();
};

// The raw-files builder panel.
struct RawFilesBuilderPreferences : SettingsRecord<RawFilesBuilderPreferences> {
    static constexpr const char *kGroupName = "RawFilesBuilderPreferences";
    QString lineEditCorpusName = QStringLiteral("my_corpus");                               // corpus name
    QString comboBoxIndexer = QStringLiteral("simple_word_indexer");                        // indexer
    QString plainTextEditIndexerDescription;                                                // no widget on the panel
    bool radioButtonEncodingUTF8 = true;                                                    // "UTF-8"
    bool radioButtonEncodingOther = false;                                                  // "Other"
    QString comboBoxEncodingOtherName = QStringLiteral("Western Europe [latin_1]");         // chosen encoding entry
    bool radioButtonTextPerFile = true;                                                     // "One text per file"
    bool radioButtonTextPerRow = false;                                                     // "One text per row"
    QString lineEditHeadwordPath;                                                           // headword list file
    int progressBar = 0;                                                                    // build progress
    QStringList validExtensionsMetadata = {QStringLiteral(".tsv"), QStringLiteral(".csv")}; // metadata files
    QStringList validExtensionsHeadword = {QStringLiteral(".txt")};                         // headword list files
    static const FieldTable &fields();
};

// The word-list builder panel.
struct WordListBuilderPreferences : SettingsRecord<WordListBuilderPreferences> {
    static constexpr const char *kGroupName = "WordListBuilderPreferences";
    QString lineEditCorpusName = QStringLiteral("my_wordlist_corpus"); // corpus name
    bool radioButtonSimple = true;                                     // "Simple Word List"
    bool radioButtonComplex = false;                                   // "Advanced Word List"
    QString lineEditSimplePath;                                        // the simple word-list file
    QString lineEditCorpusInfoPath;                                    // the corpus information file
    QString lineEditWordListInfoPath;                                  // the word-list information file
    QString lineEditWordListDataPath;                                  // the word-list data file
    int progressBarSimpleWordList = 0;                                 // progress of a simple build
    int progressBarComplexWordList = 0;                                // progress of an advanced build
    QString defaultView = QStringLiteral("simple");                    // no widget
    QStringList validExtensions = {QStringLiteral(".tsv"), QStringLiteral(".csv"),
                                   QStringLiteral(".txt")}; // accepted input files
    static const FieldTable &fields();
};

// The groups of the corpus manager. They are not part of the settings stream: settings files
// neither hold nor change them, and every run starts from these defaults.
struct ManagerSettings {
    GeneralPreferences general;
    PreBuiltCorpusBuilderPreferences preBuilt;
    RawFilesBuilderPreferences rawFiles;
    Tokens tokens;
    WordListBuilderPreferences wordList;

    std::vector<SettingsGroup *> groups() { return {&general, &preBuilt, &rawFiles, &tokens, &wordList}; }
};

// The process's corpus manager groups (created with the defaults on first use; GUI thread only).
ManagerSettings &manager_settings();
