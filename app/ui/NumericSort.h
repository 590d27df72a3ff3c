// Numeric text order: texts compared character by character, except that a run of digits is
// compared with the run at the same place in the other text as a number: leading zeros aside, the
// shorter run is the smaller, and runs of one length compare digit by digit. No run is ever read
// into an integer, so runs of any length compare correctly. "M-99" comes before "M-100"; "007"
// and "7" are equal. numericLess is a strict weak ordering, for std::stable_sort.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vantaline {

// Negative, zero or positive as a sorts before, with or after b.
int compareNumeric(std::string_view a, std::string_view b);
bool numericLess(std::string_view a, std::string_view b);

// A stable ascending sort of the items by the numeric order of their keys.
template <class T>
void stableSortByNumericKey(std::vector<T>& items,
                            const std::function<std::string(const T&)>& key) {
  std::vector<std::pair<std::string, T>> keyed;
  keyed.reserve(items.size());
  for (auto& item : items)
    keyed.emplace_back(key(item), std::move(item));
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return numericLess(a.first, b.first); });
  items.clear();
  for (auto& entry : keyed)
    items.push_back(std::move(entry.second));
}

}  // namespace vantaline
