// Hits as every tool counts them: a hit is a span of positions inside one document, a gap "+" one token of it,
// and one span is one KWIC line, one plot mark, one File View hit and one word-list count.
#include "corpus_fixture.h"
#include "engines/file/file_engine.h"
#include "engines/plot/plot_engine.h"
#include "engines/plot/plot_values.h"
#include "engines/wordlist/wordlist_engine.h"
#include "kwic_fixture.h"

#include <gtest/gtest.h>
#include <algorithm>

using namespace kwic_fixture;

namespace {

// A hit as "<doc>:<first position>+<tokens>".
using Spans = QStringList;

QString span(qint64 doc, qint64 first, qint64 size) { return QStringLiteral("%1:%2+%3").arg(doc).arg(first).arg(size); }

Spans sorted(Spans spans)
{
    spans.sort();
    return spans;
}

class HitSpansTest : public corpus_fixture::CorpusTest {
protected:
    // The hits each tool finds for `query` (words on, case off): KWIC's lines and Plot's marks as spans, File
    // View's hits as their document and searched positions; each list in the tool's own order.
    struct Found {
        Spans kwic, plot, file;
    };
    Found find(const QString &db, const QString &query, int documents)
    {
        Found found;
        KwicParams k = kwicParams(db, query, 5);
        k.sort_option = kNoSort;
        const KwicRun kwic = runKwic(k);
        EXPECT_TRUE(kwic.warnings.isEmpty()) << kwic.warnings.join('\n').toStdString();
        for (const KwicLine &line : kwic.lines.lines)
            found.kwic << span(line.doc_id, line.doc_token_id, line.hit_size);

        PlotParams p;
        p.corpus_path = db;
        p.search_query = query;
        RunContext ctx;
        const PlotResult plot = run_plot(p, {}, {}, {}, ctx);
        qint64 marks = 0;
        for (const PlotRow &row : plot.rows) {
            for (const PlotEntry &entry : parse_plot_values(row.plot_values))
                for (const PlotRange &range : entry.ranges)
                    found.plot << span(row.doc_id, range.start, range.end - range.start);
            marks += row.freq;
        }
        EXPECT_EQ(marks, found.plot.size()) << query.toStdString() << ": the count is the number of marks";

        for (int doc = 0; doc < documents; ++doc) {
            FileParams f;
            f.corpus_path = db;
            f.search_query = query;
            f.doc_id = doc;
            RunContext fileCtx;
            const std::optional<FileResult> file = run_file(f, {}, {}, fileCtx);
            EXPECT_TRUE(file);
            for (const FileHit &hit : file->hit_ids) {
                QStringList positions;
                for (qint64 position : hit)
                    positions << QString::number(position);
                found.file << QStringLiteral("%1:").arg(doc) + positions.join(',');
            }
        }
        return found;
    }
};

} // namespace

// Hits never cross a document border, and a gap "+" is a token: never the empty first row of a document, never
// a filler row. d0 "a x b a", d1 "b y a b", d2 "a b", d3 "x".
TEST_F(HitSpansTest, GapsAreTokensOfTheHitsDocument)
{
    const QString db = corpus({{"a.txt", "a x b a"}, {"b.txt", "b y a b"}, {"c.txt", "a b"}, {"d.txt", "x"}});
    const struct {
        const char *query;
        Spans spans; // sorted
        Spans file;  // per document its searched positions, sorted
    } cases[] = {
        {"a + b", {"0:1+3"}, {"0:1,3"}},
        {"a * b", {"0:1+3", "1:3+2", "2:1+2"}, {"0:1,3", "1:3,4", "2:1,2"}},
        {"a +", {"0:1+2", "1:3+2", "2:1+2"}, {"0:1", "1:3", "2:1"}}, // not a@0:4, the last token of d0
        {"+ b", {"0:2+2", "1:3+2", "2:1+2"}, {"0:3", "1:4", "2:2"}}, // not b@1:1, after d1's empty row
        {"x +", {"0:2+2"}, {"0:2"}},                                 // not x@3:1, the corpus's last token
        {"+",
         {"0:1+1", "0:2+1", "0:3+1", "0:4+1", "1:1+1", "1:2+1", "1:3+1", "1:4+1", "2:1+1", "2:2+1", "3:1+1"},
         {"0:", "0:", "0:", "0:", "1:", "1:", "1:", "1:", "2:", "2:", "3:"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        const Found found = find(db, c.query, 4);
        EXPECT_EQ(sorted(found.kwic), c.spans);
        EXPECT_EQ(sorted(found.plot), c.spans);
        EXPECT_EQ(sorted(found.file), c.file);
    }
}

// One span is one hit, whichever alternatives or optional gaps find it, in KWIC, Plot, File View and the word
// list's restriction. d0 "now the lord of the land and the lord", d1 "now lord lard the end of it".
TEST_F(HitSpansTest, OneSpanIsOneHitInEveryTool)
{
    const QString db =
        corpus({{"a.txt", "now the lord of the land and the lord"}, {"b.txt", "now lord lard the end of it"}});
    const struct {
        const char *query;
        Spans spans;                     // the distinct spans, sorted
        QList<QPair<QString, int>> list; // the word list restricted by the query: form and frequency
    } cases[] = {
        {"lord||lo*d", {"0:3+1", "0:9+1", "1:2+1"}, {{"lord", 3}}},
        {"lord||LORD", {"0:3+1", "0:9+1", "1:2+1"}, {{"lord", 3}}},
        {"l?rd||lo*d", {"0:3+1", "0:9+1", "1:2+1", "1:3+1"}, {{"lord", 3}, {"lard", 1}}},
        {"the||the", {"0:2+1", "0:5+1", "0:8+1", "1:4+1"}, {{"the", 4}}},
        {"the * * of", {"0:2+3", "1:4+3"}, {}},
        {"the * lord||the lord", {"0:2+2", "0:8+2"}, {}},
        {"+ now", {}, {}},
        {"now||+ now", {"0:1+1", "1:1+1"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        const Found found = find(db, c.query, 2);
        EXPECT_EQ(sorted(found.kwic), c.spans);
        EXPECT_EQ(sorted(found.plot), c.spans);
        EXPECT_EQ(found.file.size(), c.spans.size());
        if (c.list.isEmpty())
            continue;
        WordListParams w;
        w.corpus_path = db;
        w.search_query = c.query;
        w.list_type = QStringLiteral("type");
        RunContext ctx;
        QStringList warnings;
        ctx.onWarning = [&](const QString &text) { warnings << text; };
        const WordListResult list = run_wordlist(w, {}, {}, ctx);
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
        QList<QPair<QString, int>> rows;
        for (const WordListRow &row : list.rows)
            rows << qMakePair(row.values[0], int(row.freq));
        EXPECT_EQ(rows, c.list);
        EXPECT_EQ(list.token_count, qint64(c.spans.size()));
    }
}
