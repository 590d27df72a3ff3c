// The Fourier routines against a direct DFT computed here, inverse round trips, the refusals of
// broken arguments and the resampler on sines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "recording/core/FFT.h"

namespace ritmova::testing::fourier {
namespace {

using Complex = std::complex<double>;
using zq::fft::ComplexVector;

// This is the plain sum by definition, with a negative exponent and no scaling, so the routines
// must use the same sign and leave the forward result undivided. Its cost grows with the square of
// n, which is fine for these short inputs.
ComplexVector directDft(const ComplexVector& x) {
  const size_t n = x.size();
  ComplexVector out(n);
  for (size_t k = 0; k < n; ++k) {
    for (size_t j = 0; j < n; ++j)
      out[k] += x[j] * std::polar(1.0, -2.0 * std::numbers::pi * double(j * k) / double(n));
  }
  return out;
}

// The real and imaginary parts differ and are both in use, so swapped parts or a wrong sign would
// show. The values are fixed, so each run sees the same input.
ComplexVector someSignal(size_t n) {
  ComplexVector x;
  for (size_t i = 0; i < n; ++i)
    x.emplace_back(std::sin(0.7 * double(i)) + 0.25 * double(i % 3), std::cos(1.3 * double(i)));
  return x;
}

void expectClose(const ComplexVector& actual, const ComplexVector& expected, double relative) {
  ASSERT_EQ(actual.size(), expected.size());
  double scale = 0;
  // The tolerance is relative to the largest expected value, but the scale is at least 1, so an
  // expected vector of zeros still allows for rounding.
  for (const Complex& e : expected)
    scale = std::max(scale, std::abs(e));
  for (size_t i = 0; i < actual.size(); ++i)
    EXPECT_LE(std::abs(actual[i] - expected[i]), relative * std::max(scale, 1.0)) << i;
}

TEST(EcgFourier, TransformEqualsTheDirectDft) {
  // The lengths cover a single value, powers of two, even lengths that are none, and the prime 13.
  for (size_t n : {1u, 2u, 6u, 8u, 13u, 100u}) {
    SCOPED_TRACE(n);
    ComplexVector x = someSignal(n);
    expectClose(zq::fft::transform(x), directDft(x), 1e-9);
  }
  // Bluestein's method is called directly with a power of two, so it is checked at a length the
  // radix-2 routine could also take.
  expectClose(zq::fft::transformBluestein(someSignal(8)), directDft(someSignal(8)), 1e-9);
  EXPECT_TRUE(zq::fft::transform({}).empty());
  EXPECT_TRUE(zq::fft::inverseTransform({}).empty());
}

TEST(EcgFourier, InverseAfterTransformReturnsTheInput) {
  for (size_t n : {1u, 2u, 3u, 8u, 100u}) {
    SCOPED_TRACE(n);
    ComplexVector x = someSignal(n);
    // The forward transform is unscaled, so the division by n has to happen in the inverse for the
    // input to return at its own size.
    expectClose(zq::fft::inverseTransform(zq::fft::transform(x)), x, 1e-9);
  }
}

TEST(EcgFourier, ConvolveIsCircular) {
  ComplexVector x = {1, 2, 3, 4, 5};
  ComplexVector y = {0, 1, 0, 0, 0};  // a shift by one
  // The 5 pushed out at the end comes back at the front; a linear convolution would have given a
  // longer result.
  expectClose(zq::fft::convolve(x, y), {5, 1, 2, 3, 4}, 1e-12);
}

TEST(EcgFourier, BrokenArgumentsAreRefused) {
  try {
    zq::fft::transformRadix2(ComplexVector(6));
    FAIL() << "no exception";
  } catch (const std::domain_error& e) {
    EXPECT_STREQ(e.what(), "Length is not a power of 2");
  }
  // The radix-2 routine refuses an empty input, while transform above answers it with an empty
  // vector.
  EXPECT_THROW(zq::fft::transformRadix2({}), std::domain_error);
  try {
    zq::fft::convolve(ComplexVector(4), ComplexVector(5));
    FAIL() << "no exception";
  } catch (const std::domain_error& e) {
    EXPECT_STREQ(e.what(), "Mismatched lengths");
  }
}

TEST(EcgFourier, RealAndComplexConvert) {
  ComplexVector complex = zq::fft::realToComplex({1.5, -2.0});
  EXPECT_THAT(complex, ::testing::ElementsAre(Complex(1.5, 0), Complex(-2.0, 0)));
  EXPECT_THAT(zq::fft::getRealPart({Complex(3, 4), Complex(-1, 9)}),
              ::testing::ElementsAre(3.0, -1.0));
}

// The test uses a whole number of periods, so the end joins the start without a step and a Fourier
// resampler can reproduce the sine almost exactly.
std::vector<double> sine(size_t n, double periods, double amplitude) {
  std::vector<double> out(n);
  for (size_t i = 0; i < n; ++i)
    out[i] = amplitude * std::sin(2.0 * std::numbers::pi * periods * double(i) / double(n));
  return out;
}

TEST(EcgResample, KeepsPeriodsAndAmplitude) {
  struct Case {
    size_t from;
    size_t to;
  };
  // The pairs halve, double and keep the length; 601 to 250 has no whole ratio and goes from an
  // odd to an even length.
  for (Case c : {Case{600, 300}, Case{300, 600}, Case{600, 600}, Case{601, 250}}) {
    SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
    std::vector<double> out = zq::resample(sine(c.from, 5, 1.5), c.to);
    std::vector<double> expected = sine(c.to, 5, 1.5);
    ASSERT_EQ(out.size(), c.to);
    for (size_t i = 0; i < c.to; ++i)
      EXPECT_NEAR(out[i], expected[i], 1e-6) << i;
  }
}

TEST(EcgResample, EmptyInputOrLengthGivesEmpty) {
  EXPECT_TRUE(zq::resample({}, 10).empty());
  EXPECT_TRUE(zq::resample({1.0, 2.0}, 0).empty());
  // One sample is a constant signal. Each also passes on an empty vector, so the size is checked
  // separately.
  EXPECT_THAT(zq::resample({4.0}, 3), ::testing::Each(::testing::DoubleNear(4.0, 1e-12)));
  EXPECT_EQ(zq::resample({4.0}, 3).size(), 3u);
}

}  // namespace
}  // namespace ritmova::testing::fourier
