/*
 * Computes Fourier transforms on vectors passed by value and builds a spectrum-based resampler on
 * them. transform picks the route: a power-of-two length goes straight to the radix-2 butterflies,
 * another length is rewritten as a circular convolution. That convolution is padded to a power of
 * two and calls transform again, so the nesting ends there. No state is kept between calls.
 */
#include "FFT.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace ritmova::zq {
namespace fft {
namespace fftdetail {

ComplexVector complexConjugate(ComplexVector x) {
  for (auto& value : x)
    value = std::conj(value);
  return x;
}

// Mirrors the lowest width bits: with width 3, 6 (110) becomes 3 (011).
size_t reverseBits(size_t value, int width) {
  size_t result = 0;
  for (int i = 0; i < width; ++i, value >>= 1)
    result = (result << 1) | (value & 1u);
  return result;
}

}  // namespace fftdetail

ComplexVector realToComplex(std::vector<double> x) {
  ComplexVector out;
  out.reserve(x.size());
  for (double value : x)
    out.emplace_back(value, 0.0);
  return out;
}

std::vector<double> getRealPart(ComplexVector x) {
  std::vector<double> out;
  out.reserve(x.size());
  for (const auto& value : x)
    out.push_back(value.real());
  return out;
}

ComplexVector transform(ComplexVector x) {
  size_t n = x.size();
  if (n == 0)
    return x;
  if ((n & (n - 1)) == 0)
    return transformRadix2(std::move(x));
  return transformBluestein(std::move(x));
}

ComplexVector inverseTransform(ComplexVector x) {
  ComplexVector out =
      fftdetail::complexConjugate(transform(fftdetail::complexConjugate(std::move(x))));
  const double n = static_cast<double>(out.size());
  for (auto& value : out)
    value /= n;
  return out;
}

ComplexVector transformRadix2(ComplexVector x) {
  size_t n = x.size();
  int levels = 0;
  for (size_t temp = n; temp > 1; temp >>= 1)
    ++levels;
  // For n = 6 the loop counts 2 levels and 1 << 2 is 4, so the length is refused; n = 1 gives 0
  // levels and comes back unchanged.
  if (n == 0 || (static_cast<size_t>(1) << levels) != n)
    throw std::domain_error("Length is not a power of 2");

  ComplexVector twiddles;
  twiddles.reserve(n / 2);
  for (size_t k = 0; k < n / 2; ++k)
    twiddles.push_back(
        std::polar(1.0, -2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n)));

  for (size_t k = 0; k < n; ++k) {
    size_t reversed = fftdetail::reverseBits(k, levels);
    // Swapping only from the smaller index handles each pair once; a second swap would undo the
    // first.
    if (k < reversed)
      std::swap(x[k], x[reversed]);
  }

  for (size_t size = 2; size <= n; size *= 2) {
    size_t half = size / 2;
    size_t step = n / size;
    for (size_t i = 0; i < n; i += size) {
      for (size_t j = i, k = 0; j < i + half; ++j, k += step) {
        std::complex<double> t = x[j + half] * twiddles[k];
        x[j + half] = x[j] - t;
        x[j] += t;
      }
    }
  }
  return x;
}

ComplexVector transformBluestein(ComplexVector x) {
  size_t n = x.size();
  size_t m = 1;
  // Ends with m above 2n (n = 3 gives 8), so the two ends of b filled below cannot overlap and
  // wrap-around stays clear of the first n results.
  while (m / 2 <= n) {
    if (m > std::numeric_limits<size_t>::max() / 2)
      throw std::length_error("Vector too large");
    m *= 2;
  }

  ComplexVector chirp;
  chirp.reserve(n);
  const uint64_t modulus = static_cast<uint64_t>(n) * 2;
  for (size_t k = 0; k < n; ++k) {
    // The chirp repeats when k * k grows by 2n, so the remainder gives the same factor from a
    // small, more precise angle: n = 5, k = 4 turns 16 into 6.
    uint64_t square = static_cast<uint64_t>(k) * k % modulus;
    chirp.push_back(
        std::polar(1.0, -std::numbers::pi * static_cast<double>(square) / static_cast<double>(n)));
  }

  ComplexVector a(m);
  for (size_t k = 0; k < n; ++k)
    a[k] = x[k] * chirp[k];
  ComplexVector b(m);
  if (n > 0)
    b[0] = chirp[0];
  // Negative lags wrap to the end of the circular buffer, hence the mirrored copy.
  for (size_t k = 1; k < n; ++k)
    b[k] = b[m - k] = std::conj(chirp[k]);

  ComplexVector d = convolve(std::move(a), std::move(b));
  ComplexVector out;
  out.reserve(n);
  for (size_t k = 0; k < n; ++k)
    out.push_back(d[k] * chirp[k]);
  return out;
}

ComplexVector convolve(ComplexVector x, ComplexVector y) {
  if (x.size() != y.size())
    throw std::domain_error("Mismatched lengths");
  x = transform(std::move(x));
  y = transform(std::move(y));
  for (size_t i = 0; i < x.size(); ++i)
    x[i] *= y[i];
  return inverseTransform(std::move(x));
}

}  // namespace fft

std::vector<double> resample(std::vector<double> x, size_t newLength) {
  const size_t n = x.size();
  const size_t m = newLength;
  if (n == 0 || m == 0)
    return {};

  fft::ComplexVector spectrum = fft::transform(fft::realToComplex(std::move(x)));
  fft::ComplexVector resampled(m);
  const size_t k = std::min(n, m);
  const size_t h = k / 2;

  for (size_t i = 0; i <= h; ++i)
    resampled[i] = spectrum[i];
  const size_t top = k - h - 1;
  for (size_t i = 0; i < top; ++i)
    resampled[m - k + h + 1 + i] = spectrum[n - k + h + 1 + i];

  // An even k has one bin at half its length that stands for both signs of that frequency.
  // Shrinking 8 to 4 adds bin 6 to bin 2; growing 4 to 8 halves bin 2 and copies it to bin 6,
  // which keeps the result real.
  if (k % 2 == 0) {
    if (m < n) {
      resampled[m - h] += spectrum[n - h];
    } else if (m > n) {
      resampled[h] *= 0.5;
      resampled[m - h] = resampled[h];
    }
  }

  fft::ComplexVector signal = fft::inverseTransform(std::move(resampled));
  // The inverse divides by m although the forward sum ran over n samples: four ones resampled to 8
  // would come out as 0.5 without this factor 2.
  const double scale = static_cast<double>(m) / static_cast<double>(n);
  for (auto& value : signal)
    value *= scale;
  return fft::getRealPart(std::move(signal));
}

}  // namespace ritmova::zq
