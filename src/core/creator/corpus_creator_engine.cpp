// Builds a raw-file corpus database from an ordered list of source files.
#include "creator/corpus_creator_engine.h"

#include "creator/corpus_writer.h"
#include "creator/headword_grouper.h"
#include "creator/indexers.h"
#include "creator/metadata_tables.h"
#include "creator/source_text.h"
#include "db/corpus_schema.h"
#include "tokens/lower_case.h"
#include "tokens/word_breaks.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cmath>
#include <optional>

namespace {

const QString kNoData = QStringLiteral("The file contains no data.");
const QString kNoTokens = QStringLiteral("The file contains no tokens.");

// One (type, pos, headword) triple of the lexicon with its counts.
struct LexEntry {
    QByteArray type, typeLc, pos, headword; // UTF-8
    qint64 freq = 0;
    qint64 range = 0;
    qint64 lastDoc = -1;
    int lcIndex = 0;
};

// One lower-cased type: the documents that hold any of its forms.
struct LcEntry {
    qint64 range = 0;
    qint64 lastDoc = -1;
};

// One distinct raw token string and the triple it gives.
struct RawEntry {
    int typeId = -1;
    qint64 lastDoc = -1;
};

// A raw token string with its hash kept beside it: a lookup then compares the strings of a slot
// only when the hashes agree, instead of the string of every slot it probes.
struct RawKey {
    size_t hash;
    QString text;
    explicit RawKey(QString s) : hash(qHash(s)), text(std::move(s)) {}
    bool operator==(const RawKey &other) const { return hash == other.hash && text == other.text; }
};
size_t qHash(const RawKey &key, size_t seed = 0) noexcept { return key.hash ^ seed; }

// The build's state: numbering, the in-memory lexicon and the row stream into the writer.
// Memory grows with the number of distinct token strings, never with the number of tokens.
class CorpusBuild final : public TokenSink {
public:
    CorpusBuild(CorpusWriter &writer, const HeadwordGrouper *grouper, const Progress &progress)
        : m_writer(writer), m_grouper(grouper), m_progress(progress)
    {
    }

    qint64 nextId() const { return m_nextId; }
    qint64 tokenCount() const { return m_tokenCount; }
    qint64 distinctRawCount() const { return qint64(m_raw.size()); }
    qint64 docCount() const { return m_lastDoc + 1; }
    bool cancelled() const { return m_cancelled; }

    bool addFillerRows()
    {
        for (int i = 0; i < corpus_schema::kFillerRows; ++i) {
            if (!m_writer.insertCorpusRow(m_nextId++, -1, -1, -1, {}, {}, {}, {}, {}))
                return false;
        }
        return true;
    }

    // Adds one document; false when the database refused a row or the build was cancelled.
    bool addDocument(const QString &name, QStringView text, const Indexer &indexer)
    {
        m_doc = ++m_lastDoc;
        m_docTokenId = 0;
        m_docTokens = 0;
        m_docTypes = 0;
        const qint64 from = m_nextId;
        if (!indexer.tokenize(text, *this))
            return false;
        return m_writer.insertDoc(m_doc, name, m_docTypes, m_docTokens, from, m_nextId - 1);
    }

    bool add(const TokenEntry &e) override
    {
        if ((m_nextId & 0xFFFF) == 0 && m_progress.cancelled()) {
            m_cancelled = true;
            return false;
        }
        const qint64 id = m_nextId++;
        const qint64 docTokenId = m_docTokenId++;
        m_ws.assign(e.following);
        if (e.type.isEmpty()) {
            m_pos.assign(e.pos);
            m_headword.assign(m_grouper ? QStringView() : e.headword);
            return m_writer.insertCorpusRow(id, m_doc, docTokenId, -1, {}, {}, m_ws.view(), m_pos.view(),
                                            m_headword.view());
        }
        // Looked up through a view of the text itself: no copy unless the string is new.
        const RawKey probe(QString::fromRawData(e.raw.data(), e.raw.size()));
        auto it = m_raw.find(probe);
        if (it == m_raw.end())
            it = m_raw.insert(RawKey(e.raw.toString()), RawEntry{lexiconEntry(e), -1});
        RawEntry &raw = it.value();
        if (raw.lastDoc != m_doc) {
            raw.lastDoc = m_doc;
            ++m_docTypes;
        }
        LexEntry &lex = m_lex[size_t(raw.typeId)];
        ++lex.freq;
        if (lex.lastDoc != m_doc) {
            lex.lastDoc = m_doc;
            ++lex.range;
            LcEntry &lc = m_lc[size_t(lex.lcIndex)];
            if (lc.lastDoc != m_doc) {
                lc.lastDoc = m_doc;
                ++lc.range;
            }
        }
        ++m_tokenCount;
        ++m_docTokens;
        return m_writer.insertCorpusRow(id, m_doc, docTokenId, raw.typeId, view(lex.type), view(lex.typeLc),
                                        m_ws.view(), view(lex.pos), view(lex.headword));
    }

    bool writeLexicon()
    {
        for (size_t i = 0; i < m_lex.size(); ++i) {
            const LexEntry &e = m_lex[i];
            if (!m_writer.insertLexiconRow(qint64(i), view(e.type), view(e.typeLc), view(e.pos), view(e.headword),
                                           e.freq, e.range, m_lc[size_t(e.lcIndex)].range))
                return false;
        }
        return true;
    }

private:
    static std::string_view view(const QByteArray &b) { return {b.constData(), size_t(b.size())}; }

    // The type_id of the entry's triple, creating the lexicon row when the triple is new.
    int lexiconEntry(const TokenEntry &e)
    {
        const QString type = e.type.toString();
        const QString pos = e.pos.toString();
        const QString headword = m_grouper ? m_grouper->headwordFor(e.type) : e.headword.toString();
        const QString key = QString::number(type.size()) + QLatin1Char(':') + type + QString::number(pos.size())
                            + QLatin1Char(':') + pos + headword;
        auto found = m_triples.constFind(key);
        if (found != m_triples.constEnd())
            return found.value();
        const QString typeLc = lower_case(type);
        auto lcIt = m_lcIndex.constFind(typeLc);
        int lcIndex;
        if (lcIt == m_lcIndex.constEnd()) {
            lcIndex = int(m_lc.size());
            m_lc.emplace_back();
            m_lcIndex.insert(typeLc, lcIndex);
        } else {
            lcIndex = lcIt.value();
        }
        const int typeId = int(m_lex.size());
        LexEntry entry;
        entry.type = type.toUtf8();
        entry.typeLc = typeLc.toUtf8();
        entry.pos = pos.toUtf8();
        entry.headword = headword.toUtf8();
        entry.lcIndex = lcIndex;
        m_lex.push_back(std::move(entry));
        m_triples.insert(key, typeId);
        return typeId;
    }

    CorpusWriter &m_writer;
    const HeadwordGrouper *m_grouper;
    const Progress &m_progress;

    qint64 m_nextId = 0;
    qint64 m_lastDoc = -1;
    qint64 m_doc = -1;
    qint64 m_docTokenId = 0;
    qint64 m_docTokens = 0;
    qint64 m_docTypes = 0;
    qint64 m_tokenCount = 0;
    bool m_cancelled = false;

    std::vector<LexEntry> m_lex;
    std::vector<LcEntry> m_lc;
    QHash<QString, int> m_triples;
    QHash<QString, int> m_lcIndex;
    QHash<RawKey, RawEntry> m_raw;

    Utf8Buffer m_ws, m_pos, m_headword;
};

// Progress for n files: below 10 files every file adds 100/n; otherwise every ceil(n/10) files add 10.
class FileProgress {
public:
    FileProgress(qsizetype files, const Progress &progress) : m_progress(progress)
    {
        if (files < 10) {
            m_step = 1;
            m_amount = 100.0 / double(files);
        } else {
            m_step = (files + 9) / 10;
            m_amount = 10.0;
        }
        m_progress.report(0);
    }
    void beforeFile(qsizetype index)
    {
        if (index > 0 && index % m_step == 0) {
            m_value += m_amount;
            m_progress.report(int(m_value));
        }
    }

private:
    const Progress &m_progress;
    qsizetype m_step = 1;
    double m_amount = 0;
    double m_value = 0;
};

Error databaseError(const QString &detail)
{
    return Error{ErrorCode::Database,
                 QStringLiteral("Error creating the corpus database. Check that the folder can be written. "
                                "The error is shown below:\n%1")
                     .arg(detail)};
}

Error cancelledError() { return Error{ErrorCode::Cancelled, QStringLiteral("The corpus build has been cancelled.")}; }

QString documentName(const QFileInfo &file, qint64 docId, bool perLine)
{
    if (!perLine)
        return file.fileName();
    const QString suffix = file.suffix();
    return file.completeBaseName() + QLatin1Char('_') + QString::number(docId + 1)
           + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

// The lines of a text, cut at every run of carriage returns and line feeds (a last line break ends the last
// line: no empty line follows it).
QList<QStringView> linesOf(QStringView text)
{
    QList<QStringView> lines;
    qsizetype pos = 0;
    while (pos <= text.size()) {
        qsizetype end = pos;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        lines << text.sliced(pos, end - pos);
        while (end < text.size() && (text[end] == u'\n' || text[end] == u'\r'))
            ++end;
        if (end == text.size())
            break;
        pos = end;
    }
    return lines;
}

// Reads the sources and streams their rows into the open database (steps inside the transaction). With
// `stopAtDictionaryRun`, the first document the indexer cuts by dictionary stops it: `stopped` is set and the
// returned error means nothing.
Result<CorpusBuildReport> fillDatabase(const CorpusCreatorParams &params, CorpusWriter &writer, const Indexer &indexer,
                                       const HeadwordGrouper *grouper, Progress &progress,
                                       const CorpusCreatorEvents &events, bool stopAtDictionaryRun, bool &stopped)
{
    CorpusBuildReport report;
    CorpusBuild build(writer, grouper, progress);
    FileProgress fileProgress(params.corpus_files.size(), progress);
    QString detectedType;
    // A refused row; SQLite also refuses rows once a cancellation has interrupted it.
    const auto writeFailed = [&] {
        return build.cancelled() || progress.cancelled() ? cancelledError() : databaseError(writer.errorText());
    };

    if (!build.addFillerRows())
        return writeFailed();

    for (qsizetype i = 0; i < params.corpus_files.size(); ++i) {
        fileProgress.beforeFile(i);
        if (progress.cancelled())
            return cancelledError();
        const QString &path = params.corpus_files[i];
        SourceText source = read_source_text(path, params.encoding(), params.strict_decoding);
        if (!source.error.isEmpty()) {
            report.file_errors.append({path, source.error});
            continue;
        }
        if (source.text.isEmpty()) {
            report.file_errors.append({path, QStringLiteral("Error: ") + kNoData});
            continue;
        }
        if (params.filter_text) {
            const QString failure = params.filter_text(source.text);
            if (!failure.isEmpty()) {
                report.file_errors.append({path, QStringLiteral("Error: ") + failure});
                continue;
            }
        }
        const QFileInfo file(path);
        const auto addDoc = [&](QStringView text) -> Status {
            if (stopAtDictionaryRun && indexer.cutsByDictionary(text)) {
                stopped = true;
                return Error{};
            }
            detectedType = indexer.detectedIndexerType(text);
            if (!build.addDocument(documentName(file, build.docCount(), params.row_processor), text, indexer))
                return writeFailed();
            if (events.onProcessedPath)
                events.onProcessedPath(path);
            return {};
        };
        if (!params.row_processor) {
            // A text the token definition cannot be cut through whole is left out, not stored cut short.
            if (const QString problem = indexer.problem(source.text); !problem.isEmpty()) {
                report.file_errors.append({path, QStringLiteral("Error: ") + problem});
                continue;
            }
            if (!indexer.hasToken(source.text)) {
                report.file_errors.append({path, QStringLiteral("Error: ") + kNoTokens});
                continue;
            }
            if (Status st = addDoc(source.text); !st)
                return st.error();
        } else {
            const QList<QStringView> lines = linesOf(source.text);
            QString problem;
            for (qsizetype l = 0; l < lines.size() && problem.isEmpty(); ++l) {
                if (const QString p = indexer.problem(lines[l]); !p.isEmpty())
                    problem = QStringLiteral("line %1: %2").arg(l + 1).arg(p);
            }
            if (!problem.isEmpty()) {
                report.file_errors.append({path, QStringLiteral("Error: ") + problem});
                continue;
            }
            for (const QStringView line : lines) {
                if (indexer.hasToken(line)) {
                    if (Status st = addDoc(line); !st)
                        return st.error();
                }
            }
        }
    }

    if (!build.addFillerRows())
        return writeFailed();

    // The record's own indexer_type is stored when it has one; the detected one otherwise.
    QList<QVariant> infoValues;
    QStringList keys;
    for (const InfoEntry &e : params.info)
        keys << e.key;
    for (const corpus_schema::InfoColumn &c : corpus_schema::corpus_info_columns(keys)) {
        if (c.fromRecord)
            infoValues << params.infoValue(c.name);
        else if (c.name == QLatin1String("file_count"))
            infoValues << build.docCount();
        else if (c.name == QLatin1String("token_count"))
            infoValues << build.tokenCount();
        else if (c.name == QLatin1String("type_count"))
            infoValues << build.distinctRawCount();
        else
            infoValues << (detectedType.isEmpty() ? QStringLiteral("type") : detectedType);
    }
    if (!writer.insertInfoRow(infoValues) || !build.writeLexicon())
        return writeFailed();

    if (!report.file_errors.isEmpty() && events.onWarningScroll)
        events.onWarningScroll(corpus_file_errors_message(report.file_errors),
                               corpus_file_errors_details(report.file_errors));

    report.file_count = build.docCount();
    report.token_count = build.tokenCount();
    report.type_count = build.distinctRawCount();
    return report;
}

// Builds the headword grouper from the list file; a read failure is warned about and leaves
// the mappings read so far (none).
std::optional<HeadwordGrouper> readGrouper(const CorpusCreatorParams &params, const CorpusCreatorEvents &events)
{
    if (params.grouping_list_file.isEmpty())
        return std::nullopt;
    const SourceText list = read_plain_text(params.grouping_list_file, params.encoding(), params.strict_decoding);
    if (!list.error.isEmpty() && events.onWarningScroll) {
        events.onWarningScroll(
            QStringLiteral("The following headword/grouper file could not be read.\nSee the error report below."),
            params.grouping_list_file + QStringLiteral("\n\n") + list.error);
    }
    return HeadwordGrouper::fromText(list.text);
}

// The steps after the token rows: the metadata tables, the indexes, the commit and the rename over the target.
Status finishBuild(const CorpusCreatorParams &params, CorpusWriter &writer, CorpusBuildReport &report,
                   const Progress &progress, const CorpusCreatorEvents &events)
{
    if (!params.metadata_files.isEmpty()) {
        Database *db = writer.drainedDatabase();
        if (!db)
            return progress.cancelled() ? cancelledError() : databaseError(writer.errorText());
        MetadataReport metadata = create_metadata_tables(*db, params.metadata_files, params.strict_decoding, progress);
        if (metadata.failure)
            return metadata.failure->code == ErrorCode::Cancelled ? cancelledError()
                                                                  : databaseError(metadata.failure->text);
        report.metadata_errors = metadata.problems;
        if (!metadata.problems.isEmpty() && events.onWarningScroll)
            events.onWarningScroll(metadata_errors_message(metadata.problems),
                                   corpus_file_errors_details(metadata.problems));
    }
    if (progress.cancelled())
        return cancelledError();
    if (Status st = writer.finish(); !st)
        return st.error().code == ErrorCode::Cancelled ? st.error() : databaseError(st.errorText());
    return {};
}

} // namespace

QString corpus_file_errors_message(const QList<CorpusFileError> &errors)
{
    return errors.size() == 1
               ? QStringLiteral("The following user file could not be read.\nSee the error report below.")
               : QStringLiteral("The following user files could not be read.\nSee the error report below.");
}

QString corpus_file_errors_details(const QList<CorpusFileError> &errors)
{
    QStringList entries;
    for (const CorpusFileError &e : errors)
        entries << e.path + QLatin1Char('\n') + e.error;
    return entries.join(QStringLiteral("\n\n"));
}

Result<CorpusBuildReport> run_corpus_creator(const CorpusCreatorParams &params, Progress &progress,
                                             const CorpusCreatorEvents &events)
{
    if (params.corpus_files.isEmpty()) {
        progress.report(100);
        return Error{ErrorCode::NoFiles, QStringLiteral("No corpus files have been selected")};
    }
    if (!QDir().mkpath(params.save_to_path)) {
        return Error{
            ErrorCode::FolderFailed,
            QStringLiteral("The folder %1 could not be created.").arg(QDir::toNativeSeparators(params.save_to_path))};
    }
    const QString target = QFileInfo(params.dbPath()).absoluteFilePath();
    // Found before the files are read rather than when the finished file cannot take its place.
    if (QFileInfo(target).isDir())
        return databaseError(
            QStringLiteral("The corpus file %1 cannot be written: a folder of that name is in its place.")
                .arg(QDir::toNativeSeparators(target)));

    auto indexer =
        Indexer::create(params.infoValue(QStringLiteral("indexer")),
                        params.infoValue(QStringLiteral("token_definition")), params.infoValue(kWordBreaksKey));
    if (!indexer)
        return indexer.error();
    const std::optional<HeadwordGrouper> grouper = readGrouper(params, events);

    // Dictionary word breaks are recorded only in a corpus that holds text they cut, so that any other corpus
    // is the same file with or without them: a first pass without them in the record stops at the first such
    // document, and the build starts over with them.
    const bool recordOnRun = !params.infoValue(kWordBreaksKey).isEmpty();
    CorpusCreatorParams firstPass = params;
    if (recordOnRun)
        firstPass.info.removeIf(
            [](const InfoEntry &e) { return e.key == kWordBreaksKey || e.key == kWordBreaksIcuKey; });
    // The second pass neither reports lower progress nor the documents of the first pass again.
    int reported = -1;
    Progress monotonic = progress;
    monotonic.onValue = [&](int value) {
        if (value > reported) {
            reported = value;
            progress.report(value);
        }
    };
    qsizetype processed = 0;
    qsizetype firstPassProcessed = 0;
    CorpusCreatorEvents passEvents = events;
    passEvents.onProcessedPath = [&](const QString &path) {
        if (++processed > firstPassProcessed && events.onProcessedPath)
            events.onProcessedPath(path);
    };

    for (bool first = true;; first = false) {
        const CorpusCreatorParams &pass = first ? firstPass : params;
        auto writer = CorpusWriter::create(target, pass.info, monotonic);
        if (!writer)
            return writer.error().code == ErrorCode::Cancelled ? writer.error() : databaseError(writer.errorText());
        bool stopped = false;
        auto report = fillDatabase(pass, **writer, **indexer, grouper ? &*grouper : nullptr, monotonic, passEvents,
                                   first && recordOnRun, stopped);
        if (stopped) {
            firstPassProcessed = processed;
            processed = 0;
            continue; // the writer's destructor removes the temporary file
        }
        if (!report)
            return report.error(); // the writer's destructor removes the temporary file
        if (Status st = finishBuild(pass, **writer, *report, monotonic, events); !st)
            return st.error();
        report->db_path = target;
        progress.report(100);
        return report;
    }
}
