// Discrete Fourier transforms on vectors of complex doubles, and a Fourier-domain resampler.
// transform uses the kernel e^(-2*pi*i*jk/n) without scaling; inverseTransform is its true
// inverse (scaled by 1/n). Lengths that are a power of two take the iterative radix-2 route, all
// others the chirp-z (Bluestein) route. Broken arguments raise standard exceptions: a domain error
// "Length is not a power of 2" or "Mismatched lengths", a length error "Vector too large".
#pragma once

#include <complex>
#include <cstddef>
#include <vector>

namespace ritmova::zq {

namespace fft {

using ComplexVector = std::vector<std::complex<double>>;

// Complex numbers with zero imaginary parts.
ComplexVector realToComplex(std::vector<double> x);
// The real parts.
std::vector<double> getRealPart(ComplexVector x);

// The discrete Fourier transform; an empty input gives an empty output.
ComplexVector transform(ComplexVector x);
// Conjugate, transform, conjugate, divide by n.
ComplexVector inverseTransform(ComplexVector x);
// Iterative Cooley-Tukey; the length must be a power of two (1 included).
ComplexVector transformRadix2(ComplexVector x);
// Chirp-z transform through a circular convolution of a power-of-two length; any length >= 1.
ComplexVector transformBluestein(ComplexVector x);
// The circular convolution of two vectors of equal length.
ComplexVector convolve(ComplexVector x, ComplexVector y);

}  // namespace fft

// x resampled to newLength samples in the Fourier domain, keeping the amplitude; an empty x or a
// new length of 0 gives an empty vector.
std::vector<double> resample(std::vector<double> x, size_t newLength);

}  // namespace ritmova::zq
