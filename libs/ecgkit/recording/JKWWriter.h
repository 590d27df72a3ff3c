// JKWWriter: the object interface's writer of recording files, over one core zq::JKWWriter. Only
// signals in file units can be written: a millivolt signal refuses the conversion
// (NSInternalInconsistencyException). Leads are zq::ECGLead values.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ECGBeatSeries.h"
#include "ECGSignal.h"

namespace ritmova {

namespace zq {
class JKWWriter;
}

class JKWWriter {
 public:
  // initWithFile: creates or truncates the file.
  explicit JKWWriter(const std::string& path);
  ~JKWWriter();
  JKWWriter(const JKWWriter&) = delete;
  JKWWriter& operator=(const JKWWriter&) = delete;

  // writeHeader:recordingUUID:phoneUUID:phoneModel:recorderSoftware:recorderHardware:deviceData:
  // flags:sampleRate:mainsFrequency: → always true.
  bool writeHeader(const std::string& dateRecorded,
                   const std::string& recordingUUID,
                   const std::string& phoneUUID,
                   const std::string& phoneModel,
                   const std::string& recorderSoftware,
                   const std::string& recorderHardware,
                   const std::string& deviceData,
                   char flags,
                   uint64_t sampleRate,
                   uint64_t mainsFrequency);
  bool isOpen() const;
  void close();
  // Bytes written: 2 × samples + 12, or 0 for a lead without a block.
  uint64_t writeSamples(const ECGSignal& signal, uint64_t lead);
  uint64_t writeAverageBeat(const ECGSignal& signal, uint64_t lead);
  // Bytes written: 6 × beats + 16.
  uint64_t writeAnnotations(const ECGBeatSeries& series);

 private:
  std::unique_ptr<zq::JKWWriter> jkw_writer_;
};

}  // namespace ritmova
