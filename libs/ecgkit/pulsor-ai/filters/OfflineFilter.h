// OfflineFilter<R>: a filter applied to a whole millivolt signal at the sample rate R (600, 500
// or 300 Hz), returning a new signal of the same length and rate; StandardOfflineFilter and
// NotchOfflineFilter run a fresh mains moving average or mains notch over it. Neither compensates
// its delay: output i is the filter's answer to input i.
#pragma once

#include "recording/core/ECGEnums.h"
#include "recording/core/ECGSignalDynamicBase.h"
#include "recording/core/Units.h"

namespace ritmova::zq {

template <SampleRate R>
class OfflineFilter {
 public:
  using Signal = ECGSignalDynamicBase<units::mV<double>, R>;

  explicit OfflineFilter(MainsFrequency mains) : mains_frequency(mains) {}
  virtual ~OfflineFilter() = default;
  virtual Signal filter(const Signal& signal) const = 0;

 protected:
  MainsFrequency mains_frequency;
};

template <SampleRate R>
class StandardOfflineFilter : public OfflineFilter<R> {
 public:
  using typename OfflineFilter<R>::Signal;
  explicit StandardOfflineFilter(MainsFrequency mains) : OfflineFilter<R>(mains) {}
  Signal filter(const Signal& signal) const override;
};

template <SampleRate R>
class NotchOfflineFilter : public OfflineFilter<R> {
 public:
  using typename OfflineFilter<R>::Signal;
  explicit NotchOfflineFilter(MainsFrequency mains) : OfflineFilter<R>(mains) {}
  Signal filter(const Signal& signal) const override;
};

extern template class StandardOfflineFilter<SampleRate::Hz600>;
extern template class StandardOfflineFilter<SampleRate::Hz500>;
extern template class StandardOfflineFilter<SampleRate::Hz300>;
extern template class NotchOfflineFilter<SampleRate::Hz600>;
extern template class NotchOfflineFilter<SampleRate::Hz500>;
extern template class NotchOfflineFilter<SampleRate::Hz300>;

}  // namespace ritmova::zq
