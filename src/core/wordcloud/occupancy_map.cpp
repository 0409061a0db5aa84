// Implements the integral occupancy map and its free-position queries.
#include "wordcloud/occupancy_map.h"

#include "wordcloud/random_state.h"

#include <algorithm>

namespace {

// Positions drawn uniformly before the query counts all of them. A canvas with a tenth of its positions free
// answers within these tries 19 times in 20.
constexpr int kRandomTries = 28;

} // namespace

// Negative sizes become 0, which still leaves one integral entry. The vectors are sized from
// m_height and m_width, so those two must stay declared before them.
IntegralOccupancyMap::IntegralOccupancyMap(int height, int width, const std::vector<std::uint8_t> &mask)
    : m_height(std::max(height, 0)), m_width(std::max(width, 0)),
      m_occupied(std::size_t(m_height) * std::size_t(m_width), 0),
      m_integral(std::size_t(m_height + 1) * std::size_t(m_width + 1), 0)
{
    // A mask of any other length, the empty default included, is passed over: the canvas then
    // starts free, and the all-zero integral already matches it.
    if (mask.size() == m_occupied.size()) {
        for (std::size_t i = 0; i < mask.size(); ++i)
            m_occupied[i] = mask[i] ? 1 : 0;
        // With no ink this only rebuilds the integral image, from (0, 0) and so over the whole
        // canvas.
        update(nullptr, 0, 0, 0, 0, 0);
    }
}

// From the count up to the box's bottom-right corner it takes away the rows above and the columns
// to the left, then adds back the corner block taken away twice. A step in between may wrap, but
// unsigned arithmetic makes the result exact. Bounds are not checked.
std::uint32_t IntegralOccupancyMap::area(int row, int column, int rows, int columns) const
{
    const std::size_t stride = std::size_t(m_width) + 1;
    const std::uint32_t *top = m_integral.data() + std::size_t(row) * stride;
    const std::uint32_t *bottom = m_integral.data() + std::size_t(row + rows) * stride;
    return bottom[column + columns] - top[column + columns] - bottom[column] + top[column];
}

// The count must not exceed m_width - size_y + 1, or the look-up at c + size_y leaves the row.
std::uint32_t IntegralOccupancyMap::count_row(int row, int size_x, int size_y, int count) const
{
    // The strip sum of rows row..row+size_x-1 over columns 0..c-1 is bottom[c] - top[c]; a box is free when
    // the strip sums at its two edges are equal (exact in unsigned arithmetic, since no sum reaches 2^32).
    const std::size_t stride = std::size_t(m_width) + 1;
    const std::uint32_t *top = m_integral.data() + std::size_t(row) * stride;
    const std::uint32_t *bottom = m_integral.data() + std::size_t(row + size_x) * stride;
    std::uint32_t free = 0;
    for (int c = 0; c < count; ++c)
        free += (bottom[c + size_y] - top[c + size_y]) == (bottom[c] - top[c]) ? 1u : 0u;
    return free;
}

// With free columns 2, 5 and 6 and k = 1, column 2 lowers k to 0 and column 5 is returned.
int IntegralOccupancyMap::column_in_row(int row, int size_x, int size_y, std::uint32_t k) const
{
    const int count = m_width - size_y + 1;
    for (int c = 0; c < count; ++c) {
        if (area(row, c, size_x, size_y) == 0) {
            if (k == 0)
                return c;
            --k;
        }
    }
    return 0; // not reached: k is below the row's count
}

std::optional<CanvasPosition> IntegralOccupancyMap::sample_position(int size_x, int size_y,
                                                                    RandomState &random_state) const
{
    // An empty box would count as free everywhere, so sizes below 1 are searched as 1.
    size_x = std::max(size_x, 1);
    size_y = std::max(size_y, 1);
    if (size_x > m_height || size_y > m_width)
        return std::nullopt;
    // On 10 rows a box of 3 has 8 possible top rows, 0 to 7. The check above keeps both numbers at
    // 1 or more.
    const int rows = m_height - size_x + 1;
    const int columns = m_width - size_y + 1;
    // Each try is uniform over all positions, so a hit is uniform over the free ones, just like
    // the counted draw below.
    for (int t = 0; t < kRandomTries; ++t) {
        const int r = int(random_state.below(std::uint32_t(rows)));
        const int c = int(random_state.below(std::uint32_t(columns)));
        if (area(r, c, size_x, size_y) == 0)
            return CanvasPosition{r, c};
    }
    std::vector<std::uint32_t> perRow(std::size_t(rows), 0);
    std::uint32_t total = 0;
    for (int r = 0; r < rows; ++r) {
        perRow[std::size_t(r)] = count_row(r, size_x, size_y, columns);
        total += perRow[std::size_t(r)];
    }
    if (total == 0)
        return std::nullopt;
    // Finds free position number k in row order by skipping whole rows. With row counts 0, 3, 2
    // and k = 4, row 0 takes nothing, row 1 lowers k to 1, and row 2 gives its second free column.
    // Since k is below total, r stays in range.
    std::uint32_t k = random_state.below(total);
    int r = 0;
    while (k >= perRow[std::size_t(r)]) {
        k -= perRow[std::size_t(r)];
        ++r;
    }
    return CanvasPosition{r, column_in_row(r, size_x, size_y, k)};
}

std::optional<CanvasPosition> IntegralOccupancyMap::sample_position_scan(int size_x, int size_y,
                                                                         RandomState &random_state) const
{
    size_x = std::max(size_x, 1);
    size_y = std::max(size_y, 1);
    if (size_x > m_height || size_y > m_width)
        return std::nullopt;
    std::uint32_t hits = 0;
    for (int r = 0; r + size_x <= m_height; ++r) {
        for (int c = 0; c + size_y <= m_width; ++c)
            hits += area(r, c, size_x, size_y) == 0 ? 1u : 0u;
    }
    if (hits == 0)
        return std::nullopt;
    // This asks the random source once, where sample_position asks at least twice, so one seed can
    // lead to different layouts with the two queries.
    std::uint32_t k = random_state.below(hits);
    for (int r = 0; r + size_x <= m_height; ++r) {
        for (int c = 0; c + size_y <= m_width; ++c) {
            // The order of the test matters: k goes down only at free positions.
            if (area(r, c, size_x, size_y) == 0 && k-- == 0)
                return CanvasPosition{r, c};
        }
    }
    return std::nullopt; // not reached
}

std::vector<CanvasPosition> IntegralOccupancyMap::free_positions(int size_x, int size_y) const
{
    std::vector<CanvasPosition> out;
    size_x = std::max(size_x, 1);
    size_y = std::max(size_y, 1);
    for (int r = 0; r + size_x <= m_height; ++r) {
        for (int c = 0; c + size_y <= m_width; ++c) {
            if (area(r, c, size_x, size_y) == 0)
                out.push_back({r, c});
        }
    }
    return out;
}

void IntegralOccupancyMap::update(const std::uint8_t *ink, int rows, int columns, int stride, int row, int column)
{
    for (int i = 0; ink && i < rows; ++i) {
        const int r = row + i;
        if (r < 0 || r >= m_height)
            continue;
        for (int j = 0; j < columns; ++j) {
            const int c = column + j;
            // Pixels only ever become occupied; a zero ink byte leaves the cell as it was.
            if (c >= 0 && c < m_width && ink[std::size_t(i) * std::size_t(stride) + std::size_t(j)])
                m_occupied[std::size_t(r) * m_width + c] = 1;
        }
    }
    // A corner above or left of the canvas starts the rebuild at 0; one past the bottom or right
    // edge leaves nothing to rebuild.
    const int r0 = std::clamp(row, 0, m_height);
    const int c0 = std::clamp(column, 0, m_width);
    const std::size_t stride1 = std::size_t(m_width) + 1;
    // Rows go from top to bottom because each one adds to the finished entries of the row above.
    // Over entries 0 2 2 3, the cells 1 0 1 give 0 3 3 5.
    for (int r = r0; r < m_height; ++r) {
        std::uint32_t *above = m_integral.data() + std::size_t(r) * stride1;
        std::uint32_t *here = above + stride1;
        const std::uint8_t *cells = m_occupied.data() + std::size_t(r) * m_width;
        // The row's occupied pixels left of c0, which did not change.
        std::uint32_t run = here[c0] - above[c0];
        for (int c = c0; c < m_width; ++c) {
            run += cells[c];
            here[c + 1] = above[c + 1] + run;
        }
    }
}
