// Writes small raw-file corpus databases (tokens with tags and headwords) for the word list tests.
#pragma once

#include "db/database.h"

#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QString>
#include <tuple>
#include <vector>

// Builds corpus databases small enough to check by hand from documents held in memory as lists of
// tokens. Documents come from test_document, which reads them from short strings, or from
// random_tagged_documents, which draws them from a seed, and write_test_corpus stores them. While
// the tokens go into the corpus table it also collects the frequencies and document sets, so the
// lexicon can be written only after the last document. The inserts share one transaction, which
// ends with the creation of the indexes.
struct TestToken {
    QString type, pos, headword;
};
using TestDocument = std::vector<TestToken>;

// Writes corpus, docs, lexicon and corpus_info as a corpus builder does: 50 filler rows at each end,
// an empty-type row opening every document, type_ids in order of first occurrence, and the lexicon's
// freq, range and range_lc; the three indexes. Returns an empty text or the database's message.
inline QString write_test_corpus(const QString &path, const std::vector<TestDocument> &docs,
                                 const QString &indexerType = QStringLiteral("type_pos_headword"))
{
    auto db = Database::open(path, OpenMode::Create);
    if (!db)
        return db.errorText();
    // The closing BEGIN opens the transaction that the COMMIT at the end of this function
    // finishes; a return on an error in between leaves the rows uncommitted.
    Status st = db->exec(
        "CREATE TABLE corpus (id INTEGER NOT NULL, doc_id INTEGER NOT NULL, doc_token_id INTEGER NOT NULL,"
        " type_id INTEGER NOT NULL, type TEXT, type_lc TEXT, type_ws TEXT, pos TEXT, headword TEXT);"
        "CREATE TABLE docs (doc_id INTEGER NOT NULL, doc_file_name TEXT, type_count INTEGER NOT NULL,"
        " token_count INTEGER NOT NULL, corpus_id_from INTEGER NOT NULL, corpus_id_to INTEGER NOT NULL);"
        "CREATE TABLE lexicon (type_id INTEGER NOT NULL, type TEXT NOT NULL, type_lc TEXT NOT NULL,"
        " pos TEXT NOT NULL, headword TEXT NOT NULL, freq INTEGER NOT NULL, range INTEGER NOT NULL,"
        " range_lc INTEGER NOT NULL);"
        "CREATE TABLE corpus_info (full_name TEXT, short_name TEXT, file_count INTEGER NOT NULL,"
        " token_count INTEGER NOT NULL, type_count INTEGER NOT NULL, format TEXT, indexer_type TEXT);"
        "BEGIN");
    if (!st)
        return st.errorText();
    auto row = db->prepare("INSERT INTO corpus VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    auto doc = db->prepare("INSERT INTO docs VALUES (?, ?, ?, ?, ?, ?)");
    if (!row || !doc)
        return QStringLiteral("prepare failed");
    // Numbers the corpus rows without gaps from 0, through filler rows, opening rows and tokens
    // alike; put advances it with each row.
    qint64 id = 0;
    auto put = [&](qint64 docId, qint64 docTokenId, qint64 typeId, const TestToken &t) {
        row->bind(1, id++)
            .bind(2, docId)
            .bind(3, docTokenId)
            .bind(4, typeId)
            .bind(5, t.type)
            .bind(6, t.type.toLower())
            .bind(7, QStringLiteral(" "))
            .bind(8, t.pos)
            .bind(9, t.headword);
        // The insert's status is kept before the reset, so the caller learns how the insert went
        // while the statement is made ready for the next row.
        Status s = row->exec();
        (void)row->reset();
        return s;
    };
    using Triple = std::tuple<QString, QString, QString>;
    // The position in this vector is the type_id. freq and tripleDocs run parallel to it, so the
    // three must grow together, as they do in typeIdOf.
    std::vector<Triple> triples;
    std::vector<qint64> freq;
    std::vector<QSet<qint64>> tripleDocs;
    // Documents per lower-cased form, across its cases, tags and headwords; the source of
    // range_lc.
    QHash<QString, QSet<qint64>> lcDocs;
    // Returns the id of a known triple or appends a new one. "The_DT_the cat_NN_cat run_VB_run
    // the_DT_the run_VB_run" gives 0, 1, 2, 3, 2: a difference in case alone makes a new id. The
    // linear search suits the few triples of a test.
    auto typeIdOf = [&](const TestToken &t) {
        const Triple key{t.type, t.pos, t.headword};
        for (size_t i = 0; i < triples.size(); ++i)
            if (triples[i] == key)
                return qint64(i);
        triples.push_back(key);
        freq.push_back(0);
        tripleDocs.emplace_back();
        return qint64(triples.size() - 1);
    };
    for (int i = 0; i < 50; ++i)
        if (!put(-1, -1, -1, {}))
            return db->lastErrorText();
    qint64 tokens = 0;
    for (size_t d = 0; d < docs.size(); ++d) {
        // The range of a document begins at its empty opening row. After 50 filler rows the first
        // document starts at 50, and with five tokens it ends at 55.
        const qint64 from = id;
        if (!put(qint64(d), 0, -1, {}))
            return db->lastErrorText();
        QSet<QString> distinct;
        for (size_t k = 0; k < docs[d].size(); ++k) {
            const TestToken &t = docs[d][k];
            const qint64 typeId = typeIdOf(t);
            ++freq[size_t(typeId)];
            tripleDocs[size_t(typeId)].insert(qint64(d));
            lcDocs[t.type.toLower()].insert(qint64(d));
            distinct.insert(t.type + "_" + t.pos + "_" + t.headword);
            // doc_token_id 0 belongs to the opening row, so tokens count from 1.
            if (!put(qint64(d), qint64(k) + 1, typeId, t))
                return db->lastErrorText();
        }
        tokens += qint64(docs[d].size());
        // type_count and token_count leave the opening row out, though the id range includes it;
        // corpus_id_to is the last row itself, hence id - 1.
        doc->bind(1, qint64(d))
            .bind(2, QStringLiteral("doc%1.txt").arg(d))
            .bind(3, qint64(distinct.size()))
            .bind(4, qint64(docs[d].size()))
            .bind(5, from)
            .bind(6, id - 1);
        if (Status s = doc->exec(); !s)
            return s.errorText();
        (void)doc->reset();
    }
    // These rows follow the last corpus_id_to and belong to no document.
    for (int i = 0; i < 50; ++i)
        if (!put(-1, -1, -1, {}))
            return db->lastErrorText();
    auto lex = db->prepare("INSERT INTO lexicon VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    if (!lex)
        return lex.errorText();
    for (size_t i = 0; i < triples.size(); ++i) {
        const auto &[type, pos, headword] = triples[i];
        // range counts the documents with this exact triple, range_lc those with its lower-cased
        // form under any triple. If "The" is in one document and "the" in that one and another,
        // The gets range 1 and range_lc 2.
        lex->bind(1, qint64(i))
            .bind(2, type)
            .bind(3, type.toLower())
            .bind(4, pos)
            .bind(5, headword)
            .bind(6, freq[i])
            .bind(7, qint64(tripleDocs[i].size()))
            .bind(8, qint64(lcDocs[type.toLower()].size()));
        if (Status s = lex->exec(); !s)
            return s.errorText();
        (void)lex->reset();
    }
    auto info = db->prepare("INSERT INTO corpus_info VALUES ('test', 'test', ?, ?, ?, 'raw_files', ?)");
    if (!info)
        return info.errorText();
    // The corpus's type count is the number of triples, not of distinct words: run as VB and run
    // as NN count as two.
    info->bind(1, qint64(docs.size())).bind(2, tokens).bind(3, qint64(triples.size())).bind(4, indexerType);
    if (Status s = info->exec(); !s)
        return s.errorText();
    st = db->exec(
        "CREATE INDEX corpus_id_index ON corpus(id);"
        "CREATE INDEX corpus_type_id_index ON corpus(type_id);"
        "CREATE INDEX lexicon_type_id_index ON lexicon(type_id);"
        "COMMIT");
    return st ? QString() : st.errorText();
}

// Tokens from "word_TAG_head" strings separated by blanks.
inline TestDocument test_document(const QString &text)
{
    TestDocument out;
    for (const QString &piece : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = piece.split(QLatin1Char('_'));
        // value() gives an empty text for a missing part, so "cat" alone becomes a token without
        // tag and headword; parts after the third are dropped.
        out.push_back({parts.value(0), parts.value(1), parts.value(2)});
    }
    return out;
}

// `documents` documents of 1 to `longest` tokens drawn from `words`, each tagged DT, NN or VB at random, with the first
// two letters of its lower-cased form as headword; the same for the same seed.
inline std::vector<TestDocument> random_tagged_documents(quint32 seed, size_t documents, int longest,
                                                         const QStringList &words)
{
    QRandomGenerator rng(seed);
    const QStringList tags = {QStringLiteral("DT"), QStringLiteral("NN"), QStringLiteral("VB")};
    std::vector<TestDocument> docs(documents);
    for (TestDocument &doc : docs) {
        // bounded(longest) stops at longest - 1, so adding 1 gives 1 to longest tokens. longest
        // must be positive, and words must not be empty for the draw below.
        const int size = 1 + int(rng.bounded(longest));
        for (int i = 0; i < size; ++i) {
            const QString &w = words[int(rng.bounded(qint64(words.size())))];
            // Word and tag are drawn in this order for each token; another order would give other
            // documents for the same seed. A one-letter word is its own headword, while "the" gets
            // "th".
            doc.push_back({w, tags[int(rng.bounded(qint64(tags.size())))], w.toLower().left(2)});
        }
    }
    return docs;
}
