// Word-list corpora in the Word and Keyword engines: a corpus built from the word list of a raw-files corpus lists
// the same forms and frequencies, compares with the same freq_tar and freq_ref against either kind of reference, and
// takes part in the list-type rules between the two kinds.
#include "corpus_fixture.h"

#include "creator/word_list_creator.h"
#include "engines/keyword/keyword_corpora.h"
#include "engines/keyword/keyword_engine.h"
#include "engines/wordlist/wordlist_engine.h"

#include <QTemporaryDir>
#include <algorithm>

using namespace corpus_fixture;

namespace {

// Two tagged corpora with case variants, shared forms and forms of one side only.
class WordListCorpora : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString t1 = writeFile(dir, "t1.txt",
                                     "The_DT_the sea_NN_sea rose_VB_rise . the_DT_the sea_NN_sea and_CC_and "
                                     "the_DT_the ships_NN_ship rose_NN_rose");
        const QString t2 = writeFile(dir, "t2.txt", "Sea_NN_sea ships_NN_ship sail_VB_sail the_DT_the sea_NN_sea");
        const QString r1 = writeFile(dir, "r1.txt", "the_DT_the land_NN_land and_CC_and the_DT_the sea_NN_sea");
        const QString r2 = writeFile(dir, "r2.txt", "a_DT_a rose_NN_rose on_IN_on the_DT_the land_NN_land");
        rawTarget = buildRaw("target", {t1, t2});
        rawReference = buildRaw("reference", {r1, r2});
    }

    QString buildRaw(const QString &name, const QStringList &files)
    {
        CorpusCreatorParams p = CorpusCreatorParams::corpusManager(
            CorpusManagerInfo::forCorpus(name, kSimpleWordPosHeadwordIndexer), files, dir.filePath("raw"));
        const BuildRun run = build(p);
        EXPECT_TRUE(run.report) << run.report.errorText().toStdString();
        return run.report ? run.report->db_path : QString();
    }

    // The word list of a raw-files corpus, as the Word tool lists it.
    WordListResult rawList(const QString &db, const QString &listType, bool withCase = false)
    {
        WordListParams p;
        p.corpus_path = db;
        p.list_type = listType;
        p.search_with_case = withCase;
        RunContext ctx;
        return run_wordlist(p, {}, {}, ctx);
    }

    // A word-list corpus made from `list`: its list type's columns, freq and range, tab-separated.
    QString buildFromList(const QString &name, const WordListResult &list)
    {
        const QStringList forms = list.columns.mid(0, list.columns.size() - 3);
        QByteArray bytes = (forms + QStringList{"freq", "range"}).join('\t').toUtf8() + '\n';
        for (const WordListRow &row : list.rows)
            bytes +=
                (row.values + QStringList{QString::number(row.freq), QString::number(row.range)}).join('\t').toUtf8()
                + '\n';
        SimpleWordListParams p;
        p.db_name = name + ".db";
        p.save_to_path = dir.filePath("lists");
        p.wordlist_path = writeFile(dir, name + ".tsv", bytes);
        Progress progress;
        const Result<WordListBuildReport> report = run_simple_word_list_creator(p, progress);
        EXPECT_TRUE(report) << report.errorText().toStdString();
        return report ? report->db_path : QString();
    }

    // The rows of a list as "form columns|freq|range", sorted (equal frequencies may come in any order).
    static QStringList entries(const WordListResult &list)
    {
        QStringList out;
        for (const WordListRow &row : list.rows)
            out << QStringLiteral("%1|%2|%3").arg(row.values.join('|')).arg(row.freq).arg(row.range);
        out.sort();
        return out;
    }

    // A keyword list's rows as "type|pos|headword|freq_tar|freq_ref|likelihood", sorted.
    static QStringList keywordEntries(const QString &target, const QString &reference, const QString &listType)
    {
        KeywordListParams p;
        p.corpus_path = target;
        p.ref_corpus_path = reference;
        p.list_type = listType;
        p.keyword_measure = QStringLiteral("Log-Likelihood (2-term)");
        p.keyness_measure_threshold = QStringLiteral("All values");
        p.float_precision = 6;
        RunContext ctx;
        QStringList warnings;
        ctx.onWarning = [&warnings](const QString &w) { warnings << w; };
        const std::optional<KeywordListResult> result = run_keywordlist(p, {}, {}, ctx);
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
        QStringList out;
        if (result)
            for (const KeywordListRow &row : result->rows)
                out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                           .arg(row.type, row.pos, row.headword)
                           .arg(row.freq_tar)
                           .arg(row.freq_ref)
                           .arg(row.likelihood);
        out.sort();
        return out;
    }

    static KeywordCorpus corpusOf(const QString &path)
    {
        auto db = Database::open(path, OpenMode::ReadOnly);
        EXPECT_TRUE(db);
        auto corpus = read_keyword_corpus(*db);
        EXPECT_TRUE(corpus) << corpus.errorText().toStdString();
        return corpus ? corpus.value() : KeywordCorpus{};
    }

    QTemporaryDir dir;
    QString rawTarget;
    QString rawReference;
};

} // namespace

TEST_F(WordListCorpora, ACorpusFromTheWordListOfARawCorpusListsTheSameFormsAndFrequencies)
{
    for (const QString listType : {"type", "type+pos", "type+headword", "type+pos+headword"}) {
        for (const bool withCase : {false, true}) {
            SCOPED_TRACE((listType + (withCase ? " with case" : "")).toStdString());
            const WordListResult raw = rawList(rawTarget, listType, withCase);
            ASSERT_FALSE(raw.rows.empty());
            const QString list = buildFromList(QStringLiteral("list"), raw);
            RunContext ctx;
            WordListRefSort sort;
            sort.list_type = listType;
            const WordListResult stored = run_wordlist_ref({list}, sort, ctx);
            EXPECT_EQ(entries(stored), entries(raw));
            EXPECT_EQ(stored.columns, raw.columns);
            EXPECT_EQ(stored.corpus_token_count, raw.corpus_token_count);
            EXPECT_EQ(stored.type_count, qint64(raw.rows.size()));
            // The file count is the largest range by design: 2 documents, and some form is in both.
            EXPECT_EQ(stored.corpus_file_count, 2);
        }
    }
}

TEST_F(WordListCorpora, KeywordsOfEveryPairingOfRawAndWordListCorporaAgree)
{
    for (const QString listType : {"type", "type+pos"}) {
        SCOPED_TRACE(listType.toStdString());
        const QString listTarget =
            buildFromList(QStringLiteral("tar_") + QString(listType).replace('+', '_'), rawList(rawTarget, listType));
        const QString listReference = buildFromList(QStringLiteral("ref_") + QString(listType).replace('+', '_'),
                                                    rawList(rawReference, listType));
        const QStringList expected = keywordEntries(rawTarget, rawReference, listType);
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(keywordEntries(listTarget, rawReference, listType), expected);
        EXPECT_EQ(keywordEntries(rawTarget, listReference, listType), expected);
        EXPECT_EQ(keywordEntries(listTarget, listReference, listType), expected);
    }
}

TEST_F(WordListCorpora, ListTypesBetweenRawAndWordListCorpora)
{
    const QString typePos = buildFromList(QStringLiteral("tp"), rawList(rawTarget, "type+pos"));
    const QString typeHead = buildFromList(QStringLiteral("th"), rawList(rawTarget, "type+headword"));
    const QString type = buildFromList(QStringLiteral("t"), rawList(rawTarget, "type"));
    const KeywordCorpus raw = corpusOf(rawTarget);
    EXPECT_EQ(corpusOf(typePos).stored_list_type, "type+pos");
    // A word-list corpus offers its stored list type only; a raw-files corpus every one of its indexer type.
    EXPECT_EQ(keyword_list_types(corpusOf(typePos), raw), QStringList{"type+pos"});
    EXPECT_EQ(keyword_list_types(raw, corpusOf(typeHead)), QStringList{"type+headword"});
    EXPECT_EQ(keyword_list_types(raw, corpusOf(type)), QStringList{"type"});
    // Nothing in common: each word-list corpus falls back to the part before "+".
    EXPECT_EQ(keyword_list_types(corpusOf(typePos), corpusOf(typeHead)), QStringList{"type"});
    EXPECT_EQ(keyword_list_types(corpusOf(type), corpusOf(typePos)), QStringList{"type"});
}
