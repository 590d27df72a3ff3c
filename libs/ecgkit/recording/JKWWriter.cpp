#include "JKWWriter.h"

#include <vector>

#include "core/BeatSeries.h"
#include "core/JKWWriter.h"

namespace ritmova {

namespace {

std::vector<zq::units::jkw<int16_t>> fileUnitSamplesOf(const ECGSignal& signal) {
  std::vector<int16_t> raw(signal.length());
  signal.getJKWSamples(raw.data());
  return std::vector<zq::units::jkw<int16_t>>(raw.begin(), raw.end());
}

zq::ECGLead leadOfWriterValue(uint64_t lead) {
  return static_cast<zq::ECGLead>(static_cast<int>(lead));
}

}  // namespace

JKWWriter::JKWWriter(const std::string& path)
    : jkw_writer_(std::make_unique<zq::JKWWriter>(path)) {}

JKWWriter::~JKWWriter() = default;

bool JKWWriter::writeHeader(const std::string& dateRecorded,
                            const std::string& recordingUUID,
                            const std::string& phoneUUID,
                            const std::string& phoneModel,
                            const std::string& recorderSoftware,
                            const std::string& recorderHardware,
                            const std::string& deviceData,
                            char flags,
                            uint64_t sampleRate,
                            uint64_t mainsFrequency) {
  return jkw_writer_->WriteHeader(
      dateRecorded, recordingUUID, phoneUUID, phoneModel, recorderSoftware, recorderHardware,
      deviceData, flags, static_cast<zq::SampleRate>(static_cast<int>(sampleRate)),
      static_cast<zq::MainsFrequency>(static_cast<int>(mainsFrequency)));
}

bool JKWWriter::isOpen() const {
  return jkw_writer_->is_open();
}

void JKWWriter::close() {
  jkw_writer_->Close();
}

uint64_t JKWWriter::writeSamples(const ECGSignal& signal, uint64_t lead) {
  auto samples = fileUnitSamplesOf(signal);
  return static_cast<uint64_t>(jkw_writer_->WriteSamples(
      samples.data(), static_cast<int64_t>(samples.size()), leadOfWriterValue(lead)));
}

uint64_t JKWWriter::writeAverageBeat(const ECGSignal& signal, uint64_t lead) {
  auto samples = fileUnitSamplesOf(signal);
  return static_cast<uint64_t>(jkw_writer_->WriteAverageBeat(
      samples.data(), static_cast<int64_t>(samples.size()), leadOfWriterValue(lead)));
}

uint64_t JKWWriter::writeAnnotations(const ECGBeatSeries& series) {
  zq::BeatSeries beats;
  for (const ECGBeatAnnotation& beat : series.beatAnnotations())
    beats.Insert(static_cast<uint32_t>(beat.offset),
                 static_cast<zq::BeatType>(static_cast<int>(beat.beatType)));
  return static_cast<uint64_t>(jkw_writer_->WriteAnnotations(beats));
}

}  // namespace ritmova
