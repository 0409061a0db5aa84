// Writes the rows of a new raw-file corpus into a temporary database beside the target file.
#include "build/corpus_writer.h"

#include "build/corpus_creator_engine.h"
#include "db/corpus_schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <sqlite3.h>
#include <system_error>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// Binds UTF-8 text that stays valid until the statement has stepped.
inline void bindText(sqlite3_stmt *stmt, int index, std::string_view text)
{
    // An empty view may carry a null data pointer, and SQLite stores a null pointer as NULL, so ""
    // is bound instead to keep the column an empty string. SQLITE_STATIC makes no copy: the
    // caller's bytes must stay unchanged until the step.
    sqlite3_bind_text(stmt, index, text.empty() ? "" : text.data(), int(text.size()), SQLITE_STATIC);
}

// SQLite calls this from inside a running statement. A non-zero result interrupts that statement,
// so a cancellation reaches the caller as a failed step or exec.
int cancelHandler(void *progress) { return static_cast<const Progress *>(progress)->cancelled() ? 1 : 0; }

} // namespace

void Utf8Buffer::assign(QStringView text)
{
    // Clearing keeps the capacity, which is what makes reuse cheap. It also means that a view
    // taken before this call must not be used after it.
    m_bytes.clear();
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    for (; p < end; ++p) {
        char32_t c = *p;
        if (c < 0x80) {
            m_bytes.push_back(char(c));
            continue;
        }
        // Joins a high and a low surrogate into one code point. D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600; the extra step of p then skips the low half.
        if (c >= 0xD800 && c <= 0xDBFF && p + 1 < end && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(p[1]) - 0xDC00);
            ++p;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;   // a lone surrogate
        }
        // Writes the lead byte and the middle bytes; the last continuation byte is common to all
        // lengths and is added after the branches. U+00E9 gives 0xC0 | 3 = C3 here, then 0x80 |
        // 0x29 = A9.
        if (c < 0x800) {
            m_bytes.push_back(char(0xC0 | (c >> 6)));
        } else if (c < 0x10000) {
            m_bytes.push_back(char(0xE0 | (c >> 12)));
            m_bytes.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        } else {
            m_bytes.push_back(char(0xF0 | (c >> 18)));
            m_bytes.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            m_bytes.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        }
        m_bytes.push_back(char(0x80 | (c & 0x3F)));
    }
}

CorpusWriter::CorpusWriter(QString target, const Progress &progress)
    : m_target(std::move(target)), m_progress(progress)
{
}

// Members are destroyed in reverse order of declaration: the statements, then the connection, then
// the temporary file.
CorpusWriter::~CorpusWriter() = default;

Result<std::unique_ptr<CorpusWriter>> CorpusWriter::create(const QString &target, const InfoRecord &info,
                                                           const Progress &progress)
{
    // The writer owns the temporary file from here on, so each early return below destroys it and
    // removes the file.
    std::unique_ptr<CorpusWriter> w(new CorpusWriter(target, progress));
    const QFileInfo targetInfo(target);
    // The file shares the target's directory so that the final rename stays within one file
    // system. For corpus.db the name is .corpus.db. followed by six random characters and .part.
    w->m_file.setFileTemplate(targetInfo.dir().filePath(QLatin1Char('.') + targetInfo.fileName()
                                                        + QStringLiteral(".XXXXXX.part")));
    if (!w->m_file.open())
        return Error{1, w->m_file.errorString()};
    // Closing gives up only the handle: the file and its name remain, and SQLite opens it by that
    // name.
    w->m_file.close();
    // A corpus file is readable as any new file would be (the temporary one starts private).
    w->m_file.setPermissions(targetInfo.exists() ? targetInfo.permissions()
                                                 : QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                       | QFileDevice::ReadGroup | QFileDevice::ReadOther);

    auto db = Database::open(w->m_file.fileName(), OpenMode::ReadWrite);
    if (!db)
        return db.error();
    w->m_db.emplace(std::move(db).value());
    Database &d = *w->m_db;
    // The file is private until it is renamed over the target after a successful commit, so
    // neither a journal nor syncing per transaction is needed.
    if (Status st = d.exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA locking_mode = EXCLUSIVE;"
                           "PRAGMA cache_size = -65536; PRAGMA threads = 2; BEGIN");
        !st)
        return st.error();
    // SQLite keeps the address of `progress`, and the writer keeps a reference, so the object must
    // outlive the writer. The handler runs about once per 100000 virtual machine instructions,
    // which also covers the long index creation in finish().
    sqlite3_progress_handler(d.handle(), 100000, cancelHandler, const_cast<Progress *>(&progress));

    QStringList keys;
    for (const InfoEntry &e : info)
        keys << e.key;
    // The tables must exist before the inserts below are prepared, because SQLite resolves table
    // and column names at that point.
    if (Status st = corpus_schema::create_raw_corpus_tables(d, keys); !st)
        return st.error();

    // The information table's width depends on the keys, so its insert is built here with one
    // marker per column: three columns give "?, ?, ?". insertInfoRow() must receive its values in
    // that same column order.
    QStringList marks;
    for (qsizetype i = 0; i < corpus_schema::corpus_info_columns(keys).size(); ++i)
        marks << QStringLiteral("?");
    const std::string infoSql = "INSERT INTO corpus_info VALUES (" + marks.join(QStringLiteral(", ")).toStdString() + ")";
    auto corpus = d.prepare(corpus_schema::kInsertCorpusRowSql);
    auto docs = d.prepare(corpus_schema::kInsertDocRowSql);
    auto lexicon = d.prepare(corpus_schema::kInsertLexiconRowSql);
    auto infoRow = d.prepare(infoSql);
    for (auto *s : {&corpus, &docs, &lexicon, &infoRow}) {
        if (!*s)
            return s->error();
    }
    w->m_corpusInsert = std::move(corpus).value();
    w->m_docInsert = std::move(docs).value();
    w->m_lexiconInsert = std::move(lexicon).value();
    w->m_infoInsert = std::move(infoRow).value();
    return w;
}

bool CorpusWriter::fail(int rc)
{
    // The message belongs to the connection's latest failed call, so nothing else may use the
    // connection between the failed step and this line. The reset in between is harmless, as it
    // reports the step's own error again. The constant false lets callers write `rc == SQLITE_DONE
    // || fail(rc)`.
    m_error = QString::fromUtf8(sqlite3_errmsg(m_db->handle()));
    if (m_error.isEmpty())
        m_error = QString::fromUtf8(sqlite3_errstr(rc));
    return false;
}

bool CorpusWriter::insertCorpusRow(qint64 id, qint64 docId, qint64 docTokenId, qint64 typeId, std::string_view type,
                                   std::string_view typeLc, std::string_view typeWs, std::string_view pos,
                                   std::string_view headword)
{
    sqlite3_stmt *s = m_corpusInsert.handle();
    sqlite3_bind_int64(s, 1, id);
    sqlite3_bind_int64(s, 2, docId);
    sqlite3_bind_int64(s, 3, docTokenId);
    sqlite3_bind_int64(s, 4, typeId);
    bindText(s, 5, type);
    bindText(s, 6, typeLc);
    bindText(s, 7, typeWs);
    bindText(s, 8, pos);
    bindText(s, 9, headword);
    const int rc = sqlite3_step(s);
    // The reset makes the statement ready for the next row. It leaves the old bindings in place,
    // pointing at the caller's text, so each call must bind all nine parameters again before
    // stepping.
    sqlite3_reset(s);
    return rc == SQLITE_DONE || fail(rc);
}

bool CorpusWriter::insertDoc(qint64 docId, const QString &name, qint64 typeCount, qint64 tokenCount, qint64 from,
                             qint64 to)
{
    m_docInsert.bind(1, docId).bind(2, name).bind(3, typeCount).bind(4, tokenCount).bind(5, from).bind(6, to);
    const int rc = sqlite3_step(m_docInsert.handle());
    sqlite3_reset(m_docInsert.handle());
    return rc == SQLITE_DONE || fail(rc);
}

bool CorpusWriter::insertLexiconRow(qint64 typeId, std::string_view type, std::string_view typeLc,
                                    std::string_view pos, std::string_view headword, qint64 freq, qint64 range,
                                    qint64 rangeLc)
{
    sqlite3_stmt *s = m_lexiconInsert.handle();
    sqlite3_bind_int64(s, 1, typeId);
    bindText(s, 2, type);
    bindText(s, 3, typeLc);
    bindText(s, 4, pos);
    bindText(s, 5, headword);
    sqlite3_bind_int64(s, 6, freq);
    sqlite3_bind_int64(s, 7, range);
    sqlite3_bind_int64(s, 8, rangeLc);
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc == SQLITE_DONE || fail(rc);
}

bool CorpusWriter::insertInfoRow(const QVariantList &values)
{
    // SQLite numbers parameters from 1. A reset does not clear them, so a list shorter than the
    // table's columns would leave the rest with whatever they held before.
    for (qsizetype i = 0; i < values.size(); ++i)
        m_infoInsert.bind(int(i) + 1, values[i]);
    const int rc = sqlite3_step(m_infoInsert.handle());
    sqlite3_reset(m_infoInsert.handle());
    return rc == SQLITE_DONE || fail(rc);
}

Status CorpusWriter::finish()
{
    Database &d = *m_db;
    // An interrupted statement comes back as an ordinary SQLite error. If a cancellation was
    // requested, that error is replaced by kCorpusCancelled, which lets the caller tell it from a
    // real failure.
    const auto stopped = [this](const Status &st) -> Status {
        if (m_progress.cancelled())
            return Error{kCorpusCancelled, QStringLiteral("The corpus build has been cancelled.")};
        return st;
    };
    // The indexes are built after all rows are in, which is cheaper than updating them on each
    // insert.
    if (Status st = corpus_schema::create_raw_corpus_indexes(d); !st)
        return stopped(st);
    // Catches a cancellation that came too late for the progress handler to interrupt the index
    // creation. It is the last explicit check before the commit.
    if (m_progress.cancelled())
        return stopped(Status());
    if (Status st = d.exec("COMMIT"); !st)
        return st;
    // SQLite does not fully close a connection while statements prepared on it remain, so they are
    // released before the connection. The file must be closed before it is flushed and renamed.
    m_corpusInsert = Statement();
    m_docInsert = Statement();
    m_lexiconInsert = Statement();
    m_infoInsert = Statement();
    m_db.reset();

    const QString tmp = m_file.fileName();
#ifdef Q_OS_UNIX
    {
        // With synchronous off SQLite has not flushed anything itself, so this is the one point
        // where the data is forced to disk. It must come before the rename, or a crash could leave
        // the target's name on incomplete content. ReadWrite opens the file without truncating it.
        QFile file(tmp);
        if (!file.open(QIODevice::ReadWrite) || ::fsync(file.handle()) != 0)
            return Error{1, QStringLiteral("The corpus file could not be written to disk: %1").arg(tmp)};
    }
#endif
    // Unlike QFile::rename, this call replaces an existing target. The error_code form reports a
    // failure without throwing.
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(tmp).toStdString()),
                            std::filesystem::path(QFile::encodeName(m_target).toStdString()), ec);
    if (ec) {
        return Error{1, QStringLiteral("The corpus file %1 could not be replaced: %2")
                            .arg(QDir::toNativeSeparators(m_target), QString::fromStdString(ec.message()))};
    }
    // The temporary name no longer exists after the rename, so there is nothing left to remove. On
    // every failure above auto-remove is still on, and the destructor deletes the file.
    m_file.setAutoRemove(false);
    return {};
}
