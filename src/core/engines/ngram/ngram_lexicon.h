// The lexicon as the n-gram engine reads it: per type id the texts of the base table's columns and the slot value
// (form) it has under the list type and the letter case.
#pragma once

#include "result.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Database;

// Loaded once per run on the run's thread; read-only afterwards (and then safe to read from any thread).
class NgramLexicon {
public:
    // The list types of the n-gram engine, in the order the list-type box shows them.
    static const QStringList &list_types();
    // The corpus columns a slot holds in ngram_<n> for a list type ("type", "type_lc", "pos", ...); empty for a list
    // type the engine does not know.
    static QStringList base_columns(const QString &listType);

    // Reads the lexicon. Fails for an unknown list type or a lexicon that cannot be read.
    static Result<NgramLexicon> load(Database &db, const QString &listType, bool withCase);

    // One more than the largest type id.
    qint32 type_id_count() const { return qint32(m_form.size()); }
    // The number of the type's slot value, or -1 for a type id the lexicon lacks.
    qint32 form(qint32 typeId) const { return typeId >= 0 && typeId < type_id_count() ? m_form[size_t(typeId)] : -1; }
    // The slot values by number, UTF-8.
    const std::vector<std::string> &form_texts() const { return m_formTexts; }
    // The number of a slot value, or -1 when no type has it.
    qint32 form_of(std::string_view text) const
    {
        const auto it = m_formNumbers.find(text);
        return it == m_formNumbers.end() ? -1 : it->second;
    }
    // The text of base column `column` (in base_columns order) of a known type id, UTF-8.
    QByteArrayView text(qint32 typeId, int column) const
    {
        const size_t at = size_t(typeId) * size_t(m_columns) + size_t(column);
        const quint32 from = at == 0 ? 0 : m_ends[at - 1];
        return QByteArrayView(m_pool.data() + from, qsizetype(m_ends[at] - from));
    }

private:
    int m_columns = 0;
    std::vector<qint32> m_form;
    std::vector<std::string> m_formTexts;
    std::unordered_map<std::string_view, qint32> m_formNumbers; // views into m_formTexts
    std::string m_pool;                                         // the base columns' texts, type id by type id
    std::vector<quint32> m_ends;                                // where each text ends in m_pool
};
