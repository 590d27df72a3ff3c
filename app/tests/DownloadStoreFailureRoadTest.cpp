// The started app downloads another phone's readings from the web-service stand-in while the
// phone's storage refuses every write: nothing is stored, and the download's place in the cloud's
// feed stays where it was, so that the readings come down once the phone can store them again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/BloodOxygen.h"
#include "data/DataManager.h"
#include "data/EKGRecord.h"
#include "data/Record.h"
#include "data/Symptoms.h"
#include "data/Temperature.h"
#include "data/UserProfile.h"
#include "data/Weight.h"
#include "ecg/cardiogram/Cardiogram.h"
#include "health/AppleHealthActivity.h"
#include "medication/MedicationReading.h"
#include "medication/Reminder.h"
#include "medication/UserMedication.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseViewController.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sync/SynchronizationManager.h"
#include "tests/AppTestSupport.h"
#include "tests/VitalDataTestSupport.h"
#include "vitals/activity/Activity.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest::downloadstorefailure {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::VitalDataCategory;

constexpr const char* kEmail = "full.disk@example.org";
constexpr const char* kPassword = "Disk#Pass-17";

// A kind of reading the other phone sent: where the cloud keeps it, one reading of it as the
// cloud answers it, and the starts of the readings this phone holds.
struct DownloadedKind {
  const char* name;
  VitalDataCategory category;
  const char* path;
  std::function<Dictionary(int64_t start, int index)> reading;
  std::function<std::set<int64_t>()> stored;
  // The synchronisation that brings the kind down, when it is not the vital one.
  std::function<void()> sync = nullptr;
};

// The time each stored record of its kind names as its start.
template <class Record>
std::set<int64_t> storedBy(int64_t (Record::*start)() const) {
  std::set<int64_t> starts;
  auto database = refreshedDatabase();
  if (database)
    for (const auto& record : database->objects<Record>().toVector())
      starts.insert((record.*start)());
  return starts;
}

template <class Record>
std::set<int64_t> storedStarts() {
  return storedBy<Record>(&Record::startDate);
}

void syncVital(VitalDataCategory category) {
  vantaline::SynchronizationManager::shared().syncVitalData({category}, vantaline::HTTPMethod::get);
}

std::vector<DownloadedKind> kinds() {
  return {
      {"blood pressure", VitalDataCategory::bloodPressure, "/v2/sync/bp",
       [](int64_t start, int index) {
         return Dictionary{{"measurementDate", Value(start)},
                           {"modifiedDate", Value(start)},
                           {"timeZone", Value("0")},
                           {"systolic", Value(std::to_string(120 + index))},
                           {"diastolic", Value("80")},
                           {"pulse", Value("66")},
                           {"measurementLocalDate", Value(start)}};
       },
       storedStarts<vantaline::BloodPressure>},
      {"weight", VitalDataCategory::weight, "/v2/sync/weight",
       [](int64_t start, int index) {
         return Dictionary{{"measurementDate", Value(start)},
                           {"modifiedDate", Value(start)},
                           {"timeZone", Value("0")},
                           {"weight", Value(std::to_string(70 + index) + ".5")}};
       },
       storedStarts<vantaline::Weight>},
      {"temperature", VitalDataCategory::temperature, "/v2/sync/temp",
       [](int64_t start, int index) {
         return Dictionary{{"measurementDate", Value(start)},
                           {"modifiedDate", Value(start)},
                           {"timeZone", Value("0")},
                           {"temperatureInCelsius", Value("36." + std::to_string(index % 10))},
                           {"measurementLocalDate", Value(start)}};
       },
       storedStarts<vantaline::Temperature>},
      {"blood oxygen", VitalDataCategory::bloodOxygen, "/v2/sync/oximeter",
       [](int64_t start, int index) {
         return Dictionary{{"measurementDate", Value(start)},
                           {"modifiedDate", Value(start)},
                           {"timeZone", Value("0")},
                           {"oxygenLevel", Value(std::to_string(90 + index % 10))},
                           {"pulse", Value("64")}};
       },
       storedStarts<vantaline::BloodOxygen>},
      {"activity", VitalDataCategory::activity, "/v2/sync/activity",
       [](int64_t start, int index) {
         return Dictionary{
             {"measurementDateFrom", Value(start)},
             {"modifiedDate", Value(start)},
             {"timeZone", Value("0")},
             {"steps", Value(Dictionary{{"startTime", Value(start)},
                                        {"total", Value(double(4000 + 100 * index))}})}};
       },
       storedStarts<vantaline::Activity>},
      {"events", VitalDataCategory::record, "/v2/sync/record",
       [](int64_t start, int index) {
         return Dictionary{{"measurementDateFrom", Value(start)},
                           {"modifiedDate", Value(start)},
                           {"timeZone", Value("0")},
                           {"deviceLocalName", Value("BLEsmart_0000011F")},
                           {"notes", Value("event " + std::to_string(index))}};
       },
       storedStarts<vantaline::Record>},
      {"symptoms", VitalDataCategory::symptom, "/v2/symptom-sync",
       [](int64_t start, int index) {
         return Dictionary{{"symptomDate", Value(start)},
                           {"modifiedDate", Value(start)},
                           {"timeZone", Value("0")},
                           {"symptom", Value(Dictionary{{"headache", Value(int64_t{index % 2})},
                                                        {"dizziness", Value(int64_t{1})}})}};
       },
       [] {
         std::set<int64_t> days;
         auto database = refreshedDatabase();
         if (database)
           for (const auto& day : database->objects<vantaline::Symptoms>().toVector())
             days.insert(day.createdDate());
         return days;
       },
       [] {
         vantaline::SynchronizationManager::shared().syncSymptoms(vantaline::HTTPMethod::get);
       }},
      {"ECG recordings", VitalDataCategory::ekg, "/v2/sync/ekg-readings",
       [](int64_t start, int index) {
         return Dictionary{{"uuid", Value("recording-" + std::to_string(index))},
                           {"measurementDate", Value(start)},
                           {"modifiedDate", Value(start)},
                           {"timeZone", Value("GMT")},
                           {"duration", Value(int64_t{30})},
                           {"notes", Value("recording " + std::to_string(index))}};
       },
       [] { return storedBy<vantaline::EKGRecord>(&vantaline::EKGRecord::measurementDate); },
       [] { syncVital(VitalDataCategory::ekg); }},
      {"partner cardiograms", VitalDataCategory::sivaro, "/v2/sync/cardiogram-readings",
       [](int64_t start, int index) {
         return Dictionary{
             {"measurement",
              Value(Dictionary{{"startTime", Value(start)},
                               {"endTime", Value(start + 30'000)},
                               {"measurementId", Value("m-" + std::to_string(index))}})},
             {"afibAnalysis", Value(Dictionary{{"afib", Value("false")}})},
             {"graphEnvelope", Value(platform::Array{Value("1"), Value("2")})}};
       },
       [] { return storedBy<vantaline::Cardiogram>(&vantaline::Cardiogram::localTime); },
       [] { syncVital(VitalDataCategory::sivaro); }},
      {"medication intakes", VitalDataCategory::medicationReading, "/v2/sync/new-medication-track",
       [](int64_t start, int index) {
         return Dictionary{{"medicineId", Value("medicine-" + std::to_string(index % 3))},
                           {"consumedTime", Value(start)},
                           {"originalConsumedTime", Value(start)},
                           {"createdDate", Value(start)},
                           {"modifiedDate", Value(start)},
                           {"timeZone", Value("0")},
                           {"status", Value("taken")}};
       },
       [] {
         return storedBy<vantaline::MedicationReading>(&vantaline::MedicationReading::consumedTime);
       },
       [] {
         vantaline::SynchronizationManager::shared().syncMedicationTracking(
             vantaline::HTTPMethod::get);
       }},
      {"reminders", VitalDataCategory::reminder, "/v2/sync/reminder",
       [](int64_t start, int index) {
         return Dictionary{{"id", Value("reminder-" + std::to_string(index))},
                           {"type", Value("medicalAppointment")},
                           {"reminderDate", Value(start)},
                           {"createdDate", Value(start)},
                           {"modifiedDate", Value(start)},
                           {"physician", Value("Dr " + std::to_string(index))}};
       },
       storedStarts<vantaline::Reminder>,
       [] {
         vantaline::SynchronizationManager::shared().syncReminders(vantaline::HTTPMethod::get);
       }},
      {"health store activity", VitalDataCategory::activityAH, "/v2/sync/activity-ext",
       [](int64_t start, int index) {
         return Dictionary{
             {"measurementDateFrom", Value(start)},
             {"modifiedDate", Value(start)},
             {"timeZone", Value("0")},
             {"appData", Value("AH")},
             {"steps", Value(Dictionary{{"startDate", Value(start)},
                                        {"measurement", Value(double(5000 + 100 * index))}})}};
       },
       storedStarts<vantaline::AppleHealthActivity>,
       [] { syncVital(VitalDataCategory::activityAH); }},
      {"medication schedules", VitalDataCategory::userMedication, "/sync/usermedication",
       [](int64_t start, int index) {
         return Dictionary{{"medicineId", Value("medicine-" + std::to_string(index))},
                           {"startDate", Value(start)},
                           {"createdDate", Value(start)},
                           {"modifiedDate", Value(start)},
                           {"timeZone", Value("0")},
                           {"medicineName", Value("Medicine " + std::to_string(index))}};
       },
       storedStarts<vantaline::UserMedication>,
       [] { vantaline::SynchronizationManager::shared().syncMedicationDetails(); }},
  };
}

class DownloadStoreFailureRoadTest : public ::testing::TestWithParam<DownloadedKind> {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    standIn_->addUser(kEmail, kPassword);
    signInAtStandIn(*standIn_, kEmail, kPassword);
    markUserSignedIn(kEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry("US");
    profile.setLocale("en-US");
    profile.setIsSynced(true);
    storeRecord(profile);
    standIn_->updateProfile(kEmail, {{"country", Value("US")}});
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    platform::UserDefaults::standard()->setBool(true, "WelcomeScreenLoadedAcknowledgementKey");
    markTutorialsSeen();
    vantaline::launchApplication();
    settleRunLoop(app());
    vantaline::BaseViewController::showDashboardAsRoot();
    settleRunLoop(app(), 30);
  }
  void TearDown() override {
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }

  platform::ui::AppHarness& app() { return *harness_; }

  // The kind's download as the app's synchronisation runs it.
  void download(const DownloadedKind& kind) {
    if (kind.sync)
      kind.sync();
    else
      vantaline::SynchronizationManager::shared().syncVitalData({kind.category},
                                                                vantaline::HTTPMethod::get);
    settleRunLoop(app(), 30);
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
};

// Three readings a day for a week, sent by the other phone; the first download meets a phone
// that cannot write, the second one a phone that can.
TEST_P(DownloadStoreFailureRoadTest, ReadingsNotStoredComeDownAgainOnceThePhoneCanStoreThem) {
  const auto& kind = GetParam();
  const int64_t now = static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970 * 1000);
  std::vector<Dictionary> readings;
  std::set<int64_t> sent;
  for (int i = 0; i < 21; ++i) {
    const int64_t start = now - 7 * 86'400'000 + int64_t{i} * 8 * 3'600'000;
    readings.push_back(kind.reading(start, i));
    sent.insert(start);
  }
  standIn_->storeRecords(kEmail, kind.path, readings);
  settleRunLoop(app(), 5);
  ASSERT_TRUE(kind.stored().empty());

  standIn_->clearJournal();
  {
    FullDisk full;
    download(kind);
  }
  EXPECT_TRUE(kind.stored().empty()) << "the full storage took a reading";
  const auto& asked = standIn_->journal();
  ASSERT_TRUE(std::any_of(asked.begin(), asked.end(), [&](const auto& entry) {
    return entry.path == kind.path;
  })) << "the full phone never asked the cloud for them";

  download(kind);
  EXPECT_EQ(kind.stored(), sent) << "the readings the full storage refused stay in the cloud only";
}

INSTANTIATE_TEST_SUITE_P(Kinds,
                         DownloadStoreFailureRoadTest,
                         ::testing::ValuesIn(kinds()),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (c == ' ')
                               c = '_';
                           return name;
                         });

}  // namespace
}  // namespace apptest::downloadstorefailure
