// The data-tables export: exact CSV bytes inside a zip of stored, folder-less entries.
#include "db/database.h"
#include "engines/save_file_tables.h"
#include "progress.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Exports tables from a small SQLite database and checks the resulting zip byte by byte, along
// with what is left on disk when an export fails or is cancelled. The fixture creates a new
// database in its own temporary directory for each test, and readZip takes the archive apart
// without help from the exporter. A last test covers the text form of real numbers by itself.
struct ZipEntry {
    QString name;
    // -1 cannot come from a header, where the field is an unsigned 16-bit number; 0 means stored
    // without compression.
    int method = -1;
    QByteArray data;
};

// Reads the local file headers of a zip written with known sizes (no data descriptors).
std::vector<ZipEntry> readZip(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray zip = f.readAll();
    std::vector<ZipEntry> entries;
    qsizetype pos = 0;
    // qFromLittleEndian accepts unaligned addresses, which matters because names of any length
    // shift the headers that follow.
    auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(zip.constData() + at); };
    auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(zip.constData() + at); };
    // 30 bytes is the fixed part of a local header. The loop ends at the central directory, whose
    // records start with another signature.
    while (pos + 30 <= zip.size() && u32(pos) == 0x04034b50) {
        ZipEntry e;
        e.method = u16(pos + 8);
        // This is the compressed size, which equals the length of the content for stored entries.
        const quint32 size = u32(pos + 18);
        const quint16 nameLen = u16(pos + 26), extraLen = u16(pos + 28);
        e.name = QString::fromUtf8(zip.mid(pos + 30, nameLen));
        e.data = zip.mid(pos + 30 + nameLen + extraLen, size);
        pos += 30 + nameLen + extraLen + size;
        entries.push_back(e);
    }
    return entries;
}

class SaveTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        dbPath = dir.filePath("corpus.db");
        auto db = Database::open(dbPath, OpenMode::Create);
        // The short name holds a comma, quotes and a newline to force CSV quoting. Two kwic rows
        // share S1 = 2 with R1 'a' and 'C'; plain byte order would put 'C' first, so the expected
        // order 2, 3, 1 depends on LOWER.
        ASSERT_TRUE(
            db->exec("CREATE TABLE corpus_info (short_name TEXT, token_count INTEGER, ratio REAL);"
                     "INSERT INTO corpus_info VALUES ('a, \"b\"\nc', 12, 0.1);"
                     "CREATE TABLE kwic (kwic_id INTEGER PRIMARY KEY, S1 INTEGER, R1 TEXT, note TEXT);"
                     "INSERT INTO kwic VALUES (1, 1, 'b', NULL), (2, 2, 'a', 'x'), (3, 2, 'C', '');"
                     "CREATE TABLE kwic_info (search_query TEXT, sort_values TEXT);"
                     "INSERT INTO kwic_info VALUES ('q', 'S1 DESC,LOWER(R1) ASC');"));
        zipPath = dir.filePath("KWIC_results.zip");
    }
    void setSortValues(const QString &text)
    {
        auto db = Database::open(dbPath, OpenMode::ReadWrite);
        auto upd = db->prepare("UPDATE kwic_info SET sort_values = ?");
        // Bound as a value, so a sort text containing DROP TABLE is merely stored here.
        upd->bind(1, text);
        ASSERT_TRUE(upd->exec());
    }
    QByteArray kwicCsv()
    {
        // EXPECT and not ASSERT, because a fatal assertion needs a function returning void. Unless
        // the zip has exactly one entry, the result is empty and the caller's comparison fails.
        EXPECT_TRUE(SaveFileTables::save_datatables(dbPath, {"kwic"}, zipPath));
        const auto entries = readZip(zipPath);
        return entries.size() == 1 ? entries[0].data : QByteArray();
    }
    QTemporaryDir dir;
    QString dbPath, zipPath;
};

TEST_F(SaveTables, WritesExactCsvBytesStoredWithoutFolderAndSkipsMissingTables)
{
    QFile old(zipPath); // replaced, not appended to
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old contents") > 0);
    old.close();

    // Four names give three entries in the order asked for; "missing" is passed over without an
    // error.
    ASSERT_TRUE(SaveFileTables::save_datatables(dbPath, {"corpus_info", "kwic_info", "missing", "kwic"}, zipPath));
    const auto entries = readZip(zipPath);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "corpus_info.csv");
    EXPECT_EQ(entries[1].name, "kwic_info.csv");
    EXPECT_EQ(entries[2].name, "kwic.csv");
    for (const auto &e : entries)
        EXPECT_EQ(e.method, 0) << e.name.toStdString();
    // Rows end in CR LF, while the newline inside the quoted field stays a bare LF and its quotes
    // are doubled.
    EXPECT_EQ(entries[0].data, QByteArray("short_name,token_count,ratio\r\n"
                                          "\"a, \"\"b\"\"\nc\",12,0.1\r\n"));
    EXPECT_EQ(entries[1].data, QByteArray("search_query,sort_values\r\nq,\"S1 DESC,LOWER(R1) ASC\"\r\n"));
    // ordered by the recorded sort: S1 descending, then R1 ignoring case; NULL as an empty field
    EXPECT_EQ(entries[2].data, QByteArray("kwic_id,S1,R1,note\r\n2,2,a,x\r\n3,2,C,\r\n1,1,b,\r\n"));
}

TEST_F(SaveTables, KwicWithoutUsableSortIsExportedInStoredOrder)
{
    const QByteArray stored("kwic_id,S1,R1,note\r\n1,1,b,\r\n2,2,a,x\r\n3,2,C,\r\n");
    // An empty text, one with a second statement and one with an unknown column each fall back to
    // stored order, and the export still succeeds.
    for (const QString &sort : {QString(""), QString("R1 ASC; DROP TABLE kwic"), QString("nosuchcolumn ASC")}) {
        SCOPED_TRACE(sort.toStdString());
        setSortValues(sort);
        EXPECT_EQ(kwicCsv(), stored);
    }
    EXPECT_TRUE(Database::open(dbPath, OpenMode::ReadOnly)->tableExists("kwic"));
}

TEST_F(SaveTables, ExportBeforeAnySearchHoldsOnlyCorpusInfo)
{
    ASSERT_TRUE(SaveFileTables::save_datatables(dbPath, {"corpus_info", "plots_info", "plots"}, zipPath));
    const auto entries = readZip(zipPath);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "corpus_info.csv");
}

TEST_F(SaveTables, UnopenableDatabaseFailsAndLeavesTheTargetAlone)
{
    EXPECT_FALSE(SaveFileTables::save_datatables(dir.filePath("none.db"), {"kwic"}, zipPath));
    EXPECT_FALSE(QFile::exists(zipPath));
}

TEST_F(SaveTables, CancelledExportLeavesTheTargetAlone)
{
    QFile old(zipPath);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old contents") > 0);
    old.close();
    // Set before the export starts, so the outcome does not depend on timing.
    std::atomic_bool cancel{true};
    Progress progress;
    progress.cancel = &cancel;
    const Status status = SaveFileTables::save_datatables(dbPath, {"corpus_info", "kwic"}, zipPath, &progress);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().code, ErrorCode::Cancelled);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old contents"));
    // The Hidden filter is needed because names starting with a dot are otherwise left out on
    // Unix, and the list would be empty even with a leftover file.
    EXPECT_EQ(QDir(dir.path()).entryList({".lexoria-export-*"}, QDir::Files | QDir::Hidden), QStringList());
}

TEST(FormatReal, ShortestExactForm)
{
    // Whole numbers keep ".0" so they still read as reals. The pairs around the limits fix the
    // switch to exponents: 1e15 is written out but 1e16 is not, and 0.0001 is but 1e-05 is not.
    const std::vector<std::pair<double, const char *>> cases = {
        {0.1, "0.1"},
        {2.0, "2.0"},
        {-0.5, "-0.5"},
        {1.0 / 3, "0.3333333333333333"},
        {123456.789, "123456.789"},
        {1e16, "1e+16"},
        {1e15, "1000000000000000.0"},
        {0.0001, "0.0001"},
        {1e-05, "1e-05"},
        {1.5e-07, "1.5e-07"},
        {0.0, "0.0"},
        {2.5e300, "2.5e+300"},
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(SaveFileTables::format_real(value).toStdString(), text);
}

} // namespace
