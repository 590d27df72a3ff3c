// Small numeric helpers of the analysis: the median of a sequence, the sample standard deviation
// and the trapezoidal integral of a single-precision array, and equality within machine epsilon.
// Stateless; no failure.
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

}  // namespace ritmova::zq
