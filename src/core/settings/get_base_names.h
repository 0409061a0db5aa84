// Resolves paths inside the resource folder "app_resources" that ships with the program, and the folders where
// the program writes for its user.
#pragma once

#include <QString>

// The resource folder holds the settings files, the corpus library ("corpora"), icons,
// word-cloud masks and colour maps and the help documents. Its default place is the folder
// "app_resources" in the directory of the running executable (a run from the build tree, or a
// folder copied as a whole); when that folder is missing, "../share/lexoria/app_resources" beside
// the executable (an installed program, whose folders are never written).
//
// What the program writes for its user (the custom settings file, the user's corpora, custom
// masks, cached results) goes to the user folders: the resource folder itself, unless the program
// is installed; installed, the per-user folders Qt reports (QStandardPaths::AppDataLocation for data,
// AppConfigLocation for settings, CacheLocation for caches). Safe to call from any thread.
class GetBaseNames {
public:
    // Absolute path of `relative` inside the resource folder, written with forward slashes.
    // An empty `relative` gives the folder itself.
    static QString get_resource_path(const QString &relative = QString());

    // The resource folder in use (absolute, forward slashes).
    static QString resource_root();

    // Replaces the resource folder for the rest of the run (tests point it at a scratch
    // folder, which then is the user folder too); an empty path returns to the default.
    static void set_resource_root(const QString &path);

    // Names the program for Qt (organisation, domain, application, version), which also names its per-user
    // folders: the same for the app and lexoria-cli. Call once, after the application object exists.
    static void set_application_identity();

    // The resource folder is that of an installed program.
    static bool is_installed();

    // Where a kind of the user's own files goes.
    enum class UserFolder {
        Data,   // corpora, masks
        Config, // settings files
        Cache,  // what can be made again: the search results of corpora that cannot be written
    };
    // Absolute path of `relative` in the user folder of that kind (forward slashes).
    static QString get_user_path(const QString &relative, UserFolder kind = UserFolder::Data);
    static QString user_root(UserFolder kind = UserFolder::Data);
};
