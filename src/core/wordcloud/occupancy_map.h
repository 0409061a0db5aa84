// IntegralOccupancyMap: the occupied pixels of a word cloud canvas as an integral image, and the query for a
// free box at a random position.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class RandomState;

// The top-left corner of a box on the canvas.
struct CanvasPosition {
    int row = 0;
    int column = 0;
    bool operator==(const CanvasPosition &) const = default;
};

// A canvas of height x width pixels, each free or occupied (masked out, or covered by a drawn word). The
// integral image holds in entry (r, c) the number of occupied pixels in rows 0..r and columns 0..c, so the
// number of occupied pixels of any box is four look-ups. Unsigned 32-bit entries count exactly up to 2^32 - 1
// pixels, more than the largest canvas (9999 x 9999). One thread at a time; construction may throw
// std::bad_alloc for a canvas that does not fit in memory (WordCloud catches it).
class IntegralOccupancyMap {
public:
    // `mask`: height * width bytes in row order, non-zero where the pixel is masked out; empty: no mask.
    IntegralOccupancyMap(int height, int width, const std::vector<std::uint8_t> &mask = {});

    int height() const { return m_height; }
    int width() const { return m_width; }

    // The free-position query: the top-left corner of a box of size_x rows and size_y columns that lies wholly
    // inside the canvas and covers only free pixels, chosen with `random_state`; none when there is no such
    // box. Tries a few positions drawn uniformly first and otherwise counts every free position (a row at a
    // time, two look-ups per position) and draws one of them uniformly.
    std::optional<CanvasPosition> sample_position(int size_x, int size_y, RandomState &random_state) const;
    // The same query as a plain scan over every position with the four look-ups of the integral image: count
    // the free positions, draw one, scan again to it. The reference the benchmark measures against.
    std::optional<CanvasPosition> sample_position_scan(int size_x, int size_y, RandomState &random_state) const;
    // Every free position of a box of size_x rows and size_y columns, row by row.
    std::vector<CanvasPosition> free_positions(int size_x, int size_y) const;

    // Occupied pixels in the box of `rows` x `columns` at (row, column), which must lie inside the canvas.
    std::uint32_t area(int row, int column, int rows, int columns) const;
    bool occupied(int row, int column) const { return m_occupied[std::size_t(row) * m_width + column] != 0; }

    // Marks as occupied every pixel of the `rows` x `columns` block at (row, column) whose byte in `ink`
    // (row stride `stride`) is non-zero (parts outside the canvas are ignored), and brings the integral image
    // up to date for every entry at or below and right of (row, column); the entries above or left of it do
    // not change, since only pixels at or below and right of the corner changed.
    void update(const std::uint8_t *ink, int rows, int columns, int stride, int row, int column);

private:
    // Free positions in row `row` of a box of size_x rows and size_y columns (columns 0..count-1 tested).
    std::uint32_t count_row(int row, int size_x, int size_y, int count) const;
    // The free position of number `k` (from 0) in row `row`.
    int column_in_row(int row, int size_x, int size_y, std::uint32_t k) const;

    int m_height = 0;
    int m_width = 0;
    std::vector<std::uint8_t> m_occupied; // height * width, 1 = occupied
    // (height + 1) x (width + 1) with a zero first row and column: entry (r + 1, c + 1) is the count of the
    // occupied pixels of rows 0..r and columns 0..c.
    std::vector<std::uint32_t> m_integral;
};
