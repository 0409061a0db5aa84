// A file written beside its target under a private name and put in the target's place only once it is whole.
#pragma once

#include "result.h"

#include <QString>
#include <QTemporaryFile>
#include <memory>

// ".NAME.XXXXXX.part" beside the target NAME: private until commit() syncs it and renames it over the target, so
// that a failed or killed writer leaves the target as it was. The writer holds an exclusive lock on its part file
// while it lives, which ends with its process however it ends; create() first removes the part files of earlier
// writers of the same target whose lock is gone (a kill leaves them behind, up to the target's size each). One
// writer's object, used on one thread; the destructor removes the part file unless it was committed.
class PartFile {
public:
    // Creates the empty part file (with the target's permissions, or those of a new readable file).
    static Result<std::unique_ptr<PartFile>> create(const QString &target);

    QString path() const { return m_file.fileName(); }
    QString target() const { return m_target; }
    // Syncs the part file and renames it over the target (atomic on the same file system). Whatever writes the
    // part file must have closed it first.
    Status commit();

private:
    explicit PartFile(QString target) : m_target(std::move(target)) {}

    QString m_target;
    QTemporaryFile m_file;
};

// Removes the part files of `target` that no living writer holds.
void remove_stale_part_files(const QString &target);
