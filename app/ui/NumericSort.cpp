#include "ui/NumericSort.h"

namespace vantaline {
namespace numericsort {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The end of the digit run that starts at `from`.
size_t runEnd(std::string_view text, size_t from) {
  while (from < text.size() && isDigit(text[from]))
    ++from;
  return from;
}

std::string_view withoutLeadingZeros(std::string_view run) {
  size_t first = 0;
  while (first + 1 < run.size() && run[first] == '0')
    ++first;
  return run.substr(first);
}

int compareRuns(std::string_view a, std::string_view b) {
  a = withoutLeadingZeros(a);
  b = withoutLeadingZeros(b);
  if (a.size() != b.size())
    return a.size() < b.size() ? -1 : 1;
  const int order = a.compare(b);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

}  // namespace numericsort

int compareNumeric(std::string_view a, std::string_view b) {
  namespace ns = numericsort;
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (ns::isDigit(a[i]) && ns::isDigit(b[j])) {
      const size_t endA = ns::runEnd(a, i);
      const size_t endB = ns::runEnd(b, j);
      if (int order = ns::compareRuns(a.substr(i, endA - i), b.substr(j, endB - j)); order != 0)
        return order;
      i = endA;
      j = endB;
      continue;
    }
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[j]);
    if (ca != cb)
      return ca < cb ? -1 : 1;
    ++i;
    ++j;
  }
  const bool aLeft = i < a.size();
  const bool bLeft = j < b.size();
  if (aLeft == bLeft)
    return 0;
  return aLeft ? 1 : -1;
}

bool numericLess(std::string_view a, std::string_view b) {
  return compareNumeric(a, b) < 0;
}

}  // namespace vantaline
