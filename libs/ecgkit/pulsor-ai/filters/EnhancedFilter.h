// The enhanced filter: the library's strongest cleaning of an ECG (mains notch, QRS-aware
// baseline removal and smoothing, threshold fit), driven by a QRS detector that tells the stages
// where the beats are.
//
// enhancedFilter filters a whole recording in file units with the delay of the chain compensated:
// output i belongs to input i and the output has the input's length. The detector runs over the
// recording twice, the first pass only to learn its thresholds. A missing sample (32767) is
// skipped and restarts the chain, so the chain's delay before it is left unwritten (0) and the
// delay after it holds values computed from the chain's priming zeros (about 0). Output 0 comes
// from the priming too. Only 600, 500 and 300 Hz are possible; other rates are a FATAL line.
//
// EnhancedOfflineFilter<R> is the same for millivolt signals at R; its outputs are whole file
// units (multiples of 0.0005 mV).
#pragma once

#include <vector>

#include "pulsor-ai/filters/OfflineFilter.h"
#include "recording/core/ECGEnums.h"
#include "recording/core/Units.h"

namespace ritmova::zq {

// An empty recording gives an empty one.
std::vector<units::jkw<double>> enhancedFilter(const std::vector<units::jkw<double>>& samples,
                                               MainsFrequency mains,
                                               SampleRate rate);

template <SampleRate R>
class EnhancedOfflineFilter : public OfflineFilter<R> {
 public:
  using typename OfflineFilter<R>::Signal;
  explicit EnhancedOfflineFilter(MainsFrequency mains) : OfflineFilter<R>(mains) {}
  Signal filter(const Signal& signal) const override;
};

extern template class EnhancedOfflineFilter<SampleRate::Hz600>;
extern template class EnhancedOfflineFilter<SampleRate::Hz500>;
extern template class EnhancedOfflineFilter<SampleRate::Hz300>;

}  // namespace ritmova::zq
