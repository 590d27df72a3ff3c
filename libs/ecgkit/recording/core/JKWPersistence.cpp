/*
 * Buffers lead samples in memory while audio goes straight to a WAV writer, then turns the buffers
 * into a plain and an enhanced recording file. FinishRecording selects the sample rate at run time
 * and hands over to SaveRecordingsToJKW, which detects beats, filters, derives the other leads and
 * writes both files. StartRecording has to run before that, as its time text goes into the
 * headers. File names and UUID change together in GenerateFilenames, and a path emptied by
 * ReportFailedFile marks a file that could not be written.
 */
#include "recording/core/JKWPersistence.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>

#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "pulsor-ai/beat-detector/QRSDet.h"
#include "pulsor-ai/filters/EnhancedFilter.h"
#include "pulsor-ai/filters/MainsFilter.h"
#include "pulsor-ai/utils/Log.h"
#include "recording/core/BeatSeries.h"
#include "recording/core/DerivedLeads.h"
#include "recording/core/ECGSignalDynamicBase.h"
#include "recording/core/JKWWriter.h"

namespace ritmova::zq {

namespace jkw_persistence_detail {

using Samples = std::vector<units::jkw<int16_t>>;

// Reads errno as it stands, so callers clear it before the operation and call this before anything
// else can change it.
std::string errnoText() {
  return errno != 0 ? std::strerror(errno) : "write failed";
}

// The filter works on millivolts in double precision, so samples are converted on the way in and
// scaled back to file units on the way out.
template <SampleRate R>
Samples runEnhancedFilter(const Samples& lead, MainsFrequency mains) {
  ECGSignalDynamicBase<units::mV<double>, R> millivolts;
  millivolts.reserve(lead.size());
  for (const auto& sample : lead)
    millivolts.push_back(units::mV<double>(units::jkw<double>(sample.value)));
  const auto filtered = EnhancedOfflineFilter<R>(mains).filter(millivolts);
  Samples out;
  out.reserve(filtered.size());
  for (const auto& value : filtered) {
    const double fileUnits = value.value * units::kJKWPerMillivolt;
    out.emplace_back(static_cast<int16_t>(units::sampleFromDouble<int>(fileUnits)));
  }
  return out;
}

// Finds beats in two passes over the lead. The first feeds up to 30 seconds (9000 samples at 300
// Hz) to the detector and ignores its answers; the second starts again at sample 0 with the same
// detector, whose state carries over, and records the beats.
template <SampleRate R>
BeatSeries detectBeats(const Samples& lead, MainsFrequency mains) {
  BeatSeries beats;
  const int64_t n = static_cast<int64_t>(lead.size());
  if (n == 0)
    return beats;
  constexpr int rate = R == SampleRate::Hz600 ? 600 : 300;
  MainsFilter mainsFilter;
  mainsFilter.setConfiguration(mainsFrequencyToHz(mains), rate);
  auto detector = std::make_unique<QRSDet>();
  // Filters as a side effect, so it must be called once per sample in ascending order. Index 0
  // passes 1 as the second argument, which happens at the start of both passes.
  const auto valueAt = [&](int64_t i) {
    const double filtered = mainsFilter.filterSample(lead[i].value, i == 0 ? 1 : 0);
    return units::sampleFromDouble<int>(filtered) / 10;
  };
  const int64_t learning = std::min<int64_t>(30 * rate, n);
  for (int64_t i = 0; i < learning; ++i)
    detector->detect(valueAt(i), i == 0 ? 1 : 0);
  int v = 0;
  const int64_t delay = mainsFilter.getDelay();
  // Runs half a second past the end, repeating the last value, so that beats reported late are
  // still collected.
  for (int64_t i = 0; i < n + rate / 2; ++i) {
    if (i < n)
      v = valueAt(i);
    const int e = detector->detect(v, 0);
    if (e >= 1) {
      // A positive result e counts back from the current step, and the filter delay is taken off
      // twice: i = 1000, e = 60 and a delay of 10 place the beat at 920.
      const int64_t p = i - e - 2 * delay;
      // Keeps at least 7 samples before the beat and 6 after it within the lead.
      if (p >= 7 && p < n - 6)
        beats.Insert(static_cast<uint32_t>(p), BeatType::n);
    }
  }
  return beats;
}

std::mutex& uuidMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace jkw_persistence_detail

std::string JKWPersistence::NewUUIDString() {
  static std::random_device device;
  static std::uniform_int_distribution<uint64_t> distribution;
  uint64_t high = 0;
  uint64_t low = 0;
  {
    // The random device and distribution are shared by all callers, so both draws happen under the
    // lock.
    std::lock_guard<std::mutex> lock(jkw_persistence_detail::uuidMutex());
    high = distribution(device);
    low = distribution(device);
  }
  // Sets the version digit to 4 and, in the next line, the top two bits of the low half to binary
  // 10. A low group of 0xABCD in high becomes 0x4BCD, and the fourth text group starts with 8, 9,
  // a or b.
  high = (high & ~0xF000ull) | 0x4000ull;
  low = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
  // Holds 32 hex digits, 4 hyphens and the terminating zero.
  char text[37];
  std::snprintf(text, sizeof text, "%08llx-%04llx-%04llx-%04llx-%012llx",
                static_cast<unsigned long long>(high >> 32),
                static_cast<unsigned long long>((high >> 16) & 0xFFFF),
                static_cast<unsigned long long>(high & 0xFFFF),
                static_cast<unsigned long long>(low >> 48),
                static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
  return text;
}

JKWPersistence::JKWPersistence(const RecordingSettings& settings,
                               const std::string& basePath,
                               const std::string& phoneUUID,
                               const std::string& phoneModel,
                               const std::string& softwareVersion,
                               const std::string& recorderHardware,
                               const std::string& deviceData)
    : base_path_(basePath),
      phone_uuid_(phoneUUID),
      phone_model_(phoneModel),
      software_version_(softwareVersion),
      recorder_hardware_(recorderHardware),
      device_data_(deviceData),
      sample_rate_(settings.sample_rate),
      mains_frequency_(settings.mains_frequency),
      record_audio_(settings.record_audio),
      audio_sample_rate_(settings.audio_sample_rate),
      dual_lead_(settings.record_lead_ii) {
  GenerateFilenames();
}

// The paths still name the source's files while the UUID is new; InvertRecording calls
// GenerateFilenames to bring them into line. Sample buffers and the audio writer start out empty.
JKWPersistence::JKWPersistence(const JKWPersistence& other)
    : Persistence(),
      base_path_(other.base_path_),
      ecg_path_(other.ecg_path_),
      enhanced_path_(other.enhanced_path_),
      audio_path_(other.audio_path_),
      start_time_(other.start_time_),
      recording_uuid_(NewUUIDString()),
      phone_uuid_(other.phone_uuid_),
      phone_model_(other.phone_model_),
      software_version_(other.software_version_),
      recorder_hardware_(other.recorder_hardware_),
      device_data_(other.device_data_),
      sample_rate_(other.sample_rate_),
      mains_frequency_(other.mains_frequency_),
      record_audio_(other.record_audio_),
      audio_sample_rate_(other.audio_sample_rate_),
      dual_lead_(other.dual_lead_) {}

JKWPersistence::~JKWPersistence() = default;

void JKWPersistence::GenerateFilenames() {
  recording_uuid_ = NewUUIDString();
  ecg_path_ = base_path_ + "/ecg-" + recording_uuid_ + ".jkw";
  enhanced_path_ = base_path_ + "/ecg-enhanced-" + recording_uuid_ + ".jkw";
  // Without audio the path stays empty.
  if (record_audio_)
    audio_path_ = base_path_ + "/ecg-" + recording_uuid_ + ".wav";
}

void JKWPersistence::StartRecording() {
  platform::DateFormatter formatter;
  // A fixed locale keeps the date text independent of the user's regional settings.
  formatter.setLocale(platform::Locale("en_US_POSIX"));
  formatter.setTimeZone(platform::TimeZone::current());
  formatter.setDateFormat("yyyy-MM-dd'T'HH:mm:ssZ");
  start_time_ = formatter.string(platform::Date::now());
}

void JKWPersistence::RecordFrame(const ECGFrame& frame) {
  lead_i_.emplace_back(frame.lead_i);
  if (dual_lead_)
    lead_ii_.emplace_back(frame.lead_ii);
}

void JKWPersistence::DiscardFrames(unsigned int count) {
  // Limiting the count keeps the unsigned subtraction from wrapping: discarding 500 of 300 samples
  // removes 300.
  const size_t m = std::min<size_t>(count, lead_i_.size());
  lead_i_.resize(lead_i_.size() - m);
  if (dual_lead_)
    lead_ii_.resize(lead_ii_.size() >= m ? lead_ii_.size() - m : 0);
}

void JKWPersistence::RecordAudio(float sample) {
  if (!record_audio_)
    return;
  // The file is created with the first sample, so a recording that receives no audio leaves none.
  // The writer is kept even if opening fails, so later samples do not try to open it again.
  if (!wav_writer_) {
    wav_writer_ = std::make_unique<WavFileWriter>();
    if (!wav_writer_->Open(audio_path_, audio_sample_rate_))
      ReportFailedFile(audio_path_, jkw_persistence_detail::errnoText());
  }
  wav_writer_->WriteSample(sample);
}

// Clears the caller's path, which the location getters then return as an empty text. A second
// report for the same file returns at once, so a failure is logged only once.
void JKWPersistence::ReportFailedFile(std::string& path, const std::string& reason) const {
  if (path.empty())
    return;
  std::remove(path.c_str());
  if (global_log_level <= ERROR)
    Log(ERROR).stream() << "Could not write the recording file " << path << ": " << reason;
  path.clear();
}

template <SampleRate R>
void JKWPersistence::SaveRecordingsToJKW() {
  using namespace jkw_persistence_detail;
  const BeatSeries beats = detectBeats<R>(lead_i_, mains_frequency_);
  const Samples enhancedI = runEnhancedFilter<R>(lead_i_, mains_frequency_);
  const bool writeLeads = sample_rate_ == R;

  errno = 0;
  JKWWriter a(ecg_path_);
  a.WriteHeader(start_time_, recording_uuid_, phone_uuid_, phone_model_, software_version_,
                recorder_hardware_, device_data_, 0x10, sample_rate_, mains_frequency_);
  // Saved right away because later calls may overwrite errno.
  const int aErrno = a.good() ? 0 : errno;
  if (writeLeads)
    a.WriteSamples(lead_i_.data(), static_cast<int64_t>(lead_i_.size()), ECGLead::LeadI);

  errno = 0;
  JKWWriter b(enhanced_path_);
  // Differs from the first header only in 0x50 instead of 0x10, which adds the bit of
  // JKW_FLAG_ENHANCED_FILTERED.
  b.WriteHeader(start_time_, recording_uuid_, phone_uuid_, phone_model_, software_version_,
                recorder_hardware_, device_data_, 0x50, sample_rate_, mains_frequency_);
  const int bErrno = b.good() ? 0 : errno;
  if (writeLeads)
    b.WriteSamples(enhancedI.data(), static_cast<int64_t>(enhancedI.size()), ECGLead::LeadI);

  if (dual_lead_ && writeLeads) {
    const Samples enhancedII = runEnhancedFilter<R>(lead_ii_, mains_frequency_);
    a.WriteSamples(lead_ii_.data(), static_cast<int64_t>(lead_ii_.size()), ECGLead::LeadII);
    b.WriteSamples(enhancedII.data(), static_cast<int64_t>(enhancedII.size()), ECGLead::LeadII);
    for (ECGLead lead : {ECGLead::LeadIII, ECGLead::LeadAVR, ECGLead::LeadAVL, ECGLead::LeadAVF}) {
      const Samples derived = DerivedLeads::computeFromLeads(lead_i_, lead_ii_, lead);
      a.WriteSamples(derived.data(), static_cast<int64_t>(derived.size()), lead);
      const Samples enhancedDerived = DerivedLeads::computeFromLeads(enhancedI, enhancedII, lead);
      b.WriteSamples(enhancedDerived.data(), static_cast<int64_t>(enhancedDerived.size()), lead);
    }
  }

  a.WriteAnnotations(beats);
  a.Close();
  const int aCloseErrno = errno;
  b.WriteAnnotations(beats);
  b.Close();
  const int bCloseErrno = errno;
  // The earlier error wins, since a failure while opening explains the ones that follow; with
  // neither code set, a general text is used.
  const auto reason = [](int first, int later) {
    const int code = first != 0 ? first : later;
    return std::string(code != 0 ? std::strerror(code) : "write failed");
  };
  if (!a.good())
    ReportFailedFile(ecg_path_, reason(aErrno, aCloseErrno));
  if (!b.good())
    ReportFailedFile(enhanced_path_, reason(bErrno, bCloseErrno));
}

// The sample buffers are left filled, so InvertRecording can still use them afterwards.
void JKWPersistence::FinishRecording() {
  if (sample_rate_ == SampleRate::Hz600)
    SaveRecordingsToJKW<SampleRate::Hz600>();
  else
    SaveRecordingsToJKW<SampleRate::Hz300>();
  if (record_audio_ && wav_writer_) {
    errno = 0;
    const bool wasGood = wav_writer_->good();
    // Close stands first in the condition so that it also runs when an earlier write has failed.
    if (!wav_writer_->Close() || !wasGood)
      ReportFailedFile(audio_path_, jkw_persistence_detail::errnoText());
  }
}

void JKWPersistence::DiscardRecording() {
  lead_i_.clear();
  lead_ii_.clear();
  if (record_audio_ && wav_writer_) {
    wav_writer_->Close();
    if (!audio_path_.empty())
      std::remove(audio_path_.c_str());
    // Dropping the writer lets the next RecordAudio open a file under the new name.
    // GenerateFilenames comes last because the old path is needed for the deletion.
    wav_writer_.reset();
  }
  GenerateFilenames();
}

// Corrects for exchanged arm electrodes by recomputing the leads and saving them anew, with beats
// detected again on the negated lead I. This object's members stay unchanged, although its files
// are removed or renamed.
std::unique_ptr<Persistence> JKWPersistence::InvertRecording() const {
  auto copy = std::make_unique<JKWPersistence>(*this);
  // Must precede the save, or the copy would write over this recording's files.
  copy->GenerateFilenames();
  copy->lead_i_.reserve(lead_i_.size());
  for (const auto& sample : lead_i_)
    copy->lead_i_.emplace_back(static_cast<int16_t>(-sample.value));
  if (dual_lead_) {
    copy->lead_ii_.reserve(lead_i_.size());
    for (size_t n = 0; n < lead_i_.size(); ++n) {
      const int16_t ii = n < lead_ii_.size() ? lead_ii_[n].value : int16_t{0};
      // Lead III is II minus I, so I = 300 and II = 800 become I = -300 and II = 500, from which
      // the copy's lead III comes out as the old lead II, 800.
      copy->lead_ii_.emplace_back(computeLeadIII(lead_i_[n].value, ii));
    }
  }
  if (sample_rate_ == SampleRate::Hz600)
    copy->SaveRecordingsToJKW<SampleRate::Hz600>();
  else
    copy->SaveRecordingsToJKW<SampleRate::Hz300>();
  std::remove(ecg_path_.c_str());
  std::remove(enhanced_path_.c_str());
  if (record_audio_ && !copy->audio_path_.empty()) {
    // The copy names the audio file only when it is there under its name.
    if (audio_path_.empty() || std::rename(audio_path_.c_str(), copy->audio_path_.c_str()) != 0)
      copy->audio_path_.clear();
  }
  return copy;
}

}  // namespace ritmova::zq
