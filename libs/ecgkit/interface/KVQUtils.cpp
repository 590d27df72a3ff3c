/*
 * Stateless helpers that turn recording values into display texts, codes and choices. Duration
 * texts start from rounded seconds, which are split into units and joined with labels from the kit
 * bundle. The other helpers map unexpected input to a fixed fallback, such as 0, false, nullopt or
 * "---", and do not report an error.
 */
#include "interface/KVQUtils.h"

#include <algorithm>
#include <cstring>

#include "interface/BundleUtils.h"
#include "interface/KVQEcgRecord.h"
#include "interface/KVQEcgRecordingConfig.h"
#include "interface/KVQLocalizedString.h"
#include "platform/foundation/Crypto.h"

namespace ritmova {

namespace {
// A missing label becomes empty text, so the number is still shown.
std::string durationLabel(const char* key) {
  return BundleUtils::kvq_localizedStringForkey(key, "").value_or("");
}

std::string durationAmount(int64_t count, const char* key) {
  return std::to_string(count) + durationLabel(key);
}
}  // namespace

int64_t KVQUtils::secondsFromMilliseconds(int64_t milliseconds) {
  // Integer division drops the fraction: 1999 gives 1.
  return milliseconds / 1000;
}

int64_t KVQUtils::totalsecsFromECGDuration(std::optional<int64_t> milliseconds) {
  if (!milliseconds)
    return 0;
  // For durations from zero up, adding 0.5 before the cast rounds to the nearest second: 29499
  // gives 29 and 29500 gives 30.
  return static_cast<int64_t>(static_cast<double>(*milliseconds) / 1000.0 + 0.5);
}

std::string KVQUtils::formatECGDurationString(std::optional<int64_t> milliseconds) {
  // Rounding comes before the choice of units, so 59500 ms becomes 60 seconds and reads "1min",
  // not "60s".
  const int64_t total = totalsecsFromECGDuration(milliseconds);
  const int64_t hours = total / 3600;
  const int64_t rest = total % 3600;
  const int64_t minutes = rest / 60;
  const int64_t seconds = rest % 60;
  const char* minutesLabel = minutes == 1 ? "min" : "mins";
  const char* hoursLabel = hours == 1 ? "hr" : "hrs";
  if (total < 60)
    return durationAmount(seconds, "s");
  if (total < 3600)
    return seconds == 0
               ? durationAmount(minutes, minutesLabel)
               : durationAmount(minutes, minutesLabel) + " " + durationAmount(seconds, "s");
  // For 3725 seconds the rest is 125, giving "1hr 2mins"; for 3659 the rest is 59, and the minutes
  // are left out.
  return rest < 60
             ? durationAmount(hours, hoursLabel)
             : durationAmount(hours, hoursLabel) + " " + durationAmount(minutes, minutesLabel);
}

std::string KVQUtils::stringForHeartRate(int64_t rate, bool includingLabel) {
  std::string text = rate < 1 ? "---" : std::to_string(rate);
  if (includingLabel)
    text += " " + KVQLocalizedString::bpm();
  return text;
}

std::optional<std::string> KVQUtils::ecgFilePathFromEcgRecord(
    const std::shared_ptr<const KVQEcgRecord>& record) {
  if (!record)
    return std::nullopt;
  const auto config = record->config();
  // A record without a configuration takes the original path too.
  const std::string path =
      config && config->filterType == 1 ? record->enhancedPath() : record->originalPath();
  return path.empty() ? std::nullopt : std::optional<std::string>(path);
}

bool KVQUtils::isValidPairingOfDevice(const std::string& deviceType, int64_t leadsConfig) {
  // Device types not named here, KVQDeviceTypeUnknown included, are refused with any number of
  // leads.
  if (deviceType == KVQDeviceTypeQuillon)
    return leadsConfig == 1 || leadsConfig == 2;
  if (deviceType == KVQDeviceTypeMobile || deviceType == KVQDeviceTypeBand ||
      deviceType == KVQDeviceTypeTessaroOne)
    return leadsConfig == 1;
  return false;
}

uint64_t KVQUtils::ostrelSampleRateFrom(uint64_t sampleRate) {
  return sampleRate >= 1 && sampleRate <= 4 ? sampleRate : 0;
}

uint64_t KVQUtils::ostrelMainsFrequencyFrom(int64_t frequency) {
  return frequency == 50 ? 1 : 0;
}

int64_t KVQUtils::randomIntegerBetweenMinValue(int64_t minValue, int64_t maxValue) {
  if (maxValue <= minValue)
    return minValue;
  // The span counted in unsigned arithmetic, where it cannot overflow; 0 stands for all 2^64.
  const uint64_t span = static_cast<uint64_t>(maxValue) - static_cast<uint64_t>(minValue) + 1;
  const platform::Data bytes = platform::Crypto::randomBytes(sizeof(uint64_t));
  uint64_t random = 0;
  // The copy is bounded by both sizes; bytes that were not delivered stay zero.
  std::memcpy(&random, bytes.bytes(), std::min(bytes.size(), sizeof random));
  // The test also avoids a division by zero. With -2 to 3 the span is 6, so a random value of 10
  // gives offset 4 and the result 2.
  const uint64_t offset = span == 0 ? random : random % span;
  return static_cast<int64_t>(static_cast<uint64_t>(minValue) + offset);
}

bool KVQUtils::isEqualOrEmpty(const std::optional<std::string>& a,
                              const std::optional<std::string>& b) {
  const bool aEmpty = !a || a->empty();
  const bool bEmpty = !b || b->empty();
  // Past this point both texts are present and can be dereferenced.
  if (aEmpty || bEmpty)
    return aEmpty && bEmpty;
  return *a == *b;
}

int ECGRecordingSettings::leadCountForECGDisplayMode(int mode) {
  switch (mode) {
    case 1:
      return 2;
    case 2:
      return 3;
    case 3:
      return 6;
    // Mode 0 and unknown modes fall back to a single lead.
    default:
      return 1;
  }
}

}  // namespace ritmova
