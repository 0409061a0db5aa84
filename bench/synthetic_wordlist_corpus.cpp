// Writes the synthetic Zipf-distributed corpora of the word list and keyword benchmarks.
#include "synthetic_wordlist_corpus.h"

#include "db/database.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <algorithm>
#include <set>
#include <vector>

namespace {

// Generates a SQLite corpus of random words with Zipf-like frequencies and returns its path. An
// existing database is reused when its stored token count matches; otherwise it is deleted and
// rebuilt from a fixed seed. The vocabulary and its cumulative weights are made first, then each
// drawn token becomes a row while in-memory counters follow its type and its lowercase form. The
// lexicon and corpus_info rows come from those counters once the last token is written, so they
// cannot be moved ahead of the token loop.
constexpr int kVocabulary = 200000;
constexpr int kDocumentTokens = 2000;

} // namespace

QString synthetic_wordlist_corpus(qint64 tokens)
{
    const QString folder = QDir(QDir::tempPath()).filePath(QStringLiteral("lexoria-bench"));
    QDir().mkpath(folder);
    QString path = QDir(folder).filePath(QStringLiteral("wordlist_%1.db").arg(tokens));
    // Only the token count is compared, so after a change to the seed, the constants or the table
    // layout the old file has to be deleted by hand.
    if (auto db = Database::open(path, OpenMode::ReadOnly)) {
        auto count = db->scalar("SELECT token_count FROM corpus_info");
        if (count && count->toLongLong() == tokens)
            return path;
    }
    QFile::remove(path);
    auto db = Database::open(path, OpenMode::Create);
    (void)db->exec(
        "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
        "CREATE TABLE corpus (id INTEGER NOT NULL, doc_id INTEGER NOT NULL, doc_token_id INTEGER NOT NULL,"
        " type_id INTEGER NOT NULL, type TEXT, type_lc TEXT, type_ws TEXT, pos TEXT, headword TEXT);"
        "CREATE TABLE lexicon (type_id INTEGER NOT NULL, type TEXT NOT NULL, type_lc TEXT NOT NULL,"
        " pos TEXT NOT NULL, headword TEXT NOT NULL, freq INTEGER NOT NULL, range INTEGER NOT NULL,"
        " range_lc INTEGER NOT NULL);"
        "CREATE TABLE corpus_info (full_name TEXT, file_count INTEGER NOT NULL, token_count INTEGER NOT NULL,"
        " type_count INTEGER NOT NULL, format TEXT, indexer_type TEXT)");
    QRandomGenerator rng(11);
    // Words: distinct random letter strings; rank r is drawn with weight 1/(r+1).
    QStringList words;
    std::set<QString> seen;
    // Repeats are dropped, so the loop runs until enough distinct words exist; the order of
    // acceptance is the rank used for the weights.
    while (words.size() < kVocabulary) {
        QString w;
        // bounded(9) gives 0 to 8, so words have 2 to 10 letters.
        const int len = 2 + int(rng.bounded(9));
        for (int k = 0; k < len; ++k)
            w += QChar('a' + int(rng.bounded(26)));
        if (seen.insert(w).second)
            words << w;
    }
    std::vector<double> cumulative(kVocabulary);
    double sum = 0;
    // Running totals 1, 1.5, 1.833...; the last one equals `sum`.
    for (int r = 0; r < kVocabulary; ++r)
        cumulative[size_t(r)] = sum += 1.0 / (r + 1);

    QHash<QString, qint64> typeIds;
    QHash<QString, qint64> lcIds;
    std::vector<QString> types;
    // The first four are indexed by type id, the two lc vectors by lowercase id; lcOfType leads
    // from one to the other.
    std::vector<qint64> freq, range, lastDoc, lcOfType, lcRange, lcLastDoc;
    Transaction tx(*db);
    auto row = db->prepare("INSERT INTO corpus VALUES (?, ?, ?, ?, ?, ?, ?, '', '')");
    qint64 id = 0;
    auto put = [&](qint64 doc, qint64 docToken, qint64 typeId, const QString &type) {
        row->bind(1, id++)
            .bind(2, doc)
            .bind(3, docToken)
            .bind(4, typeId)
            .bind(5, type)
            .bind(6, type.toLower())
            .bind(7, QStringLiteral(" "));
        (void)row->exec();
        (void)row->reset();
    };
    // The fillers take ids 0 to 49, so the first document opens at id 50.
    for (int i = 0; i < 50; ++i)
        put(-1, -1, -1, QString());
    // Rounds up: 4,001 tokens give 3 documents, the last with a single token.
    const qint64 docs = (tokens + kDocumentTokens - 1) / kDocumentTokens;
    for (qint64 d = 0, left = tokens; d < docs; ++d) {
        put(d, 0, -1, QString());
        const qint64 n = std::min<qint64>(kDocumentTokens, left);
        left -= n;
        for (qint64 k = 1; k <= n; ++k) {
            const double u = rng.generateDouble() * sum;
            // Picks the first total not below `u`: 1.2 lies between 1 and 1.5 and gives index 1,
            // the second word.
            const size_t r = size_t(std::lower_bound(cumulative.begin(), cumulative.end(), u) - cumulative.begin());
            QString type = words[qsizetype(std::min<size_t>(r, kVocabulary - 1))];
            // A capitalised form becomes a type of its own but shares the lowercase id.
            if (rng.bounded(10) == 0)
                type[0] = type[0].toUpper();
            auto it = typeIds.find(type);
            if (it == typeIds.end()) {
                const QString lc = type.toLower();
                auto lcIt = lcIds.find(lc);
                if (lcIt == lcIds.end()) {
                    lcIt = lcIds.insert(lc, qint64(lcRange.size()));
                    lcRange.push_back(0);
                    lcLastDoc.push_back(-1);
                }
                it = typeIds.insert(type, qint64(types.size()));
                types.push_back(type);
                freq.push_back(0);
                range.push_back(0);
                lastDoc.push_back(-1);
                lcOfType.push_back(*lcIt);
            }
            const size_t t = size_t(*it);
            ++freq[t];
            // Counts a document once per type; the start value -1 matches no document, so the
            // first occurrence counts.
            if (lastDoc[t] != d) {
                lastDoc[t] = d;
                ++range[t];
            }
            const size_t lc = size_t(lcOfType[t]);
            // Kept apart because adding the ranges of "Ab" and "ab" would count a document holding
            // both twice.
            if (lcLastDoc[lc] != d) {
                lcLastDoc[lc] = d;
                ++lcRange[lc];
            }
            put(d, k, qint64(t), type);
        }
    }
    for (int i = 0; i < 50; ++i)
        put(-1, -1, -1, QString());
    auto lex = db->prepare("INSERT INTO lexicon VALUES (?, ?, ?, '', '', ?, ?, ?)");
    // A type's id is its index in `types`, which ties these rows to corpus.type_id.
    for (size_t t = 0; t < types.size(); ++t) {
        lex->bind(1, qint64(t))
            .bind(2, types[t])
            .bind(3, types[t].toLower())
            .bind(4, freq[t])
            .bind(5, range[t])
            .bind(6, lcRange[size_t(lcOfType[t])]);
        (void)lex->exec();
        (void)lex->reset();
    }
    auto info = db->prepare("INSERT INTO corpus_info VALUES ('bench', ?, ?, ?, 'raw_files', 'type')");
    info->bind(1, docs).bind(2, tokens).bind(3, qint64(types.size()));
    (void)info->exec();
    (void)db->exec(
        "CREATE INDEX corpus_id_index ON corpus(id);"
        "CREATE INDEX corpus_type_id_index ON corpus(type_id);"
        "CREATE INDEX lexicon_type_id_index ON lexicon(type_id)");
    (void)tx.commit();
    return path;
}
