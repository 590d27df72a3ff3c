// JKWReader: the object interface's reader of recording files, over one core zq::JKWReader that
// reads the whole file when the reader is made. Leads are zq::ECGLead values (1 lead I ... 6 lead
// aVF); samples come out as ECGSignal objects in file units at the file's sample rate.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ECGBeatSeries.h"
#include "ECGSignal.h"
#include "JKWError.h"

namespace ritmova {

namespace zq {
class JKWReader;
}

class JKWReader {
 public:
  // initWithContentsOfFile:
  explicit JKWReader(const std::string& path);
  ~JKWReader();
  JKWReader(const JKWReader&) = delete;
  JKWReader& operator=(const JKWReader&) = delete;

  // The status is 0.
  bool readSucceeded() const;
  // An error in "JKWErrorDomain" whose code is the status, for status 0 too.
  platform::Error readStatus() const;
  uint64_t jkwVersion() const;
  uint64_t numLeads() const;

  uint64_t getECGSampleCount(uint64_t lead) const;
  uint64_t getAverageBeatSampleCount(uint64_t lead) const;
  // The lead's samples in file units at the reader's sample rate; empty when the block is absent.
  std::shared_ptr<ECGSignal> getECGSamples(uint64_t lead) const;
  std::shared_ptr<ECGSignal> getAverageBeat(uint64_t lead) const;
  uint64_t annotationCount() const;
  // The beats of the "ann " block in offset order, with their mapped types.
  ECGBeatSeries annotations() const;

  uint64_t mainsFrequency() const;
  uint64_t sampleRate() const;
  uint64_t resolution() const;
  char flags() const;
  bool mainsFiltered() const;
  bool baselineFiltered() const;
  bool notchMainsFiltered() const;
  bool enhancedFiltered() const;

  std::string dateRecorded() const;
  std::string recordingUUID() const;
  std::string phoneUUID() const;
  std::string phoneModel() const;
  std::string recorderSoftware() const;
  std::string recorderHardware() const;
  std::string deviceData() const;

 private:
  std::unique_ptr<zq::JKWReader> jkw_reader_;
};

}  // namespace ritmova
