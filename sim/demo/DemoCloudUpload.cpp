#include "sim/demo/DemoCloudUpload.h"

#include <chrono>
#include <ctime>
#include <memory>

#include "base/Authentication.h"
#include "data/UserProfile.h"
#include "network/AuthenticationRequestType.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/net/NetworkSettings.h"
#include "platform/testing/VirtualClockScope.h"
#include "region/FeatureManager.h"
#include "region/RegionSettingsManager.h"
#include "sync/CloudDataManager.h"
#include "sync/SynchronizationManager.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"

namespace sim {

namespace {

constexpr const char* kDemoCountry = "US";

// "yyyyMMddHHmmss" read as UTC, in ms since 1970; none when malformed.
std::optional<int64_t> demoMilliseconds(const std::string& text) {
  std::tm parts{};
  if (text.size() != 14 ||
      std::sscanf(text.c_str(), "%4d%2d%2d%2d%2d%2d", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                  &parts.tm_hour, &parts.tm_min, &parts.tm_sec) != 6)
    return std::nullopt;
  parts.tm_year -= 1900;
  parts.tm_mon -= 1;
  return static_cast<int64_t>(timegm(&parts)) * 1000;
}

bool storeReadings(const std::vector<TransferredReading>& readings) {
  auto database = platform::db::Database::open();
  if (!database)
    return false;
  const int64_t now = static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970 * 1000);
  auto written = (*database)->write([&] {
    for (const auto& reading : readings) {
      auto start = demoMilliseconds(reading.startDate);
      if (!start)
        continue;
      vantaline::BloodPressure record;
      record.setStartDate(*start);
      record.setTimeZone("0");
      record.updateMeasurementLocalDate();
      record.setSystolic(reading.systolic);
      record.setDiastolic(reading.diastolic);
      record.setPulse(reading.pulse);
      record.setUpdatedTimestamp(now);
      (*database)->add(record, platform::db::UpdatePolicy::all);
    }
  });
  return written.has_value();
}

size_t pendingReadings() {
  return vantaline::BloodPressureDataManager::shared()
      .fetchUnsyncedReadings(-1, false, false)
      .size();
}

int uploadOnVirtualClock(platform::VirtualClock& clock,
                         std::FILE* out,
                         const std::vector<TransferredReading>& readings,
                         const DemoCredentials& credentials) {
  using vantaline::CloudDataManager;
  auto& regions = vantaline::RegionSettingsManager::shared();
  regions.setSelectedCountry(std::string(kDemoCountry));
  regions.loadRegionSettings(kDemoCountry);

  // Sign-in: "/login", then the initial details.
  auto answer = std::make_shared<std::optional<platform::Dictionary>>();
  CloudDataManager::performAuthenticationRequest(
      vantaline::AuthenticationRequestType::login(credentials.emailAddress, credentials.password,
                                                  kDemoCountry),
      [credentials, answer](const platform::Dictionary& login) {
        CloudDataManager::handleSignInResponse(
            login, credentials.emailAddress, kDemoCountry,
            [answer](const platform::Dictionary& details) { *answer = details; });
      });
  clock.runUntil([&] { return answer->has_value(); }, std::chrono::seconds(120));
  if (!vantaline::Authentication::isUserLoggedIn()) {
    std::fprintf(out, "web service: sign-in of %s refused\n", credentials.emailAddress.c_str());
    return 1;
  }
  std::fprintf(out, "web service: %s signed in\n", credentials.emailAddress.c_str());

  // The demo user keeps data in the cloud, as chosen at the cloud choice; the features learn the
  // region and the profile, as after a start of the app.
  const std::string email = vantaline::UserProfileManager::currentUserEmail();
  if (!vantaline::UserProfile::fetch(email))
    if (auto database = platform::db::Database::open()) {
      vantaline::UserProfile chosen;
      chosen.setEmailAddress(email);
      chosen.setCountry(std::string(kDemoCountry));
      chosen.setCloudOpt(true);
      (void)(*database)->write([&] { (*database)->add(chosen, platform::db::UpdatePolicy::all); });
    }
  auto& features = vantaline::FeatureManager::shared();
  features.notifyRegionSettingsChanged(regions.selectedRegionSettings());
  if (auto profile = vantaline::UserProfile::fetch(email))
    features.notifyUserProfileChanged(*profile);
  if (!vantaline::SynchronizationManager::isCloudUser()) {
    std::fprintf(out, "web service: the user keeps data on the phone only\n");
    return 1;
  }

  if (!storeReadings(readings)) {
    std::fprintf(out, "web service: the readings could not be stored\n");
    return 1;
  }
  const size_t stored = pendingReadings();
  auto& manager = vantaline::SynchronizationManager::shared();
  manager.syncVitalData({vantaline::VitalDataCategory::bloodPressure}, vantaline::HTTPMethod::post);
  clock.runUntil([&] { return manager.vitalOperationQueue->operationCount() == 0; },
                 std::chrono::seconds(300));
  clock.runUntilIdle();
  const size_t left = pendingReadings();
  std::fprintf(out, "web service: %zu of %zu readings uploaded\n", stored - left, stored);
  return stored > 0 && left == 0 ? 0 : 1;
}

}  // namespace

std::optional<DemoCredentials> demoCredentials(const std::string& settingsFile) {
  auto text = platform::files::readText(settingsFile);
  if (!text)
    return std::nullopt;
  auto parsed = platform::Json::parse(*text);
  if (!parsed)
    return std::nullopt;
  const platform::Array* users = (*parsed)["users"].asArray();
  if (!users || users->empty())
    return std::nullopt;
  const platform::Value& user = users->front();
  const std::string* email = user["emailAddress"].asString();
  const std::string* password = user["password"].asString();
  if (!email || !password)
    return std::nullopt;
  return DemoCredentials{*email, *password};
}

int uploadTransferredReadings(std::FILE* out,
                              const std::vector<TransferredReading>& readings,
                              const std::string& baseURL,
                              const DemoCredentials& credentials) {
  const auto previousRoot = platform::Sandbox::root();
  const auto sandbox = platform::files::makeTemporaryDirectory("vantaline-demo-cloud");
  platform::Sandbox::setRoot(sandbox);
  platform::net::NetworkSettings::setWebServiceBaseURL(baseURL);
  int result;
  {
    platform::testing::VirtualClockScope clock(platform::Clock::now());
    result = uploadOnVirtualClock(clock.clock(), out, readings, credentials);
  }
  platform::Sandbox::setRoot(previousRoot);
  (void)platform::files::remove(sandbox);
  return result;
}

}  // namespace sim
