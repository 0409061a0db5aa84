// Fuzz target: the query language end to end. Search text, context terms and a metadata condition become
// the KWIC engine's SQL, which runs against a small tagged corpus built once per process.
#include "db/list_types.h"
#include "fuzz_input.h"
#include "kwic_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cstdlib>

namespace {

const QString &corpusPath()
{
    static const QString path = [] {
        const QString db = kwic_fixture::buildCorpus(
            fuzzScratchDir(), QStringLiteral("query"),
            {{QStringLiteral("a.txt"),
              QStringLiteral("Walk_VB_walk the_DT_the dog_NN_dog ,_,_, he_PRP_he said_VBD_say ;_:_; went_VBD_go "
                             "home_NN_home with_IN_with his_PRP$_his e.g._FW_e.g. walks_VBZ_walk 1,000_CD_1,000")},
             {QStringLiteral("b.txt"),
              QStringLiteral("why?_WRB_why colour_NN_colour Colour_NNP_colour media_NNS_medium walked_VBD_walk "
                             "the_DT_the goes_VBZ_go well-known_JJ_well-known")},
             {QStringLiteral("c.txt"), QStringLiteral("cat_NN_cat the_DT_the go_VB_go")}},
            kSimpleWordPosHeadwordIndexer);
        if (db.isEmpty())
            abort();
        return db;
    }();
    return path;
}

} // namespace

// Option bits: 0 words, 1 case, 2 regex, 3 context words, 4 context regex, 5 OR (else AND),
// 6 not in context, 7 list type "type+pos" (else "type").
// Fields: search text; context terms joined with "||"; metadata condition on "docs" (joined by doc_id);
// three digits: left span, right span, sort choice.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzInput in(data, size);
    KwicParams params = kwic_fixture::kwicParams(corpusPath(), in.field(0).trimmed(), 5);
    params.search_with_words = in.flag(0);
    params.search_with_case = in.flag(1);
    params.search_with_regex = in.flag(2);
    params.list_types = create_list_types(QStringLiteral("type_pos_headword"));
    params.list_type = in.flag(7) ? QStringLiteral("type+pos") : QStringLiteral("type");

    ContextParams context;
    context.search_query = in.field(1);
    context.search_with_words = in.flag(3);
    context.search_with_case = in.flag(1);
    context.search_with_regex = in.flag(4);
    context.or_condition = in.flag(5);
    context.not_in_context = in.flag(6);
    const QString numbers = in.field(3);
    const auto digit = [&](int i, int fallback) {
        return i < numbers.size() && numbers[i].isDigit() ? numbers[i].digitValue() : fallback;
    };
    context.span_left = digit(0, 5);
    context.span_right = digit(1, 5);
    const QStringList sorts{kSortToRight, kSortToLeft, kSortCenterToRight, kSortCenterToLeft, kNoSort};
    params.sort_option = sorts[digit(2, 0) % sorts.size()];
    params.sort_style = digit(2, 0) >= 5 ? QStringLiteral("value") : QStringLiteral("freq");

    SQLParams sql;
    const QString condition = in.field(2);
    if (!condition.isEmpty()) {
        const QJsonArray item{QStringLiteral("docs"), condition, QStringLiteral("doc_id")};
        sql.search_query = QString::fromUtf8(QJsonDocument(item).toJson(QJsonDocument::Compact));
    }
    params.use_context = !context.search_query.isEmpty();
    params.use_sql = !sql.search_query.isEmpty();
    if (params.search_query.isEmpty() || !kwic_query_fits_span(params, params.span_size))
        return 0;

    const kwic_fixture::KwicRun run = kwic_fixture::runKwic(params, context, sql);
    // Every line lies inside the corpus and shows a hit.
    for (int i = 0; i < run.lines.hit_count(); ++i) {
        if (run.lines.file_name(i).isEmpty())
            abort();
    }
    return 0;
}
