#include "ecg/EKGConnectivityManager.h"

#include <cstdlib>

#include "RitmovaKitLite.h"
#include "base/AppLanguage.h"
#include "data/UserEKGSettings.h"
#include "data/UserProfile.h"
#include "ecg/EKGDataManager.h"
#include "ecg/EKGDevice.h"
#include "ecg/EKGRecordParts.h"
#include "platform/foundation/DateFormatter.h"
#include "user/UserProfileManager.h"

namespace vantaline {

EKGConnectivityManager& EKGConnectivityManager::shared() {
  static EKGConnectivityManager* manager = new EKGConnectivityManager();
  return *manager;
}

std::shared_ptr<ritmova::KVQEcgRecord> EKGConnectivityManager::kitRecord(
    const std::optional<EKGRecord>& record) const {
  if (!record)
    return nullptr;
  auto evaluation = record->evaluationResult();
  auto kitEvaluation = std::make_shared<ritmova::KVQEcgEvaluation>(
      evaluation ? evaluation->paiVersion() : std::string(),
      evaluation ? evaluation->paiResult() : std::string(),
      evaluation ? evaluation->averageHeartRate() : 0.0, evaluation && evaluation->isInverted());
  auto stored = record->config();
  auto config = ritmova::KVQEcgRecordingConfig::create(
      stored ? stored->deviceType() : std::string(KVQDeviceTypeUnknown),
      stored ? stored->leadsConfig() : 1, stored ? stored->filterType() : 2,
      stored ? stored->maxDuration() : 0, stored ? stored->frequency() : 0,
      stored ? stored->sampleRate() : 0, stored ? stored->resetDuration() : 0, nullptr);
  if (!config)
    return nullptr;
  const std::string zone = record->timeZone();
  char* end = nullptr;
  const long long offset = std::strtoll(zone.c_str(), &end, 10);
  auto kit = ritmova::KVQEcgRecord::create(
      record->uuid(), record->duration(), config, nullptr,
      platform::Date(static_cast<double>(record->measurementDate() / 1000)),
      end == zone.c_str() ? 0 : offset, kitEvaluation);
  if (!kit)
    return nullptr;
  // Files downloaded from the cloud carry their storage names.
  if (!record->originalPath().empty())
    kit->setOriginalPath(record->originalPath());
  if (!record->enhancedPath().empty())
    kit->setEnhancedPath(record->enhancedPath());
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
  if (!profile || !record)
    return metadata;
  if (!record->isGuestUser()) {
    metadata.patientFirstName = profile->name();
    if (!profile->dateOfBirth().empty()) {
      platform::DateFormatter reader;
      reader.setLocale(platform::Locale("en_US_POSIX"));
      reader.setDateFormat("yyyyMMdd");
      auto birth = reader.date(profile->dateOfBirth());
      platform::DateFormatter writer;
      writer.setLocale(platform::Locale(appLocalizedLanguage()));
      writer.setDateFormat("MM/dd/yyyy");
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
