// Reads the forms of a list type and their corpus frequencies from the lexicon in one pass.
#include "db/database.h"
#include "db/read_beside.h"
#include "engines/wordlist/wordlist_engine.h"
#include "engines/wordlist/wordlist_list_type.h"

#include <QHashFunctions>
#include <sqlite3.h>

namespace {

// The forms met so far by their text: open addressing over the texts kept in the WordListForms, so that a form
// costs no allocation of its own (a third of a million lexicon rows are read per search of a large corpus).
class FormIndex {
public:
    explicit FormIndex(WordListForms &forms) : m_forms(forms) { m_slots.assign(kFirstSize, -1); }

    // The form of `text`, added when new.
    qint32 formOf(QByteArrayView text)
    {
        const size_t hash = qHash(text);
        size_t slot = hash & (m_slots.size() - 1);
        while (m_slots[slot] >= 0) {
            const qint32 form = m_slots[slot];
            if (m_hashes[size_t(form)] == hash && textOf(form) == text)
                return form;
            slot = (slot + 1) & (m_slots.size() - 1);
        }
        const qint32 form = m_forms.size();
        m_forms.texts.append(text.data(), text.size());
        m_forms.ends.push_back(m_forms.texts.size());
        m_forms.freq.push_back(0);
        m_hashes.push_back(hash);
        m_slots[slot] = form;
        if (size_t(form + 1) * 2 > m_slots.size())
            grow();
        return form;
    }

private:
    static constexpr size_t kFirstSize = size_t(1) << 12; // a power of two

    QByteArrayView textOf(qint32 form) const
    {
        const qsizetype from = form == 0 ? 0 : m_forms.ends[size_t(form - 1)];
        return QByteArrayView(m_forms.texts.constData() + from, m_forms.ends[size_t(form)] - from);
    }

    void grow()
    {
        m_slots.assign(m_slots.size() * 2, -1);
        for (qint32 form = 0; form < m_forms.size(); ++form) {
            size_t slot = m_hashes[size_t(form)] & (m_slots.size() - 1);
            while (m_slots[slot] >= 0)
                slot = (slot + 1) & (m_slots.size() - 1);
            m_slots[slot] = form;
        }
    }

    WordListForms &m_forms;
    std::vector<qint32> m_slots;  // -1 for an empty slot
    std::vector<size_t> m_hashes; // by form
};

} // namespace

Result<WordListForms> read_wordlist_forms(Database &db, const WordListListType &listType, bool searchWithCase)
{
    QStringList columns;
    for (const QString &part : listType.keys)
        columns << (part == QLatin1String("type") && !searchWithCase ? QStringLiteral("type_lc") : part);
    auto stmt = db.prepare(("SELECT type_id, freq, " + columns.join(", ") + " FROM lexicon").toStdString());
    if (!stmt)
        return stmt.error();
    WordListForms forms;
    FormIndex index(forms);
    QByteArray key;
    sqlite3_stmt *h = stmt->handle();
    const int keyColumns = int(columns.size());
    int rc;
    while ((rc = sqlite3_step(h)) == SQLITE_ROW) {
        QByteArrayView text = column_bytes(h, 2);
        if (keyColumns > 1) {
            key = text.toByteArray();
            for (int c = 1; c < keyColumns; ++c) {
                key += '_';
                key += column_bytes(h, 2 + c);
            }
            text = key;
        }
        const qint32 form = index.formOf(text);
        forms.freq[size_t(form)] += sqlite3_column_int64(h, 1);
        const qint64 typeId = sqlite3_column_int64(h, 0);
        if (typeId < 0)
            continue;
        if (typeId >= qint64(forms.form_of_type_id.size()))
            forms.form_of_type_id.resize(size_t(typeId) + 1, -1);
        forms.form_of_type_id[size_t(typeId)] = form;
    }
    if (rc != SQLITE_DONE)
        return Error{ErrorCode::Failed, db.lastErrorText()};
    return forms;
}
