// Word list engine: every list type against an independent count, restrictions, cache, ranks, warnings.
#include "creator/corpus_creator_engine.h"
#include "engines/wordlist/wordlist_engine.h"
#include "engines/wordlist/wordlist_list_type.h"
#include "wordlist_test_corpus.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// Checks the word list engine by running it on small databases made in temporary directories and
// comparing its rows with counts obtained another way. Most tests go through runList, which
// gathers the result together with the warnings and status texts reported on the way. fromResult
// and expectedCounts then reduce the engine's rows and the in-memory tokens to the same kind of
// map, row text to frequency and range, so that one equality compares them. The fixture holds
// three short documents whose counts can be checked by hand, while the last two tests use a corpus
// built from text files and a database that contains a ready-made list.
struct ListRun {
    WordListResult result;
    QStringList warnings;
    QStringList statuses;
};

ListRun runList(const QString &path, WordListParams params, const ContextParams &context = {},
                const SQLParams &sql = {})
{
    ListRun run;
    // The parameters arrive by value, so setting the path here leaves the caller's copy alone and
    // a test can change one field and run again.
    params.corpus_path = path;
    RunContext ctx;
    // Both callbacks write into run by reference, in the order of the reports, and are gone with
    // ctx when the function returns.
    ctx.onWarning = [&](const QString &w) { run.warnings << w; };
    ctx.progress.onStatus = [&](const QString &s) { run.statuses << s; };
    run.result = run_wordlist(params, context, sql, ctx);
    return run;
}

// Sets just the three fields that most tests vary; the rest keep the defaults of WordListParams,
// and a test changes limits, sorting or conditions on the returned copy.
WordListParams listParams(const QString &listType, bool withCase = false, const QString &query = {})
{
    WordListParams p;
    p.list_type = listType;
    p.search_with_case = withCase;
    p.search_query = query;
    return p;
}

// A row as comparable text: key values, with feature summaries turned into sorted "value(count)" sets.
using Counted = std::map<QString, std::pair<qint64, qint64>>; // row text -> (freq, range)

// Makes a summary comparable whatever the order of its pieces: "VB(2); NN(1)" becomes
// "NN(1)|VB(2)". Values with equal counts could otherwise differ in order from the independent
// count. The order itself is checked in a fixture test.
QString normalisedSummary(const QString &summary)
{
    QStringList pieces = summary.split(QStringLiteral("; "));
    pieces.sort();
    return pieces.join(QLatin1Char('|'));
}

// Reduces the rows to a map keyed by their cells joined with tabs, which also drops their order
// and ranks. Rows with the same text would share one entry, the last one's counts staying, so the
// comparison relies on row texts being unique.
Counted fromResult(const WordListResult &r, const WordListListType &lt)
{
    Counted out;
    for (const auto &row : r.rows) {
        QStringList cells;
        for (qsizetype c = 0; c < lt.columns.size(); ++c)
            cells << (lt.isSummary(lt.columns[c]) ? normalisedSummary(row.values[c]) : row.values[c]);
        out[cells.join(QLatin1Char('\t'))] = {row.freq, row.range};
    }
    return out;
}

// Independent count straight from the documents' tokens.
Counted expectedCounts(const std::vector<TestDocument> &docs, const WordListListType &lt, bool withCase)
{
    // Case applies to the type alone: pos and headword are compared as stored, whatever withCase
    // says. A name other than "pos" or "headword" is taken as the type.
    auto part = [&](const TestToken &t, const QString &name) {
        if (name == "pos")
            return t.pos;
        if (name == "headword")
            return t.headword;
        return withCase ? t.type : t.type.toLower();
    };
    // What one row gathers: a counter for its frequency, the set of document indices whose size
    // becomes its range, and one value counter per summary column, in the order of lt.summaries.
    struct Acc {
        qint64 freq = 0;
        std::set<size_t> docs;
        std::vector<std::map<QString, qint64>> summaries;
    };
    // Grouping goes by the key parts alone, so a summary part never splits a row. For type+[pos],
    // run_VB and run_NN land in the one group "run", with VB and NN counted inside it.
    std::map<QStringList, Acc> groups;
    for (size_t d = 0; d < docs.size(); ++d)
        for (const TestToken &t : docs[d]) {
            QStringList key;
            for (const QString &k : lt.keys)
                key << part(t, k);
            Acc &a = groups[key];
            // Creates the summary counters when a group is first met; on later tokens the size is
            // already right and nothing changes.
            a.summaries.resize(size_t(lt.summaries.size()));
            ++a.freq;
            a.docs.insert(d);
            for (qsizetype s = 0; s < lt.summaries.size(); ++s)
                ++a.summaries[size_t(s)][part(t, lt.summaries[s])];
        }
    Counted out;
    for (const auto &[key, a] : groups) {
        QStringList cells;
        // Cells follow lt.columns, as in fromResult, because the joined text must match position
        // by position.
        for (const QString &column : lt.columns) {
            if (lt.isSummary(column)) {
                QStringList pieces;
                // Pieces get the engine's "value(count)" form, then the same sorting and separator
                // as normalisedSummary, so that equal summaries give equal text.
                for (const auto &[v, n] : a.summaries[size_t(lt.summaries.indexOf(column))])
                    pieces << v + "(" + QString::number(n) + ")";
                pieces.sort();
                cells << pieces.join(QLatin1Char('|'));
            } else {
                // A column's place among the columns need not be its place among the keys, so the
                // value is looked up by name.
                cells << key[lt.keys.indexOf(column)];
            }
        }
        out[cells.join(QLatin1Char('\t'))] = {a.freq, qint64(a.docs.size())};
    }
    return out;
}

// The list types both random tests loop over; a new list type is covered there only once it is
// added here. Brackets mark a summary part, and the forms test skips the types that have one.
const QStringList kAllListTypes = {
    "type",     "type+pos",        "type+[pos]",   "type+headword",  "type+pos+headword",    "pos",
    "headword", "headword+[type]", "headword+pos", "headword+[pos]", "headword+[type]+[pos]"};

// Makes six documents from a small vocabulary so that forms repeat within and across documents,
// differ only in case, and carry more than one tag. The expected counts are taken from these same
// documents, so no test depends on which words or tags are drawn.
std::vector<TestDocument> randomDocuments(quint32 seed)
{
    QRandomGenerator rng(seed);
    const QStringList words = {"the", "The", "THE",   "run", "ListRun", "runs", "walk", "Walk", "cat",  "dog",
                               "a",   "A",   "house", "go",  "went",    "Go",   "tree", "sky",  "blue", "Blue"};
    const QStringList tags = {"NN", "VB", "DT", "JJ"};
    std::vector<TestDocument> docs(6);
    for (auto &doc : docs) {
        // bounded(150) yields 0 to 149, so a document has 20 to 169 tokens and is never empty.
        const int n = 20 + int(rng.bounded(150));
        for (int i = 0; i < n; ++i) {
            const QString &w = words[int(rng.bounded(qint64(words.size())))];
            // A few tags per form, and headwords that are mostly the lower-cased form.
            const QString tag = tags[int((qHash(w.toLower()) + rng.bounded(2)) % tags.size())];
            // "went" shares its headword with "go" and "Go", which gives the headword lists a row
            // that merges different forms and not just different cases.
            const QString head = w.toLower() == "went" ? QStringLiteral("go") : w.toLower();
            doc.push_back({w, tag, head});
        }
    }
    return docs;
}

class WordListEngine : public ::testing::Test {
protected:
    // Runs before each test on a new fixture object, so each has its own directory and database
    // and no cached list passes from one test to another. The documents have 5, 3 and 3 tokens, 11
    // together, with six distinct forms once case is ignored.
    void SetUp() override
    {
        path = dir.filePath("c.db");
        // run: VB twice then NN once, first met as VB; The and the differ only by case.
        docs = {test_document("The_DT_the cat_NN_cat run_VB_run the_DT_the run_VB_run"),
                test_document("the_DT_the dog_NN_dog run_NN_run"), test_document("a_DT_a cat_NN_cat sat_VB_sit")};
        // An empty text means success. A fatal failure here keeps the test body from running on a
        // half-written database.
        ASSERT_EQ(write_test_corpus(path, docs), QString());
    }
    QTemporaryDir dir;
    QString path;
    std::vector<TestDocument> docs;
};

} // namespace

TEST(WordListListTypes, ParsesPartsAndSummaries)
{
    auto lt = WordListListType::parse("headword+[type]+[pos]");
    ASSERT_TRUE(lt);
    EXPECT_EQ(lt->columns, QStringList({"headword", "type", "pos"}));
    EXPECT_EQ(lt->keys, QStringList({"headword"}));
    EXPECT_EQ(lt->summaries, QStringList({"type", "pos"}));
    // The refused texts are an empty one, an unknown part, a repeated part, a summary without a
    // key, and an empty pair of brackets.
    for (const char *bad : {"", "lemma", "type+type", "[pos]", "type+[]"})
        EXPECT_FALSE(WordListListType::parse(bad)) << bad;
    // The raw text lists one value per token: NN occurs three times and VB once, and the larger
    // count comes first.
    EXPECT_EQ(count_features(QStringLiteral("NN<DELIM>VB<DELIM>NN<DELIM>NN")), "NN(3); VB(1)");
}

TEST(WordListEngineRandom, EveryListTypeAndCaseEqualsAnIndependentCount)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("r.db");
    const auto docs = randomDocuments(7);
    ASSERT_EQ(write_test_corpus(path, docs), QString());
    for (const QString &listType : kAllListTypes)
        for (bool withCase : {false, true}) {
            // Names the list type and the case setting in the message of a failing check, since
            // the same checks run for each combination.
            SCOPED_TRACE((listType + (withCase ? " case" : " no case")).toStdString());
            const ListRun run = runList(path, listParams(listType, withCase));
            EXPECT_TRUE(run.warnings.isEmpty()) << run.warnings.join("\n").toStdString();
            const auto lt = WordListListType::parse(listType);
            const Counted expected = expectedCounts(docs, lt.value(), withCase);
            EXPECT_EQ(fromResult(run.result, lt.value()), expected);
            // Nothing restricts these lists, so the number of rows listed and the number in the
            // whole corpus both equal the independent count.
            EXPECT_EQ(run.result.corpus_type_count, qint64(expected.size()));
            EXPECT_EQ(run.result.type_count, qint64(expected.size()));
        }

    // The full list equals the bare GROUP BY over the corpus table, row for row.
    const ListRun run = runList(path, listParams("type"));
    auto db = Database::open(path, OpenMode::ReadOnly);
    ASSERT_TRUE(db);
    // The condition on type_id leaves out the filler rows and the empty row that opens each
    // document. With six documents these are 50 + 50 + 6 = 106 rows, which would otherwise form an
    // empty type with that frequency.
    auto stmt = db->prepare(
        "SELECT type_lc, COUNT(*), COUNT(DISTINCT doc_id) FROM corpus WHERE type_id != -1 "
        "GROUP BY type_lc");
    ASSERT_TRUE(stmt);
    Counted bare;
    while (stmt->step())
        bare[stmt->columnText(0)] = {stmt->columnInt(1), stmt->columnInt(2)};
    EXPECT_EQ(fromResult(run.result, WordListListType::parse("type").value()), bare);
}

// The forms of a list type read from the lexicon are the rows of the full word list, with its frequencies, and
// every lexicon row points to the form of its own values.
TEST(WordListEngineRandom, FormsOfTheLexiconAreTheFullWordList)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("r.db");
    ASSERT_EQ(write_test_corpus(path, randomDocuments(11)), QString());
    auto db = Database::open(path, OpenMode::ReadOnly);
    ASSERT_TRUE(db);
    for (const QString &listType : kAllListTypes) {
        const auto lt = WordListListType::parse(listType);
        // The comparison below is made on key values alone, so list types with summary columns are
        // left out.
        if (!lt->summaries.isEmpty())
            continue;
        for (bool withCase : {false, true}) {
            SCOPED_TRACE((listType + (withCase ? " case" : " no case")).toStdString());
            std::map<QString, qint64> expected;
            const ListRun run = runList(path, listParams(listType, withCase));
            // The key cells are joined with "_" because that is how forms->text() spells a form of
            // several parts, for example "run_VB".
            for (const WordListRow &row : run.result.rows)
                expected[row.values.mid(0, lt->keys.size()).join('_')] = row.freq;
            const auto forms = read_wordlist_forms(*db, lt.value(), withCase);
            ASSERT_TRUE(forms) << forms.errorText().toStdString();
            std::map<QString, qint64> got;
            // One index addresses both the text and the frequency of a form.
            for (qint32 f = 0; f < forms->size(); ++f)
                got[forms->text(f)] = forms->freq[size_t(f)];
            EXPECT_EQ(got, expected);
            auto lexicon = db->prepare("SELECT type_id, type, type_lc, pos, headword FROM lexicon");
            while (lexicon->step()) {
                QStringList values;
                // Picks the column of the SELECT above: type is 1 with case and 2, the lower-cased
                // text, without; pos is 3 and headword 4.
                for (const QString &part : lt->keys)
                    values << lexicon->columnText(part == "type" ? (withCase ? 1 : 2) : part == "pos" ? 3 : 4);
                // form_of_type_id is indexed by type_id, which write_test_corpus numbers from 0.
                // Several ids may lead to one form: without case, The_DT_the and the_DT_the both
                // give "the" in the plain type list.
                EXPECT_EQ(forms->text(forms->form_of_type_id[size_t(lexicon->columnInt(0))]), values.join('_'));
            }
        }
    }
}

TEST_F(WordListEngine, CaseMergesOrSplitsFormsAndSummariesSumTags)
{
    const ListRun off = runList(path, listParams("type"));
    EXPECT_EQ(off.result.columns, QStringList({"type", "rank", "freq", "range"}));
    std::map<QString, qint64> freq;
    for (size_t i = 0; i < off.result.rows.size(); ++i)
        freq[off.result.value(i, "type").toString()] = off.result.value(i, "freq").toLongLong();
    // Ignoring case, "The" and two "the" make 3, and "run" adds its two VB and one NN tokens to 3,
    // since the tag is no key here.
    EXPECT_EQ(freq, (std::map<QString, qint64>{{"a", 1}, {"cat", 2}, {"dog", 1}, {"run", 3}, {"sat", 1}, {"the", 3}}));
    // 5 + 3 + 3 tokens: the filler rows and the empty opening rows of the documents are not
    // counted.
    EXPECT_EQ(off.result.corpus_token_count, 11);
    EXPECT_EQ(off.result.token_count, 11);
    EXPECT_EQ(off.result.corpus_file_count, 3);

    // With case on, The_DT and the_DT stay two rows although their tags agree.
    const ListRun on = runList(path, listParams("type+pos", true));
    int theRows = 0;
    for (const auto &row : on.result.rows)
        theRows += row.values[0].compare("the", Qt::CaseInsensitive) == 0;
    EXPECT_EQ(theRows, 2);

    const ListRun summary = runList(path, listParams("type+[pos]"));
    for (const auto &row : summary.result.rows)
        if (row.values[0] == "run") {
            // The first document has run twice as VB and the second once as NN: the larger count
            // leads, the frequency is their sum 3, and the range is 2.
            EXPECT_EQ(row.values[1], "VB(2); NN(1)");
            EXPECT_EQ(row.freq, 3);
            EXPECT_EQ(row.range, 2);
        }
}

TEST_F(WordListEngine, MinimumFrequencyAndRange)
{
    WordListParams p = listParams("type");
    p.min_freq = 3;
    const ListRun freq3 = runList(path, p);
    ASSERT_EQ(freq3.result.rows.size(), 2u); // run, the
    // The frequency limit goes back to 1 so that the range alone decides. It drops a, dog and sat,
    // which occur in one document each, and keeps cat although its frequency is only 2.
    p.min_freq = 1;
    p.min_range = 2;
    const ListRun range2 = runList(path, p);
    QStringList forms;
    for (const auto &row : range2.result.rows)
        forms << row.values[0];
    forms.sort();
    EXPECT_EQ(forms, QStringList({"cat", "run", "the"}));
}

// Two alternatives that match one form restrict the list to it once: a token is counted once, however many
// alternatives match it, on the lexicon's counts and on the corpus table's alike.
TEST_F(WordListEngine, SearchRestrictsAndOverlappingAlternativesCountATokenOnce)
{
    // "||" separates alternatives. "the" matches both of them, yet the token count is 3 and not 6.
    const ListRun two = runList(path, listParams("type", false, "the||th*"));
    EXPECT_TRUE(two.warnings.isEmpty());
    ASSERT_EQ(two.result.rows.size(), 1u);
    EXPECT_EQ(two.result.rows[0].values[0], "the");
    EXPECT_EQ(two.result.token_count, 3);

    // Through the corpus table (a metadata condition keeps the statement off the lexicon): same counts.
    WordListParams viaCorpus = listParams("type+pos", true, "run");
    viaCorpus.use_sql = true;
    SQLParams everyDocument;
    // Document ids start at 0, so the condition holds for each document and changes no count.
    everyDocument.search_query = R"(["docs", "doc_id >= 0", "doc_id"])";
    const ListRun corpusCounts = runList(path, viaCorpus, {}, everyDocument);
    // Case and tag are both kept here, which leaves run as VB with 2 tokens and as NN with 1; the
    // more frequent row comes first.
    ASSERT_EQ(corpusCounts.result.rows.size(), 2u);
    EXPECT_EQ(corpusCounts.result.rows[0].values, QStringList({"run", "VB"}));
    EXPECT_EQ(corpusCounts.result.rows[0].freq, 2);
    // Both alternatives match the same three tokens, and no other form begins with r, so the sum
    // must stay 3.
    viaCorpus.search_query = "run||r*";
    EXPECT_EQ(runList(path, viaCorpus, {}, everyDocument).result.token_count, 3);
}

// A search for words in a row cannot restrict a list of single forms: the word list's own message, no
// statement and an empty list. A trailing optional gap leaves one word; "+" alone is any one token.
TEST_F(WordListEngine, SeveralWordsInARowGetTheirOwnMessage)
{
    for (const char *query : {"in the", "run||the cat", "the * cat", "run +", "+ +"}) {
        const ListRun run = runList(path, listParams("type", false, query));
        ASSERT_EQ(run.warnings.size(), 1) << query;
        // The message names the offending alternative, not the whole query: for "run||the cat"
        // that is "the cat". In these queries it is the last one, and a query without "||" is its
        // own last part.
        const QString alternative = QString(query).split("||").last();
        EXPECT_EQ(run.warnings[0], WordListTexts::kQueryError + "\n\n" + WordListTexts::kSeveralWords.arg(alternative));
        EXPECT_TRUE(run.result.rows.empty()) << query;
    }
    for (const char *query : {"cat *", "+"}) {
        const ListRun run = runList(path, listParams("type", false, query));
        EXPECT_TRUE(run.warnings.isEmpty()) << query << ": " << run.warnings.join("\n").toStdString();
        EXPECT_FALSE(run.result.rows.empty()) << query;
    }
    // A lone "+" accepts each of the 11 tokens, so the search leaves the list whole.
    EXPECT_EQ(runList(path, listParams("type", false, "+")).result.token_count, 11);
}

TEST_F(WordListEngine, MetadataAndContextRestrictions)
{
    WordListParams p = listParams("type");
    p.use_sql = true;
    SQLParams sql;
    // Document ids count from 0, so this picks the second document, "the dog run".
    sql.search_query = R"(["docs", "doc_id = 1", "doc_id"])";
    const ListRun meta = runList(path, p, {}, sql);
    EXPECT_TRUE(meta.warnings.isEmpty()) << meta.warnings.join("\n").toStdString();
    QStringList forms;
    for (const auto &row : meta.result.rows)
        forms << row.values[0];
    forms.sort();
    EXPECT_EQ(forms, QStringList({"dog", "run", "the"})); // no empty-type row of doc 1

    WordListParams c = listParams("type", false, "run");
    c.use_context = true;
    ContextParams context;
    context.search_query = "cat";
    // One token to the left and none to the right means that cat must stand directly before run.
    // In "The cat run the run" that is true of the first run only; in the second document run
    // follows dog, so the frequency is 1.
    context.span_left = 1;
    context.span_right = 0;
    const ListRun near = runList(path, c, context);
    ASSERT_EQ(near.result.rows.size(), 1u);
    EXPECT_EQ(near.result.rows[0].freq, 1); // only the run right after cat
}

TEST_F(WordListEngine, CompetitionRanksAndCachedResort)
{
    WordListParams p = listParams("type");
    p.sort_by = "freq";
    // This first run must come before the others: it builds the list that the next two sort again.
    const ListRun first = runList(path, p);
    // A newly built list reports one empty status, which is how the test tells it from a reused
    // one.
    EXPECT_EQ(first.statuses, QStringList({QString()}));
    std::vector<qint64> ranks;
    for (const auto &row : first.result.rows)
        ranks.push_back(row.rank);
    EXPECT_EQ(ranks, (std::vector<qint64>{1, 1, 3, 4, 4, 4})); // run/the 3, cat 2, then three forms of 1

    // From the first run to this one only the sorting changes, so the stored list is reused and
    // reports kUsingCache.
    p.sort_by = "type";
    p.invert_order = true;
    const ListRun resorted = runList(path, p);
    EXPECT_EQ(resorted.statuses, QStringList({WordListTexts::kUsingCache}));
    EXPECT_EQ(resorted.result.corpus_type_count, 6); // the counts stored with the reused list
    EXPECT_EQ(resorted.result.corpus_token_count, 11);
    EXPECT_EQ(resorted.result.corpus_file_count, 3);
    ASSERT_EQ(resorted.result.rows.size(), 6u);
    EXPECT_EQ(resorted.result.rows.front().values[0], "the");
    EXPECT_EQ(resorted.result.rows.back().values[0], "a");

    p.sort_by = "type_end";
    p.invert_order = false;
    const ListRun ends = runList(path, p);
    EXPECT_EQ(ends.result.rows.front().values[0], "a");  // read backwards: "a" < "eht" < "god" ...
    EXPECT_EQ(ends.result.rows.back().values[0], "sat"); // "tas"

    // Case decides which tokens share a row, so unlike a new sorting it cannot be met from the
    // stored list; the single empty status shows the rebuild.
    p.search_with_case = true;
    EXPECT_EQ(runList(path, p).statuses, QStringList({QString()})); // a changed Case rebuilds
}

TEST(WordListRealText, FrequencyAndRangeOfEveryFormEqualACountOfTheSameText)
{
    QTemporaryDir dir;
    // The texts mix punctuation, capitals, an apostrophe, a hyphen and letters beyond ASCII, the
    // places where splitting or lower-casing could differ between the engine and the count by
    // hand.
    const QStringList texts = {
        QStringLiteral("The cat sat on the mat. THE END? Über über naïve, the cat's hat.\nA dog; a Dog."),
        QStringLiteral("Dogs and cats: the dog ran, the cat sat. Naïve über-cat!"),
        QStringLiteral("Nothing else here but The dog and ÜBER."),
    };
    QStringList files;
    for (int i = 0; i < texts.size(); ++i) {
        files << dir.filePath(QStringLiteral("f%1.txt").arg(i));
        // The file object ends with each pass of the loop, which closes the file and writes it out
        // before the corpus creator reads it.
        QFile f(files.back());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texts[i].toUtf8());
    }
    const auto params = CorpusCreatorParams::corpusManager(CorpusManagerInfo::forCorpus("real", kSimpleWordIndexer),
                                                           files, dir.filePath("out"));
    Progress progress;
    auto report = run_corpus_creator(params, progress);
    ASSERT_TRUE(report) << report.errorText().toStdString();

    // The same token definition, applied by hand.
    const QRegularExpression token(kDefaultTokenDefinition, QRegularExpression::UseUnicodePropertiesOption);
    for (bool withCase : {false, true}) {
        Counted expected;
        // Ranges are collected as sets of document indices and turned into counts after the last
        // text, so that a word repeated in one document adds 1 to its range.
        std::map<QString, std::set<int>> docsOf;
        for (int d = 0; d < texts.size(); ++d)
            for (auto it = token.globalMatch(texts[d]); it.hasNext();) {
                // The iterator moves on exactly once per pass, as only one branch of the condition
                // is evaluated. Lower-casing is Unicode-aware: "Über" and "ÜBER" both become
                // "über".
                const QString word = withCase ? it.next().captured() : it.next().captured().toLower();
                ++expected[word].first;
                docsOf[word].insert(d);
            }
        for (auto &[word, counts] : expected)
            counts.second = qint64(docsOf[word].size());
        const ListRun run = runList(report->db_path, listParams("type", withCase));
        EXPECT_TRUE(run.warnings.isEmpty()) << run.warnings.join("\n").toStdString();
        EXPECT_EQ(fromResult(run.result, WordListListType::parse("type").value()), expected) << withCase;
    }
}

TEST(WordListRef, ReadsTheStoredListWhateverTheSearch)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("w.db");
    {
        // The inner block ends the writing handle before the list is read.
        auto db = Database::open(path, OpenMode::Create);
        ASSERT_TRUE(db);
        // The database has a word list and its totals but no corpus table, so the rows can come
        // only from the stored list. The totals agree with the rows: 5 + 9 + 5 = 19 tokens in 3
        // types.
        ASSERT_TRUE(
            db->exec("CREATE TABLE wordlist (type TEXT NOT NULL, pos TEXT DEFAULT '', headword TEXT DEFAULT '',"
                     " freq INTEGER NOT NULL, range INTEGER DEFAULT 1);"
                     "INSERT INTO wordlist (type, freq, range) VALUES ('zeta', 5, 2), ('alpha', 9, 3), ('mid', 5, 1);"
                     "CREATE TABLE wordlist_info (search_with_case INTEGER NOT NULL, type_count INTEGER NOT NULL,"
                     " token_count INTEGER NOT NULL, file_count INTEGER NOT NULL, is_imported INTEGER DEFAULT 1,"
                     " list_type TEXT DEFAULT 'type');"
                     "INSERT INTO wordlist_info VALUES (0, 3, 19, 3, 1, 'type');"
                     "CREATE TABLE corpus_info (type_count INTEGER NOT NULL, token_count INTEGER NOT NULL,"
                     " format TEXT DEFAULT 'word_list', file_count INTEGER DEFAULT 1);"
                     "INSERT INTO corpus_info (type_count, token_count, file_count) VALUES (3, 19, 3);"));
    }
    RunContext ctx;
    QStringList statuses, warnings;
    ctx.onWarning = [&](const QString &w) { warnings << w; };
    ctx.progress.onStatus = [&](const QString &s) { statuses << s; };
    WordListRefSort sort;
    sort.sort_by = "freq";
    const WordListResult r = run_wordlist_ref({path}, sort, ctx);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
    EXPECT_EQ(statuses, QStringList({WordListTexts::kUseWordCache}));
    ASSERT_EQ(r.rows.size(), 3u);
    // Sorted by frequency, alpha with 9 leads although zeta was inserted first, and a stored list
    // of type "type" gives a single value per row.
    EXPECT_EQ(r.rows[0].values, QStringList({"alpha"}));
    EXPECT_EQ(r.rows[0].rank, 1);
    EXPECT_EQ(r.rows[1].rank, 2);
    // zeta and mid both have frequency 5 and share rank 2.
    EXPECT_EQ(r.rows[2].rank, 2);
    EXPECT_EQ(r.type_count, 3);
    EXPECT_EQ(r.token_count, 19);
    EXPECT_EQ(r.corpus_file_count, 3);

    auto db = Database::open(path, OpenMode::ReadOnly);
    ASSERT_TRUE(db);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM wordlist")->toLongLong(), 3); // nothing written
}
