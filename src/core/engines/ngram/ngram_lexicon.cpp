// Implements the n-gram engine's reading of the lexicon.
#include "engines/ngram/ngram_lexicon.h"

#include "db/database.h"
#include "db/read_beside.h"

namespace {

// Far more type ids than a corpus of any size holds: a lexicon that claims more is not read.
constexpr qint64 kLargestTypeId = qint64(1) << 28;

} // namespace

// base_columns and load split these names at "+" and use the parts as column names, so the
// spelling must match the lexicon's columns.
const QStringList &NgramLexicon::list_types()
{
    static const QStringList types{QStringLiteral("type"),          QStringLiteral("type+pos"),
                                   QStringLiteral("type+headword"), QStringLiteral("type+pos+headword"),
                                   QStringLiteral("pos"),           QStringLiteral("headword"),
                                   QStringLiteral("headword+pos")};
    return types;
}

// "type+pos" gives type, type_lc, pos. The check against the fixed list also means that no other
// text reaches the SQL load builds from the result.
QStringList NgramLexicon::base_columns(const QString &listType)
{
    if (!list_types().contains(listType))
        return {};
    QStringList columns;
    for (const QString &part : listType.split(QLatin1Char('+'))) {
        columns << part;
        if (part == QLatin1String("type"))
            columns << QStringLiteral("type_lc");
    }
    return columns;
}

Result<NgramLexicon> NgramLexicon::load(Database &db, const QString &listType, bool withCase)
{
    const QStringList columns = base_columns(listType);
    if (columns.isEmpty())
        return Error{ErrorCode::Failed, QStringLiteral("\"%1\" is no list type of n-grams").arg(listType)};
    // A slot value: the list type's parts joined with "_", the word form in lower case unless the search keeps
    // case.
    QList<int> valueColumns;
    // For "type+pos" the columns are type, type_lc, pos, so the value is made from columns 1 and
    // 2, or from 0 and 2 when case is kept.
    for (const QString &part : listType.split(QLatin1Char('+'))) {
        const QString column = part == QLatin1String("type") && !withCase ? QStringLiteral("type_lc") : part;
        valueColumns << int(columns.indexOf(column));
    }

    auto largest = db.scalar("SELECT MAX(type_id) FROM lexicon");
    if (!largest)
        return largest.error();
    // MAX over an empty table is NULL; -1 then makes the arrays below empty instead of failing.
    const qint64 top = largest->isNull() ? -1 : largest->toLongLong();
    if (top >= kLargestTypeId)
        return Error{ErrorCode::Failed, QStringLiteral("the lexicon holds a type id too large to read: %1").arg(top)};
    auto stmt = db.prepare(("SELECT type_id, " + columns.join(QLatin1Char(',')) + " FROM lexicon").toStdString());
    if (!stmt)
        return stmt.error();

    NgramLexicon lexicon;
    lexicon.m_columns = int(columns.size());
    // Ids without a row keep -1, which form() hands on.
    lexicon.m_form.assign(size_t(top + 1), -1);
    // Texts per type id in order: read them by type id, then lay them out.
    std::vector<std::vector<std::string>> texts(size_t(top + 1));
    std::unordered_map<std::string, qint32> formNumbers;
    sqlite3_stmt *h = stmt->handle();
    int rc;
    std::string value;
    while ((rc = sqlite3_step(h)) == SQLITE_ROW) {
        const qint64 typeId = sqlite3_column_int64(h, 0);
        // A negative id would index outside the arrays, which MAX does not rule out.
        if (typeId < 0)
            continue;
        std::vector<std::string> &row = texts[size_t(typeId)];
        // Should a type id come twice, the later row replaces the earlier one's texts, and its
        // form below.
        row.clear();
        for (int c = 0; c < lexicon.m_columns; ++c) {
            const QByteArrayView text = column_bytes(h, c + 1);
            row.emplace_back(text.data(), size_t(text.size()));
        }
        value.clear();
        for (qsizetype v = 0; v < valueColumns.size(); ++v) {
            if (v > 0)
                value += '_';
            value += row[size_t(valueColumns[v])];
        }
        // The current size is the next free number and is used only for a new value. Without case,
        // "The" and "the" both become "the" and share one number.
        const auto [it, added] = formNumbers.try_emplace(value, qint32(lexicon.m_formTexts.size()));
        if (added)
            lexicon.m_formTexts.push_back(value);
        lexicon.m_form[size_t(typeId)] = it->second;
    }
    // The loop also ends on an error, so anything but SQLITE_DONE means an incomplete read.
    if (rc != SQLITE_DONE)
        return Error{ErrorCode::Failed, db.lastErrorText()};
    // The map's keys are views into the strings of m_formTexts, so it is filled only once that
    // vector has stopped growing: a reallocation could move the characters of short strings and
    // leave the views dangling.
    lexicon.m_formNumbers.reserve(lexicon.m_formTexts.size());
    for (size_t f = 0; f < lexicon.m_formTexts.size(); ++f)
        lexicon.m_formNumbers.emplace(lexicon.m_formTexts[f], qint32(f));

    lexicon.m_ends.reserve(texts.size() * size_t(lexicon.m_columns));
    // An id without a row still adds m_columns ends, all equal to the pool's size, because text()
    // computes its index as typeId * m_columns + column. With "The" and "the" for id 0 the ends
    // are 3 and 6, so column 1 covers bytes 3 to 5.
    for (const std::vector<std::string> &row : texts) {
        for (int c = 0; c < lexicon.m_columns; ++c) {
            if (size_t(c) < row.size())
                lexicon.m_pool += row[size_t(c)];
            lexicon.m_ends.push_back(quint32(lexicon.m_pool.size()));
        }
    }
    return lexicon;
}
