/*
 * Computes medians, spread, integrals, tolerant comparisons and a checked int conversion, each
 * function working on its arguments alone.
 */
#include "pulsor-ai/utils/NumericHelpers.h"

#include <algorithm>
#include <cmath>

namespace ritmova::zq {

template <typename T>
T findMedian(std::vector<T> values) {
  if (values.empty())
    return T(0);
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  if (n % 2 == 1)
    return values[n / 2];
  return (values[n / 2 - 1] + values[n / 2]) * T(0.5);
}

// The template's body is visible only here, so another element type needs its own instantiation
// line.
template float findMedian<float>(std::vector<float> values);

float standardDeviation(const Eigen::ArrayXf& values) {
  const Eigen::Index n = values.size();
  if (n < 2)
    return 0.0f;
  float sum = 0.0f;
  for (Eigen::Index i = 0; i < n; ++i)
    sum += values[i];
  const float mean = sum / static_cast<float>(n);
  float squares = 0.0f;
  for (Eigen::Index i = 0; i < n; ++i)
    squares += (values[i] - mean) * (values[i] - mean);
  return std::sqrt(squares / static_cast<float>(n - 1));
}

float trapz(const Eigen::ArrayXf& values) {
  float sum = 0.0f;
  // For 1, 3, 5 the sum is 2 + 4 = 6.
  for (Eigen::Index i = 0; i + 1 < values.size(); ++i)
    sum += 0.5f * (values[i] + values[i + 1]);
  return sum;
}

// The bound is absolute, not scaled to the size of the values.
bool floatsEqual(float a, float b) {
  return std::fabs(a - b) < 1.1920929e-07f;
}

bool floatsEqual(double a, double b) {
  return std::fabs(a - b) < 2.220446049250313e-16;
}

// NaN fails both comparisons, so the negated test refuses it; 2147483647.9 passes and becomes
// 2147483647.
bool intFromFloating(double value, int* out) {
  // Every int is exact in a double; truncation keeps (-2^31 - 1, 2^31) inside the range.
  if (!(value > -2147483649.0 && value < 2147483648.0))
    return false;
  *out = static_cast<int>(value);
  return true;
}

}  // namespace ritmova::zq
