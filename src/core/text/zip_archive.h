// Read-only access to the members of a ZIP container (DOCX, EPUB) with a cap on uncompressed sizes.
#pragma once

#include "result.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QuaZip;

// One open ZIP file, used on one thread. Reading a member stops and fails as soon as the member
// passes kMaxMemberBytes or all members read so far pass kMaxTotalBytes, whatever the sizes the
// archive declares, so a disguised zip bomb is refused without exhausting memory.
class ZipArchive {
public:
    static constexpr qint64 kMaxMemberBytes = 64LL * 1024 * 1024;
    static constexpr qint64 kMaxTotalBytes = 128LL * 1024 * 1024;

    // Fails with an "Exception: " text when the file is not a readable ZIP archive.
    static Result<ZipArchive> open(const QString &path);

    ZipArchive(ZipArchive &&) noexcept;
    ZipArchive &operator=(ZipArchive &&) noexcept;
    ~ZipArchive();

    bool contains(const QString &member) const;
    // The member's bytes; a missing member, a damaged stream or a size past the caps give an "Exception: " text.
    Result<QByteArray> read(const QString &member);

private:
    explicit ZipArchive(std::unique_ptr<QuaZip> zip);
    std::unique_ptr<QuaZip> m_zip;
    qint64 m_totalRead = 0;
};
