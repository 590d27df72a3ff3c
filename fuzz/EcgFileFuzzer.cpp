// One libFuzzer target for one of the ECG kit's recording-file readers, chosen by ECG_FUZZ_TARGET
// at build time (JKWReader: the core reader the analysis uses; ECGFile: the older reader of the
// trace views). Each input is a whole recording file, kept in memory (a memfd opened by its
// /proc path, so the readers open it like any file). Besides the sanitizer's checks, the harness
// traps when a result breaks what the reader promises: a known status, counts and offsets that
// lie inside the file, texts no longer than their fields, frames no more than asked for.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "recording/ECGFile.h"
#include "recording/core/BeatSeries.h"
#include "recording/core/JKWFormat.h"
#include "recording/core/JKWReader.h"

// The readers' checks live outside an anonymous namespace: each target calls only one of them.
namespace ritmova::ecgfuzz {

using JKWReader = zq::JKWReader;
using ritmova::ECGFile;

void check(bool condition) {
  if (!condition)
    __builtin_trap();
}

// The input as a file: its path, rewritten for every input.
class InputFile {
 public:
  InputFile() : fd_(::memfd_create("ecgfuzz", 0)) {
    check(fd_ >= 0);
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  const std::string& write(const uint8_t* data, size_t size) {
    check(::ftruncate(fd_, 0) == 0);
    size_t done = 0;
    while (done < size) {
      ssize_t n = ::pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
      check(n > 0);
      done += static_cast<size_t>(n);
    }
    return path_;
  }

 private:
  int fd_;
  std::string path_;
};

void fuzz(JKWReader*, const std::string& path, size_t size) {
  JKWReader reader(path);
  const int status = reader.status();
  check(status >= 0 && status <= 4);
  if (size < 8)
    check(status == 2);
  int64_t sampleBytes = 0;
  for (int lead = 0; lead <= 12; ++lead) {
    const auto ecgLead = static_cast<zq::ECGLead>(lead);
    std::vector<zq::units::jkw<int16_t>> samples(
        static_cast<size_t>(reader.GetECGSampleCount(ecgLead)));
    check(reader.GetECGSamples(samples.data(), ecgLead) == static_cast<int64_t>(samples.size()));
    std::vector<zq::units::jkw<int16_t>> average(
        static_cast<size_t>(reader.GetAverageBeatSampleCount(ecgLead)));
    check(reader.GetAverageBeat(average.data(), ecgLead) == static_cast<int64_t>(average.size()));
    sampleBytes += 2 * static_cast<int64_t>(samples.size() + average.size());
  }
  check(sampleBytes <= static_cast<int64_t>(size));
  check(reader.num_leads() >= 0 && reader.num_leads() <= 6);
  zq::BeatSeries beats;
  const int64_t entries = reader.GetAnnotations(beats);
  check(entries == 0 || entries == reader.GetAnnotationCount());
  check(static_cast<int64_t>(beats.size()) <= entries);
  check(6 * reader.GetAnnotationCount() <= static_cast<int64_t>(size));
  check(reader.date_recorded().size() <= 32 && reader.recording_uuid().size() <= 40 &&
        reader.phone_uuid().size() <= 44 && reader.phone_model().size() <= 32 &&
        reader.recorder_software().size() <= 32 && reader.recorder_hardware().size() <= 32 &&
        reader.device_data().size() <= 52);
  (void)reader.jkw_version();
  (void)reader.sample_rate();
  (void)reader.mains_frequency();
  (void)reader.flags();
  (void)reader.resolution();
  (void)reader.enhanced_filtered();
  auto at300 = reader.GetECGSamples<zq::SampleRate::Hz300>(zq::ECGLead::LeadI);
  auto at600 = reader.GetECGSamples<zq::SampleRate::Hz600>(zq::ECGLead::LeadII);
  check(at300.empty() || at600.empty());
}

void fuzz(ECGFile*, const std::string& path, size_t size) {
  ECGFile file;
  if (!file.open(path)) {
    check(file.hFile() == nullptr);
    return;
  }
  check(size >= 12 && file.fileVersion() != 0);
  uint32_t longest = 0;
  for (int lead = 0; lead < 6; ++lead) {
    const uint64_t total = file.totalSamplesForLead(lead);
    check(total == 0 || file.offsetForLead(lead) + 2 * total <= size);
    longest = std::max<uint32_t>(longest, static_cast<uint32_t>(total));
  }
  check(6u * file.getNumberOfBeats() <= size);
  std::vector<ECGFrame> frames(longest + 1);
  const int64_t got = file.readFrames(frames.data(), 0, frames.size());
  check(got >= 0 && got <= static_cast<int64_t>(longest));
  if (longest > 2)
    check(file.readFrames(frames.data(), longest - 2, 1) <= 1);
  std::vector<int16_t> samples(longest + 1);
  for (int lead = 0; lead < 6; ++lead)
    check(file.readSamples(samples.data(), 1, samples.size(), lead) <=
          static_cast<int64_t>(file.totalSamplesForLead(lead)));
  for (uint32_t i = 0; i < file.getNumberOfBeats(); ++i) {
    (void)file.getBeatSample(i);
    (void)file.getBeatType(i);
  }
  (void)file.calcAverageHR();
  check(file.recordingUUID()->size() <= 40 && file.iso8601DateRecordedString()->size() <= 32);
  const uint32_t beats = file.getNumberOfBeats();
  file.saveBeatDetection(7, 1);
  file.writeBeatDetections();
  file.close();
  ECGFile again;
  check(again.open(path));
  check(again.getNumberOfBeats() == 0 || again.getNumberOfBeats() >= beats);
}

}  // namespace ritmova::ecgfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ritmova::ecgfuzz;
  static InputFile* input = new InputFile();
  const std::string& path = input->write(data, size);
  fuzz(static_cast<ritmova::ecgfuzz::ECG_FUZZ_TARGET*>(nullptr), path, size);
  return 0;
}
