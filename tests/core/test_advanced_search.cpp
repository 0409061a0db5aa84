// Advanced searches end to end through the KWIC engine: term lists, context conditions, metadata conditions.
#include "corpus_fixture.h"

#include "engines/search_start.h"
#include "query/term_list.h"
#include "text/natural_order.h"

#include <algorithm>

using namespace corpus_fixture;

namespace {

// Three documents whose borders meet: "ran" ends document 1, "cat" starts document 2.
class AdvancedSearch : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        const QTemporaryDir &dir = *s_dir;
        const QStringList texts = {writeFile(dir, "a.txt", "the cat sat on the mat"),
                                   writeFile(dir, "b.txt", "a dog and a cat ran"),
                                   writeFile(dir, "c.txt", "cat food for the dog")};
        CorpusCreatorParams p = params(dir, texts);
        p.metadata_files << writeFile(dir, "authors.tsv",
                                      "doc_id\tauthor\tyear\n0\tSmith\t1999\n1\tJones\t2005\n"
                                      "2\tSmith\t2010\n");
        const BuildRun run = build(p);
        ASSERT_TRUE(run.report) << run.report.errorText().toStdString();
        ASSERT_TRUE(run.report->metadata_errors.isEmpty());
        s_db = run.report->db_path;
    }
    static void TearDownTestSuite() { delete s_dir; }

    // The KWIC lines of a search start as the tools build it, as "doc:position:hit", sorted.
    static QStringList search(const SearchInputs &in, QStringList *warnings = nullptr)
    {
        SearchInputs inputs = in;
        inputs.corpus_path = s_db;
        const SearchRecords records = build_search_records(inputs);
        KwicParams p = kwic_fixture::kwicParams(s_db, records.params.search_query, 5);
        static_cast<Params &>(p) = records.params;
        p.list_type = QStringLiteral("type");
        p.list_types = {QStringLiteral("type")};
        p.sort_option = kNoSort;
        const kwic_fixture::KwicRun run = kwic_fixture::runKwic(p, records.context, records.sql);
        if (warnings)
            *warnings = run.warnings;
        else
            EXPECT_TRUE(run.warnings.isEmpty()) << run.warnings.join('\n').toStdString();
        QStringList out;
        for (int i = 0; i < run.lines.hit_count(); ++i)
            out << QStringLiteral("%1:%2:%3")
                       .arg(run.lines.lines[size_t(i)].doc_id)
                       .arg(run.lines.lines[size_t(i)].doc_token_id)
                       .arg(run.lines.hit_text(i).trimmed());
        out.sort();
        return out;
    }

    static QTemporaryDir *s_dir;
    static QString s_db;
};

QTemporaryDir *AdvancedSearch::s_dir = nullptr;
QString AdvancedSearch::s_db;

SearchInputs adv(const char *text = "")
{
    SearchInputs in;
    in.search_text = QString::fromUtf8(text);
    in.adv_search = true;
    return in;
}

SearchInputs &withTerms(SearchInputs &in, const QStringList &terms)
{
    in.list_search = true;
    in.search_terms = add_terms({}, terms);
    return in;
}

SearchInputs &withContext(SearchInputs &in, const QStringList &terms, bool notIn, int left, int right)
{
    in.context_search = true;
    in.context_terms = terms;
    in.not_in_context = notIn;
    in.span_from = left;
    in.span_to = right;
    return in;
}

SearchInputs &withMeta(SearchInputs &in, const QStringList &conditions)
{
    in.sql_search = true;
    in.sql_conditions = conditions;
    return in;
}

const QString kSmith = R"(["authors", "author = 'Smith'", "doc_id"])";
const QString kFrom2005 = R"(["authors", "year >= 2005", "doc_id"])";

} // namespace

TEST_F(AdvancedSearch, TermListsContextAndMetadataConditionsAloneAndCombined)
{
    struct Case {
        const char *name;
        SearchInputs in;
        QStringList lines;
    };
    SearchInputs terms = adv("ignored");
    withTerms(terms, {"cat", "ca?", "the cat"});
    SearchInputs include = adv("cat");
    withContext(include, {"ran"}, false, 2, 2);
    SearchInputs exclude = adv("cat");
    withContext(exclude, {"ran"}, true, 2, 2);
    SearchInputs leftOnly = adv("dog");
    withContext(leftOnly, {"the"}, false, 1, 0);
    SearchInputs numeric = adv("cat");
    withMeta(numeric, {kFrom2005});
    SearchInputs text = adv("cat");
    withMeta(text, {kSmith});
    SearchInputs both = adv("cat");
    withMeta(both, {kSmith, kFrom2005});
    SearchInputs all = adv();
    withTerms(all, {"cat", "dog", "ca?"});
    withContext(all, {"the", "for"}, true, 1, 1);
    withMeta(all, {kFrom2005});
    SearchInputs off = adv("mat");
    withMeta(withContext(withTerms(off, {"cat"}), {"ran"}, false, 2, 2), {kSmith});
    off.adv_search = false;
    SearchInputs boxWithConditions = adv("cat");
    withMeta(withContext(boxWithConditions, {"ran"}, true, 2, 2), {kSmith});

    const Case cases[] = {
        // The union of the list's queries: a span found by two of them ("cat" and "ca?") is one line; a
        // two-token hit starting at the same token ("the cat") is another span.
        {"term list", terms, {"0:1:the cat", "0:2:cat", "1:5:cat", "2:1:cat"}},
        // The window stays inside the hit's document: "cat" opening document 2 does not see "ran" ending
        // document 1, and the last "cat" of document 1 does.
        {"must occur", include, {"1:5:cat"}},
        {"must not occur", exclude, {"0:2:cat", "2:1:cat"}},
        // 1 token to the left only: "the dog" in document 2; document 1's "dog" follows "a".
        {"left span only", leftOnly, {"2:5:dog"}},
        {"numeric metadata", numeric, {"1:5:cat", "2:1:cat"}},
        {"text metadata", text, {"0:2:cat", "2:1:cat"}},
        {"two metadata conditions", both, {"2:1:cat"}},
        // List, not-in-context and metadata together: documents 1 and 2; "cat food for": "dog" after "the"
        // and "cat"s next to nothing listed.
        {"combined", all, {"1:2:dog", "1:5:cat", "2:1:cat"}},
        // Adv Search off: the search box alone, whatever the groups hold.
        {"adv search off", off, {"0:6:mat"}},
        // Adv Search on without the list: the search box with the context and metadata conditions.
        {"search box with conditions", boxWithConditions, {"0:2:cat", "2:1:cat"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(search(c.in), c.lines) << c.name;
}

TEST_F(AdvancedSearch, AnEmptyListIsRefusedAndABadConditionWarnsWithoutLines)
{
    SearchInputs empty = adv("cat");
    empty.list_search = true;
    const SearchRecords records = build_search_records([&] {
        SearchInputs in = empty;
        in.corpus_path = s_db;
        return in;
    }());
    SearchGuards guards;
    guards.refuse_empty_query = true;
    EXPECT_EQ(search_guard_message(guards, records.params), kNoSearchTermMessage);

    SearchInputs bad = adv("cat");
    withMeta(bad, {R"(["authors", "year = 1; DROP TABLE docs", "doc_id"])"});
    QStringList warnings;
    EXPECT_TRUE(search(bad, &warnings).isEmpty());
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains("\";\" at position 9 is not allowed")) << warnings[0].toStdString();
    EXPECT_EQ(rows(s_db, "SELECT count(*) FROM docs"), QStringList{"3"});
}

TEST(TermLists, PastedTextGivesUniqueTermsInNaturalOrder)
{
    EXPECT_EQ(terms_from_text("b\na\n\n  \nb"), QStringList({"b", "a", "b"}));
    EXPECT_EQ(terms_from_text("x\r\ny\r\n"), QStringList({"x", "y"}));
    EXPECT_EQ(add_terms({}, terms_from_text("b\na\n\n  \nb")), QStringList({"a", "b"}));
    EXPECT_EQ(add_terms({"file10", "Apple"}, {"file2", "apple", "file10", "a1b", "a01b", "10", "9"}),
              QStringList({"9", "10", "a1b", "a01b", "Apple", "apple", "file2", "file10"}));
    EXPECT_EQ(join_terms({" a ", "b c"}), "a||b c");

    QStringList big = {"x123456789012345678901234567890", "x99", "x-1", "x"};
    natural_order_sort(big);
    EXPECT_EQ(big, QStringList({"x", "x99", "x123456789012345678901234567890", "x-1"}));
}
