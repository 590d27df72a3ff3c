// Small numeric helpers of the analysis: the median of a sequence, the sample standard deviation
// and the trapezoidal integral of a single-precision array, equality within machine epsilon, and
// the checked conversion of a floating value to an int. Stateless; no failure.
#pragma once

#include <Eigen/Core>
#include <vector>

namespace ritmova::zq {

// 0 for an empty sequence; the middle value, or the mean of the two middle values.
template <typename T>
T findMedian(std::vector<T> values);
extern template float findMedian<float>(std::vector<float> values);

// Sqrt(sum (x - mean)^2 / (n - 1)) in single precision; 0 with fewer than two values.
float standardDeviation(const Eigen::ArrayXf& values);
// Sum of 0.5 (y[i] + y[i+1]) with unit spacing; 0 with fewer than two values.
float trapz(const Eigen::ArrayXf& values);

// |a - b| below 2^-23 for floats, 2^-52 for doubles.
bool floatsEqual(float a, float b);
bool floatsEqual(double a, double b);

// Stores value truncated toward zero in *out and answers true when it is a number within the
// range of int; answers false and stores nothing for NaN, an infinity or a value beyond the range.
bool intFromFloating(double value, int* out);

}  // namespace ritmova::zq
