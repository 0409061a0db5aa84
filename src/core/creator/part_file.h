// The temporary file a corpus is built in, beside its target, and its move over the target.
#pragma once

#include "result.h"

#include <QString>
#include <QTemporaryFile>

// Creates `file` as ".NAME.db.XXXXXX.part" beside `target` (closed again, so that SQLite can open it), readable
// as the target is (or as a new file would be when there is no target yet). The file removes itself when it is
// destroyed unless replace_target_with_part_file() moved it.
Status create_part_file(QTemporaryFile &file, const QString &target);

// Flushes the finished part file to disk and renames it over `target` in one step, so that readers see either
// the old corpus or the new one, never a half-written file. Every connection to the part file must be closed.
Status replace_target_with_part_file(QTemporaryFile &file, const QString &target);
