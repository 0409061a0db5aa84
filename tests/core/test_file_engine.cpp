// The File View engine on corpora built by the corpus creator: rendering, hit markup, current hit, failures.
#include "corpus_fixture.h"
#include "db/database.h"
#include "engines/file/file_engine.h"
#include "engines/file/jump_to_hit.h"
#include "engines/file/temp_doc.h"
#include "kwic_fixture.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kwic_fixture;

namespace {

struct FileRun {
    FileResult result;
    bool hasResult = false;
    QStringList warnings;
};

FileRun render(const QString &db, qint64 docId, const QString &query, const QString &listType = "type",
               const ContextParams &context = {}, const SQLParams &sql = {})
{
    FileParams p;
    p.corpus_path = db;
    p.search_query = query;
    p.doc_id = docId;
    p.list_type = listType;
    p.list_types = {listType};
    p.color = "#ff0000";
    FileRun run;
    // As the GUI's worker runs it: the result record in a QVariant.
    const std::unique_ptr<SearchEngine> engine = make_file_search(p, context, sql);
    RunContext ctx;
    ctx.onWarning = [&](const QString &text) { run.warnings << text; };
    run_search(*engine, ctx);
    const QVariant v = engine->takeResult();
    run.hasResult = v.isValid();
    if (run.hasResult)
        run.result = v.value<FileResult>();
    return run;
}

// The text a reader sees: markup removed, escapes undone.
QString plain(const QStringList &tokens)
{
    QString text = tokens.join(QString());
    text.remove(QRegularExpression("<[^>]*>"));
    return text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
}

const QString kOther = R"(<a name="%1" href="%1" style="color: #ff0000; text-decoration: none;">)";
const QString kCurrent =
    R"(<a name="%1" href="%1" style="background-color: #ff0000; color: white; text-decoration: none;">)";

class FileEngineTest : public corpus_fixture::CorpusTest {};

} // namespace

// Without a query every document renders as its own text, one entry per corpus row, starting at position 0;
// "<" and "&" in the text come out escaped and read back literally.
TEST_F(FileEngineTest, RenderedTextIsTheDocumentText)
{
    const QStringList texts{"  The cat <sat> on\nthe mat & rug.\n", "Second file: a \"quoted\" line."};
    // A "\\" belongs to the file name on this system, as KWIC shows it.
    const QString db = corpus({{"one.txt", texts[0]}, {"back\\slash.txt", texts[1]}});
    for (int doc = 0; doc < 2; ++doc) {
        const FileRun run = render(db, doc, "");
        ASSERT_TRUE(run.hasResult) << run.warnings.join("\n").toStdString();
        EXPECT_TRUE(run.warnings.isEmpty()) << run.warnings.join("\n").toStdString();
        EXPECT_EQ(plain(run.result.file_contents), texts[doc]);
        EXPECT_EQ(run.result.hit_count, 0);
        EXPECT_TRUE(run.result.hit_ids.isEmpty());
        const QString rows = corpus_fixture::scalar(
            db, QStringLiteral("SELECT count(*) FROM corpus WHERE doc_id = %1").arg(doc).toUtf8().constData());
        EXPECT_EQ(run.result.file_contents.size(), rows.toInt());
        EXPECT_EQ(run.result.doc_file_name, doc == 0 ? "one.txt" : "back\\slash.txt");
    }
    const FileRun first = render(db, 0, "");
    EXPECT_EQ(first.result.doc_token_count,
              corpus_fixture::scalar(db, "SELECT token_count FROM docs WHERE doc_id = 0").toInt());
    EXPECT_TRUE(first.result.file_contents.join(QString()).contains("&lt;sat&gt;"));
    EXPECT_TRUE(first.result.file_contents.join(QString()).contains("&amp;"));
    // temp_doc holds the document in token order from position 0, with its index.
    EXPECT_EQ(corpus_fixture::scalar(db, "SELECT min(doc_token_id) FROM temp_doc"), "0");
    EXPECT_EQ(
        corpus_fixture::scalar(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'temp_doc'"),
        "temp_doc_index");
}

// Each hit's searched tokens carry the hit's anchor; a free slot belongs to no hit; hits are numbered query
// string after query string; the plain text is unchanged by the markup.
TEST_F(FileEngineTest, HitsAreMarkedWithTheirAnchors)
{
    const QString text = "a b x a c b a b";
    const QString db = corpus({{"t.txt", text}});
    const FileRun run = render(db, 0, "a * b"); // "a b", then "a + b"
    ASSERT_TRUE(run.warnings.isEmpty()) << run.warnings.join("\n").toStdString();
    const QList<FileHit> expected{{1, 2}, {7, 8}, {4, 6}};
    EXPECT_EQ(run.result.hit_ids, expected);
    EXPECT_EQ(run.result.hit_count, 3);
    const QStringList &t = run.result.file_contents;
    EXPECT_EQ(t[1], kOther.arg(0) + "a </a>");
    EXPECT_EQ(t[2], kOther.arg(0) + "b </a>");
    EXPECT_EQ(t[4], kOther.arg(2) + "a </a>");
    EXPECT_EQ(t[5], "c "); // the free slot
    EXPECT_EQ(t[6], kOther.arg(2) + "b </a>");
    EXPECT_EQ(t[3], "x ");
    EXPECT_EQ(plain(t), text);
}

// A phrase never runs into the next document, and the hits are those of the chosen document only.
TEST_F(FileEngineTest, HitsStayInsideTheDocument)
{
    const QString db = corpus({{"a.txt", "x y z"}, {"b.txt", "a z x"}});
    EXPECT_EQ(render(db, 0, "z a").result.hit_count, 0);
    EXPECT_EQ(render(db, 0, "x").result.hit_ids, (QList<FileHit>{{1}}));
    EXPECT_EQ(render(db, 1, "x").result.hit_ids, (QList<FileHit>{{3}}));
}

TEST_F(FileEngineTest, EachListTypeRendersItsDisplayForm)
{
    const QString db = corpus({{"t.txt", "The_DT_the cats_NNS_cat & <ran>_VBD_run"}}, kSimpleWordPosHeadwordIndexer);
    const QList<QPair<QString, QString>> cases{
        {"type", "cats "},
        {"pos", "NNS "},
        {"headword", "cat "},
        {"type+pos", "cats_NNS "},
        {"type+headword", "cats_cat "},
        {"headword+pos", "cat_NNS "},
        {"type+pos+headword", "cats_NNS_cat "},
    };
    for (const auto &[listType, token] : cases) {
        const FileRun run = render(db, 0, "cats", listType);
        ASSERT_EQ(run.result.hit_ids.size(), 1) << listType.toStdString();
        const int at = int(run.result.hit_ids[0][0]);
        EXPECT_EQ(run.result.file_contents[at], kOther.arg(0) + token + "</a>") << listType.toStdString();
    }
}

// The current hit is drawn with the colour as background; a position shared with it too; without a current
// hit all markup goes and the rendering equals the unmarked one.
TEST_F(FileEngineTest, JumpToHitMarksTheCurrentHit)
{
    const QString db = corpus({{"t.txt", "a b a b c"}});
    const FileRun run = render(db, 0, "a b||b"); // hits {1,2}, {3,4}, {2}, {4}
    ASSERT_EQ(run.result.hit_ids, (QList<FileHit>{{1, 2}, {3, 4}, {2}, {4}}));
    const QStringList unmarked = render(db, 0, "").result.file_contents;
    render(db, 0, "a b||b");

    JumpToHitParams p;
    p.corpus_path = db;
    p.hits = run.result.hit_ids;
    p.hit = run.result.hit_ids[1];
    p.color = "#ff0000";
    p.list_type = "type";
    QStringList warnings;
    JumpToHit jump(p);
    jump.onWarning = [&](const QString &w) { warnings << w; };
    ASSERT_TRUE(jump.check_if_table_exists());
    jump.process_temp_table();
    QStringList t = jump.get_output_text_tokens();
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(t[1], kOther.arg(0) + "a </a>");
    EXPECT_EQ(t[2], kOther.arg(2) + "b </a>"); // hit 2 ({2}) was marked after hit 0
    EXPECT_EQ(t[3], kCurrent.arg(1) + "a </a>");
    EXPECT_EQ(t[4], kCurrent.arg(3) + "b </a>"); // hit 3 shares position 4 with the current hit
    EXPECT_EQ(t[5], "c");

    p.hit.clear();
    JumpToHit none(p);
    none.process_temp_table();
    EXPECT_EQ(none.get_output_text_tokens(), unmarked);
}

TEST_F(FileEngineTest, FailuresAreReported)
{
    const QString db = corpus({{"t.txt", "a b"}});
    // No such document: a warning and no result.
    FileRun run = render(db, 7, "a");
    EXPECT_FALSE(run.hasResult);
    EXPECT_EQ(run.warnings, QStringList{FileTexts::kNoDocument});
    // A query the database refuses: its warning, and the document without hits.
    FileParams regex;
    regex.corpus_path = db;
    regex.search_query = "(";
    regex.search_with_regex = true;
    regex.list_type = "type";
    QStringList warnings;
    RunContext ctx;
    ctx.onWarning = [&](const QString &w) { warnings << w; };
    const std::optional<FileResult> rendered = run_file(regex, {}, {}, ctx);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith(FileTexts::kHitQuery + "\n\n")) << warnings[0].toStdString();
    ASSERT_TRUE(rendered.has_value());
    EXPECT_EQ(rendered->hit_count, 0);
    EXPECT_EQ(plain(rendered->file_contents), "a b");
    // A corpus without temp_doc: JumpToHit sees no table and renders nothing, with the read warning.
    {
        auto d = Database::open(db, OpenMode::ReadWrite);
        ASSERT_TRUE(d->exec("DROP TABLE temp_doc"));
    }
    JumpToHitParams jp;
    jp.corpus_path = db;
    JumpToHit jump(jp);
    warnings.clear();
    jump.onWarning = [&](const QString &w) { warnings << w; };
    EXPECT_FALSE(jump.check_if_table_exists());
    EXPECT_TRUE(jump.get_output_text_tokens().isEmpty());
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith(FileTexts::kSelectTable + "\n\n"));
}
