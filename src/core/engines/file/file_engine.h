// The File View rendering engine: one document copied into temp_doc, the hits of the query marked, every
// token rendered as formatted text.
#pragma once

#include "engines/file/file_params.h"
#include "engines/search_run.h"

#include <memory>
#include <optional>

class RunControl;

// One rendering, run on the calling thread with a connection of its own: on a worker thread for File View's
// own search, or synchronously on the GUI thread for a jump from another tool. It writes only temp_doc. The
// hits come from the shared hit statements (engines/hits), restricted to the document; a hit is the positions
// of its searched tokens, numbered in the order the statements return them. Without a `docs` row for the
// document it warns "The database file cannot be read" and gives no result; a failing hit statement warns and
// contributes no hits.
std::optional<FileResult> run_file(const FileParams &params, const ContextParams &context, const SQLParams &sql,
                                   RunContext &ctx, RunControl *control = nullptr);

// The same run as an engine for a search worker (the GUI's worker runs it on its thread); its result record is
// a FileResult in a QVariant, or an invalid QVariant when the document could not be rendered.
std::unique_ptr<SearchEngine> make_file_search(const FileParams &params, const ContextParams &context,
                                               const SQLParams &sql);
