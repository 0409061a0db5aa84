// Field tables of the corpus manager's settings groups and the process's single instance.
#include "settings/manager_settings.h"

// Lists the settable members of four manager groups and owns the one ManagerSettings object. Each
// fields() pairs member names with member pointers, and SettingsRecord works through these pairs
// to read, assign and check kinds by position or name. A position is simply the place in the
// table, so the order here has to follow the declaration order in the struct.
#define S(member) LEX_SETTING(member)

const GeneralPreferences::FieldTable &GeneralPreferences::fields()
{
    // Built on the first call and shared by every object of the group, since it holds member
    // pointers and not values.
    static const FieldTable table{S(radioButtonTypePrebuilt), S(radioButtonTypeRawFiles), S(radioButtonTypeWordList),
                                  S(lineEditActiveName)};
    return table;
}

const PreBuiltCorpusBuilderPreferences::FieldTable &PreBuiltCorpusBuilderPreferences::fields()
{
    static const FieldTable table{
        S(comboBoxExpand),     S(checkBoxConnect),     S(checkBoxShowOnlineCorpora), S(progressBar),
        S(progressBarWait),    S(available_list_name), S(export_library_file_name),  S(library_server_host),
        S(library_server_port)};
    return table;
}

const RawFilesBuilderPreferences::FieldTable &RawFilesBuilderPreferences::fields()
{
    // A member left out of this table would still be reset by resetToDefaults(), which replaces
    // the whole struct, but could not be found by name or position.
    static const FieldTable table{S(lineEditCorpusName),
                                  S(comboBoxIndexer),
                                  S(plainTextEditIndexerDescription),
                                  S(radioButtonEncodingUTF8),
                                  S(radioButtonEncodingOther),
                                  S(comboBoxEncodingOtherName),
                                  S(radioButtonTextPerFile),
                                  S(radioButtonTextPerRow),
                                  S(lineEditHeadwordPath),
                                  S(progressBar),
                                  S(validExtensionsMetadata),
                                  S(validExtensionsHeadword)};
    return table;
}

const WordListBuilderPreferences::FieldTable &WordListBuilderPreferences::fields()
{
    static const FieldTable table{S(lineEditCorpusName),
                                  S(radioButtonSimple),
                                  S(radioButtonComplex),
                                  S(lineEditSimplePath),
                                  S(lineEditCorpusInfoPath),
                                  S(lineEditWordListInfoPath),
                                  S(lineEditWordListDataPath),
                                  S(progressBarSimpleWordList),
                                  S(progressBarComplexWordList),
                                  S(defaultView),
                                  S(validExtensions)};
    return table;
}

ManagerSettings &manager_settings()
{
    // Callers get a reference to this one object, so a change made through one call is seen by the
    // next.
    static ManagerSettings settings;
    return settings;
}
