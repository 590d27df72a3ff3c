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

#include "MedicationBenchStore.h"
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

namespace medication_tab_bench {

namespace {

constexpr const char* kEmail = "medication.bench@example.org";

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
    medicationbench::writeMedicationStore(**platform::db::Database::open());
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
BENCHMARK(BM_AppearOnMyDay)
    ->Name("MedicationTabBench/BM_AppearOnMyDay")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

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
BENCHMARK(BM_SwitchToHistory)
    ->Name("MedicationTabBench/BM_SwitchToHistory")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

}  // namespace medication_tab_bench
