// Column storage and row selection of CandidateTable.
#include "stats/candidate_table.h"

namespace {

// Stores columns by name in two maps, numeric and text, that share one row count. The setters keep
// all columns equally long, and row filtering goes through selectRows, which rebuilds each column
// from one index list so that rows stay aligned. Indices are not range-checked, so each must be
// below the row count; a repeated index repeats its row.
template<typename T>
std::vector<T> pick(const std::vector<T> &values, const std::vector<size_t> &order)
{
    std::vector<T> out;
    out.reserve(order.size());
    for (size_t i : order)
        out.push_back(values[i]);
    return out;
}

} // namespace

bool CandidateTable::setColumn(const QString &name, std::vector<double> values)
{
    // A different length is accepted only when no other column exists, so a lone column can be
    // replaced by a longer or shorter one.
    if (values.size() != m_rows && hasOtherColumns(name))
        return false;
    m_rows = values.size();
    m_numeric[name] = std::move(values);
    return true;
}

bool CandidateTable::setTextColumn(const QString &name, std::vector<QString> values)
{
    if (values.size() != m_rows && hasOtherColumns(name))
        return false;
    m_rows = values.size();
    m_text[name] = std::move(values);
    return true;
}

bool CandidateTable::hasOtherColumns(const QString &name) const
{
    const size_t own = m_numeric.count(name) + m_text.count(name);
    return m_numeric.size() + m_text.size() > own;
}

const std::vector<double> &CandidateTable::column(const QString &name) const
{
    // Static, so the reference returned for an absent name stays valid after the call.
    static const std::vector<double> kEmpty;
    auto it = m_numeric.find(name);
    return it == m_numeric.end() ? kEmpty : it->second;
}

const std::vector<QString> &CandidateTable::textColumn(const QString &name) const
{
    static const std::vector<QString> kEmpty;
    auto it = m_text.find(name);
    return it == m_text.end() ? kEmpty : it->second;
}

std::vector<double> *CandidateTable::mutableColumn(const QString &name)
{
    auto it = m_numeric.find(name);
    return it == m_numeric.end() ? nullptr : &it->second;
}

bool CandidateTable::renameColumn(const QString &from, const QString &to)
{
    auto it = m_numeric.find(from);
    if (it == m_numeric.end())
        return false;
    if (from == to)
        return true;
    // Values are moved out before erase destroys their node; a numeric column already called `to`
    // is replaced.
    std::vector<double> values = std::move(it->second);
    m_numeric.erase(it);
    m_numeric[to] = std::move(values);
    return true;
}

void CandidateTable::keepRows(const std::vector<bool> &keep)
{
    std::vector<size_t> order;
    // Rows beyond the end of a short flag list are dropped.
    for (size_t i = 0; i < m_rows && i < keep.size(); ++i)
        if (keep[i])
            order.push_back(i);
    selectRows(order);
}

void CandidateTable::selectRows(const std::vector<size_t> &order)
{
    for (auto &[name, values] : m_numeric)
        values = pick(values, order);
    for (auto &[name, values] : m_text)
        values = pick(values, order);
    m_rows = order.size();
}
