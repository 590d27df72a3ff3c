// DiaryGridLayout: how the diary grids lay out chosen entries: the standard (catalogue) entries
// three to a row, one section per row, then one section holding every free-text entry. Positions
// that fall outside the counts answer nothing.
#pragma once

#include <cstddef>
#include <optional>

namespace vantaline {

struct DiaryGridLayout {
  size_t standardCount = 0;
  size_t freeTextCount = 0;

  // A position in the grid: which list and where in it.
  struct Entry {
    bool freeText = false;
    size_t index = 0;
    bool operator==(const Entry&) const = default;
  };

  size_t standardSections() const { return standardCount / 3 + (standardCount % 3 ? 1 : 0); }
  size_t numberOfSections() const { return standardSections() + (freeTextCount > 0 ? 1 : 0); }
  bool isFreeTextSection(size_t section) const {
    return freeTextCount > 0 && section == standardSections();
  }
  size_t numberOfItems(size_t section) const {
    if (isFreeTextSection(section))
      return freeTextCount;
    if (section >= standardSections())
      return 0;
    if (section + 1 == standardSections() && standardCount % 3)
      return standardCount % 3;
    return 3;
  }
  std::optional<Entry> entry(size_t section, size_t row) const {
    if (row >= numberOfItems(section))
      return std::nullopt;
    if (isFreeTextSection(section))
      return Entry{true, row};
    return Entry{false, section * 3 + row};
  }
};

}  // namespace vantaline
