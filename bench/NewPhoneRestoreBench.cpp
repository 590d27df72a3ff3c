// A new phone's first start for a user whose account holds five years of readings: 9,000
// blood-pressure readings, 1,800 weights, 1,800 temperatures, 1,800 blood-oxygen readings and 200
// ECG records with their two recording files, at the web-service stand-in on loopback (in this
// process, so its work is part of the figures). The app is started as `vantaline` starts it, on
// the harness's virtual clock, and the user signs in on the sign-in screen. Measured in real time
// from the sign-in's answer: until the dashboard shows the newest blood-pressure reading, and
// until every download (the records and the recording files) is stored. Each iteration is a new
// phone; the stand-in's account and the launch are not timed. Reported with the process's peak
// resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/SignInTableViewCell.h"
#include "account/SignInViewController.h"
#include "dashboard/DashboardViewController.h"
#include "data/BloodOxygen.h"
#include "data/EKGRecord.h"
#include "data/Temperature.h"
#include "data/Weight.h"
#include "devices/pairing/PairingDeviceSelectionViewController.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/net/NetworkSettings.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/webservice/WebServiceStandIn.h"
#include "sync/SynchronizationManager.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace new_phone_restore_bench {

namespace {

using platform::Dictionary;
using platform::Value;

constexpr const char* kEmail = "restore.bench@example.org";
constexpr const char* kPassword = "Restore#Bench-5";
constexpr int kBloodPressure = 9000;
constexpr int kOthers = 1800;
constexpr int kRecordings = 200;
constexpr int64_t kFiveYears = int64_t{5} * 365 * 24 * 3600 * 1000;
// The newest reading's values, which no other reading has.
constexpr int kNewestSystolic = 173;
constexpr int kNewestDiastolic = 97;

double peakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// `count` measurement dates spread over the five years before `newest`, oldest first.
std::vector<int64_t> datesUpTo(int64_t newest, int count) {
  std::vector<int64_t> dates;
  dates.reserve(static_cast<size_t>(count));
  const int64_t step = kFiveYears / count;
  for (int i = count - 1; i >= 0; --i)
    dates.push_back(newest - i * step);
  return dates;
}

// The user's account at the stand-in, records oldest first (the order the cloud received them).
void fillAccount(sim::WebServiceStandIn& standIn, int64_t newest) {
  standIn.addUser(kEmail, kPassword);
  // A returning user: the goals set on the first phone are in the cloud, so the sign-in goes
  // past the profile set-up.
  standIn.updateProfile(kEmail, {{"country", Value("US")},
                                 {"name", Value("Restore")},
                                 {"cloudOpt", Value(int64_t{1})},
                                 {"goals", Dictionary{{"steps", Value("8000")}}}});
  // The monitor and the scale the readings came from, under the catalogue's local names (the
  // sign-in stores only devices the catalogue knows): with them listed, the first route is the
  // dashboard.
  standIn.storeRecords(kEmail, "/user-device",
                       {Dictionary{{"deviceLocalName", Value("nodarvix_00000151aa")},
                                   {"uuid", Value("restore-monitor")},
                                   {"app", Value("TDM")}},
                        Dictionary{{"deviceLocalName", Value("nodarvix_00010110bb")},
                                   {"uuid", Value("restore-scale")},
                                   {"app", Value("TDM")}}});
  std::vector<Dictionary> records;
  const auto bpDates = datesUpTo(newest, kBloodPressure);
  for (size_t i = 0; i < bpDates.size(); ++i) {
    const bool last = i + 1 == bpDates.size();
    records.push_back(
        Dictionary{{"measurementDate", Value(bpDates[i])},
                   {"modifiedDate", Value(bpDates[i])},
                   {"timeZone", Value("0")},
                   {"systolic", Value(std::to_string(last ? kNewestSystolic : 110 + int(i % 40)))},
                   {"diastolic", Value(std::to_string(last ? kNewestDiastolic : 70 + int(i % 20)))},
                   {"pulse", Value("64")},
                   {"deviceModel", Value("BP7450")},
                   {"deviceLocalName", Value("nodarvix_00000151aa")},
                   {"measurementLocalDate", Value(bpDates[i])}});
  }
  standIn.storeRecords(kEmail, "/v2/sync/bp", records);
  records.clear();
  for (int64_t date : datesUpTo(newest, kOthers))
    records.push_back(Dictionary{{"measurementDate", Value(date)},
                                 {"modifiedDate", Value(date)},
                                 {"timeZone", Value("0")},
                                 {"weight", Value("71.5")},
                                 {"bmiValue", Value("22.1")}});
  standIn.storeRecords(kEmail, "/v2/sync/weight", records);
  records.clear();
  for (int64_t date : datesUpTo(newest, kOthers))
    records.push_back(Dictionary{{"measurementDate", Value(std::to_string(date))},
                                 {"modifiedDate", Value(date)},
                                 {"timeZone", Value("0")},
                                 {"temperatureInCelsius", Value("36.6")}});
  standIn.storeRecords(kEmail, "/v2/sync/temp", records);
  records.clear();
  for (int64_t date : datesUpTo(newest, kOthers))
    records.push_back(Dictionary{{"measurementDate", Value(date)},
                                 {"modifiedDate", Value(date)},
                                 {"timeZone", Value("0")},
                                 {"oxygenLevel", Value("97")},
                                 {"pulse", Value("61")},
                                 {"measurementLocalDate", Value(date)}});
  standIn.storeRecords(kEmail, "/v2/sync/oximeter", records);
  records.clear();
  // A 30-second recording's file and its enhanced copy.
  const std::string recordingBytes(27000, '\x5a');
  const auto ecgDates = datesUpTo(newest, kRecordings);
  for (size_t i = 0; i < ecgDates.size(); ++i) {
    const std::string uuid = "restore-ecg-" + std::to_string(i);
    Dictionary record{{"uuid", Value(uuid)},
                      {"measurementDate", Value(ecgDates[i])},
                      {"updatedTimestamp", Value(ecgDates[i])},
                      {"duration", Value(int64_t{30})},
                      {"timeZone", Value("0")},
                      {"app", Value("TDM")}};
    for (const char* member : {"jkwFile", "enhancedJkwFile"}) {
      const std::string path = "/files/" + uuid + "-" + member;
      standIn.setPicture(path, recordingBytes);
      record.set(member, Dictionary{{"key", Value(uuid + "-" + member)},
                                    {"url", Value(standIn.pictureURL(path))},
                                    {"expires", Value(newest + 3600000)}});
    }
    records.push_back(std::move(record));
  }
  standIn.storeRecords(kEmail, "/v2/sync/ekg-readings", records);
}

// The counts of the restored records on the phone: whether every download is stored.
bool everythingStored() {
  auto opened = platform::db::Database::open();
  if (!opened)
    return false;
  auto& database = **opened;
  database.refresh();
  if (database.objects<vantaline::BloodPressure>().count() < size_t{kBloodPressure} ||
      database.objects<vantaline::Weight>().count() < size_t{kOthers} ||
      database.objects<vantaline::Temperature>().count() < size_t{kOthers} ||
      database.objects<vantaline::BloodOxygen>().count() < size_t{kOthers})
    return false;
  using platform::db::field;
  return database.objects<vantaline::EKGRecord>()
             .filter(field("originalPath") != Value("") && field("enhancedPath") != Value(""))
             .count() >= size_t{kRecordings};
}

// One new phone: the account at the stand-in, the started app on the sign-in screen.
class NewPhone {
 public:
  NewPhone() {
    harness_.emplace("phone");
    standIn_ = std::make_unique<sim::WebServiceStandIn>();
    platform::net::NetworkSettings::setWebServiceBaseURL(standIn_->baseURL());
    platform::net::NetworkReachabilityManager::setTestingStatus(
        platform::net::NetworkReachabilityManager::Status::reachableViaEthernetOrWiFi);
    const int64_t now = static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970 * 1000);
    fillAccount(*standIn_, now - 3600000);
    standIn_->setObserver([this](const std::string& method, const std::string& path, int) {
      if (method == "POST" && path == "/login")
        signInAnswered_ = true;
      if (method == "GET" && path.starts_with("/v2/sync/"))
        ++pagesAnswered_;
      if (method == "GET" && path.starts_with("/files/"))
        ++filesAnswered_;
    });
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    platform::UserDefaults::standard()->setBool(true, "WelcomeScreenLoadedAcknowledgementKey");
    delegate_ = vantaline::launchApplication();
    runFor(5);
  }
  ~NewPhone() {
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    delegate_.reset();
    standIn_.reset();
    harness_.reset();
  }

  // Types the account's address and password on the sign-in screen and taps the button, then
  // runs until the sign-in is answered.
  bool signIn() {
    auto screen = std::dynamic_pointer_cast<vantaline::SignInViewController>(topScreen());
    auto cell = screen ? screen->signInCell() : nullptr;
    if (!cell || !harness_->type(cell->emailTextField, kEmail) ||
        !harness_->type(cell->passwordTextField, kPassword) ||
        !harness_->tap(cell->dashboardButton))
      return false;
    return runUntil([this] { return signInAnswered_.load(); });
  }

  // The signed-in phone on a reachable network: the full synchronisation the app runs when the
  // network is reachable.
  void startSync() { vantaline::SynchronizationManager::shared().startFullSync(); }

  // Whether the dashboard is on screen with the newest reading's values; looked at again only
  // after a downloaded page has been answered since the last look.
  bool showsNewestReading() {
    const size_t pages = pagesAnswered_.load();
    if (pages == lookedAtPages_)
      return false;
    lookedAtPages_ = pages;
    harness_->settle();
    skipPairingOffer();
    if (!std::dynamic_pointer_cast<vantaline::DashboardViewController>(topScreen()))
      return false;
    return harness_->isShowingText(std::to_string(kNewestSystolic)) &&
           harness_->isShowingText(std::to_string(kNewestDiastolic));
  }

  // A phone with no paired device is offered pairing after the sign-in: the user taps Skip and
  // answers OK, and the dashboard becomes the app's root.
  void skipPairingOffer() {
    if (!std::dynamic_pointer_cast<vantaline::PairingDeviceSelectionViewController>(topScreen()))
      return;
    if (!harness_->tapBarButton(vantaline::localized("def_skip")))
      return;
    auto alert = std::dynamic_pointer_cast<vantaline::CustomAlertView>(
        platform::ui::MessagePresenter::shared().current());
    if (alert && alert->positiveButton)
      (void)harness_->tap(alert->positiveButton);
    harness_->settle();
  }

  // Whether every record and file is stored; the database is looked at only once the stand-in
  // has answered every page and file.
  bool storedEverything() {
    const size_t pages = kBloodPressure / 100 + 3 * (kOthers / 100) + kRecordings / 100;
    if (pagesAnswered_.load() < pages || filesAnswered_.load() < size_t{2 * kRecordings})
      return false;
    return everythingStored();
  }

  // The screen the user sees in the app's own window, inside navigation and tab containers.
  std::shared_ptr<platform::ui::ViewController> topScreen() const {
    auto window = delegate_ ? delegate_->window() : nullptr;
    auto screen = window ? window->topViewController() : nullptr;
    while (screen) {
      std::shared_ptr<platform::ui::ViewController> inner;
      if (auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(screen))
        inner = navigation->topViewController();
      else if (auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(screen))
        inner = tabs->selectedViewController();
      if (!inner)
        return screen;
      screen = inner;
    }
    return screen;
  }

  // What the stand-in answered and the phone holds, for a run that did not end.
  std::string progress() const {
    std::string text = std::to_string(pagesAnswered_.load()) + " pages and " +
                       std::to_string(filesAnswered_.load()) + " files answered";
    auto opened = platform::db::Database::open();
    if (!opened)
      return text;
    auto& database = **opened;
    database.refresh();
    using platform::db::field;
    return text +
           "; stored: " + std::to_string(database.objects<vantaline::BloodPressure>().count()) +
           " BP, " + std::to_string(database.objects<vantaline::Weight>().count()) + " weights, " +
           std::to_string(database.objects<vantaline::Temperature>().count()) + " temperatures, " +
           std::to_string(database.objects<vantaline::BloodOxygen>().count()) + " oxygen, " +
           std::to_string(
               database.objects<vantaline::EKGRecord>()
                   .filter(field("originalPath") != Value("") && field("enhancedPath") != Value(""))
                   .count()) +
           " ECG with files";
  }

  bool runUntil(const std::function<bool()>& done) {
    return platform::RunLoop::main().runUntil(done, platform::secondsToDuration(600));
  }

  void runFor(double seconds) {
    platform::RunLoop::main().runUntil([] { return false; }, platform::secondsToDuration(seconds));
    harness_->settle();
  }

 private:
  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<vantaline::AppDelegate> delegate_;
  std::atomic<bool> signInAnswered_ = false;
  std::atomic<size_t> pagesAnswered_ = 0;
  std::atomic<size_t> filesAnswered_ = 0;
  size_t lookedAtPages_ = 0;
};

void BM_SignInToNewestReadingOnDashboard(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto phone = std::make_unique<NewPhone>();
    if (!phone->signIn()) {
      state.SkipWithError("the sign-in was not answered");
      break;
    }
    state.ResumeTiming();
    phone->startSync();
    // Ends when the dashboard shows the reading, or when every download is stored without it.
    bool shown = false;
    phone->runUntil(
        [&] { return (shown = phone->showsNewestReading()) || phone->storedEverything(); });
    state.PauseTiming();
    if (!shown) {
      state.SkipWithError(
          "the dashboard did not show the newest reading once every download was stored");
      break;
    }
    phone.reset();
    state.ResumeTiming();
  }
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}
BENCHMARK(BM_SignInToNewestReadingOnDashboard)
    ->Name("NewPhoneRestoreBench/BM_SignInToNewestReadingOnDashboard")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SignInToEveryDownloadStored(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto phone = std::make_unique<NewPhone>();
    if (!phone->signIn()) {
      state.SkipWithError("the sign-in was not answered");
      break;
    }
    state.ResumeTiming();
    phone->startSync();
    const bool stored = phone->runUntil([&] { return phone->storedEverything(); });
    state.PauseTiming();
    if (!stored) {
      state.SkipWithError(("not every download was stored (" + phone->progress() + ")").c_str());
      break;
    }
    phone.reset();
    state.ResumeTiming();
  }
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}
BENCHMARK(BM_SignInToEveryDownloadStored)
    ->Name("NewPhoneRestoreBench/BM_SignInToEveryDownloadStored")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

}  // namespace new_phone_restore_bench
