// Read-only access to the members of a ZIP container (DOCX, EPUB) with a cap on uncompressed sizes.
#include "text/zip_archive.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

// Unpacks members of a ZIP file whole into memory, under one cap per member and one for the
// archive. The constructor is private, so an object starts in open with an opened QuaZip; only a
// moved-from object holds none. contains and read both move QuaZip's current-file position, so
// calls on one archive must not overlap. read tests the declared size first and then the bytes
// really unpacked, both against m_totalRead, the sum of earlier successful reads.
ZipArchive::ZipArchive(std::unique_ptr<QuaZip> zip) : m_zip(std::move(zip)) {}
// The moves and the destructor are defined here because deleting the QuaZip needs its full type,
// which the header only forward-declares.
ZipArchive::ZipArchive(ZipArchive &&) noexcept = default;
ZipArchive &ZipArchive::operator=(ZipArchive &&) noexcept = default;
ZipArchive::~ZipArchive()
{
    // m_zip is null after the object has been moved from.
    if (m_zip && m_zip->isOpen())
        m_zip->close();
}

Result<ZipArchive> ZipArchive::open(const QString &path)
{
    auto zip = std::make_unique<QuaZip>(path);
    zip->setUtf8Enabled(true);
    if (!zip->open(QuaZip::mdUnzip))
        return Error{
            ErrorCode::FileRead,
            QStringLiteral("Exception: File is not a zip file (error %1): '%2'").arg(zip->getZipError()).arg(path)};
    return ZipArchive(std::move(zip));
}

// Const for the caller, yet it changes the current file inside the QuaZip; read selects its member
// again and does not depend on it.
bool ZipArchive::contains(const QString &member) const { return m_zip->setCurrentFile(member, QuaZip::csSensitive); }

Result<QByteArray> ZipArchive::read(const QString &member)
{
    if (!m_zip->setCurrentFile(member, QuaZip::csSensitive))
        return Error{ErrorCode::Failed,
                     QStringLiteral("Exception: There is no item named '%1' in the archive").arg(member)};

    auto tooLarge = [&] {
        return Error{ErrorCode::Failed,
                     QStringLiteral("Exception: The archive item '%1' is larger than %2 MB when uncompressed "
                                    "(or the archive holds more than %3 MB); it is refused as a possible zip bomb")
                         .arg(member)
                         .arg(kMaxMemberBytes / (1024LL * 1024))
                         .arg(kMaxTotalBytes / (1024LL * 1024))};
    };
    // Refuses by the declared size before unpacking anything. With 100 MB already read, 28 MB
    // remain, so a member declaring 30 MB fails although it is under the 64 MB cap. The unsigned
    // comparison comes first, so a huge size never reaches the signed cast. If the info cannot be
    // had, the loop below still enforces the caps.
    QuaZipFileInfo64 info;
    if (m_zip->getCurrentFileInfo(&info)
        && (info.uncompressedSize > quint64(kMaxMemberBytes)
            || qint64(info.uncompressedSize) > kMaxTotalBytes - m_totalRead))
        return tooLarge();

    QuaZipFile file(m_zip.get());
    if (!file.open(QIODevice::ReadOnly))
        return Error{ErrorCode::Failed, QStringLiteral("Exception: The archive item '%1' cannot be read (error %2)")
                                            .arg(member)
                                            .arg(file.getZipError())};
    QByteArray data;
    char chunk[64 * 1024];
    for (;;) {
        const qint64 n = file.read(chunk, sizeof(chunk));
        if (n < 0) {
            file.close();
            return Error{ErrorCode::Failed, QStringLiteral("Exception: The archive item '%1' is damaged").arg(member)};
        }
        if (n == 0)
            break;
        // Tested before the chunk is appended, so data never grows past a cap even when the
        // declared size is too small.
        if (data.size() + n > kMaxMemberBytes || m_totalRead + data.size() + n > kMaxTotalBytes) {
            file.close();
            return tooLarge();
        }
        data.append(chunk, n);
    }
    file.close();
    // The checksum is compared when the member is closed, so the error code is asked for only
    // after close().
    if (file.getZipError() != UNZ_OK)
        return Error{ErrorCode::Failed, QStringLiteral("Exception: The archive item '%1' is damaged (error %2)")
                                            .arg(member)
                                            .arg(file.getZipError())};
    // Only complete reads count; reading the same member twice counts it twice.
    m_totalRead += data.size();
    return data;
}
