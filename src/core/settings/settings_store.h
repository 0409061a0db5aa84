// SettingsStore: every settings group of the program (Global and each tool's), one instance per process.
//
// The store lives on the GUI thread. Tools keep a reference to their own bundle
// (`settings_store().kwic`) and bind its groups to their widgets; workers receive copies.
#pragma once

#include "settings/global_settings.h"
#include "settings/tool_settings.h"

struct SettingsStore {
    GlobalSettings global;
    KwicSettings kwic;
    PlotSettings plot;
    FileViewSettings fileView;
    ClusterSettings cluster;
    NgramSettings ngram;
    CollocateSettings collocate;
    WordSettings word;
    KeywordSettings keyword;
    WordcloudSettings wordcloud;
    ChatAISettings chatai;

    // Every group of the settings stream in stream order: the Global groups, then each tool's
    // groups in tab order (KWIC, Plot, File View, Cluster, N-Gram, Collocate, Word, Keyword,
    // Wordcloud (none), ChatAI).
    std::vector<SettingsGroup *> streamGroups();
    std::vector<const SettingsGroup *> streamGroups() const;

    // Every group back to its defaults (the built-in settings).
    void resetToDefaults() { *this = SettingsStore{}; }
};

// The process's store (created with the defaults on first use; GUI thread only).
SettingsStore &settings_store();
