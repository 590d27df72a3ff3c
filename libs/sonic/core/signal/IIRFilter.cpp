/*
 * Runs each sample through a chain of second-order sections and writes the result back over it, so
 * the block handed on is the one that came in.
 */
#include "core/signal/IIRFilter.h"

namespace sonolink {

// The length must agree with the count passed to the constructor: a larger count would read past
// the end, a smaller one would leave sections out.
const IIRFilter::BiquadCoef BANDPASS_FILTER[7] = {
    {0.23022065092967134, 0, -0.23022065092967134, -1.4042811159542652, -0.78427272647385138},
    {0.0625, -0.125, 0.0625, -1.3475148042044334, -0.7921461460211201},
    {0.5, 1, 0.5, -1.4850332843513214, -0.8160921412712614},
    {0.0625, -0.125, 0.0625, -1.3307570600504597, -0.84557207790246247},
    {0.25, 0.5, 0.25, -1.5742483400012495, -0.87663686803299279},
    {0.015625, -0.03125, 0.015625, -1.3647180485324395, -0.94088583451656449},
    {0.125, 0.25, 0.125, -1.6610683349053006, -0.95577653923191264},
};

// A count of 0 or less gives no sections, and samples then pass unchanged.
IIRFilter::IIRFilter(const BiquadCoef* coefs, int n) : sectionCount(n > 0 ? n : 0) {
  sections.reserve(static_cast<size_t>(sectionCount));
  for (int i = 0; i < sectionCount; ++i)
    sections.emplace_back(coefs[i]);
}

int IIRFilter::process(Array<double>& in) {
  double* samples = in.get();
  for (int i = 0; samples && i < in.length; ++i) {
    double y = samples[i];
    for (auto& section : sections)
      y = section.filter(y);
    samples[i] = y;
  }
  return firstCode(putNext(in));
}

}  // namespace sonolink
