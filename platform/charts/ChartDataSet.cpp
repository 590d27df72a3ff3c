/*
 * Keeps the entries of one series with their cached bounds and answers lookups by x. Each change
 * to the list made here ends in calcMinMax, but an entry whose values are edited in place needs
 * another call to it. The lookups by x are binary searches that rely on ascending order: addEntry
 * preserves it, while the constructor and setEntries take the list as given, so it must arrive
 * sorted and without nulls.
 */
#include "platform/charts/ChartDataSet.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::charts {

namespace {
const graphics::Color kDefaultColor = graphics::Color::rgba(140 / 255.0, 234 / 255.0, 1);
}

// Starts with one colour because color() takes its index modulo the list's size, which must not be
// 0.
ChartDataSet::ChartDataSet(std::vector<EntryPtr> entries, std::string label)
    : label(std::move(label)), colors{kDefaultColor}, entries_(std::move(entries)) {
  calcMinMax();
}

void ChartDataSet::setEntries(std::vector<EntryPtr> entries) {
  entries_ = std::move(entries);
  calcMinMax();
}

void ChartDataSet::addEntry(EntryPtr entry) {
  if (!entry)
    return;
  // Keeps ascending x: an entry goes after every entry at or before its x.
  auto at = std::upper_bound(entries_.begin(), entries_.end(), entry->x,
                             [](double x, const EntryPtr& e) { return x < e->x; });
  // Later entries move up one index: adding x 2 to 1, 2, 3 puts it at index 2, so indices obtained
  // earlier may now name another entry.
  entries_.insert(at, std::move(entry));
  calcMinMax();
}

bool ChartDataSet::removeEntry(const ChartEntry* entry) {
  int i = entryIndex(entry);
  if (i < 0)
    return false;
  entries_.erase(entries_.begin() + i);
  calcMinMax();
  return true;
}

void ChartDataSet::clear() {
  entries_.clear();
  calcMinMax();
}

int ChartDataSet::entryIndex(const ChartEntry* entry) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].get() == entry)
      return int(i);
  return -1;
}

void ChartDataSet::calcMinMax() {
  if (entries_.empty()) {
    xMin_ = xMax_ = yMin_ = yMax_ = 0;
    return;
  }
  xMin_ = yMin_ = std::numeric_limits<double>::max();
  xMax_ = yMax_ = std::numeric_limits<double>::lowest();
  for (const auto& e : entries_) {
    xMin_ = std::min(xMin_, e->x);
    xMax_ = std::max(xMax_, e->x);
    yMin_ = std::min(yMin_, e->y);
    yMax_ = std::max(yMax_, e->y);
  }
}

int ChartDataSet::entryIndex(double x, double closestToY, Rounding rounding) const {
  if (entries_.empty() || std::isnan(x))
    return -1;
  auto lower = std::lower_bound(entries_.begin(), entries_.end(), x,
                                [](const EntryPtr& e, double v) { return e->x < v; });
  size_t i;
  if (lower != entries_.end() && (*lower)->x == x) {
    i = size_t(lower - entries_.begin());
  } else {
    // No entry at x: the one after (up), before (down) or nearer.
    size_t after = size_t(lower - entries_.begin());
    bool hasAfter = after < entries_.size();
    bool hasBefore = after > 0;
    if (rounding == Rounding::up) {
      if (!hasAfter)
        return -1;
      i = after;
    } else if (rounding == Rounding::down) {
      if (!hasBefore)
        return -1;
      i = after - 1;
    } else if (!hasAfter) {
      // The set is not empty, so with nothing after x there must be an entry before it.
      i = after - 1;
    } else if (!hasBefore) {
      i = after;
    } else {
      // A tie goes to the earlier entry: for x 3 between 2 and 4, 1 < 1 is false.
      i = (entries_[after]->x - x) < (x - entries_[after - 1]->x) ? after : after - 1;
    }
    // The first of the entries that share that x.
    double at = entries_[i]->x;
    // after - 1 is the last of a run of equal x, and the search for the closest y only moves
    // forward from i, so it has to begin at the run's first entry.
    while (i > 0 && entries_[i - 1]->x == at)
      --i;
  }
  if (std::isnan(closestToY))
    return int(i);
  double at = entries_[i]->x;
  size_t best = i;
  // The strict comparison keeps the earlier entry at equal distance. With y 10, 20 and 30 at one
  // x, closestToY 24 picks 20 (distance 4 against 6).
  for (size_t j = i; j < entries_.size() && entries_[j]->x == at; ++j)
    if (std::abs(entries_[j]->y - closestToY) < std::abs(entries_[best]->y - closestToY))
      best = j;
  return int(best);
}

EntryPtr ChartDataSet::entryForXValue(double x, double closestToY, Rounding rounding) const {
  int i = entryIndex(x, closestToY, rounding);
  return i < 0 ? nullptr : entries_[size_t(i)];
}

std::vector<EntryPtr> ChartDataSet::entriesForXValue(double x) const {
  std::vector<EntryPtr> out;
  auto lower = std::lower_bound(entries_.begin(), entries_.end(), x,
                                [](const EntryPtr& e, double v) { return e->x < v; });
  for (; lower != entries_.end() && (*lower)->x == x; ++lower)
    out.push_back(*lower);
  return out;
}

std::optional<std::pair<size_t, size_t>> ChartDataSet::indexRange(double from,
                                                                  double to,
                                                                  size_t neighbours) const {
  auto first = std::lower_bound(entries_.begin(), entries_.end(), from,
                                [](const EntryPtr& e, double v) { return e->x < v; });
  auto end = std::upper_bound(entries_.begin(), entries_.end(), to,
                              [](double v, const EntryPtr& e) { return v < e->x; });
  size_t a = size_t(first - entries_.begin());
  size_t b = size_t(end - entries_.begin());
  // Widening comes before the empty check, so a window that falls between two entries still yields
  // its neighbours. For x 0, 1, 2, 3 and the window 1.2 to 1.8, a and b are both 2: without
  // neighbours the result is nullopt, with one it is indices 1 to 2. Comparing before subtracting
  // keeps the unsigned index from wrapping below 0.
  if (neighbours > 0) {
    a = a > neighbours ? a - neighbours : 0;
    b = std::min(entries_.size(), b + neighbours);
  }
  if (a >= b)
    return std::nullopt;
  return std::make_pair(a, b - 1);
}

LineDataSet::LineDataSet(std::vector<EntryPtr> entries, std::string label)
    : ChartDataSet(std::move(entries), std::move(label)) {}

BarDataSet::BarDataSet(std::vector<EntryPtr> entries, std::string label)
    : ChartDataSet(std::move(entries), std::move(label)) {
  // Assigned in the body because a base class member cannot be named in this constructor's
  // initialiser list; it replaces the base's default highlight colour.
  highlightColor = graphics::Color::black();
}

}  // namespace platform::charts
