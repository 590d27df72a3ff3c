// KVQUtils and ECGRecordingSettings: small conversions the kit shares: milliseconds to the texts
// the screens and the PDF show, heart-rate text, the recording file to show, device and leads
// pairing, the analysis's codes for mains frequency and sample rate, and random numbers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ritmova {

class KVQEcgRecord;

class KVQUtils {
 public:
  // Whole seconds, the fraction dropped.
  static int64_t secondsFromMilliseconds(int64_t milliseconds);
  // Seconds with half a second rounding up; 0 for no duration.
  static int64_t totalsecsFromECGDuration(std::optional<int64_t> milliseconds);
  // "45s", "2mins", "1min 30s", "1hr", "1hr 5mins" (seconds are left out from an hour on); the
  // labels are localised texts of the kit bundle.
  static std::string formatECGDurationString(std::optional<int64_t> milliseconds);
  // The rate ("72"), or "---" below 1; with the label followed by " " and the localised "BPM".
  static std::string stringForHeartRate(int64_t rate, bool includingLabel);
  // The file a record is shown from: its enhanced file for the enhanced filter, else its original
  // file; nullopt without a record, a configuration or that path.
  static std::optional<std::string> ecgFilePathFromEcgRecord(
      const std::shared_ptr<const KVQEcgRecord>& record);
  // The six-lead recorder with 1 or 2 leads, the sound recorders with 1 lead; nothing else.
  static bool isValidPairingOfDevice(const std::string& deviceType, int64_t leadsConfig);
  // The kit's sample-rate value unchanged when it is 1 to 4 (250 to 600 Hz), else 0 (125 Hz).
  static uint64_t ostrelSampleRateFrom(uint64_t sampleRate);
  // 1 (50 Hz) for 50, else 0 (60 Hz).
  static uint64_t ostrelMainsFrequencyFrom(int64_t frequency);
  // A random number from min to max, both included; min when max is not above min.
  static int64_t randomIntegerBetweenMinValue(int64_t minValue, int64_t maxValue);
  // Equal texts, where an absent text and an empty one count as equal.
  static bool isEqualOrEmpty(const std::optional<std::string>& a,
                             const std::optional<std::string>& b);
};

class ECGRecordingSettings {
 public:
  // Leads shown in a display mode: 1 → 2, 2 → 3, 3 → 6, any other → 1.
  static int leadCountForECGDisplayMode(int mode);
};

}  // namespace ritmova
