// zq::JKWWriter: writes a recording file, block by block, each block built in one buffer with its
// checksum and written with one write. Calling order: WriteHeader once and first, then any number
// of WriteSamples and WriteAverageBeat, then WriteAnnotations at most once, then Close (or
// destruction). Nothing enforces the order; blocks appear in call order. A failed open leaves the
// stream failed and every later write does nothing; write errors are not reported.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "BeatSeries.h"
#include "ECGEnums.h"
#include "Units.h"

namespace ritmova::zq {

class JKWWriter {
 public:
  // Creates or truncates the file.
  explicit JKWWriter(const std::string& path);
  ~JKWWriter();
  JKWWriter(const JKWWriter&) = delete;
  JKWWriter& operator=(const JKWWriter&) = delete;

  bool is_open() const { return stream_.is_open(); }
  // False once the file could not be created, a write failed or closing it failed.
  bool good() const { return !stream_.fail(); }

  // The file header, the "info" block (each text cut at its field's width) and the "fmt " block
  // (the caller's flags, with 0x02 added for 60 Hz mains). Remembers the rate for "ann ".
  // Always true.
  bool WriteHeader(const std::string& dateRecorded,
                   const std::string& recordingUUID,
                   const std::string& phoneUUID,
                   const std::string& phoneModel,
                   const std::string& recorderSoftware,
                   const std::string& recorderHardware,
                   const std::string& deviceData,
                   char flags,
                   SampleRate sampleRate,
                   MainsFrequency mainsFrequency);
  // The lead's data block; answers 2 × count + 12, or 0 (nothing written) when the lead has no
  // data block or the count does not fit a block (negative, or more than 2^31 - 7 samples).
  int64_t WriteSamples(const units::jkw<int16_t>* samples, int64_t count, ECGLead lead);
  // The same for the lead's average-beat block (leads I and II only).
  int64_t WriteAverageBeat(const units::jkw<int16_t>* samples, int64_t count, ECGLead lead);
  // The "ann " block: the remembered rate in Hz, then the beats in offset order with their file
  // codes. Answers 6 × beats + 16.
  int64_t WriteAnnotations(const BeatSeries& series);
  // A failure to close sets the stream's fail state and is not reported otherwise.
  void Close();

 private:
  int64_t WriteSampleBlock(const char* identifier,
                           const units::jkw<int16_t>* samples,
                           int64_t count);
  void WriteBlock(uint8_t* block, size_t size);

  SampleRate sample_rate_ = SampleRate::Hz300;
  std::ofstream stream_;
};

}  // namespace ritmova::zq
