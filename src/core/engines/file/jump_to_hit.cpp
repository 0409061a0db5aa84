// Implements the re-marking of the shown document's hits around the current hit.
#include "engines/file/jump_to_hit.h"

#include "db/result_store.h"
#include "engines/file/temp_doc.h"

// Moves the highlight to another hit by rewriting the tags in temp_doc and rendering the text
// again. A failed open is kept as text, because onWarning can only be set after construction;
// process_temp_table() and get_output_text_tokens() then report it. The first must run before the
// second for new marks to show.
JumpToHit::JumpToHit(const JumpToHitParams &params) : m_params(params)
{
    auto db = open_search_database(params.corpus_path);
    if (db)
        m_db.emplace(std::move(*db));
    else
        m_openError = db.errorText();
}

void JumpToHit::warn(const QString &sentence, const QString &message) const
{
    if (onWarning)
        onWarning(FileTexts::warning(sentence, message));
}

bool JumpToHit::check_if_table_exists() { return m_db && TempDoc::exists(*m_db); }

void JumpToHit::process_temp_table()
{
    if (!m_db) {
        warn(FileTexts::kUpdate, m_openError);
        return;
    }
    const auto onError = [this](const QString &message) { warn(FileTexts::kUpdate, message); };
    Transaction transaction(*m_db);
    // Clearing is a step of its own because an empty current hit skips the marking, and the text
    // must then end up plain.
    TempDoc::clear_marks(*m_db, m_params.hits, onError);
    if (!m_params.hit.isEmpty())
        TempDoc::mark(*m_db, m_params.hits, m_params.hit, m_params.color, onError);
    if (Status st = transaction.commit(); !st)
        onError(st.errorText());
}

QStringList JumpToHit::get_output_text_tokens()
{
    if (!m_db) {
        warn(FileTexts::kSelectTable, m_openError);
        return {};
    }
    auto tokens = TempDoc::render(*m_db, m_params.list_type);
    if (!tokens) {
        warn(FileTexts::kSelectTable, tokens.errorText());
        return {};
    }
    return *tokens;
}
