/*
 * Wraps the analysis's filters for whole recordings and for single samples. Offline filtering
 * copies a signal to millivolts, picks a filter instantiation by sample rate and builds a new
 * signal from the output; the base class adds file and series handling around filter(), for which
 * the standard, notch and enhanced variants supply their own. The streaming wrappers each own one
 * filter and push samples through it one by one, and only the enhanced one passes on heart-rate
 * updates.
 */
#include "analysis-interface/PAIFilters.h"

#include <algorithm>
#include <cstring>

#include "interface/KVQUtils.h"
#include "pulsor-ai/filters/EnhancedFilter.h"
#include "pulsor-ai/filters/EnhancedStreamingFilter.h"
#include "pulsor-ai/filters/NotchStreamingFilter.h"
#include "pulsor-ai/filters/OfflineFilter.h"
#include "pulsor-ai/filters/StandardStreamingFilter.h"
#include "recording/ECGFile.h"
#include "recording/ECGSignal.h"

namespace ritmova {

namespace {

// The sample rate is a template argument, so it must be known at compile time; paiOfflineFilter's
// switch turns the run-time rate into one of three instantiations. Samples are wrapped as
// millivolts on the way in and unwrapped through value on the way out.
template <template <zq::SampleRate> class Filter, zq::SampleRate R>
std::vector<double> paiOfflineFilterAt(const std::vector<double>& samples,
                                       zq::MainsFrequency mains) {
  typename Filter<R>::Signal input;
  input.reserve(samples.size());
  for (double v : samples)
    input.push_back(zq::units::mV<double>(v));
  const Filter<R> filter(mains);
  const auto output = filter.filter(input);
  std::vector<double> out;
  out.reserve(output.size());
  for (const auto& v : output)
    out.push_back(v.value);
  return out;
}

template <template <zq::SampleRate> class Filter>
std::shared_ptr<ECGSignal> paiOfflineFilter(const ECGSignal& signal, uint64_t mainsFrequency) {
  std::vector<double> samples(signal.length());
  signal.getMVSamples(samples.data());
  const auto mains = static_cast<zq::MainsFrequency>(static_cast<int>(mainsFrequency));
  std::vector<double> filtered;
  // 4 and 3 are the enumeration values for 600 and 500 Hz; every other value takes the 300 Hz
  // instantiation.
  switch (signal.sampleRate()) {
    case 4:
      filtered = paiOfflineFilterAt<Filter, zq::SampleRate::Hz600>(samples, mains);
      break;
    case 3:
      filtered = paiOfflineFilterAt<Filter, zq::SampleRate::Hz500>(samples, mains);
      break;
    default:
      filtered = paiOfflineFilterAt<Filter, zq::SampleRate::Hz300>(samples, mains);
      break;
  }
  // The new signal keeps the input's rate value but takes its length from the filter's output.
  return ECGSignal::createWithMillivoltSamples(filtered.data(), filtered.size(),
                                               signal.sampleRate());
}

zq::SampleRate paiRate(uint64_t sampleRate) {
  // The number is cast as it stands, so callers pass an enumeration value, not a rate in Hz: 2
  // stands for 300 Hz.
  return static_cast<zq::SampleRate>(static_cast<int>(sampleRate));
}

zq::MainsFrequency paiMains(uint64_t mainsFrequency) {
  return static_cast<zq::MainsFrequency>(static_cast<int>(mainsFrequency));
}

}  // namespace

std::shared_ptr<ECGSignal> PAIOfflineFilter::filter(const ECGSignal& signal) const {
  (void)signal;
  // The base class has no filter of its own; filterTimeSeriesCollection takes null as nothing to
  // add.
  return nullptr;
}

int64_t PAIOfflineFilter::filterEcgFile(ECGFile& file, int ecgDisplayMode, ECGFrame* buffer) const {
  const uint32_t total = file.totalSamples();
  std::vector<ECGFrame> frames(total);
  // The read count, not total, sizes the series, so frames the file did not deliver stay out of
  // the filter.
  const int64_t read = file.readFrames(frames.data(), 0, total);
  const int leads = ECGRecordingSettings::leadCountForECGDisplayMode(ecgDisplayMode);
  auto series = ECGSignal::timeSeriesCollectionFromFrameBuffer(frames.data(), read, leads);
  frames.clear();
  const auto filtered = filterTimeSeriesCollection(series);
  // Requests the whole file from position 0, so the caller's buffer needs room for totalSamples()
  // frames.
  return ECGSignal::readTimeSeriesCollection(filtered, 0, total, buffer);
}

std::vector<std::shared_ptr<ECGSignal>> PAIOfflineFilter::filterTimeSeriesCollection(
    const std::vector<std::shared_ptr<ECGSignal>>& series) const {
  std::vector<std::shared_ptr<ECGSignal>> out;
  for (const auto& s : series) {
    // A null result is skipped, so the output can hold fewer series than the input; with the base
    // class's filter() it is empty.
    if (auto filtered = filter(*s))
      out.push_back(std::move(filtered));
  }
  return out;
}

int64_t PAIOfflineFilter::readOfflineFilteredFrameBuffer(const ECGFrame* source,
                                                         int64_t frameBufferLength,
                                                         int64_t position,
                                                         int64_t length,
                                                         ECGFrame* destination) {
  // A position equal to the buffer length passes this test but gives n = 0 below, so it returns 0
  // as well.
  if (frameBufferLength < position)
    return 0;
  // Clips the request at the end of the source: with 1000 frames, position 900 and length 200, n
  // is 100. A negative length ends in the test below.
  const int64_t n = position + length > frameBufferLength ? frameBufferLength - position : length;
  if (n < 1)
    return 0;
  // The destination is filled from its start, not from position, and needs room for n frames. It
  // must not begin inside the copied source range, since std::copy runs forward.
  std::copy(source + position, source + position + n, destination);
  return n;
}

std::shared_ptr<ECGSignal> PAIStandardOfflineFilter::filter(const ECGSignal& signal) const {
  return paiOfflineFilter<zq::StandardOfflineFilter>(signal, mainsFrequency());
}

std::shared_ptr<ECGSignal> PAINotchOfflineFilter::filter(const ECGSignal& signal) const {
  return paiOfflineFilter<zq::NotchOfflineFilter>(signal, mainsFrequency());
}

std::shared_ptr<ECGSignal> PAIEnhancedOfflineFilter::filter(const ECGSignal& signal) const {
  return paiOfflineFilter<zq::EnhancedOfflineFilter>(signal, mainsFrequency());
}

double PAIStreamingFilter::filterSample(double sample,
                                        std::shared_ptr<PAIHeartRateUpdate>* update) {
  (void)update;
  // Without a subclass the sample passes through unchanged.
  return sample;
}

PAIStandardStreamingFilter::PAIStandardStreamingFilter(uint64_t sampleRate, uint64_t mainsFrequency)
    : filter_(std::make_unique<zq::StandardStreamingFilter>(paiRate(sampleRate),
                                                            paiMains(mainsFrequency))) {}

// The destructor is defined where the filter's complete type is known, as unique_ptr needs for
// deleting it.
PAIStandardStreamingFilter::~PAIStandardStreamingFilter() = default;

double PAIStandardStreamingFilter::filterSample(double sample,
                                                std::shared_ptr<PAIHeartRateUpdate>* update) {
  (void)update;
  // No heart rate comes from this filter, and update keeps whatever the caller had in it.
  return filter_->filterSample(zq::units::mV<double>(sample), nullptr).value;
}

void PAIStandardStreamingFilter::reset() {
  // The filter object is kept rather than rebuilt, so a pointer to it stays valid across a reset.
  filter_->reset();
}

uint64_t PAIStandardStreamingFilter::delay() const {
  return static_cast<uint64_t>(filter_->delay());
}

PAINotchStreamingFilter::PAINotchStreamingFilter(uint64_t sampleRate, uint64_t mainsFrequency)
    : filter_(std::make_unique<zq::NotchStreamingFilter>(paiRate(sampleRate),
                                                         paiMains(mainsFrequency))) {}

PAINotchStreamingFilter::~PAINotchStreamingFilter() = default;

double PAINotchStreamingFilter::filterSample(double sample,
                                             std::shared_ptr<PAIHeartRateUpdate>* update) {
  (void)update;
  // As in the standard variant, update is not written; only the filtered value in millivolts comes
  // back.
  return filter_->filterSample(zq::units::mV<double>(sample), nullptr).value;
}

void PAINotchStreamingFilter::reset() {
  filter_->reset();
}

uint64_t PAINotchStreamingFilter::delay() const {
  return static_cast<uint64_t>(filter_->delay());
}

PAIEnhancedStreamingFilter::PAIEnhancedStreamingFilter(uint64_t sampleRate, uint64_t mainsFrequency)
    : filter_(std::make_unique<zq::EnhancedStreamingFilter>(paiRate(sampleRate),
                                                            paiMains(mainsFrequency))) {}

PAIEnhancedStreamingFilter::~PAIEnhancedStreamingFilter() = default;

double PAIEnhancedStreamingFilter::filterSample(double sample,
                                                std::shared_ptr<PAIHeartRateUpdate>* update) {
  // A local record is handed over on every call, so the filter is driven the same way whether or
  // not the caller wants updates.
  zq::HeartRateUpdate record;
  const double y = filter_->filterSample(zq::units::mV<double>(sample), &record).value;
  // Written only for samples that yield a valid record. In between, the caller's old pointer
  // stays, so a caller must clear it before each call to tell a new update from an earlier one.
  if (update != nullptr && record.valid) {
    *update = std::make_shared<PAIHeartRateUpdate>(static_cast<double>(record.heart_rate),
                                                   static_cast<uint64_t>(record.delay));
  }
  return y;
}

void PAIEnhancedStreamingFilter::reset() {
  filter_->reset();
}

uint64_t PAIEnhancedStreamingFilter::delay() const {
  return static_cast<uint64_t>(filter_->delay());
}

}  // namespace ritmova
