// The planned hit statements of a search: alternatives of several tokens matched from their rarest searched
// token, single-word alternatives without the hits an earlier one found.
#pragma once

#include "engines/hits/hit_statement.h"

#include <optional>

// The most work a planned search may take (candidate positions tried, estimated from the words' frequencies
// before anything is read); a search estimated above it is refused up front with a message.
inline constexpr double kMaxPlannedWork = 2.0e8;
// The most components (words and gaps "+", optional gaps not counted) an alternative may have.
inline constexpr int kMaxPlannedComponents = 1000;

// The statements of a search for hit_statements(), cost growing with the hits rather than with the number of
// query strings the optional gaps and alternatives expand into:
// - an alternative of several components (a phrase, optional gaps " * ", gaps "+") is matched once: the
//   positions of its rarest searched component are read from the corpus index on type_id, and the tokens
//   around each are checked against the other components (their positions read the same way, or their rows
//   looked up where they are frequent and the anchor rare). Its hits go into a temporary table of the
//   connection, one statement per hit size reading them; one span is one hit there, kept with the first choice
//   of gaps (in the order the query strings expand) that finds it, and with the first alternative that finds it;
// - a one-word alternative is its own statement as hit_statement() writes it, leaving out the word forms an
//   earlier one-word alternative found (not with a random sample), so that alternatives finding the same words
//   read them once;
// - an alternative made of "+" only is expanded into its query strings.
// The statements keep the alternatives' order, and within an alternative the order of hit sizes. The hits of
// a planned statement come in corpus order. nullopt where there is nothing to plan (one one-word alternative,
// or one-word alternatives with a sample) or the corpus does not allow it (its rowids do not follow its ids, or
// its lexicon has no freq): the caller then writes one statement per query string.
// Fails with the query language's message, or up front when the work is estimated above kMaxPlannedWork. A
// Stop (sqlite3_interrupt of the connection) ends it within milliseconds with the "interrupted" error. Runs
// on the connection's thread; the temporary table lives until the connection closes.
std::optional<Result<QList<HitStatement>>>
planned_hit_statements(Database &db, const Params &params, const HitConditions &conditions, const HitShape &shape);
