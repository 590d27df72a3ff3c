// The filter interface classes around the analysis's core filters. Offline filters take and
// return whole ECGSignal objects; each call builds its core filter afresh for the signal's rate
// (600 Hz, 500 Hz, any other rate with the 300 Hz constants) and the result keeps the input's
// rate label. Streaming filters own one core filter, take one millivolt sample at a time, and the
// enhanced one hands back a PAIHeartRateUpdate at each new heart rate. The frame-buffer
// operations filter a stored recording's leads for redisplay. Used by one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "recording/ECGFrame.h"

namespace ritmova {

namespace zq {
class StandardStreamingFilter;
class NotchStreamingFilter;
class EnhancedStreamingFilter;
}  // namespace zq
class ECGFile;
class ECGSignal;

class PAIHeartRateUpdate {
 public:
  PAIHeartRateUpdate(double heartRate, uint64_t delay) : heartRate_(heartRate), delay_(delay) {}
  double heartRate() const { return heartRate_; }
  void setHeartRate(double heartRate) { heartRate_ = heartRate; }
  uint64_t delay() const { return delay_; }
  void setDelay(uint64_t delay) { delay_ = delay; }

 private:
  double heartRate_;
  uint64_t delay_;
};

class PAIOfflineFilter {
 public:
  explicit PAIOfflineFilter(uint64_t mainsFrequency = 0) : mainsFrequency_(mainsFrequency) {}
  virtual ~PAIOfflineFilter() = default;

  uint64_t mainsFrequency() const { return mainsFrequency_; }
  void setMainsFrequency(uint64_t mainsFrequency) { mainsFrequency_ = mainsFrequency; }

  // A new filtered signal; null from this base class.
  virtual std::shared_ptr<ECGSignal> filter(const ECGSignal& signal) const;

  // Reads every frame of the file, filters as many leads as the display mode shows (as 300 Hz
  // series in file units) and writes the frames into buffer, which must hold totalSamples()
  // frames. Answers the number of frames written.
  int64_t filterEcgFile(ECGFile& file, int ecgDisplayMode, ECGFrame* buffer) const;
  // filter() of each series, in order; series without a result are left out.
  std::vector<std::shared_ptr<ECGSignal>> filterTimeSeriesCollection(
      const std::vector<std::shared_ptr<ECGSignal>>& series) const;
  // Copies up to length frames of source from position into destination; answers the count.
  static int64_t readOfflineFilteredFrameBuffer(const ECGFrame* source,
                                                int64_t frameBufferLength,
                                                int64_t position,
                                                int64_t length,
                                                ECGFrame* destination);

 private:
  uint64_t mainsFrequency_;
};

// Mains moving average, not delay-compensated.
class PAIStandardOfflineFilter : public PAIOfflineFilter {
 public:
  using PAIOfflineFilter::PAIOfflineFilter;
  std::shared_ptr<ECGSignal> filter(const ECGSignal& signal) const override;
};

// Causal mains notch.
class PAINotchOfflineFilter : public PAIOfflineFilter {
 public:
  using PAIOfflineFilter::PAIOfflineFilter;
  std::shared_ptr<ECGSignal> filter(const ECGSignal& signal) const override;
};

// The enhanced filter, delay-compensated, in whole file units.
class PAIEnhancedOfflineFilter : public PAIOfflineFilter {
 public:
  using PAIOfflineFilter::PAIOfflineFilter;
  std::shared_ptr<ECGSignal> filter(const ECGSignal& signal) const override;
};

class PAIStreamingFilter {
 public:
  virtual ~PAIStreamingFilter() = default;
  // The filtered sample; update, when given, receives an object only at a new heart rate. The
  // base class answers the sample unchanged.
  virtual double filterSample(double sample, std::shared_ptr<PAIHeartRateUpdate>* update);
  virtual void reset() {}
  virtual uint64_t delay() const { return 0; }
};

class PAIStandardStreamingFilter : public PAIStreamingFilter {
 public:
  PAIStandardStreamingFilter(uint64_t sampleRate, uint64_t mainsFrequency);
  ~PAIStandardStreamingFilter() override;
  double filterSample(double sample, std::shared_ptr<PAIHeartRateUpdate>* update) override;
  void reset() override;
  uint64_t delay() const override;
  zq::StandardStreamingFilter* filter() const { return filter_.get(); }

 private:
  std::unique_ptr<zq::StandardStreamingFilter> filter_;
};

class PAINotchStreamingFilter : public PAIStreamingFilter {
 public:
  PAINotchStreamingFilter(uint64_t sampleRate, uint64_t mainsFrequency);
  ~PAINotchStreamingFilter() override;
  double filterSample(double sample, std::shared_ptr<PAIHeartRateUpdate>* update) override;
  void reset() override;
  uint64_t delay() const override;
  zq::NotchStreamingFilter* filter() const { return filter_.get(); }

 private:
  std::unique_ptr<zq::NotchStreamingFilter> filter_;
};

class PAIEnhancedStreamingFilter : public PAIStreamingFilter {
 public:
  PAIEnhancedStreamingFilter(uint64_t sampleRate, uint64_t mainsFrequency);
  ~PAIEnhancedStreamingFilter() override;
  double filterSample(double sample, std::shared_ptr<PAIHeartRateUpdate>* update) override;
  void reset() override;
  uint64_t delay() const override;
  zq::EnhancedStreamingFilter* filter() const { return filter_.get(); }

 private:
  std::unique_ptr<zq::EnhancedStreamingFilter> filter_;
};

}  // namespace ritmova
