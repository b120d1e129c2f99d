// Coverage by coordinate compression: the rectangles' edges cut the area into cells, and
// the area is covered when every cell lies in some rectangle. A tile grid gives one cell
// per tile, so the test costs about as much as the tiles are many.
#include "WrittenArea.h"

#include <algorithm>
#include <cstddef>

namespace orv::Host {

namespace {

// The sorted, distinct cuts of [low, high) by the rectangles' edges, both ends included.
template <typename Edges>
std::vector<int32_t> Cuts(const std::vector<HostRect32>& rects, int32_t low, int32_t high, Edges edges)
{
    std::vector<int32_t> cuts{low, high};
    for (const HostRect32& rect : rects) {
        const auto [first, last] = edges(rect);
        cuts.push_back(std::clamp(first, low, high));
        cuts.push_back(std::clamp(last, low, high));
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    return cuts;
}

size_t CellOf(const std::vector<int32_t>& cuts, int32_t edge)
{
    return static_cast<size_t>(std::lower_bound(cuts.begin(), cuts.end(), edge) - cuts.begin());
}

} // namespace

void WrittenArea::Add(const HostRect32& rect)
{
    if (rect.top < rect.bottom && rect.left < rect.right)
        _rects.push_back(rect);
}

bool WrittenArea::Covers(const HostRect32& area) const
{
    if (area.top >= area.bottom || area.left >= area.right)
        return true;
    const auto rows = Cuts(_rects, area.top, area.bottom, [](const HostRect32& r) { return std::pair{r.top, r.bottom}; });
    const auto columns = Cuts(_rects, area.left, area.right, [](const HostRect32& r) { return std::pair{r.left, r.right}; });
    const size_t width = columns.size() - 1;
    std::vector<bool> covered((rows.size() - 1) * width, false);
    for (const HostRect32& rect : _rects) {
        const size_t top = CellOf(rows, std::max(rect.top, area.top));
        const size_t bottom = CellOf(rows, std::min(rect.bottom, area.bottom));
        const size_t left = CellOf(columns, std::max(rect.left, area.left));
        const size_t right = CellOf(columns, std::min(rect.right, area.right));
        if (left >= right)
            continue;
        for (size_t row = top; row < bottom; ++row)
            std::fill(covered.begin() + static_cast<std::ptrdiff_t>(row * width + left),
                      covered.begin() + static_cast<std::ptrdiff_t>(row * width + right), true);
    }
    return std::all_of(covered.begin(), covered.end(), [](bool cell) { return cell; });
}

} // namespace orv::Host
