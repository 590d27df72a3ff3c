#include "tests/ScreenCrawl.h"
#include "reports/DailyReportManager.h"
#include "reports/PremiumReportNonMandatoryFieldViewController.h"
#include "reports/PremiumReportViewControllers.h"
#include "reports/ShareReportNotesPopUpView.h"
#include "reports/ShareReportOptionsViewController.h"
#include "reports/ShareReportViewController.h"
#include "vitals/bloodpressure/history/HistoryEKGAndBPCell.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <tuple>
#include <typeinfo>

#include "account/PremiumReportMandatoryFieldViewController.h"
#include "base/Authentication.h"
#include "dashboard/DashboardViewController.h"
#include "data/BloodOxygen.h"
#include "data/DataManager.h"
#include "data/EKGRecord.h"
#include "data/Temperature.h"
#include "data/UserEKGSettings.h"
#include "data/UserGoals.h"
#include "data/UserMedicalConditions.h"
#include "data/UserProfile.h"
#include "data/UserQuestionnaire.h"
#include "data/Weight.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/mydevices/ConnectedDeviceCollectionViewCell.h"
#include "devices/mydevices/WatchSettingsViewModel.h"
#include "devices/pairing/PairingDeviceSelectionViewController.h"
#include "devices/pairing/PairingUserSelectionViewController.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "ecg/EKGDevice.h"
#include "ecg/EKGRecordParts.h"
#include "ecg/cardiogram/Cardiogram.h"
#include "ecg/recording/EKGResultScenes.h"
#include "health/AppTrackingCells.h"
#include "medication/MedicationViewController.h"
#include "medication/SmartCapDevice.h"
#include "medication/UserMedication.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UUID.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/net/NetworkSettings.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Control.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "settings/TutorialOverlayManager.h"
#include "settings/TutorialOverlayView.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/radio/BloodPressureMonitor.h"
#include "sim/radio/SimulatedRadio.h"
#include "sim/radio/SmartMedicationCap.h"
#include "sim/webservice/RewardsContentDocuments.h"
#include "sim/webservice/WebServiceStandIn.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tabs/MenuViewController.h"
#include "tests/ActivityTestSupport.h"
#include "tests/EcgTestSupport.h"
#include "tests/ScreenCrawlForms.h"
#include "tests/SleepNightSupport.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/SmallControls.h"
#include "user/UserProfileManager.h"
#include "vitals/activity/Activity.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedReadingTableHeaderView.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedReadingTableViewCell.h"
#include "vitals/bloodpressure/history/HistoryBPTableViewCell.h"
#include "vitals/sleep/Sleep.h"
#include "vitals/sleep/history/SleepHistoryIndividualDayTableViewCell.h"

namespace screencrawl {

namespace {

namespace ui = platform::ui;
using platform::Value;

constexpr const char* kEmail = forms::kUserEmail;
// 2024-03-04 10:00 in Berlin, a Monday.
constexpr double kNow = 1'709'542'800;
constexpr double kHangSeconds = 5;
// Of each table and collection: the sections looked at, and the rows tapped in each.
constexpr int kSections = 12;
constexpr int kRowsPerSection = 16;

// A page of the maker's site as the stand-in serves it: the site's own type, ink and margin, a
// heading over paragraphs of HTML.
std::string sitePage(const std::string& heading, const std::string& paragraphs) {
  return "<html><head><style>body { font-family: Lato, sans-serif; font-size: 16px; color: "
         "#0A1F44; margin: 16px }</style></head><body><span style=\"font-size: 22px\"><b>" +
         heading + "</b></span><br><br>" + paragraphs + "</body></html>";
}

// VANTALINE_CRAWL_TRACE=1 prints each step of the crawl to standard error.
bool tracing() {
  static const bool on = std::getenv("VANTALINE_CRAWL_TRACE") != nullptr;
  return on;
}
void trace(const std::string& line) {
  if (tracing())
    std::fprintf(stderr, "crawl: %s\n", line.c_str());
}

// ---------------------------------------------------------------------------------------------
// The starts.

struct Session {
  std::unique_ptr<ui::AppHarness> harness;
  std::unique_ptr<sim::WebServiceStandIn> standIn;
  std::shared_ptr<sim::SimulatedRadio> radio;

  ~Session() { end(); }
  void end() {
    if (!harness)
      return;
    ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(5));
    ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    standIn.reset();
    radio.reset();
    harness.reset();
    platform::TimeZone::setDefault(std::nullopt);
  }
};

template <class Record>
void store(platform::db::Database& database, Record& record) {
  (void)database.write([&] { database.add(record, platform::db::UpdatePolicy::all); });
}

// A paired device as pairing stores it: the name it shows in lists and pop-ups is its catalogue
// model's name for the user (the thermometer's own display name). A model the region's catalogue
// does not offer (the thermometer) has the display name of its entry in the complete list, as the
// cloud's device list brings it.
void storeDevice(platform::db::Database& database, vantaline::ConnectedDevice& device) {
  auto& manager = vantaline::ConnectedDeviceManager::shared();
  if (manager.isThermometerModel(device.deviceLocalName(), "")) {
    if (auto model = manager.thermometerDeviceModel())
      device.setDisplayName(model->displayName);
  } else if (auto model = manager.pairDeviceModel(device.deviceLocalName())) {
    device.setDisplayName(model->userDisplayName);
  }
  if (device.displayName().empty())
    for (const auto& entry : manager.completeDeviceConfigList())
      if (const auto* model = entry.asDictionary();
          model && model->get("name").stringOr("") == device.modelName()) {
        device.setDisplayName(model->get("displayName").stringOr(""));
        break;
      }
  store(database, device);
}

int64_t milliseconds(double seconds) {
  return static_cast<int64_t>(seconds * 1000);
}

// The medication the cloud user of a start with one keeps (see Start::withMedication), started a
// week before the crawl's day.
int64_t keptMedicationStart() {
  return milliseconds(kNow - 7 * 86'400);
}
std::string keptMedicationId() {
  return "MED_0007_" + std::to_string(keptMedicationStart());
}

// A year of readings of every kind, one every few days, at varied hours, and a blood-pressure
// reading this morning (the dashboard offers the morning and evening times once the user has
// measured today).
void storeYearOfReadings(platform::db::Database& database) {
  const int64_t offset = platform::TimeZone::current().secondsFromGMT(platform::Date(kNow));
  {
    const int64_t start = milliseconds(kNow - 3600);
    vantaline::BloodPressure today;
    today.setStartDate(start);
    today.setTransferDate(start);
    today.setSystolic(124);
    today.setDiastolic(79);
    today.setPulse(66);
    today.setTimeZone(std::to_string(offset));
    today.setMeasurementLocalDate(start + offset * 1000);
    store(database, today);
  }
  for (int day = 1; day <= 365; day += 3) {
    const double at = kNow - day * 86400.0 - (day % 5) * 3600.0;
    const int64_t start = milliseconds(at);
    const int64_t local = start + offset * 1000;
    vantaline::BloodPressure bp;
    bp.setStartDate(start);
    bp.setTransferDate(start);
    bp.setSystolic(112 + (day * 7) % 45);
    bp.setDiastolic(70 + (day * 5) % 25);
    bp.setPulse(58 + (day * 3) % 30);
    bp.setTimeZone(std::to_string(offset));
    bp.setMeasurementLocalDate(local);
    if (day % 60 == 1)
      bp.setEkgID("crawl-ecg-" + std::to_string(day));
    store(database, bp);
    if (day % 2 == 1) {
      // The scale keeps its user's height (1.80 m) and stores each reading's BMI of it, to one
      // decimal as it shows it.
      const double kilograms = 78.0 - (day % 40) * 0.1;
      vantaline::Weight weight;
      weight.setStartDate(start);
      weight.setMeasurement(kilograms);
      weight.setWeightInLbs(kilograms * 2.20462);
      weight.setBmi(std::round(kilograms / (1.80 * 1.80) * 10) / 10);
      weight.setBodyFatPercentage(22.5);
      weight.setSkeletalMusclePercentage(31.0);
      weight.setUserNumberInDevice(1);
      weight.setTimeZone(std::to_string(offset));
      store(database, weight);
    }
    // ECG recordings: of the separate recorder, and of the monitor that records an ECG with a
    // blood-pressure reading (the reading names its recording).
    if (day % 30 == 1) {
      const bool combined = day % 60 == 1;
      vantaline::EKGRecord recording;
      recording.setUuid("crawl-ecg-" + std::to_string(day));
      recording.setMeasurementDate(start);
      recording.setMeasurementLocalDate(local);
      recording.setTransferDate(start);
      recording.setDuration(30);
      recording.setTimeZone(std::to_string(offset));
      recording.setTimeZoneOffset(offset);
      vantaline::EKGDevice device;
      device.setDeviceType(combined ? vantaline::KVQDeviceTypeTessaroOne
                                    : vantaline::KVQDeviceTypeMobile);
      recording.setDevice(device);
      vantaline::EKGEvaluation evaluation;
      const bool afib = day % 90 == 1;
      const double heartRate = 62 + day % 20;
      evaluation.setPaiResult(afib ? "afib" : "normal");
      // The rate the analysis gives of the trace written below: the irregular beats of atrial
      // fibrillation average only about the rate they were drawn at.
      evaluation.setAverageHeartRate(static_cast<float>(
          apptest::syntheticRecordingRate(heartRate, afib, static_cast<uint64_t>(day))));
      recording.setEvaluationResult(evaluation);
      // The newest recording of each recorder came back with a clinician's over-read: its row in
      // the ECG history offers the analysis report.
      if (day < 60) {
        vantaline::EKGOverReads overRead;
        overRead.setReportAnalysis("Sinus rhythm.");
        overRead.setDiagnosedSeverity("STABLE");
        vantaline::EKGTokenizedAnalysis finding;
        finding.setAnalysisName("sinus_rhythm");
        overRead.setTokenizedAnalysis({finding});
        overRead.setCreatedAt(start + 86'400'000);
        recording.setOverReads({overRead});
        // Over-reads are written in the cloud: the recording came back from it, synchronised.
        recording.setSyncTimestamp(start + 86'400'000);
      }
      // The recorder leaves the trace where the kit keeps its recordings, named by the
      // recording, in both filters: the rhythm and rate its evaluation reports.
      const std::filesystem::path folder = platform::Sandbox::documents() / "ecgfiles";
      std::error_code made;
      std::filesystem::create_directories(folder, made);
      for (const char* prefix : {"ecg-", "ecg-enhanced-"})
        apptest::writeSyntheticRecording(folder / (prefix + recording.uuid() + ".jkw"), heartRate,
                                         afib, static_cast<uint64_t>(day));
      store(database, recording);
    }
    // Cardiograms of the partner heart-rhythm app, as its import stores them.
    if (day % 45 == 1) {
      const bool afib = day % 90 == 1;
      platform::Array envelope;
      for (auto& sample :
           apptest::partnerCardiogramEnvelope(64 + day % 12, afib, static_cast<uint64_t>(day)))
        envelope.push_back(Value(std::move(sample)));
      auto cardiogram = vantaline::Cardiogram::fromDictionary(platform::Dictionary{
          {"afibState", Value(afib ? "AFIB" : "NO_AFIB")},
          // The partner app's analysis: its verdict, heart rate, variability and respiration.
          {"afibAnalysis",
           Value(platform::Dictionary{
               {"afib", Value(afib ? "true" : "false")},
               {"hr", Value(std::to_string(apptest::partnerCardiogramRate(
                          64 + day % 12, afib, static_cast<uint64_t>(day))))},
               // An irregular rhythm varies its beats far more than a
               // regular one; the value also moves from one cardiogram to the
               // next (they fall 45 days apart).
               {"hrv", Value(std::to_string(afib ? 112 + (day / 45) % 20 : 34 + (day / 45) % 12))},
               {"respirationRate", Value(std::to_string(13 + (day / 45) % 4))}})},
          {"graphEnvelope", Value(envelope)},
          {"graphEnvelopeFreq", Value("100")},
          {"measurement",
           Value(platform::Dictionary{
               {"startTime", Value(start)},
               {"endTime", Value(start + 60'000)},
               {"timeZone", Value("Europe/Berlin")},
               {"deviceModel", Value("Phone")},
               {"measurementId", Value("crawl-cardiogram-" + std::to_string(day))}})}});
      store(database, cardiogram);
    }
    // A weight the scale took for another person, which the user set aside: the weight card
    // offers to check the discarded readings.
    if (day == 4) {
      vantaline::Weight other;
      other.setStartDate(start);
      other.setMeasurement(64.2);
      other.setWeightInLbs(64.2 * 2.20462);
      other.setUserNumberInDevice(1);
      other.setIsDiscarded(true);
      other.setTimeZone(std::to_string(offset));
      store(database, other);
    }
    if (day % 9 == 1) {
      vantaline::Temperature temperature;
      temperature.setStartDate(start);
      temperature.setTransferDate(start);
      temperature.setTemperatureInCelsius(36.6 + (day % 4) * 0.2);
      temperature.setTemperature(36.6 + (day % 4) * 0.2);
      temperature.setTimeZone(std::to_string(offset));
      temperature.setMeasurementLocalDate(local);
      store(database, temperature);
      vantaline::BloodOxygen oxygen;
      oxygen.setStartDate(start);
      oxygen.setTransferDate(start);
      oxygen.setOxygenLevel(95 + day % 4);
      oxygen.setPulse(64 + day % 10);
      oxygen.setTimeZone(std::to_string(offset));
      oxygen.setMeasurementLocalDate(local);
      store(database, oxygen);
    }
  }
}

}  // namespace

// The older apps' devices of a start's user, met in the migrated devices list after the start: by
// their names, the watch companion app's monitor (no digits) before the telehealth monitor. The
// care programmes run outside Europe, the Middle East and Africa only: there the older app's
// second device is a body-composition scale of the region's catalogue.
std::vector<vantaline::ConnectedDevice> olderAppDevices(User user, const std::string& country) {
  std::vector<vantaline::ConnectedDevice> devices;
  if (user != User::olderAppUser && user != User::olderAppTelehealthUser)
    return devices;
  if (user == User::olderAppUser) {
    vantaline::ConnectedDevice watchApps;
    watchApps.setDeviceLocalName("blesmart_00000200c1c2");
    watchApps.setUuid("crawl-older-monitor");
    watchApps.setIsActive(1);
    watchApps.setApp("XQ");
    watchApps.setName("Monitor");
    watchApps.setModelName("VBP-200");
    watchApps.setUserNumberInDevice(1);
    devices.push_back(watchApps);
  }
  if (vantaline::UserProfileManager::isEMEACountry(country)) {
    vantaline::ConnectedDevice scale;
    scale.setDeviceLocalName("scale_00010110_c5");  // 0x0001, 0x0110: the VSC-400's 1 and 272
    scale.setUuid("crawl-older-scale");
    scale.setIsActive(1);
    scale.setApp("TD");
    scale.setName("VSC-400");
    scale.setModelName("VSC-400");
    scale.setUserNumberInDevice(1);
    devices.push_back(scale);
    return devices;
  }
  vantaline::ConnectedDevice teleHealth;
  teleHealth.setDeviceLocalName("blesmart_00000300c3c4");
  teleHealth.setUuid("crawl-older-telehealth");
  teleHealth.setIsActive(1);
  teleHealth.setApp("TD");
  teleHealth.setName("Care BP1");
  teleHealth.setModelName("TH-BP1");
  teleHealth.setIsTeleHealth(true);
  teleHealth.setUserNumberInDevice(1);
  devices.push_back(teleHealth);
  return devices;
}

namespace {

// The signed-in user of a start with a stored profile, past the profile set-up.
void signIn(Session& session, const Start& start, const std::string& country) {
  auto& standIn = *session.standIn;
  standIn.addUser(kEmail, "Crawl#Screens-1");
  const auto tokens = standIn.issueTokens(kEmail);
  vantaline::Authentication::saveTokens(
      platform::Dictionary{{"accessToken", Value(tokens.accessToken)},
                           {"refreshToken", Value(tokens.refreshToken)},
                           {"idToken", Value(tokens.idToken)},
                           {"expiresIn", Value(tokens.expiresIn)}});
  vantaline::Authentication::setUserLoggedIn();
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(true, "isUserLoggedIn");
  defaults->setBool(true, "isProfileSetupScreenVisited");
  defaults->setBool(true, "WelcomeScreenLoadedAcknowledgementKey");
  vantaline::UserProfileManager::setCurrentUserEmail(kEmail);
  vantaline::RegionSettingsManager::shared().saveCountrySelection(country);
  vantaline::registerApplicationClassesAndRecords();
  // The app's own services, as the launch installs them, so that the device records are saved
  // as the app saves them (a device record asks the device registry).
  vantaline::installServices();
  if (!vantaline::DataManager::shared().openDatabaseSynchronously())
    return;
  auto database = platform::db::Database::open();
  if (!database || !*database)
    return;
  vantaline::UserProfile profile;
  profile.setEmailAddress(kEmail);
  profile.setCountry(country);
  profile.setLocale(start.language);
  profile.setName("Robin");
  profile.setDateOfBirth("19800506");  // as the app keeps it: year, month, day
  profile.setGender("female");
  const bool olderApp =
      start.user == User::olderAppUser || start.user == User::olderAppTelehealthUser;
  profile.setAppRoot(olderApp ? "TD" : "TDM");
  if (olderApp)
    profile.setAppMigrationStatus(true);
  const bool cloud =
      start.user == User::cloudUser || start.user == User::unpairedCloudUser || olderApp;
  profile.setCloudOpt(cloud);
  profile.setIsFullOffline(!cloud);
  profile.setIsSynced(true);
  store(**database, profile);
  if (!cloud || start.user == User::unpairedCloudUser)
    return;
  if (olderApp) {
    for (auto& device : olderAppDevices(start.user, country))
      storeDevice(**database, device);
    return;
  }
  // Past the rewards introduction, with a balance worth two gift cards: the side menu's Rewards
  // opens the rewards screen, whose redeem button leads on.
  defaults->setBool(true, "rewardsBenefitsIntroduction");
  standIn.setRewardsAccount(kEmail, sim::WebServiceStandIn::RewardsAccount{10750, 5000, 5, "USD"});
  // The service offers every account the vitals its care-team reports carry, members or not: the
  // care team's add-member form lists them (the care-team start sets a team of its own).
  auto offered = [](const char* type, const char* title) {
    return Value(platform::Dictionary{{"active", Value(int64_t{1})},
                                      {"enabled", Value(int64_t{1})},
                                      {"title", Value(title)},
                                      {"type", Value(type)}});
  };
  standIn.setCareTeam(kEmail, {},
                      {offered("BP", "Blood pressure"), offered("WT", "Weight"),
                       offered("TEMP", "Temperature"), offered("ECG", "ECG")});
  // Each device's local name carries its model's group and included group in hexadecimal (the
  // device models' list gives them in decimal: the VBP-200 is 0 and 512), so that its card shows
  // the model's name and picture.
  vantaline::ConnectedDevice monitor;
  monitor.setDeviceLocalName("blesmart_00000200a1b2");
  monitor.setUuid("crawl-monitor");
  monitor.setIsActive(1);
  monitor.setApp("TDM");
  monitor.setName("VBP-200");
  monitor.setModelName("VBP-200");
  monitor.setUserNumberInDevice(1);
  storeDevice(**database, monitor);
  vantaline::ConnectedDevice scale;
  scale.setDeviceLocalName("scale_00010110_bb");
  scale.setUuid("crawl-scale");
  scale.setIsActive(1);
  scale.setApp("TDM");
  scale.setName("VSC-400");
  scale.setModelName("VSC-400");
  scale.setUserNumberInDevice(1);
  storeDevice(**database, scale);
  // A second monitor, one that detects AFib: the AFib report of the side menu and the AFib
  // explanations are offered to its owner only.
  vantaline::ConnectedDevice afib;
  afib.setDeviceLocalName("blesmart_00000090c3d4");  // 0x0090: 144
  afib.setUuid("crawl-afib-monitor");
  afib.setIsActive(1);
  afib.setApp("TDM");
  afib.setName("VBP-144");
  afib.setModelName("VBP-144");
  afib.setDeviceSeries("ppw");
  afib.setUserNumberInDevice(1);
  storeDevice(**database, afib);
  // The monitor that records an ECG with its blood-pressure reading (the model of the user's
  // region): its card on the dashboard, its quick tips and its introduction among the ECG devices.
  const bool emea = vantaline::UserProfileManager::isEMEACountry(country);
  vantaline::ConnectedDevice combined;
  combined.setDeviceLocalName(emea ? "blesmart_00000251e5f6" : "blesmart_00000151e5f6");
  combined.setUuid("crawl-combined-monitor");
  combined.setIsActive(1);
  combined.setApp("TDM");
  combined.setName(emea ? "DT-593" : "DT-337");
  combined.setModelName(emea ? "DT-593" : "DT-337");
  combined.setUserNumberInDevice(1);
  storeDevice(**database, combined);
  // The sonic thermometer: the temperature card's record button opens its recording screen.
  vantaline::ConnectedDevice thermometer;
  thermometer.setDeviceLocalName(vantaline::ConnectedDevice::thermometerLocalName);
  thermometer.setUuid("crawl-thermometer");
  thermometer.setIsActive(1);
  thermometer.setApp("TDM");
  thermometer.setName("TQ-415D");
  thermometer.setModelName("TQ-415D");
  thermometer.setUserNumberInDevice(1);
  storeDevice(**database, thermometer);
  storeYearOfReadings(**database);
  if (!start.withMedication)
    return;
  // Twice a day on every day but Monday, the day of the start (my day lists no dose), started a
  // week ago.
  vantaline::UserMedication medication;
  medication.setMedicineID("MED_0007");
  medication.setStartDate(keptMedicationStart());
  medication.setId(keptMedicationId());
  // Picked from the medicine list, whose names carry their strength: the user's dosage is how
  // many tablets a dose is, typed in the user's own language.
  medication.setMedicineName("Lisinopril 10 mg");
  medication.setDosage(start.language.rfind("ar", 0) == 0 ? "قرص واحد" : "1 tablet");
  medication.setFrequencyDay(2);
  std::vector<vantaline::ReminderDay> days;
  for (const char* day :
       {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"})
    days.emplace_back(std::nullopt, day, std::string(day) != "monday",
                      vantaline::ReminderSkipState::none);
  medication.setReminderDays(days);
  medication.setReminderTime({vantaline::ReminderTime(8, 0), vantaline::ReminderTime(20, 0)});
  medication.setSyncTimestamp(milliseconds(kNow));
  // It carries the user's cap, known and away: the card's connect opens the pairing intro.
  const std::string capUuid = "0a1b2c3d-4e5f-4061-8293-a4b5c6d7e8f9";
  medication.setSmartCapId(capUuid);
  store(**database, medication);
  auto cap = vantaline::SmartCapDevice::fromPairingDictionary(
      platform::Dictionary{{"deviceLocalName", platform::Value("SmartCap-1-0A1B2C")},
                           {"uuid", platform::Value(capUuid)},
                           {"deviceSerialID", platform::Value("CW1-0A1B2C")},
                           {"deviceModel", platform::Value("CW1")},
                           {"modelName", platform::Value("Capwell One")},
                           {"name", platform::Value("Capwell One")},
                           {"connectedStatus", platform::Value(int64_t{0})}});
  cap.setIsActive(1);
  cap.setIsSynced(true);
  vantaline::SmartCapDevice::save(std::move(cap), **database);
}

// Whether this start's first-use tutorial is behind the user: at launch when the app opens on
// the dashboard, else at the first overlay a tap brings up (a local user meets the dashboard
// only after the pairing screen). Later overlays (the histories' tours) are screens to crawl.
bool& firstUseTutorialPassed() {
  static bool passed = false;
  return passed;
}

// What the last tutorial step that took no tap left (empty when none did).
std::string& refusedTutorialStep() {
  static std::string refused;
  return refused;
}

// On first use the dashboard walks the user through its tutorial; a person skips it or taps
// through it before using the app, and so does the crawl (the overlay's own pictures are drawn
// by its tests).
void skipFirstUseTutorial(ui::AppHarness& app) {
  std::function<std::shared_ptr<vantaline::TutorialOverlayView>(const std::shared_ptr<ui::View>&)>
      find = [&find](const std::shared_ptr<ui::View>& view)
      -> std::shared_ptr<vantaline::TutorialOverlayView> {
    if (auto overlay = std::dynamic_pointer_cast<vantaline::TutorialOverlayView>(view))
      if (!overlay->isHidden())
        return overlay;
    for (const auto& child : view->subviews())
      if (auto found = find(child))
        return found;
    return nullptr;
  };
  // A step without Skip (the last one shown) goes on with a tap on the dimmed page.
  for (int step = 0; step < 16; ++step) {
    std::shared_ptr<vantaline::TutorialOverlayView> overlay;
    for (const auto& window : ui::Application::shared().windows())
      if (!window->isHidden() && (overlay = find(window)))
        break;
    if (!overlay)
      return;
    const bool skip =
        overlay->skipButton && !overlay->skipButton->isHidden() && overlay->skipButton->superview();
    const auto& bounds = overlay->bounds();
    const platform::graphics::Point corner{bounds.minX() + 4, bounds.maxY() - 4};
    // A step that comes in after the last one has faded out takes touches a moment later still:
    // as a person does, the crawl waits a few seconds for it before calling the step stuck.
    auto tapped = skip ? app.tap(overlay->skipButton) : app.tapAt(overlay, corner);
    for (int wait = 0; wait < 5 && !tapped; ++wait) {
      app.advance(1.0);
      app.settle();
      tapped = skip ? app.tap(overlay->skipButton) : app.tapAt(overlay, corner);
    }
    if (!tapped) {
      // A person is stuck here too: the next screen recorded carries it as a finding.
      refusedTutorialStep() =
          (skip ? "the step's Skip took no tap; the step stayed up ("
                : "the dimmed page of the step took no tap; the step stayed up (") +
          tapped.error().description() + ")";
      return;
    }
    // A step fades out, and the next one in, over half a second each, and the window takes no
    // touches while they do: as for a person, time passes before the next look.
    app.settle();
    app.advance(1.0);
  }
}

std::shared_ptr<ui::NavigationController> topNavigation();

// The notifications the phone delivers to the running app in this start (see Start::deliveries).
std::vector<Start::Delivery>& deliveriesOffered() {
  static std::vector<Start::Delivery> deliveries;
  return deliveries;
}

// A medication's reminder ("reminder_<medication id>_<time>") reaches only a user who keeps that
// medication: delivered for none the user keeps, the fixture shows what no user can meet.
void requireRemindedMedication(const std::string& identifier) {
  const std::string prefix = "reminder_";
  if (identifier.rfind(prefix, 0) != 0)
    return;
  for (const auto& medication : vantaline::UserMedication::activeMedications(true))
    if (identifier.rfind(prefix + medication.id() + "_", 0) == 0)
      return;
  throw std::runtime_error("the reminder " + identifier + " names no medication the user keeps");
}

// The start's first screen, pushed onto the navigation on top.
void pushFirstScreen(ui::AppHarness& app, const std::string& scene) {
  auto board = ui::Storyboard::named("Profile");
  auto screen =
      board && board->contains(scene) ? board->instantiate<ui::ViewController>(scene) : nullptr;
  auto navigation = topNavigation();
  if (!screen || !navigation)
    throw std::runtime_error("the start's first screen " + scene + " cannot be opened");
  navigation->setNavigationBarHidden(false, false);
  navigation->pushViewController(screen, false);
  app.settle();
}

std::shared_ptr<ui::Window> appWindow();

// Whether the app's root is the welcome screen, in sight.
bool welcomeScreenIsUp() {
  auto window = appWindow();
  auto navigation =
      window ? std::dynamic_pointer_cast<ui::NavigationController>(window->rootViewController())
             : nullptr;
  auto top = navigation ? navigation->topViewController() : nullptr;
  return top && top->className() == "WelcomeViewController" && top->isViewLoaded() &&
         top->view()->window();
}

std::unique_ptr<Session> launch(const Start& start) {
  refusedTutorialStep().clear();
  forms::forgetChoices();
  auto session = std::make_unique<Session>();
  session->harness = std::make_unique<ui::AppHarness>(start.profile);
  // Every start is a phone's first use: no tutorial was seen (whatever the test program's
  // harnesses start with).
  for (const auto& screen : vantaline::TutorialOverlayManager::shared().tutorialOverlayDetailList)
    for (const auto& step : screen.messages)
      platform::UserDefaults::standard()->removeObjectForKey(step.name);
  for (const char* key : {"showForBPDashboard", "showForSymptomsView"})
    platform::UserDefaults::standard()->removeObjectForKey(key);
  platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
  platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(kNow));
  // The day's daily report was closed: the crawl starts from the dashboard itself.
  vantaline::DailyReportManager::shared().saveDailyReportDate();
  platform::Locale::setPreferredLanguages(std::vector<std::string>{start.language});
  // A phone set up in a language of a region has that region's formats ("en-US": en_US), not the
  // test machine's own locale, which groups no digits. A language without a region keeps it.
  if (const size_t dash = start.language.find('-'); dash != std::string::npos)
    platform::Locale::setCurrent(
        platform::Locale(start.language.substr(0, dash) + "_" + start.language.substr(dash + 1)));
  session->standIn = std::make_unique<sim::WebServiceStandIn>();
  platform::net::NetworkSettings::setWebServiceBaseURL(session->standIn->baseURL());
  platform::net::NetworkReachabilityManager::setTestingStatus(
      platform::net::NetworkReachabilityManager::Status::reachableViaEthernetOrWiFi);
  session->radio = sim::SimulatedRadio::create();
  session->radio->install();
  // The phone has a browser and a mail app: the app's links to web pages open there.
  ui::Application::shared().setOpenableSchemes({"https", "http", "mailto"});
  if (start.radio)
    start.radio(*session->radio);
  if (start.resources)
    platform::Bundle::setResourceRoot(start.resources());
  deliveriesOffered() = start.deliveries;
  const bool arabic = start.language.rfind("ar", 0) == 0;
  switch (start.user) {
    case User::freshInstall:
      break;
    case User::returningUser:
      // The account the user made on another phone, its e-mail address confirmed, with the goals
      // set there: the profile set-up is behind them.
      session->standIn->addUser(kEmail, forms::kUserPassword);
      session->standIn->updateProfile(
          kEmail,
          platform::Dictionary{{"goals", Value(platform::Dictionary{{"steps", Value("8000")},
                                                                    {"sleep", Value("480")}})}});
      break;
    case User::pastWelcome:
      // The phone's first start chose the app's language from the phone's, before any country
      // was chosen; the welcome was seen then.
      vantaline::RegionSettingsManager::shared().applyAppLanguage();
      platform::UserDefaults::standard()->setBool(true, "WelcomeScreenLoadedAcknowledgementKey");
      vantaline::RegionSettingsManager::shared().saveCountrySelection(
          std::string(arabic ? "DE" : "US"));
      break;
    case User::cloudUser:
      signIn(*session, start, !start.country.empty() ? start.country : arabic ? "DE" : "US");
      break;
    case User::localUser:
      signIn(*session, start, !start.country.empty() ? start.country : "NL");
      break;
    case User::newLocalUser:
      signIn(*session, start, "NL");
      platform::UserDefaults::standard()->removeObjectForKey("isProfileSetupScreenVisited");
      break;
    case User::olderAppUser:
    case User::olderAppTelehealthUser:
    case User::unpairedCloudUser:
      signIn(*session, start, !start.country.empty() ? start.country : "US");
      // A first screen of the signed-in frame is reached from the dashboard: a user without a
      // device who is there passed the first pairing by.
      if (start.user == User::unpairedCloudUser && !start.firstScreen.empty())
        platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
      break;
  }
  if (start.service)
    start.service(*session->standIn);
  if (start.phone) {
    vantaline::registerApplicationClassesAndRecords();
    if (vantaline::DataManager::shared().openDatabaseSynchronously())
      if (auto database = platform::db::Database::open(); database && *database)
        start.phone(**database);
  }
  vantaline::launchApplication();
  // The splash does its work (at most 6 s). A fresh install's welcome screen pages by itself every
  // few seconds: the crawl meets it as it comes up, on its first page, as a person first sees it.
  platform::RunLoop::main().runUntil(welcomeScreenIsUp, std::chrono::seconds(6));
  // The pairing buttons' titles are read once in the app's life: a start is a new life, in its
  // own language (read once the app has set its language up).
  vantaline::refreshPairingButtonTitles();
  session->harness->settle();
  skipFirstUseTutorial(*session->harness);
  // The dashboard's card may bring its own first step a moment later (the morning and evening
  // readings of a user who has measured today): skipped as well.
  session->harness->advance(1.0);
  session->harness->settle();
  skipFirstUseTutorial(*session->harness);
  firstUseTutorialPassed() = vantaline::dashboardTabBarRoot() != nullptr;
  if (start.open)
    start.open(*session->harness);
  else if (!start.firstScreen.empty())
    pushFirstScreen(*session->harness, start.firstScreen);
  return session;
}

// ---------------------------------------------------------------------------------------------
// What is on screen.

std::shared_ptr<ui::ViewController> innermost(std::shared_ptr<ui::ViewController> screen) {
  while (screen) {
    std::shared_ptr<ui::ViewController> inner;
    if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(screen))
      inner = navigation->topViewController();
    else if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(screen))
      inner = tabs->selectedViewController();
    if (!inner)
      return screen;
    screen = inner;
  }
  return screen;
}

std::shared_ptr<ui::Window> appWindow() {
  auto delegate = vantaline::AppDelegate::current();
  return delegate ? delegate->window() : nullptr;
}

// The screens of the window from its root up: the root and each screen presented over it.
std::vector<std::shared_ptr<ui::ViewController>> presentationChain() {
  std::vector<std::shared_ptr<ui::ViewController>> chain;
  auto window = appWindow();
  if (!window || !window->rootViewController())
    return chain;
  chain.push_back(window->rootViewController());
  while (auto next = chain.back()->presentedViewController()) {
    if (std::find(chain.begin(), chain.end(), next) != chain.end())
      break;
    chain.push_back(next);
  }
  return chain;
}

std::string className(const std::shared_ptr<ui::ViewController>& screen) {
  return screen ? screen->className() : std::string("nothing");
}

// The screen as the crawl tells screens apart: the top screen of the root and of each presented
// screen, and the pop-up on top.
std::string screenId() {
  std::string id;
  for (const auto& screen : presentationChain())
    id += (id.empty() ? "" : " > ") + className(innermost(screen));
  if (id.empty())
    id = "no screen";
  if (auto popUp = ui::MessagePresenter::shared().current())
    id += " + " + popUp->className();
  return id;
}

void noteClasses(std::set<std::string>& reached) {
  std::function<void(const std::shared_ptr<ui::ViewController>&)> note =
      [&](const std::shared_ptr<ui::ViewController>& screen) {
        if (!screen)
          return;
        reached.insert(screen->className());
        if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(screen)) {
          for (const auto& s : navigation->viewControllers())
            note(s);
        } else if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(screen)) {
          note(tabs->selectedViewController());
        } else {
          for (const auto& child : screen->children())
            if (child->isViewLoaded() && child->view()->window())
              note(child);
        }
      };
  for (const auto& screen : presentationChain())
    note(screen);
  if (auto popUp = ui::MessagePresenter::shared().current())
    reached.insert(popUp->className());
}

// The texts on screen and the selection of its controls: a tap that changes them changed the
// screen in place (the taps after it are made on what it shows).
// Visits `root` and what lies in it as a person sees it: a hidden view hides all it holds.
void collectShown(const std::shared_ptr<ui::View>& root,
                  const std::function<void(const std::shared_ptr<ui::View>&)>& visit) {
  root->collect([&](const std::shared_ptr<ui::View>& v) {
    for (auto at = v; at; at = at->superview())
      if (at->isHidden())
        return;
    visit(v);
  });
}

std::string texts() {
  std::string all;
  for (const auto& root : ui::visibleScreenRoots())
    collectShown(root, [&](const std::shared_ptr<ui::View>& v) {
      if (auto label = std::dynamic_pointer_cast<ui::Label>(v))
        all += label->text() + "\n";
      else if (auto field = std::dynamic_pointer_cast<ui::TextField>(v))
        all += "[" + field->text() + "]";
      else if (auto picker = std::dynamic_pointer_cast<ui::DatePicker>(v))
        all += "[" + picker->shownText() + "]";
      else if (auto control = std::dynamic_pointer_cast<ui::Control>(v))
        all += control->isSelected() ? "[x]" : "[ ]";
      else if (auto wheel = std::dynamic_pointer_cast<ui::PickerView>(v))
        for (int c = 0; c < wheel->numberOfComponents(); ++c)
          all += "{" + std::to_string(wheel->selectedRowInComponent(c)) + "}";
    });
  return all;
}

// What a person sees of the screen, to tell whether a tap changed it: the texts and their colours,
// the state and look of each control (a radio button's dot, a check box's tick, a filter drawn
// chosen), and the pictures shown (a few of their pixels).
std::string drawnState() {
  std::ostringstream all;
  auto colour = [&](const std::optional<platform::graphics::Color>& c) {
    if (c)
      all << '(' << int(c->red * 255) << ',' << int(c->green * 255) << ',' << int(c->blue * 255)
          << ',' << int(c->alpha * 255) << ')';
  };
  auto picture = [&](const std::optional<platform::graphics::Image>& image) {
    if (!image || image->isEmpty())
      return;
    all << '<' << image->pixelWidth() << 'x' << image->pixelHeight();
    for (int y = 1; y < 4; ++y)
      for (int x = 1; x < 4; ++x)
        if (auto px = image->pixel(image->pixelWidth() * x / 4, image->pixelHeight() * y / 4))
          all << ' ' << int(px->red) << '.' << int(px->green) << '.' << int(px->blue) << '.'
              << int(px->alpha);
    all << '>';
  };
  for (const auto& root : ui::visibleScreenRoots())
    collectShown(root, [&](const std::shared_ptr<ui::View>& v) {
      colour(v->backgroundColor());
      if (auto label = std::dynamic_pointer_cast<ui::Label>(v)) {
        all << label->text();
        colour(label->textColor());
        all << '\n';
      } else if (auto image = std::dynamic_pointer_cast<ui::ImageView>(v)) {
        picture(image->image());
      } else if (auto wheel = std::dynamic_pointer_cast<ui::PickerView>(v)) {
        // A wheel draws no label or colour of its own that the lines above would see.
        all << "[wheel";
        for (int c = 0; c < wheel->numberOfComponents(); ++c)
          all << ' ' << wheel->selectedRowInComponent(c);
        all << "]\n";
      } else if (auto field = std::dynamic_pointer_cast<ui::TextField>(v)) {
        all << "[" << field->text() << "]\n";
      } else if (auto picker = std::dynamic_pointer_cast<ui::DatePicker>(v)) {
        all << "[" << picker->shownText() << "]\n";
      } else if (auto control = std::dynamic_pointer_cast<ui::Control>(v)) {
        all << (control->isSelected() ? "[x]" : "[ ]") << control->accessibilityLabel;
        if (auto button = std::dynamic_pointer_cast<ui::Button>(v))
          picture(button->currentImage());
      }
    });
  return all.str();
}

// ---------------------------------------------------------------------------------------------
// What can be tapped.

struct Target {
  std::string id;
  std::string label;
  std::function<platform::Result<void>(ui::AppHarness&)> tap;
  // The rows of one table or collection section share a group: once three rows in turn lead to
  // the same screen, the section is a list of like records and the rest of it is left (two may
  // be two ways to one screen, like two tiles of one history).
  std::string group;
  // A way between the app's main parts (a tab, the tab bar's button that opens the side menu):
  // it costs no depth.
  bool main = false;
  // Where the control or view tapped sits: the classes of the views around it, from the
  // window in (empty for rows, items and tabs).
  std::string place;
  // What a person does not take for something to tap, so that a tap on it that changes nothing
  // is no fault: a row drawn without a selection (a line of text, a row that holds its own
  // controls), the background of a screen (a tap there puts the keyboard away).
  bool quiet = false;
  // The view tapped (none for rows, items and tabs).
  std::weak_ptr<ui::View> view;
};

std::string placeOf(const std::shared_ptr<ui::View>& view) {
  std::string place;
  // The type of each view (a card's own class, which a plain class name may not tell).
  for (auto v = view ? view->superview() : nullptr; v; v = v->superview()) {
    const ui::View& shown = *v;
    place = std::string(typeid(shown).name()) + "/" + place;
  }
  return place;
}

// Titles of tab items a finger's tap on which selected nothing, since last looked at.
std::vector<std::string>& untouchableTabItems() {
  static std::vector<std::string> titles;
  return titles;
}

// What a finger at the centre of the view meets: the view itself (or what it holds, or a view
// around it that takes the touch for it), or something drawn over it.
bool takesFinger(const std::shared_ptr<ui::View>& view) {
  auto windows = ui::Application::shared().windows();
  std::stable_sort(windows.begin(), windows.end(),
                   [](auto& a, auto& b) { return a->windowLevel() > b->windowLevel(); });
  const auto centre = view->convertPointTo({view->bounds().midX(), view->bounds().midY()}, nullptr);
  for (const auto& w : windows) {
    if (w->isHidden())
      continue;
    if (auto hit = w->hitTest(w->pointFromSuperview(centre))) {
      const bool meets = hit->isDescendantOf(view.get()) || view->isDescendantOf(hit.get());
      if (!meets)
        trace("    covered: " + view->description() + " by " + hit->description());
      return meets;
    }
  }
  return false;
}

// Where a finger meets the dimmed background of the pop-up on top, in the background's own
// coordinates: the pop-up sits over its middle, so a person taps beside it, near an edge.
std::optional<ui::Point> besidePopUp(const std::shared_ptr<ui::View>& view) {
  auto presenter = ui::MessagePresenter::shared().window();
  if (!presenter || !ui::MessagePresenter::shared().current() || view->window() != presenter.get())
    return std::nullopt;
  const auto b = view->bounds();
  const double in = std::min({16.0, b.width() / 2, b.height() / 2});
  for (const ui::Point p :
       {ui::Point{b.midX(), b.minY() + in}, ui::Point{b.midX(), b.maxY() - in},
        ui::Point{b.minX() + in, b.midY()}, ui::Point{b.maxX() - in, b.midY()}}) {
    const auto at = view->convertPointTo(p, nullptr);
    auto hit = presenter->hitTest(presenter->pointFromSuperview(at));
    if (hit && (hit == view || hit->isDescendantOf(view.get())))
      return p;
  }
  return std::nullopt;
}

// The control a finger at the centre of `view` meets (the segment of a segmented control), or
// the view itself when it is one.
std::shared_ptr<ui::Control> controlUnderFinger(const std::shared_ptr<ui::View>& view) {
  std::shared_ptr<ui::View> hit;
  if (auto window = view->window()) {
    const auto centre =
        view->convertPointTo({view->bounds().midX(), view->bounds().midY()}, nullptr);
    hit = window->hitTest(window->pointFromSuperview(centre));
  }
  for (auto v = hit; v; v = v->superview()) {
    if (auto control = std::dynamic_pointer_cast<ui::Control>(v))
      return control;
    if (v == view)
      break;
  }
  return std::dynamic_pointer_cast<ui::Control>(view);
}

// Whether the button a tap on `view` meets is the one drawn chosen in a row of like buttons (the
// filter a history shows, the segment picked): choosing it again is meant to change nothing.
bool isCurrentChoice(const std::shared_ptr<ui::View>& view) {
  auto button = std::dynamic_pointer_cast<ui::Button>(controlUnderFinger(view));
  auto row = button ? button->superview() : nullptr;
  if (!row)
    return false;
  auto look = [](ui::Button& b) {
    std::ostringstream out;
    const auto background = b.backgroundColor();
    const auto title = b.titleColorForState(ui::ControlState(b.state()));
    out << b.isSelected() << ' ' << (background ? background->red : -1) << ' '
        << (background ? background->green : -1) << ' ' << (background ? background->blue : -1)
        << ' ' << title.red << ' ' << title.green << ' ' << title.blue;
    return out.str();
  };
  const std::string chosen = look(*button);
  std::set<std::string> others;
  size_t like = 0;
  for (const auto& sub : row->subviews()) {
    auto other = std::dynamic_pointer_cast<ui::Button>(sub);
    if (!other || other == button || other->isHidden() || other->className() != button->className())
      continue;
    ++like;
    others.insert(look(*other));
  }
  return like > 0 && others.size() == 1 && !others.count(chosen);
}

bool onScreen(const std::shared_ptr<ui::View>& view) {
  for (const ui::View* v = view.get(); v; v = v->superview().get())
    if (v->isHidden() || v->alpha() < 0.01 || !v->isUserInteractionEnabled())
      return false;
  auto frame = view->convertRectTo(view->bounds(), nullptr);
  auto screen = ui::Screen::main().bounds().intersection(frame);
  // Content that scrolls is cut at the edges of its scroll view (a card's buttons below the
  // fold of the card's own table).
  for (auto v = view->superview(); v; v = v->superview())
    if (std::dynamic_pointer_cast<ui::ScrollView>(v))
      screen = screen.intersection(v->convertRectTo(v->bounds(), nullptr));
  return screen.size.width >= 1 && screen.size.height >= 1;
}

// Whether the middle of `view`, where a finger taps it, lies inside every scroll view around it
// (a button cut by the foot of its card shows only its top, and a tap at its middle would land
// on what is drawn below the card).
bool middleInSight(const std::shared_ptr<ui::View>& view) {
  const auto frame = view->convertRectTo(view->bounds(), nullptr);
  const ui::Point middle{frame.midX(), frame.midY()};
  for (auto v = view->superview(); v; v = v->superview())
    if (std::dynamic_pointer_cast<ui::ScrollView>(v) &&
        !v->convertRectTo(v->bounds(), nullptr).contains(middle))
      return false;
  return true;
}

// The scroll view a person scrolls to bring `view` into sight, when it is out of sight only
// because it lies beyond the screen's edge in content that scrolls (a tile further along the bar,
// a button below the fold): the nearest scroll view around it that scrolls and is in sight.
std::shared_ptr<ui::ScrollView> scrollerToShow(const std::shared_ptr<ui::View>& view) {
  if (view->bounds().size.width < 1 || view->bounds().size.height < 1)
    return nullptr;
  for (const ui::View* v = view.get(); v; v = v->superview().get())
    if (v->isHidden() || v->alpha() < 0.01 || !v->isUserInteractionEnabled())
      return nullptr;
  for (auto v = view->superview(); v; v = v->superview()) {
    auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(v);
    if (!scroll || !scroll->isScrollEnabled)
      continue;
    if (!onScreen(scroll))
      return nullptr;
    // Within what the scroll view can show.
    const auto rect = view->convertRectTo(view->bounds(), scroll.get());
    const auto content = scroll->contentSize();
    const ui::Rect reachable{{-scroll->contentInset.left, -scroll->contentInset.top},
                             {std::max(content.width, scroll->bounds().size.width) +
                                  scroll->contentInset.left + scroll->contentInset.right,
                              std::max(content.height, scroll->bounds().size.height) +
                                  scroll->contentInset.top + scroll->contentInset.bottom}};
    const auto shown = reachable.intersection(rect);
    if (shown.size.width < 1 || shown.size.height < 1)
      return nullptr;
    return scroll;
  }
  return nullptr;
}

// A finger's tap on `view`, scrolling it into sight first when it lies beyond the screen's edge;
// at the point `where` gives (the view's coordinates) when given, else at its middle.
}  // namespace

// After a scroll down that brought `view` into sight: a table moved to the nearest row boundary
// (the row at the top whole below its section's floating header), on further when one keeps
// the middle of `view` in sight, else back, as a person who scrolls to read the rows leaves it;
// kept as it is when no boundary keeps `view` in sight.
void settleOnRowBoundary(const std::shared_ptr<ui::ScrollView>& scroller,
                         const std::shared_ptr<ui::View>& view) {
  auto table = std::dynamic_pointer_cast<ui::TableView>(scroller);
  if (!table)
    return;
  auto delegate = table->delegate();
  const auto at = table->contentOffset();
  const double inset = table->contentInset.top;
  const double height = table->bounds().size.height - table->contentInset.bottom;
  const double maxY = std::max(-inset, table->contentSize().height + table->contentInset.bottom -
                                           table->bounds().size.height);
  const auto target = view->convertRectTo(view->bounds(), table.get());
  std::optional<double> back, on;
  for (int section = 0; section < table->numberOfSections(); ++section) {
    double header = 0;
    if (table->style() == ui::TableViewStyle::plain) {
      header = delegate ? delegate->heightForHeaderInSection(*table, section) : -1;
      if (header < 0)
        header = table->sectionHeaderHeight;
    }
    for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
      const double y = table->rectForRow({section, row}).minY() - header - inset;
      if (std::abs(y - at.y) <= 0.5)
        return;  // already on a boundary
      // In sight as a person taps it: its middle below the floating header and above the end.
      const bool keepsInSight = y >= -inset - 0.5 && y <= maxY + 0.5 &&
                                target.midY() >= y + inset + header + 0.5 &&
                                target.midY() <= y + inset + height - 0.5;
      if (!keepsInSight)
        continue;
      if (y < at.y)
        back = y;
      else if (!on)
        on = y;
    }
  }
  // Where nothing is drawn over the middle of `view` (a bar over the table's lower edge).
  const auto uncovered = [&](double y) {
    table->setContentOffset({at.x, y}, false);
    table->layoutIfNeeded();
    auto* window = view->window();
    if (!window)
      return false;
    auto hit = window->hitTest(
        view->convertPointTo({view->bounds().midX(), view->bounds().midY()}, nullptr));
    for (auto v = hit; v; v = v->superview())
      if (v == view)
        return true;
    return false;
  };
  for (const auto& y : {on, back})
    if (y && uncovered(*y))
      return;
  table->setContentOffset(at, false);
  table->layoutIfNeeded();
}

void scrollIntoSight(ui::AppHarness& app, const std::shared_ptr<ui::View>& v) {
  if (auto scroll = scrollerToShow(v)) {
    // As a finger drags it: along either axis, as far as the content goes, and a little past
    // the control where the content goes on, as a finger stops with the control in sight
    // rather than on the page's edge.
    constexpr double kMargin = 16;
    const auto rect = v->convertRectTo(v->bounds(), scroll.get()).insetBy(-kMargin, -kMargin);
    const auto shown = scroll->bounds();
    const auto& inset = scroll->contentInset;
    auto along = [](double at, double length, double from, double size, double low, double high) {
      if (at + length > from + size)
        from = at + length - size;
      if (at < from)
        from = at;
      return std::clamp(from, low, std::max(low, high));
    };
    const auto content = scroll->contentSize();
    scroll->setContentOffset(
        {along(rect.origin.x, rect.size.width, shown.origin.x, shown.size.width, -inset.left,
               content.width + inset.right - shown.size.width),
         along(rect.origin.y, rect.size.height, shown.origin.y, shown.size.height, -inset.top,
               content.height + inset.bottom - shown.size.height)},
        false);
    app.settle();
    if (scroll->contentOffset().y > shown.origin.y + 0.5) {
      settleOnRowBoundary(scroll, v);
      app.settle();
    }
  }
}

namespace {

std::function<platform::Result<void>(ui::AppHarness&)> tapOf(
    const std::shared_ptr<ui::View>& view,
    std::function<std::optional<ui::Point>(const ui::View&)> where = {}) {
  return [weak = std::weak_ptr<ui::View>(view),
          where = std::move(where)](ui::AppHarness& app) -> platform::Result<void> {
    auto v = weak.lock();
    if (!v)
      return platform::fail("ScreenCrawl", 1, "the view is gone");
    if (!onScreen(v) || !middleInSight(v))
      scrollIntoSight(app, v);
    if (where) {
      const auto at = where(*v);
      if (!at)
        return platform::fail("ScreenCrawl", 1, "the place to tap is no longer drawn");
      return app.tapAt(v, *at);
    }
    return app.tap(v);
  };
}

// The words of a label drawn as links (underlined, or carrying an address), as the byte range of
// each run of them in the label's text, with the words.
struct LinkWords {
  size_t location = 0;
  size_t length = 0;
  std::string words;
};
std::vector<LinkWords> linkWordsOf(const ui::Label& label) {
  std::vector<LinkWords> found;
  if (!label.hasAttributedText())
    return found;
  size_t at = 0;
  const auto text = label.attributedText();
  for (const auto& run : text.runs()) {
    const bool link = run.attributes.underline || run.attributes.link;
    if (link && run.text.find_first_not_of(" \n") != std::string::npos) {
      // Runs of one link split by a change of attributes are one link.
      if (!found.empty() && found.back().location + found.back().length == at) {
        found.back().length += run.text.size();
        found.back().words += run.text;
      } else {
        found.push_back({at, run.text.size(), run.text});
      }
    }
    at += run.text.size();
  }
  return found;
}

std::string ownerName(const ui::View& view) {
  if (auto owner = view.owningViewController())
    return owner->className();
  for (auto v = view.superview(); v; v = v->superview())
    if (auto owner = v->owningViewController())
      return owner->className();
  return "window";
}

// A control in a table or collection counts in the first row of its section only.
bool inFirstRow(const ui::View& view) {
  for (auto v = view.superview(); v; v = v->superview()) {
    if (auto cell = std::dynamic_pointer_cast<ui::TableViewCell>(v)) {
      auto table = cell->tableView();
      auto ip = table ? table->indexPathForCell(*cell) : std::nullopt;
      return !ip || ip->row == 0;
    }
    if (auto cell = std::dynamic_pointer_cast<ui::CollectionViewCell>(v)) {
      std::optional<ui::IndexPath> ip;
      for (auto c = cell->superview(); c && !ip; c = c->superview())
        if (auto collection = std::dynamic_pointer_cast<ui::CollectionView>(c))
          ip = collection->indexPathForCell(*cell);
      return !ip || ip->row == 0;
    }
  }
  return true;
}

// A cell is tapped as its table's row or its collection's item.
bool isCell(const ui::View& view) {
  return dynamic_cast<const ui::TableViewCell*>(&view) ||
         dynamic_cast<const ui::CollectionViewCell*>(&view);
}

std::string labelOf(const ui::View& view) {
  if (auto button = dynamic_cast<const ui::Button*>(&view)) {
    std::string title = const_cast<ui::Button*>(button)->currentTitle();
    if (!title.empty())
      return title;
  }
  if (!view.accessibilityLabel.empty())
    return view.accessibilityLabel;
  if (!view.accessibilityIdentifier.empty())
    return view.accessibilityIdentifier;
  std::string found;
  const_cast<ui::View&>(view).collect([&](const std::shared_ptr<ui::View>& v) {
    if (auto label = std::dynamic_pointer_cast<ui::Label>(v); label && found.empty())
      found = label->text();
  });
  size_t length = std::min<size_t>(found.size(), 40);
  while (length < found.size() && length > 0 &&
         (static_cast<unsigned char>(found[length]) & 0xC0) == 0x80)
    --length;
  return found.substr(0, length);
}

std::shared_ptr<ui::NavigationController> topNavigation();
std::shared_ptr<ui::TabBarController> tabBar();

std::vector<Target> targets(bool offerTabs = true) {
  std::vector<Target> out;
  std::map<std::string, int> seen;
  // What the main tab bar itself draws: its items are offered as the tabs below, its other
  // controls (the side menu's button) lead between the main parts.
  const auto bar = tabBar();
  const std::string barName = bar ? bar->className() : std::string();
  auto add = [&](std::string id, std::string label, auto tap, std::string group = {},
                 bool main = false, const std::shared_ptr<ui::View>& view = nullptr) {
    int n = seen[id]++;
    if (n > 0)
      id += "#" + std::to_string(n);
    out.push_back({std::move(id), std::move(label), std::move(tap), std::move(group), main,
                   placeOf(view), false, view});
  };
  std::set<const ui::View*> backButtons;
  for (const auto& screen : presentationChain())
    if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(screen))
      if (auto back = navigation->navigationBar()->backButton())
        backButtons.insert(back.get());
  // Only the highest of what is shown takes touches: a pop-up over a screen, or the screen.
  auto roots = ui::visibleScreenRoots();
  if (tracing())
    for (const auto& r : roots)
      trace("    root " + r->description() + " with " + std::to_string(r->subviews().size()) +
            " subviews");
  if (!roots.empty())
    roots.erase(roots.begin(), roots.end() - 1);
  // A form with something to fill in (an empty field, a wheel or a date picker not turned yet) is
  // filled in first, as a person does before going on: the taps after it are made on the form
  // filled.
  if (!roots.empty() && forms::hasSomethingToFill(roots.back()))
    add("form in " + forms::formOwner(roots.back()), "fill in",
        [weak =
             std::weak_ptr<ui::View>(roots.back())](ui::AppHarness& app) -> platform::Result<void> {
          auto root = weak.lock();
          if (!root)
            return platform::fail("ScreenCrawl", 1, "the form is gone");
          return forms::fill(app, root);
        });
  // What a form shows filled in (a date picker's wheel, a secure field) is not always drawn
  // otherwise: a fill that leaves the screen looking the same is no fault of its own.
  if (!out.empty() && out.back().id.rfind("form in ", 0) == 0)
    out.back().quiet = true;
  for (const auto& root : roots) {
    root->collect([&](const std::shared_ptr<ui::View>& view) {
      // Out of sight beyond the edge of content that scrolls: tapped once scrolled into sight
      // (whether something covers it there is known only then).
      const bool beyondEdge =
          (!onScreen(view) || !middleInSight(view)) && scrollerToShow(view) != nullptr;
      if (!onScreen(view) && !beyondEdge) {
        if (tracing() && std::dynamic_pointer_cast<ui::Control>(view))
          trace("    not on screen: " + view->description() + " \"" + labelOf(*view) + "\" in " +
                ownerName(*view));
        return;
      }
      if (auto control = std::dynamic_pointer_cast<ui::Control>(view)) {
        if (!control->isEnabled() || backButtons.count(view.get()) ||
            std::dynamic_pointer_cast<ui::TextField>(view) || !inFirstRow(*view) ||
            (!beyondEdge && !takesFinger(view)))
          return;
        std::string label = labelOf(*view);
        const std::string owner = ownerName(*view);
        add(view->className() + " \"" + label + "\" in " + owner, label, tapOf(view), std::string(),
            !barName.empty() && owner == barName, view);
        // A date picker changes when its wheels are turned, not on a tap (the form's fill turns
        // them).
        out.back().quiet = std::dynamic_pointer_cast<ui::DatePicker>(view) != nullptr;
        if (out.back().main && !offerTabs)
          out.pop_back();
        return;
      }
      // Rows and items: the first rows of each section, each a finger's tap on its cell; a
      // section whose rows lead to one screen stops after the second (see Target::group).
      if (auto table = std::dynamic_pointer_cast<ui::TableView>(view)) {
        if (beyondEdge || !takesFinger(view))
          return;
        const int sections = std::min(table->numberOfSections(), kSections);
        for (int s = 0; s < sections; ++s) {
          const int rows = std::min(table->numberOfRowsInSection(s), kRowsPerSection);
          for (int r = 0; r < rows; ++r) {
            auto cell = table->cellForRow({s, r});
            std::string label = cell ? labelOf(*cell) : std::string();
            add(
                "row " + std::to_string(s) + "." + std::to_string(r) + " \"" + label + "\" in " +
                    ownerName(*view),
                label,
                [weak = std::weak_ptr<ui::TableView>(table), s, r](ui::AppHarness& app) {
                  // Scrolled into sight as a person scrolls to a row: to a row boundary, then a
                  // tap on the cell.
                  if (auto t = weak.lock();
                      t && s < t->numberOfSections() && r < t->numberOfRowsInSection(s)) {
                    const double before = t->contentOffset().y;
                    t->scrollToRow({s, r}, ui::TableViewScrollPosition::none, false);
                    app.settle();
                    if (auto cell = t->cellForRow({s, r});
                        cell && t->contentOffset().y > before + 0.5) {
                      settleOnRowBoundary(t, cell);
                      app.settle();
                      if (auto shown = t->cellForRow({s, r}); shown && middleInSight(shown))
                        return app.tap(shown);
                    }
                  }
                  return app.selectRow(weak.lock(), {s, r});
                },
                "table " + ownerName(*view) + " " + std::to_string(s));
            // A table that takes no selection ignores a tap on its rows.
            out.back().quiet =
                !table->allowsSelection ||
                (cell && cell->selectionStyle == ui::TableViewCellSelectionStyle::none);
          }
        }
        return;
      }
      if (auto collection = std::dynamic_pointer_cast<ui::CollectionView>(view)) {
        if (beyondEdge || !takesFinger(view))
          return;
        const int sections = std::min(collection->numberOfSections(), kSections);
        for (int s = 0; s < sections; ++s) {
          const int items = std::min(collection->numberOfItemsInSection(s), kRowsPerSection);
          for (int r = 0; r < items; ++r) {
            auto cell = collection->cellForItem({s, r});
            std::string label = cell ? labelOf(*cell) : std::string();
            add(
                "item " + std::to_string(s) + "." + std::to_string(r) + " \"" + label + "\" in " +
                    ownerName(*view),
                label,
                [weak = std::weak_ptr<ui::CollectionView>(collection), s,
                 r](ui::AppHarness& app) -> platform::Result<void> {
                  auto c = weak.lock();
                  if (!c)
                    return platform::fail("ScreenCrawl", 1, "the collection is gone");
                  c->scrollToItem({s, r}, false);
                  app.settle();
                  auto cell = c->cellForItem({s, r});
                  if (!cell)
                    return platform::fail("ScreenCrawl", 1, "the item has no cell in sight");
                  return app.tap(cell);
                },
                "collection " + ownerName(*view) + " " + std::to_string(s));
            // A collection that takes no selection ignores a tap on its items, as a table does.
            out.back().quiet = !collection->allowsSelection;
          }
        }
        return;
      }
      // The links of a web page: a finger on the first character each is drawn with.
      if (auto web = std::dynamic_pointer_cast<ui::WebView>(view)) {
        if (beyondEdge || !takesFinger(view))
          return;
        for (const auto& href : web->links())
          add("link \"" + href + "\" in " + ownerName(*view), href,
              tapOf(view,
                    [href](const ui::View& shown) -> std::optional<ui::Point> {
                      const auto* page = dynamic_cast<const ui::WebView*>(&shown);
                      return page ? page->pointOfLink(href) : std::nullopt;
                    }),
              std::string(), false, view);
        return;
      }
      // The tab bar's items are tapped as the tabs below, from the root of a tab.
      if (!barName.empty() && ownerName(*view) == barName)
        return;
      for (const auto& g : view->gestureRecognizers()) {
        if (!g->isEnabled() || !std::dynamic_pointer_cast<ui::TapGestureRecognizer>(g) ||
            isCell(*view) || !inFirstRow(*view))
          continue;
        // The dimmed background a pop-up shows over: a tap beside the pop-up.
        if (!beyondEdge && !takesFinger(view)) {
          auto beside = besidePopUp(view);
          if (!beside)
            continue;
          add(
              view->className() + " \"" + labelOf(*view) + "\" in " + ownerName(*view),
              labelOf(*view),
              [weak = std::weak_ptr<ui::View>(view),
               at = *beside](ui::AppHarness& app) -> platform::Result<void> {
                auto v = weak.lock();
                if (!v)
                  return platform::fail("ScreenCrawl", 1, "the view is gone");
                return app.tapAt(v, at);
              },
              std::string(), false, view);
          break;
        }
        {
          std::string label = labelOf(*view);
          // Views of a class of their own that take a tap (the days of a calendar) are like
          // rows: a group. Not the steps of a tour: each leads on to the next.
          const std::string name = view->className();
          const bool grouped =
              name != "View" && !std::dynamic_pointer_cast<vantaline::TutorialOverlayView>(view);
          add(name + " \"" + label + "\" in " + ownerName(*view), label, tapOf(view),
              grouped ? "views " + name + " in " + ownerName(*view) : std::string(), false, view);
          auto owner = view->owningViewController();
          out.back().quiet = owner && owner->isViewLoaded() && owner->view() == view;
          // The words of a label that takes a tap drawn as a link: a finger on the middle of
          // the first line they are drawn on.
          if (auto text = std::dynamic_pointer_cast<ui::Label>(view))
            for (const auto& link : linkWordsOf(*text)) {
              if (text->textRangeRects(link.location, link.length).empty())
                continue;
              add("words \"" + link.words + "\" of " + name + " \"" + label + "\" in " +
                      ownerName(*view),
                  link.words,
                  tapOf(view,
                        [link](const ui::View& shown) -> std::optional<ui::Point> {
                          const auto* drawn = dynamic_cast<const ui::Label*>(&shown);
                          const auto rects = drawn
                                                 ? drawn->textRangeRects(link.location, link.length)
                                                 : std::vector<ui::Rect>{};
                          if (rects.empty())
                            return std::nullopt;
                          return ui::Point{rects.front().midX(), rects.front().midY()};
                        }),
                  std::string(), false, view);
            }
          break;
        }
      }
    });
  }
  // Tab items of the tab bar on screen (the root's), first: they lead to the app's main parts.
  std::vector<Target> tabTargets;
  auto chain = presentationChain();
  if (!chain.empty()) {
    std::shared_ptr<ui::TabBarController> tabs;
    for (auto screen = chain.front(); screen && !tabs;) {
      tabs = std::dynamic_pointer_cast<ui::TabBarController>(screen);
      auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(screen);
      screen = navigation ? navigation->topViewController() : nullptr;
    }
    // Only from the root screen of a tab: the tabs are the app's main parts, side by side.
    auto navigation = topNavigation();
    const bool atTabRoot = !navigation || navigation->viewControllers().size() <= 1;
    const bool popUp = ui::MessagePresenter::shared().current() != nullptr;
    // The notifications the phone delivers, from the root of a tab with nothing over it.
    if (tabs && chain.size() == 1 && atTabRoot && !popUp)
      for (const auto& delivery : deliveriesOffered())
        tabTargets.push_back({"notification \"" + delivery.name + "\"",
                              delivery.name,
                              [delivery](ui::AppHarness& app) -> platform::Result<void> {
                                requireRemindedMedication(delivery.identifier);
                                platform::NotificationRequest request;
                                request.identifier = delivery.identifier;
                                request.userInfo = delivery.userInfo;
                                auto& center = platform::UserNotificationCenter::current();
                                const auto delivered = center.deliver(request);
                                if (delivery.opened)
                                  center.open(delivered);
                                else
                                  center.present(delivered);
                                app.settle();
                                return {};
                              },
                              std::string(),
                              false,
                              std::string(),
                              false,
                              {}});
    if (tabs && chain.size() == 1 && atTabRoot && offerTabs && !popUp) {
      const size_t count = std::min(tabs->viewControllers().size(),
                                    size_t(ui::TabBarController::maximumVisibleTabs));
      for (size_t i = 0; i < count; ++i) {
        if (i == tabs->selectedIndex())
          continue;
        std::string title = tabs->viewControllers()[i]->tabBarItem().title;
        // An item without a title opens the side menu, which its own button also opens.
        if (title.empty())
          continue;
        // The last slot of a longer list is the bar's "More": a finger there opens the list of
        // the tabs beyond it, which have no item of their own (the fifth tab among them).
        const bool moreSlot =
            tabs->hasMoreTab() && i + 1 == size_t(ui::TabBarController::maximumVisibleTabs);
        if (moreSlot)
          title = vantaline::localized("help_faq_more");
        tabTargets.push_back(
            {"tab " + std::to_string(i) + " \"" + title + "\"",
             title,
             [weak = std::weak_ptr<ui::TabBarController>(tabs), i, title,
              moreSlot](ui::AppHarness& app) -> platform::Result<void> {
               auto t = weak.lock();
               if (!t)
                 return platform::fail("ScreenCrawl", 1, "the tab bar is gone");
               // A finger on the item as the bar draws it: the view that holds its title,
               // outside the screen shown.
               std::shared_ptr<ui::View> item;
               auto shown = t->selectedViewController();
               t->view()->collect([&](const std::shared_ptr<ui::View>& v) {
                 auto label = std::dynamic_pointer_cast<ui::Label>(v);
                 if (item || !label || label->text() != title || !label->superview() ||
                     std::dynamic_pointer_cast<ui::Button>(label->superview()) ||
                     (shown && shown->isViewLoaded() && label->isDescendantOf(shown->view().get())))
                   return;
                 item = label->superview();
               });
               auto chosen = [&] {
                 return moreSlot ? t->isShowingMoreList() : t->selectedIndex() == i;
               };
               if (item && app.tap(item) && chosen())
                 return {};
               // The drawn item took no touch: noted, and the tab chosen as a bar that takes
               // it would, so that the crawl goes on into the tab.
               untouchableTabItems().push_back(title);
               if (!t->userSelectTab(i))
                 return platform::fail("ScreenCrawl", 1, "the tab could not be selected");
               app.settle();
               return {};
             },
             std::string(),
             true,
             std::string(),
             false,
             {}});
      }
    }
  }
  out.insert(out.begin(), tabTargets.begin(), tabTargets.end());
  return out;
}

// What a tap is judged by: the screen as drawn, the pages opened outside the app, the
// notifications posted.
struct Look {
  std::string texts;
  std::string drawn;
  size_t opened = 0;
  size_t posted = 0;
};

Look lookNow(ui::AppHarness& app) {
  return {texts(), drawnState(), ui::Application::shared().openedURLs().size(),
          app.notificationsPosted().size()};
}

// How many notifications the app had posted when the last tap had run its course, before time
// moved on (settleAfterTap): those the tap posted end there. What comes as time passes after it
// is the app's own doing (the automatic transfer's rounds for the paired monitors end every few
// seconds with notifications of their own), not the tap's.
size_t& postedWhenTapSettled() {
  static size_t posted = 0;
  return posted;
}

// Whether the tap left the screen's texts and selection as they were, with no page opened and no
// notification posted: the crawl carries on from the screen as it was (else it lists the
// screen's targets again).
bool keptInPlace(const Look& before, ui::AppHarness& app) {
  return texts() == before.texts &&
         ui::Application::shared().openedURLs().size() == before.opened &&
         app.notificationsPosted().size() == before.posted;
}

// Whether a tap on `target`, made when the screen looked as `before` and leaving it on the
// same screen, changed nothing that it should have: the same texts, nothing drawn otherwise, no
// page opened, no notification posted by the tap itself, on a control that a person takes for
// one and that was not the choice already made.
bool changedNothing(const Target& target, const Look& before, ui::AppHarness& app) {
  const Look after = lookNow(app);
  if (after.texts != before.texts || after.drawn != before.drawn || after.opened != before.opened ||
      postedWhenTapSettled() != before.posted || target.quiet)
    return false;
  auto view = target.view.lock();
  return !(view && isCurrentChoice(view));
}

// ---------------------------------------------------------------------------------------------
// Going back.

struct Place {
  std::string id;
  size_t presented = 0;
  size_t stackDepth = 0;
  std::optional<size_t> tab;
};

std::shared_ptr<ui::NavigationController> topNavigation() {
  auto chain = presentationChain();
  if (chain.empty())
    return nullptr;
  for (auto screen = chain.back(); screen;) {
    if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(screen))
      return navigation;
    auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(screen);
    screen = tabs ? tabs->selectedViewController() : nullptr;
  }
  return nullptr;
}

// Whether the screen offers nothing to tap, no way on and no way back: no target (with or
// without the ways between the main parts) and no back button in sight (the crawl goes back
// through it; it is not among the targets).
bool offersNothingToTap() {
  if (!targets(false).empty() || !targets(true).empty())
    return false;
  auto navigation = topNavigation();
  if (!navigation || navigation->viewControllers().size() < 2)
    return true;
  auto back = navigation->navigationBar()->backButton();
  return !(back && onScreen(back));
}

std::shared_ptr<ui::TabBarController> tabBar() {
  auto chain = presentationChain();
  if (chain.empty())
    return nullptr;
  for (auto screen = chain.front(); screen;) {
    if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(screen))
      return tabs;
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(screen);
    screen = navigation ? navigation->topViewController() : nullptr;
  }
  return nullptr;
}

std::optional<size_t> selectedTab() {
  auto chain = presentationChain();
  if (chain.empty())
    return std::nullopt;
  for (auto screen = chain.front(); screen;) {
    if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(screen))
      return tabs->selectedIndex();
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(screen);
    screen = navigation ? navigation->topViewController() : nullptr;
  }
  return std::nullopt;
}

Place here() {
  Place place;
  place.id = screenId();
  auto chain = presentationChain();
  place.presented = chain.empty() ? 0 : chain.size() - 1;
  auto navigation = topNavigation();
  place.stackDepth = navigation ? navigation->viewControllers().size() : 0;
  place.tab = selectedTab();
  return place;
}

bool isClosing(const std::string& title) {
  std::string t;
  for (char c : title)
    t += char(std::tolower(static_cast<unsigned char>(c)));
  for (const char* word :
       {"cancel", "close", "not now", "later", "no", "back", "dismiss", "skip", "ok", "done"})
    if (t == word)
      return true;
  return false;
}

void settleAfterTap(ui::AppHarness& app) {
  app.settle();
  postedWhenTapSettled() = app.notificationsPosted().size();
  app.advance(1.0);
  if (!firstUseTutorialPassed() && vantaline::isTutorialOverlayShown()) {
    firstUseTutorialPassed() = true;
    // Its first step fades in (the window takes no touches meanwhile): a person waits for it.
    app.advance(1.0);
    app.settle();
    skipFirstUseTutorial(app);
  }
}

// What lies over the centre of `view`: a view laid over the whole window that belongs to no
// screen (a tutorial step's overlay), which a person taps away before reaching what is under it.
std::shared_ptr<ui::View> windowOverlayOver(const std::shared_ptr<ui::View>& view) {
  if (!view || !view->window())
    return nullptr;
  const auto centre = view->convertPointTo({view->bounds().midX(), view->bounds().midY()}, nullptr);
  auto window = view->window();
  auto hit = window->hitTest(window->pointFromSuperview(centre));
  if (!hit || hit->isDescendantOf(view.get()) || view->isDescendantOf(hit.get()))
    return nullptr;
  auto top = hit;
  while (top->superview() && top->superview().get() != window)
    top = top->superview();
  if (top->superview().get() != window || top->owningViewController())
    return nullptr;
  return top;
}

// Taps away the overlays over `view` (at most a few, one tutorial step after another).
void uncover(ui::AppHarness& app, const std::shared_ptr<ui::View>& view) {
  for (int i = 0; i < 4; ++i) {
    auto overlay = windowOverlayOver(view);
    if (!overlay)
      return;
    // Its own way out (a tour's "Skip") when it offers one, else a tap on it.
    std::shared_ptr<ui::Button> closer;
    overlay->collect([&](const std::shared_ptr<ui::View>& v) {
      if (auto b = std::dynamic_pointer_cast<ui::Button>(v);
          b && !closer && onScreen(b) && isClosing(b->currentTitle()))
        closer = b;
    });
    if (!(closer && app.tap(closer)) && !app.tap(overlay))
      return;
    trace("    tapped away an overlay over " + view->description());
    settleAfterTap(app);
  }
}

// One step toward `want`: closes what is on top of it. False when nothing could be done.
bool stepBack(ui::AppHarness& app, const Place& want) {
  auto chain = presentationChain();
  if (auto popUp = ui::MessagePresenter::shared().current();
      popUp && want.id.find(" + ") == std::string::npos) {
    std::shared_ptr<ui::Button> closer;
    popUp->collect([&](const std::shared_ptr<ui::View>& v) {
      if (auto b = std::dynamic_pointer_cast<ui::Button>(v);
          b && !closer && onScreen(b) && isClosing(b->currentTitle()))
        closer = b;
    });
    if (!closer || !app.tap(closer))
      ui::MessagePresenter::shared().hideAll();
    settleAfterTap(app);
    return true;
  }
  if (!chain.empty() && chain.size() - 1 > want.presented) {
    auto top = chain.back();
    if (auto alert = std::dynamic_pointer_cast<ui::AlertController>(top)) {
      std::shared_ptr<ui::AlertAction> pick;
      for (const auto& a : alert->actions())
        if (a->style() == ui::AlertActionStyle::cancel || (!pick && isClosing(a->title())))
          pick = a;
      if (!pick && !alert->actions().empty())
        pick = alert->actions().front();
      if (pick && app.tap(alert->buttonForAction(pick.get()))) {
        settleAfterTap(app);
        if (presentationChain().size() < chain.size())
          return true;
      }
    }
    if (auto navigation = topNavigation(); navigation && navigation->viewControllers().size() > 1) {
      if (auto back = navigation->navigationBar()->backButton(); back && onScreen(back)) {
        uncover(app, back);
        if (app.tap(back)) {
          settleAfterTap(app);
          return true;
        }
      }
    }
    top->presentingViewController() ? top->presentingViewController()->dismiss(false)
                                    : top->dismiss(false);
    settleAfterTap(app);
    return true;
  }
  if (auto navigation = topNavigation();
      navigation && navigation->viewControllers().size() > std::max<size_t>(want.stackDepth, 1)) {
    auto back = navigation->navigationBar()->backButton();
    uncover(app, back ? back : navigation->view());
    if (!(back && onScreen(back) && app.tap(back)))
      navigation->popViewController(false);
    settleAfterTap(app);
    return true;
  }
  if (want.tab && selectedTab() && *selectedTab() != *want.tab) {
    if (auto t = tabBar(); t && t->userSelectTab(*want.tab)) {
      settleAfterTap(app);
      return true;
    }
  }
  return false;
}

bool at(const Place& place) {
  return screenId() == place.id && selectedTab() == place.tab;
}

// Whether the screen of the place is still the one in front, a pop-up over it or not.
bool stillOn(const Place& place) {
  const auto screenOf = [](const std::string& id) { return id.substr(0, id.find(" + ")); };
  return screenOf(screenId()) == screenOf(place.id) && selectedTab() == place.tab;
}

bool goBack(ui::AppHarness& app, const Place& want) {
  for (int i = 0; i < 4 && !at(want); ++i)
    if (!stepBack(app, want))
      break;
  return at(want);
}

// ---------------------------------------------------------------------------------------------
// The crawl.

std::string fileName(const std::string& id) {
  std::string out;
  for (char c : id) {
    if (std::isalnum(static_cast<unsigned char>(c)))
      out += c;
    else if (!out.empty() && out.back() != '-')
      out += '-';
  }
  while (!out.empty() && out.back() == '-')
    out.pop_back();
  return out.substr(0, std::min<size_t>(out.size(), 120));
}

bool isAppKey(const std::string& text) {
  if (text.size() < 3 || text.find(' ') != std::string::npos)
    return false;
  std::string shown = vantaline::localized(text);
  return !shown.empty() && shown != text;
}

// How the crawl audits a screen: the app's keys and shipped texts, the language the app shows
// (its localisation bundle's) and dates in that language's locale, and the colours from the
// picture drawn of it.
ui::AuditOptions auditOptions(const platform::graphics::Image* image) {
  static const auto shipped = std::make_shared<const ui::ShippedTexts>(
      ui::ShippedTexts::fromBundle(platform::Bundle::main()));
  ui::AuditOptions options;
  options.isLocalizationKey = isAppKey;
  options.rendering = image;
  options.shippedTexts = shipped;
  if (auto bundle = vantaline::RegionSettingsManager::shared().localizationBundle())
    options.language = bundle->resourcePath().stem().string();
  if (!options.language.empty())
    options.locale = platform::Locale(options.language);
  return options;
}

// A row or item without its label: a row out of sight has no cell and so no label yet.
std::string rowKey(const std::string& targetId) {
  if (targetId.rfind("row ", 0) != 0 && targetId.rfind("item ", 0) != 0)
    return {};
  const auto open = targetId.find(" \"");
  const auto close = targetId.rfind("\" in ");
  if (open == std::string::npos || close == std::string::npos || close < open)
    return {};
  return targetId.substr(0, open) + targetId.substr(close + 1);
}

bool unlabelled(const std::string& targetId) {
  return targetId.find(" \"\" in ") != std::string::npos;
}

// The target of that id, or the same row or item now labelled or unlabelled.
std::vector<Target>::iterator findTarget(std::vector<Target>& all, const std::string& id) {
  auto it = std::find_if(all.begin(), all.end(), [&](const Target& t) { return t.id == id; });
  const std::string key = rowKey(id);
  if (it != all.end() || key.empty())
    return it;
  return std::find_if(all.begin(), all.end(), [&](const Target& t) {
    return rowKey(t.id) == key && (unlabelled(id) || unlabelled(t.id));
  });
}

// A road's choice on the wheel in sight, "choose \"<row title>\"" (see Start::road): the row
// a person looks for (one country among many), which no target offers; or a road's tap on a
// row's control (above).
// A road's tap on the control in a row that is not the first of its section ("control in row
// <section>.<row> of <screen class>", a consent's box; "... titled <title>", the button of that
// title there), which the targets leave out (a control in a table counts in its section's first
// row only).
std::optional<Target> rowControlTarget(const std::string& id) {
  int section = 0;
  int row = 0;
  char owner[128] = {0};
  if (std::sscanf(id.c_str(), "control in row %d.%d of %127s", &section, &row, owner) != 3)
    return std::nullopt;
  // "... titled <title>": the button of that title in the row.
  const auto titled = id.find(" titled ");
  const std::string title = titled == std::string::npos ? std::string() : id.substr(titled + 8);
  Target target;
  target.id = id;
  target.label = id;
  target.tap = [section, row, title,
                ownerClass = std::string(owner)](ui::AppHarness& app) -> platform::Result<void> {
    for (const auto& root : ui::visibleScreenRoots()) {
      std::shared_ptr<ui::TableView> table;
      root->collect([&](const std::shared_ptr<ui::View>& v) {
        if (auto t = std::dynamic_pointer_cast<ui::TableView>(v);
            t && !table && ownerName(*v) == ownerClass)
          table = t;
      });
      if (!table)
        continue;
      table->scrollToRow({section, row}, ui::TableViewScrollPosition::middle, false);
      app.settle();
      auto cell = table->cellForRow({section, row});
      std::shared_ptr<ui::Control> control;
      if (cell)
        cell->collect([&](const std::shared_ptr<ui::View>& v) {
          auto c = std::dynamic_pointer_cast<ui::Control>(v);
          if (!c || control || !c->isEnabled())
            return;
          auto button = std::dynamic_pointer_cast<ui::Button>(v);
          if (title.empty() || (button && labelOf(*button).find(title) != std::string::npos))
            control = c;
        });
      if (!control)
        return platform::fail("ScreenCrawl", 1, "the row holds no control");
      return app.tap(control);
    }
    return platform::fail("ScreenCrawl", 1, "no table of " + ownerClass + " is on screen");
  };
  return target;
}

std::optional<Target> choiceTarget(const std::string& id) {
  if (auto control = rowControlTarget(id))
    return control;
  const std::string prefix = "choose \"";
  if (id.rfind(prefix, 0) != 0 || id.size() < prefix.size() + 1 || id.back() != '"')
    return std::nullopt;
  const std::string title = id.substr(prefix.size(), id.size() - prefix.size() - 1);
  Target choice;
  choice.id = id;
  choice.label = title;
  choice.tap = [title](ui::AppHarness& app) -> platform::Result<void> {
    auto roots = ui::visibleScreenRoots();
    if (roots.empty())
      return platform::fail("ScreenCrawl", 1, "nothing is on screen");
    return forms::choose(app, roots.back(), title);
  };
  return choice;
}

}  // namespace

bool listedUnderAnotherLabel(const std::set<std::string>& listed, const std::string& id) {
  const std::string key = rowKey(id);
  if (key.empty() || listed.count(id))
    return false;
  return std::any_of(listed.begin(), listed.end(), [&](const std::string& other) {
    return rowKey(other) == key && (unlabelled(id) || unlabelled(other));
  });
}

namespace {

// A control's id without its label (the title a choice gives the button it picks for).
std::string withoutLabel(const std::string& targetId) {
  const auto open = targetId.find(" \"");
  const auto close = targetId.rfind("\" in ");
  if (open == std::string::npos || close == std::string::npos || close < open)
    return targetId;
  return targetId.substr(0, open) + targetId.substr(close + 1);
}

bool inCell(const ui::View& view) {
  for (auto v = view.superview(); v; v = v->superview())
    if (isCell(*v))
      return true;
  return false;
}

bool isTab(const std::string& targetId) {
  return targetId.rfind("tab ", 0) == 0;
}

// The top of a screen's id: what is presented last, with its pop-up.
std::string topOf(const std::string& id) {
  auto at = id.rfind(" > ");
  return at == std::string::npos ? id : id.substr(at + 3);
}

// The screen classes the app registers, gathered while a started app is up: some screens read
// the user's records when made, and the registry is reset between starts.
std::set<std::string>& registeredInApp() {
  static std::set<std::string> names;
  return names;
}

void noteRegisteredScreens() {
  auto& registry = ui::ClassRegistry::shared();
  for (const auto& name : registry.names()) {
    if (registeredInApp().count(name))
      continue;
    try {
      if (std::dynamic_pointer_cast<ui::ViewController>(registry.instantiate(name)))
        registeredInApp().insert(name);
    } catch (const std::exception&) {
      // Made only in a state this start is not in; another start's pass may make it.
    }
  }
}

class Crawler {
 public:
  Crawler(const Start& start, const Limits& limits, std::filesystem::path folder)
      : start_(start), limits_(limits), folder_(std::move(folder)) {
    result_.start = start;
  }

  // Breadth first: the screens a tap from the start opens, then those two taps away, and so on,
  // so that the bound on taps leaves out the farthest screens.
  Crawl run() {
    session_ = launch(start_);
    arrive({}, 0, false, false);
    followRoad();
    while (!queue_.empty() && result_.tapsMade < limits_.taps) {
      const Pending next = queue_.front();
      queue_.pop_front();
      explore(next);
    }
    noteRegisteredScreens();
    session_.reset();
    return result_;
  }

 private:
  ui::AppHarness& app() { return *session_->harness; }

  // Makes the taps of `path` from where the app is. A tap no longer offered is left out (a
  // tutorial step shown once, a control that a tap in place brought); the caller looks where the
  // taps led. False when a tap cannot be made or throws.
  bool tapAlong(const std::vector<std::string>& path, size_t from) {
    for (size_t i = from; i < path.size(); ++i) {
      auto all = targets();
      auto it = findTarget(all, path[i]);
      if (it == all.end())
        if (auto choice = choiceTarget(path[i])) {
          all.push_back(*choice);
          it = all.end() - 1;
        }
      if (it == all.end()) {
        trace("    left out: " + path[i]);
        continue;
      }
      auto tapped = tapSafely(*it);
      if (!tapped || !tapped->empty())
        return false;
      settleAfterTap(app());
    }
    return true;
  }

  // Follows `path` again: from the nearest screen above the one being crawled that going back
  // reaches, or else from a fresh start; false when one of its taps can no longer be made.
  bool replay(const std::vector<std::string>& path,
              const std::optional<Place>& want = std::nullopt,
              bool afresh = false) {
    auto arrived = [&] { return !want || at(*want); };
    for (size_t k = trail_.size() > 0 && !afresh ? trail_.size() - 1 : 0; k-- > 0;) {
      const auto& [above, steps] = trail_[k];
      if (steps >= path.size())
        continue;
      // The screen above may show still what its own taps in place made of it: first the tap
      // that left it, then its taps in place too.
      const size_t leaving = std::max(steps, trail_[k + 1].second - 1);
      std::vector<size_t> froms{leaving};
      if (leaving != steps)
        froms.push_back(steps);
      for (size_t from : froms) {
        if (!goBack(app(), above))
          break;
        trace("  replaying from " + above.id + " (from tap " + std::to_string(from) + ")");
        const bool followed = tapAlong(path, from);
        untouchableTabItems().clear();
        if (followed && arrived())
          return true;
      }
    }
    trace("  starting afresh, at " + screenId());
    session_.reset();
    session_ = launch(start_);
    ++result_.restarts;
    const bool followed = tapAlong(path, 0);
    untouchableTabItems().clear();
    if (followed)
      replayedFresh_ = path;
    return followed && arrived();
  }

  // Follows the start's road from where the app opened: each step the first target offered whose
  // id holds the step's text ("{key}" stands for the app's text of that key in the start's
  // language). Each screen it lands on is recorded and crawled as a screen one tap from the
  // start; a step not offered, that throws or that changes nothing stops the road.
  void followRoad() {
    std::vector<std::string> path;
    std::string last = screenId();
    // "each <step>": the first target the step names, again and again while the screen offers
    // one (every box of a list of consents not ticked yet), a dozen at most.
    std::vector<std::string> steps = start_.road;
    int eachTaken = 0;
    size_t eventsTaken = 0;
    for (size_t n = 0; n < steps.size(); ++n) {
      if (steps[n].rfind("each ", 0) == 0) {
        settleAfterTap(app());
        const std::string named = withAppTexts(steps[n].substr(5));
        std::optional<std::string> next;
        for (const auto& t : targets())
          if (matchesStep(t.id, named)) {
            next = t.id;
            break;
          }
        if (!next || ++eachTaken > 12) {
          eachTaken = 0;
          continue;
        }
        const std::string again = steps[n];
        steps[n] = *next;
        steps.insert(steps.begin() + long(n) + 1, again);
      }
      const std::string step = steps[n];
      if (step == "event" && eventsTaken < start_.events.size()) {
        trace("road: event");
        const std::string from = screenId();
        try {
          start_.events[eventsTaken++](app());
        } catch (const std::exception& e) {
          result_.roadStoppedAt = from + ": the road's event threw: " + e.what();
          return;
        }
        settleAfterTap(app());
        noteClasses(result_.classesReached);
        if (screenId() != from) {
          last = screenId();
          arrive(path, roadDepth(step), false, false);
        }
        continue;
      }
      const std::string want = withAppTexts(step);
      std::optional<Target> found = choiceTarget(want);
      // A screen may still be loading what it offers (a list the service answers, a device
      // being paired, a pairing's search that runs a minute before it gives up): the person
      // waits up to two minutes.
      for (int look = 0; look < 40 && !found; ++look) {
        for (auto& t : targets())
          if (matchesStep(t.id, want)) {
            found = t;
            break;
          }
        if (!found) {
          settleAfterTap(app());
          app().advance(2.0);
          // What came up meanwhile (the next step of a pairing) is a screen on the road.
          if (screenId() != last) {
            last = screenId();
            arrive(path, start_.fromRoadsEnd ? limits_.depth : 0, false, false);
          }
        }
      }
      const std::string from = screenId();
      if (!found) {
        result_.roadStoppedAt =
            from + ": nothing offers the road's step " + step + " (" + want + ")";
        // What the person sees where the road ends short of its end.
        record(from, path, "where the road stopped");
        if (tracing())
          for (const auto& t : targets())
            trace("  offered: " + t.id);
        return;
      }
      const Look before = lookNow(app());
      ++result_.tapsMade;
      trace("road: " + found->id);
      auto tapped = tapSafely(*found);
      if (!tapped || !tapped->empty()) {
        result_.roadStoppedAt = from + ": the road's step " + found->id +
                                (tapped ? " threw: " + *tapped : " could not be tapped");
        return;
      }
      settleAfterTap(app());
      path.push_back(found->id);
      const std::string landed = screenId();
      result_.taps.push_back({from, found->label.empty() ? found->id : found->label, landed});
      noteClasses(result_.classesReached);
      if (landed == from) {
        // Choosing the row the wheel shows already is a choice made, not a fault.
        if (!choiceTarget(found->id) && keptInPlace(before, app()) &&
            changedNothing(*found, before, app())) {
          result_.roadStoppedAt = from + ": the road's step " + found->id + " changed nothing";
          return;
        }
        continue;
      }
      last = landed;
      arrive(path, roadDepth(step), false, false);
    }
  }

  // The depth a screen on the road is crawled from: none but the last when the start spreads out
  // from the road's end only.
  int roadDepth(const std::string& step) const {
    const bool lastStep = step == start_.road.back();
    return start_.fromRoadsEnd && !lastStep ? limits_.depth : 0;
  }

  // Whether the target's id holds the step's pieces between its "*"s, in order.
  static bool matchesStep(const std::string& id, const std::string& step) {
    size_t at = 0;
    for (size_t from = 0; from <= step.size();) {
      const auto star = step.find('*', from);
      const std::string piece =
          step.substr(from, star == std::string::npos ? std::string::npos : star - from);
      const auto found = id.find(piece, at);
      if (found == std::string::npos)
        return false;
      at = found + piece.size();
      if (star == std::string::npos)
        break;
      from = star + 1;
    }
    return true;
  }

  // The step's text with each "{key}" replaced by the app's text of the key.
  static std::string withAppTexts(const std::string& step) {
    std::string out;
    for (size_t at = 0; at < step.size();) {
      const auto open = step.find('{', at);
      const auto close = open == std::string::npos ? open : step.find('}', open);
      if (close == std::string::npos) {
        out += step.substr(at);
        break;
      }
      out += step.substr(at, open - at) +
             vantaline::localized(step.substr(open + 1, close - open - 1));
      at = close + 1;
    }
    return out;
  }

  std::optional<std::string> tapSafely(const Target& target) {
    // The user opens the mail the service sent after the sign-up and follows its link before
    // going on: the service knows the address from then on.
    if (session_ && session_->standIn &&
        session_->standIn->accountState(kEmail) == sim::WebServiceStandIn::AccountState::unverified)
      session_->standIn->setAccountState(kEmail, sim::WebServiceStandIn::AccountState::verified);
    try {
      auto done = target.tap(app());
      if (!done) {
        trace("    cannot tap " + target.id + ": " + done.error().description());
        return std::nullopt;
      }
      return std::string();
    } catch (const std::exception& e) {
      return std::string("throw: ") + e.what();
    } catch (...) {
      return std::string("throw: an exception of an unknown type");
    }
  }

  void addFinding(const std::string& screen,
                  const std::string& kind,
                  const std::string& view,
                  const std::string& detail,
                  const std::vector<std::string>& path) {
    for (auto& s : result_.screens)
      if (s.id == screen) {
        s.findings.push_back({screen, kind, view, detail, path});
        return;
      }
  }

  // `what`: what the picture shows beside the screen (a form's answer to an invalid value).
  void record(const std::string& id,
              const std::vector<std::string>& path,
              const std::string& what = {}) {
    Screen screen;
    screen.id = id;
    screen.path = path;
    auto image = ui::snapshotImage(1.0);
    for (const auto& f : ui::auditScreen(auditOptions(image ? &*image : nullptr)))
      screen.findings.push_back({id, ui::auditKindName(f.kind), f.view, f.detail, path});
    if (!refusedTutorialStep().empty()) {
      screen.findings.push_back(
          {id, "tutorial-stuck", "TutorialOverlayView", refusedTutorialStep(), path});
      refusedTutorialStep().clear();
    }
    if (!folder_.empty() && image) {
      auto name = std::to_string(result_.screens.size() + 1) + "-" +
                  fileName(what.empty() ? id : id + " " + what) + ".png";
      std::filesystem::create_directories(folder_ / start_.name);
      if (auto png = image->pngData();
          png && platform::files::writeFileAtomically(folder_ / start_.name / name, *png))
        screen.picture = start_.name + "/" + name;
    }
    result_.screens.push_back(std::move(screen));
  }

  // Types one invalid value into the form on screen, records what the screen shows then, and
  // deletes it again. False when no field of the form takes an invalid value.
  bool checkFormWithAnInvalidValue(const Place& place, const std::vector<std::string>& path) {
    auto roots = ui::visibleScreenRoots();
    if (roots.empty())
      return false;
    std::optional<forms::FieldKind> kind;
    try {
      kind = forms::typeOneInvalidValue(app(), roots.back());
    } catch (const std::exception& e) {
      addFinding(place.id, "throw", "form in " + forms::formOwner(roots.back()),
                 std::string("typing an invalid value: ") + e.what(), path);
      return false;
    }
    if (!kind)
      return false;
    settleAfterTap(app());
    trace("  typed an invalid " + std::string(forms::kindName(*kind)) + " at " + place.id);
    // The form's answer is what its screen shows (a message in it, a pop-up over it); a form
    // that went on to another screen took the value as valid.
    if (stillOn(place))
      record(place.id, path, std::string("an invalid ") + forms::kindName(*kind));
    else
      addFinding(place.id, "took-invalid", "form in " + place.id,
                 std::string("went on to ") + screenId() + " with an invalid " +
                     forms::kindName(*kind) + " typed",
                 path);
    if (!at(place))
      goBack(app(), place);
    forms::clearInvalidValue(app());
    return true;
  }

  // The taps that lead to a screen, as one key.
  static std::string keyOf(const std::vector<std::string>& path, size_t steps) {
    std::string key;
    for (size_t i = 0; i < steps && i < path.size(); ++i)
      key += path[i] + "\n";
    return key;
  }

  // A screen the crawl has landed on: drawn and audited the first time, and queued so that its
  // own taps are tried once the screens nearer the start have been. `menu`: the screen was
  // opened by a way between the main parts (the side menu), so its taps lead to the main parts
  // too and cost no depth; `pastMain`: a way between the main parts has been taken on the way
  // here (the tabs and the side menu are not tried again from it).
  void arrive(const std::vector<std::string>& path, int depth, bool menu, bool pastMain) {
    const Place place = here();
    if (!seen_.insert(place.id).second)
      return;
    placeOf_[keyOf(path, path.size())] = place;
    noteClasses(result_.classesReached);
    record(place.id, path);
    auto all = targets(!pastMain);
    trace("at " + place.id + " (depth " + std::to_string(depth) + ", " +
          std::to_string(all.size()) + " targets)");
    if (all.empty() && offersNothingToTap())
      addFinding(place.id, "nothing-to-tap", "the screen",
                 path.empty() ? "the start ends here: nothing on it can be tapped"
                              : "no way back: nothing on it can be tapped",
                 path);
    if (depth >= limits_.depth)
      return;
    // A start with a first screen is crawled from it on: a screen that no longer holds it (where
    // its back leads, the dashboard) is recorded and audited, its taps are the other starts'.
    if (!start_.firstScreen.empty()) {
      std::set<std::string> shown;
      noteClasses(shown);
      if (!shown.count(start_.firstScreen)) {
        trace("  off the start's first screen");
        return;
      }
    }
    // A screen presented over another (the side menu over each tab) is the same screen over
    // each: it is drawn and audited over each, its taps are tried once. Alerts are told apart
    // by what they offer (a photo's choices, a recording's menu).
    std::string onTop = topOf(place.id);
    if (auto chain = presentationChain(); !chain.empty())
      if (auto alert = std::dynamic_pointer_cast<ui::AlertController>(chain.back()))
        for (const auto& action : alert->actions())
          onTop += " \"" + action->title() + "\"";
    if (place.presented > 0 && !exploredOnTop_.insert(onTop).second) {
      trace("  taps tried before over another screen");
      return;
    }
    queue_.push_back({path, depth, menu, pastMain});
  }

  struct Pending {
    std::vector<std::string> path;
    int depth = 0;
    bool menu = false;
    bool pastMain = false;
  };

  // Tries the taps of a queued screen, going there first (back from where the crawl is, or
  // along its taps from a screen on the way, or from a fresh start).
  void explore(const Pending& entry) {
    const auto& path = entry.path;
    const int depth = entry.depth;
    const bool menu = entry.menu;
    const Place place = placeOf_.at(keyOf(path, path.size()));
    trail_.clear();
    for (size_t n = 0; n <= path.size(); ++n)
      if (auto known = placeOf_.find(keyOf(path, n)); known != placeOf_.end())
        trail_.push_back({known->second, n});
    trace("exploring " + place.id + " (depth " + std::to_string(depth) + ")");
    if (!at(place) && !goBack(app(), place) && !(replay(path, place))) {
      trace("  cannot get back to " + place.id + ", at " + screenId());
      return;
    }
    const bool offerTabs = !entry.pastMain;
    // The row group of each target listed (see Target::group).
    std::map<std::string, std::string> groupOf;
    auto listTargets = [&](bool tabs) {
      auto listedNow = targets(tabs);
      for (const auto& t : listedNow)
        groupOf[t.id] = t.group;
      return listedNow;
    };
    auto all = listTargets(offerTabs);
    std::vector<std::string> ids;
    for (const auto& t : all)
      ids.push_back(t.id);
    // Taps that changed the screen in place (a tile that shows another part): the taps after
    // them are made on what they show, so they belong to the way there.
    std::vector<std::string> inPlace;
    auto wayHere = [&] {
      auto way = path;
      way.insert(way.end(), inPlace.begin(), inPlace.end());
      return way;
    };
    // Per row group: where its last rows led, and how many in turn led there; groups whose rows
    // lead to one screen are done.
    std::map<std::string, std::pair<std::string, int>> groupLanded;
    std::set<std::string> groupsDone;
    // Choice lists: table sections whose row, chosen, puts a button beside the list in sight (the
    // device choice's "Next"), which then goes where the chosen row says. Each later row of the
    // section is chosen and followed by that button, every row once.
    struct FollowUp {
      std::weak_ptr<ui::View> view;
      std::string key;  // its id without its label, for the same button on a screen made anew
    };
    std::map<std::string, FollowUp> choices;
    auto followUpOf = [&](std::vector<Target>& now, const FollowUp& follow) {
      auto view = follow.view.lock();
      auto it = std::find_if(now.begin(), now.end(), [&](const Target& t) {
        return view ? t.view.lock() == view : withoutLabel(t.id) == follow.key;
      });
      return it;
    };
    if (ids.size() > size_t(limits_.targetsPerScreen))
      ids.resize(limits_.targetsPerScreen);
    // Taps that change the screen in place (a tile that shows another part) bring what they
    // show into the list, up to twice the bound of a screen.
    std::set<std::string> listed(ids.begin(), ids.end());
    // Where each listed target sat: a tap in place may put another in sight that bears the same
    // name elsewhere (the same button on another tile's card, the first now out of sight).
    std::set<std::pair<std::string, std::string>> listedPlaces;
    // Targets that something lay over when their turn came (a tour's step), until in sight.
    std::set<std::string> covered;
    for (const auto& t : all)
      listedPlaces.insert({t.id, t.place});
    // Of each target, the number of taps in place made when it was listed: one that a later
    // tap in place took away is tried on the screen as it was before that tap.
    std::map<std::string, size_t> listedAt;
    for (size_t next = 0; next < ids.size(); ++next) {
      const std::string id = ids[next];
      if (result_.tapsMade >= limits_.taps)
        return;
      if (!at(place) && !goBack(app(), place)) {
        trace("  back to " + place.id + " failed from " + screenId() + "; replaying");
        if (!(replay(wayHere(), place))) {
          trace("  replay failed, at " + screenId());
          return;
        }
      }
      auto now = listTargets(offerTabs);
      auto it = findTarget(now, id);
      bool replayedAsListed = false;
      if (it == now.end() && listedAt[id] < inPlace.size()) {
        trace("  not shown: " + id + "; replaying the screen as it was when listed");
        inPlace.resize(listedAt[id]);
        if (!replay(wayHere(), place))
          return;
        replayedAsListed = true;
        now = listTargets(offerTabs);
        it = findTarget(now, id);
      }
      if (it == now.end() && (!inPlace.empty() || replayedAsListed) &&
          replayedFresh_ != wayHere()) {
        // Going back may have shown the screen as it first was, and a screen that keeps what
        // it was left showing (a tab's chosen segment) shows that again when reached anew:
        // start afresh and repeat the taps that changed it (once: what a fresh start does not
        // show is gone).
        trace("  not shown: " + id + "; replaying what changed the screen from a fresh start");
        if (!(replay(wayHere(), place, true)))
          return;
        now = listTargets(offerTabs);
        it = findTarget(now, id);
      }
      if (it == now.end()) {
        trace("  gone: " + id + " (at " + screenId() + ")");
        // Going back may have taken away what lay over the screen (a tour's step, skipped as a
        // person would): the controls now in sight that were never listed come next.
        if (at(place)) {
          std::vector<std::string> fresh;
          for (const auto& t : now) {
            if (ids.size() + fresh.size() >= size_t(limits_.targetsPerScreen) * 2)
              break;
            const bool uncovered = covered.erase(t.id) > 0;
            if (!uncovered && listedUnderAnotherLabel(listed, t.id))
              continue;
            const bool another = listedPlaces.insert({t.id, t.place}).second;
            if (listed.insert(t.id).second || another || uncovered)
              fresh.push_back(t.id);
          }
          for (const auto& f : fresh)
            listedAt[f] = inPlace.size();
          ids.insert(ids.begin() + long(next) + 1, fresh.begin(), fresh.end());
          trace("  listed " + std::to_string(fresh.size()) + " more, " +
                std::to_string(ids.size()) + " in all");
          for (const auto& f : fresh)
            trace("    listed " + f);
        }
        continue;
      }
      const std::string group = it->group;
      const bool main = it->main;
      if (!group.empty() && groupsDone.count(group))
        continue;
      // Once per form, before it is filled in: one invalid value, and what the form answers.
      if (it->id.rfind("form in ", 0) == 0 && formsChecked_.insert(place.id).second)
        if (checkFormWithAnInvalidValue(place, wayHere())) {
          now = listTargets(offerTabs);
          it = findTarget(now, id);
          if (it == now.end())
            continue;
        }
      const Look before = lookNow(app());
      const auto started = platform::Clock::monotonicNow();
      ++result_.tapsMade;
      replayedFresh_.reset();
      auto tapped = tapSafely(*it);
      const double held = platform::durationToSeconds(platform::Clock::monotonicNow() - started);
      auto tapPath = wayHere();
      const std::string tappedId = it->id;
      tapPath.push_back(tappedId);
      trace("  tap " + id + (tapped ? "" : " (cannot be tapped)"));
      if (!tapped) {
        covered.insert(id);
        continue;  // something else is on top of it there; tried again once in sight
      }
      if (!tapped->empty()) {
        addFinding(place.id, "throw", id, *tapped, tapPath);
        if (!replay(wayHere(), std::nullopt, true))
          return;
        continue;
      }
      if (held > kHangSeconds)
        addFinding(place.id, "hang", id,
                   "the tap held the main queue for " + std::to_string(int(held)) + " s", tapPath);
      settleAfterTap(app());
      for (const auto& title : untouchableTabItems())
        addFinding(place.id, "dead-control", "tab item \"" + title + "\"",
                   "a tap on the tab item as drawn selects nothing (the crawl selected the tab)",
                   tapPath);
      untouchableTabItems().clear();
      const std::string landed = screenId();
      result_.taps.push_back({place.id, it->label.empty() ? id : it->label, landed});
      noteClasses(result_.classesReached);
      const auto choice = group.empty() ? choices.end() : choices.find(group);
      if (!group.empty() && choice == choices.end()) {
        auto& last = groupLanded[group];
        last = {landed, last.first == landed ? last.second + 1 : 1};
        // The rest of a group that is done leaves the list, and makes room in it for what taps
        // in place bring.
        if (last.second >= 3 && groupsDone.insert(group).second)
          ids.erase(std::remove_if(ids.begin() + long(next) + 1, ids.end(),
                                   [&](const std::string& other) {
                                     auto g = groupOf.find(other);
                                     return g != groupOf.end() && g->second == group;
                                   }),
                    ids.end());
      }
      if (choice != choices.end() && at(place)) {
        if (changedNothing(*it, before, app()))
          addFinding(place.id, "no-change", id, "the tap changed nothing on screen", tapPath);
        if (result_.tapsMade >= limits_.taps)
          return;
        auto now = listTargets(offerTabs);
        auto follow = followUpOf(now, choice->second);
        if (follow == now.end()) {
          trace("  the choice of " + id + " offers no way on");
          continue;
        }
        ++result_.tapsMade;
        auto followPath = tapPath;
        followPath.push_back(follow->id);
        trace("  tap " + follow->id + " for the choice of " + id);
        auto followed = tapSafely(*follow);
        if (!followed)
          continue;
        if (!followed->empty()) {
          addFinding(place.id, "throw", follow->id, *followed, followPath);
          if (!replay(wayHere(), std::nullopt, true))
            return;
          continue;
        }
        settleAfterTap(app());
        const std::string led = screenId();
        result_.taps.push_back({place.id, follow->label.empty() ? follow->id : follow->label, led});
        noteClasses(result_.classesReached);
        if (!at(place))
          arrive(followPath, depth + 1, false, entry.pastMain);
        continue;
      }
      if (at(place)) {
        if (changedNothing(*it, before, app()))
          addFinding(place.id, "no-change", id, "the tap changed nothing on screen", tapPath);
        if (!keptInPlace(before, app())) {
          inPlace.push_back(tappedId);
          // Next, while the screen still shows them.
          std::vector<std::string> fresh;
          for (const auto& t : listTargets(offerTabs)) {
            if (ids.size() + fresh.size() >= size_t(limits_.targetsPerScreen) * 2)
              break;
            const bool uncovered = covered.erase(t.id) > 0;
            if (!uncovered && listedUnderAnotherLabel(listed, t.id))
              continue;
            const bool another = listedPlaces.insert({t.id, t.place}).second;
            if (listed.insert(t.id).second || another || uncovered) {
              fresh.push_back(t.id);
              // A button beside the list that a row's choice put in sight: the list is a choice.
              auto view = t.view.lock();
              if (group.rfind("table ", 0) == 0 && !choices.count(group) && view &&
                  std::dynamic_pointer_cast<ui::Button>(view) && !inCell(*view))
                choices[group] = {view, withoutLabel(t.id)};
            }
          }
          for (const auto& f : fresh)
            listedAt[f] = inPlace.size();
          ids.insert(ids.begin() + long(next) + 1, fresh.begin(), fresh.end());
          trace("  listed " + std::to_string(fresh.size()) + " more, " +
                std::to_string(ids.size()) + " in all");
          for (const auto& f : fresh)
            trace("    listed " + f);
        }
        continue;
      }
      arrive(tapPath, main || menu ? depth : depth + 1, main && !isTab(id), entry.pastMain || main);
    }
  }

  Start start_;
  Limits limits_;
  std::filesystem::path folder_;
  std::unique_ptr<Session> session_;
  std::set<std::string> seen_;
  std::set<std::string> exploredOnTop_;
  // The screens whose form has been tried with an invalid value.
  std::set<std::string> formsChecked_;
  // The screens on the way to the one being crawled, from the start's on: each with the number
  // of taps that led to it.
  std::vector<std::pair<Place, size_t>> trail_;
  // Every screen landed on, by the taps that led to it first.
  std::map<std::string, Place> placeOf_;
  std::deque<Pending> queue_;
  // The taps last followed from a fresh start, while nothing else has been tapped since.
  std::optional<std::vector<std::string>> replayedFresh_;
  Crawl result_;
};

// key -> the entry as read, for a reviewed list.
std::map<std::string, platform::Dictionary> readList(const std::filesystem::path& file,
                                                     const std::vector<std::string>& keys) {
  std::map<std::string, platform::Dictionary> out;
  auto text = platform::files::readText(file);
  auto json = text ? platform::Json::parse(*text) : platform::Result<Value>(Value());
  if (!json || !json->asArray())
    return out;
  for (const auto& entry : *json->asArray())
    if (auto fields = entry.asDictionary()) {
      std::string key;
      for (const auto& k : keys)
        key += fields->get(k).stringOr("") + "\n";
      out[key] = *fields;
    }
  return out;
}

bool writeList(const std::filesystem::path& file,
               const std::vector<platform::Dictionary>& entries) {
  platform::Array array;
  for (const auto& e : entries)
    array.push_back(Value(e));
  auto json = platform::Json::serialize(Value(array), {.prettyPrinted = true, .sortedKeys = true});
  return json && platform::files::writeTextAtomically(file, *json + "\n");
}

std::string quoteDot(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\')
      out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

namespace {

// A watch-type monitor (the model of group 0 and included group 592), paired for user 1, with two
// weeks of nights and of activity days it transferred: the History tab's sleep and activity items
// lead to their histories.
void storeWatchWithNightsAndActivity(platform::db::Database& database) {
  vantaline::ConnectedDevice watch;
  watch.setDeviceLocalName("blesmart_00000250d1e2");
  watch.setUuid("crawl-watch");
  watch.setIsActive(1);
  watch.setApp("TDM");
  watch.setName("KV-592");
  watch.setModelName("KV-592");
  watch.setUserNumberInDevice(1);
  storeDevice(database, watch);
  const int64_t offset = platform::TimeZone::current().secondsFromGMT(platform::Date(kNow));
  // This morning at 06:40 local time, and the midnight that began today.
  const int64_t morning = milliseconds(kNow - 10 * 3600 + 6 * 3600 + 40 * 60);
  const int64_t midnight = milliseconds(kNow - 10 * 3600);
  for (int64_t i = 0; i < 14; ++i) {
    // A night of 7 h 5 min to 7 h 40 min ending this morning at 06:40, its phases filling it.
    auto night =
        apptest::sleeperNight(morning - i * 86'400'000, 425 + 5 * (i % 8), std::to_string(offset));
    store(database, night);
    const int64_t day = midnight - i * 86'400'000;
    vantaline::Activity activity;
    activity.setStartDate(day);
    activity.setDeviceLocalName("blesmart_00000250d1e2");
    activity.setSteps(vantaline::testing::activityMeasure<vantaline::ActivitySteps>(
        day, 6000.0 + 150.0 * static_cast<double>(i)));
    activity.setCalories(vantaline::testing::activityMeasure<vantaline::ActivityCalories>(
        day, 1800.0 + 10.0 * static_cast<double>(i)));
    activity.setDistance(vantaline::testing::activityMeasure<vantaline::ActivityDistance>(
        day, 4.2 + 0.1 * static_cast<double>(i)));
    activity.setNormalSteps(vantaline::testing::activityMeasure<vantaline::ActivityNormalSteps>(
        day, 4000.0 + 100.0 * static_cast<double>(i)));
    activity.setAerobicSteps(vantaline::testing::activityMeasure<vantaline::ActivityAerobicSteps>(
        day, 2000.0 + 50.0 * static_cast<double>(i)));
    store(database, activity);
  }
}

// The side menu's entry of that id, opened as a person opens it: the tab bar's more button, then
// the entry's cell, scrolled into view and tapped.
void openMenuEntry(ui::AppHarness& app, const std::string& id) {
  auto tabs = vantaline::dashboardTabBarRoot();
  if (!tabs)
    throw std::runtime_error("the tab bar is not shown");
  if (ui::Screen::main().userInterfaceIdiom() == ui::UserInterfaceIdiom::pad)
    tabs->moreMenuButtonClicked();
  else if (!app.tap(tabs->moreMenuButton))
    throw std::runtime_error("the side menu cannot be opened");
  app.settle();
  auto window = appWindow();
  auto menu = std::dynamic_pointer_cast<vantaline::MenuViewController>(
      window ? window->topViewController() : nullptr);
  if (!menu || !menu->viewModel)
    throw std::runtime_error("the side menu is not shown");
  const auto& entries = menu->viewModel->menuList();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].id != id)
      continue;
    const ui::IndexPath path(static_cast<int>(i / 4), static_cast<int>(i % 4));
    menu->menuCollectionView->scrollToItem(path, false);
    app.settle();
    if (auto cell = menu->menuCollectionView->cellForItem(path); cell && app.tap(cell)) {
      app.settle();
      return;
    }
  }
  throw std::runtime_error("the side menu offers no entry " + id);
}

// A scale of the 530 family (group 1, included group 530), paired for user 1 in a region that
// offers it (resourcesWithScale530): its card's settings open the weight filtering.
void storeFilteringScale(platform::db::Database& database) {
  vantaline::ConnectedDevice scale;
  scale.setDeviceLocalName("nodarvix_00010212ab");
  scale.setUuid("5E0A0530-0000-4000-8000-0000000530AB");
  scale.setSerialId("530-serial");
  scale.setIsActive(1);
  scale.setApp("TDM");
  scale.setName("VSC-530");
  scale.setModelName("VSC-530");
  scale.setUserNumberInDevice(1);
  storeDevice(database, scale);
}

// The first shown view of that class under `root`, in the order of the view tree.
template <class Kind>
std::shared_ptr<Kind> firstShown(const std::shared_ptr<ui::View>& root) {
  if (!root || root->isHidden())
    return nullptr;
  if (auto found = std::dynamic_pointer_cast<Kind>(root))
    return found;
  for (const auto& sub : root->subviews())
    if (auto found = firstShown<Kind>(sub))
      return found;
  return nullptr;
}

// A person's tap on `view`, scrolled into sight first.
void tapInSight(ui::AppHarness& app,
                const std::shared_ptr<ui::View>& view,
                const std::string& what) {
  if (!view)
    throw std::runtime_error("the screen shows no " + what);
  if (auto scroller = scrollerToShow(view)) {
    const auto before = scroller->contentOffset();
    scroller->scrollRectToVisible(view->convertRectTo(view->bounds(), scroller.get()), false);
    app.settle();
    if (scroller->contentOffset().y > before.y + 0.5) {
      settleOnRowBoundary(scroller, view);
      app.settle();
    }
  }
  if (auto tapped = app.tap(view); !tapped)
    throw std::runtime_error("the " + what + " takes no tap: " + tapped.error().description());
  app.settle();
}

// The shown view of that tag on the top screen, scrolled into sight and tapped as a person taps it.
void tapTagged(ui::AppHarness& app, int tag) {
  auto navigation = topNavigation();
  auto screen = navigation ? navigation->topViewController() : nullptr;
  std::function<std::shared_ptr<ui::View>(const std::shared_ptr<ui::View>&)> find =
      [&](const std::shared_ptr<ui::View>& view) -> std::shared_ptr<ui::View> {
    if (view->isHidden())
      return nullptr;
    if (view->tag() == tag)
      return view;
    for (const auto& sub : view->subviews())
      if (auto found = find(sub))
        return found;
    return nullptr;
  };
  auto view = screen ? find(screen->view()) : nullptr;
  // A table makes the rows and footers further down only as they come near: a person drags it
  // on a screenful at a time until the view shows.
  auto table = screen && !view ? firstShown<ui::TableView>(screen->view()) : nullptr;
  for (int drag = 0; table && !view && drag < 20; ++drag) {
    const auto offset = table->contentOffset();
    const double end = std::max(
        0.0, table->contentSize().height - table->bounds().height() + table->contentInset.bottom);
    if (offset.y >= end)
      break;
    table->setContentOffset({offset.x, std::min(end, offset.y + table->bounds().height() / 2)});
    app.settle();
    view = find(screen->view());
  }
  if (!view)
    throw std::runtime_error("the screen shows no view tagged " + std::to_string(tag));
  if (auto scroller = scrollerToShow(view)) {
    const auto before = scroller->contentOffset();
    scroller->scrollRectToVisible(view->convertRectTo(view->bounds(), scroller.get()), false);
    app.settle();
    if (scroller->contentOffset().y > before.y + 0.5) {
      settleOnRowBoundary(scroller, view);
      app.settle();
    }
  }
  if (auto tapped = app.tap(view); !tapped)
    throw std::runtime_error("the view tagged " + std::to_string(tag) +
                             " takes no tap: " + tapped.error().description());
  app.settle();
}

// The user's ECG settings name the recorder.
void storeEcgRecorder(platform::db::Database& database, const std::string& deviceType) {
  vantaline::UserEKGSettings settings;
  settings.setEmailAddress(kEmail);
  settings.setDeviceType(deviceType);
  settings.setLeadsConfig(1);
  settings.set(vantaline::UserEKGSettings::kFilterType, Value(int64_t{2}));
  settings.set(vantaline::UserEKGSettings::kMainsFilter, Value(int64_t{50}));
  store(database, settings);
}

// The dashboard the app shows on its first tab.
std::shared_ptr<vantaline::DashboardViewController> dashboardShown() {
  if (auto navigation = topNavigation())
    for (const auto& screen : navigation->viewControllers())
      if (auto found = std::dynamic_pointer_cast<vantaline::DashboardViewController>(screen))
        return found;
  throw std::runtime_error("the dashboard is not shown");
}

// The dashboard's ECG reading taken with the recorder held to the phone: the recorder's tone
// plays for forty seconds, the recording screen the dashboard opens hears it to its end and the
// result follows.
void recordEcg(ui::AppHarness& app) {
  recorderAtMicrophone()(true);
  dashboardShown()->takeEKGReading();
  app.settle();
  auto resultShown = [] {
    for (const auto& screen : presentationChain())
      if (std::dynamic_pointer_cast<vantaline::EKGRecordingResultScene>(innermost(screen)))
        return true;
    return false;
  };
  for (double t = 0; t < 90 && !resultShown(); t += 0.5)
    app.advance(0.5);
  recorderAtMicrophone()(false);
  app.settle();
  if (!resultShown())
    throw std::runtime_error("the recording ends without its result");
}

// The user's profile as stored, changed.
void changeProfile(platform::db::Database& database,
                   const std::function<void(vantaline::UserProfile&)>& change) {
  auto profile = vantaline::UserProfile::fetch(kEmail);
  if (!profile)
    throw std::runtime_error("the start's profile is not stored");
  (void)database.write([&] {
    change(*profile);
    database.add(*profile, platform::db::UpdatePolicy::all);
  });
}

// The History tab, chosen as a person chooses it: a finger on its item.
void openHistoryTab(ui::AppHarness& app) {
  auto tabs = vantaline::dashboardTabBarRoot();
  auto index = tabs ? tabs->tabIndex("HistoryViewController") : std::nullopt;
  if (!index || !app.tap(tabs->tabItemView(*index)))
    throw std::runtime_error("the History tab cannot be opened");
  app.settle();
}

// Where the shipped regions' policy pages are kept online.
constexpr const char* kOnlinePolicyPages = "https://www.tandry.example";

using RegionChange = std::function<void(platform::Dictionary& configuration)>;

// The shipped resources with regions' configurations set otherwise (configurations no shipped
// region has), made once for the crawl under `name`.
std::filesystem::path resourcesWithRegions(
    const std::string& name,
    const std::vector<std::pair<std::string, RegionChange>>& changes) {
  namespace fs = std::filesystem;
  static std::map<std::string, fs::path> made;
  if (auto known = made.find(name); known != made.end())
    return known->second;
  platform::Bundle::setResourceRoot({});
  const fs::path shipped = platform::Bundle::main().resourcePath();
  const fs::path folder = platform::files::makeTemporaryDirectory("crawl-" + name);
  const auto changed = [&](const fs::path& file) {
    return std::any_of(changes.begin(), changes.end(),
                       [&](const auto& change) { return file == change.first; });
  };
  for (const auto& entry : fs::directory_iterator(shipped))
    if (!changed(entry.path().filename()))
      fs::create_symlink(fs::canonical(entry.path()), folder / entry.path().filename());
  for (const auto& [regionFile, change] : changes) {
    auto text = platform::files::readText(shipped / regionFile);
    auto region = text ? platform::Json::parse(*text) : platform::Result<Value>(Value());
    if (!region || !region->asDictionary())
      throw std::runtime_error("the shipped region " + regionFile + " cannot be read");
    platform::Dictionary configuration = *region->asDictionary();
    change(configuration);
    auto json = platform::Json::serialize(Value(configuration));
    if (!json || !platform::files::writeTextAtomically(folder / regionFile, *json))
      throw std::runtime_error("the region of the test configuration cannot be written");
  }
  made[name] = folder;
  return folder;
}

std::filesystem::path resourcesWithRegion(const std::string& name,
                                          const std::string& regionFile,
                                          const RegionChange& change) {
  return resourcesWithRegions(name, {{regionFile, change}});
}

// The name of resources made for the service this session runs: each listens on a port of its
// own.
std::string servedResourcesName(const std::string& kind) {
  std::string name = kind + "-" + platform::net::NetworkSettings::webServiceBaseURL().value_or("");
  std::replace_if(
      name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c) && c != '-'; }, '-');
  return name;
}

// A region's support addresses at the service on this machine (each key's path there), as a
// phone online loads the pages.
RegionChange supportPagesServedHere(std::vector<std::pair<std::string, std::string>> pages) {
  const std::string base = platform::net::NetworkSettings::webServiceBaseURL().value_or("");
  return [base, pages = std::move(pages)](platform::Dictionary& region) {
    platform::Dictionary support = *region.get("APP_SUPPORT_CONFIGURATION").asDictionary();
    for (const auto& [key, path] : pages)
      support.set(key, platform::Dictionary{{"PROD", Value(base + path)}});
    region.set("APP_SUPPORT_CONFIGURATION", support);
  };
}

// A region's policy pages (the terms, the privacy notice) at the service on this machine instead
// of online, under the same paths, as a phone online loads them.
RegionChange policyPagesServedHere() {
  const std::string base = platform::net::NetworkSettings::webServiceBaseURL().value_or("");
  return [base](platform::Dictionary& region) {
    std::function<void(platform::Dictionary&)> served = [&](platform::Dictionary& section) {
      for (const auto& key : section.keys()) {
        Value value = section.get(key);
        if (auto* inner = value.asDictionary()) {
          platform::Dictionary changed = *inner;
          served(changed);
          section.set(key, Value(changed));
        } else if (value.isString() && value.stringValue().rfind(kOnlinePolicyPages, 0) == 0) {
          section.set(key, Value(base + value.stringValue().substr(
                                            std::string_view(kOnlinePolicyPages).size())));
        }
      }
    };
    served(region);
  };
}

// The policy pages the service serves, in each terms version and region an English app asks for.
void servePolicyPages(sim::WebServiceStandIn& service) {
  const std::string terms =
      sitePage("End User License Agreement",
               "These terms govern your use of the app and of the devices you connect to "
               "it.<br><br><b>1. Your account</b><br>Keep your sign-in details to yourself; "
               "you are responsible for what is done with them.<br><br><b>2. Your "
               "readings</b><br>The readings you take remain yours. You may export or delete "
               "them at any time.<br><br><b>3. Medical advice</b><br>The app does not "
               "diagnose. Talk to your doctor before you change a treatment.<br><br><b>4. "
               "Changes to these terms</b><br>We tell you in the app before new terms apply.");
  const std::string privacy = sitePage(
      "Privacy Notice", "This notice explains which readings and details the app keeps, and why.");
  for (const char* version : {"v1", "v2"})
    for (const char* area : {"eu", "na"}) {
      const std::string folder = std::string("/TDM/") + version + "/en-us/" + area + "/";
      service.setPicture(folder + "eula.html", terms);
      service.setPicture(folder + "privacy-policy.html", privacy);
    }
}

// The shipped resources with the North-American region and the device catalogue changed (a
// configuration no shipped one has), made once for the crawl under `name`.
std::filesystem::path resourcesWithCatalogue(
    const std::string& name,
    const std::function<void(platform::Dictionary& configuration)>& region,
    const std::function<void(platform::Dictionary& model)>& change) {
  namespace fs = std::filesystem;
  static std::map<std::string, fs::path> made;
  if (auto known = made.find(name); known != made.end())
    return known->second;
  const fs::path folder = resourcesWithRegion(name, "NADefaultConfiguration.json", region);
  const fs::path catalogue = folder / "DeviceModels.plist";
  auto models = platform::PropertyList::parseFile(fs::canonical(catalogue));
  if (!models || !models->asArray())
    throw std::runtime_error("the shipped device catalogue cannot be read");
  platform::Array changed;
  for (const auto& model : *models->asArray()) {
    platform::Dictionary entry =
        model.asDictionary() ? *model.asDictionary() : platform::Dictionary();
    change(entry);
    changed.push_back(Value(entry));
  }
  auto xml = platform::PropertyList::serializeXML(Value(changed));
  std::error_code ec;
  fs::remove(catalogue, ec);
  if (!xml || !platform::files::writeFileAtomically(catalogue, *xml))
    throw std::runtime_error("the device catalogue of the test configuration cannot be written");
  made[name] = folder;
  return folder;
}

// A region's configuration that also offers the model of that device group and included group.
std::function<void(platform::Dictionary&)> offering(const char* group, const char* included) {
  return [group, included](platform::Dictionary& configuration) {
    platform::Dictionary devices;
    if (const auto* shipped = configuration.get("DEVICES_CONFIGURATION").asDictionary())
      devices = *shipped;
    platform::Array supported;
    if (const auto* shipped = devices.get("SUPPORTED_DEVICES").asArray())
      supported = *shipped;
    supported.push_back(Value(platform::Array{Value(group), Value(included)}));
    devices.set("SUPPORTED_DEVICES", Value(supported));
    configuration.set("DEVICES_CONFIGURATION", Value(devices));
  };
}

// The scale of the 530 family among the North-American region's devices: its user paired it
// from the models the region offers.
std::filesystem::path resourcesWithScale530() {
  return resourcesWithRegion("scale-530", "NADefaultConfiguration.json", offering("1", "530"));
}

// The pulse oximeter among the North-American region's devices and a primary device of the
// catalogue.
std::filesystem::path resourcesWithPrimaryOximeter() {
  return resourcesWithCatalogue("primary-oximeter", offering("6", "2"),
                                [](platform::Dictionary& model) {
                                  if (model.get("category").intValue() == 6)
                                    model.set("isPrimary", Value(true));
                                });
}

// The sample monitor (the VBP-200) a legacy model of the catalogue, entered as a legacy model is:
// paired with its clock button, with the picture of the monitor that shows that button.
std::filesystem::path resourcesWithLegacyMonitor() {
  return resourcesWithCatalogue(
      "legacy-monitor", [](platform::Dictionary&) {},
      [](platform::Dictionary& model) {
        if (model.get("name").stringOr("") != "VBP-200")
          return;
        model.set("isLegacy", Value(true));
        model.set("dataTransferButton", Value(std::string("clock")));
        model.set("deviceHighlightClockImage", Value(std::string("VBP200DeviceHighlightClock")));
      });
}

// A region's display configuration, changed.
std::function<void(platform::Dictionary&)> withDisplay(
    std::function<void(platform::Dictionary& display)> change) {
  return [change = std::move(change)](platform::Dictionary& configuration) {
    platform::Dictionary display;
    if (const auto* shipped = configuration.get("DISPLAY_CONFIGURATION").asDictionary())
      display = *shipped;
    change(display);
    configuration.set("DISPLAY_CONFIGURATION", Value(display));
  };
}

// The North-American region with its dashboard and history set otherwise for the kinds given.
std::filesystem::path resourcesWithHistory(
    const std::string& name,
    const std::vector<std::pair<std::string, std::string>>& kinds) {
  return resourcesWithRegion(name, "NADefaultConfiguration.json",
                             withDisplay([&](platform::Dictionary& display) {
                               for (const char* key : {"DASHBOARD_FEATURE", "HISTORY_FEATURE"}) {
                                 platform::Dictionary features;
                                 if (const auto* shippedFeatures = display.get(key).asDictionary())
                                   features = *shippedFeatures;
                                 for (const auto& [kind, type] : kinds)
                                   features.set(kind, Value(type));
                                 display.set(key, Value(features));
                               }
                             }));
}

// The sample monitor in pairing mode on the radio (see monitorInPairingMode()), when the program
// holds it.
void addMonitorInPairingMode(sim::SimulatedRadio& radio) {
  if (monitorInPairingMode())
    monitorInPairingMode()(radio);
}

// A road's event where the pairing asks for the user number: the numbers the monitor reports
// registered are `registered` (the others are offered free); the person waits for the question
// up to two minutes.
std::function<void(ui::AppHarness&)> userNumbersRegistered(std::vector<int32_t> registered) {
  return [registered](ui::AppHarness& app) {
    for (int second = 0; second < 120; second += 2) {
      const auto chain = presentationChain();
      if (auto users =
              chain.empty()
                  ? nullptr
                  : std::dynamic_pointer_cast<vantaline::PairingUserSelectionViewController>(
                        innermost(chain.back()))) {
        if (users->registeredUsersForDevice == registered)
          return;
        std::string listed;
        for (int32_t number : users->registeredUsersForDevice)
          listed += (listed.empty() ? "" : ", ") + std::to_string(number);
        throw std::runtime_error("the monitor reports the user numbers [" + listed +
                                 "] registered");
      }
      app.advance(2.0);
      app.settle();
    }
    throw std::runtime_error("the pairing did not ask for the user number");
  };
}

// The road with the event `userNumbersRegistered` just before the user number is chosen.
void checkUserNumbersOnTheWay(Start& start, std::vector<int32_t> registered) {
  auto choice = std::find(start.road.begin(), start.road.end(),
                          "Button \"1\" in PairingUserSelectionViewController");
  if (choice == start.road.end())
    throw std::logic_error(start.name + ": its road chooses no user number");
  const long eventsBefore = std::count(start.road.begin(), choice, std::string("event"));
  start.road.insert(choice, "event");
  start.events.insert(start.events.begin() + eventsBefore,
                      userNumbersRegistered(std::move(registered)));
}

// A new user's road on a fresh install: the welcome pages, the country, the sign-up, the
// e-mail verification (the service confirms the address once the mail is sent) and the sign-in
// (where the data stays on the phone: the terms), the questions about the user, the goals, the
// first pairing (the sample monitor in range) and the dashboard. On the phone and the tablet, in
// English and in Arabic; and a user with an account signing in on a new phone, and one whose
// account still needs the pilot study agreed to.
std::vector<Start> newUserStarts() {
  auto toSignIn = [](const char* country) {
    return std::vector<std::string>{"Button \"*\" in WelcomeViewController",
                                    "\"{def_select_country}\"",
                                    "choose \"{" + std::string(country) + "}\"", "in window"};
  };
  // The questions about the user and the goals a new user answers before going on (the name is
  // the sign-up's; without one, the user gives it first).
  const std::vector<std::string> profileSetUp{
      "View \"femaleOption\" in TellUsAboutYourSelfViewController",
      "View \"ageGroupBox\" in TellUsAboutYourSelfViewController",
      "form in TellUsAboutYourSelfViewController",
      "\"{def_continue}\" in TellUsAboutYourSelfViewController",
      "form in SetupHealthGoalViewController",
      "control in row 0.1 of SetupHealthGoalViewController titled {def_next}"};
  // After the e-mail verification: the sign-in with the password, the device selection, the
  // sample monitor's pairing (user 1, taken already: used again; user 2 is free) and its end.
  const std::vector<std::string> signInAndPair{
      "\"{def_sign_in}\" in EmailVerificationViewController",
      "form in SignInViewController",
      "\"  {def_sign_in_login}  \" in SignInViewController",
      "row * \"VBP-200* in PairingDeviceSelectionViewController",
      "Button \"{def_next_pairing}\" in PairingDeviceSelectionViewController",
      "Button \"  *\" in PairingIntroViewController",
      "Button \"1\" in PairingUserSelectionViewController",
      "Button \"{def_confirm}\" in PairingUserSelectionViewController",
      "Button \"{def_yes}\" in window",
      "Button \"*\" in PairingCompleteViewController"};
  // In the United States: the state's drop-down (the button over its field), its wheel's first
  // other row.
  // A new cloud user, once signed in, is asked about themselves and their goals first.
  auto signUpRoad = [&](const char* country, std::vector<const char*> form) {
    std::vector<std::string> road = toSignIn(country);
    road.push_back("{def_create_a_new_account}");
    road.insert(road.end(), form.begin(), form.end());
    road.insert(road.end(), signInAndPair.begin(), signInAndPair.begin() + 3);
    road.insert(road.end(), profileSetUp.begin(), profileSetUp.end());
    road.insert(road.end(), signInAndPair.begin() + 3, signInAndPair.end());
    return road;
  };
  std::vector<std::string> american = signUpRoad(
      "country_name_us", {"form in SignUpViewController", "Button \"\" in SignUpViewController#1",
                          "form in", "in window", "\"{def_next}\" in SignUpViewController"});
  // In Germany: no state.
  std::vector<std::string> german =
      signUpRoad("country_name_de",
                 {"form in SignUpViewController", "\"{def_next}\" in SignUpViewController"});
  // In the Netherlands, where the data stays on the phone: the terms, the questions about the
  // user and the goals, then the device selection.
  std::vector<std::string> dutch = toSignIn("country_name_nl");
  for (const char* step :
       {"\"  {def_get_started}  \" in SignInViewController",
        "each CustomCheckBox \"{def_unchecked_checkbox}\" in TermsAndConditionsViewController",
        "control in row 2.1 of TermsAndConditionsViewController",
        "\"{def_submit}\" in TermsAndConditionsViewController",
        "form in TellUsAboutYourSelfViewController"})
    dutch.push_back(step);
  dutch.insert(dutch.end(), profileSetUp.begin(), profileSetUp.end());
  dutch.insert(dutch.end(), signInAndPair.begin() + 3, signInAndPair.end());
  std::vector<Start> starts;
  for (const char* profile : {"phone", "tablet"})
    for (const char* language : {"en-US", "ar"}) {
      const bool arabic = std::string(language) == "ar";
      const bool phone = std::string(profile) == "phone";
      const bool phoneEnglish = phone && !arabic;
      Start start{std::string("fresh-") + profile + "-" + (arabic ? "ar" : "en"),
                  User::freshInstall, profile, language};
      start.road = !phone ? dutch : arabic ? german : american;
      // The terms' pages open from the service on this machine, as a new phone online loads them.
      start.resources = [] {
        const RegionChange served = policyPagesServedHere();
        return resourcesWithRegions(servedResourcesName("fresh-policy-pages"),
                                    {{"EUDefaultConfiguration.json", served},
                                     {"NADefaultConfiguration.json", served},
                                     {"OfflineDefaultConfiguration.json", served}});
      };
      start.service = servePolicyPages;
      start.radio = addMonitorInPairingMode;
      // The sample monitor's user 1 measured already; user 2 is free.
      checkUserNumbersOnTheWay(start, {1});
      start.depth = phoneEnglish ? 2 : 1;
      start.taps = phoneEnglish ? 150 : 40;
      starts.push_back(start);
    }
  Start returning{"returning-phone-en", User::returningUser, "phone", "en-US"};
  returning.road = toSignIn("country_name_us");
  returning.road.push_back("form in SignInViewController");
  returning.road.insert(returning.road.end(), signInAndPair.begin() + 2, signInAndPair.end());
  returning.radio = addMonitorInPairingMode;
  returning.depth = 1;
  returning.taps = 40;
  starts.push_back(returning);
  // A user whose account a study programme made (its app root "CC") and who has joined another
  // study, not the pilot study, signs in on a new phone: the app asks them to agree to the pilot
  // study's policy once the terms are accepted.
  Start study{"pilot-study-phone-en", User::returningUser, "phone", "en-US"};
  study.road = toSignIn("country_name_us");
  study.road.push_back("form in SignInViewController");
  study.road.push_back(signInAndPair[2]);
  for (const char* step :
       {"\"{def_continue}\" in TDMigratedPrivacyViewController",
        "each CustomCheckBox \"{def_unchecked_checkbox}\" in TermsAndConditionsViewController",
        "control in row 2.1 of TermsAndConditionsViewController",
        "control in row 2.2 of TermsAndConditionsViewController",
        "\"{def_submit}\" in TermsAndConditionsViewController"})
    study.road.push_back(step);
  // The study policy comes from the service on this machine, as a phone online loads it.
  study.resources = [] {
    return resourcesWithRegion(
        servedResourcesName("study-policy"), "NADefaultConfiguration.json",
        supportPagesServedHere({{"STUDY_POLICY_BASE_URL", "/na/study-policy.html"}}));
  };
  study.service = [](sim::WebServiceStandIn& service) {
    service.updateProfile(
        kEmail,
        platform::Dictionary{{"appRoot", Value("CC")},
                             {"studyPolicy", Value(platform::Array{Value("feasibility")})}});
    service.setPicture("/na/study-policy.html",
                       sitePage("Pilot study",
                                "This study tries out new features of the app with a small group "
                                "of users before they reach everyone.<br><br>Taking part is "
                                "voluntary: you can leave the study at any time in the "
                                "settings."));
  };
  study.fromRoadsEnd = true;
  study.depth = 1;
  study.taps = 25;
  starts.push_back(study);
  // A new user in the Netherlands, whose data stays on the phone, pairs a monitor new from its
  // box, which then takes its first reading: the dashboard brings it in and walks the user
  // through their first blood-pressure reading.
  if (newMonitorInPairingMode()) {
    Start firstReading{"first-reading-phone-en", User::freshInstall, "phone", "en-US"};
    firstReading.road = dutch;
    // Its user numbers are both free: number 1 is used without the question whether to use it
    // all the same.
    firstReading.road.erase(std::find(firstReading.road.begin(), firstReading.road.end(),
                                      "Button \"{def_yes}\" in window"));
    firstReading.depth = 1;
    firstReading.radio = newMonitorInPairingMode();
    // The reading is taken once the pairing is done; the first dashboard's transfer brings it.
    firstReading.road.insert(firstReading.road.end() - 1, "event");
    firstReading.road.push_back("event");
    firstReading.events.push_back([](ui::AppHarness&) {
      if (!newMonitorMeasures() || !newMonitorMeasures()())
        throw std::runtime_error("no new monitor is in range to take a reading");
    });
    firstReading.events.push_back([](ui::AppHarness& app) {
      for (int second = 0; second < 120; second += 2) {
        if (screenId().find("BloodPressureOnboardingViewController") != std::string::npos)
          return;
        app.advance(2.0);
        app.settle();
      }
      throw std::runtime_error("the dashboard did not walk the user through the first reading");
    });
    checkUserNumbersOnTheWay(firstReading, {});
    firstReading.fromRoadsEnd = true;
    firstReading.taps = 20;
    starts.push_back(firstReading);
  }
  return starts;
}

// The in-app message the web service holds for the cloud user: its subtitle and its text agree
// (two readings a day, one in the morning and one in the evening).
Value checkUpWeekMessage() {
  return Value(platform::Dictionary{
      {"title", Value("Your check-up week")},
      {"subTitle", Value("Two readings a day")},
      {"description", Value("Measure once in the morning and once in the evening.")},
      {"actionLabel", Value("Got it")}});
}

// Each notification the app routes: the reminders of each vital, of a medicine and of an
// appointment opened from the lock screen; an activity goal reached while the app is in front; the
// service's pushes (a new insight, a pairing instruction, an ended account link, an in-app
// message, a report ready while in front and another opened, a cardiogram, a pairing not matched,
// a transfer done in the background).
std::vector<Start::Delivery> routedNotifications() {
  auto push = [](platform::Dictionary body) {
    return Value(platform::Dictionary{
        {"data", Value(platform::Dictionary{{"jsonBody", Value(std::move(body))}})},
        {"aps", Value(platform::Dictionary{
                    {"alert", Value(platform::Dictionary{{"title", Value("Tandry")},
                                                         {"body", Value("News for you")}})}})}});
  };
  std::vector<Start::Delivery> all;
  for (const auto& [name, identifier] : std::vector<std::pair<std::string, std::string>>{
           {"a blood-pressure reminder", "bpNotificationKey_R_1_8_0"},
           {"a weight reminder", "weightNotificationKey_R_2_8_5"},
           {"a resting heart rate reminder", "restingHeartRateNotificationKey_R_3_9_0"},
           {"a temperature reminder", "temperatureNotificationKey_R_4_9_0"},
           {"an oxygen reminder", "oxygenNotificationKey_R_5_9_0"},
           {"a general reminder", "generalNotificationKey_R_6_9_0"},
           // Sunday evening's dose of the medication the user keeps, the last one before the
           // crawl's Monday morning.
           {"a medication reminder", "reminder_" + keptMedicationId() + "_1_20_0"},
           {"an appointment reminder", "medicalAppointmentNotificationKey_A_10_0"}})
    all.push_back({name, identifier, Value(), true});
  all.push_back({"an activity goal reached", "activity", Value(), false});
  all.push_back({"a new insight", "push-insight",
                 Value(platform::Dictionary{
                     {"Data", Value(platform::Dictionary{{"TYPE", Value("100")},
                                                         {"FREQUENCY", Value("WEEKLY")}})}}),
                 true});
  all.push_back({"a pairing instruction", "push-pairing",
                 Value(platform::Dictionary{{"TYPE", Value("devicePairingNotification")},
                                            {"Data", Value("https://example.com/pairing")}}),
                 true});
  all.push_back({"an account link ended", "push-link", push({{"TYPE", Value("200")}}), true});
  all.push_back({"an in-app message", "push-message",
                 push({{"TYPE", Value("300")}, {"UUID", Value("crawl-message-1")}}), true});
  all.push_back({"a report ready", "push-report",
                 push({{"TYPE", Value("400")},
                       {"EVENT", Value("PREMIUM_REPORT")},
                       {"reportType", Value("extended")},
                       {"fromDate", Value(int64_t{1'706'745'600'000})}}),
                 false});
  all.push_back({"a standard report", "push-standard-report",
                 push({{"TYPE", Value("600")}, {"EVENT", Value("STANDARD_REPORT")}}), true});
  all.push_back({"a cardiogram", "push-cardiogram", push({{"TYPE", Value("500")}}), true});
  all.push_back({"a pairing not matched", "push-unmatched",
                 Value(platform::Dictionary{{"TYPE", Value("pairingUnmatchedNotification")}}),
                 true});
  all.push_back({"a transfer in the background", "push-transfer",
                 Value(platform::Dictionary{{"TYPE", Value("transferSuccessInBackground")},
                                            {"deviceCategory", Value(int64_t{0})}}),
                 true});
  return all;
}

}  // namespace

// Starts for what a user meets from outside the screens crawled from the dashboard: devices of
// their own kinds on My devices, a care team with approved members, articles of heart education,
// a user new to rewards, a daily report not yet seen, a questionnaire answered, an older-app user
// in Canada whose data moves.
std::vector<Start> eventStarts() {
  std::vector<Start> starts;
  // A paired watch with its nights and activity, and a scale of the 530 family, from My devices:
  // the watch's settings and reminders, the scale's weight filtering and filter choice.
  Start devices{"my-watch-and-scale-phone-en", User::cloudUser, "phone", "en-US"};
  devices.phone = [](platform::db::Database& database) {
    storeWatchWithNightsAndActivity(database);
    storeFilteringScale(database);
  };
  devices.resources = resourcesWithScale530;
  devices.firstScreen = "ConnectedDeviceViewController";
  devices.depth = 3;
  devices.taps = 80;
  starts.push_back(devices);
  // The care team with two approved members and a pending one: the send-report link leads to the
  // report and its recipients.
  Start team{"care-team-phone-en", User::cloudUser, "phone", "en-US"};
  team.service = [](sim::WebServiceStandIn& service) {
    auto vital = [](const char* type, const char* title) {
      return Value(platform::Dictionary{{"active", Value(int64_t{1})},
                                        {"enabled", Value(int64_t{1})},
                                        {"title", Value(title)},
                                        {"type", Value(type)}});
    };
    auto member = [&](const char* id, const char* name, const char* status) {
      return Value(platform::Dictionary{
          {"careGiverEmail", Value(std::string(id) + "@clinic.example")},
          {"careGiverId", Value(id)},
          {"name", Value(name)},
          {"status", Value(status)},
          {"frequency", Value("WEEKLY")},
          {"shareInfo", Value(platform::Array{vital("BP", "Blood pressure")})}});
    };
    service.setCareTeam(
        kEmail,
        {member("cg-1", "Dr Paula Reyes", "PENDING"), member("cg-2", "Dr Alan Brooks", "ACCEPTED"),
         member("cg-3", "Nora Lindqvist", "ACCEPTED")},
        {vital("BP", "Blood pressure"), vital("ECG", "ECG"), vital("TEMP", "Temperature")});
  };
  team.open = [](ui::AppHarness& app) { openMenuEntry(app, "CARE_TEAM"); };
  team.firstScreen = "CareTeamViewController";
  team.depth = 3;
  team.taps = 40;
  starts.push_back(team);
  // The app settings as the profile opens them: every switch, its help, and the health app's
  // link below them.
  Start appSettings{"app-settings-phone-en", User::cloudUser, "phone", "en-US"};
  appSettings.firstScreen = "AppAndWatchSettingsViewController";
  appSettings.road = {"row 5.0", "Health app"};
  appSettings.depth = 1;
  appSettings.taps = 40;
  starts.push_back(appSettings);
  // Heart education articles are published for the user: the dashboard's pop-up introduces them
  // and the side menu offers them.
  Start heart{"heart-education-phone-en", User::cloudUser, "phone", "en-US"};
  heart.phone = [](platform::db::Database&) {
    platform::UserDefaults::standard()->setBool(true, "cmsArticleAvailable");
  };
  // The articles come from the service on this machine, as a phone online loads them.
  heart.resources = [] {
    return resourcesWithRegion(
        servedResourcesName("heart-education"), "NADefaultConfiguration.json",
        supportPagesServedHere({{"HEART_EDUCATION_URL", "/na/heart-education"}}));
  };
  heart.service = [](sim::WebServiceStandIn& service) {
    service.setPicture(
        "/na/heart-education",
        // The site's page with its own style sheet: its type, ink and link colour.
        "<html><head><style>body { font-family: Lato, sans-serif; font-size: 15px; color: "
        "#0A1F44; margin: 16px }</style></head><body><span style=\"font-size: 20px\"><b>Your "
        "heart's health</b></span><br><br>Articles chosen for you.<br><br><a style=\"color: "
        "#0168B5\" href=\"/na/heart-education/know-your-numbers\"><b>Know your numbers</b></a><br>"
        "What your blood pressure readings tell you.<br><br><a style=\"color: #0168B5\" "
        "href=\"/na/heart-education/resting-heart-rate\"><b>Resting heart rate</b></a><br>Why "
        "your pulse at rest matters.</body></html>");
  };
  heart.depth = 1;
  heart.taps = 40;
  starts.push_back(heart);
  // A user who has not yet been through the rewards introduction: the side menu's Rewards opens it.
  Start rewards{"rewards-introduction-phone-en", User::cloudUser, "phone", "en-US"};
  rewards.phone = [](platform::db::Database&) {
    platform::UserDefaults::standard()->removeObjectForKey("rewardsBenefitsIntroduction");
  };
  rewards.open = [](ui::AppHarness& app) { openMenuEntry(app, "REWARDS"); };
  rewards.depth = 4;
  rewards.taps = 30;
  starts.push_back(rewards);
  // Yesterday's readings and today's daily report not yet closed: the dashboard offers the report.
  Start daily{"daily-report-phone-en", User::cloudUser, "phone", "en-US"};
  daily.phone = [](platform::db::Database&) {
    platform::UserDefaults::standard()->removeObjectForKey("dailyReportsDate");
  };
  daily.depth = 1;
  daily.taps = 20;
  starts.push_back(daily);
  // The health questionnaire answered but for the family status, and the report asked for at
  // sign-in: the dashboard opens the report period, which asks the question first.
  Start report{"health-report-phone-en", User::cloudUser, "phone", "en-US"};
  report.phone = [](platform::db::Database&) {
    (void)vantaline::UserQuestionnaire::save(
        platform::Dictionary{{"ethnicity", Value("2")},
                             {"recommendedBloodPressure", Value("Don't know")},
                             {"geneticCvd", Value("no")},
                             {"cvdDisease", Value(platform::Array{Value("No")})},
                             {"education", Value("questionnaire_education_primary")},
                             {"jobDescription", Value("questionnaire_job_employed")},
                             {"chronicDisease", Value(platform::Array{Value("Gout")})}});
    platform::UserDefaults::standard()->setBool(true, "showPremiumReportAfterLogin");
  };
  report.open = [](ui::AppHarness& app) {
    app.advance(1.0);
    app.settle();
  };
  report.firstScreen = "PremiumReportSelectDateViewController";
  report.depth = 2;
  report.taps = 30;
  starts.push_back(report);
  // A first questionnaire, the profile's details known: the side menu's Premium Reports leads
  // through the introduction to the mandatory questions (answered as a person answers them: no
  // condition, an ethnicity, no relative's disease), whose Next goes on to the optional step. On
  // the tablet every question and the Next stand in sight at once.
  Start questionnaire{"health-questionnaire-tablet-en", User::cloudUser, "tablet", "en-US"};
  questionnaire.phone = [](platform::db::Database& database) {
    changeProfile(database, [](vantaline::UserProfile& profile) {
      profile.setHeightUnit("cms");
      profile.setHeight("168.0");
      profile.setWeightUnit("kg");
      profile.setWeight("64.0");
    });
  };
  questionnaire.open = [](ui::AppHarness& app) { openMenuEntry(app, "PREMIUM_REPORTS"); };
  questionnaire.firstScreen = "PremiumReportInfoViewController";
  questionnaire.road = {"\"{questionnaire_next_information_label}\" in PremiumReportInfo",
                        "Button \"\" in PremiumReportMandatory",
                        "Button \"dropDown\" in PremiumReportMandatory",
                        "choose \"{premium_report_mandatory_question_4_option_1}\"",
                        "Button \"dropDown\" in PremiumReportMandatoryFieldViewController#1",
                        "choose \"{def_no}\"",
                        "\"{questionnaire_next_select_report_period}\" in PremiumReportMandatory"};
  questionnaire.fromRoadsEnd = true;
  questionnaire.depth = 2;
  questionnaire.taps = 40;
  starts.push_back(questionnaire);
  // A user of the older app in Canada whose data moves, with ECG recordings in the cloud: the
  // start shows the migration's onboarding.
  Start canada{"older-app-canada-phone-en", User::olderAppUser, "phone", "en-US", "CA"};
  canada.phone = [](platform::db::Database&) {
    platform::UserDefaults::standard()->setBool(true, "ekgDataAvailableInCloud");
  };
  canada.depth = 3;
  canada.taps = 40;
  starts.push_back(canada);
  // My devices of a user with only a paired watch (its nights and activity): the watch's card
  // leads to its introduction video and its settings, whose reminders row opens the reminders.
  Start watch{"my-watch-phone-en", User::unpairedCloudUser, "phone", "en-US"};
  watch.phone = storeWatchWithNightsAndActivity;
  watch.firstScreen = "ConnectedDeviceViewController";
  watch.road = {"CustomAddOrEditButton \"\" in ConnectedDeviceViewController"};
  watch.fromRoadsEnd = true;
  watch.depth = 2;
  watch.taps = 40;
  starts.push_back(watch);
  // The same watch's settings: the reminders row opens the watch's reminders.
  Start reminders = watch;
  reminders.name = "watch-reminders-phone-en";
  reminders.road.clear();
  reminders.fromRoadsEnd = false;
  reminders.open = [](ui::AppHarness& app) {
    pushFirstScreen(app, "ConnectedDeviceViewController");
    auto navigation = topNavigation();
    std::shared_ptr<vantaline::ConnectedDeviceCollectionViewCell> card;
    std::function<void(const std::shared_ptr<ui::View>&)> find =
        [&](const std::shared_ptr<ui::View>& view) {
          if (auto found =
                  std::dynamic_pointer_cast<vantaline::ConnectedDeviceCollectionViewCell>(view))
            card = found;
          for (const auto& sub : view->subviews())
            if (!card)
              find(sub);
        };
    if (navigation)
      find(navigation->topViewController()->view());
    if (!card || !app.tap(card->settingsButton))
      throw std::runtime_error("the watch's card offers no settings");
    app.settle();
    tapTagged(app, static_cast<int>(vantaline::WatchSettingsViewModel::remindersTag));
  };
  reminders.firstScreen = "WatchRemindersViewController";
  reminders.depth = 1;
  reminders.taps = 15;
  starts.push_back(reminders);
  // My devices of a user with only a scale of the 530 family: its settings open the weight
  // filtering set-up; once a range is chosen, the filter choice.
  Start scale{"my-scale-530-phone-en", User::unpairedCloudUser, "phone", "en-US"};
  scale.phone = storeFilteringScale;
  scale.resources = resourcesWithScale530;
  scale.firstScreen = "ConnectedDeviceViewController";
  scale.depth = 2;
  scale.taps = 25;
  starts.push_back(scale);
  Start filtered = scale;
  filtered.name = "my-scale-530-filtered-phone-en";
  filtered.phone = [](platform::db::Database& database) {
    storeFilteringScale(database);
    changeProfile(database, [](vantaline::UserProfile& profile) {
      profile.setWeightUnit("kg");
      profile.setWeightRange(2);
      profile.setIsWeightFilteringActive(true);
    });
  };
  starts.push_back(filtered);
  // The compact sleep history of a user with a paired watch and two weeks of nights: a night's
  // row opens its analysis.
  Start nights{"sleep-history-phone-en", User::cloudUser, "phone", "en-US"};
  nights.phone = storeWatchWithNightsAndActivity;
  nights.open = [](ui::AppHarness& app) {
    openHistoryTab(app);
    auto history = topNavigation();
    auto grid =
        history ? firstShown<ui::CollectionView>(history->topViewController()->view()) : nullptr;
    std::shared_ptr<ui::View> sleepItem;
    if (grid)
      for (int item = 0; item < grid->numberOfItemsInSection(0) && !sleepItem; ++item)
        if (auto cell = grid->cellForItem(ui::IndexPath(0, item)))
          if (auto label = firstShown<ui::Label>(cell);
              label && label->text() == vantaline::localized("def_sleep"))
            sleepItem = cell;
    tapInSight(app, sleepItem, "History's sleep item");
    // The newest night, opened by its arrow (the list is laid out again), then its analysis.
    auto newestNight = [] {
      auto sleep = topNavigation();
      auto night = sleep ? firstShown<vantaline::SleepHistoryIndividualDayTableViewCell>(
                               sleep->topViewController()->view())
                         : nullptr;
      if (!night)
        throw std::runtime_error("the sleep history lists no night");
      return night;
    };
    tapInSight(app, newestNight()->iPhoneCollapseButton, "night's arrow");
    tapInSight(app, newestNight()->sleepAnalysisButton, "night's analysis button");
  };
  nights.firstScreen = "SleepHistorySleepAnalysisGraphViewController";
  nights.depth = 1;
  nights.taps = 20;
  starts.push_back(nights);
  // A finished ECG recording of each recorder: the separate recorder's result, and the combined
  // monitor's (the user's combined monitor is paired).
  if (recorderAtMicrophone())
    for (const auto& [name, type, result] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"ecg-recorded-phone-en", "KVQDeviceTypeMobile", "EKGResultsViewController"},
             {"ecg-combined-recorded-phone-en", "KVQDeviceTypeTessaroOne",
              "VelmoDuetraResultViewController"}}) {
      Start recorded{name, User::cloudUser, "phone", "en-US"};
      recorded.phone = [type](platform::db::Database& database) {
        storeEcgRecorder(database, type);
      };
      recorded.open = recordEcg;
      recorded.firstScreen = result;
      recorded.depth = 1;
      recorded.taps = 15;
      starts.push_back(recorded);
    }
  // The oxygen card's record button with the user's oximeter paired: its recording screen.
  Start oxygen{"oxygen-recording-phone-en", User::cloudUser, "phone", "en-US"};
  oxygen.phone = [](platform::db::Database& database) {
    vantaline::ConnectedDevice oximeter;
    oximeter.setDeviceLocalName("blesmart_00060002c7d8");  // group 6, included group 2
    oximeter.setUuid("crawl-oximeter");
    oximeter.setIsActive(1);
    oximeter.setApp("TDM");
    oximeter.setName("Oximeter");
    oximeter.setUserNumberInDevice(1);
    storeDevice(database, oximeter);
  };
  oxygen.open = [](ui::AppHarness& app) {
    dashboardShown()->recordOxygen();
    app.settle();
  };
  oxygen.firstScreen = "OxygenRecordingViewController";
  oxygen.depth = 1;
  oxygen.taps = 15;
  starts.push_back(oxygen);
  // The oxygen card's record button of a user without an oximeter, in a catalogue whose
  // oximeter is a primary device: the oximeter's pairing instructions.
  Start oximeterPairing{"oximeter-pairing-phone-en", User::cloudUser, "phone", "en-US"};
  oximeterPairing.resources = resourcesWithPrimaryOximeter;
  oximeterPairing.open = oxygen.open;
  oximeterPairing.firstScreen = "PulseOximeterPairingInstructionViewController";
  oximeterPairing.depth = 1;
  oximeterPairing.taps = 15;
  starts.push_back(oximeterPairing);
  // A user whose only monitor transfers automatically and carries a beacon identifier, with
  // location access not yet asked for: the dashboard asks for it first.
  Start location{"location-permission-phone-en", User::unpairedCloudUser, "phone", "en-US"};
  location.phone = [](platform::db::Database& database) {
    vantaline::ConnectedDevice monitor;
    monitor.setDeviceLocalName("blesmart_00000200a1b2");
    monitor.setUuid("crawl-beacon-monitor");
    monitor.setIsActive(1);
    monitor.setApp("TDM");
    monitor.setName("VBP-200");
    monitor.setModelName("VBP-200");
    monitor.setUserNumberInDevice(1);
    monitor.setAutoSync(1);
    monitor.setProximityUUID("7C1E3B52-9D0A-4F6E-8B21-5A4C3D2E1F00");
    storeDevice(database, monitor);
  };
  location.depth = 1;
  location.taps = 15;
  starts.push_back(location);
  // The temperature card's record button with the sonic thermometer: its instructions, whose
  // start opens the recording screen.
  Start temperature{"temperature-recording-phone-en", User::cloudUser, "phone", "en-US"};
  temperature.open = [](ui::AppHarness& app) {
    dashboardShown()->takeNewTemperatureReading();
    app.settle();
  };
  temperature.firstScreen = "HowToTakeReadingInstructionsViewController";
  temperature.road = {"\"{def_start_transfer}\""};
  temperature.fromRoadsEnd = true;
  temperature.depth = 1;
  temperature.taps = 15;
  starts.push_back(temperature);
  // The instruction manuals' night-time oxygen monitor: how to use it.
  Start manuals{"user-manuals-phone-en", User::cloudUser, "phone", "en-US"};
  manuals.road = {"Button \"More\" in DashboardTabBarViewController",
                  "item * \"Help\" in MenuViewController",
                  "\"{Instruction Manuals}\" in HelpViewController",
                  "control in row 0.1 of UserManualViewController titled "
                  "{user_manual_usage_instructions_button_title}"};
  manuals.fromRoadsEnd = true;
  manuals.depth = 1;
  manuals.taps = 15;
  starts.push_back(manuals);
  // A user of the older app in Germany with the older app still installed: the profile offers to
  // move its data, and the app settings the older app's history.
  Start germany{"older-app-germany-phone-en", User::olderAppUser, "phone", "en-US", "DE"};
  germany.phone = [](platform::db::Database&) {
    ui::Application::shared().setOpenableSchemes({"https", "http", "mailto", "tandry"});
  };
  germany.firstScreen = "ProfileViewController";
  germany.depth = 3;
  germany.taps = 60;
  starts.push_back(germany);
  // A user of the older app in Germany whose profile has not moved yet and who has not accepted
  // the newest policy, which the service makes binding: the start shows the privacy notice first.
  Start privacy{"older-app-privacy-phone-en", User::olderAppUser, "phone", "en-US", "DE"};
  privacy.phone = [](platform::db::Database& database) {
    changeProfile(database, [](vantaline::UserProfile& profile) {
      profile.setAppMigrationStatus(false);
      profile.setForceAcceptPolicy(true);
      profile.setPolicyVersions(platform::Array{Value(platform::Dictionary{{"v1", Value(1)}}),
                                                Value(platform::Dictionary{{"v2", Value(0)}})});
    });
  };
  // The policy pages come from the service on this machine, as a phone's web view shows the
  // page it loads.
  privacy.resources = [] {
    return resourcesWithRegion(servedResourcesName("policy-pages"), "EUDefaultConfiguration.json",
                               policyPagesServedHere());
  };
  privacy.service = servePolicyPages;
  privacy.depth = 2;
  privacy.taps = 20;
  starts.push_back(privacy);
  // A user in Japan, whose app settings link the older app: its history choice in settings mode.
  Start olderHistory{"older-app-history-phone-en", User::cloudUser, "phone", "en-US", "JP"};
  olderHistory.open = [](ui::AppHarness& app) {
    pushFirstScreen(app, "AppAndWatchSettingsViewController");
    // The linked apps' row lies below the fold: a person scrolls down only until its older
    // app's link shows. Found by bringing each section's first row into sight; where the link
    // sits in the list then tells how far that person scrolls from the top.
    auto navigation = topNavigation();
    auto table =
        navigation ? firstShown<ui::TableView>(navigation->topViewController()->view()) : nullptr;
    std::shared_ptr<vantaline::AppHealthTrackingTableCell> linked;
    std::optional<ui::IndexPath> linkedPath;
    for (int section = 0; table && !linked && section < table->numberOfSections(); ++section)
      if (table->numberOfRowsInSection(section) > 0) {
        table->scrollToRow(ui::IndexPath{section, 0}, ui::TableViewScrollPosition::none, false);
        app.settle();
        linked = std::dynamic_pointer_cast<vantaline::AppHealthTrackingTableCell>(
            table->cellForRow(ui::IndexPath{section, 0}));
        if (linked)
          linkedPath = ui::IndexPath{section, 0};
      }
    if (linked && linkedPath) {
      const auto link =
          linked->tandryButton->convertRectTo(linked->tandryButton->bounds(), table.get());
      table->setContentOffset({table->contentOffset().x, -table->contentInset.top}, false);
      table->scrollRectToVisible(link, false);
      app.settle();
      linked = std::dynamic_pointer_cast<vantaline::AppHealthTrackingTableCell>(
          table->cellForRow(*linkedPath));
    }
    tapInSight(app, linked ? linked->tandryButton : nullptr, "older app's link");
  };
  olderHistory.firstScreen = "HistoryDataMigrateViewController";
  olderHistory.depth = 1;
  olderHistory.taps = 15;
  starts.push_back(olderHistory);
  // The region's help videos, one list of one video the service serves: the help's videos tile
  // lists it and its row plays it.
  Start videos{"help-videos-phone-en", User::cloudUser, "phone", "en-US"};
  auto videoResources = [] {
    return resourcesWithRegion("videos", "NADefaultConfiguration.json",
                               [](platform::Dictionary& configuration) {
                                 configuration.set("YOUTUBE_CONFIGURATION", Value("CrawlVideos"));
                               });
  };
  videos.resources = videoResources;
  videos.service = [videoResources](sim::WebServiceStandIn& service) {
    const platform::Dictionary list{
        {"URL", Value(service.baseURL() + sim::WebServiceStandIn::playlistItemsPath +
                      "?part=snippet&playlistId=PLAYLIST_ID&key=API_KEY")},
        {"IOS", Value(platform::Dictionary{{"API_KEY", Value("crawl-key")}})},
        {"PLAYLIST_ID", Value("crawl-list")},
        {"EKG_VIDEO_ID", Value(platform::Dictionary{{"FALLBACK", Value("ecg")}})}};
    auto json = platform::Json::serialize(Value(list));
    if (!json ||
        !platform::files::writeTextAtomically(videoResources() / "CrawlVideos.json", *json))
      throw std::runtime_error("the region's video list cannot be written");
    // Every video the service lists has a still for its thumbnail.
    const platform::Dictionary snippet{
        {"title", Value("Recording an ECG")},
        {"description", Value("Step by step")},
        {"resourceId", Value(platform::Dictionary{{"videoId", Value("ecg")}})},
        {"thumbnails",
         Value(platform::Dictionary{
             {"default",
              Value(platform::Dictionary{
                  {"url", Value(service.baseURL() + "/images/video-mobile-ekg.png")}})}})}};
    service.setPlaylist(
        "crawl-key", "crawl-list",
        Value(platform::Dictionary{{"items", Value(platform::Array{Value(platform::Dictionary{
                                                 {"snippet", Value(snippet)}})})}}));
  };
  videos.road = {"Button \"More\" in DashboardTabBarViewController",
                 "item * \"Help\" in MenuViewController", "item 0.0 * in HelpViewController",
                 "row 0.0 * in VideoPlayListViewController"};
  videos.fromRoadsEnd = true;
  videos.depth = 1;
  videos.taps = 10;
  starts.push_back(videos);
  // A telehealth monitor (TH-BP1) advertising in range while the user without a device adds it
  // from My devices: the pairing screen finds it and its completion follows.
  Start telehealth{"telehealth-pairing-phone-en", User::unpairedCloudUser, "phone", "en-US"};
  telehealth.firstScreen = "ConnectedDeviceViewController";
  telehealth.radio = [](sim::SimulatedRadio& radio) {
    sim::BloodPressureMonitor::DeviceInformation information;
    information.modelNumber = "TH-BP1";
    auto monitor = sim::BloodPressureMonitor::create(
        "THBP1_00000300C7", platform::UUID::fromString("5B6E2C1A-7D34-4F0B-9A8E-1C2D3E4F5A6B"),
        information);
    sim::BloodPressureMonitor::Behaviour behaviour;
    behaviour.notifyCurrentTimeWithReadings = true;
    monitor->setBehaviour(behaviour);
    sim::BloodPressureReading reading;
    reading.systolic = 124;
    reading.diastolic = 80;
    reading.pulseRate = 64;
    reading.timeStamp = std::array<uint16_t, 6>{2024, 3, 4, 7, 20, 0};
    monitor->setReadings({reading});
    radio.addDevice(monitor);
  };
  telehealth.road = {
      "\"{connected_device_telehealth_user_message}\" in ConnectedDeviceViewController",
      "row 0.0 * in TeleHealthPairingDeviceSelectionViewController",
      "Button \"{def_next}\" in TeleHealthPairingDeviceSelectionViewController",
      "Button \"{def_next}\" in TeleHealthInstructionsStep1ViewController",
      "Button \"{def_next}\" in TeleHealthInstructionsStep2ViewController",
      "Button \"{def_next}\" in TeleHealthInstructionsStep3ViewController",
      "Button \"{def_next_begin_pairing}\" in TeleHealthPairingIntroViewController",
      "in TeleHealthPairingCompleteViewController"};
  telehealth.fromRoadsEnd = true;
  telehealth.depth = 0;
  telehealth.taps = 10;
  starts.push_back(telehealth);
  // A member of the care programme, as the web service knows them, starts the app: the sign-in
  // asks about the enrolment first; the kit code leads to the kit's devices still to pair (the
  // phone holds the kit's monitor and scale already), and the kit's telehealth monitor, in range,
  // is paired in the programme's flow to its result.
  Start programme{"care-programme-phone-en", User::unpairedCloudUser, "phone", "en-US"};
  programme.phone = [](platform::db::Database& database) {
    changeProfile(database, [](vantaline::UserProfile& profile) { profile.setRpmUser(true); });
    vantaline::ConnectedDevice monitor;
    monitor.setDeviceLocalName("blesmart_00000200a1b2");
    monitor.setUuid("crawl-kit-monitor");
    monitor.setIsActive(1);
    monitor.setApp("TDM");
    monitor.setName("VBP-200");
    monitor.setModelName("VBP-200");
    monitor.setUserNumberInDevice(1);
    storeDevice(database, monitor);
    vantaline::ConnectedDevice scale;
    scale.setDeviceLocalName("scale_00010110_bb");
    scale.setUuid("crawl-kit-scale");
    scale.setIsActive(1);
    scale.setApp("TDM");
    scale.setName("VSC-400");
    scale.setModelName("VSC-400");
    scale.setUserNumberInDevice(1);
    storeDevice(database, scale);
  };
  programme.radio = telehealth.radio;
  programme.road = {"Button \"{def_yes}\" in HalvernEnrollmentViewController",
                    "form in HalvernEnrollmentViewController",
                    "Button \"{def_continue}\" in HalvernEnrollmentViewController",
                    "Button \"{def_next_pairing}\" in HalvernDevicesListViewController",
                    "Button \"{def_next}\" in TeleHealthInstructionsStep1ViewController",
                    "Button \"{def_next}\" in TeleHealthInstructionsStep2ViewController",
                    "Button \"{def_next}\" in TeleHealthInstructionsStep3ViewController",
                    "Button \"{def_next_begin_pairing}\" in TeleHealthPairingIntroViewController",
                    "in TeleHealthPairingCompleteViewController"};
  programme.depth = 1;
  programme.taps = 40;
  starts.push_back(programme);
  // The sample monitor's pairing with no monitor in range: not found, searched again, not found
  // again, the pairing's error screen.
  Start unfound{"pairing-not-found-phone-en", User::unpairedCloudUser, "phone", "en-US"};
  unfound.firstScreen = "ConnectedDeviceViewController";
  unfound.road = {"Button \"{connected_device_add_new_device}\" in ConnectedDeviceViewController",
                  "row * \"VBP-200* in PairingDeviceSelectionViewController",
                  "Button \"{def_next_pairing}\" in PairingDeviceSelectionViewController",
                  "Button \"  *\" in PairingIntroViewController",
                  "Button \"{pairing_search_again}\" in window",
                  "in PairingErrorViewController"};
  unfound.fromRoadsEnd = true;
  unfound.depth = 1;
  unfound.taps = 10;
  starts.push_back(unfound);
  // The sample monitor, a legacy model in this catalogue, chosen to pair: its instructions.
  Start legacy{"legacy-pairing-phone-en", User::unpairedCloudUser, "phone", "en-US"};
  legacy.firstScreen = "ConnectedDeviceViewController";
  legacy.resources = resourcesWithLegacyMonitor;
  legacy.road = {"Button \"{connected_device_add_new_device}\" in ConnectedDeviceViewController",
                 "row * \"VBP-200* in PairingDeviceSelectionViewController",
                 "Button \"{def_next_pairing}\" in PairingDeviceSelectionViewController"};
  legacy.fromRoadsEnd = true;
  legacy.depth = 1;
  legacy.taps = 15;
  starts.push_back(legacy);
  // A user without a device whose profile holds the details a watch keeps (height, weight and
  // walking stride) adds a watch-type monitor new from its box from My devices: once it is paired
  // the app offers the watch's introduction video.
  if (watchMonitorInPairingMode()) {
    Start watch{"watch-pairing-phone-en", User::unpairedCloudUser, "phone", "en-US"};
    watch.phone = [](platform::db::Database& database) {
      changeProfile(database, [](vantaline::UserProfile& profile) {
        profile.setHeightUnit("cms");
        profile.setHeight("168.0");
        profile.setWeightUnit("kg");
        profile.setWeight("64.0");
        profile.setStrideUnit("cms");
        profile.setStride("70.0");
      });
    };
    watch.radio = watchMonitorInPairingMode();
    watch.firstScreen = "ConnectedDeviceViewController";
    watch.road = {"Button \"{connected_device_add_new_device}\" in ConnectedDeviceViewController",
                  "row * \"Korvane™ S * in PairingDeviceSelectionViewController",
                  "Button \"{def_next_pairing}\" in PairingDeviceSelectionViewController",
                  "Button \"  *\" in PairingIntroViewController",
                  "Button \"{def_got_it_label}\" in PairingCompleteViewController",
                  "Button \"{def_yes}\" in window"};
    watch.fromRoadsEnd = true;
    watch.depth = 1;
    watch.taps = 20;
    starts.push_back(watch);
  }
  // An in-app message the service sent while the app was closed (its push stored the message's
  // id): the dashboard shows it once its first-use tour is over.
  Start message{"in-app-message-phone-en", User::cloudUser, "phone", "en-US"};
  message.service = [](sim::WebServiceStandIn& service) {
    service.setUserDocument(kEmail, "/get-push-notification", checkUpWeekMessage());
  };
  message.phone = [](platform::db::Database&) {
    auto defaults = platform::UserDefaults::standard();
    defaults->setBool(true, "showInAppMessage");
    defaults->setObject(Value("crawl-message-1"), "uuid");
  };
  message.depth = 1;
  message.taps = 10;
  starts.push_back(message);
  // A user in Germany without a device, whose region asks for the pulse-wave consent: a monitor
  // of the pulse-wave series chosen among the compatible devices asks for it first.
  Start consent{"pulse-wave-consent-phone-en", User::unpairedCloudUser, "phone", "en-US", "DE"};
  consent.firstScreen = "ConnectedDeviceViewController";
  consent.road = {"Button \"{connected_device_add_new_device}\" in ConnectedDeviceViewController",
                  "row 0.0 * in PairingDeviceSelectionViewController",
                  "Button \"{def_next_pairing}\" in PairingDeviceSelectionViewController",
                  "\"{legacy_other_need_help_finding_pairing_button}\" in "
                  "OtherDevicesPairingInstructionViewController",
                  "row * \"VBP-144* in CompatibleDevicesViewController"};
  consent.fromRoadsEnd = true;
  consent.depth = 1;
  consent.taps = 20;
  starts.push_back(consent);
  // A region whose blood-pressure card is the standard one without the symptoms tab (no shipped
  // region has it): the card's "Tag your day" opens the day's tags.
  Start tags{"day-tags-phone-en", User::cloudUser, "phone", "en-US"};
  tags.resources = [] {
    return resourcesWithRegion(
        "day-tags", "NADefaultConfiguration.json", withDisplay([](platform::Dictionary& display) {
          display.set("SYMPTOMS_FEATURE", Value(false));
          platform::Dictionary features;
          if (const auto* shipped = display.get("DASHBOARD_FEATURE").asDictionary())
            features = *shipped;
          features.set("BLOODPRESSURE", Value("STANDARD"));
          display.set("DASHBOARD_FEATURE", Value(features));
        }));
  };
  tags.road = {"Button \"{def_tag_your_day}\" in DashboardViewController"};
  tags.fromRoadsEnd = true;
  tags.depth = 1;
  tags.taps = 20;
  starts.push_back(tags);
  // A European region whose menu offers the partner app's cardiograms, for a cloud user in
  // Germany: the side menu's entry opens them.
  Start cardiogram{"cardiogram-phone-en", User::cloudUser, "phone", "en-US", "DE"};
  cardiogram.resources = [] {
    return resourcesWithRegion("cardiogram", "EUDefaultConfiguration.json",
                               withDisplay([](platform::Dictionary& display) {
                                 display.set("CARDIOGRAM_AVAILABLE", Value(true));
                               }));
  };
  // The service wrote this morning's daily insight, on the previous day's blood pressure: the
  // insights screen, on a Monday, shows it under last week's snapshot.
  cardiogram.service = [](sim::WebServiceStandIn& service) {
    // This morning at 8:00 on Berlin's wall clock, read as UTC (the scale of the service's
    // insight dates): two hours before the crawl's 10:00, plus Berlin's hour ahead in March.
    const int64_t morning = milliseconds(kNow - 2 * 3600 + 3600);
    service.setHistoricalInsights(
        kEmail, platform::Array{Value(platform::Dictionary{
                    {"typeCode", Value(int64_t{132})},
                    {"title", Value("Today's insight")},
                    {"message",
                     Value("Your blood pressure yesterday, 119/75 mmHg, was in the normal range.")},
                    {"messageId", Value("crawl-daily-insight")},
                    {"frequency", Value("daily")},
                    {"createdDate", Value(morning)}})});
  };
  cardiogram.open = [](ui::AppHarness& app) { openMenuEntry(app, "SIVARO"); };
  cardiogram.firstScreen = "CardiogramViewController";
  cardiogram.depth = 1;
  cardiogram.taps = 15;
  starts.push_back(cardiogram);
  return starts;
}

std::function<void(bool)>& recorderAtMicrophone() {
  static std::function<void(bool)> hold;
  return hold;
}

std::function<void(sim::SimulatedRadio&)>& monitorInPairingMode() {
  static std::function<void(sim::SimulatedRadio&)> add;
  return add;
}

std::function<void(sim::SimulatedRadio&)>& newMonitorInPairingMode() {
  static std::function<void(sim::SimulatedRadio&)> add;
  return add;
}

std::function<bool()>& newMonitorMeasures() {
  static std::function<bool()> measure;
  return measure;
}

std::function<void(sim::SimulatedRadio&)>& watchMonitorInPairingMode() {
  static std::function<void(sim::SimulatedRadio&)> add;
  return add;
}

// The North-American, European and offline regions with the help pages that the menus open in a web
// view (the FAQs and the AFib learn-more page) at the service on this machine, as a phone online
// loads them; made once per service.
std::filesystem::path resourcesWithServedHelpPages() {
  const auto pagesOf = [](const std::string& area) {
    return supportPagesServedHere({{"FAQ_URL", "/" + area + "/faq"},
                                   {"AFIB_LEARN_MORE_URL", "/APP_LOCALE/" + area + "/afib.html"}});
  };
  // The offline region names the European pages, as it ships.
  return resourcesWithRegions(servedResourcesName("help-pages"),
                              {{"NADefaultConfiguration.json", pagesOf("na")},
                               {"EUDefaultConfiguration.json", pagesOf("eu")},
                               {"OfflineDefaultConfiguration.json", pagesOf("eu")}});
}

void serveHelpPages(sim::WebServiceStandIn& service) {
  service.setPicture("/na/faq",
                     sitePage("Frequently asked questions",
                              "<b>How do I pair my monitor?</b><br>Open My devices, tap Add a new "
                              "device and follow the steps on the screen.<br><br><b>Why are my "
                              "readings not transferred?</b><br>Keep Bluetooth on and the monitor "
                              "near your phone, then tap Sync on the dashboard."));
  service.setPicture("/eu/faq",
                     sitePage("Frequently asked questions",
                              "<b>How do I pair my scale?</b><br>Open My devices, tap Add a new "
                              "device and follow the steps on the screen.<br><br><b>Can I keep "
                              "my readings on this phone only?</b><br>Yes: without an account "
                              "your readings stay on this phone."));
  for (const char* area : {"na", "eu"})
    service.setPicture(std::string("/en-us/") + area + "/afib.html",
                       sitePage("Atrial fibrillation",
                                "Atrial fibrillation is an irregular heart rhythm. It can come "
                                "and go, and many people feel nothing at all.<br><br>If your "
                                "monitor shows the irregular rhythm symbol often, talk to your "
                                "doctor."));
}

std::optional<Start> startNamed(const std::string& name) {
  for (auto& start : allStarts())
    if (start.name == name)
      return std::move(start);
  return std::nullopt;
}

// What a user types into a field, at the most it takes: the longest word (letters without a
// break) and the longest sentence (words and spaces), `count` characters each, in the start's
// language.
std::string longestTypedText(size_t count, bool arabic, bool sentence) {
  const std::vector<std::u32string> words =
      arabic ? std::vector<std::u32string>{U"هيدروكلوروثيازيد", U"مع", U"الطعام", U"صباحا"}
             : std::vector<std::u32string>{U"Hydrochlorothiazide", U"with", U"food", U"daily"};
  std::u32string text;
  for (size_t i = 0; text.size() < count; ++i) {
    if (sentence && !text.empty())
      text += U' ';
    text += words[i % words.size()];
  }
  text.resize(count);
  if (sentence && text.back() == U' ')
    text.back() = arabic ? U'م' : U'x';
  std::string utf8;
  for (char32_t c : text) {
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      utf8 += static_cast<char>(0xE0 | (c >> 12));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

// The medication tab of the signed-in frame, as its tab item opens it.
void openMedicationTabOfCrawl(ui::AppHarness& app) {
  auto tabs = vantaline::dashboardTabBarRoot();
  auto index = tabs ? tabs->tabIndex("MedicationViewController") : std::nullopt;
  if (!index || !app.tap(tabs->tabItemView(*index)))
    throw std::runtime_error("the medication tab cannot be opened");
  app.settle();
}

// The health report's mandatory questions over a stored questionnaire: the report's
// introduction as the app opens it for a questionnaire still to be answered (the side menu opens
// the report period for one answered), then the introduction's Next.
void openMandatoryQuestionsOfCrawl(ui::AppHarness& app) {
  vantaline::BaseViewController::openPremiumReportInfo();
  settleAfterTap(app);
  auto navigation = topNavigation();
  auto info = navigation ? std::dynamic_pointer_cast<vantaline::PremiumReportInfoViewController>(
                               navigation->topViewController())
                         : nullptr;
  tapInSight(app, info ? info->nextInformationButton : nullptr, "introduction's Next");
  settleAfterTap(app);
}

// Types `text` into the optional questionnaire's field tagged `fieldTag` and adds it with the
// add button beside the field, as a person does.
void addTypedAnswerOfCrawl(ui::AppHarness& app, int fieldTag, const std::string& text) {
  tapTagged(app, fieldTag);
  auto window = ui::Application::shared().keyWindow();
  auto field =
      std::dynamic_pointer_cast<ui::TextField>(window ? window->firstResponder() : nullptr);
  if (auto typed = app.type(text); !typed)
    throw std::runtime_error("the answer cannot be typed: " + typed.error().description());
  std::shared_ptr<ui::Button> add;
  for (const auto& sibling : field && field->superview() ? field->superview()->subviews()
                                                         : std::vector<std::shared_ptr<ui::View>>())
    if (auto button = std::dynamic_pointer_cast<ui::Button>(sibling); button && !add)
      add = button;
  tapInSight(app, add, "add button beside the typed answer");
  settleAfterTap(app);
}

// The history tab's Share in the navigation bar, tapped as a person taps it.
void tapShareOfCrawl(ui::AppHarness& app) {
  auto navigation = topNavigation();
  if (navigation)
    for (const auto& button : navigation->navigationBar()->rightButtons())
      if (button->currentTitle() == vantaline::localized("def_menu_share") ||
          button->accessibilityLabel == vantaline::localized("def_menu_share")) {
        tapInSight(app, button, "Share");
        settleAfterTap(app);
        return;
      }
  throw std::runtime_error("the History tab shows no Share");
}

// Starts whose user typed every text at the longest its field takes, once as one long word and
// once as a sentence, on the phone and the tablet, in English and Arabic: medications (a name of
// 300 characters, a dosage of 25) on the medication tab, and monitors renamed to 30 characters
// in My devices.
void addLongestTextStarts(std::vector<Start>& starts) {
  for (const char* profile : {"phone", "tablet"})
    for (const char* language : {"en-US", "ar"}) {
      const bool arabic = std::string(language) == "ar";
      const std::string suffix = std::string("-") + profile + "-" + (arabic ? "ar" : "en");
      Start medication{"longest-medication-texts" + suffix, User::cloudUser, profile, language};
      medication.phone = [arabic](platform::db::Database& database) {
        int at = 0;
        for (const bool sentence : {false, true}) {
          vantaline::UserMedication typed;
          const std::string medicineId = "typed-" + std::to_string(at);
          typed.setMedicineID(medicineId);
          typed.setStartDate(keptMedicationStart() + at);
          typed.setId(medicineId + "_" + std::to_string(keptMedicationStart() + at));
          typed.setMedicineName(longestTypedText(300, arabic, sentence));
          typed.setDosage(longestTypedText(25, arabic, sentence));
          typed.setFrequencyDay(2);
          std::vector<vantaline::ReminderDay> days;
          for (const char* day :
               {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"})
            days.emplace_back(std::nullopt, day, true, vantaline::ReminderSkipState::none);
          typed.setReminderDays(days);
          typed.setReminderTime({vantaline::ReminderTime(9, 0), vantaline::ReminderTime(21, 0)});
          typed.setSyncTimestamp(milliseconds(kNow));
          store(database, typed);
          ++at;
        }
      };
      medication.firstScreen = "MedicationViewController";
      medication.open = openMedicationTabOfCrawl;
      medication.depth = 2;
      medication.taps = 30;
      starts.push_back(medication);
      // The same medications on the my-medications page, one card each.
      Start cards = medication;
      cards.name = "longest-medication-cards" + suffix;
      cards.open = [](ui::AppHarness& app) {
        openMedicationTabOfCrawl(app);
        auto navigation = topNavigation();
        auto tab = navigation ? std::dynamic_pointer_cast<vantaline::MedicationViewController>(
                                    navigation->topViewController())
                              : nullptr;
        if (!tab || !app.tap(tab->segment->buttons[1]))
          throw std::runtime_error("the my-medications page cannot be opened");
        app.settle();
      };
      cards.depth = 1;
      cards.taps = 20;
      starts.push_back(cards);

      // Care-team members the user added with names of 45 characters.
      Start team{"longest-care-team-names" + suffix, User::cloudUser, profile, language};
      team.service = [arabic](sim::WebServiceStandIn& service) {
        const Value vital(platform::Dictionary{{"active", Value(int64_t{1})},
                                               {"enabled", Value(int64_t{1})},
                                               {"title", Value("Blood pressure")},
                                               {"type", Value("BP")}});
        platform::Array members;
        int at = 0;
        for (const char* status : {"ACCEPTED", "PENDING"})
          for (const bool sentence : {false, true}) {
            const std::string id = "cg-long-" + std::to_string(at++);
            members.push_back(
                Value(platform::Dictionary{{"careGiverEmail", Value(id + "@clinic.example")},
                                           {"careGiverId", Value(id)},
                                           {"name", Value(longestTypedText(45, arabic, sentence))},
                                           {"status", Value(status)},
                                           {"frequency", Value("WEEKLY")},
                                           {"shareInfo", Value(platform::Array{vital})}}));
          }
        service.setCareTeam(kEmail, members, platform::Array{vital});
      };
      team.open = [](ui::AppHarness& app) { openMenuEntry(app, "CARE_TEAM"); };
      team.firstScreen = "CareTeamViewController";
      team.depth = 1;
      team.taps = 12;
      starts.push_back(team);

      // Conditions the user added with names of 25 characters, ticked.
      Start conditions{"longest-condition-names" + suffix, User::cloudUser, profile, language};
      conditions.phone = [arabic](platform::db::Database& database) {
        platform::Dictionary entries;
        for (const bool sentence : {false, true})
          entries.set(longestTypedText(25, arabic, sentence), Value(int64_t{1}));
        vantaline::UserMedicalConditions typed(entries);
        typed.set(vantaline::UserMedicalConditions::kEmailAddress, Value(kEmail));
        store(database, typed);
      };
      conditions.firstScreen = "MedicalConditionsViewController";
      conditions.depth = 0;
      conditions.taps = 0;
      starts.push_back(conditions);

      Start devices{"longest-device-names" + suffix, User::cloudUser, profile, language};
      devices.phone = [arabic](platform::db::Database& database) {
        int at = 0;
        for (const bool sentence : {false, true}) {
          vantaline::ConnectedDevice renamed;
          renamed.setDeviceLocalName("blesmart_00000200a1c" + std::to_string(at));
          renamed.setUuid("crawl-renamed-monitor-" + std::to_string(at));
          renamed.setIsActive(1);
          renamed.setApp("TDM");
          renamed.setName("VBP-200");
          renamed.setModelName("VBP-200");
          renamed.setUserNumberInDevice(1);
          renamed.setDisplayName(longestTypedText(30, arabic, sentence));
          store(database, renamed);
          ++at;
        }
      };
      devices.firstScreen = "ConnectedDeviceViewController";
      // The cards themselves: their taps are the other My devices starts'.
      devices.depth = 0;
      devices.taps = 0;
      starts.push_back(devices);

      // This morning's readings with notes of 200 characters and a symptom typed at 35, in the
      // blood-pressure history's list (whose rows open the notes) and on the dashboard (whose
      // tile shows the newest reading's symptoms).
      Start readings{"longest-reading-notes" + suffix, User::cloudUser, profile, language};
      readings.phone = [arabic](platform::db::Database& database) {
        const int64_t offset = platform::TimeZone::current().secondsFromGMT(platform::Date(kNow));
        int at = 0;
        for (const bool sentence : {false, true}) {
          const int64_t start = milliseconds(kNow - 1800 - at * 3600);
          vantaline::BloodPressure typed;
          typed.setStartDate(start);
          typed.setTransferDate(start);
          typed.setSystolic(131);
          typed.setDiastolic(84);
          typed.setPulse(70);
          typed.setTimeZone(std::to_string(offset));
          typed.setMeasurementLocalDate(start + offset * 1000);
          typed.setNotes(longestTypedText(200, arabic, sentence));
          vantaline::ManualSymptom symptom;
          symptom.setKey(longestTypedText(35, arabic, sentence) + "_MANUAL_" +
                         std::to_string(start));
          symptom.setIsSelected(true);
          typed.setManualSymptoms({symptom});
          store(database, typed);
          ++at;
        }
      };
      readings.open = [](ui::AppHarness& app) {
        platform::UserDefaults::standard()->setBool(true, "bpHistoryViewTypeList");
        openHistoryTab(app);
        auto history = topNavigation();
        auto grid = history ? firstShown<ui::CollectionView>(history->topViewController()->view())
                            : nullptr;
        tapInSight(app, grid ? grid->cellForItem(ui::IndexPath(0, 0)) : nullptr,
                   "History's blood-pressure item");
      };
      readings.firstScreen = "HistoryBPExtendedViewController";
      readings.depth = 1;
      readings.taps = 12;
      starts.push_back(readings);
      Start tile = readings;
      tile.name = "longest-reading-symptoms" + suffix;
      tile.open = nullptr;
      tile.firstScreen = "";
      tile.depth = 0;
      tile.taps = 0;
      starts.push_back(tile);

      // The same readings with every note open (the list's all-notes box ticked once its tour is
      // passed): the notes drawn whole in the list, and each row's note editor one tap away.
      Start opened = readings;
      opened.name = "longest-reading-notes-open" + suffix;
      opened.open = [open = readings.open](ui::AppHarness& app) {
        open(app);
        skipFirstUseTutorial(app);
        auto history = topNavigation();
        auto header = history ? firstShown<vantaline::HistoryBPExtendedReadingTableHeaderView>(
                                    history->topViewController()->view())
                              : nullptr;
        tapInSight(app, header ? header->allNotesToggleButton : nullptr, "all-notes box");
        settleAfterTap(app);
      };
      opened.depth = 1;
      opened.taps = 30;
      starts.push_back(opened);

      // The same readings in the standard blood-pressure history (of a region that has it; the
      // Arabic starts' region has the extended one only), whose rows' note marks open the note
      // pop-up with the note whole in it.
      Start popUp = readings;
      popUp.name = "longest-reading-notes-pop-up" + suffix;
      popUp.resources = [] {
        return resourcesWithHistory("standard",
                                    {{"BLOODPRESSURE", "STANDARD"}, {"WEIGHT", "STANDARD"}});
      };
      popUp.open = [open = readings.open](ui::AppHarness& app) {
        open(app);
        skipFirstUseTutorial(app);
        auto history = topNavigation();
        auto table =
            history ? firstShown<ui::TableView>(history->topViewController()->view()) : nullptr;
        // The note's mark, under the row's own tap area there.
        for (int section = 0; table && section < table->numberOfSections(); ++section)
          for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
            auto cell = std::dynamic_pointer_cast<vantaline::HistoryBPTableViewCell>(
                table->cellForRow({section, row}));
            if (!cell || !cell->bloodPressureReading ||
                cell->bloodPressureReading->notes().empty() || !cell->notesImageView)
              continue;
            table->scrollToRow({section, row}, ui::TableViewScrollPosition::middle, false);
            app.settle();
            const auto& mark = *cell->notesImageView;
            const auto at =
                mark.convertPointTo({mark.bounds().midX(), mark.bounds().midY()}, cell.get());
            if (auto tapped = app.tapAt(cell, at); !tapped)
              throw std::runtime_error("the note's mark takes no tap: " +
                                       tapped.error().description());
            settleAfterTap(app);
            return;
          }
        throw std::runtime_error("the list shows no reading with a note");
      };
      popUp.firstScreen = "HistoryBPViewController";
      popUp.depth = 0;
      popUp.taps = 0;
      if (!arabic)
        starts.push_back(popUp);

      // The note editor of the newest reading, opened by its row's edit link: the note whole in
      // the editor.
      Start editor = opened;
      editor.name = "longest-reading-note-editor" + suffix;
      editor.open = [open = opened.open](ui::AppHarness& app) {
        open(app);
        skipFirstUseTutorial(app);
        auto history = topNavigation();
        auto table =
            history ? firstShown<ui::TableView>(history->topViewController()->view()) : nullptr;
        std::shared_ptr<ui::Button> edit;
        for (int section = 0; table && !edit && section < table->numberOfSections(); ++section)
          if (table->numberOfRowsInSection(section) > 0)
            if (auto row =
                    std::dynamic_pointer_cast<vantaline::HistoryBPExtendedReadingTableViewCell>(
                        table->cellForRow({section, 0}));
                row && row->bloodPressureReading && !row->bloodPressureReading->notes().empty()) {
              // In the middle of the list, clear of the list's headers.
              table->scrollToRow({section, 0}, ui::TableViewScrollPosition::middle, false);
              app.settle();
              edit = row->editNotesButton;
            }
        tapInSight(app, edit, "newest reading's edit link");
        settleAfterTap(app);
      };
      editor.firstScreen = "HistoryAddNotesViewController";
      editor.depth = 0;
      editor.taps = 0;
      starts.push_back(editor);

      // A health questionnaire whose typed answers are as long as a person types them (its
      // fields take any length; a hundred characters here, once as one word and once as a
      // sentence), of a user in Germany, whom it asks no ethnicity: the conditions typed before,
      // shown again on the mandatory questions.
      Start conditionsShown{"longest-questionnaire-conditions" + suffix, User::cloudUser, profile,
                            language, "DE"};
      conditionsShown.phone = [arabic](platform::db::Database& database) {
        changeProfile(database, [](vantaline::UserProfile& details) {
          details.setHeightUnit("cms");
          details.setHeight("168.0");
          details.setWeightUnit("kg");
          details.setWeight("64.0");
        });
        (void)vantaline::UserQuestionnaire::save(platform::Dictionary{
            {"recommendedBloodPressure", Value("Don't know")},
            {"geneticCvd", Value("no")},
            {"cvdDisease", Value(platform::Array{})},
            {"others", Value(platform::Array{Value(longestTypedText(100, arabic, false)),
                                             Value(longestTypedText(100, arabic, true))})}});
      };
      conditionsShown.open = openMandatoryQuestionsOfCrawl;
      conditionsShown.firstScreen = "PremiumReportMandatoryFieldViewController";
      conditionsShown.depth = 0;
      conditionsShown.taps = 0;
      starts.push_back(conditionsShown);
      // Their Next leads on to the optional step, where the user types the longest other
      // condition and the longest complaint, each as a word and as a sentence, and adds them.
      Start answers = conditionsShown;
      answers.name = "longest-questionnaire-answers" + suffix;
      answers.open = [arabic](ui::AppHarness& app) {
        openMandatoryQuestionsOfCrawl(app);
        tapTagged(app, vantaline::PremiumReportMandatoryFieldViewController::nextButtonTag);
        settleAfterTap(app);
        for (const int tag :
             {vantaline::PremiumReportNonMandatoryFieldViewController::otherConditionFieldTag,
              vantaline::PremiumReportNonMandatoryFieldViewController::otherComplaintFieldTag})
          for (const bool sentence : {false, true})
            addTypedAnswerOfCrawl(app, tag, longestTypedText(100, arabic, sentence));
      };
      answers.firstScreen = "PremiumReportNonMandatoryFieldViewController";
      starts.push_back(answers);

      // The newest recording the monitor took with a blood-pressure reading, the reading's note
      // typed at 200 characters: the ECG history's row offers the two notes in a pop-up.
      Start ecgNotes = readings;
      ecgNotes.name = "longest-reading-notes-ecg" + suffix;
      ecgNotes.phone = [arabic](platform::db::Database& database) {
        const int64_t offset = platform::TimeZone::current().secondsFromGMT(platform::Date(kNow));
        const int64_t start = milliseconds(kNow - 1800);
        vantaline::EKGRecord recording;
        recording.setUuid("crawl-ecg-typed-note");
        recording.setMeasurementDate(start);
        recording.setMeasurementLocalDate(start + offset * 1000);
        recording.setTransferDate(start);
        recording.setDuration(30);
        recording.setTimeZone(std::to_string(offset));
        recording.setTimeZoneOffset(offset);
        vantaline::EKGDevice device;
        device.setDeviceType(vantaline::KVQDeviceTypeTessaroOne);
        recording.setDevice(device);
        vantaline::EKGEvaluation evaluation;
        evaluation.setPaiResult("normal");
        evaluation.setAverageHeartRate(70);
        recording.setEvaluationResult(evaluation);
        store(database, recording);
        vantaline::BloodPressure typed;
        typed.setStartDate(start);
        typed.setTransferDate(start);
        typed.setSystolic(131);
        typed.setDiastolic(84);
        typed.setPulse(70);
        typed.setTimeZone(std::to_string(offset));
        typed.setMeasurementLocalDate(start + offset * 1000);
        typed.setEkgID(recording.uuid());
        typed.setErrorCode(0);
        typed.setErrorCodeNightMode(0);
        // Of the combined monitor, whichever region's model the user has.
        typed.setDeviceLocalName("blesmart_00000151e5f6");
        typed.setDeviceModel("RQ-4410T_E3");
        typed.setNotes(longestTypedText(200, arabic, true));
        store(database, typed);
      };
      // The reading's ECG button in the blood-pressure history opens the recording with its
      // reading, whose note button offers both notes.
      ecgNotes.open = [open = readings.open](ui::AppHarness& app) {
        open(app);
        skipFirstUseTutorial(app);
        auto history = topNavigation();
        auto table =
            history ? firstShown<ui::TableView>(history->topViewController()->view()) : nullptr;
        std::shared_ptr<ui::Button> ecg;
        for (int section = 0; table && !ecg && section < table->numberOfSections(); ++section)
          for (int row = 0; !ecg && row < table->numberOfRowsInSection(section); ++row) {
            table->scrollToRow({section, row}, ui::TableViewScrollPosition::middle, false);
            app.settle();
            auto cell = std::dynamic_pointer_cast<vantaline::HistoryBPExtendedReadingTableViewCell>(
                table->cellForRow({section, row}));
            if (cell && cell->bloodPressureReading && cell->bloodPressureReading->ekgID() &&
                !cell->bloodPressureReading->notes().empty())
              ecg = cell->ekgReadingButton;
          }
        tapInSight(app, ecg, "typed reading's ECG button");
        settleAfterTap(app);
        skipFirstUseTutorial(app);
        auto recordings = topNavigation();
        auto list = recordings ? firstShown<ui::TableView>(recordings->topViewController()->view())
                               : nullptr;
        for (int section = 0; list && section < list->numberOfSections(); ++section)
          for (int row = 0; row < list->numberOfRowsInSection(section); ++row) {
            list->scrollToRow({section, row}, ui::TableViewScrollPosition::middle, false);
            app.settle();
            auto cell = std::dynamic_pointer_cast<vantaline::HistoryEKGAndBPCell>(
                list->cellForRow({section, row}));
            if (!cell || !cell->viewModel || !cell->viewModel->associatedBPValue ||
                cell->viewModel->associatedBPValue->notes().empty())
              continue;
            tapInSight(app, cell->noteButton, "recording's note button");
            settleAfterTap(app);
            return;
          }
        throw std::runtime_error("the recording's list shows no reading with a note");
      };
      ecgNotes.firstScreen = "HistoryEKGViewController";
      ecgNotes.depth = 0;
      ecgNotes.taps = 0;
      starts.push_back(ecgNotes);

      // The note a cloud user adds to a report e-mailed from the history tab's Share, typed at
      // the 300 characters it takes, once as one word and once as a sentence, in its pop-up.
      for (const bool sentence : {false, true}) {
        Start report{
            std::string("longest-report-note-") + (sentence ? "sentence" : "word") + suffix,
            User::cloudUser, profile, language};
        report.open = [arabic, sentence](ui::AppHarness& app) {
          openHistoryTab(app);
          tapShareOfCrawl(app);
          if (auto options = std::dynamic_pointer_cast<vantaline::ShareReportOptionsViewController>(
                  topNavigation() ? topNavigation()->topViewController() : nullptr))
            tapInSight(app, options->standardReportButton, "standard report button");
          auto screen = std::dynamic_pointer_cast<vantaline::ShareReportViewController>(
              topNavigation() ? topNavigation()->topViewController() : nullptr);
          tapInSight(app, screen ? screen->sendButton : nullptr, "share screen's send button");
          settleAfterTap(app);
          auto notes = std::dynamic_pointer_cast<vantaline::ShareReportNotesPopUpView>(
              ui::MessagePresenter::shared().current());
          tapInSight(app, notes ? notes->notesTextView : nullptr, "report's note");
          if (!notes->notesTextView->replaceCharacters({0, 0},
                                                       longestTypedText(300, arabic, sentence)))
            throw std::runtime_error("the report's note takes no text");
          notes->notesTextView->resignFirstResponder();
          app.settle();
        };
        report.firstScreen = "ShareReportViewController";
        report.depth = 0;
        report.taps = 0;
        starts.push_back(report);
      }
    }
}

std::vector<Start> allStarts() {
  std::vector<Start> starts;
  const std::vector<std::pair<User, std::string>> users{
      {User::pastWelcome, "welcomed"}, {User::cloudUser, "cloud"}, {User::localUser, "local"}};
  for (const auto& [user, name] : users)
    for (const char* profile : {"phone", "tablet"})
      for (const char* language : {"en-US", "ar"}) {
        const bool arabic = std::string(language) == "ar";
        starts.push_back({name + "-" + profile + "-" + (arabic ? "ar" : "en"), user, profile,
                          language, "",
                          user == User::cloudUser && std::string(profile) == "tablet"});
        // The help pages in English, which the service serves.
        if (!arabic) {
          starts.back().resources = resourcesWithServedHelpPages;
          starts.back().service = serveHelpPages;
        }
      }
  starts.push_back({"older-app-phone-en", User::olderAppUser, "phone", "en-US"});
  starts.push_back(
      {"older-app-telehealth-phone-en", User::olderAppTelehealthUser, "phone", "en-US"});
  starts.push_back({"new-local-phone-en", User::newLocalUser, "phone", "en-US"});
  Start unpaired{"my-devices-phone-en", User::unpairedCloudUser, "phone", "en-US"};
  unpaired.firstScreen = "ConnectedDeviceViewController";
  starts.push_back(unpaired);
  // The smart cap's pairing, from the intro a my-medications card's pair action opens.
  Start cap{"cap-pairing-phone-en", User::cloudUser, "phone", "en-US"};
  cap.withMedication = true;
  cap.firstScreen = "CapwellPairingIntroViewController";
  cap.open = [](ui::AppHarness& app) {
    auto tabs = vantaline::dashboardTabBarRoot();
    auto index = tabs ? tabs->tabIndex("MedicationViewController") : std::nullopt;
    if (!index || !app.tap(tabs->tabItemView(*index)))
      throw std::runtime_error("the medication tab cannot be opened");
    app.settle();
    auto navigation = topNavigation();
    auto tab = navigation ? std::dynamic_pointer_cast<vantaline::MedicationViewController>(
                                navigation->topViewController())
                          : nullptr;
    if (!tab)
      throw std::runtime_error("the medication tab is not shown");
    tab->openCapwellPairing(vantaline::PairingViewType::add, nullptr);
    app.settle();
  };
  starts.push_back(cap);
  // The smart cap answers the pairing the intro starts: the pairing completes.
  Start capInRange = cap;
  capInRange.name = "cap-in-range-phone-en";
  capInRange.radio = [](sim::SimulatedRadio& radio) {
    sim::SmartMedicationCap::CapIdentity identity;
    identity.uuid = *platform::UUID::fromString("0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9");
    identity.serial = "CW1-0A1B2C";
    identity.modelCode = "CW1";
    identity.modelName = "Capwell One";
    radio.addDevice(sim::SmartMedicationCap::create("SmartCap-1-0A1B2C", identity));
  };
  capInRange.depth = 3;
  capInRange.taps = 30;
  starts.push_back(capInRange);
  addLongestTextStarts(starts);
  for (Start& start : newUserStarts())
    starts.push_back(std::move(start));
  // Each notification the app routes, delivered to the running app of the cloud user; the web
  // service holds the in-app message the push names.
  Start notified{"notifications-phone-en", User::cloudUser, "phone", "en-US"};
  notified.withMedication = true;
  notified.deliveries = routedNotifications();
  notified.service = [](sim::WebServiceStandIn& service) {
    service.setUserDocument(kEmail, "/get-push-notification", checkUpWeekMessage());
  };
  // The step goal the step-goal notification says is reached.
  notified.phone = [](platform::db::Database& database) {
    vantaline::UserGoals goals;
    goals.setSteps(8000);
    vantaline::UserGoals::save(goals, kEmail, database);
  };
  notified.depth = 1;
  notified.taps = 90;
  starts.push_back(notified);
  // A user in Japan, whose readings the JSH guideline classifies.
  Start japan{"japan-phone-en", User::cloudUser, "phone", "en-US", "JP"};
  japan.road = {"Button \"Normal\" in DashboardViewController"};
  japan.fromRoadsEnd = true;
  japan.depth = 1;
  japan.taps = 10;
  starts.push_back(japan);
  // The web service recommends products: the dashboard promotes a device.
  Start upsell{"upsell-phone-en", User::cloudUser, "phone", "en-US"};
  upsell.service = [](sim::WebServiceStandIn& service) {
    service.setUpsellProducts(sim::rewardscontent::upsellProducts(service.baseURL()));
  };
  upsell.depth = 1;
  upsell.taps = 30;
  starts.push_back(upsell);
  // Regions that no shipped configuration has: sleep and activity histories EXTENDED; blood
  // pressure and weight histories STANDARD. From the History tab of a user with a paired watch,
  // its nights and activity days.
  Start extended{"history-extended-phone-en", User::cloudUser, "phone", "en-US"};
  extended.phone = storeWatchWithNightsAndActivity;
  extended.resources = [] {
    return resourcesWithHistory("extended", {{"SLEEP", "EXTENDED"}, {"ACTIVITY", "EXTENDED"}});
  };
  extended.open = openHistoryTab;
  extended.firstScreen = "HistoryViewController";
  extended.depth = 2;
  extended.taps = 40;
  starts.push_back(extended);
  Start standard = extended;
  standard.name = "history-standard-phone-en";
  standard.resources = [] {
    return resourcesWithHistory("standard",
                                {{"BLOODPRESSURE", "STANDARD"}, {"WEIGHT", "STANDARD"}});
  };
  starts.push_back(standard);
  // The blood-pressure history of the cloud user saved on its list side: the week's readings,
  // whose rows open the note editor.
  Start bpList{"bp-history-list-phone-en", User::cloudUser, "phone", "en-US"};
  bpList.open = [](ui::AppHarness& app) {
    platform::UserDefaults::standard()->setBool(true, "bpHistoryViewTypeList");
    openHistoryTab(app);
    auto history = topNavigation();
    auto grid =
        history ? firstShown<ui::CollectionView>(history->topViewController()->view()) : nullptr;
    tapInSight(app, grid ? grid->cellForItem(ui::IndexPath(0, 0)) : nullptr,
               "History's blood-pressure item");
  };
  bpList.firstScreen = "HistoryBPExtendedViewController";
  bpList.depth = 1;
  bpList.taps = 30;
  starts.push_back(bpList);
  for (Start& start : eventStarts())
    starts.push_back(std::move(start));
  return starts;
}

Limits limitsFor(const Start& start) {
  Limits limits;
  if (start.depth >= 0 || start.taps >= 0) {
    if (start.depth >= 0)
      limits.depth = start.depth;
    if (start.taps >= 0)
      limits.taps = start.taps;
    return limits;
  }
  // The telehealth monitor's test walks the instruction steps to the get-ready screen, one
  // screen after another; the taps spent on the dashboard behind the list's skip come first.
  if (start.user == User::olderAppTelehealthUser) {
    limits.depth = 6;
    limits.taps = 200;
    return limits;
  }
  // The user without a device is crawled for adding a telehealth device: My devices, the
  // selection, the instruction steps, the get-ready screen and, six taps away, the pairing screen
  // it starts.
  if (start.open) {
    limits.depth = 4;
    limits.taps = 40;
    return limits;
  }
  if (start.user == User::unpairedCloudUser) {
    limits.depth = 7;
    limits.taps = 200;
    return limits;
  }
  // The older app's users are crawled for the migration's screens: the list and what its first
  // device leads to; the rest of the app is the other starts'.
  if (start.user == User::olderAppUser) {
    limits.depth = 3;
    limits.taps = 40;
    return limits;
  }
  // The new user is crawled for the profile set-up: the questions and the goals after them; the
  // dashboard they lead to is the local user's.
  if (start.user == User::newLocalUser) {
    limits.depth = 3;
    limits.taps = 40;
    return limits;
  }
  if (start.profile != "phone" || start.language != "en-US") {
    limits.depth = 3;
    limits.taps = 100;
  }
  return limits;
}

Visit visit(const Start& start,
            const std::vector<std::string>& path,
            const std::function<void(ui::AppHarness&)>& look) {
  Visit result;
  auto session = launch(start);
  for (const auto& step : path) {
    auto all = targets();
    auto it = findTarget(all, step);
    // A road passes the tours it meets on its way, as a person who has seen them does.
    if (it == all.end() && vantaline::isTutorialOverlayShown()) {
      skipFirstUseTutorial(*session->harness);
      all = targets();
      it = findTarget(all, step);
    }
    if (it == all.end()) {
      result.leftOut.push_back(step);
      continue;
    }
    const std::string from = screenId();
    const Look before = lookNow(*session->harness);
    if (auto tapped = it->tap(*session->harness); !tapped)
      trace("  cannot tap " + step + ": " + tapped.error().description());
    settleAfterTap(*session->harness);
    if (screenId() == from && changedNothing(*it, before, *session->harness))
      result.unchanged.push_back(step);
  }
  result.screen = screenId();
  result.nothingToTap = offersNothingToTap();
  if (tracing())
    for (const auto& t : targets())
      trace("  offered at the end: " + t.id);
  auto image = ui::snapshotImage(1.0);
  result.findings = ui::auditScreen(auditOptions(image ? &*image : nullptr));
  if (look)
    look(*session->harness);
  session.reset();
  return result;
}

Crawl crawl(const Start& start, const Limits& limits, const std::filesystem::path& folder) {
  return Crawler(start, limits, folder).run();
}

std::set<std::string> registeredScreenClasses() {
  std::set<std::string> names;
  auto root = platform::Bundle::main().resourcePath();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
    if (entry.path().extension() != ".storyboard")
      continue;
    auto text = platform::files::readText(entry.path());
    auto json = text ? platform::Json::parse(*text) : platform::Result<Value>(Value());
    if (!json || !json->isDictionary())
      continue;
    auto scenes = json->asDictionary()->get("scenes");
    if (!scenes.asDictionary())
      continue;
    for (const auto& [identifier, scene] : *scenes.asDictionary())
      if (auto fields = scene.asDictionary())
        names.insert(fields->get("class").stringOr(identifier));
  }
  names.insert(registeredInApp().begin(), registeredInApp().end());
  for (const char* builtIn : {"ViewController", "NavigationController", "TabBarController",
                              "TableViewController", "CollectionViewController"})
    names.erase(builtIn);
  return names;
}

bool writeReport(const std::filesystem::path& folder,
                 const std::vector<Crawl>& crawls,
                 const std::set<std::string>& registered,
                 std::string& message) {
  std::filesystem::create_directories(folder);
  platform::Array starts;
  std::set<std::string> reached;
  std::map<std::pair<std::string, std::string>, std::set<std::string>> edges;
  std::set<std::string> nodes;
  for (const auto& c : crawls) {
    platform::Array screens;
    for (const auto& s : c.screens) {
      nodes.insert(s.id);
      platform::Array path;
      for (const auto& step : s.path)
        path.push_back(Value(step));
      platform::Array findings;
      for (const auto& f : s.findings)
        findings.push_back(Value(platform::Dictionary{
            {"kind", Value(f.kind)}, {"view", Value(f.view)}, {"detail", Value(f.detail)}}));
      screens.push_back(Value(platform::Dictionary{{"screen", Value(s.id)},
                                                   {"picture", Value(s.picture)},
                                                   {"path", Value(path)},
                                                   {"findings", Value(findings)}}));
    }
    for (const auto& t : c.taps)
      if (t.from != t.to)
        edges[{t.from, t.to}].insert(t.tap);
    reached.insert(c.classesReached.begin(), c.classesReached.end());
    starts.push_back(Value(platform::Dictionary{{"start", Value(c.start.name)},
                                                {"taps", Value(int64_t(c.tapsMade))},
                                                {"restarts", Value(int64_t(c.restarts))},
                                                {"screens", Value(screens)}}));
  }
  platform::Array registeredList;
  platform::Array unreached;
  for (const auto& name : registered) {
    registeredList.push_back(Value(name));
    if (!reached.count(name))
      unreached.push_back(Value(name));
  }
  platform::Array reachedList;
  for (const auto& name : reached)
    reachedList.push_back(Value(name));
  Value report(platform::Dictionary{{"starts", Value(starts)},
                                    {"registered", Value(registeredList)},
                                    {"reached", Value(reachedList)},
                                    {"unreached", Value(unreached)}});
  auto json = platform::Json::serialize(report, {.prettyPrinted = true, .sortedKeys = false});
  if (!json) {
    message = "cannot write the report: " + json.error().description();
    return false;
  }
  if (auto written = platform::files::writeTextAtomically(folder / "screens.json", *json);
      !written) {
    message =
        "cannot write " + (folder / "screens.json").string() + ": " + written.error().description();
    return false;
  }
  std::ostringstream dot;
  dot << "digraph screens {\n  rankdir=LR;\n  node [shape=box, fontsize=10, fontname=\"Sans\"];\n"
      << "  edge [fontsize=8, fontname=\"Sans\"];\n";
  for (const auto& n : nodes)
    dot << "  " << quoteDot(n) << ";\n";
  for (const auto& [ends, taps] : edges) {
    std::string label = *taps.begin();
    if (label.size() > 30) {
      size_t length = 30;
      while (length > 0 && (static_cast<unsigned char>(label[length]) & 0xC0) == 0x80)
        --length;
      label = label.substr(0, length) + "...";
    }
    if (taps.size() > 1)
      label += " (+" + std::to_string(taps.size() - 1) + ")";
    dot << "  " << quoteDot(ends.first) << " -> " << quoteDot(ends.second)
        << " [label=" << quoteDot(label) << "];\n";
  }
  dot << "}\n";
  const auto dotFile = folder / "screen-map.dot";
  if (!platform::files::writeTextAtomically(dotFile, dot.str())) {
    message = "cannot write " + dotFile.string();
    return false;
  }
  const std::string command = "dot -Tpng " + quoteDot(dotFile.string()) + " -o " +
                              quoteDot((folder / "screen-map.png").string()) + " 2>&1";
  if (std::system(command.c_str()) != 0) {
    message = "Graphviz's dot could not draw the screen map (scripts/bootstrap installs it)";
    return false;
  }
  return true;
}

bool updateReviewedLists(const std::filesystem::path& dir,
                         const std::vector<screencrawl::Crawl>& crawls,
                         const std::set<std::string>& registered) {
  auto findings = readList(dir / "reviewed-findings.json", {"screen", "kind", "view"});
  std::map<std::string, platform::Dictionary> seen;
  std::set<std::string> reached;
  for (const auto& c : crawls) {
    reached.insert(c.classesReached.begin(), c.classesReached.end());
    for (const auto& s : c.screens)
      for (const auto& f : s.findings) {
        std::string key = f.screen + "\n" + f.kind + "\n" + f.view + "\n";
        if (seen.count(key))
          continue;
        auto it = findings.find(key);
        seen[key] = it != findings.end()
                        ? it->second
                        : platform::Dictionary{{"screen", Value(f.screen)},
                                               {"kind", Value(f.kind)},
                                               {"view", Value(f.view)},
                                               {"reason", Value("not mended yet")}};
      }
  }
  std::vector<platform::Dictionary> findingList;
  for (const auto& [key, entry] : seen)
    findingList.push_back(entry);
  auto unreached = readList(dir / "reviewed-unreached.json", {"class"});
  std::vector<platform::Dictionary> unreachedList;
  for (const auto& name : registered) {
    if (reached.count(name))
      continue;
    auto it = unreached.find(name + "\n");
    unreachedList.push_back(
        it != unreached.end()
            ? it->second
            : platform::Dictionary{{"class", Value(name)}, {"reason", Value("not reached yet")}});
  }
  return writeList(dir / "reviewed-findings.json", findingList) &&
         writeList(dir / "reviewed-unreached.json", unreachedList);
}

}  // namespace screencrawl
