// Resolves paths inside the resource folder "app_resources" that ships beside the program.
#pragma once

#include <QString>

// The resource folder holds the settings files, the corpus library ("corpora"), icons,
// word-cloud masks and colour maps and the help documents. Its default place is the folder
// "app_resources" in the directory of the running executable. Safe to call from any thread.
class GetBaseNames {
public:
    // Absolute path of `relative` inside the resource folder, written with forward slashes.
    // An empty `relative` gives the folder itself.
    static QString get_resource_path(const QString &relative = QString());

    // The resource folder in use (absolute, forward slashes).
    static QString resource_root();

    // Replaces the resource folder for the rest of the run (tests point it at a scratch
    // folder); an empty path returns to the default beside the executable.
    static void set_resource_root(const QString &path);
};
