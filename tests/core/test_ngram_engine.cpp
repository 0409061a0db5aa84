// N-gram engine: sizes, borders, open slots, whitespace filter, minimums, case, the search per slot, sorting, the
// two caches, the stored tables, warnings, random corpora and the King James text against independent counts.
#include "db/database.h"
#include "engines/ngram/ngram_counter.h"
#include "engines/ngram/ngram_engine.h"
#include "engines/ngram/ngram_sort.h"
#include "kwic_fixture.h"
#include "wordlist_test_corpus.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <set>

inline void PrintTo(const QString &text, std::ostream *os) { *os << text.toStdString(); }

namespace {

struct NgramRun {
    NgramResult result;
    QStringList warnings;
    QStringList statuses;
};

NgramRun runNgrams(const NgramParams &base, const NgramSearchParams &search)
{
    NgramRun run;
    RunContext ctx;
    ctx.onWarning = [&](const QString &w) { run.warnings << w; };
    ctx.progress.onStatus = [&](const QString &s) { run.statuses << s; };
    run.result = run_ngram(base, search, ctx);
    return run;
}

struct Search {
    NgramParams base;
    NgramSearchParams search;
    NgramRun run() const { return runNgrams(base, search); }
};

Search ngrams(const QString &db, int n, const QString &query = {}, int open = 0)
{
    Search s;
    s.base.corpus_path = db;
    s.base.ngram_size = n;
    s.search.corpus_path = db;
    s.search.search_query = query;
    s.search.open_slots = open;
    return s;
}

// Each row as "text freq range", in result order.
QStringList rowTexts(const NgramResult &r)
{
    QStringList out;
    for (size_t i = 0; i < r.rows.size(); ++i)
        out << QStringLiteral("%1 %2 %3").arg(r.text(i)).arg(r.rows[i].freq).arg(r.rows[i].range);
    return out;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// A corpus of these texts built by the corpus creator with a token definition.
QString buildCorpus(const QString &dir, const QList<QPair<QString, QString>> &files,
                    const QString &tokens = kDefaultTokenDefinition)
{
    QStringList paths;
    for (const auto &[name, text] : files) {
        QFile f(QDir(dir).filePath(name));
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(text.toUtf8());
        paths << f.fileName();
    }
    const auto params = CorpusCreatorParams::corpusManager(
        CorpusManagerInfo::forCorpus(QStringLiteral("n"), kSimpleWordIndexer, QStringLiteral("utf_8_sig"), tokens),
        paths, dir);
    Progress progress;
    auto report = run_corpus_creator(params, progress);
    return report ? report->db_path : QString();
}

// The rows of a query, each as its columns joined by "|".
QStringList tableRows(Database &db, const char *sql)
{
    QStringList out;
    auto stmt = db.prepare(sql);
    if (!stmt) {
        ADD_FAILURE() << stmt.errorText().toStdString();
        return out;
    }
    while (stmt->step()) {
        QStringList cells;
        for (int c = 0; c < stmt->columnCount(); ++c)
            cells << stmt->columnValue(c).toString();
        out << cells.join('|');
    }
    return out;
}

class NgramEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = buildCorpus(dir.path(), {{"a.txt", "The cat sat on the mat. The cat ran."},
                                      {"b.txt", "the cat sat down"},
                                      {"c.txt", "dogs, and cats  and birds\nand fish"}});
        ASSERT_FALSE(db.isEmpty());
    }
    QTemporaryDir dir;
    QString db;
};

} // namespace

TEST_F(NgramEngine, SizesBordersAndCase)
{
    const struct {
        int n;
        const char *query;
        bool withCase;
        QStringList rows; // sorted
    } cases[] = {
        // Every token once; the empty row that opens a document is none.
        {1,
         "",
         false,
         {"and 3 1", "birds 1 1", "cat 3 2", "cats 1 1", "dogs 1 1", "down 1 1", "fish 1 1", "mat 1 1", "on 1 1",
          "ran 1 1", "sat 2 2", "the 4 2"}},
        // Pairs of lower-cased forms; none across a document border ("ran the", "down dogs").
        {2,
         "",
         false,
         {"and birds 1 1", "and cats 1 1", "and fish 1 1", "birds and 1 1", "cat ran 1 1", "cat sat 2 2",
          "cats and 1 1", "dogs and 1 1", "mat the 1 1", "on the 1 1", "sat down 1 1", "sat on 1 1", "the cat 3 2",
          "the mat 1 1"}},
        {2, "the", true, {"the cat 1 1", "the mat 1 1"}},
        {2, "The", false, {"the cat 3 2", "the mat 1 1"}},
        // Component 1 against slot 1.
        {2, "+ sat", false, {"cat sat 2 2"}},
        // The longest n-gram of a document, and one size beyond.
        {8, "", false, {"the cat sat on the mat the cat 1 1", "cat sat on the mat the cat ran 1 1"}},
        {10, "", false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(
            QStringLiteral("size %1 \"%2\"%3").arg(c.n).arg(c.query).arg(c.withCase ? " case" : "").toStdString());
        Search s = ngrams(db, c.n, c.query);
        s.search.search_with_case = c.withCase;
        const NgramRun run = s.run();
        EXPECT_TRUE(run.warnings.isEmpty()) << run.warnings.join('\n').toStdString();
        EXPECT_EQ(sorted(rowTexts(run.result)), sorted(c.rows));
        EXPECT_EQ(run.result.ngram_size, c.n);
        EXPECT_EQ(run.result.corpus_file_count, 3);
    }
    // The corpus counts are those of every n-gram, the search's those of its rows.
    const NgramRun the = ngrams(db, 2, "the").run();
    EXPECT_EQ(the.result.corpus_type_count, 14);
    EXPECT_EQ(the.result.corpus_token_count, 17);
    EXPECT_EQ(the.result.search_type_count, 2);
    EXPECT_EQ(the.result.search_token_count, 4);
}

TEST(NgramEngineSizes, TheLargestSizeTakesAWholeDocument)
{
    QTemporaryDir dir;
    QStringList words;
    for (int i = 0; i < 25; ++i)
        words << QStringLiteral("w%1").arg(QChar('a' + i));
    const QString db = buildCorpus(dir.path(), {{"a.txt", words.join(' ')}, {"b.txt", words.mid(1).join(' ')}});
    ASSERT_FALSE(db.isEmpty());
    const NgramRun whole = ngrams(db, 25).run();
    EXPECT_EQ(rowTexts(whole.result), QStringList({words.join(' ') + " 1 1"}));
    EXPECT_EQ(whole.result.corpus_token_count, 1);
    EXPECT_EQ(whole.result.text(0).count(' '), 24);
    // One open slot in size 24: each of the 22 inner positions open in turn, two n-grams each.
    EXPECT_EQ(ngrams(db, 24, QString(), 1).run().result.rows.size(), 2u * 22u);
}

TEST_F(NgramEngine, WhitespaceFilterKeepsBlanksAlone)
{
    Search s = ngrams(db, 2, "and||+ and");
    EXPECT_EQ(sorted(rowTexts(s.run().result)), QStringList({"and birds 1 1", "and cats 1 1", "and fish 1 1",
                                                             "birds and 1 1", "cats and 1 1", "dogs and 1 1"}));
    // A comma and a line break part two tokens; two blanks do not.
    s.base.only_true_ngrams = true;
    EXPECT_EQ(sorted(rowTexts(s.run().result)),
              QStringList({"and birds 1 1", "and cats 1 1", "and fish 1 1", "cats and 1 1"}));
}

TEST_F(NgramEngine, MinimumsSortAndRanks)
{
    Search s = ngrams(db, 2, "the||cat");
    // the cat 3, the mat 1, cat sat 2, cat ran 1.
    const NgramRun all = s.run();
    EXPECT_EQ(rowTexts(all.result).mid(0, 2), QStringList({"the cat 3 2", "cat sat 2 2"}));
    QList<qint64> ranks;
    for (const NgramRow &row : all.result.rows)
        ranks << row.rank;
    EXPECT_EQ(ranks, QList<qint64>({1, 2, 3, 3}));
    s.search.min_freq = 2;
    EXPECT_EQ(rowTexts(s.run().result), QStringList({"the cat 3 2", "cat sat 2 2"}));
    s.search.min_freq = 1;
    s.search.min_range = 2;
    EXPECT_EQ(rowTexts(s.run().result), QStringList({"the cat 3 2", "cat sat 2 2"}));
    s.search.min_range = 1;
    s.search.sort_by = "type";
    EXPECT_EQ(rowTexts(s.run().result), QStringList({"cat ran 1 1", "cat sat 2 2", "the cat 3 2", "the mat 1 1"}));
    s.search.invert_order = true;
    EXPECT_EQ(rowTexts(s.run().result).first(), "the mat 1 1");
    s.search.invert_order = false;
    s.search.sort_by = "type_end";
    // S0 read backwards: "eht" before "tac"; then S1: "tac" before "tam", "nar" before "tas".
    EXPECT_EQ(rowTexts(s.run().result), QStringList({"the cat 3 2", "the mat 1 1", "cat ran 1 1", "cat sat 2 2"}));
    s.search.sort_by = "range";
    s.search.invert_order = true;
    EXPECT_EQ(rowTexts(s.run().result).mid(0, 2), QStringList({"the mat 1 1", "cat ran 1 1"}));
}

TEST_F(NgramEngine, CachesOfTheTwoStages)
{
    Search s = ngrams(db, 2, "the");
    const NgramRun first = s.run();
    EXPECT_FALSE(first.statuses.contains(NgramTexts::kUsingListCache));
    const NgramRun again = s.run();
    EXPECT_TRUE(again.statuses.contains(NgramTexts::kUsingListCache));
    EXPECT_TRUE(again.statuses.contains(NgramTexts::kUsingStatsCache));
    EXPECT_EQ(rowTexts(again.result), rowTexts(first.result));
    EXPECT_EQ(again.result.corpus_type_count, first.result.corpus_type_count);
    EXPECT_EQ(again.result.corpus_token_count, first.result.corpus_token_count);
    // Another sort order reads the stored statistics.
    s.search.sort_by = "type";
    EXPECT_TRUE(s.run().statuses.contains(NgramTexts::kUsingStatsCache));
    // A new minimum rebuilds only the statistics; a new list type or filter the base table too.
    s.search.min_freq = 2;
    const NgramRun minimum = s.run();
    EXPECT_TRUE(minimum.statuses.contains(NgramTexts::kUsingListCache));
    EXPECT_FALSE(minimum.statuses.contains(NgramTexts::kUsingStatsCache));
    EXPECT_EQ(rowTexts(minimum.result), QStringList({"the cat 3 2"}));
    EXPECT_EQ(minimum.result.corpus_type_count, 14);
    s.base.only_true_ngrams = true;
    EXPECT_FALSE(s.run().statuses.contains(NgramTexts::kUsingListCache));
    // Each size keeps its own tables.
    EXPECT_FALSE(ngrams(db, 3).run().statuses.contains(NgramTexts::kUsingListCache));
    EXPECT_TRUE(s.run().statuses.contains(NgramTexts::kUsingStatsCache));
}

TEST_F(NgramEngine, StoredTablesHoldTheRowsTheResultShows)
{
    Search s = ngrams(db, 3, "the", 1);
    const NgramRun run = s.run();
    ASSERT_TRUE(run.warnings.isEmpty()) << run.warnings.join('\n').toStdString();
    auto d = Database::open(db, OpenMode::ReadOnly);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->columnNames("ngram_3"),
              QStringList({"S0_type", "S0_type_lc", "S0_doc_id", "S0_type_id", "S1_type", "S1_type_lc", "S1_doc_id",
                           "S1_type_id", "S2_type", "S2_type_lc", "S2_doc_id", "S2_type_id"}));
    EXPECT_EQ(d->scalar("SELECT COUNT(*) FROM ngram_3")->toLongLong(), 14);
    EXPECT_EQ(
        d->scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'ngram_3'")->toLongLong(), 3);
    EXPECT_EQ(d->scalar("SELECT S1_type || '/' || S1_type_lc FROM ngram_3 WHERE rowid = 1")->toString(), "cat/cat");
    // Row for row what the self-join of the corpus gives: three tokens of one document, each a real token.
    EXPECT_EQ(sorted(tableRows(*d, "SELECT * FROM ngram_3")),
              sorted(tableRows(
                  *d,
                  "SELECT S0.type, S0.type_lc, S0.doc_id, S0.type_id, S1.type, S1.type_lc, S1.doc_id, S1.type_id, "
                  "S2.type, S2.type_lc, S2.doc_id, S2.type_id FROM corpus AS S0, corpus AS S1, corpus AS S2 "
                  "WHERE S1.id = S0.id + 1 AND S1.doc_id = S0.doc_id AND S2.id = S0.id + 2 AND "
                  "S2.doc_id = S0.doc_id AND S0.type != '' AND S1.type != '' AND S2.type != ''")));
    EXPECT_EQ(d->columnNames("ngram_3_info"), QStringList({"only_true_ngrams", "ngram_size", "list_type"}));
    EXPECT_EQ(d->columnNames("ngram_3_stats"),
              QStringList({"freq", "range", "S0_type", "S0_type_id", "S1_type", "S1_type_id", "S1_types", "S1_entropy",
                           "S1_ttratio", "S2_type", "S2_type_id"}));
    EXPECT_EQ(d->columnNames("ngram_3_stats_info"),
              QStringList({"use_case", "only_true_ngrams", "ngram_size", "open_slots", "float_precision", "min_freq",
                           "min_range", "search_query", "search_with_words", "search_with_case", "search_with_regex"}));
    // the + sat (cat twice), the + ran, the + the (mat): each row by row id as the result has it.
    auto stmt = d->prepare(
        "SELECT rowid, freq, range, S0_type, S1_type, S1_types, S1_ttratio, S2_type, S0_type_id "
        "FROM ngram_3_stats ORDER BY rowid");
    ASSERT_TRUE(stmt);
    QStringList stored, shown;
    while (stmt->step()) {
        QStringList cells;
        for (int c = 0; c < 9; ++c)
            cells << (stmt->isNull(c) ? QStringLiteral("NULL") : stmt->columnValue(c).toString());
        stored << cells.join('|');
    }
    for (size_t i = 0; i < run.result.rows.size(); ++i) {
        QStringList cells;
        for (const char *c :
             {"rowid", "freq", "range", "S0_type", "S1_type", "S1_types", "S1_ttratio", "S2_type", "S0_type_id"}) {
            const QVariant v = run.result.value(i, c);
            cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
        shown << cells.join('|');
    }
    EXPECT_EQ(sorted(shown), sorted(stored));
    // The type ids of each group's first occurrence: "The" is type 0, "the" type 4.
    EXPECT_EQ(sorted(stored), QStringList({"1|2|2|the|NULL|cat(2)|0.5|sat|0", "2|1|1|the|NULL|mat(1)|1|the|4",
                                           "3|1|1|the|NULL|cat(1)|1|ran|0"}));
    EXPECT_EQ(d->scalar("SELECT typeof(S0_type_id) FROM ngram_3_stats LIMIT 1")->toString(), "text");
    // The same rows come back from the cache.
    const NgramRun again = s.run();
    EXPECT_TRUE(again.statuses.contains(NgramTexts::kUsingStatsCache));
    EXPECT_EQ(rowTexts(again.result), rowTexts(run.result));
}

TEST(NgramEngineOpenSlots, FormsCountsEntropyAndRatio)
{
    QTemporaryDir dir;
    QString text;
    for (int i = 0; i < 12; ++i)
        text += "in front of it. ";
    for (int i = 0; i < 3; ++i)
        text += "in spite of it. ";
    text += "a lone word here";
    const QString db = buildCorpus(dir.path(), {{"a.txt", text}});
    ASSERT_FALSE(db.isEmpty());
    const NgramRun three = ngrams(db, 3, "in", 1).run();
    ASSERT_EQ(three.result.rows.size(), 1u);
    EXPECT_EQ(three.result.text(0), "in + of");
    EXPECT_EQ(three.result.rows[0].freq, 15);
    const NgramOpenSlot *slot = three.result.openSlot(0, 1);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->types, "front(12); spite(3)");
    EXPECT_DOUBLE_EQ(slot->ttratio, 0.133);
    EXPECT_DOUBLE_EQ(slot->entropy, 0.722);
    EXPECT_TRUE(three.result.value(0, "S1_type").isNull());

    // A single form: entropy 0 and ratio 1/tokens ("lone" once after "a").
    const NgramRun lone = ngrams(db, 3, "a", 1).run();
    ASSERT_EQ(lone.result.rows.size(), 1u);
    EXPECT_EQ(lone.result.openSlot(0, 1)->types, "lone(1)");
    EXPECT_EQ(lone.result.openSlot(0, 1)->entropy, 0.0);
    EXPECT_EQ(lone.result.openSlot(0, 1)->ttratio, 1.0);

    // Size 4, one open slot: slot 1 open, then slot 2 open, side by side; two open slots: one grouping.
    const NgramRun four = ngrams(db, 4, "in front", 1).run();
    EXPECT_EQ(sorted(rowTexts(four.result)), QStringList({"in + of it 12 1", "in front + it 12 1"}));
    const NgramRun two = ngrams(db, 4, "in", 2).run();
    EXPECT_EQ(rowTexts(two.result), QStringList({"in + + it 15 1"}));
    EXPECT_EQ(two.result.openSlot(0, 2)->types, "of(15)");
    // The precision of the stored values.
    Search precise = ngrams(db, 3, "in", 1);
    precise.search.float_precision = 1;
    EXPECT_DOUBLE_EQ(precise.run().result.openSlot(0, 1)->ttratio, 0.1);
    // Sorting by an open slot's column.
    Search byEntropy = ngrams(db, 3, "", 1);
    byEntropy.search.sort_by = "S1_entropy";
    const NgramRun sortedRun = byEntropy.run();
    EXPECT_EQ(sortedRun.result.text(0), "in + of");
    EXPECT_EQ(sortedRun.result.rows[0].rank, 1);
}

// A token that holds a comma is one form of an open slot, counted as one: the slot's forms are told apart by
// number, not by cutting a comma-separated text.
TEST(NgramEngineOpenSlots, RegressionATokenHoldingACommaStaysOneForm)
{
    QTemporaryDir dir;
    const QString db = buildCorpus(dir.path(), {{"a.txt", "in 1,000 of in 1,000 of in 2 of"}}, "[^\\s]+");
    ASSERT_FALSE(db.isEmpty());
    const NgramRun run = ngrams(db, 3, "in", 1).run();
    ASSERT_EQ(run.result.rows.size(), 1u) << rowTexts(run.result).join('\n').toStdString();
    EXPECT_EQ(run.result.openSlot(0, 1)->types, "1,000(2); 2(1)");
    EXPECT_DOUBLE_EQ(run.result.openSlot(0, 1)->ttratio, 0.667);
    EXPECT_DOUBLE_EQ(run.result.openSlot(0, 1)->entropy, 0.918);
    // And whole n-grams with commas in them stay apart in the corpus count.
    const NgramRun pairs = ngrams(db, 2).run();
    EXPECT_EQ(pairs.result.corpus_type_count, 5); // in 1,000 / 1,000 of / of in / in 2 / 2 of
}

// No n-gram holds a row without a token, wherever such a row stands in a document.
TEST(NgramEngineRows, RegressionNoEmptyTypeRowInsideAnNgram)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("e.db");
    ASSERT_EQ(write_test_corpus(path, {test_document("a_DT_a b_NN_b c_NN_c d_NN_d")}), QString());
    // The row of "c" becomes a row without a token (as a tagged line that cannot be read leaves one).
    ASSERT_TRUE(Database::open(path, OpenMode::ReadWrite)
                    ->exec("UPDATE corpus SET type = '', type_lc = '', pos = '', headword = '', type_id = -1 "
                           "WHERE doc_token_id = 3"));
    EXPECT_EQ(sorted(rowTexts(ngrams(path, 2).run().result)), QStringList({"a b 1 1"}));
    EXPECT_TRUE(ngrams(path, 3).run().result.rows.empty());
}

TEST_F(NgramEngine, WarningsOfTheQuery)
{
    Search regex = ngrams(db, 2, "(");
    regex.search.search_with_regex = true;
    const NgramRun bad = regex.run();
    ASSERT_EQ(bad.warnings.size(), 1);
    EXPECT_TRUE(bad.warnings[0].startsWith(
        "Error creating the database entries. Check that your search query is valid. The error is shown below:\n"))
        << bad.warnings[0].toStdString();
    EXPECT_TRUE(bad.result.rows.empty());
    EXPECT_EQ(ngrams(db, 2, "the * cat").run().warnings, QStringList({NgramTexts::kSizeWarning}));
    Search listType = ngrams(db, 2);
    listType.base.list_type = "type+[pos]";
    EXPECT_EQ(listType.run().warnings.size(), 1);
}

TEST(NgramSortOptions, EntriesAndKeys)
{
    EXPECT_EQ(ngram_sort_by_options(4, 2), QStringList({"Type", "TypeEnd", "Frequency", "Range", "S1_ttratio",
                                                        "S1_entropy", "S2_ttratio", "S2_entropy"}));
    EXPECT_EQ(ngram_sort_by_options(4, 0).size(), 4);
    EXPECT_EQ(ngram_sort_key("TypeEnd"), "type_end");
    EXPECT_EQ(ngram_sort_key("S2_entropy"), "S2_entropy");
    EXPECT_DOUBLE_EQ(ngram_entropy({12, 3}, 15), 0.72192809488736231);
    EXPECT_EQ(ngram_entropy({7}, 7), 0.0);
}

namespace {

// An independent count of the n-grams of documents: every run of n tokens whose first token is one of `firstIs`
// (every run when empty), grouped for each choice of k open inner slots by the fixed slots' values, each open slot's
// forms with their counts in order of first occurrence.
std::multiset<QString> expectedNgrams(const std::vector<TestDocument> &docs, int n, int k, const QString &listType,
                                      bool withCase, const QStringList &firstIs)
{
    auto value = [&](const TestToken &t) {
        QStringList parts;
        for (const QString &part : listType.split('+'))
            parts << (part == "pos" ? t.pos : part == "headword" ? t.headword : withCase ? t.type : t.type.toLower());
        return parts.join('_');
    };
    std::vector<std::vector<int>> choices;
    if (k == 0)
        choices.push_back({});
    for (int mask = 0; k > 0 && mask < (1 << std::max(n - 2, 0)); ++mask) {
        std::vector<int> choice;
        for (int x = 1; x <= n - 2; ++x)
            if (mask & (1 << (x - 1)))
                choice.push_back(x);
        if (int(choice.size()) == k)
            choices.push_back(choice);
    }
    std::multiset<QString> out;
    for (const std::vector<int> &open : choices) {
        struct Group {
            qint64 freq = 0;
            std::set<size_t> docs;
            std::map<int, QList<QPair<QString, qint64>>> openForms;
        };
        std::map<QStringList, Group> groups;
        for (size_t d = 0; d < docs.size(); ++d)
            for (size_t i = 0; i + size_t(n) <= docs[d].size(); ++i) {
                const QString first = withCase ? docs[d][i].type : docs[d][i].type.toLower();
                if (!firstIs.isEmpty() && !firstIs.contains(first))
                    continue;
                QStringList key;
                for (int x = 0; x < n; ++x)
                    key << (std::count(open.begin(), open.end(), x) ? QString() : value(docs[d][i + size_t(x)]));
                Group &g = groups[key];
                ++g.freq;
                g.docs.insert(d);
                for (int x : open) {
                    const QString form = value(docs[d][i + size_t(x)]);
                    auto &forms = g.openForms[x];
                    auto it = std::find_if(forms.begin(), forms.end(), [&](const auto &p) { return p.first == form; });
                    if (it == forms.end())
                        forms.append({form, 1});
                    else
                        ++it->second;
                }
            }
        for (const auto &[key, g] : groups) {
            QStringList texts = key;
            for (QString &t : texts)
                if (t.isEmpty())
                    t = "+";
            QString row = QStringLiteral("%1 %2 %3").arg(texts.join(' ')).arg(g.freq).arg(g.docs.size());
            for (const auto &[x, forms] : g.openForms) {
                QStringList pieces;
                for (const auto &[form, count] : forms)
                    pieces << QStringLiteral("%1(%2)").arg(form).arg(count);
                row += " | " + pieces.join("; ");
            }
            out.insert(row);
        }
    }
    return out;
}

std::multiset<QString> resultNgrams(const NgramResult &r)
{
    std::multiset<QString> out;
    const QStringList texts = rowTexts(r);
    for (size_t i = 0; i < r.rows.size(); ++i) {
        QString row = texts[qsizetype(i)];
        for (int x = 1; x < r.ngram_size - 1; ++x)
            if (const NgramOpenSlot *slot = r.openSlot(i, x))
                row += " | " + slot->types;
        out.insert(row);
    }
    return out;
}

} // namespace

TEST(NgramEngineRandom, EverySizeListTypeCaseAndOpenSlotEqualsAnIndependentCount)
{
    const std::vector<TestDocument> docs =
        random_tagged_documents(3, 6, 50, {"the", "The", "cat", "Cat", "sat", "on", "mat", "a", "dog"});
    QTemporaryDir dir;
    const QString path = dir.filePath("r.db");
    ASSERT_EQ(write_test_corpus(path, docs), QString());
    const struct {
        int n;
        int open;
    } shapes[] = {{1, 0}, {2, 0}, {3, 0}, {3, 1}, {4, 1}, {5, 2}};
    for (const auto &shape : shapes)
        for (const char *listType : {"type", "type+pos", "pos", "headword+pos", "type+pos+headword"})
            for (bool withCase : {false, true})
                for (const QString &query : {QString(), QStringLiteral("the||a")}) {
                    SCOPED_TRACE(QStringLiteral("size %1 open %2 %3%4 \"%5\"")
                                     .arg(shape.n)
                                     .arg(shape.open)
                                     .arg(listType, withCase ? " case" : "", query)
                                     .toStdString());
                    Search s = ngrams(path, shape.n, query, shape.open);
                    s.base.list_type = listType;
                    s.search.search_with_case = withCase;
                    const NgramRun run = s.run();
                    EXPECT_TRUE(run.warnings.isEmpty()) << run.warnings.join('\n').toStdString();
                    const QStringList firstIs = query.isEmpty() ? QStringList() : QStringList({"the", "a"});
                    EXPECT_EQ(resultNgrams(run.result),
                              expectedNgrams(docs, shape.n, shape.open, listType, withCase, firstIs));
                }
}

// The five books of the King James text in the source tree, built with the corpus creator: the frequency and range
// of every bigram equal a count of adjacent tokens made here from the corpus rows.
TEST(NgramEngineKingJames, EveryBigramEqualsACountOfAdjacentTokens)
{
    const QDir texts(QStringLiteral(LEXORIA_SAMPLE_TEXTS));
    const QStringList files = texts.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 5) << texts.path().toStdString();
    QTemporaryDir dir;
    QStringList paths;
    for (const QString &file : files)
        paths << texts.filePath(file);
    Progress progress;
    auto report = run_corpus_creator(
        CorpusCreatorParams::corpusManager(CorpusManagerInfo::forCorpus("kjv", kSimpleWordIndexer), paths, dir.path()),
        progress);
    ASSERT_TRUE(report) << report.errorText().toStdString();

    std::map<QString, std::pair<qint64, std::set<qint64>>> expected;
    {
        auto db = Database::open(report->db_path, OpenMode::ReadOnly);
        ASSERT_TRUE(db);
        auto stmt = db->prepare("SELECT doc_id, type_lc FROM corpus ORDER BY id");
        ASSERT_TRUE(stmt);
        qint64 prevDoc = -1;
        QString prev;
        while (stmt->step()) {
            const qint64 doc = stmt->columnInt(0);
            const QString form = stmt->columnText(1);
            if (doc >= 0 && doc == prevDoc && !prev.isEmpty() && !form.isEmpty()) {
                auto &e = expected[prev + ' ' + form];
                ++e.first;
                e.second.insert(doc);
            }
            prevDoc = doc;
            prev = form;
        }
    }
    const NgramRun run = ngrams(report->db_path, 2).run();
    ASSERT_TRUE(run.warnings.isEmpty()) << run.warnings.join('\n').toStdString();
    std::map<QString, std::pair<qint64, qint64>> got, want;
    for (size_t i = 0; i < run.result.rows.size(); ++i)
        got[run.result.text(i)] = {run.result.rows[i].freq, run.result.rows[i].range};
    qint64 tokens = 0;
    for (const auto &[text, e] : expected) {
        want[text] = {e.first, qint64(e.second.size())};
        tokens += e.first;
    }
    EXPECT_GT(want.size(), 9000u);
    EXPECT_EQ(got, want);
    EXPECT_EQ(run.result.corpus_type_count, qint64(want.size()));
    EXPECT_EQ(run.result.corpus_token_count, tokens);
}
