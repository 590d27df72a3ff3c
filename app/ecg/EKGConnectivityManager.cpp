/*
 * Translates between the ECG kit's objects and the app's stored data, in both directions. A
 * finished kit recording goes through recordDictionary(), which calls the device, configuration,
 * evaluation and error helpers for the nested parts. A stored record goes the other way through
 * rebuiltRecord(), shared by kitRecord() and traceRecord(), and pdfConfiguration() builds the
 * report on the result of kitRecord(). The user's settings, profile and region are read anew on
 * each call, so a change shows in the next object built, not in one already handed out.
 */
#include "ecg/EKGConnectivityManager.h"

#include <cmath>
#include <cstdlib>

#include "RitmovaKitLite.h"
#include "base/AppLanguage.h"
#include "data/UserEKGSettings.h"
#include "data/UserProfile.h"
#include "ecg/EKGDataManager.h"
#include "ecg/EKGDevice.h"
#include "ecg/EKGRecordParts.h"
#include "network/WebService.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TimeZone.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace ekgbridge {

// A language folder is opened only by a single plain name.
bool isSingleName(const std::string& name) {
  // Refuses both kinds of slash and the two dot names, so the result is one path component:
  // "de-DE" passes, "a/b" and ".." do not.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos;
}

}  // namespace ekgbridge

// The instance is allocated and never deleted, so the reference stays valid even while other
// static objects are destroyed at exit.
EKGConnectivityManager& EKGConnectivityManager::shared() {
  static EKGConnectivityManager* manager = new EKGConnectivityManager();
  return *manager;
}

// Success is judged by whether the manager has a configuration, not by the error object. A failed
// set-up is only logged and the app carries on.
void EKGConnectivityManager::setUpKit() const {
  auto ui = std::make_shared<ritmova::KVQUIConfiguration>();
  ui->appName = std::string("Tandry");
  platform::Error error;
  auto& manager = ritmova::KVQManager::setUpWithUIConfiguration(ui, &error);
  if (auto configuration = manager.configuration()) {
    configuration->setShowRecordingConfirmation(false);
    return;
  }
  platform::Log::write(platform::LogLevel::Debug, "EKGConnectivityManager",
                       "The ECG kit was not set up: " + error.localizedDescription());
}

std::shared_ptr<ritmova::KVQEcgRecordingConfig> EKGConnectivityManager::recordingConfiguration(
    const std::optional<EKGDeviceModel>& model) const {
  int64_t filterType = 2, maxDuration = 30, frequency = 60, leads = 1;
  auto settings = UserEKGSettings::current();
  std::string deviceType = KVQDeviceTypeUnknown;
  if (model)
    deviceType = model->deviceType;
  else if (settings)
    deviceType = settings->deviceType();
  // The lead count comes from the settings while the device type may come from the model, so the
  // two can belong to different recorders. That is why the leads are corrected after both are
  // known: settings with 6 leads and a model of another type end up with 1.
  if (settings) {
    leads = settings->leadsConfig();
    filterType = settings->filterType();
    maxDuration = settings->maxDuration();
    frequency = settings->mainsFilter();
  }
  // Only the six-lead recorder records six leads.
  if (deviceType != KVQDeviceTypeQuillon)
    leads = 1;
  auto config = ritmova::KVQEcgRecordingConfig::create(deviceType, leads, filterType, maxDuration,
                                                       frequency, nullptr);
  if (!config)
    return nullptr;
  const auto offered = EKGDeviceManager::shared().availableEKGDevices();
  auto found = std::find_if(offered.begin(), offered.end(),
                            [&](const EKGDeviceModel& m) { return m.deviceType == deviceType; });
  // A type that is not among the offered recorders still gets a usable configuration, only without
  // a display name or instructions.
  if (found == offered.end())
    return config;
  config->deviceDisplayName = found->name;
  if (deviceType != KVQDeviceTypeTessaroOne)
    return config;
  // In these countries the film and the text go together: when the bundle lacks the film, neither
  // is set and the configuration keeps what create() gave it.
  if (UserProfileManager::isEMEACountry(RegionSettingsManager::shared().selectedCountry())) {
    auto video = platform::Bundle::main().pathForResource("DuetraInstructionVideo", "mp4");
    if (!video)
      return config;
    config->instructionsURL = "file://" + video->string();
    config->instructionsMessage = tessaroInstructionMessage();
  } else {
    config->instructionsMessage = found->instructionsMessage();
  }
  return config;
}

std::string EKGConnectivityManager::tessaroInstructionMessage() const {
  const char* key = "ecg_realtime_help_tessaro_new";
  RegionLanguageConfiguration section{platform::Dictionary{}};
  section.ekgFallbackLanguage = "en-US";
  // Without a language configuration for the region the user is logged out, yet the method goes
  // on: the section then has no supported languages, so only the "en-US" fallback can be chosen.
  auto region = RegionSettingsManager::shared().selectedRegionSettings();
  if (region && region->languageConfiguration)
    section = *region->languageConfiguration;
  else
    WebService::forceLogoutIfLoggedIn();
  auto& main = platform::Bundle::main();
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  if (!profile || profile->locale().empty())
    return main.localizedString(key);
  const std::string locale = profile->locale();
  std::string language = section.ekgFallbackLanguage;
  // A part of the name is enough and the first hit wins, so list order matters: the locale "de"
  // picks "de-DE" from "en-US", "de-DE", while "fr" finds nothing there and leaves the fallback.
  for (const auto& candidate : section.ekgSupportedLanguages)
    if (candidate.find(locale) != std::string::npos) {
      language = candidate;
      break;
    }
  if (!ekgbridge::isSingleName(language))
    return main.localizedString(key);
  // A folder that is missing or cannot be opened ends in the app's own text, so the caller gets a
  // string on every path.
  auto folder = main.pathForResource(language, "lproj");
  auto bundle = folder ? platform::Bundle::open(*folder) : nullptr;
  return bundle ? bundle->localizedString(key) : main.localizedString(key);
}

// Empty or absent parts leave their key out rather than storing an empty value, except for the
// configuration, the files directory and the time zone offset, which are always written. A
// recording without a time still gives a dictionary, just without "measurementDate".
std::optional<platform::Dictionary> EKGConnectivityManager::recordDictionary(
    const ritmova::KVQEcgRecord& record) const {
  platform::Dictionary out;
  if (!record.uuid().empty())
    out.set("uuid", platform::Value(record.uuid()));
  if (!record.originalPath().empty())
    out.set("originalPath", platform::Value(record.originalPath()));
  if (!record.enhancedPath().empty())
    out.set("enhancedPath", platform::Value(record.enhancedPath()));
  if (auto at = record.recordedAt()) {
    // Rounding is needed because a time such as 1700000000.123 seconds times 1000 can land just
    // below the whole millisecond, and a bare cast would lose one. The range check must come
    // before the cast, since converting a double that 64 bits cannot hold is undefined; 9.2e18
    // lies just under that limit.
    const double milliseconds = std::round(at->timeIntervalSince1970 * 1000.0);
    // Beyond what 64 bits hold (or not a number) there is no time to store.
    if (!std::isfinite(milliseconds) || std::fabs(milliseconds) >= 9.2e18)
      return std::nullopt;
    out.set("measurementDate", platform::Value(static_cast<int64_t>(milliseconds)));
  }
  out.set("filesDirectory", platform::Value(record.filesDirectory()));
  if (auto duration = record.duration())
    out.set("duration", platform::Value(*duration));
  if (auto device = record.device())
    out.set("device", platform::Value(deviceDictionary(*device)));
  if (auto config = record.config())
    out.set("config", platform::Value(configDictionary(*config)));
  else
    out.set("config", platform::Value(platform::Dictionary{}));
  if (auto evaluation = record.evaluationResult())
    out.set("evaluationResult", platform::Value(evaluationDictionary(*evaluation)));
  // A missing offset and an offset of 0 are treated alike: both are replaced by the phone's
  // present offset from GMT, in seconds.
  const int64_t offset = record.timeZoneOffset().value_or(0);
  out.set("timeZoneOffset",
          platform::Value(
              offset != 0 ? offset
                          : static_cast<int64_t>(platform::TimeZone::current().secondsFromGMT())));
  return out;
}

platform::Dictionary EKGConnectivityManager::deviceDictionary(
    const ritmova::KVQDevice& device) const {
  platform::Dictionary out;
  out.set("deviceType", platform::Value(device.deviceType));
  if (device.hardwareRevision)
    out.set("hardwareRevision", platform::Value(*device.hardwareRevision));
  if (device.firmwareRevision)
    out.set("firmwareRevision", platform::Value(*device.firmwareRevision));
  if (device.serialNumber)
    out.set("serialNumber", platform::Value(*device.serialNumber));
  // The level passes through single precision, so 0.1 is stored as about 0.1000000015; do not
  // compare it for equality with the kit's double.
  out.set("batteryLevel",
          platform::Value(static_cast<double>(static_cast<float>(device.batteryLevel))));
  if (device.uuid)
    out.set("uuid", platform::Value(*device.uuid));
  return out;
}

// The kit's minDuration is stored under "resetDuration". kitConfiguration() hands that stored
// value back as the last duration, so the key must keep its name on both sides.
platform::Dictionary EKGConnectivityManager::configDictionary(
    const ritmova::KVQEcgRecordingConfig& config) const {
  return platform::Dictionary{{"deviceType", platform::Value(config.deviceType)},
                              {"leadsConfig", platform::Value(config.leadsConfig)},
                              {"filterType", platform::Value(config.filterType)},
                              {"maxDuration", platform::Value(config.maxDuration)},
                              {"resetDuration", platform::Value(config.minDuration)},
                              {"frequency", platform::Value(config.frequency)},
                              {"sampleRate", platform::Value(config.sampleRate)}};
}

platform::Dictionary EKGConnectivityManager::evaluationDictionary(
    const ritmova::KVQEcgEvaluation& evaluation) const {
  platform::Array errors;
  // Errors from outside the kit's domains are dropped here, so the stored list can be shorter than
  // the kit's.
  for (const auto& error : evaluation.errors())
    if (auto dictionary = errorDictionary(error))
      errors.push_back(platform::Value(*dictionary));
  return platform::Dictionary{
      {"paiVersion", platform::Value(evaluation.paiVersion())},
      {"paiResult", platform::Value(evaluation.paiResult())},
      {"averageHeartRate",
       platform::Value(static_cast<double>(static_cast<float>(evaluation.averageHeartRate())))},
      {"errors", platform::Value(errors)},
      {"isInverted", platform::Value(int64_t{evaluation.isInverted() ? 1 : 0})}};
}

std::optional<platform::Dictionary> EKGConnectivityManager::errorDictionary(
    const platform::Error& error) const {
  // Codes have a meaning only within their domain, so an error of another domain is not stored as
  // if it were the kit's. Texts the kit does not have become empty strings, which keeps all four
  // keys present.
  if (error.domain() != ritmova::KVQErrorDomain && error.domain() != ritmova::KVQErrorDomainPdf)
    return std::nullopt;
  return platform::Dictionary{
      {"code", platform::Value(static_cast<int64_t>(error.code()))},
      {"title", platform::Value(ritmova::KVQError::localizedTitle(error).value_or(""))},
      {"message", platform::Value(ritmova::KVQError::localizedMessage(error).value_or(""))},
      {"link", platform::Value(ritmova::KVQError::link(error).value_or(""))}};
}

bool EKGConnectivityManager::isEKGDeviceConfigured() const {
  auto settings = UserEKGSettings::current();
  return !settings || settings->deviceType() != KVQDeviceTypeUnknown;
}

std::shared_ptr<ritmova::KVQEcgRecord> EKGConnectivityManager::kitRecord(
    const std::optional<EKGRecord>& record) const {
  if (!record)
    return nullptr;
  return rebuiltRecord(*record, nullptr, std::nullopt, std::nullopt);
}

// Unlike kitRecord(), the result always carries a device: one of unknown type and battery level 0
// when none is stored, and an empty stored type is also turned into the unknown one.
std::shared_ptr<ritmova::KVQEcgRecord> EKGConnectivityManager::traceRecord(
    const std::optional<EKGRecord>& record,
    bool filterTypeOne) const {
  if (!record)
    return nullptr;
  std::shared_ptr<ritmova::KVQDevice> device;
  if (auto stored = record->device())
    device = std::make_shared<ritmova::KVQDevice>(
        stored->deviceType().empty() ? std::string(KVQDeviceTypeUnknown) : stored->deviceType(),
        stored->hardwareRevision(), stored->firmwareRevision(), stored->serialNumber(),
        stored->batteryLevel(), stored->uuid());
  else
    device = std::make_shared<ritmova::KVQDevice>(std::string(KVQDeviceTypeUnknown), std::nullopt,
                                                  std::nullopt, std::nullopt, 0.0, std::nullopt);
  // The 0 is passed as a value, not left out, so rebuiltRecord() does not read the offset held in
  // the record.
  return rebuiltRecord(*record, device, filterTypeOne ? 1 : 2, int64_t{0});
}

std::shared_ptr<ritmova::KVQEcgEvaluation> EKGConnectivityManager::kitEvaluation(
    const std::optional<EKGEvaluation>& evaluation) {
  return std::make_shared<ritmova::KVQEcgEvaluation>(
      evaluation ? evaluation->paiVersion() : std::string(),
      evaluation ? evaluation->paiResult() : std::string(),
      evaluation ? evaluation->averageHeartRate() : 0.0, evaluation && evaluation->isInverted());
}

// A given filter wins over the stored one: stored 1 with 2 given yields 2, stored 1 with none
// given yields 1, and nothing at all yields 2. Without a stored configuration the type is unknown,
// the leads are 1 and the remaining numbers are 0.
std::shared_ptr<ritmova::KVQEcgRecordingConfig> EKGConnectivityManager::kitConfiguration(
    const EKGRecord& record,
    std::optional<int64_t> filterType) {
  auto stored = record.config();
  return ritmova::KVQEcgRecordingConfig::create(
      stored ? stored->deviceType() : std::string(KVQDeviceTypeUnknown),
      stored ? stored->leadsConfig() : 1, filterType.value_or(stored ? stored->filterType() : 2),
      stored ? stored->maxDuration() : 0, stored ? stored->frequency() : 0,
      stored ? stored->sampleRate() : 0, stored ? stored->resetDuration() : 0, nullptr);
}

// The stored time is divided as an integer before it becomes a double, so 1700000000999
// milliseconds give 1700000000 seconds. A null device is passed on as it is, and a null result
// means the kit refused the configuration or the recording.
std::shared_ptr<ritmova::KVQEcgRecord> EKGConnectivityManager::rebuiltRecord(
    const EKGRecord& record,
    std::shared_ptr<ritmova::KVQDevice> device,
    std::optional<int64_t> filterType,
    std::optional<int64_t> offset) const {
  auto kitEvaluation = EKGConnectivityManager::kitEvaluation(record.evaluationResult());
  auto config = kitConfiguration(record, filterType);
  if (!config)
    return nullptr;
  // The text is copied into a local because the parser's end pointer refers into it. "3600" gives
  // 3600; an empty text or a zone name leaves the end pointer at the start and gives 0.
  if (!offset) {
    const std::string zone = record.timeZone();
    char* end = nullptr;
    const long long parsed = std::strtoll(zone.c_str(), &end, 10);
    offset = end == zone.c_str() ? 0 : parsed;
  }
  // The kit keeps whole seconds: the milliseconds are dropped, not rounded.
  auto kit = ritmova::KVQEcgRecord::create(
      record.uuid(), record.duration(), config, std::move(device),
      platform::Date(static_cast<double>(record.measurementDate() / 1000)), offset, kitEvaluation);
  if (!kit)
    return nullptr;
  // Files downloaded from the cloud carry their storage names.
  if (!record.originalPath().empty())
    kit->setOriginalPath(record.originalPath());
  if (!record.enhancedPath().empty())
    kit->setEnhancedPath(record.enhancedPath());
  return kit;
}

std::shared_ptr<ritmova::KVQPDFConfig> EKGConnectivityManager::pdfConfiguration(
    const std::optional<EKGRecord>& record) const {
  auto kit = kitRecord(record);
  if (!kit)
    return nullptr;
  auto config = ritmova::KVQPDFConfig::create(kit);
  if (!config)
    return nullptr;
  // A4 is set first and stays when there are no settings or they name another size. The setting is
  // compared as stored text, while the kit receives its own constant.
  config->setPaperSize(std::string(ritmova::KVQPaperSizeA4));
  auto settings = UserEKGSettings::current();
  if (settings && settings->paperSize() == "KVQPaperSizeLetter")
    config->setPaperSize(std::string(ritmova::KVQPaperSizeLetter));
  config->setLogoName(std::string("VelmoLogoBlue"));
  config->setMetadata(pdfMetadata(record));
  return config;
}

ritmova::KVQPDFMetadata EKGConnectivityManager::pdfMetadata(
    const std::optional<EKGRecord>& record) const {
  ritmova::KVQPDFMetadata metadata;
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  // Without a profile even the notes and tags stay empty. A guest's recording does get them, but
  // no name, birthday or age, because the profile describes the signed-in user and not the guest.
  if (!profile || !record)
    return metadata;
  if (!record->isGuestUser()) {
    metadata.patientFirstName = profile->name();
    if (!profile->dateOfBirth().empty()) {
      // A calendar day, read and written in GMT, which skips no midnight: also a birthday whose
      // midnight the phone's zone skipped is named.
      platform::DateFormatter reader;
      // The fixed locale keeps the phone's calendar and regional settings from changing how the
      // eight digits are read.
      reader.setLocale(platform::Locale("en_US_POSIX"));
      reader.setTimeZone(platform::TimeZone::gmt());
      reader.setDateFormat("yyyyMMdd");
      auto birth = reader.date(profile->dateOfBirth());
      platform::DateFormatter writer;
      writer.setLocale(platform::Locale(appLocalizedLanguage()));
      // The writer must use the same zone as the reader: midnight GMT on 29 February is still the
      // 28th in New York, so the phone's zone could print the day before.
      writer.setTimeZone(platform::TimeZone::gmt());
      writer.setDateFormat("MM/dd/yyyy");
      // "19800229" becomes "02/29/1980"; a date that cannot be read gives an empty text. The age
      // is worked out elsewhere, so it may still be filled in then.
      metadata.patientDateOfBirth = birth ? writer.string(*birth) : std::string();
      if (auto age = UserProfileManager::userAge())
        metadata.patientAge = std::to_string(*age) + "yrs";
    }
  }
  metadata.notes = record->notes();
  metadata.tags = EKGDataManager::shared().categoryTagsText(*record);
  return metadata;
}

}  // namespace vantaline
