// What the window filters share: the selector that picks the filtered field of an element, and the
// sliding window of the latest raw values.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

namespace sonolink {

// Returns a reference to the double field of an element that a filter reads and rewrites, such as
// &SignalSet::amplitude.
template <typename T>
using FieldSelector = std::function<double&(T&)>;

namespace windowfilter {

// Appends v and drops the oldest values while more than size remain.
inline void push(std::deque<double>& window, size_t size, double v) {
  window.push_back(v);
  while (window.size() > size)
    window.pop_front();
}

// sorted(values)[k]: the value that would stand at index k if values were sorted ascending.
// values is reordered.
inline double orderStatistic(std::vector<double>& values, size_t k) {
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
  return values[k];
}

}  // namespace windowfilter

}  // namespace sonolink
