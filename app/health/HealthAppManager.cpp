/*
 * Decides which health types the app handles, in which units, and whether it may use the store.
 * Permission has two layers, the app's own "authorised" default and the store's status for each
 * type, and isSharingAuthorised needs both. A request runs from requestAuthorisation through the
 * store's callback to handleAuthorisationResult, which records or clears kept failures before
 * telling the caller. The type set and the store are kept in the instance, and their accessors
 * lock separate mutexes.
 */
#include "health/HealthAppManager.h"

#include <mutex>

#include "data/UserProfile.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"
#include "platform/ui/Application.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace {

using platform::health::AuthorizationStatus;
using platform::health::HealthStore;
using T = platform::health::SampleTypeIdentifier;
using U = platform::health::Unit;

}  // namespace

HealthAppManager& HealthAppManager::shared() {
  // Allocated once and never deleted, so callbacks that hold a bare pointer to it stay valid until
  // the process ends. The initialiser runs once even when threads race for the first call.
  static HealthAppManager* instance = [] {
    auto* made = new HealthAppManager(SharedTag{});
    platform::testing::registerReset("vantaline.HealthAppManager", [made] {
      made->stopObservingChanges();
      made->stopObserverQueries();
      // Guards the cached type set; once it is dropped, the next healthKitTypesToWrite() computes
      // it afresh for the region then selected.
      std::lock_guard lock(made->typesMutex_);
      made->typesToWrite_.reset();
      made->isSyncing = false;
    });
    return made;
  }();
  return *instance;
}

HealthAppManager::HealthAppManager() {
  if (HealthStore::isHealthDataAvailable())
    healthKitStore_ = HealthStore::create();
}

HealthAppManager::HealthAppManager(SharedTag) {}

std::set<T> HealthAppManager::healthKitTypesToWrite() {
  std::lock_guard lock(typesMutex_);
  if (!typesToWrite_)
    typesToWrite_ = makeTypesToWrite();
  // Hands out a copy, so callers can loop over it without holding the lock.
  return *typesToWrite_;
}

void HealthAppManager::addObservation(platform::db::NotificationToken token) {
  observations_.push_back(std::move(token));
}

void HealthAppManager::stopObservingChanges() {
  for (auto& token : observations_)
    token.invalidate();
  observations_.clear();
}

std::shared_ptr<HealthStore> HealthAppManager::healthKitStore() {
  // Asked on every call, so the answer is null while health data is unavailable, even if a store
  // was made earlier.
  if (!HealthStore::isHealthDataAvailable())
    return nullptr;
  static std::mutex storeMutex;
  std::lock_guard lock(storeMutex);
  if (!healthKitStore_)
    healthKitStore_ = HealthStore::create();
  return healthKitStore_;
}

std::set<T> HealthAppManager::makeTypesToWrite() {
  std::set<T> types{
      T::bloodPressureSystolic, T::bloodPressureDiastolic, T::heartRate, T::stepCount,
      T::activeEnergyBurned,    T::distanceWalkingRunning, T::bodyMass,  T::bodyFatPercentage,
      T::bodyMassIndex};
  auto& region = RegionSettingsManager::shared();
  if (region.isKorvaneWatchSupported())
    types.insert(T::sleepAnalysis);
  auto settings = region.selectedRegionSettings();
  // Without settings for the region neither oxygen nor temperature is added. The nine types above
  // are always there; with sleep and both of these the set has twelve.
  if (settings && settings->devicesConfiguration) {
    if (settings->devicesConfiguration->isOxygenAvailable)
      types.insert(T::oxygenSaturation);
    if (settings->devicesConfiguration->isTemperatureAvailable)
      types.insert(T::bodyTemperature);
  }
  return types;
}

std::optional<T> HealthAppManager::sampleType(int64_t dataTypeId) {
  // The position is the id, so reordering changes what an id means: 3 is active energy, 11 body
  // temperature, and -1 or 12 give none. The region is not consulted, so an id can name a type
  // that makeTypesToWrite() leaves out.
  static const T byId[] = {T::bloodPressureSystolic,
                           T::bloodPressureDiastolic,
                           T::heartRate,
                           T::activeEnergyBurned,
                           T::stepCount,
                           T::distanceWalkingRunning,
                           T::bodyMass,
                           T::bodyMassIndex,
                           T::bodyFatPercentage,
                           T::sleepAnalysis,
                           T::oxygenSaturation,
                           T::bodyTemperature};
  if (dataTypeId < 0 || dataTypeId >= static_cast<int64_t>(std::size(byId)))
    return std::nullopt;
  return byId[dataTypeId];
}

U HealthAppManager::unit(const std::string& identifier) {
  using platform::health::identifierText;
  const auto is = [&](T type) { return identifier == identifierText(type); };
  if (is(T::bloodPressureSystolic) || is(T::bloodPressureDiastolic))
    return U::millimeterOfMercury;
  if (is(T::sleepAnalysis))
    return U::minute;
  if (is(T::stepCount))
    return U::count;
  if (is(T::activeEnergyBurned))
    return U::kilocalorie;
  if (is(T::distanceWalkingRunning))
    return U::kilometer;
  if (is(T::bodyMass))
    return U::kilogram;
  if (is(T::bodyFatPercentage))
    return U::percent;
  if (is(T::bodyMassIndex))
    return U::count;
  if (is(T::heartRate))
    return U::countPerMinute;
  if (is(T::oxygenSaturation))
    return U::percent;
  // Unlike the fixed units above, this one follows the user's profile at the time of the call, so
  // the answer can change between calls.
  if (is(T::bodyTemperature))
    return temperatureUnit();
  return U::millimeterOfMercury;
}

U HealthAppManager::temperatureUnit() {
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  if (!profile || profile->temperatureUnit() == 1)
    return U::degreeFahrenheit;
  return U::degreeCelsius;
}

T HealthAppManager::correlationType(const std::string&) {
  return T::bloodPressureCorrelation;
}

bool HealthAppManager::isAuthorised() {
  const platform::Value stored = platform::UserDefaults::standard()->objectForKey("authorised");
  return stored.isBool() && stored.boolValue();
}

bool HealthAppManager::isSharingAuthorised(T type) {
  // Tested first, so the store is neither created nor asked while the switch is off.
  if (!isAuthorised())
    return false;
  auto store = shared().healthKitStore();
  return store && store->authorizationStatus(type) == AuthorizationStatus::sharingAuthorized;
}

void HealthAppManager::requestAuthorisation(Completion completion) {
  auto store = healthKitStore();
  if (!store) {
    if (completion)
      completion(false, platform::Error("healthDataUnavailable", -190,
                                        platform::Value(platform::Dictionary{
                                            {"NSLocalizedDescription",
                                             localized("health_data_unavailable_message")}})));
    return;
  }
  const auto types = healthKitTypesToWrite();
  // The callback ignores the store's success flag and lets the error alone decide. It keeps a bare
  // this, so the instance must live until the store has answered.
  store->requestAuthorization(
      types, types,
      [this, completion = std::move(completion)](bool, std::optional<platform::Error> error) {
        handleAuthorisationResult(error, completion);
      });
}

void HealthAppManager::handleAuthorisationResult(const std::optional<platform::Error>& error,
                                                 const Completion& completion) {
  if (error) {
    recordError(error, AppleHealthErrorType::authorization, std::nullopt);
    std::optional<platform::Error> answer;
    // The kept list gets the original error, while the caller sees a localised one only for code
    // 1; with code 5, say, it gets false and no error.
    if (error->code() == 1)
      answer = platform::Error(
          "PermissionErrorDomain", 1,
          platform::Value(platform::Dictionary{
              {"NSLocalizedDescription", localized("apple_health_permission_error_message")},
              {"NSLocalizedFailureReason", localized("apple_health_permission_issue")}}));
    if (completion)
      completion(false, answer);
    return;
  }
  clearErrors(AppleHealthErrorType::authorization, std::nullopt);
  // True means the request raised no error, not that the user allowed each type, and the switch is
  // not changed here; isSharingAuthorised tells for one type.
  if (completion)
    completion(true, std::nullopt);
}

void HealthAppManager::recordAuthorisationStatuses() {
  auto defaults = platform::UserDefaults::standard();
  auto store = healthKitStore();
  for (T type : healthKitTypesToWrite()) {
    // A switch the user never turned on stays as it is.
    if (!isAuthorised() || !store)
      return;
    // A refusal is an answer too, so the first type with a decided status ends the loop.
    if (store->authorizationStatus(type) != AuthorizationStatus::notDetermined) {
      defaults->setBool(true, "authorised");
      return;
    }
  }
}

bool HealthAppManager::isBloodPressureSharingAuthorised() {
  return isSharingAuthorised(T::bloodPressureSystolic) &&
         isSharingAuthorised(T::bloodPressureDiastolic);
}

std::string HealthAppManager::healthAppURL() {
  return "health://";
}

std::string HealthAppManager::healthAppStorePageURL() {
  return "https://apps.example.com/app/health";
}

bool HealthAppManager::canOpenHealthApp() {
  return platform::ui::Application::shared().canOpenURL(healthAppURL());
}

void HealthAppManager::openHealthApp() {
  auto& application = platform::ui::Application::shared();
  if (!application.canOpenURL(healthAppURL()))
    return;
  // The callback captures nothing and fetches the application again, so it does not depend on this
  // call's locals. It tries the store page only after a failed opening.
  application.openURL(healthAppURL(), {}, [](bool opened) {
    if (opened)
      return;
    auto& app = platform::ui::Application::shared();
    if (app.canOpenURL(healthAppStorePageURL()))
      app.openURL(healthAppStorePageURL(), {}, nullptr);
  });
}

}  // namespace vantaline
