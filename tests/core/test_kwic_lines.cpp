// The cell store of KWIC lines: windows of consecutive corpus rows share the rows they have in common, lines
// stored with cells of their own break the run, columns read back from a table share rows only where the texts
// agree, and every line reads back its own columns whatever the blocks.
#include "engines/kwic/kwic_lines.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kSpan = 3;
constexpr int kColumns = 2 * kSpan;

// The text of corpus row `key`: short mostly, now and then long enough to fill a block within a few rows.
std::string rowText(qint64 key)
{
    const std::string text = "w" + std::to_string(key) + " ";
    return key % 97 == 13 ? text + std::string(size_t(9000 + key % 7000), 'x') : text;
}

struct Expected {
    std::vector<std::string> cells; // per column
};

void expectCells(const KwicLines &lines, const std::vector<Expected> &expected)
{
    ASSERT_EQ(lines.lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const KwicLineCells cells = lines.cells(lines.lines[i]);
        for (int from = 0; from <= kColumns; ++from) {
            for (int to = from; to <= kColumns; ++to) {
                std::string joined;
                for (int c = from; c < to; ++c)
                    joined += expected[i].cells[size_t(c)];
                ASSERT_EQ(cells.span(from, to).toByteArray().toStdString(), joined)
                    << "line " << i << " columns " << from << ".." << to;
            }
        }
        EXPECT_EQ(lines.cell(int(i), -1).size(), 0);
        EXPECT_EQ(lines.cell(int(i), kColumns).size(), 0);
    }
}

// Windows in corpus order that overlap, touch, leave gaps and are cut at document edges, lines with cells of
// their own in between, and the lines of a second store appended: each line keeps its own columns.
TEST(KwicLineCellStore, WindowsShareRowsAndEveryLineReadsBackItsOwnColumns)
{
    std::mt19937 random(7);
    const auto build = [&](KwicLines &lines, std::vector<Expected> &expected, qint64 start, int count) {
        qint64 key = start;
        for (int n = 0; n < count; ++n) {
            key += qint64(random() % 4); // the same window again, overlapping ones, touching ones, gaps
            KwicLine line;
            line.file = lines.intern_file(1, QStringLiteral("a.txt"));
            Expected want;
            want.cells.assign(kColumns, std::string());
            std::vector<std::string> texts(kColumns);
            std::vector<QByteArrayView> views(kColumns);
            if (random() % 10 == 0) {
                for (int c = 0; c < kColumns; ++c) {
                    texts[size_t(c)] = want.cells[size_t(c)] = "own" + std::to_string(n * kColumns + c) + " ";
                    views[size_t(c)] = QByteArrayView(texts[size_t(c)].data(), qsizetype(texts[size_t(c)].size()));
                }
                lines.set_cells(line, views.data());
            } else {
                // A document edge cuts a few windows on either side; some hold no row at all.
                const int from = random() % 6 == 0 ? int(random() % (kColumns + 1)) : 0;
                const int to = random() % 6 == 0 ? from + int(random() % (kColumns - from + 1)) : kColumns;
                for (int c = from; c < to; ++c) {
                    texts[size_t(c)] = want.cells[size_t(c)] = rowText(key + (c - from));
                    views[size_t(c)] = QByteArrayView(texts[size_t(c)].data(), qsizetype(texts[size_t(c)].size()));
                }
                lines.set_window_cells(line, views.data(), from, to, key);
            }
            lines.lines.push_back(line);
            expected.push_back(want);
        }
    };
    KwicLines lines(kSpan);
    std::vector<Expected> expected;
    build(lines, expected, 0, 3000);
    {
        const KwicLines copy = lines;
        expectCells(copy, expected);
    }
    KwicLines second(kSpan);
    std::vector<Expected> secondExpected;
    build(second, secondExpected, 100000, 2000);
    lines.append(std::move(second));
    expected.insert(expected.end(), secondExpected.begin(), secondExpected.end());
    // Windows go on after the appended blocks without sharing rows across them.
    build(lines, expected, 200000, 500);
    expectCells(lines, expected);
}

// Columns read back from a table share the rows of the previous line only where those rows hold the same texts.
TEST(KwicLineCellStore, SharedColumnsOfATableAreCheckedAgainstTheRowsTheyWouldShare)
{
    KwicLines lines(kSpan);
    const auto store = [&](const std::vector<std::string> &texts, qint64 firstKey) {
        std::vector<QByteArrayView> views;
        for (const std::string &t : texts)
            views.emplace_back(t.data(), qsizetype(t.size()));
        KwicLine line;
        const bool shared = lines.share_window_cells(line, views.data(), 0, kColumns, firstKey);
        if (!shared)
            lines.set_cells(line, views.data());
        lines.lines.push_back(line);
        return shared;
    };
    const std::vector<std::vector<std::string>> texts{
        {"a ", "b ", "c ", "d ", "e ", "f "}, // rows 10..15
        {"c ", "d ", "e ", "f ", "g ", "h "}, // rows 12..17: shares c..f
        {"e ", "F ", "g ", "h ", "i ", "j "}, // rows 14..19: row 15 differs
        {"h ", "i ", "j ", "k ", "l ", "m "}, // rows 17..22, after a line with cells of its own: a run anew
    };
    EXPECT_TRUE(store(texts[0], 10));
    EXPECT_TRUE(store(texts[1], 12));
    EXPECT_FALSE(store(texts[2], 14));
    EXPECT_TRUE(store(texts[3], 17));
    for (size_t i = 0; i < texts.size(); ++i)
        for (int c = 0; c < kColumns; ++c)
            EXPECT_EQ(lines.cell(int(i), c).toByteArray().toStdString(), texts[i][size_t(c)]) << i << " " << c;
}

} // namespace
