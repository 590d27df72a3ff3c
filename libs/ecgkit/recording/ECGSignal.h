// ECGSignal: an immutable ECG signal of the kit's object interface, a class cluster over two
// concrete kinds: ECGSignalJKW holds 16-bit samples in recording-file units, ECGSignalMV double
// samples in millivolts. The samples are copied in when a signal is made. Every signal answers
// its length and its sample rate (a zq::SampleRate value), hands out its samples in millivolts,
// resamples to another rate (the result is always in millivolts) and answers one sample as a
// number. Only a signal in file units hands out file-unit samples: a millivolt signal refuses
// the implicit conversion with NSInternalInconsistencyException. A kind that does not override
// an operation of the base raises the same exception, naming the operation.
//
// The time-series operations turn six-lead frame buffers into collections of signals (index 0
// lead I, 1 lead II, 2 to 5 leads III, aVR, aVL, aVF) and back, for the offline filter. Such
// series carry file-unit values unconverted in a millivolt signal at rate 2 (300 Hz).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ECGFrame.h"
#include "platform/foundation/Value.h"

namespace ritmova {

class ECGSignal {
 public:
  virtual ~ECGSignal() = default;

  // initWithMillivoltSamples:length:sampleRate: → an ECGSignalMV with a copy of the samples.
  static std::shared_ptr<ECGSignal> createWithMillivoltSamples(const double* samples,
                                                               uint64_t length,
                                                               uint64_t sampleRate);
  // initWithJKWSamples:length:sampleRate: → an ECGSignalJKW with a copy of the samples.
  static std::shared_ptr<ECGSignal> createWithJKWSamples(const int16_t* samples,
                                                         uint64_t length,
                                                         uint64_t sampleRate);

  virtual uint64_t length() const { return 0; }
  virtual uint64_t sampleRate() const { return 0; }
  // Writes length() doubles in millivolts; the caller supplies the room.
  virtual void getMVSamples(double* samples) const;
  // Writes length() 16-bit samples in file units; the caller supplies the room.
  virtual void getJKWSamples(int16_t* samples) const;
  // A millivolt signal of length × new rate / own rate samples (integer division) at the rate.
  virtual std::shared_ptr<ECGSignal> resampleTo(uint64_t sampleRate) const;
  // The index-th sample as a number (16-bit integer or double); an index at or past length()
  // raises NSRangeException.
  virtual platform::Value objectAtIndexedSubscript(uint64_t index) const;

  // Lead I always; lead II with at least 2 leads; leads III to aVF as well with at least 6. Each
  // series holds the frames' values of its lead as doubles, unconverted, at rate 2.
  static std::vector<std::shared_ptr<ECGSignal>> timeSeriesCollectionFromFrameBuffer(
      const ECGFrame* frameBuffer,
      int64_t frameBufferLength,
      int64_t numberOfLeads);
  // One such series of zeros.
  static std::shared_ptr<ECGSignal> timeSeriesWithLength(int64_t length);
  // Writes min(length, lead I length - position) frames from the position (0 when the position
  // lies past lead I) and answers their count. Each value becomes the low 16 bits of its integer
  // part; NaN, infinities and values beyond the 64-bit range become JKW_INT_NULL, as do the slots
  // of leads the collection lacks. An empty collection is reported through ZQAssert and gives 0.
  static int64_t readTimeSeriesCollection(const std::vector<std::shared_ptr<ECGSignal>>& collection,
                                          int64_t position,
                                          int64_t length,
                                          ECGFrame* frameBuffer);

 protected:
  ECGSignal() = default;
};

class ECGSignalJKW : public ECGSignal {
 public:
  ECGSignalJKW(const int16_t* samples, uint64_t length, uint64_t sampleRate);

  uint64_t length() const override { return signalData_.size(); }
  uint64_t sampleRate() const override { return sampleRate_; }
  // Each sample × 0.0005.
  void getMVSamples(double* samples) const override;
  void getJKWSamples(int16_t* samples) const override;
  // Converted to millivolts, then resampled as a millivolt signal.
  std::shared_ptr<ECGSignal> resampleTo(uint64_t sampleRate) const override;
  platform::Value objectAtIndexedSubscript(uint64_t index) const override;

 private:
  std::vector<int16_t> signalData_;
  uint64_t sampleRate_;
};

class ECGSignalMV : public ECGSignal {
 public:
  ECGSignalMV(const double* samples, uint64_t length, uint64_t sampleRate);
  ECGSignalMV(std::vector<double> samples, uint64_t sampleRate);

  uint64_t length() const override { return signalData_.size(); }
  uint64_t sampleRate() const override { return sampleRate_; }
  void getMVSamples(double* samples) const override;
  // Refused: "Implicit conversion from double-precision to short int not allowed in
  // getJKWSamples:."
  void getJKWSamples(int16_t* samples) const override;
  std::shared_ptr<ECGSignal> resampleTo(uint64_t sampleRate) const override;
  platform::Value objectAtIndexedSubscript(uint64_t index) const override;

 private:
  std::vector<double> signalData_;
  uint64_t sampleRate_;
};

}  // namespace ritmova
