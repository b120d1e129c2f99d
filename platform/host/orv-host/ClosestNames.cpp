// Edit distances between names, one row of the table at a time.
#include "ClosestNames.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace orv::Host {

namespace {

// Ranks candidate names by edit distance to a typed one. The distance keeps a single table row,
// overwritten for each letter of a; ClosestNames then filters, sorts and cuts the list.
size_t EditDistance(const std::string& a, const std::string& b)
{
    const auto same = [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    };
    std::vector<size_t> row(b.size() + 1);
    // Turning an empty string into the first j letters of b takes j insertions.
    std::iota(row.begin(), row.end(), size_t{0});
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            // For "ab" against "b" the row goes from 0 1 to 1 1, then 2 1: distance 1.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

std::vector<std::string> ClosestNames(const std::string& name, const std::vector<std::string>& candidates,
                                      size_t count, size_t maxDistance)
{
    std::vector<std::pair<size_t, std::string>> near;
    for (const std::string& candidate : candidates) {
        if (const size_t distance = EditDistance(name, candidate); distance <= maxDistance)
            near.emplace_back(distance, candidate);
    }
    // Compares distances only; comparing whole pairs would order ties alphabetically.
    std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (size_t i = 0; i < near.size() && i < count; ++i)
        names.push_back(near[i].second);
    return names;
}

} // namespace orv::Host
