// Joins two word lists, computes the keyness and effect-size measures and writes the keyword list tables.
#include "engines/keyword/create_keyword_list.h"

#include "db/database.h"
#include "engines/result_cache.h"
#include "engines/result_tables.h"
#include "engines/search_run.h"
#include "engines/wordlist/wordlist_list_type.h"
#include "engines/wordlist/wordlist_params.h"
#include "stats/measures.h"
#include "stats/thresholds.h"

#include <QHash>
#include <cmath>
#include <limits>

using namespace stats_columns;

namespace {

const QString kEntry = QStringLiteral("entry"); // candidate column: index of the joined entry

// One form of the target list with what the reference list adds to it.
struct Entry {
    size_t tarRow = 0; // the target list's row that gave the form's values
    qint64 o11 = 0;
    qint64 rangeTar = 0;
    qint64 o21 = 0;
    qint64 rangeRef = 0;
};

// Reads a list's rows by the list type's key.
class ListKey {
public:
    ListKey(const WordListResult &list, const QStringList &keyParts)
    {
        for (const QString &part : keyParts)
            m_columns << list.columns.indexOf(part);
    }
    // The key of a row: each key value with its length before it, so that no two keys run together.
    QString of(const WordListRow &row) const
    {
        if (m_columns.size() == 1)
            return row.values.value(m_columns.front());
        QString key;
        for (qsizetype c : m_columns) {
            const QString value = row.values.value(c);
            key += QString::number(value.size()) + QLatin1Char(':') + value;
        }
        return key;
    }

private:
    QList<qsizetype> m_columns;
};

// The column as it is stored: a missing measure column (an unknown label) gives NaN, stored as NULL.
const std::vector<double> &valuesOr(const CandidateTable &table, const QString &column, std::vector<double> &nan)
{
    if (table.hasColumn(column))
        return table.column(column);
    nan.assign(table.rowCount(), std::numeric_limits<double>::quiet_NaN());
    return nan;
}

CacheRule keywordTables() { return {QStringLiteral("keywordlist"), QStringLiteral("keywordlist_info"), false, {}}; }

const QString kCreateKeywordListTable = QStringLiteral(
    "CREATE TABLE keywordlist (type TEXT, pos TEXT, headword TEXT, freq_tar INTEGER, freq_ref INTEGER, "
    "range_tar INTEGER, range_ref INTEGER, likelihood FLOAT, effect FLOAT)");

} // namespace

CreateKeywordList::CreateKeywordList(const KeywordListParams &params, const WordListResult &target,
                                     const WordListResult &reference)
    : m_params(params), m_target(target), m_reference(reference)
{
}

std::vector<KeywordListRow> CreateKeywordList::rows() const
{
    const auto listType = WordListListType::parse(m_params.list_type);
    const QStringList keyParts = listType ? listType->keys : QStringList{QStringLiteral("type")};

    // The join: the target's rows in stored order make the entries (a later row of the same key replaces
    // the earlier one); the reference's rows fill in o21 and range_ref of the keys present (a later row
    // overwrites); reference forms absent from the target are dropped.
    std::vector<Entry> entries;
    entries.reserve(m_target.rows.size());
    QHash<QString, size_t> byKey;
    byKey.reserve(qsizetype(m_target.rows.size()));
    const ListKey tarKey(m_target, keyParts);
    for (size_t i = 0; i < m_target.rows.size(); ++i) {
        const WordListRow &row = m_target.rows[i];
        const Entry entry{i, row.freq, row.range, 0, 0};
        const QString key = tarKey.of(row);
        if (const auto it = byKey.constFind(key); it != byKey.cend()) {
            entries[*it] = entry;
        } else {
            byKey.insert(key, entries.size());
            entries.push_back(entry);
        }
    }
    const ListKey refKey(m_reference, keyParts);
    for (const WordListRow &row : m_reference.rows) {
        const auto it = byKey.constFind(refKey.of(row));
        if (it != byKey.cend()) {
            entries[*it].o21 = row.freq;
            entries[*it].rangeRef = row.range;
        }
    }

    // R1, R2 and the file counts are whole-corpus counts; N = R1 + R2.
    const double R1 = double(m_target.corpus_token_count);
    const double R2 = double(m_reference.corpus_token_count);
    const double N = R1 + R2;
    std::vector<double> entry, o11, o21, rangeTar, rangeRef;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry &e = entries[i];
        // Sign = o11 - E11, E11 = R1·C1/N, C1 = o11 + o21: positive keywords from 0 up, negative below 0.
        const double sign = double(e.o11) - R1 * double(e.o11 + e.o21) / N;
        if (m_params.show_negative_keywords ? !(sign < 0) : !(sign >= 0))
            continue;
        entry.push_back(double(i));
        o11.push_back(double(e.o11));
        o21.push_back(double(e.o21));
        rangeTar.push_back(double(e.rangeTar));
        rangeRef.push_back(double(e.rangeRef));
    }
    CandidateTable table;
    table.setColumn(kEntry, std::move(entry));
    table.setColumn(kO11, std::move(o11));
    table.setColumn(kO21, std::move(o21));
    table.setColumn(kRangeTar, std::move(rangeTar));
    table.setColumn(kRangeRef, std::move(rangeRef));

    add_keyword_likelihood(table, m_params.keyword_measure, R1, R2, double(m_target.corpus_file_count),
                           double(m_reference.corpus_file_count));
    if (add_keyword_effect(table, m_params.effect_size_measure, R1, R2))
        table.renameColumn(m_params.effect_size_measure, kEffect);
    // Bonferroni divides by the rows left after the sign filter, the table's rows at this point.
    apply_likelihood_threshold(table, m_params.keyness_measure_threshold);
    apply_effect_threshold(table, m_params.effect_size_measure_threshold);
    sort_rows_descending(table, kLikelihood);
    apply_precision(table, m_params.float_precision);

    std::vector<double> nanLikelihood, nanEffect;
    const auto &likelihood = valuesOr(table, kLikelihood, nanLikelihood);
    const auto &effect = valuesOr(table, kEffect, nanEffect);
    const auto &kept = table.column(kEntry);
    const qsizetype typeAt = m_target.columns.indexOf(QStringLiteral("type"));
    const qsizetype posAt = m_target.columns.indexOf(QStringLiteral("pos"));
    const qsizetype headwordAt = m_target.columns.indexOf(QStringLiteral("headword"));
    const auto text = [](const WordListRow &row, qsizetype at) { return at >= 0 ? row.values.value(at) : QString(); };
    std::vector<KeywordListRow> out;
    out.reserve(table.rowCount());
    for (size_t r = 0; r < table.rowCount(); ++r) {
        const Entry &e = entries[size_t(kept[r])];
        const WordListRow &row = m_target.rows[e.tarRow];
        KeywordListRow k;
        k.type = text(row, typeAt);
        k.pos = text(row, posAt);
        k.headword = text(row, headwordAt);
        k.freq_tar = e.o11;
        k.freq_ref = e.o21;
        k.range_tar = e.rangeTar;
        k.range_ref = e.rangeRef;
        k.likelihood = likelihood[r];
        k.effect = effect[r];
        out.push_back(std::move(k));
    }
    return out;
}

void CreateKeywordList::copyCounts(KeywordListResult &result) const
{
    result.tar_type_count = m_target.corpus_type_count;
    result.tar_token_count = m_target.corpus_token_count;
    result.tar_file_count = m_target.corpus_file_count;
    result.ref_type_count = m_reference.corpus_type_count;
    result.ref_token_count = m_reference.corpus_token_count;
    result.ref_file_count = m_reference.corpus_file_count;
}

bool CreateKeywordList::write(Database &target, const std::vector<KeywordListRow> &rows, RunContext &ctx) const
{
    CacheRule info = keywordTables();
    info.fields = {
        {"tar_corpus_path", m_params.corpus_path},
        {"ref_corpus_path", m_params.ref_corpus_path},
        {"keyword_measure", m_params.keyword_measure},
        {"effect_size_measure", m_params.effect_size_measure},
        {"keyness_measure_threshold", m_params.keyness_measure_threshold},
        {"effect_size_measure_threshold", m_params.effect_size_measure_threshold},
        {"float_precision", m_params.float_precision},
        {"show_negative_keywords", m_params.show_negative_keywords},
        {"tar_type_count", m_target.corpus_type_count},
        {"tar_token_count", m_target.corpus_token_count},
        {"tar_file_count", m_target.corpus_file_count},
        {"ref_type_count", m_reference.corpus_type_count},
        {"ref_token_count", m_reference.corpus_token_count},
        {"ref_file_count", m_reference.corpus_file_count},
        {"list_type", m_params.list_type},
    };

    return write_result_tables(
        target, info, kCreateKeywordListTable,
        "INSERT INTO keywordlist (type, pos, headword, freq_tar, freq_ref, range_tar, range_ref, likelihood, "
        "effect) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        rows.size(),
        [&](Statement &insert, size_t i) {
            const KeywordListRow &r = rows[i];
            // A NaN value binds as NULL.
            insert.bind(1, r.type)
                .bind(2, r.pos)
                .bind(3, r.headword)
                .bind(4, r.freq_tar)
                .bind(5, r.freq_ref)
                .bind(6, r.range_tar)
                .bind(7, r.range_ref)
                .bind(8, r.likelihood)
                .bind(9, r.effect);
        },
        ctx);
}

Status clear_keyword_tables(Database &target)
{
    return recreate_result_table(target, keywordTables(), kCreateKeywordListTable);
}
