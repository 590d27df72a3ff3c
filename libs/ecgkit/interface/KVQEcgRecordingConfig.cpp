/*
 * Turns a device type and six numbers into a shared recording configuration, and derives changed
 * copies and small answers from it. The shorter create forms fill in literals and end in the
 * eight-parameter form, which asks KVQConfiguration about the device type before it allocates
 * anything. Copies take the same route, so a copy can fail where its source once succeeded.
 * copyWithLeadsConfig carries the numbers and the presentation choices, and copy adds the
 * instructions on top. The lead-mode questions share isQuillonLeadsConfig, which reports a call
 * made for another device.
 */
#include "interface/KVQEcgRecordingConfig.h"

#include "interface/KVQError.h"
#include "interface/KVQManager.h"
#include "interface/ZQAssert.h"

namespace ritmova {

std::shared_ptr<KVQEcgRecordingConfig> KVQEcgRecordingConfig::create(const std::string& deviceType,
                                                                     platform::Error* error) {
  // The six numbers share one type, so a swapped pair still compiles. They stand for leads 1,
  // filter 1, maximum 30, mains 60, sample rate 300 and minimum 10; the minimum comes last, not
  // beside the maximum.
  return create(deviceType, 1, 1, 30, 60, 300, 10, error);
}

std::shared_ptr<KVQEcgRecordingConfig> KVQEcgRecordingConfig::create(const std::string& deviceType,
                                                                     int64_t leadsConfig,
                                                                     int64_t filterType,
                                                                     platform::Error* error) {
  return create(deviceType, leadsConfig, filterType, 30, 60, 300, 10, error);
}

std::shared_ptr<KVQEcgRecordingConfig> KVQEcgRecordingConfig::create(const std::string& deviceType,
                                                                     int64_t leadsConfig,
                                                                     int64_t filterType,
                                                                     int64_t maxDuration,
                                                                     platform::Error* error) {
  return create(deviceType, leadsConfig, filterType, maxDuration, 60, 300, 10, error);
}

std::shared_ptr<KVQEcgRecordingConfig> KVQEcgRecordingConfig::create(const std::string& deviceType,
                                                                     int64_t leadsConfig,
                                                                     int64_t filterType,
                                                                     int64_t maxDuration,
                                                                     int64_t frequency,
                                                                     platform::Error* error) {
  return create(deviceType, leadsConfig, filterType, maxDuration, frequency, 300, 10, error);
}

std::shared_ptr<KVQEcgRecordingConfig> KVQEcgRecordingConfig::create(const std::string& deviceType,
                                                                     int64_t leadsConfig,
                                                                     int64_t filterType,
                                                                     int64_t maxDuration,
                                                                     int64_t frequency,
                                                                     int64_t sampleRate,
                                                                     int64_t minDuration,
                                                                     platform::Error* error) {
  // Refused before anything is allocated, so a caller gets either a fully filled configuration or
  // nullptr.
  if (!KVQConfiguration::sharedInstance()->isSupportedDevice(deviceType)) {
    // The error is optional, and on success it is left untouched. Callers must therefore test the
    // returned pointer, not the error.
    if (error)
      *error = KVQError::errorWithCode(5, std::string("Invalid device type"));
    return nullptr;
  }
  // The default constructor is private, so std::make_shared could not reach it; the plain new
  // works because this is a member.
  std::shared_ptr<KVQEcgRecordingConfig> config(new KVQEcgRecordingConfig);
  config->deviceType = deviceType;
  config->leadsConfig = leadsConfig;
  config->filterType = filterType;
  config->maxDuration = maxDuration;
  config->frequency = frequency;
  config->sampleRate = sampleRate;
  config->minDuration = minDuration;
  return config;
}

// Shared by copy and recordingWithSingleLeadModeEnabled. The device type is checked again at the
// time of the call, and with no error passed on, nullptr is the one sign of a refusal.
std::shared_ptr<KVQEcgRecordingConfig> KVQEcgRecordingConfig::copyWithLeadsConfig(
    int64_t leads) const {
  auto copied = create(deviceType, leads, filterType, maxDuration, frequency, sampleRate,
                       minDuration, nullptr);
  if (copied) {
    // These fields are not parameters of create, so without these lines the copy would fall back
    // to their defaults. A new field outside create has to be carried over here or in copy.
    copied->hideTrace = hideTrace;
    copied->deviceDisplayName = deviceDisplayName;
    copied->shouldCaptureAudio = shouldCaptureAudio;
  }
  return copied;
}

std::shared_ptr<KVQEcgRecordingConfig> KVQEcgRecordingConfig::copy() const {
  auto copied = copyWithLeadsConfig(leadsConfig);
  if (copied) {
    // Set here and not in the shared helper, because a switch of lead mode has to leave the
    // instructions behind.
    copied->instructionsURL = instructionsURL;
    copied->instructionsMessage = instructionsMessage;
  }
  return copied;
}

bool KVQEcgRecordingConfig::isKnownSource() const {
  return deviceType != KVQDeviceTypeUnknown;
}

uint64_t KVQEcgRecordingConfig::zqFilter() const {
  // Filter 2 gives 3. Filter 1 gives 4, and so does any other number, such as 0.
  return filterType == 2 ? 3 : 4;
}

bool KVQEcgRecordingConfig::isQuillonLeadsConfig(int64_t leads, const char* function) const {
  if (deviceType != KVQDeviceTypeQuillon) {
    // The function name comes from the calling method, while the line is this one whichever method
    // asked.
    ZQAssert::assertForFalseCondition(false, function, __LINE__,
                                      "Invalid call to quillon only property.");
    return false;
  }
  // With leads 2 configured, asking for 1 gives false and asking for 2 gives true. Any other
  // stored number makes both questions false, so one false does not prove the other mode.
  return leadsConfig == leads;
}

bool KVQEcgRecordingConfig::isQuillonSingleLeadModeEnabled() const {
  // Expanded here so that the report names this method; inside the helper it would name the
  // helper.
  return isQuillonLeadsConfig(1, __PRETTY_FUNCTION__);
}

bool KVQEcgRecordingConfig::isQuillonSixLeadModeEnabled() const {
  return isQuillonLeadsConfig(2, __PRETTY_FUNCTION__);
}

std::shared_ptr<KVQEcgRecordingConfig> KVQEcgRecordingConfig::recordingWithSingleLeadModeEnabled(
    bool enabled) const {
  // Leaves this configuration as it is and does not ask whether the device is the six-lead one.
  return copyWithLeadsConfig(enabled ? 1 : 2);
}

bool KVQEcgRecordingConfig::validateMonitorOutputFilePath(
    const std::optional<std::string>& path,
    const std::optional<std::string>& audioPath) const {
  // The comparison binds tighter than the "and". With audio capture off, a path alone passes, but
  // a path with an audio path fails; with it on, both are needed. Just the presence of the values
  // is tested, so an empty text counts as present and no file is opened.
  return path.has_value() && audioPath.has_value() == shouldCaptureAudio;
}

}  // namespace ritmova
