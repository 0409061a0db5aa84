// CandidateTable: named numeric and text columns of equal length, one row per candidate word form.
#pragma once

#include <QString>
#include <map>
#include <vector>

// A small column store that the measures read counts from and add result columns to.
// Plain value type, no sharing; used on the thread of its owner.
class CandidateTable {
public:
    // Number of rows (0 for a table without columns).
    size_t rowCount() const { return m_rows; }

    // Sets a numeric column; the first column fixes the row count, later ones must match it
    // (a column of another length is refused and false is returned).
    bool setColumn(const QString &name, std::vector<double> values);
    bool setTextColumn(const QString &name, std::vector<QString> values);

    bool hasColumn(const QString &name) const { return m_numeric.count(name) != 0; }
    bool hasTextColumn(const QString &name) const { return m_text.count(name) != 0; }
    // The column's values; an empty vector when there is no such column.
    const std::vector<double> &column(const QString &name) const;
    const std::vector<QString> &textColumn(const QString &name) const;
    std::vector<double> *mutableColumn(const QString &name);

    // Renames a numeric column (the engines rename an effect label to `effect`); false when absent.
    bool renameColumn(const QString &from, const QString &to);

    // Keeps the rows whose flag is true, in their order.
    void keepRows(const std::vector<bool> &keep);
    // Rearranges the rows: row i of the result is old row order[i]; rows not listed are dropped.
    void selectRows(const std::vector<size_t> &order);

private:
    bool hasOtherColumns(const QString &name) const;

    size_t m_rows = 0;
    std::map<QString, std::vector<double>> m_numeric;
    std::map<QString, std::vector<QString>> m_text;
};
