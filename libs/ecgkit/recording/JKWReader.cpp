#include "JKWReader.h"

#include <vector>

#include "core/BeatSeries.h"
#include "core/JKWReader.h"

namespace ritmova {

namespace {

zq::ECGLead leadOfWrapperValue(uint64_t lead) {
  return static_cast<zq::ECGLead>(static_cast<int>(lead));
}

std::shared_ptr<ECGSignal> signalOfFileSamples(const std::vector<zq::units::jkw<int16_t>>& samples,
                                               uint64_t sampleRate) {
  std::vector<int16_t> raw(samples.begin(), samples.end());
  return ECGSignal::createWithJKWSamples(raw.data(), raw.size(), sampleRate);
}

}  // namespace

JKWReader::JKWReader(const std::string& path)
    : jkw_reader_(std::make_unique<zq::JKWReader>(path)) {}

JKWReader::~JKWReader() = default;

bool JKWReader::readSucceeded() const {
  return jkw_reader_->status() == 0;
}

platform::Error JKWReader::readStatus() const {
  return JKWError::errorWithCode(static_cast<uint64_t>(jkw_reader_->status()));
}

uint64_t JKWReader::jkwVersion() const {
  return jkw_reader_->jkw_version();
}

uint64_t JKWReader::numLeads() const {
  return static_cast<uint64_t>(jkw_reader_->num_leads());
}

uint64_t JKWReader::getECGSampleCount(uint64_t lead) const {
  return static_cast<uint64_t>(jkw_reader_->GetECGSampleCount(leadOfWrapperValue(lead)));
}

uint64_t JKWReader::getAverageBeatSampleCount(uint64_t lead) const {
  return static_cast<uint64_t>(jkw_reader_->GetAverageBeatSampleCount(leadOfWrapperValue(lead)));
}

std::shared_ptr<ECGSignal> JKWReader::getECGSamples(uint64_t lead) const {
  std::vector<zq::units::jkw<int16_t>> samples(getECGSampleCount(lead));
  jkw_reader_->GetECGSamples(samples.data(), leadOfWrapperValue(lead));
  return signalOfFileSamples(samples, sampleRate());
}

std::shared_ptr<ECGSignal> JKWReader::getAverageBeat(uint64_t lead) const {
  std::vector<zq::units::jkw<int16_t>> samples(getAverageBeatSampleCount(lead));
  jkw_reader_->GetAverageBeat(samples.data(), leadOfWrapperValue(lead));
  return signalOfFileSamples(samples, sampleRate());
}

uint64_t JKWReader::annotationCount() const {
  return static_cast<uint64_t>(jkw_reader_->GetAnnotationCount());
}

ECGBeatSeries JKWReader::annotations() const {
  zq::BeatSeries series;
  jkw_reader_->GetAnnotations(series);
  std::vector<ECGBeatAnnotation> beats;
  beats.reserve(series.size());
  for (const zq::BeatAnnotation& beat : series)
    beats.emplace_back(beat.offset, static_cast<uint64_t>(static_cast<int>(beat.type)));
  return ECGBeatSeries(beats);
}

uint64_t JKWReader::mainsFrequency() const {
  return static_cast<uint64_t>(static_cast<int>(jkw_reader_->mains_frequency()));
}

uint64_t JKWReader::sampleRate() const {
  return static_cast<uint64_t>(static_cast<int>(jkw_reader_->sample_rate()));
}

uint64_t JKWReader::resolution() const {
  return jkw_reader_->resolution();
}

char JKWReader::flags() const {
  return jkw_reader_->flags();
}

bool JKWReader::mainsFiltered() const {
  return jkw_reader_->mains_filtered();
}

bool JKWReader::baselineFiltered() const {
  return jkw_reader_->baseline_filtered();
}

bool JKWReader::notchMainsFiltered() const {
  return jkw_reader_->notch_mains_filtered();
}

bool JKWReader::enhancedFiltered() const {
  return jkw_reader_->enhanced_filtered();
}

std::string JKWReader::dateRecorded() const {
  return jkw_reader_->date_recorded();
}

std::string JKWReader::recordingUUID() const {
  return jkw_reader_->recording_uuid();
}

std::string JKWReader::phoneUUID() const {
  return jkw_reader_->phone_uuid();
}

std::string JKWReader::phoneModel() const {
  return jkw_reader_->phone_model();
}

std::string JKWReader::recorderSoftware() const {
  return jkw_reader_->recorder_software();
}

std::string JKWReader::recorderHardware() const {
  return jkw_reader_->recorder_hardware();
}

std::string JKWReader::deviceData() const {
  return jkw_reader_->device_data();
}

}  // namespace ritmova
