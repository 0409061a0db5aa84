// Plans the hits of a search from its rarest searched tokens (see hit_plan.h).
#include "engines/hits/hit_plan.h"

#include "db/database.h"
#include "engines/hits/hit_spans.h"
#include "engines/hits/plan_corpus.h"
#include "progress.h"

#include <QHash>
#include <algorithm>
#include <atomic>
#include <sqlite3.h>

namespace {

using namespace hit_plan;

// Tells a Stop while the planner works between statements: a statement left active keeps SQLite's interrupt
// flag of the connection set (it is cleared only when no statement is active), and stepping a second one
// shows it.
class InterruptWatch {
public:
    static Result<InterruptWatch> create(Database &db)
    {
        InterruptWatch w;
        auto held = db.prepare("SELECT 1");
        auto probe = db.prepare("SELECT 1");
        if (!held)
            return held.error();
        if (!probe)
            return probe.error();
        w.m_held = std::move(*held);
        w.m_probe = std::move(*probe);
        (void)w.m_held.step();
        return w;
    }
    // Every few thousand calls looks whether the connection was interrupted.
    bool interrupted()
    {
        if ((++m_calls & 0xFFF) != 0)
            return false;
        const int rc = sqlite3_step(m_probe.handle());
        sqlite3_reset(m_probe.handle());
        return rc != SQLITE_ROW;
    }

private:
    Statement m_held;
    Statement m_probe;
    quint32 m_calls = 0;
};

// One alternative of several components, matched from its anchor.
struct PlannedPattern {
    int pattern = 0;           // its index among the search's patterns
    QList<int> elements;       // the element of each component
    QList<int> gaps;           // optional gaps after each component but the last
    int anchor = 0;            // the component whose rows are read
    std::vector<int> fixed;    // the searched components (not "+"), in order
    double work = 0;           // estimated candidates tried
    std::vector<double> tries; // estimated tests of each component
};

// A hit found: its first row, its size, and the gaps it took (in `choices`, from `at`).
struct Candidate {
    qint64 start = 0;
    int size = 0;
    int doc = 0;    // index into CorpusFacts::docs
    quint32 at = 0; // its gap choices in the pattern's choice store
};

// Estimated work of matching a pattern from `anchor`: its rows, and for each the candidates tried on both
// sides (a component after `g` optional gaps is tried at g + 1 places, and what it finds goes on), and the
// combinations of both sides' complete matches.
void estimate(PlannedPattern &p, const std::vector<Element> &elements, qint64 rows, int anchor)
{
    const auto density = [&](int c) {
        const Element &e = elements[size_t(p.elements[c])];
        return e.any ? 1.0 : std::min(1.0, double(e.count) / double(std::max<qint64>(rows, 1)));
    };
    const int m = int(p.elements.size());
    std::vector<double> tries(size_t(m), 0.0);
    double right = 1, left = 1, work = 1;
    for (int c = anchor + 1; c < m; ++c) {
        tries[size_t(c)] = right * (p.gaps[c - 1] + 1);
        work += tries[size_t(c)];
        right = tries[size_t(c)] * density(c);
    }
    for (int c = anchor - 1; c >= 0; --c) {
        tries[size_t(c)] = left * (p.gaps[c] + 1);
        work += tries[size_t(c)];
        left = tries[size_t(c)] * density(c);
    }
    const double anchorRows = double(elements[size_t(p.elements[anchor])].count);
    work += left * right;
    p.anchor = anchor;
    p.work = anchorRows * work;
    for (double &t : tries)
        t *= anchorRows;
    p.tries = std::move(tries);
}

// The alternative as typed (its optional gaps written " * "), for a message: cut after 60 characters.
QString patternText(const QueryPattern &pattern)
{
    QString text = pattern.components.first();
    for (qsizetype c = 1; c < pattern.components.size() && text.size() <= 60; ++c)
        text += QStringLiteral(" *").repeated(std::min(pattern.gaps.at(c - 1), 30)) + QLatin1Char(' ')
                + pattern.components.at(c);
    return text.size() > 60 ? text.left(60) + QStringLiteral("...") : text;
}

// The query strings of a pattern in the order the optional gaps expand (each gap without, then with its token),
// or nullopt when they would be more than QueryProcessor::kMaxQueryStrings.
std::optional<QStringList> expand(const QueryPattern &pattern)
{
    qint64 count = 1;
    for (int g : pattern.gaps) {
        count *= g + 1;
        if (count > QueryProcessor::kMaxQueryStrings)
            return std::nullopt;
    }
    QStringList strings{pattern.components.first()};
    for (qsizetype c = 1; c < pattern.components.size(); ++c) {
        QStringList next;
        for (const QString &s : std::as_const(strings)) {
            for (int t = 0; t <= pattern.gaps.at(c - 1); ++t)
                next << s + QStringLiteral(" +").repeated(t) + QLatin1Char(' ') + pattern.components.at(c);
        }
        strings = next;
    }
    return strings;
}

// Matches the patterns, anchor row by anchor row, and keeps their candidates.
class Matcher {
public:
    Matcher(Database &db, const CorpusFacts &facts, std::vector<Element> &elements, InterruptWatch &watch)
        : m_db(db), m_facts(facts), m_elements(elements), m_watch(watch)
    {
    }

    Status match(const PlannedPattern &p, PlaceReader &places, std::vector<Candidate> &out,
                 std::vector<quint32> &choices)
    {
        m_p = &p;
        m_out = &out;
        m_choices = &choices;
        const int m = int(p.elements.size());
        m_pos.assign(size_t(m), 0);
        m_gapChoice.assign(size_t(std::max(m - 1, 0)), 0);
        for (int c = 0; c < m; ++c) {
            if (c == p.anchor)
                continue;
            if (Status st = prepareElement(p.elements[c], p.tries[size_t(c)], places); !st)
                return st;
        }
        const Element &anchor = m_elements[size_t(p.elements[p.anchor])];
        Status st = places.forEach(anchor.types, [&](qint64 row) {
            const Doc *doc = m_facts.docOf(row);
            if (!doc)
                return true;
            m_doc = doc;
            m_pos[size_t(p.anchor)] = row;
            m_lefts.clear();
            m_rights.clear();
            left(p.anchor - 1);
            if (!m_lefts.empty())
                right(p.anchor + 1);
            combine();
            return !m_stopped && !m_watch.interrupted();
        });
        if (!st)
            return st;
        if (m_stopped && m_failure.isEmpty())
            return cancelled_error();
        if (m_stopped)
            return Error{ErrorCode::Failed, m_failure};
        return Status::ok();
    }

private:
    // A side's complete match: where it ends (or starts) and its gap choices.
    struct SideMatch {
        qint64 end = 0;
        quint32 at = 0; // into m_side
    };

    Status prepareElement(int index, double tries, PlaceReader &places)
    {
        Element &e = m_elements[size_t(index)];
        if (e.any || e.places)
            return Status::ok();
        // Reading an element's rows from the index costs a small part of looking one row up by rowid.
        if (double(e.count) > 30.0 * tries)
            return Status::ok();
        Bits bits(m_facts.maxRowid + 1);
        Status st = places.forEach(e.types, [&](qint64 row) {
            bits.set(row);
            return true;
        });
        if (!st)
            return st;
        e.places = std::move(bits);
        return Status::ok();
    }

    // Whether the component's element matches the row (inside the anchor's document).
    bool matches(int component, qint64 row)
    {
        if (m_watch.interrupted())
            m_stopped = true;
        if (m_stopped || row < m_doc->from || row > m_doc->to || m_facts.empty.test(row))
            return false;
        const Element &e = m_elements[size_t(m_p->elements[component])];
        if (e.any)
            return true;
        if (e.places)
            return e.places->test(row);
        return e.typeBits.test(typeOf(row));
    }

    qint64 typeOf(qint64 row)
    {
        if (!m_probe) {
            auto stmt = m_db.prepare("SELECT type_id FROM corpus WHERE rowid = ?");
            if (!stmt) {
                m_stopped = true;
                m_failure = stmt.errorText();
                return -1;
            }
            m_probe = std::move(*stmt);
        }
        sqlite3_stmt *h = m_probe->handle();
        sqlite3_bind_int64(h, 1, row);
        qint64 type = -1;
        const int rc = sqlite3_step(h);
        if (rc == SQLITE_ROW)
            type = sqlite3_column_int64(h, 0);
        else if (rc != SQLITE_DONE) {
            m_stopped = true;
            if (rc != SQLITE_INTERRUPT)
                m_failure = m_db.lastErrorText();
        }
        sqlite3_reset(h);
        return type;
    }

    // Components c, c − 1, ..., 0 to the left of the one placed at m_pos[c + 1].
    void left(int c)
    {
        if (m_stopped)
            return;
        if (c < 0) {
            SideMatch s{m_pos[0], quint32(m_side.size())};
            for (int g = 0; g < m_p->anchor; ++g)
                m_side.push_back(m_gapChoice[size_t(g)]);
            m_lefts.push_back(s);
            return;
        }
        const qint64 next = m_pos[size_t(c + 1)];
        for (int g = 0; g <= m_p->gaps[c]; ++g) {
            const qint64 row = next - 1 - g;
            if (row < m_doc->from)
                break;
            if (g > 0 && m_facts.empty.test(row + 1))
                break; // a gap is a token
            if (!matches(c, row))
                continue;
            m_pos[size_t(c)] = row;
            m_gapChoice[size_t(c)] = quint32(g);
            left(c - 1);
        }
    }

    // Components c, c + 1, ... to the right of the one placed at m_pos[c − 1].
    void right(int c)
    {
        if (m_stopped)
            return;
        const int m = int(m_p->elements.size());
        if (c >= m) {
            SideMatch s{m_pos[size_t(m - 1)], quint32(m_side.size())};
            for (int g = m_p->anchor; g < m - 1; ++g)
                m_side.push_back(m_gapChoice[size_t(g)]);
            m_rights.push_back(s);
            return;
        }
        const qint64 previous = m_pos[size_t(c - 1)];
        for (int g = 0; g <= m_p->gaps[c - 1]; ++g) {
            const qint64 row = previous + 1 + g;
            if (row > m_doc->to)
                break;
            if (g > 0 && m_facts.empty.test(row - 1))
                break; // a gap is a token
            if (!matches(c, row))
                continue;
            m_pos[size_t(c)] = row;
            m_gapChoice[size_t(c - 1)] = quint32(g);
            right(c + 1);
        }
    }

    // Every left match with every right match is a candidate.
    void combine()
    {
        const int m = int(m_p->elements.size());
        const int leftGaps = m_p->anchor;
        const int rightGaps = m - 1 - m_p->anchor;
        const int docIndex = int(m_doc - m_facts.docs.data());
        for (const SideMatch &l : m_lefts) {
            for (const SideMatch &r : m_rights) {
                Candidate c{l.end, int(r.end - l.end + 1), docIndex, quint32(m_choices->size())};
                for (int g = 0; g < leftGaps; ++g)
                    m_choices->push_back(m_side[l.at + quint32(g)]);
                for (int g = 0; g < rightGaps; ++g)
                    m_choices->push_back(m_side[r.at + quint32(g)]);
                m_out->push_back(c);
            }
        }
        m_side.clear();
    }

    Database &m_db;
    const CorpusFacts &m_facts;
    std::vector<Element> &m_elements;
    InterruptWatch &m_watch;
    std::optional<Statement> m_probe;
    bool m_stopped = false; // interrupted, or a row lookup failed (m_failure)
    QString m_failure;

    const PlannedPattern *m_p = nullptr;
    std::vector<Candidate> *m_out = nullptr;
    std::vector<quint32> *m_choices = nullptr;
    const Doc *m_doc = nullptr;
    std::vector<qint64> m_pos;
    std::vector<quint32> m_gapChoice;
    std::vector<SideMatch> m_lefts, m_rights;
    std::vector<quint32> m_side;
};

std::atomic<quint64> g_tableNumber{0};

} // namespace

std::optional<Result<QList<HitStatement>>>
planned_hit_statements(Database &db, const Params &params, const HitConditions &conditions, const HitShape &shape)
{
    using Out = Result<QList<HitStatement>>;
    const QueryProcessor processor(params);
    auto patterns = processor.get_query_patterns();
    if (!patterns)
        return Out(patterns.error());

    int single = 0;
    for (const QueryPattern &p : *patterns)
        single += p.components.size() == 1 ? 1 : 0;
    const bool excludeCovered = single > 1 && shape.results_set <= 0;
    // Nothing to plan: the statements of the query strings are the same.
    if (single == int(patterns->size()) && !excludeCovered)
        return std::nullopt;
    if (!db.columnNames(QStringLiteral("lexicon")).contains(QStringLiteral("freq")))
        return std::nullopt;
    std::optional<Result<CorpusFacts>> factsRead = Result<CorpusFacts>(CorpusFacts());
    if (single < int(patterns->size()))
        factsRead = read_corpus_facts(db, shape);
    if (!factsRead)
        return std::nullopt;
    if (!*factsRead)
        return Out(factsRead->error());
    const CorpusFacts &facts = factsRead->value();
    auto typeLimit = db.scalar("SELECT max(type_id) FROM lexicon");
    if (!typeLimit)
        return Out(typeLimit.error());

    // The distinct components, each resolved once.
    std::vector<Element> elements;
    QHash<QString, int> elementOf;
    const auto element = [&](const QString &component) {
        auto it = elementOf.constFind(component);
        if (it != elementOf.constEnd())
            return *it;
        Element e;
        e.component = component;
        elements.push_back(std::move(e));
        return int(elementOf.insert(component, int(elements.size()) - 1).value());
    };

    QList<PlannedPattern> planned;
    for (int k = 0; k < int(patterns->size()); ++k) {
        const QueryPattern &pattern = patterns->at(k);
        if (pattern.components.size() == 1) {
            if (excludeCovered)
                (void)element(pattern.components.first());
            continue;
        }
        if (pattern.components.size() > kMaxPlannedComponents)
            return Out(Error{ErrorCode::Failed,
                             QStringLiteral("The search \"%1\" has %2 words and gaps; a search may have at most %3.")
                                 .arg(patternText(pattern))
                                 .arg(pattern.components.size())
                                 .arg(kMaxPlannedComponents)});
        PlannedPattern p;
        p.pattern = k;
        p.gaps = pattern.gaps;
        for (int c = 0; c < int(pattern.components.size()); ++c) {
            p.elements << element(pattern.components.at(c));
            if (!is_gap(pattern.components.at(c)))
                p.fixed.push_back(c);
        }
        if (!p.fixed.empty())
            planned << p;
    }
    // An element whose lexicon test fails (the pattern engine giving up on a word form) is left unresolved:
    // its alternatives keep the statements of their query strings, which fail as they run.
    if (auto together =
            resolve_elements_together(db, processor, elements, params.search_with_regex, typeLimit->toLongLong() + 1);
        !together)
        return Out(together.error());
    for (Element &e : elements) {
        if (Status st = e.resolved ? Status() : resolve_element(db, processor, e, typeLimit->toLongLong() + 1); !st) {
            if (st.error().code == ErrorCode::Database && st.error().sqlite_code == SQLITE_INTERRUPT)
                return Out(st.error());
        }
        // A component that finds every word form (a "*", in a lexicon numbered without holes) finds every
        // token, as "+" does.
        if (e.resolved && !e.any && qint64(e.types.size()) == typeLimit->toLongLong() + 1)
            e.any = true;
    }
    planned.removeIf([&](const PlannedPattern &p) {
        return std::any_of(p.elements.begin(), p.elements.end(), [&](int e) { return !elements[size_t(e)].resolved; });
    });

    // The anchor of each planned pattern, and the refusal of a search too costly to try.
    for (PlannedPattern &p : planned) {
        PlannedPattern best = p;
        best.work = -1;
        for (const int c : p.fixed) {
            PlannedPattern tried = p;
            estimate(tried, elements, facts.rows, c);
            if (best.work < 0 || tried.work < best.work)
                best = std::move(tried);
        }
        p = std::move(best);
        if (p.work > kMaxPlannedWork) {
            return Out(Error{
                ErrorCode::Failed,
                QStringLiteral("The search \"%1\" is too costly to run: with its optional gaps (\" * \") and how often "
                               "its words occur it would try about %2 million candidate hits, more than the %3 million "
                               "a search may try. Use fewer optional gaps, or rarer words beside them.")
                    .arg(patternText(patterns->at(p.pattern)))
                    .arg(qint64(p.work / 1e6))
                    .arg(qint64(kMaxPlannedWork / 1e6))});
        }
    }

    // Matching: every planned pattern's candidates, one span once (the first alternative and the first choice
    // of gaps that find it).
    std::optional<InterruptWatch> watch;
    {
        auto created = InterruptWatch::create(db);
        if (!created)
            return Out(created.error());
        watch.emplace(std::move(*created));
    }
    auto places = PlaceReader::create(db, facts, shape);
    if (!places)
        return Out(places.error());
    Matcher matcher(db, facts, elements, *watch);
    struct Found {
        std::vector<Candidate> candidates;
        std::vector<quint32> choices;
    };
    QList<Found> found;
    HitSpans spans;
    int maxFixed = 0;
    for (const PlannedPattern &p : planned) {
        Found f;
        if (Status st = matcher.match(p, *places, f.candidates, f.choices); !st)
            return Out(st.error());
        const int gaps = int(p.elements.size()) - 1;
        const auto choicesLess = [&](const Candidate &a, const Candidate &b) {
            return std::lexicographical_compare(f.choices.begin() + a.at, f.choices.begin() + a.at + gaps,
                                                f.choices.begin() + b.at, f.choices.begin() + b.at + gaps);
        };
        std::sort(f.candidates.begin(), f.candidates.end(), [&](const Candidate &a, const Candidate &b) {
            if (a.size != b.size)
                return a.size < b.size;
            if (a.start != b.start)
                return a.start < b.start;
            return choicesLess(a, b);
        });
        std::vector<Candidate> kept;
        for (const Candidate &c : f.candidates) {
            if (spans.insert(c.start, c.size))
                kept.push_back(c);
        }
        f.candidates = std::move(kept);
        maxFixed = std::max(maxFixed, int(p.fixed.size()));
        found << std::move(f);
    }
    watch.reset(); // no statement left active: the writes below take their own transaction

    // The temporary table of the planned hits, statement by statement.
    QString table;
    const auto positionColumn = [](int i) { return QStringLiteral("p%1").arg(i); };
    if (!planned.isEmpty()) {
        table = QStringLiteral("lexoria_hits_%1").arg(++g_tableNumber);
        QStringList columns{QStringLiteral("seq INTEGER PRIMARY KEY"), QStringLiteral("r INTEGER"),
                            QStringLiteral("id INTEGER"), QStringLiteral("doc_id INTEGER"),
                            QStringLiteral("doc_token_id INTEGER")};
        for (int i = 0; i < maxFixed; ++i)
            columns << positionColumn(i) + QStringLiteral(" INTEGER");
        if (Status st = db.exec(
                (QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(table, columns.join(QLatin1Char(',')))).toStdString());
            !st)
            return Out(st.error());
    }
    std::optional<Transaction> writes;
    std::optional<Statement> insert;
    if (!planned.isEmpty()) {
        writes.emplace(db);
        if (Status st = writes->begin(); !st)
            return Out(st.error());
        QStringList marks;
        for (int i = 0; i < 5 + maxFixed; ++i)
            marks << QStringLiteral("?");
        auto stmt = db.prepare(
            QStringLiteral("INSERT INTO temp.%1 VALUES (%2)").arg(table, marks.join(QLatin1Char(','))).toStdString());
        if (!stmt)
            return Out(stmt.error());
        insert = std::move(*stmt);
    }

    // Reading a planned statement's hits, with the search's conditions on their first row.
    const bool withConditions = !conditions.meta.from_items.isEmpty() || !conditions.meta.where_terms.isEmpty()
                                || !conditions.context.term.isEmpty();
    const auto plannedStatement = [&](int size, int fixed, qint64 first, qint64 last) {
        HitStatement s;
        s.hit_size = size;
        QStringList select;
        if (shape.columns == HitColumns::Positions) {
            for (int i = 0; i < fixed; ++i)
                select << QStringLiteral("H.") + positionColumn(i);
            select << QStringLiteral("H.doc_token_id AS doc_token_id");
            s.positions = fixed;
        } else {
            select << QStringLiteral("H.r AS rowid") << QStringLiteral("H.id AS id")
                   << QStringLiteral("H.doc_id AS doc_id") << QStringLiteral("H.doc_token_id AS doc_token_id");
        }
        QStringList from{QStringLiteral("temp.%1 AS H").arg(table)};
        QStringList where{QStringLiteral("H.seq BETWEEN %1 AND %2").arg(first).arg(last)};
        if (withConditions) {
            from << QStringLiteral("corpus AS R0") << conditions.meta.from_items;
            where << QStringLiteral("R0.rowid = H.r") << conditions.meta.where_terms;
            if (!conditions.context.term.isEmpty())
                where << conditions.context.term;
        }
        const QString distinct = conditions.meta.from_items.isEmpty() ? QString() : QStringLiteral("DISTINCT ");
        s.sql = QStringLiteral("SELECT ") + distinct + select.join(QLatin1Char(',')) + QStringLiteral(" FROM ")
                + from.join(QStringLiteral(" CROSS JOIN ")) + QStringLiteral(" WHERE ")
                + where.join(QStringLiteral(" AND "))
                + (shape.results_set > 0 ? QStringLiteral(" ORDER BY random() LIMIT %1").arg(shape.results_set)
                                         : QStringLiteral(" ORDER BY H.seq"));
        s.binds << conditions.meta.bind_values;
        for (const QString &v : conditions.context.bind_values)
            s.binds << v;
        return s;
    };

    QList<HitStatement> statements;
    std::vector<qint64> covered; // the type ids the one-word alternatives before have found
    qint64 seq = 0;
    int plannedIndex = 0;
    for (int k = 0; k < int(patterns->size()); ++k) {
        const QueryPattern &pattern = patterns->at(k);
        if (pattern.components.size() == 1) {
            const QString &component = pattern.components.first();
            SqlTerms terms = processor.generate_query_where_terms_and_bind_values(component, QStringLiteral("LEX"),
                                                                                  QStringLiteral("R"));
            const Element *resolved = excludeCovered ? &elements[size_t(elementOf.value(component))] : nullptr;
            if (resolved && resolved->resolved && !resolved->any) {
                const Element &e = *resolved;
                std::vector<qint64> again;
                std::set_intersection(e.types.begin(), e.types.end(), covered.begin(), covered.end(),
                                      std::back_inserter(again));
                if (again.size() == e.types.size())
                    continue; // every form it finds was found before (or it finds none)
                if (!again.empty()) {
                    QStringList ids;
                    for (qint64 t : again)
                        ids << QString::number(t);
                    terms.terms << QStringLiteral("LEX0.type_id NOT IN (%1)").arg(ids.join(QLatin1Char(',')));
                }
                std::vector<qint64> merged;
                std::set_union(covered.begin(), covered.end(), e.types.begin(), e.types.end(),
                               std::back_inserter(merged));
                covered = std::move(merged);
            }
            statements << hit_statement(component, terms, conditions, shape);
            continue;
        }
        if (plannedIndex >= int(planned.size()) || planned[plannedIndex].pattern != k) {
            // Only "+", or a component whose test failed: one statement per query string.
            const std::optional<QStringList> queryStrings = expand(pattern);
            if (!queryStrings)
                return Out(Error{ErrorCode::Failed,
                                 QStringLiteral("The search text has too many optional gaps (\" * \"): it would "
                                                "expand into more than %1 searches.")
                                     .arg(QueryProcessor::kMaxQueryStrings)});
            for (const QString &queryString : *queryStrings) {
                const SqlTerms terms = processor.generate_query_where_terms_and_bind_values(
                    queryString, QStringLiteral("LEX"), QStringLiteral("R"));
                statements << hit_statement(queryString, terms, conditions, shape);
            }
            continue;
        }
        const PlannedPattern &p = planned[plannedIndex];
        const Found &f = found[plannedIndex];
        ++plannedIndex;
        const int gaps = int(p.elements.size()) - 1;
        qint64 first = seq + 1;
        for (size_t i = 0; i < f.candidates.size(); ++i) {
            const Candidate &c = f.candidates[i];
            const Doc &doc = facts.docs[size_t(c.doc)];
            sqlite3_stmt *h = insert->handle();
            sqlite3_bind_int64(h, 1, ++seq);
            sqlite3_bind_int64(h, 2, c.start);
            sqlite3_bind_int64(h, 3, c.start - facts.offset);
            sqlite3_bind_int64(h, 4, doc.doc_id);
            sqlite3_bind_int64(h, 5, c.start - doc.base);
            qint64 row = c.start;
            int column = 0;
            for (int comp = 0; comp <= gaps; ++comp) {
                if (comp > 0)
                    row += 1 + f.choices[c.at + quint32(comp - 1)];
                if (!is_gap(patterns->at(k).components.at(comp)))
                    sqlite3_bind_int64(h, 6 + column++, row - doc.base);
            }
            for (; column < maxFixed; ++column)
                sqlite3_bind_null(h, 6 + column);
            const int rc = sqlite3_step(h);
            sqlite3_reset(h);
            if (rc != SQLITE_DONE)
                return Out(Error{ErrorCode::Failed, db.lastErrorText()});
            const bool lastOfSize = i + 1 == f.candidates.size() || f.candidates[i + 1].size != c.size;
            if (lastOfSize) {
                statements << plannedStatement(c.size, int(p.fixed.size()), first, seq);
                first = seq + 1;
            }
        }
    }
    if (writes) {
        insert.reset();
        if (Status st = writes->commit(); !st)
            return Out(st.error());
    }
    return Out(std::move(statements));
}
