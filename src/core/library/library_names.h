// Checks the names of library files that come from outside (the server's list, an imported archive) and finds
// the place of such a file inside a library folder without leaving it.
#pragma once

#include "result.h"

#include <QString>

// A library name from outside: a relative path with "/" separators whose every part is a plain file or folder
// name. Refused, with a text that says why: the empty name, an absolute path ("/x", "C:/x", "//host/x"), a "\\",
// empty parts ("a//b", a trailing "/"), the parts "." and "..", control characters, and a ':' (a Windows drive or
// stream).
Status check_library_name(const QString &name);

// The file `relative` (a name that passed check_library_name) below `root`, ready to be written: `root` and the
// missing folders on the way are created, and nothing on the way may be a link or leave `root` (an existing part
// that is a link, or a file where a folder must be, is refused, so is a folder where the file must be). The path
// is absolute, below the canonical `root`.
Result<QString> library_target(const QString &root, const QString &relative);

// Removes the empty folders below `root`, deepest first; `root` itself stays, and links are not followed.
void remove_empty_folders(const QString &root);
