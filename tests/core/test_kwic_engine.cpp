// The KWIC engine on corpora built by the corpus creator: lines, borders, list types, samples, sort, cache.
#include "corpus_fixture.h"
#include "db/database.h"
#include "db/sql_functions.h"
#include "engines/database_errors.h"
#include "engines/hits/hit_statement.h"
#include "engines/kwic/kwic_sort.h"
#include "engines/kwic/kwic_table.h"
#include "engines/save_file_tables.h"
#include "kwic_fixture.h"
#include "kwic_selfjoin.h"
#include "query/query_processor.h"
#include "tokens/lower_case.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <random>
#include <set>
#include <tuple>

using namespace kwic_fixture;

namespace {

struct LineText {
    qint64 doc;
    qint64 pos;
    QString left, hit, right;
    bool operator==(const LineText &) const = default;
};

std::ostream &operator<<(std::ostream &os, const LineText &l)
{
    return os << l.doc << ":" << l.pos << " [" << l.left.toStdString() << "|" << l.hit.toStdString() << "|"
              << l.right.toStdString() << "]";
}

std::vector<LineText> texts(const KwicLines &lines)
{
    std::vector<LineText> out;
    out.reserve(size_t(lines.hit_count()));
    for (int i = 0; i < lines.hit_count(); ++i)
        out.push_back({lines.lines[size_t(i)].doc_id, lines.lines[size_t(i)].doc_token_id, lines.left_text(i),
                       lines.hit_text(i), lines.right_text(i)});
    return out;
}

QString scalarText(const QString &db, const char *sql)
{
    auto d = Database::open(db, OpenMode::ReadOnly);
    auto v = d->scalar(sql);
    return v ? v->toString() : QStringLiteral("<error>");
}

class KwicEngineTest : public corpus_fixture::CorpusTest {};

// Context never reaches into another document or the filler rows, at both ends of the corpus and between
// documents; the empty first row of a document belongs to it.
TEST_F(KwicEngineTest, ContextStopsAtDocumentBordersAndCorpusEnds)
{
    const QString db = corpus({{"a.txt", "one two three"}, {"b.txt", "four five six"}});
    KwicParams p = kwicParams(db, "one||three||four||six", 3);
    p.sort_option = kNoSort;
    const KwicRun run = runKwic(p);
    ASSERT_TRUE(run.warnings.isEmpty()) << run.warnings.join("\n").toStdString();
    const std::vector<LineText> expected{
        {0, 1, "", "one ", "two three"},
        {0, 3, "one two ", "three", ""},
        {1, 1, "", "four ", "five six"},
        {1, 3, "four five ", "six", ""},
    };
    EXPECT_EQ(texts(run.lines), expected);
    EXPECT_EQ(run.lines.file_name(0), "a.txt");
    EXPECT_EQ(run.lines.file_name(2), "b.txt");
    EXPECT_EQ(run.lines.value(0, "token_count").toInt(), 3);
}

// Optional gaps give two query strings with their own hit sizes; alternatives are searched one after another;
// a two-token hit with S = 2 leaves no right context; a phrase never runs over into the next document.
TEST_F(KwicEngineTest, GapsAlternativesAndHitSizes)
{
    const QString db = corpus({{"a.txt", "a b a x b z"}, {"b.txt", "b a"}});
    KwicParams p = kwicParams(db, "a * b", 4);
    p.sort_option = kNoSort;
    KwicRun run = runKwic(p);
    std::vector<LineText> expected{
        {0, 1, "", "a b ", "a x "},
        {0, 3, "a b ", "a x b ", "z"},
    };
    EXPECT_EQ(texts(run.lines), expected);
    EXPECT_EQ(run.lines.lines[0].hit_size, 2);
    EXPECT_EQ(run.lines.lines[1].hit_size, 3);

    p.search_query = "z||b a";
    p.span_size = 2;
    run = runKwic(p);
    expected = {{0, 6, "x b ", "z", ""}, {0, 2, "a ", "b a ", ""}, {1, 1, "", "b a", ""}};
    EXPECT_EQ(texts(run.lines), expected);

    p.search_query = "z + a"; // z ends a.txt; "a" after the first row of b.txt is another document
    run = runKwic(p);
    EXPECT_EQ(run.lines.hit_count(), 0);
}

// With Case off σ and ς are one letter: the ordinary spelling and a final σ find a capital word, also in a
// corpus whose lower-case column was written with σ at the end of words; Case on finds the form as written.
TEST_F(KwicEngineTest, CaseOffFindsGreekWordsWhateverTheirFinalSigma)
{
    const QString db = corpus({{"a.txt", "ΟΔΟΣ σοφια ΣΟΦΙΑ οδος Οδός"}});
    EXPECT_EQ(corpus_fixture::rows(db, "SELECT type_lc FROM lexicon ORDER BY type_id"),
              QStringList({"οδος", "σοφια", "σοφια", "οδος", "οδός"}));
    const QString oldForms = dir.filePath("old.db"); // its type_lc holds σ at the end of words
    ASSERT_TRUE(QFile::copy(db, oldForms));
    ASSERT_TRUE(Database::open(oldForms, OpenMode::ReadWrite)
                    ->exec("UPDATE lexicon SET type_lc = replace(type_lc, 'ς', 'σ');"
                           "UPDATE corpus SET type_lc = replace(type_lc, 'ς', 'σ')"));
    struct Case {
        const char *query;
        bool words, caseOn;
        QList<qint64> positions;
    };
    const Case cases[] = {
        {"οδος", true, false, {1, 4}}, {"οδοσ", true, false, {1, 4}}, {"ΟΔΟΣ", true, false, {1, 4}},
        {"ΟΔΟΣ", true, true, {1}},     {"οδοσ", true, true, {}},      {"σοφια", true, false, {2, 3}},
        {"οδο?", true, false, {1, 4}}, {"δοσ", false, false, {1, 4}}, {"οδός", true, false, {5}},
    };
    for (const QString &path : {db, oldForms}) {
        for (const Case &c : cases) {
            KwicParams p = kwicParams(path, c.query, 2);
            p.sort_option = kNoSort;
            p.search_with_words = c.words;
            p.search_with_case = c.caseOn;
            const KwicRun run = runKwic(p);
            ASSERT_TRUE(run.warnings.isEmpty()) << run.warnings.join("\n").toStdString();
            QList<qint64> positions;
            for (const KwicLine &l : run.lines.lines)
                positions << l.doc_token_id;
            EXPECT_EQ(positions, c.positions) << c.query << " in " << path.toStdString();
        }
    }
}

TEST_F(KwicEngineTest, TaggedCorpusShowsEachListType)
{
    const QString db = corpus({{"t.txt", "The_DT_the cats_NNS_cat ran_VBD_run"}}, kSimpleWordPosHeadwordIndexer);
    const QList<QPair<QString, QString>> cases{
        {"type", "cats "},
        {"pos", "NNS "},
        {"headword", "cat "},
        {"type+pos", "cats_NNS "},
        {"type+headword", "cats_cat "},
        {"headword+pos", "cat_NNS "},
        {"type+pos+headword", "cats_NNS_cat "},
    };
    for (const auto &[listType, hit] : cases) {
        KwicParams p = kwicParams(db, "cats", 3);
        p.list_type = listType;
        const KwicRun run = runKwic(p);
        ASSERT_EQ(run.lines.hit_count(), 1) << listType.toStdString();
        EXPECT_EQ(run.lines.hit_text(0), hit) << listType.toStdString();
        const QString expectedRight = listType == "type" ? "ran" : listType == "pos" ? "VBD" : QString();
        if (!expectedRight.isEmpty()) {
            EXPECT_TRUE(run.lines.right_text(0).startsWith(expectedRight)) << listType.toStdString();
        }
    }
}

// A sample of N is drawn per query string, never taken from the cache.
TEST_F(KwicEngineTest, RandomSamplePerQueryString)
{
    const QString db = corpus({{"a.txt", QString("x y ").repeated(30)}});
    KwicParams p = kwicParams(db, "x||y");
    p.results_set = 10;
    KwicRun run = runKwic(p);
    EXPECT_EQ(run.lines.hit_count(), 20);
    run = runKwic(p);
    EXPECT_FALSE(run.usedCache());
    EXPECT_EQ(run.lines.hit_count(), 20);
    p.results_set = 50;
    EXPECT_EQ(runKwic(p).lines.hit_count(), 60);
    std::set<qint64> positions;
    p.search_query = "x";
    p.results_set = 10;
    for (const KwicLine &l : runKwic(p).lines.lines)
        positions.insert(l.doc_token_id);
    EXPECT_EQ(positions.size(), 10u);
}

TEST_F(KwicEngineTest, NoSortKeepsInsertionOrderAndStoresEmptySortValues)
{
    const QString db = corpus({{"a.txt", "b z a z c z a"}});
    KwicParams p = kwicParams(db, "z||a");
    p.sort_option = kNoSort;
    const KwicRun run = runKwic(p);
    std::vector<qint64> order;
    for (const KwicLine &l : run.lines.lines)
        order.push_back(l.doc_token_id);
    EXPECT_EQ(order, (std::vector<qint64>{2, 4, 6, 3, 7}));
    EXPECT_EQ(scalarText(db, "SELECT sort_values FROM kwic_info"), "");
    EXPECT_EQ(scalarText(db, "SELECT COUNT(*) FROM kwic WHERE S1 IS NOT NULL"), "0");

    // A wildcard's one statement gives its hits in a run per word: the lines keep the statement's order, and
    // each line has its own hit and context (the context is read in corpus order).
    p.search_query = "*";
    const KwicRun all = runKwic(p);
    auto d = Database::open(db, OpenMode::ReadOnly);
    ASSERT_TRUE(register_sql_functions(*d, false));
    const QueryProcessor processor(p);
    const SqlTerms terms = processor.generate_query_where_terms_and_bind_values("*", "LEX", "R");
    const std::vector<Hit> hits = read_hits(*d, hit_statement("*", terms, {})).value();
    const QStringList words = QString("b z a z c z a").split(' ');
    ASSERT_EQ(all.lines.hit_count(), int(hits.size()));
    for (int i = 0; i < all.lines.hit_count(); ++i) {
        const qint64 pos = all.lines.lines[size_t(i)].doc_token_id;
        EXPECT_EQ(pos, hits[size_t(i)].doc_token_id);
        EXPECT_EQ(all.lines.hit_text(i).trimmed(), words[pos - 1]);
        EXPECT_EQ(all.lines.left_text(i).trimmed(),
                  words.mid(std::max<qint64>(0, pos - 6), std::min<qint64>(pos - 1, 5)).join(' '));
    }
    EXPECT_FALSE(
        std::is_sorted(hits.begin(), hits.end(), [](const Hit &a, const Hit &b) { return a.rowid < b.rowid; }));
}

// Order by frequency: the most frequent right neighbour first; ties alphabetical, ignoring case with case off,
// in code-point order (every capital before every small letter) with case on.
TEST_F(KwicEngineTest, FrequencySortWithAndWithoutCase)
{
    const QString db = corpus({{"a.txt", "x Dog x Dog x dog x cat x cat x cat x Apple x Zebra x bee x"}});
    KwicParams p = kwicParams(db, "x", 3);
    auto rightNeighbours = [](const KwicLines &lines) {
        QStringList out;
        for (int i = 0; i < lines.hit_count(); ++i)
            out << lines.cell_text(i, lines.token_column("R1", 3)).trimmed()
                       + QString::number(lines.lines[size_t(i)].scores[0]);
        return out;
    };
    KwicRun run = runKwic(p);
    EXPECT_EQ(scalarText(db, "SELECT sort_values FROM kwic_info"),
              "S1 DESC,LOWER(R1) ASC,S2 DESC,LOWER(R2) ASC"); // no R3 with a context of 3
    EXPECT_EQ(rightNeighbours(run.lines),
              QStringList({"cat3", "cat3", "cat3", "Dog3", "Dog3", "dog3", "1", "Apple1", "bee1", "Zebra1"}));

    p.search_with_case = true;
    run = runKwic(p);
    EXPECT_EQ(scalarText(db, "SELECT sort_values FROM kwic_info"), "S1 DESC,R1 ASC,S2 DESC,R2 ASC");
    EXPECT_EQ(rightNeighbours(run.lines),
              QStringList({"cat3", "cat3", "cat3", "Dog2", "Dog2", "1", "Apple1", "Zebra1", "bee1", "dog1"}));
}

// With case off, Latin, Cyrillic and Greek capitals and small letters sort and group as their lower-cased
// forms do (in the order of those forms' code points), and the export, reading the table through a connection
// of its own, orders the lines alike.
TEST_F(KwicEngineTest, CaseOffSortsAndGroupsByTheLowerCasedFormInEveryScript)
{
    const QStringList words{"apple", "БОГ",  "élan",  "ΟΔΟΣ", "Bog",  "Бог",
                            "ΣΟΦΙΑ", "Élan", "zebra", "οδος", "ELAN", "бог"};
    const QString db = corpus({{"a.txt", "x " + words.join(" x ") + " end"}});
    KwicParams p = kwicParams(db, "x", 2);
    p.sort_option = kSortCenterToRight;
    p.sort_2 = p.sort_3 = "kwic_id"; // lines equal in R1 keep their corpus order, here and in the export
    auto rightNeighbours = [](const KwicLines &lines) {
        QStringList out;
        for (int i = 0; i < lines.hit_count(); ++i)
            out << lines.cell_text(i, lines.token_column("R1", 2)).trimmed()
                       + (lines.lines[size_t(i)].scores[0] ? QString::number(lines.lines[size_t(i)].scores[0]) : "");
        return out;
    };
    auto exportedIds = [&] {
        auto d = Database::open(db, OpenMode::ReadOnly);
        const QList<QByteArray> csv = SaveFileTables::table_csv(*d, "kwic").value().split('\n');
        QList<qint64> ids;
        for (qsizetype i = 1; i < csv.size(); ++i)
            if (!csv[i].trimmed().isEmpty())
                ids << csv[i].left(csv[i].indexOf(',')).toLongLong();
        return ids;
    };
    auto shownIds = [](const KwicLines &lines) {
        QList<qint64> ids;
        for (const KwicLine &l : lines.lines)
            ids << l.kwic_id;
        return ids;
    };
    const struct {
        const char *style;
        QStringList order;
    } cases[] = {
        {"value", {"apple", "Bog", "ELAN", "zebra", "élan", "Élan", "ΟΔΟΣ", "οδος", "ΣΟΦΙΑ", "БОГ", "Бог", "бог"}},
        {"freq",
         {"БОГ3", "Бог3", "бог3", "élan2", "Élan2", "ΟΔΟΣ2", "οδος2", "apple1", "Bog1", "ELAN1", "zebra1", "ΣΟΦΙΑ1"}},
    };
    for (const auto &c : cases) {
        p.sort_style = c.style;
        const KwicRun run = runKwic(p);
        ASSERT_TRUE(run.warnings.isEmpty()) << run.warnings.join("\n").toStdString();
        EXPECT_EQ(rightNeighbours(run.lines), c.order) << c.style;
        EXPECT_EQ(exportedIds(), shownIds(run.lines)) << c.style;
    }
}

TEST_F(KwicEngineTest, CacheReusedOnlyWithIdenticalSettings)
{
    const QString db = corpus({{"a.txt", "the cat saw the dog"}});
    KwicParams p = kwicParams(db, "the");
    KwicRun first = runKwic(p);
    EXPECT_EQ(first.statuses, QStringList({"Creating new KWIC tables", ""}));
    KwicRun again = runKwic(p);
    EXPECT_TRUE(again.usedCache());
    EXPECT_EQ(texts(again.lines), texts(first.lines));

    p.hide_search_query = true;
    EXPECT_FALSE(runKwic(p).usedCache());
    EXPECT_TRUE(runKwic(p).usedCache());
    p.sort_option = kCustomSort; // the option label is part of the key even with the same sort list
    EXPECT_FALSE(runKwic(p).usedCache());
    p.sort_1 = "L1";
    EXPECT_FALSE(runKwic(p).usedCache());
    ContextParams c;
    c.search_query = "dog";
    EXPECT_TRUE(runKwic(p, c).usedCache()); // context fields count only with the context search on
}

// A large result still held by its viewer is handed out again by a cached search, without reading the
// table back, until anything commits to the file, the file is replaced or nobody holds the lines.
TEST_F(KwicEngineTest, HeldLargeResultIsReusedUntilTheFileChanges)
{
    QStringList words;
    for (int i = 0; i < 3000; ++i)
        words << (i % 3 ? QStringLiteral("the") : QStringLiteral("cat"));
    const QString db = corpus({{"a.txt", words.join(' ')}});
    const KwicParams p = kwicParams(db, "the");
    auto search = [&](KwicLinesPtr *held, bool *cached) {
        RunContext ctx;
        ctx.progress.onStatus = [&](const QString &text) { *cached = *cached || text == "Using KWIC cache"; };
        *cached = false;
        *held = run_kwic(p, {}, {}, ctx);
    };
    KwicLinesPtr shown;
    bool cached = false;
    search(&shown, &cached);
    ASSERT_FALSE(cached);
    ASSERT_EQ(shown->hit_count(), 2000);

    const auto expected = texts(*shown);

    const QString copy = db + ".copy";
    ASSERT_TRUE(QFile::copy(db, copy));
    KwicLinesPtr again;
    const QList<QPair<const char *, std::function<void()>>> changes{
        {"another connection commits",
         [&] { ASSERT_TRUE(Database::open(db, OpenMode::ReadWrite)->exec("CREATE TABLE x (y); DROP TABLE x")); }},
        {"the file is replaced by an identical one",
         [&] {
             ASSERT_TRUE(QFile::copy(copy, db + ".new"));
             ASSERT_EQ(std::rename(qPrintable(db + ".new"), qPrintable(db)), 0);
         }},
        {"nobody holds the lines", [&] { shown.reset(), again.reset(); }},
    };
    for (const auto &[what, change] : changes) {
        SCOPED_TRACE(what);
        search(&shown, &cached);
        search(&again, &cached);
        EXPECT_TRUE(cached);
        EXPECT_EQ(again, shown); // the very lines shown
        change();
        KwicLinesPtr after;
        search(&after, &cached);
        EXPECT_TRUE(cached);
        if (again) {
            EXPECT_NE(after, again); // read back from the table
        }
        EXPECT_EQ(texts(*after), expected);
    }
}

TEST_F(KwicEngineTest, BadInputWarnsAndIsNeverReused)
{
    const QString db = corpus({{"a.txt", "the cat [sat] on the mat"}});
    struct Case {
        const char *query;
        bool regex;
        int span;
        QString warning;
    };
    const Case cases[] = {
        {"(", true, 5, DatabaseErrors::kQuery},
        {"[ca", false, 5, DatabaseErrors::kQuery},
        {"the cat sat", false, 2, kKwicSpanWarning},
        {"the", false, 0, kKwicSpanWarning},
    };
    for (const Case &c : cases) {
        KwicParams p = kwicParams(db, c.query, c.span);
        p.search_with_regex = c.regex;
        for (int attempt = 0; attempt < 2; ++attempt) {
            const KwicRun run = runKwic(p);
            ASSERT_EQ(run.warnings.size(), 1) << c.query;
            EXPECT_TRUE(run.warnings[0].startsWith(c.warning)) << run.warnings[0].toStdString();
            EXPECT_EQ(run.lines.hit_count(), 0);
        }
    }
}

// Rows stored out of id order are read by id: the lines stay the same.
TEST_F(KwicEngineTest, CorpusStoredOutOfIdOrderGivesTheSameLines)
{
    const QString db = corpus({{"a.txt", "x a b x c d x e"}, {"b.txt", "f x g"}});
    KwicParams p = kwicParams(db, "x", 3);
    p.sort_option = kNoSort;
    const KwicRun before = runKwic(p);
    ASSERT_EQ(before.lines.hit_count(), 4);
    ASSERT_TRUE(Database::open(db, OpenMode::ReadWrite)
                    ->exec("CREATE TABLE shuffled AS SELECT * FROM corpus ORDER BY id DESC; DROP TABLE corpus;"
                           "ALTER TABLE shuffled RENAME TO corpus; CREATE INDEX corpus_id_index ON corpus(id);"
                           "CREATE INDEX corpus_type_id_index ON corpus(type_id); DROP TABLE kwic;"));
    const KwicRun after = runKwic(p);
    EXPECT_FALSE(after.usedCache());
    std::vector<LineText> a = texts(before.lines), b = texts(after.lines);
    auto byPosition = [](const LineText &l, const LineText &r) {
        return std::tie(l.doc, l.pos) < std::tie(r.doc, r.pos);
    };
    std::sort(a.begin(), a.end(), byPosition);
    std::sort(b.begin(), b.end(), byPosition);
    EXPECT_EQ(a, b);
}

// The rows before the first and after the last document are never hits, even where a lexicon entry matches
// them, whether the hit statement reads the corpus rows or only the type_id index; in both corpus orders.
TEST_F(KwicEngineTest, FillerRowsAreNeverHits)
{
    const QString db = corpus({{"a.txt", "x a b x"}});
    ASSERT_TRUE(Database::open(db, OpenMode::ReadWrite)
                    ->exec("UPDATE corpus SET type_id = -2 WHERE doc_id < 0;"
                           "INSERT INTO lexicon (type_id, type, type_lc, pos, headword, freq, range, range_lc)"
                           " VALUES (-2, 'x', 'x', '', '', 0, 0, 0)"));
    KwicParams p = kwicParams(db, "x", 3);
    p.sort_option = kNoSort;
    EXPECT_EQ(texts(runKwic(p).lines), (std::vector<LineText>{{0, 1, "", "x ", "a b "}, {0, 4, "x a b ", "x", ""}}));
    ASSERT_TRUE(Database::open(db, OpenMode::ReadWrite)
                    ->exec("CREATE TABLE shuffled AS SELECT * FROM corpus ORDER BY id DESC; DROP TABLE corpus;"
                           "ALTER TABLE shuffled RENAME TO corpus; CREATE INDEX corpus_id_index ON corpus(id);"
                           "CREATE INDEX corpus_type_id_index ON corpus(type_id); DROP TABLE kwic;"));
    EXPECT_EQ(runKwic(p).lines.hit_count(), 2);
}

TEST_F(KwicEngineTest, EmptyCorpusGivesNoLines)
{
    QFile::remove(dir.filePath("none.txt"));
    const CorpusCreatorParams params = CorpusCreatorParams::corpusManager(
        CorpusManagerInfo::forCorpus("empty", kSimpleWordIndexer), {dir.filePath("none.txt")}, dir.path());
    Progress progress;
    ASSERT_TRUE(run_corpus_creator(params, progress));
    const KwicRun run = runKwic(kwicParams(params.dbPath(), "the"));
    EXPECT_TRUE(run.warnings.isEmpty());
    EXPECT_EQ(run.lines.hit_count(), 0);
}

TEST_F(KwicEngineTest, ContextConditionLimitsHits)
{
    const QString db = corpus({{"a.txt", "cat dog x x x cat x x x x dog cat"}});
    KwicParams p = kwicParams(db, "cat", 3);
    p.use_context = true;
    ContextParams c;
    c.search_query = "dog";
    c.span_left = 1;
    c.span_right = 1;
    std::vector<qint64> positions;
    for (const KwicLine &l : runKwic(p, c).lines.lines)
        positions.push_back(l.doc_token_id);
    std::sort(positions.begin(), positions.end());
    EXPECT_EQ(positions, (std::vector<qint64>{1, 12}));
}

TEST_F(KwicEngineTest, CollocateViewAndFileHits)
{
    const QString db = corpus({{"a.txt", "a b c a"}, {"b.txt", "c b"}});
    // Rows: 50 empty, 51 a, 52 b, 53 c, 54 a, 55 empty, 56 c, 57 b.
    KwicCollocateParams cp;
    cp.corpus_path = db;
    cp.list_type = "type";
    cp.span_size = 2;
    cp.sort_option = kNoSort;
    RunContext ctx;
    QStringList warnings;
    ctx.onWarning = [&](const QString &t) { warnings << t; };
    const KwicLinesPtr view = run_kwic_collocate_view("b", "52,57", cp, ctx);
    EXPECT_TRUE(warnings.isEmpty());
    const std::vector<LineText> expected{{0, 2, "a ", "b ", "c "}, {1, 2, "c ", "b", ""}};
    EXPECT_EQ(texts(*view), expected);
    EXPECT_EQ(scalarText(db, "SELECT COUNT(*) FROM kwic_info"), "0");

    KwicParams p = kwicParams(db, "b c||c", 3);
    p.sort_option = kNoSort;
    ASSERT_EQ(runKwic(p).lines.hit_count(), 3); // a.txt: "b c" at 2, "c" at 3; b.txt: "c" at 1
    const GetFileKWICHits::Hits hits = GetFileKWICHits(db, 0, {3}).get_hits();
    EXPECT_EQ(hits.ranges, (QList<QList<qint64>>{{2, 3}, {3}}));
    EXPECT_EQ(hits.position, 1);
    EXPECT_EQ(GetFileKWICHits(db, 0, {2, 3}).get_hits().position, 0);
    EXPECT_EQ(GetFileKWICHits(db, 0, {2}).get_hits().position, -1);
}

// The engine's rows equal those of one self-join per context column, on a random corpus, for words,
// wildcards, phrases, gaps and alternatives; the in-memory order equals SQLite's ORDER BY on the table. The
// corpus is large enough that the frequent words have the context of their later hits read by a second
// connection on another thread.
TEST_F(KwicEngineTest, SameRowsAsSelfJoinAndSameOrderAsSql)
{
    // "the" twice: drawn twice as often, so that its statement has hits enough for the second connection.
    const QStringList vocabulary{"the", "the", "The",   "a",   "cat", "Cat", "dog",  "Äpfel", "äpfel",
                                 "ran", "is",  "zebra", "Бог", "БОГ", "бог", "ΟΔΟΣ", "οδος"};
    QRandomGenerator rng(42);
    QList<QPair<QString, QString>> files;
    for (int f = 0; f < 8; ++f) {
        QStringList words;
        const int n = 1 + int(rng.bounded(600));
        for (int i = 0; i < n; ++i)
            words << vocabulary[int(rng.bounded(vocabulary.size()))];
        files << qMakePair(QStringLiteral("f%1.txt").arg(f), words.join(rng.bounded(3) ? " " : ", "));
    }
    const QString db = corpus(files);

    auto rowKey = [](const KwicLines &lines, int i) {
        QStringList cells;
        for (int c = 0; c < lines.token_columns(); ++c)
            cells << lines.cell_text(i, c);
        const KwicLine &l = lines.lines[size_t(i)];
        return std::make_tuple(l.doc_id, l.doc_token_id, l.hit_size, lines.file_name(i), l.token_count,
                               cells.join(QChar(1)));
    };
    for (const char *query : {"the", "cat", "ca*", "the * cat", "a cat||dog", "* ran", "ä*"}) {
        for (const bool withCase : {false, true}) {
            KwicParams p = kwicParams(db, query, 4);
            p.search_with_case = withCase;
            p.sort_1 = "R1";
            p.sort_2 = "L1";
            p.sort_3 = "doc_file_name";
            const KwicRun run = runKwic(p);
            ASSERT_TRUE(run.warnings.isEmpty());

            auto d = Database::open(db, OpenMode::ReadWrite);
            ASSERT_TRUE(register_sql_functions(*d, withCase));
            const QueryProcessor processor(p);
            KwicLines reference(p.span_size);
            const QStringList queryStrings = processor.get_query_strings().value();
            for (const QString &qs : queryStrings) {
                const SqlTerms terms = processor.generate_query_where_terms_and_bind_values(qs, "LEX", "R");
                QVariantList binds;
                for (const QString &b : terms.bind_values)
                    binds << b;
                ASSERT_TRUE(
                    kwic_selfjoin_lines(*d, kwic_selfjoin_sql(qs, terms.terms, {}, "type", 4, -1), binds, reference));
            }
            std::multiset<decltype(rowKey(reference, 0))> mine, theirs;
            for (int i = 0; i < run.lines.hit_count(); ++i)
                mine.insert(rowKey(run.lines, i));
            for (int i = 0; i < reference.hit_count(); ++i)
                theirs.insert(rowKey(reference, i));
            EXPECT_EQ(mine, theirs) << query;
            EXPECT_GT(mine.size(), 0u) << query;
            if (QString(query) == "the") {
                EXPECT_GE(mine.size(), 256u) << "a frequent word's lines are read by two connections";
            }
            // The stored table holds the same rows (they are written many rows per statement).
            const KwicLines stored = kwic_read_table(*d, p.span_size, "kwic").value();
            std::multiset<decltype(rowKey(reference, 0))> inTable;
            for (int i = 0; i < stored.hit_count(); ++i)
                inTable.insert(rowKey(stored, i));
            EXPECT_EQ(inTable, mine) << query;

            // The same keys, position by position, as SQLite orders the stored table.
            auto ordered = d->prepare(("SELECT S1, S2, S3, " + QString(withCase ? "R1, L1" : "LOWER(R1), LOWER(L1)")
                                       + ", doc_file_name FROM kwic ORDER BY "
                                       + scalarText(db, "SELECT sort_values FROM kwic_info"))
                                          .toStdString());
            ASSERT_TRUE(ordered);
            auto lower = [&](const QString &s) { return withCase ? s : lower_case(s); };
            for (int i = 0; i < run.lines.hit_count(); ++i) {
                ASSERT_TRUE(ordered->step());
                const KwicLine &l = run.lines.lines[size_t(i)];
                EXPECT_EQ(ordered->columnInt(0), l.scores[0]);
                EXPECT_EQ(ordered->columnInt(1), l.scores[1]);
                EXPECT_EQ(ordered->columnInt(2), l.scores[2]);
                EXPECT_EQ(ordered->columnText(3), lower(run.lines.cell_text(i, run.lines.token_column("R1", 4))));
                EXPECT_EQ(ordered->columnText(4), lower(run.lines.cell_text(i, run.lines.token_column("L1", 4))));
                EXPECT_EQ(ordered->columnText(5), run.lines.file_name(i));
            }
        }
    }
}

// A stored table read back equals the lines written, also when it is large enough for its later half to be
// read by a second connection (whose files and cell store the result takes over), and inside a caller's
// transaction, where one connection reads it all. Large enough, its later rows were written by a second
// connection into a side file and appended: inside the caller's transaction, without one, from lines in
// another order, and where no side file can be made.
TEST_F(KwicEngineTest, LargeTableReadsBackAsWritten)
{
    const QString path = dir.filePath("table.db");
    auto db = Database::open(path, OpenMode::Create);
    ASSERT_TRUE(db);
    // (Tables written without a transaction commit every statement: not each with a sync here.)
    ASSERT_TRUE(db->exec("PRAGMA synchronous = OFF"));
    for (const char *table : {"kwic", "unsorted", "no_side_file"})
        ASSERT_TRUE(db->exec(kwic_create_table_sql(2, QString::fromLatin1(table)).toStdString()));
    KwicLines written(2);
    const QStringList words{"", "a", "Äpfel ", "the, ", "zebra."};
    QRandomGenerator rng(7);
    for (int i = 0; i < 120000; ++i) {
        KwicLine line;
        line.kwic_id = i + 1;
        line.doc_id = rng.bounded(9);
        line.doc_token_id = rng.bounded(1000);
        line.token_count = 1000 + line.doc_id;
        line.hit_size = 1 + int(rng.bounded(2));
        line.scores = {i % 3 ? qint64(rng.bounded(50)) + 1 : 0, 0, qint64(i)};
        // Documents appear in a different order in each half, so the halves number their files differently.
        line.file = written.intern_file(line.doc_id, QStringLiteral("doc%1.txt").arg(line.doc_id));
        QByteArray cells[4];
        QByteArrayView views[4];
        for (int c = 0; c < 4; ++c) {
            cells[c] = words[int(rng.bounded(words.size()))].toUtf8();
            views[c] = cells[c];
        }
        written.set_cells(line, views);
        written.lines.push_back(line);
    }
    Transaction writing(*db);
    ASSERT_TRUE(kwic_insert_lines(*db, written));
    ASSERT_TRUE(writing.commit());
    // The same lines in another order.
    KwicLines unsorted = written;
    std::shuffle(unsorted.lines.begin(), unsorted.lines.end(), std::mt19937(3));
    ASSERT_TRUE(kwic_insert_lines(*db, unsorted, "unsorted"));
    {
        const QByteArray tmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", dir.filePath("missing").toUtf8());
        ASSERT_TRUE(kwic_insert_lines(*db, written, "no_side_file"));
        qputenv("TMPDIR", tmp);
    }
    // The same rows as the table written on one connection.
    for (const std::string table : {"unsorted", "no_side_file"}) {
        EXPECT_EQ(db->scalar("SELECT count(*) FROM " + table)->toLongLong(), written.hit_count()) << table;
        EXPECT_EQ(
            db->scalar("SELECT count(*) FROM (SELECT * FROM kwic EXCEPT SELECT * FROM " + table + ")")->toLongLong(), 0)
            << table;
    }
    EXPECT_EQ(db->scalar("SELECT seq FROM sqlite_sequence WHERE name = 'unsorted'")->toLongLong(), written.hit_count());
    EXPECT_EQ(QDir(QDir::tempPath()).entryList({"lexoria-kwic-*"}), QStringList());

    const auto expectSame = [&](const KwicLines &read) {
        ASSERT_EQ(read.hit_count(), written.hit_count());
        for (int i = 0; i < written.hit_count(); ++i) {
            const KwicLine &a = read.lines[size_t(i)];
            const KwicLine &b = written.lines[size_t(i)];
            ASSERT_EQ(std::tie(a.kwic_id, a.doc_id, a.doc_token_id, a.token_count, a.hit_size, a.scores),
                      std::tie(b.kwic_id, b.doc_id, b.doc_token_id, b.token_count, b.hit_size, b.scores))
                << i;
            ASSERT_EQ(read.file_name(i), written.file_name(i)) << i;
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(read.cell(i, c), written.cell(i, c)) << i << " " << c;
        }
    };
    auto fresh = Database::open(path, OpenMode::ReadOnly);
    ASSERT_TRUE(fresh);
    expectSame(kwic_read_table(*fresh, 2).value());
    {
        Transaction caller(*fresh);
        expectSame(kwic_read_table(*fresh, 2).value());
    }

    // The scores of lines this many (their levels ranked on threads of their own) count what GROUP BY counts.
    const KwicSortPlan plan = KwicSortPlan::make("R0", "L1", "R1", "freq", "Custom", false, 2);
    calculate_kwic_scores(unsorted, plan);
    std::vector<std::array<qint64, 3>> counted(unsorted.lines.size() + 1);
    auto grouped = fresh->prepare(
        "SELECT kwic_id, count(*) OVER (PARTITION BY LOWER(R0)),"
        " count(*) OVER (PARTITION BY LOWER(R0), LOWER(L1)),"
        " count(*) OVER (PARTITION BY LOWER(R0), LOWER(L1), LOWER(R1)) FROM kwic");
    ASSERT_TRUE(grouped);
    while (grouped->step())
        counted[size_t(grouped->columnInt(0))] = {grouped->columnInt(1), grouped->columnInt(2), grouped->columnInt(3)};
    for (const KwicLine &line : unsorted.lines)
        ASSERT_EQ(line.scores, counted[size_t(line.kwic_id)]) << line.kwic_id;
}

} // namespace

// Where the kwic tables cannot be written (a read-only corpus file, or a kwic that is no table), the lines
// found are still shown, with the warning, in the order and with the scores the stored table would give.
TEST_F(KwicEngineTest, LinesThatCannotBeStoredAreStillSorted)
{
    const QString text = "b the z a the y c the z a the x b the z";
    const QString writable = corpus({{"a.txt", text}});
    struct Case {
        const char *name;
        std::function<QString()> corpusFile;
    };
    const QList<Case> cases{
        {"kwic is a view",
         [&] {
             const QString db = corpus({{"a.txt", text}});
             EXPECT_TRUE(Database::open(db, OpenMode::ReadWrite)->exec("CREATE VIEW kwic AS SELECT 1 AS x"));
             return db;
         }},
#ifdef Q_OS_UNIX
        {"read-only file",
         [&] {
             const QString db = corpus({{"a.txt", text}});
             // (As root the file stays writable and the lines are stored: the order is the same either way.)
             QFile::setPermissions(db, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
             return db;
         }},
#endif
    };
    for (const QString &sortStyle : {QStringLiteral("freq"), QStringLiteral("value")}) {
        KwicParams p = kwicParams(writable, "the", 2);
        p.sort_style = sortStyle;
        const KwicRun stored = runKwic(p);
        ASSERT_TRUE(stored.warnings.isEmpty()) << stored.warnings.join("\n").toStdString();
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + sortStyle.toStdString());
            p.corpus_path = c.corpusFile();
            const KwicRun unstored = runKwic(p);
            EXPECT_EQ(texts(unstored.lines), texts(stored.lines));
            for (int i = 0; i < stored.lines.hit_count(); ++i)
                EXPECT_EQ(unstored.lines.lines[size_t(i)].scores, stored.lines.lines[size_t(i)].scores) << i;
        }
    }
}
