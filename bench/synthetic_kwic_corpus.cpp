// Builds the synthetic 10-million-token corpus of the KWIC and search-planner benchmarks.
#include "synthetic_kwic_corpus.h"

#include "db/corpus_schema.h"
#include "db/database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <sqlite3.h>

namespace {

// Produces a repeatable synthetic corpus in two forms, a ready SQLite database and plain text
// files, and fills in the search parameters to query it. Both forms draw words through the same
// function with the same vocabulary and seed, so a given token position holds the same word in
// each. Finished output is reused: the database when its file exists, the texts when their marker
// file does.
constexpr qint64 kTokens = 10'000'000;
constexpr qint64 kDocTokens = 10'000; // 1,000 documents

// Words: "the" about one token in ten, "of" one in thirty (so "of the" about 33,000 times), "middling"
// every 10,000th token (1,000 hits), "rarity" every 1,000,000th (10 hits), the rest from a Zipf-like list of
// 20,000 made-up words, some of which begin with "th".
QString wordAt(qint64 position, QRandomGenerator &rng, const QStringList &vocabulary)
{
    // The planted words are chosen by position before any random draw, so their counts are exact.
    // The two tests cannot meet: 500,000 is a multiple of 10,000 and leaves 0, not 5,000.
    if (position % 1'000'000 == 500'000)
        return QStringLiteral("rarity");
    if (position % 10'000 == 5'000)
        return QStringLiteral("middling");
    const double r = rng.generateDouble();
    if (r < 0.1)
        return QStringLiteral("the");
    if (r < 0.1 + 1.0 / 30)
        return QStringLiteral("of");
    // Zipf over the list: index = floor(n^u) - 1 gives a heavy head.
    const double u = rng.generateDouble();
    // With 20,000 words, u = 0.5 gives 141.4 and so index 140. Each u below about 0.07 gives index
    // 0, so the first word takes some 7% of these draws.
    const int index = std::min(int(std::pow(double(vocabulary.size()), u)) - 1, int(vocabulary.size()) - 1);
    return vocabulary.at(std::max(index, 0));
}

// The fixed seed returns the same list on each call, which keeps the database and the texts in
// step.
QStringList madeUpWords()
{
    QRandomGenerator rng(11);
    const QString onsets = QStringLiteral("bcdfghklmnprstvwz");
    const QString vowels = QStringLiteral("aeiou");
    QStringList words;
    // Starting with the planted words keeps them out of the vocabulary, so they cannot gain extra
    // hits.
    QSet<QString> seen{QStringLiteral("the"), QStringLiteral("of"), QStringLiteral("middling"),
                       QStringLiteral("rarity")};
    while (words.size() < 20000) {
        // The size does not change when a duplicate is rejected, so the prefix is tried again
        // until a word is accepted. That gives exactly 400 words with "th", since a syllable alone
        // never puts an h after a t.
        QString w = words.size() % 50 == 0 ? QStringLiteral("th") : QString();
        const int syllables = 1 + int(rng.bounded(3));
        for (int s = 0; s < syllables; ++s)
            w += onsets.at(int(rng.bounded(onsets.size()))) + QString(vowels.at(int(rng.bounded(vowels.size()))));
        if (!seen.contains(w)) {
            seen.insert(w);
            words << w;
        }
    }
    return words;
}

// Writes the corpus once into `path` (simple word indexer layout: fillers, one empty row per document).
bool buildSyntheticCorpus(const QString &path)
{
    QFile::remove(path);
    auto db = Database::open(path, OpenMode::Create);
    if (!db)
        return false;
    const QStringList keys{"full_name", "short_name",   "encoding", "token_definition",
                           "format",    "indexer_type", "indexer"};
    if (!corpus_schema::create_raw_corpus_tables(*db, keys))
        return false;
    Transaction tx(*db);
    auto corpus = db->prepare(corpus_schema::kInsertCorpusRowSql);
    auto docs = db->prepare(corpus_schema::kInsertDocRowSql);
    const QStringList vocabulary = madeUpWords();
    QHash<QString, qint64> typeIds;
    QStringList types;
    std::vector<qint64> freq;
    QRandomGenerator rng(5);
    qint64 id = 0;
    // Ids are handed out in call order across fillers, empty rows and tokens, so the order of the
    // calls below fixes the row layout.
    auto addRow = [&](qint64 doc, qint64 docToken, qint64 typeId, const QString &type, const QString &ws) {
        sqlite3_stmt *h = corpus->handle();
        sqlite3_bind_int64(h, 1, id++);
        sqlite3_bind_int64(h, 2, doc);
        sqlite3_bind_int64(h, 3, docToken);
        sqlite3_bind_int64(h, 4, typeId);
        // These byte arrays end with the call, hence SQLITE_TRANSIENT, which makes SQLite copy
        // them. The empty literals below live on and need no copy.
        const QByteArray t = type.toUtf8();
        const QByteArray w = ws.toUtf8();
        sqlite3_bind_text(h, 5, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(h, 6, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(h, 7, w.constData(), int(w.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(h, 8, "", 0, SQLITE_STATIC);
        sqlite3_bind_text(h, 9, "", 0, SQLITE_STATIC);
        sqlite3_step(h);
        sqlite3_reset(h);
    };
    for (int i = 0; i < corpus_schema::kFillerRows; ++i)
        addRow(-1, -1, -1, QString(), QString());
    qint64 position = 0;
    for (qint64 doc = 0; doc * kDocTokens < kTokens; ++doc) {
        // The document's rows are `from` to id - 1, both included: its empty row and 10,000
        // tokens, 10,001 in all.
        const qint64 from = id;
        addRow(doc, 0, -1, QString(), QString());
        for (qint64 t = 1; t <= kDocTokens; ++t, ++position) {
            const QString word = wordAt(position, rng, vocabulary);
            // A new word takes the next free id, in order of first appearance. `types` and `freq`
            // grow together with the map, so the id is also the index into both.
            auto it = typeIds.find(word);
            if (it == typeIds.end()) {
                it = typeIds.insert(word, types.size());
                types << word;
                freq.push_back(0);
            }
            ++freq[size_t(*it)];
            addRow(doc, t, *it, word, t == kDocTokens ? QStringLiteral(".") : QStringLiteral(" "));
        }
        docs->bind(1, doc)
            .bind(2, QStringLiteral("doc%1.txt").arg(doc))
            .bind(3, 0)
            .bind(4, kDocTokens)
            .bind(5, from)
            .bind(6, id - 1);
        (void)docs->exec();
        (void)docs->reset();
    }
    for (int i = 0; i < corpus_schema::kFillerRows; ++i)
        addRow(-1, -1, -1, QString(), QString());
    // Written after the tokens because the frequencies are final only now.
    auto lexicon = db->prepare(corpus_schema::kInsertLexiconRowSql);
    for (qint64 t = 0; t < types.size(); ++t) {
        lexicon->bind(1, t)
            .bind(2, types[t])
            .bind(3, types[t])
            .bind(4, QString(""))
            .bind(5, QString(""))
            .bind(6, freq[size_t(t)])
            .bind(7, 1)
            .bind(8, 1);
        (void)lexicon->exec();
        (void)lexicon->reset();
    }
    auto info = db->prepare(
        "INSERT INTO corpus_info VALUES ('bench', 'bench', ?, ?, ?, 'utf_8_sig', '[\\p{L}]+',"
        " 'raw_files', 'type', 'simple_word_indexer')");
    info->bind(1, kTokens / kDocTokens).bind(2, kTokens).bind(3, qint64(types.size()));
    (void)info->exec();
    // Creating the indexes after the inserts spares SQLite from updating them for each row.
    if (!corpus_schema::create_raw_corpus_indexes(*db))
        return false;
    return bool(tx.commit());
}

} // namespace

// Writes one text per document and returns the paths, or an empty list if a write fails. The
// marker does not record `tokens`, so use a separate folder for each size.
QStringList synthetic_kwic_texts(const QString &dir, qint64 tokens)
{
    QDir().mkpath(dir);
    QStringList files;
    for (qint64 doc = 0; doc * kDocTokens < tokens; ++doc)
        files << QDir(dir).filePath(QStringLiteral("doc%1.txt").arg(doc));
    if (QFile::exists(QDir(dir).filePath(QStringLiteral("complete"))))
        return files;
    const QStringList vocabulary = madeUpWords();
    // The seed and the order of draws must match buildSyntheticCorpus, or the texts and the
    // database drift apart.
    QRandomGenerator rng(5);
    qint64 position = 0;
    std::string text;
    for (const QString &path : std::as_const(files)) {
        text.clear();
        for (qint64 t = 1; t <= kDocTokens; ++t, ++position) {
            text += wordAt(position, rng, vocabulary).toStdString();
            text += t == kDocTokens ? "." : " ";
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()))
            return {};
    }
    // Reached only when each text was written in full; after a failure the next call starts over.
    QFile done(QDir(dir).filePath(QStringLiteral("complete")));
    (void)done.open(QIODevice::WriteOnly);
    return files;
}

// Returns the database path, building it on first use, or an empty string if the build fails.
// `buildSeconds` may be null and reads 0 when an existing file is reused.
QString synthetic_kwic_corpus(const QString &dir, double *buildSeconds)
{
    if (buildSeconds)
        *buildSeconds = 0;
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(QStringLiteral("synthetic_10m.db"));
    if (QFile::exists(path))
        return path;
    QElapsedTimer timer;
    timer.start();
    if (!buildSyntheticCorpus(path))
        return QString();
    if (buildSeconds)
        *buildSeconds = double(timer.nsecsElapsed()) / 1e9;
    return path;
}

// Sorts by R1, then R2, then R3; fields not set here keep the defaults of KwicParams.
KwicParams synthetic_kwic_params(const QString &path, const QString &query, int span)
{
    KwicParams p;
    p.corpus_path = path;
    p.search_query = query;
    p.list_type = QStringLiteral("type");
    p.list_types = {QStringLiteral("type")};
    p.span_size = span;
    p.sort_1 = QStringLiteral("R1");
    p.sort_2 = QStringLiteral("R2");
    p.sort_3 = QStringLiteral("R3");
    return p;
}
