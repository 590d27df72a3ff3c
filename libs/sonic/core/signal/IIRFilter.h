// IIRFilter: a cascade of second-order sections (BiquadFilter) run over every sample of a block,
// in place; the same block is handed on. BANDPASS_FILTER is the receiver's band-pass: a Butterworth
// design of 14 poles for 44100 Hz with its -3 dB edges at 16475 Hz and 18164 Hz and gain 1 at the
// centre (about 17384 Hz). Section memories live as long as the stage, so a block continues where
// the previous one ended.
#pragma once

#include <vector>

#include "core/util/Array.h"
#include "core/util/stream/AsyncStream.h"

namespace sonolink {

class IIRFilter : public AsyncStream<Array<double>, Array<double>> {
 public:
  // One section's coefficients; the feedback values a1 and a2 carry the sign with which they are
  // added.
  struct BiquadCoef {
    double b0;
    double b1;
    double b2;
    double a1;
    double a2;
  };

  // One section in direct form II.
  class BiquadFilter {
   public:
    explicit BiquadFilter(const BiquadCoef& coef) : coef_(coef) {}
    double filter(double x) {
      w0 = x + coef_.a1 * w1 + coef_.a2 * w2;
      double y = coef_.b0 * w0 + coef_.b1 * w1 + coef_.b2 * w2;
      w2 = w1;
      w1 = w0;
      return y;
    }

    double w0 = 0;
    double w1 = 0;
    double w2 = 0;

   private:
    const BiquadCoef& coef_;
  };

  // The sections use the n rows from coefs on; the table must outlive the stage.
  IIRFilter(const BiquadCoef* coefs, int n);

  int process(Array<double>& in) override;
  const char* TAG() const override { return "IIRFilter"; }

 private:
  std::vector<BiquadFilter> sections;
  int sectionCount;
};

using BiquadFilter = IIRFilter::BiquadFilter;

// The receiver's band-pass, 7 sections applied in this order.
extern const IIRFilter::BiquadCoef BANDPASS_FILTER[7];

}  // namespace sonolink
