/*
 * Each sample is appended as a record, and later calls fill that record in as it ages: the visual
 * results when it is V steps back, the fit's output at V + F. At 600 Hz that is 820 and 1040.
 */
#include "pulsor-ai/filters/RealtimeFilter.h"

namespace ritmova::zq {

RealtimeFilter::RealtimeFilter(int sampleRateHz)
    : config(sampleRateHz),
      notch(sampleRateHz, true),
      visual(config),
      fit(config),
      samples(2 * (visual.getDelay() + fit.delay())) {
  for (int i = 0; i < 2 * delay(); ++i)
    processSample(0.0, false);
}

FilterSample RealtimeFilter::processSample(double sample, bool reset) {
  const double x = reset ? 0.0 : sample;
  const float notched = notch.ProcessSample(static_cast<float>(x), reset);
  FilterSample record;
  record.raw = x;
  record.notched = notched;
  samples.appendSample(record);

  const auto [first, second] = visual.processSample(notched, reset);
  const int V = visual.getDelay();
  bool qrs = false;
  if (samples.size() > V) {
    FilterSample& delayed = samples.getSample(V);
    delayed.baseline_removed = first;
    delayed.smoothed = second;
    // The beat flag is read at this one moment, so at 600 Hz a beat must be reported while less
    // than 820 samples back to reach the fit.
    qrs = delayed.qrs;
  }
  const float y =
      fit.processSample(static_cast<float>(second), static_cast<float>(first), qrs, reset);
  const int F = fit.delay();
  if (samples.size() > V + F)
    samples.getSample(V + F).output = y;

  // Old records go only after every stage has seen the reset; the nested calls pass false, so the
  // recursion is one level deep.
  if (reset) {
    samples.clear();
    for (int i = 0; i < 2 * (V + F); ++i)
      processSample(0.0, false);
  }
  return samples.size() > V + F ? samples.getSample(V + F) : FilterSample{};
}

void RealtimeFilter::detectedQRS(int sampleIndex) {
  // A negative index would reach a slot outside the delay line's history.
  if (sampleIndex < 0 || sampleIndex >= samples.size())
    return;
  visual.detectedQRS(sampleIndex);
  samples.getSample(sampleIndex).qrs = true;
}

void RealtimeFilter::setMainsFrequency(float hz) {
  // This clears the notch's state too, so its output has to settle again.
  notch.SetFrequency(hz, true);
}

}  // namespace ritmova::zq
