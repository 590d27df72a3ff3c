/*
 * Builds a new streaming filter in each call and feeds it the signal in order, so no state passes
 * between signals and filter can be const.
 */
#include "pulsor-ai/filters/OfflineFilter.h"

#include "pulsor-ai/filters/NotchMainsFilter.h"
#include "pulsor-ai/filters/StandardStreamingFilter.h"

namespace ritmova::zq {

template <SampleRate R>
typename StandardOfflineFilter<R>::Signal StandardOfflineFilter<R>::filter(
    const Signal& signal) const {
  StandardStreamingFilter streaming(R, this->mains_frequency);
  Signal out(signal.size());
  // The first output equals the first input, since the fresh filter fills its window with it.
  for (size_t i = 0; i < signal.size(); ++i)
    out[i] = streaming.filterSample(signal[i], nullptr);
  return out;
}

template <SampleRate R>
typename NotchOfflineFilter<R>::Signal NotchOfflineFilter<R>::filter(const Signal& signal) const {
  NotchMainsFilter notch(sampleRateToHz(R), false);
  notch.SetFrequency(static_cast<float>(mainsFrequencyToHz(this->mains_frequency)), false);
  Signal out(signal.size());
  // The notch starts from zero state instead, so a signal with an offset begins with a settling
  // transient.
  for (size_t i = 0; i < signal.size(); ++i)
    out[i] = static_cast<double>(notch.ProcessSample(static_cast<float>(signal[i].value), false));
  return out;
}

// The template bodies live here, so a further rate needs its instantiation in this list as well as
// the extern declaration in the header.
template class StandardOfflineFilter<SampleRate::Hz600>;
template class StandardOfflineFilter<SampleRate::Hz500>;
template class StandardOfflineFilter<SampleRate::Hz300>;
template class NotchOfflineFilter<SampleRate::Hz600>;
template class NotchOfflineFilter<SampleRate::Hz500>;
template class NotchOfflineFilter<SampleRate::Hz300>;

}  // namespace ritmova::zq
