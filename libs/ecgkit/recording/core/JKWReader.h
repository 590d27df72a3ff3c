// zq::JKWReader: reads a whole recording file at construction, with one read into one buffer, and
// indexes its blocks; the getters copy samples and annotations out of that buffer on request.
// A bad file never raises: status() tells the outcome.
//   0  read and parsed: a "fmt " block and at least one sample of lead I or II (data or average
//      beat)
//   1  the file cannot be opened or read
//   2  the first 8 bytes are not the magic (also a file shorter than the magic)
//   3  no such lead I or II samples, or no "fmt " block
//   4  a block's stored checksum is neither 0 nor its computed checksum (the walk stops there)
// The first "ecg "..."ecg6", "avg " and "avg2" block of each identifier is used; the last "fmt ",
// "info" and "ann " block. Any version word is accepted. The walk never leaves the file: a block
// whose header, data or checksum would run past the end ends the walk, and it and whatever follows
// are absent; an "info" block shorter than 264 bytes or a "fmt " block shorter than 8 counts as
// absent. Without a "fmt " block the format getters answer 300 Hz, 50 Hz mains, flags 0 and
// resolution 0.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "BeatSeries.h"
#include "ECGEnums.h"
#include "ECGSignalDynamicBase.h"
#include "Units.h"

namespace ritmova::zq {

class JKWReader {
 public:
  explicit JKWReader(const std::string& path);
  JKWReader(const JKWReader&) = delete;
  JKWReader& operator=(const JKWReader&) = delete;

  int status() const { return status_; }
  uint32_t jkw_version() const;
  // The lead data blocks present ("ecg " to "ecg6").
  int num_leads() const;

  SampleRate sample_rate() const;
  MainsFrequency mains_frequency() const;
  char flags() const;
  uint16_t resolution() const;
  bool mains_filtered() const;
  bool baseline_filtered() const;
  bool notch_mains_filtered() const;
  bool enhanced_filtered() const;

  std::string date_recorded() const;
  std::string recording_uuid() const;
  std::string phone_uuid() const;
  std::string phone_model() const;
  std::string recorder_software() const;
  std::string recorder_hardware() const;
  std::string device_data() const;

  int64_t GetECGSampleCount(ECGLead lead) const;
  int64_t GetAverageBeatSampleCount(ECGLead lead) const;
  // Copy the lead's samples into the caller's array of GetECGSampleCount
  // (GetAverageBeatSampleCount) samples; answer how many, 0 when the block is absent.
  int64_t GetECGSamples(units::jkw<int16_t>* samples, ECGLead lead) const;
  int64_t GetAverageBeat(units::jkw<int16_t>* samples, ECGLead lead) const;
  // The lead's samples as a signal at rate R; empty when the file's rate is not R.
  template <SampleRate R>
  signal_type::ECGSignalTypedef<units::jkw<int16_t>, signal_type::dynamic, R> GetECGSamples(
      ECGLead lead) const;

  // (data length - 4) / 6 of the "ann " block; 0 when absent.
  int64_t GetAnnotationCount() const;
  // Inserts every entry as (offset, type of its code) and answers the number of entries; 0 and
  // nothing inserted when there is no "ann " block or it holds no whole entry.
  int64_t GetAnnotations(BeatSeries& series) const;

  // The indexed lead-data or average-beat block of that identifier (a pointer to its identifier
  // inside the buffer), or null.
  const uint8_t* GetDataBlock(const char* identifier) const;

 private:
  void ReadFile(const std::string& path);
  void ParseFile();
  int64_t SampleCountOf(const char* identifier) const;
  int64_t CopySamples(units::jkw<int16_t>* samples, const char* identifier) const;
  std::string InfoField(int index) const;
  uint8_t FlagsByte() const;

  int32_t status_ = 0;
  std::vector<uint8_t> buffer_;
  int64_t buffer_size_ = 0;
  const uint8_t* fmt_block_ = nullptr;
  const uint8_t* info_block_ = nullptr;
  const uint8_t* ann_block_ = nullptr;
  std::map<std::string, const uint8_t*> blocks_;
};

template <SampleRate R>
signal_type::ECGSignalTypedef<units::jkw<int16_t>, signal_type::dynamic, R>
JKWReader::GetECGSamples(ECGLead lead) const {
  signal_type::ECGSignalTypedef<units::jkw<int16_t>, signal_type::dynamic, R> signal;
  if (fmt_block_ == nullptr || sample_rate() != R)
    return signal;
  signal.resize(static_cast<size_t>(GetECGSampleCount(lead)));
  GetECGSamples(signal.data(), lead);
  return signal;
}

}  // namespace ritmova::zq
