// The medication tab on a store of 9,000 intakes (three medications, two doses a day each, five
// years up to now) in an encrypted file as the app keeps it, after the app's launch on the
// harness, with the web-service stand-in on loopback answering the tab's downloads (in this
// process, so its work is part of the figures): the tab's appearance on my day until its load is
// drawn (the loading indicator gone), and the switch to the history until its load is drawn, in
// ms per step. Each step is meant to stay under 200 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "base/Authentication.h"
#include "base/Milliseconds.h"
#include "data/DataManager.h"
#include "data/ReminderDay.h"
#include "data/ReminderTime.h"
#include "medication/MedicationReading.h"
#include "medication/MedicationViewController.h"
#include "medication/UserMedication.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/net/NetworkSettings.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Storyboard.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "shell/AppDelegate.h"
#include "shell/AppRecords.h"
#include "shell/CompositionRoot.h"
#include "sim/webservice/WebServiceStandIn.h"
#include "ui/CustomSegmentedControl.h"
#include "user/UserProfileManager.h"

namespace {

constexpr int64_t kDayMs = 86'400'000;
constexpr int kMedications = 3;
constexpr int kIntakes = 9'000;
constexpr const char* kEmail = "medication.bench@example.org";

void fillStore() {
  auto database = *platform::db::Database::open();
  const platform::Calendar calendar = platform::Calendar::current();
  const int64_t today = vantaline::milliseconds(calendar.startOfDay(platform::Clock::now()));
  const int64_t start = today - 5 * 365 * kDayMs;
  (void)database->writeSilently([&] {
    for (int m = 0; m < kMedications; ++m) {
      vantaline::UserMedication medication;
      medication.setMedicineID("MED_" + std::to_string(m));
      medication.setStartDate(start);
      medication.setId(medication.medicineID() + "_" + std::to_string(start));
      medication.setMedicineName("Medicine " + std::to_string(m));
      medication.setFrequencyDay(2);
      std::vector<vantaline::ReminderDay> days;
      for (const char* day :
           {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"})
        days.emplace_back(std::nullopt, day, true, vantaline::ReminderSkipState::none);
      medication.setReminderDays(days);
      medication.setReminderTime({vantaline::ReminderTime(8, 0), vantaline::ReminderTime(20, 0)});
      medication.setSyncTimestamp(today);
      database->add(medication, platform::db::UpdatePolicy::all);
      const int perMedication = kIntakes / kMedications;
      const int64_t step = (today - start) / perMedication;
      for (int i = 0; i < perMedication; ++i) {
        vantaline::MedicationReading reading;
        const int64_t at = start + i * step + 8 * 3'600'000;
        reading.setMedicationId(medication.id());
        reading.setConsumedTime(at);
        reading.setOriginalConsumedTime(at);
        reading.setReadingId(medication.id() + "_" + std::to_string(at));
        reading.setStatus(i % 4 == 0 ? "skipped" : "consumed");
        reading.setUpdatedTimestamp(at);
        reading.setSyncTimestamp(at);
        database->add(reading, platform::db::UpdatePolicy::all);
      }
    }
  });
}

struct App {
  App() {
    harness = std::make_unique<platform::ui::AppHarness>("phone");
    standIn = std::make_unique<sim::WebServiceStandIn>();
    platform::net::NetworkSettings::setWebServiceBaseURL(standIn->baseURL());
    platform::net::NetworkReachabilityManager::setTestingStatus(
        platform::net::NetworkReachabilityManager::Status::reachableViaEthernetOrWiFi);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    // A signed-in user of the stand-in, so that the tab's downloads are answered.
    standIn->addUser(kEmail, "Tab#Bench-3");
    const auto tokens = standIn->issueTokens(kEmail);
    vantaline::Authentication::saveTokens(
        platform::Dictionary{{"accessToken", tokens.accessToken},
                             {"refreshToken", tokens.refreshToken},
                             {"idToken", tokens.idToken},
                             {"expiresIn", tokens.expiresIn}});
    vantaline::Authentication::setUserLoggedIn();
    platform::UserDefaults::standard()->setBool(true, "isUserLoggedIn");
    vantaline::UserProfileManager::setCurrentUserEmail(kEmail);
    delegate = vantaline::launchApplication();
    harness->settle();
    folder = platform::files::makeTemporaryDirectory("medication-tab-bench");
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "medication.db";
    configuration.encryptionKey = platform::Data::fromString(std::string(64, 'e'));
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    fillStore();
    if (auto cloud = std::dynamic_pointer_cast<vantaline::CloudUser>(
            vantaline::FeatureManager::shared().feature<vantaline::CloudUser>())) {
      cloud->isRegionCloudCapable = true;
      cloud->cloudUserFromProfile = true;
    }
    navigation = std::make_shared<vantaline::BaseNavigationController>();
    navigation->setViewControllers({std::make_shared<platform::ui::ViewController>()}, false);
    harness->show(navigation);
    harness->settle();
  }
  ~App() {
    navigation.reset();
    screen.reset();
    platform::ui::Application::shared().setDelegate(nullptr);
    delegate.reset();
    harness.reset();
    standIn.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  // Runs until the tab's load is drawn.
  void drawn() {
    platform::RunLoop::main().runUntil(
        [&] { return !platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()); },
        std::chrono::seconds(30));
    harness->settle();
  }
  // A new tab asked to open on my day, shown.
  void showTab() {
    platform::UserDefaults::standard()->setBool(true,
                                                vantaline::MedicationViewController::kShowTodayKey);
    screen = platform::ui::Storyboard::named("Medication")
                 ->instantiate<vantaline::MedicationViewController>("MedicationViewController");
    navigation->setViewControllers({screen}, false);
    harness->settle();
    drawn();
  }

  std::unique_ptr<platform::ui::AppHarness> harness;
  std::unique_ptr<sim::WebServiceStandIn> standIn;
  std::shared_ptr<vantaline::AppDelegate> delegate;
  std::filesystem::path folder;
  std::shared_ptr<vantaline::BaseNavigationController> navigation;
  std::shared_ptr<vantaline::MedicationViewController> screen;
};

App& app() {
  static App* made = new App();
  return *made;
}

void BM_AppearOnMyDay(benchmark::State& state) {
  auto& a = app();
  for (auto _ : state) {
    a.showTab();
    benchmark::DoNotOptimize(a.screen->allDayView->viewModel.medicineList.size());
  }
}
BENCHMARK(BM_AppearOnMyDay)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SwitchToHistory(benchmark::State& state) {
  auto& a = app();
  a.showTab();
  for (auto _ : state) {
    a.harness->tap(a.screen->segment->buttons[2]);
    a.drawn();
    state.PauseTiming();
    a.harness->tap(a.screen->segment->buttons[0]);
    a.drawn();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SwitchToHistory)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
