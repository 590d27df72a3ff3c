// KVQEcgRecordingConfig: one recording before it is made: the recording device, single or six
// leads, the filter of the trace and the result file, the longest and shortest recording, the
// mains frequency, the live trace's sample rate and a few presentation choices. Only the device
// type is checked when one is made: it must be among the kit configuration's supported devices.
// Device types are the exported texts below, compared by value.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"

namespace ritmova {

inline constexpr const char* KVQDeviceTypeUnknown = "KVQDeviceTypeUnknown";
inline constexpr const char* KVQDeviceTypeQuillon = "KVQDeviceTypeQuillon";  // six leads, Bluetooth
inline constexpr const char* KVQDeviceTypeMobile = "KVQDeviceTypeMobile";    // single lead, sound
inline constexpr const char* KVQDeviceTypeBand = "KVQDeviceTypeBand";        // watch band, sound
// The single lead of the combined blood-pressure and ECG monitor (sound).
inline constexpr const char* KVQDeviceTypeTessaroOne = "KVQDeviceTypeTessaroOne";

class KVQEcgRecordingConfig {
 public:
  // Each answers nullptr, and writes error code 5 "Invalid device type" of "KVQErrorDomain" into
  // `error` when given, for a device type the kit configuration does not support. Values left out
  // are: leads 1, filter 1, maximum 30 s, mains 60 Hz, sample rate 300, minimum 10 s.
  static std::shared_ptr<KVQEcgRecordingConfig> create(const std::string& deviceType,
                                                       platform::Error* error);
  static std::shared_ptr<KVQEcgRecordingConfig> create(const std::string& deviceType,
                                                       int64_t leadsConfig,
                                                       int64_t filterType,
                                                       platform::Error* error);
  static std::shared_ptr<KVQEcgRecordingConfig> create(const std::string& deviceType,
                                                       int64_t leadsConfig,
                                                       int64_t filterType,
                                                       int64_t maxDuration,
                                                       platform::Error* error);
  static std::shared_ptr<KVQEcgRecordingConfig> create(const std::string& deviceType,
                                                       int64_t leadsConfig,
                                                       int64_t filterType,
                                                       int64_t maxDuration,
                                                       int64_t frequency,
                                                       platform::Error* error);
  // The one every other form and every copy goes through.
  static std::shared_ptr<KVQEcgRecordingConfig> create(const std::string& deviceType,
                                                       int64_t leadsConfig,
                                                       int64_t filterType,
                                                       int64_t maxDuration,
                                                       int64_t frequency,
                                                       int64_t sampleRate,
                                                       int64_t minDuration,
                                                       platform::Error* error);

  std::string deviceType;
  int64_t leadsConfig = 1;   // 1 single lead, 2 six leads
  int64_t filterType = 1;    // 1 enhanced, 2 standard
  int64_t maxDuration = 30;  // seconds
  int64_t minDuration = 10;  // seconds; an interference stop before it drops the recording
  int64_t frequency = 60;    // mains, in Hz
  int64_t sampleRate = 300;  // samples per second of the live trace
  bool hideTrace = false;    // a locked view in place of the live trace
  std::optional<std::string> deviceDisplayName;
  bool shouldCaptureAudio = false;  // the sound recorders also keep the microphone's audio
  std::optional<std::string> instructionsURL;
  std::optional<std::string> instructionsMessage;

  // A new configuration with every value of this one; nullptr when its device type is no longer
  // supported.
  std::shared_ptr<KVQEcgRecordingConfig> copy() const;
  // False only for KVQDeviceTypeUnknown.
  bool isKnownSource() const;
  // The recording engine's preview filter: 3 for the standard filter, else 4.
  uint64_t zqFilter() const;
  // For the six-lead recorder, whether single (six) leads are configured; false for any other
  // device, which is reported as a broken assumption.
  bool isQuillonSingleLeadModeEnabled() const;
  bool isQuillonSixLeadModeEnabled() const;
  // This configuration switched to one lead (true) or six (false), without the instructions;
  // nullptr when its device type is no longer supported.
  std::shared_ptr<KVQEcgRecordingConfig> recordingWithSingleLeadModeEnabled(bool enabled) const;
  // Whether the files of a finished recording fit: a recording file, and an audio file exactly
  // when audio is captured.
  bool validateMonitorOutputFilePath(const std::optional<std::string>& path,
                                     const std::optional<std::string>& audioPath) const;
  // No device records audio by default.
  bool audioRecordingEnabledDefault() const { return false; }

 private:
  KVQEcgRecordingConfig() = default;
  // A new configuration of these values with `leads`, the presentation choices but not the
  // instructions; nullptr when the device type is no longer supported.
  std::shared_ptr<KVQEcgRecordingConfig> copyWithLeadsConfig(int64_t leads) const;
  // Whether a six-lead configuration has `leads`; false, reported, for any other device.
  bool isQuillonLeadsConfig(int64_t leads, const char* function) const;
};

}  // namespace ritmova
