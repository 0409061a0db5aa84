// lexoria-cli kwic: runs a KWIC search over a corpus database and prints its lines in display order.
#include "cli_command.h"
#include "command_run.h"
#include "search_options.h"

#include "engines/kwic/kwic_engine.h"
#include "engines/kwic/kwic_labels.h"
#include "engines/search_start.h"

#include <QThread>
#include <algorithm>
#include <array>
#include <span>
#include <thread>

namespace {

// The defaults named in this text are set again in run() (10 tokens of context, the sort style
// freq, the option "Sort to right"), so a changed default has to be changed in both places.
QString help()
{
    return QStringLiteral(
               "usage: lexoria-cli kwic DB QUERY [--words|--no-words] [--case] [--regex] [--context N]\n"
               "       lexoria-cli kwic DB --terms FILE [the same options]\n"
               "                        [--list-type T] [--sort L1,L2,L3] [--sort-style freq|value]\n"
               "                        [--sort-option LABEL] [--sample N] [--hide-hit] [--format tsv|json]\n"
               "                        [--context-include Q|--context-exclude Q] [--context-span L,R]\n"
               "                        [--context-all] [--context-case] [--context-regex] [--meta CONDITION]\n"
               "\n"
               "Searches QUERY in the corpus database DB as the KWIC tool does (writing and reusing the same kwic\n"
               "and kwic_info tables) and prints one line per hit in display order: doc id, file name, position of\n"
               "the hit's first token, left context, hit, right context.\n"
               "\n"
               "  --words / --no-words  whole-token matching (default: on)\n"
               "  --case                case-sensitive matching and sorting\n"
               "  --regex               QUERY is a regular expression\n"
               "  --context N           tokens of context on each side, 0 to 25 (default 10)\n"
               "  --list-type T         type, pos, headword, type+pos, ... (default: the corpus's first)\n"
               "  --sort A,B,C          the three sort levels as labels (5L..1L, C, 1R..5R, File, File ID, Row ID)\n"
               "                        or columns (L1, R0, R2, doc_id, doc_token_id, doc_file_name)\n"
               "  --sort-style S        freq (default) or value\n"
               "  --sort-option LABEL   \"Sort to right\" (default), \"Sort to left\", \"Sort center to right\",\n"
               "                        \"Sort center to left\", \"No sort\" or \"Custom\"\n"
               "  --sample N            a random sample of N hits per query string (default: all hits)\n"
               "  --hide-hit            leave the hit empty (\"Hide search term in display\")\n"
               "  --format F            tsv (default) or json (an object with hit_count and the lines)\n"
               "\n")
           + QLatin1String(cli::kAdvancedSearchHelp) + QLatin1String(cli::kTsvHelp) + QLatin1String(cli::kJsonHelp)
           + QStringLiteral("Exit status: 0 searched (also without hits), 1 search failed, 2 usage error.\n");
}

// A sort level: a search bar label or a kwic column name.
QString sortColumn(const QString &value)
{
    // Only a known label is translated; anything else passes through unchanged, be it a column
    // name or a typing error. isSortColumn() has to judge the result afterwards.
    if (kwic_sort_labels().contains(value))
        return kwic_swap_label(value);
    return value;
}

// Accepts the three fixed columns and whatever token_column() finds. The lookup uses a span of at
// least 25, the largest that --context allows, so a small context such as --context 5 does not
// narrow the sort levels a user may name.
bool isSortColumn(const QString &column, int span)
{
    static const QStringList fixed{QStringLiteral("doc_id"), QStringLiteral("doc_token_id"),
                                   QStringLiteral("doc_file_name")};
    return fixed.contains(column) || KwicLines::token_column(column, std::max(span, 25)) >= 0;
}

// Makes the TSV rows of display rows from .. to − 1 (row k is lines.lines[order[k]] with an order, else row k):
// doc id, file name, position, left context, hit, right context.
void makeRows(cli::TsvRows &rows, const KwicLines &lines, const std::vector<quint32> *order, bool hideHit, size_t from,
              size_t to)
{
    // Cells are addressed by column number: the left context takes 0 to span, the hit and the
    // right context share span to 2 * span.
    const int span = lines.span_size();
    std::array<const KwicLine *, KwicLines::kFetchBatch> batch;
    // The last batch may be shorter than the array, and with from equal to to the loop does not
    // run at all. writeLines() relies on that when its second piece is empty.
    for (size_t first = from; first < to; first += batch.size()) {
        // In display order each line, and its cells, lie elsewhere in memory: a batch is fetched at once.
        const size_t count = std::min(batch.size(), to - first);
        // The batch holds pointers into lines.lines, so the lines must stay in place and unchanged
        // until the rows are made.
        for (size_t k = 0; k < count; ++k)
            batch[k] = &lines.lines[order ? size_t((*order)[first + k]) : first + k];
        lines.fetch_cells(std::span(batch.data(), count));
        for (size_t k = 0; k < count; ++k) {
            const KwicLine &l = *batch[k];
            // The clamp keeps span + hit within 2 * span, the end of the line's cells. With span
            // 10 and a hit of 3 tokens the hit is columns 10 to 12 and the right context 13 to 19;
            // a hit of 10 or more fills all ten and leaves the right context empty.
            const int hit = std::clamp(l.hit_size, 0, span);
            rows.field();
            rows.append(l.doc_id);
            rows.field();
            rows.append(QByteArrayView(lines.file_names_utf8[size_t(l.file)]));
            rows.field();
            rows.append(l.doc_token_id);
            // The columns of each field lie back to back.
            const KwicLineCells cells = lines.cells(l);
            rows.field();
            rows.append(cells.span(0, span));
            rows.field();
            // A hidden hit gives the empty range span to span. The field itself is still opened,
            // so each row keeps its six columns.
            rows.append(cells.span(span, hideHit ? span : span + hit));
            rows.field();
            rows.append(cells.span(span + hit, 2 * span));
            rows.endRow();
        }
    }
}

// Prints the lines in display order (row k is lines.lines[order[k]] with an order, else row k): doc id, file
// name, position, left context, hit, right context. With `helped`, a second thread makes every other piece of
// the TSV rows meanwhile.
void writeLines(cli::OutputFormat format, const KwicLines &lines, const std::vector<quint32> *order, bool hideHit,
                bool helped)
{
    // The order of these column names has to match the order of the fields in makeRows() and of
    // the cells in the JSON branch below; nothing ties them together but position.
    cli::RowWriter writer(format,
                          {QStringLiteral("doc_id"), QStringLiteral("file_name"), QStringLiteral("position"),
                           QStringLiteral("left"), QStringLiteral("hit"), QStringLiteral("right")},
                          QStringLiteral("lines"), {{QStringLiteral("hit_count"), lines.hit_count()}});
    const size_t total = lines.lines.size();
    if (format == cli::OutputFormat::Tsv) {
        constexpr size_t kPiece = 8192; // lines; about a megabyte of TSV
        cli::TsvRows own;
        cli::TsvRows other;
        // Each round covers two neighbouring pieces, first to middle and middle to end. With 20000
        // lines the first round takes 0 to 8191 and 8192 to 16383; the second takes 16384 to
        // 19999, and its other piece is empty because middle and end are both 20000.
        for (size_t first = 0; first < total; first += 2 * kPiece) {
            const size_t middle = std::min(first + kPiece, total);
            const size_t end = std::min(first + 2 * kPiece, total);
            bool made = false;
            {
                // The jthread joins when this block ends, also when makeRows() throws on the
                // calling thread. Hence `made` and `other` are read only after the helper is done,
                // and a plain bool is enough. Widening the thread's scope past the block would
                // break this.
                std::jthread helper;
                if (helped && middle < end)
                    helper = std::jthread([&] {
                        // An exception that left the thread's function would end the whole
                        // program, so it is caught here and `made` stays false.
                        try {
                            makeRows(other, lines, order, hideHit, middle, end);
                            made = true;
                        } catch (...) { // made again below
                        }
                    });
                // Both threads only read the lines and the order, and each fills rows of its own,
                // so they need no lock.
                makeRows(own, lines, order, hideHit, first, middle);
            }
            // Reached without a helper, with an empty second piece, or after the helper failed.
            // The clear() drops rows a failed attempt may have left half made; an exception in
            // this second attempt goes to the caller.
            if (!made) {
                other.clear();
                makeRows(other, lines, order, hideHit, middle, end);
            }
            // The first piece must be written before the second: this alone keeps the display
            // order, whichever thread finished sooner.
            writer.write(own);
            writer.write(other);
        }
    } else {
        for (size_t row = 0; row < total; ++row) {
            // The text functions below take the index of the stored line, not the display row, so
            // the order is resolved first.
            const int i = int(order ? size_t((*order)[row]) : row);
            const KwicLine &l = lines.lines[size_t(i)];
            writer.write({l.doc_id, lines.file_name(i), l.doc_token_id, lines.left_text(i),
                          hideHit ? QString() : lines.hit_text(i), lines.right_text(i)});
        }
    }
    writer.finish();
}

// Checks all options before the corpus is opened, so a usage error never waits for the database.
// The rows are then written from callbacks during the search, not after it.
int run(const QStringList &args)
{
    cli::CommandRun run("kwic", help());
    const cli::SearchOptions search;
    const QCommandLineOption context(QStringLiteral("context"), QString(), QStringLiteral("N"), QStringLiteral("10"));
    const QCommandLineOption listType(QStringLiteral("list-type"), QString(), QStringLiteral("T"));
    const QCommandLineOption sort(QStringLiteral("sort"), QString(), QStringLiteral("L1,L2,L3"));
    const QCommandLineOption sortStyle(QStringLiteral("sort-style"), QString(), QStringLiteral("S"),
                                       QStringLiteral("freq"));
    const QCommandLineOption sortOption(QStringLiteral("sort-option"), QString(), QStringLiteral("LABEL"));
    const QCommandLineOption sample(QStringLiteral("sample"), QString(), QStringLiteral("N"));
    const QCommandLineOption hideHit(QStringLiteral("hide-hit"));
    run.addOptions(search.options());
    run.addOptions({context, listType, sort, sortStyle, sortOption, sample, hideHit});
    run.addFormatOption();
    if (const auto exit = run.parse(args))
        return *exit;
    const QCommandLineParser &parser = run.parser();

    KwicParams p;
    ContextParams contextParams;
    SQLParams sql;
    // Fills the parameters shared by searches, among them the corpus path used further down; a
    // text that is not empty is the usage error to report.
    if (const QString error = search.apply(parser, p, contextParams, sql); !error.isEmpty())
        return run.usageError(error);
    p.hide_search_query = parser.isSet(hideHit);
    bool ok = false;
    p.span_size = parser.value(context).toInt(&ok);
    // toInt() returns 0 for text that is no number, and 0 is a valid context, so `ok` has to be
    // tested as well as the range.
    if (!ok || p.span_size < 0 || p.span_size > 25)
        return run.usageError(QStringLiteral("--context must be a number from 0 to 25"));
    if (parser.value(sortStyle) != QLatin1String("freq") && parser.value(sortStyle) != QLatin1String("value"))
        return run.usageError(QStringLiteral("--sort-style must be freq or value"));
    p.sort_style = parser.value(sortStyle);
    // Without --sample the field keeps the default of KwicParams; the 0 that a failed conversion
    // would leave is refused with the other values below 1.
    if (parser.isSet(sample)) {
        p.results_set = parser.value(sample).toInt(&ok);
        if (!ok || p.results_set < 1)
            return run.usageError(QStringLiteral("--sample must be a positive number"));
    }

    // Sort boxes and option as the search bar keeps them.
    QStringList boxes = kwic_sort_boxes_for_option(kSortToRight);
    QString option = kSortToRight;
    if (parser.isSet(sortOption)) {
        option = parser.value(sortOption);
        if (!kwic_sort_options().contains(option))
            return run.usageError(QStringLiteral("unknown --sort-option \"%1\"").arg(option));
        // An option without boxes of its own leaves the "Sort to right" boxes in place, so there
        // are levels to sort by in that case too.
        if (!kwic_sort_boxes_for_option(option).isEmpty())
            boxes = kwic_sort_boxes_for_option(option);
    }
    // Explicit levels override the boxes that --sort-option brought. The option's name is derived
    // from the levels only if the user gave none.
    if (parser.isSet(sort)) {
        boxes = parser.value(sort).split(QLatin1Char(','));
        // split() keeps empty parts: "L1,L2" is refused here as two levels, while "L1,,R1" counts
        // as three and goes on to the check of each level.
        if (boxes.size() != 3)
            return run.usageError(QStringLiteral("--sort needs three levels separated by commas"));
        if (!parser.isSet(sortOption))
            option = kwic_option_for_sort_boxes(boxes);
    }
    // The loop writes each column name back into the list. Boxes that came from an option take the
    // same path as typed ones, so the engine is given columns in both cases.
    for (QString &box : boxes) {
        box = sortColumn(box.trimmed());
        if (!isSortColumn(box, p.span_size))
            return run.usageError(QStringLiteral("unknown sort level \"%1\"").arg(box));
    }
    p.sort_1 = boxes[0];
    p.sort_2 = boxes[1];
    p.sort_3 = boxes[2];
    p.sort_option = option;

    const auto corpus = cli::open_corpus(p.corpus_path, cli::CorpusNeed::RawFiles);
    if (!corpus)
        return run.failure(corpus.errorText());
    p.list_types = corpus->list_types();
    if (const auto exit = run.readListType(listType, p.list_types, p.list_type))
        return *exit;

    SearchGuards guards;
    guards.refuse_empty_query = true;
    guards.size_limit = p.span_size;
    guards.size_message = kKwicSpanWarning;
    // A refused search counts as a failure, not as a usage error, although nothing has been
    // searched yet.
    if (const QString refused = search_guard_message(guards, p); !refused.isEmpty())
        return run.failure(refused);

    // The lines of a new search are written while the engine stores them (on the thread it hands them out on),
    // the lines of a cached one as soon as the engine hands them out; either way before the previous result's
    // table is freed.
    const std::unique_ptr<SearchEngine> engine = make_kwic_search(p, contextParams, sql);
    // The callbacks below capture these locals by reference, so they have to live until
    // run_search() has returned.
    int hits = 0;
    bool written = false;
    RunContext &ctx = run.context();
    ctx.onResultBeforeStored = [&](const QVariant &result) {
        const auto view = result.value<KwicLinesView>();
        written = true;
        hits = view.lines->hit_count();
        // The search's connection and a second one write the table meanwhile.
        writeLines(run.format(), *view.lines, view.order, p.hide_search_query, QThread::idealThreadCount() > 3);
    };
    // `written` keeps a new search, whose lines were already printed before storing, from being
    // printed a second time.
    ctx.onResult = [&] {
        if (written)
            return;
        // The pointer may be null; an empty set of lines then stands in, so the output still gets
        // its header and a hit count. The null order means the lines are taken as they lie.
        const auto lines = engine->takeResult().value<KwicLinesPtr>();
        hits = lines ? lines->hit_count() : 0;
        // (Both operands named: with a temporary as the other, the result would be a copy of every line.)
        const KwicLines none(p.span_size);
        writeLines(run.format(), lines ? *lines : none, nullptr, p.hide_search_query, QThread::idealThreadCount() > 1);
    };
    // Both callbacks must be set before this call, since the search reports through them while it
    // runs.
    run_search(*engine, ctx);
    return run.finish(hits > 0);
}

// Constructed at program start, this object passes the command's name, summary and run() on;
// nothing else here refers to run(). The unnamed namespace keeps the equal names help, run and
// kRegistration of the command files apart.
const cli::CommandRegistration kRegistration({"kwic", "search a corpus and print concordance lines", &run});

} // namespace
