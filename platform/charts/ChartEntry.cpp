/*
 * Compares entries by position and attached data; a differing icon alone leaves two entries equal.
 */
#include "platform/charts/ChartEntry.h"

namespace platform::charts {

namespace {

bool sameData(const ChartEntry::Data& a, const ChartEntry::Data& b) {
  if (a.index() != b.index())
    return false;
  if (auto* s = std::get_if<std::string>(&a))
    return *s == std::get<std::string>(b);
  // Only the characters count; attributes are ignored.
  if (auto* t = std::get_if<graphics::AttributedString>(&a))
    return t->string() == std::get<graphics::AttributedString>(b).string();
  if (auto* l = std::get_if<ChartEntry::DataList>(&a)) {
    const auto& other = std::get<ChartEntry::DataList>(b);
    if (l->size() != other.size())
      return false;
    // Two lists each holding one int are equal whatever the numbers, while an int against a double
    // at the same index is not.
    for (size_t i = 0; i < l->size(); ++i)
      if ((*l)[i].type() != other[i].type())
        return false;
  }
  return true;
}

}  // namespace

bool ChartEntry::equalTo(const ChartEntry& other) const {
  return x == other.x && y == other.y && sameData(data, other.data);
}

}  // namespace platform::charts
