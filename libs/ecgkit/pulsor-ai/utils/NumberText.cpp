/*
 * Formats numbers as text independently of the global locale's separators.
 */
#include "pulsor-ai/utils/NumberText.h"

#include <cstdio>
#include <ios>
#include <locale>
#include <sstream>

namespace ritmova::zq {

std::string itos(int value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%d", value);
  return std::string(buffer);
}

// Rounds to the given decimals and keeps trailing zeros: 2.5 with 2 decimals gives 2.50, and
// 3.14159 gives 3.14.
std::string ftos(double value, int decimals) {
  std::ostringstream stream;
  stream.imbue(std::locale::classic());
  stream.setf(std::ios::fixed, std::ios::floatfield);
  stream.precision(decimals);
  stream << value;
  return stream.str();
}

std::string ftos(float value, int decimals) {
  // Widening is exact: the float's own value is printed.
  return ftos(static_cast<double>(value), decimals);
}

}  // namespace ritmova::zq
