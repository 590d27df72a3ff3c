// The ECG recordings through the whole app as `vantaline` starts it (composition root, app
// delegate, main run loop, web-service stand-in on loopback, virtual clock): a new recording goes
// up with its files and is marked; a second phone takes it down with its files; partner
// cardiograms come down and the screens are told once; the partner-app window repeats its fetch;
// a stored recording bridged to the kit reads the kit's result theme, and the app's trace of it is
// drawn on the kit's paper from frames the kit's redisplay source filtered once.
#include <gtest/gtest.h>

#include <algorithm>

#include "RitmovaKitLite.h"
#include "base/Authentication.h"
#include "base/Milliseconds.h"
#include "data/DataManager.h"
#include "data/EKGRecord.h"
#include "data/UserProfile.h"
#include "ecg/EKGConnectivityManager.h"
#include "ecg/EKGDataManager.h"
#include "ecg/EKGFileObject.h"
#include "ecg/EKGFileView.h"
#include "ecg/EKGRecordParts.h"
#include "ecg/cardiogram/Cardiogram.h"
#include "ecg/cardiogram/SivaroManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "region/RegionSettingsManager.h"
#include "screen/EKGBaseViewController.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sync/SynchronizationManager.h"
#include "sync/VitalDataManager.h"
#include "tests/AppTestSupport.h"
#include "tests/EcgTestSupport.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::EKGRecord;

class EcgRoadsTest : public ::testing::Test {
 protected:
  static constexpr const char* kEmail = "eve.ecg@example.org";

  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
  }
  void TearDown() override {
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    // The kit manager is shared by the tests, so the folder of this one is taken back.
    ritmova::KVQManager::sharedInstance().setEcgFilesDirectory(std::nullopt);
    standIn_.reset();
    harness_.reset();
  }

  platform::ui::AppHarness& app() { return *harness_; }
  sim::WebServiceStandIn& standIn() { return *standIn_; }

  // A signed-in phone whose kit keeps its recordings in `kit`, started as `vantaline` starts.
  void startSignedIn(const std::filesystem::path& kit) {
    signInAtStandIn(standIn(), kEmail, "Heart#Beat-21");
    markUserSignedIn(kEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    // Record classes are registered before the database opens, and the profile is stored before
    // launch, so that the app starts with a known user.
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry(std::string("US"));
    // Stored as already synchronised, so that the profile is not itself waiting to be uploaded.
    profile.setIsSynced(true);
    storeRecord(profile);
    ASSERT_TRUE(platform::files::createDirectories(kit));
    // Set before launch, so that whatever the start sets going already finds the kit's folder.
    ritmova::KVQManager::sharedInstance().setEcgFilesDirectory(kit.string());
    vantaline::launchApplication();
    settleRunLoop(app());
  }

  // Looks the recording up anew on each call, so a test sees what the app has written since. Empty
  // means either no such recording or a database that did not open.
  std::optional<EKGRecord> stored(const std::string& uuid) {
    auto database = platform::db::Database::open();
    if (!database)
      return std::nullopt;
    return EKGRecord::find(uuid, **database);
  }
  // The path must match exactly, and bodies that are not JSON objects are dropped, so the result
  // can be shorter than the number of requests.
  std::vector<Dictionary> posted(const std::string& path) const {
    std::vector<Dictionary> bodies;
    for (const auto& entry : standIn_->journal())
      if (entry.method == "POST" && entry.path == path)
        if (auto body = platform::Json::parse(entry.body); body && body->asDictionary())
          bodies.push_back(*body->asDictionary());
    return bodies;
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
};

// A finished recording as the kit bridge hands it over, with its two files in the kit folder.
Dictionary recording(const std::filesystem::path& kit, int64_t measurementDate) {
  // Plain text stands in for samples, as the upload and download only carry the bytes. The two
  // texts differ, so a mix-up of the files would show.
  EXPECT_TRUE(platform::files::writeTextAtomically(kit / "ecg-rec-1.jkw", "original-samples"));
  EXPECT_TRUE(
      platform::files::writeTextAtomically(kit / "ecg-enhanced-rec-1.jkw", "enhanced-samples"));
  return Dictionary{
      {"uuid", "rec-1"},
      {"originalPath", (kit / "ecg-rec-1.jkw").string()},
      {"enhancedPath", (kit / "ecg-enhanced-rec-1.jkw").string()},
      {"measurementDate", measurementDate},
      {"timeZone", "0"},
      {"duration", int64_t{30000}},
      {"device", Dictionary{{"deviceType", "KVQDeviceTypeMobile"}}},
      {"config", Dictionary{{"deviceType", "KVQDeviceTypeMobile"}, {"filterType", int64_t{1}}}},
      {"evaluationResult", Dictionary{{"paiResult", "normal"}, {"averageHeartRate", 64.0}}}};
}

// The parts run on one recording and build on each other: upload, a stale copy from the cloud, an
// edit during an upload, then the second phone.
TEST_F(EcgRoadsTest, ANewRecordingGoesUpWithItsFilesAndASecondPhoneTakesItDown) {
  const auto kit = platform::Sandbox::documents() / "kit-one";
  startSignedIn(kit);
  // 3600000 ms puts the measurement one hour before the virtual present.
  const int64_t measured = vantaline::currentTimeMilliseconds() - 3600000;
  auto made = vantaline::VitalDataManager::shared().makeRecord(std::any(recording(kit, measured)),
                                                               vantaline::VitalDataCategory::ekg);
  // The pointer form of any_cast gives null for another type where the value form would throw, so
  // a wrong kind of record fails the assertion.
  auto* record = std::any_cast<EKGRecord>(&made);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->app(), std::optional<std::string>("TDM"));
  // Zero marks a recording as waiting for upload; it becomes positive once the upload is complete.
  EXPECT_EQ(record->syncTimestamp(), 0);

  vantaline::SynchronizationManager::shared().syncVitalData({vantaline::VitalDataCategory::ekg},
                                                            vantaline::HTTPMethod::post);
  settleRunLoop(app(), 30);
  auto batches = posted("/v2/sync/ekg-readings");
  ASSERT_FALSE(batches.empty());
  const Value sent = batches.front()["measurements"][0];
  EXPECT_EQ(sent["uuid"], Value("rec-1"));
  // The path names a file on this phone and would mean nothing on another, so it stays out of what
  // is sent.
  EXPECT_FALSE(sent.asDictionary()->contains("originalPath"));
  EXPECT_EQ(batches.size(), 1u) << "a recording waiting for its files is sent once per run";

  auto after = stored("rec-1");
  ASSERT_TRUE(after);
  ASSERT_TRUE(after->originalFile());
  ASSERT_TRUE(after->enhancedFile());
  // The key is the uuid followed by the kind of file. The second phone later uses it as the file
  // name in its own folder.
  EXPECT_EQ(after->originalFile()->key(), "rec-1-jkwFile");
  EXPECT_EQ(after->originalPath(), (kit / "ecg-rec-1.jkw").string());  // the paths stay
  EXPECT_GT(after->syncTimestamp(), 0) << "marked once both files are in the cloud";
  // The recording's own file is called ecg-rec-1.jkw, so a file named after the key could only
  // come from a download.
  EXPECT_FALSE(platform::files::exists(kit / "rec-1-jkwFile")) << "its own files are not fetched";
  // A copy of the recording read from the cloud before its files went up leaves them described.
  vantaline::EKGDataManager::shared().saveDownloadedRecords(Array{sent}, true);
  // The copy saved here was captured from the first upload request. Taking it over unmerged would
  // lose the cloud addresses that the recording has gained since.
  auto merged = stored("rec-1");
  ASSERT_TRUE(merged && merged->originalFile() && merged->enhancedFile());
  EXPECT_EQ(merged->originalFile()->url(), after->originalFile()->url());
  EXPECT_EQ(merged->enhancedFile()->key(), after->enhancedFile()->key());

  // An edit while an upload's answer is on its way leaves the recording pending.
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  auto edited = EKGRecord::find("rec-1", **database);
  const Array batch = vantaline::EKGDataManager::shared().recordsForUpload(-1);
  EXPECT_TRUE(batch.empty()) << "nothing waits";
  // The edit puts the recording back among those waiting, and the batch read next holds it as it
  // is after this first edit.
  ASSERT_TRUE((*database)->write([&] { edited->updateNotes("felt dizzy", **database); }));
  const Array pending = vantaline::EKGDataManager::shared().recordsForUpload(-1);
  ASSERT_EQ(pending.size(), 1u);
  // The virtual clock has to move, or both edits could carry the same time and the second could
  // not be told from the first.
  app().advance(1);
  ASSERT_TRUE(
      (*database)->write([&] { edited->updateNotes("felt dizzy, then fine", **database); }));
  // Plays the late answer for the batch read before the second edit. Marking the recording now
  // would leave the newer note on this phone only.
  vantaline::EKGDataManager::shared().markRecordsUploaded(pending);
  EXPECT_EQ(stored("rec-1")->syncTimestamp(), 0);

  // A second phone: the recording comes down synchronised, then its files into the kit folder.
  const auto secondKit = platform::Sandbox::documents() / "kit-two";
  ASSERT_TRUE(platform::files::createDirectories(secondKit));
  // A new kit folder and, further down, an emptied table make the same app act as the second
  // phone.
  ritmova::KVQManager::sharedInstance().setEcgFilesDirectory(secondKit.string());
  auto cloud = standIn().records(kEmail, "/v2/sync/ekg-readings");
  ASSERT_EQ(cloud.size(), 1u);
  ASSERT_TRUE(cloud[0]["jkwFile"]["url"].stringOr("").starts_with("http"));
  Dictionary withVoice = cloud[0];
  withVoice.set("audioFile", Dictionary{{"key", "rec-1-voice.m4a"},
                                        {"url", standIn().pictureURL("/files/rec-1-voice.m4a")}});
  standIn().setPicture("/files/rec-1-voice.m4a", "voice-bytes");
  ASSERT_TRUE((*database)->write([&] { EKGRecord::deleteAll(**database); }));
  // Cleared so that the image uploads counted at the end are those of the second phone alone.
  standIn().clearJournal();
  vantaline::EKGDataManager::shared().saveDownloadedRecords(Array{Value(withVoice)}, true);
  settleRunLoop(app(), 30);
  auto downloaded = stored("rec-1");
  ASSERT_TRUE(downloaded);
  // The bytes must equal those written on the first phone, which shows that both files went up and
  // came down under the right keys.
  EXPECT_EQ(platform::files::readText(secondKit / "rec-1-jkwFile").value_or(""),
            "original-samples");
  EXPECT_EQ(platform::files::readText(secondKit / "rec-1-enhancedJkwFile").value_or(""),
            "enhanced-samples");
  EXPECT_EQ(platform::files::readText(secondKit / "rec-1-voice.m4a").value_or(""), "voice-bytes");
  // The local paths now point into the second kit folder, since those of the first phone do not
  // apply here.
  EXPECT_EQ(downloaded->voiceNotes(), (secondKit / "rec-1-voice.m4a").string());
  EXPECT_EQ(downloaded->enhancedPath(), (secondKit / "rec-1-enhancedJkwFile").string());
  // Bodies with a jkwFile entry are left out of the count. The filter type 1 behind this upload
  // was set in recording() and came back with the cloud's record.
  size_t imageUploads = 0;
  for (const auto& body : posted("/ekg-doc"))
    if (!body.contains("jkwFile"))
      ++imageUploads;
  EXPECT_EQ(imageUploads, 1u) << "the enhanced file shown with filter 1 brings one image upload";
}

TEST_F(EcgRoadsTest, PartnerCardiogramsComeDownAndTheWindowRepeatsItsFetch) {
  startSignedIn(platform::Sandbox::documents() / "kit");
  const int64_t now = vantaline::currentTimeMilliseconds();
  std::vector<Dictionary> cardiograms;
  // Start times are now, 60 s ago and 120 s ago, which makes m0 the latest. The analysis flag
  // comes as text in two spellings.
  for (int i = 0; i < 3; ++i)
    cardiograms.push_back(
        Dictionary{{"measurement", Dictionary{{"startTime", now - int64_t{i} * 60000},
                                              {"measurementId", "m" + std::to_string(i)}}},
                   {"afibAnalysis", Dictionary{{"afib", i == 0 ? "true" : "TRUE"}}},
                   {"graphEnvelope", Array{Value("1"), Value("2")}}});
  standIn().storeRecords(kEmail, "/v2/sync/cardiogram-readings", cardiograms);
  // Counts notifications, not cardiograms: three arriving in one fetch must still bring a single
  // reload.
  int reloads = 0;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      "reloadCardiogramView", [&](const platform::Notification&) { ++reloads; });

  auto& sivaro = vantaline::SivaroManager::shared();
  auto defaults = platform::UserDefaults::standard();
  const double opened = platform::Clock::now().timeIntervalSince1970 - 100;
  // The start has to be stored before the app becomes active again, because that is when the
  // window is looked at.
  defaults->setDouble(opened, vantaline::SivaroManager::fetchStartKey);
  standIn().clearJournal();
  // Only a return from the background is played here; the fetch that follows comes from the app's
  // own handling of it.
  platform::ui::Application::shared().enterBackground();
  platform::ui::Application::shared().becomeActive();  // the app delegate asks once
  settleRunLoop(app(), 10);
  auto fetchTimes = [&] {
    std::vector<int64_t> times;
    for (const auto& entry : standIn().journal())
      if (entry.path == "/v2/sync/cardiogram-readings")
        times.push_back(
            static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970 - opened));
    return times.size();
  };
  EXPECT_EQ(fetchTimes(), 1u);
  EXPECT_EQ(reloads, 1);
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  EXPECT_EQ((*database)->objects<vantaline::Cardiogram>().count(), 3u);
  auto today = vantaline::CardiogramDataManager::shared().todaysCardiogram();
  ASSERT_TRUE(today);
  EXPECT_EQ(today->measurementId(), "m0");
  EXPECT_TRUE(today->afibAnalysis()->afib());

  // Repeats every 300 s while the window is open; the step past 1800 s removes the key.
  size_t fetches = 1;
  // The window started 100 s before the first fetch. Five steps lead to about 1600 s, still
  // inside; the sixth leads to about 1900 s, which fetches once more and then ends the window.
  for (int step = 1; step <= 6; ++step) {
    app().advance(300);
    settleRunLoop(app(), 5);
    ++fetches;
    EXPECT_EQ(fetchTimes(), fetches) << "step " << step;
  }
  EXPECT_TRUE(defaults->objectForKey(vantaline::SivaroManager::fetchStartKey).isAbsent());
  // 600 s would hold two further repeats if a timer were still running.
  app().advance(600);
  settleRunLoop(app(), 5);
  EXPECT_EQ(fetchTimes(), fetches) << "no repeat once the window closed";

  // A start in the future fetches once and closes the window.
  defaults->setDouble(platform::Clock::now().timeIntervalSince1970 + 3600,
                      vantaline::SivaroManager::fetchStartKey);
  sivaro.checkAndFetchLatestSivaroData();
  settleRunLoop(app(), 5);
  // 900 s gives room for three repeats, so a count higher by just one shows that none was
  // scheduled.
  app().advance(900);
  settleRunLoop(app(), 5);
  EXPECT_EQ(fetchTimes(), fetches + 1);
  EXPECT_TRUE(defaults->objectForKey(vantaline::SivaroManager::fetchStartKey).isAbsent());
  // The observer refers to a local counter and the centre outlives the test, so it has to be
  // removed before the counter goes.
  platform::NotificationCenter::defaultCenter().removeObserver(token);
}

// A single-lead recording of the sound recorder with both its files (10 s of synthesised
// rhythm) in the kit folder, shown with the standard filter.
EKGRecord singleLeadRecording(const std::filesystem::path& kit, const std::string& uuid) {
  // The record is only built, not stored; a test that needs it in the database stores it itself.
  // Both paths are set because the original and the enhanced file are separate.
  EKGRecord record;
  record.setUuid(uuid);
  record.setOriginalPath(writeSyntheticRecording(kit / ("ecg-" + uuid + ".jkw")));
  record.setEnhancedPath(writeSyntheticRecording(kit / ("ecg-enhanced-" + uuid + ".jkw")));
  vantaline::EKGRecordingConfig config;
  config.setDeviceType("KVQDeviceTypeMobile");
  // The trace's source has to report this same value when the recording is drawn.
  config.setFilterType(2);
  record.setConfig(config);
  return record;
}

// The report of a stored recording, protected through the web service and shown in the kit's
// preview; offline, the no-connection text and no overlay.
TEST_F(EcgRoadsTest, TheProtectedReportIsPresentedAndOfflineTheUserIsTold) {
  const auto kit = platform::Sandbox::documents() / "kit";
  startSignedIn(kit);
  EKGRecord record = singleLeadRecording(kit, "report-1");
  record.setMeasurementDate(vantaline::currentTimeMilliseconds() - 3600000);
  auto report = vantaline::EKGBaseViewController::reportServices().pdfConfiguration(record);
  ASSERT_TRUE(report) << "the started app installs the report's configuration";

  // The screen gets a navigation controller of its own, because the preview is presented on that
  // controller and looked for there.
  auto screen = std::make_shared<vantaline::EKGBaseViewController>();
  auto navigation = platform::ui::NavigationController::create(screen);
  app().show(navigation);
  settleRunLoop(app(), 1);
  // Cleared so that the password check below reads only the requests made for the report.
  standIn().clearJournal();
  screen->encryptPDF(std::string("pass-1234"), *report);
  settleRunLoop(app(), 10);
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()));
  auto preview = std::dynamic_pointer_cast<ritmova::KVQPDPPreviewController>(
      navigation->presentedViewController());
  ASSERT_TRUE(preview) << "the protected copy is shown in the kit's preview";
  EXPECT_EQ(preview->navigationBarTitle(),
            std::optional<std::string>(vantaline::localized("ekg_recording_screen_title")));
  ASSERT_TRUE(preview->pdfFilePath());
  EXPECT_TRUE(platform::files::readText(*preview->pdfFilePath()).value_or("").starts_with("%PDF-"));
  // Only the request paths are examined: the password must not be part of an address, while
  // nothing is said about the bodies.
  for (const auto& entry : standIn().journal())
    EXPECT_EQ(entry.path.find("pass-1234"), std::string::npos);

  setOnline(false);
  screen->encryptPDF(std::string("pass-1234"), *report);
  settleRunLoop(app(), 2);
  // The overlay must also go away when the request cannot be made, or the screen would stay
  // covered.
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()));
  EXPECT_EQ(alertMessage(),
            std::optional<std::string>(vantaline::localized("def_error_no_internet")));
  setOnline(true);

  // A report the kit cannot render, with its reason: the report error, and nothing is sent.
  platform::ui::MessagePresenter::shared().hideAll();
  EKGRecord unreadable = record;
  // Both paths are emptied, so that neither file is left to draw the report from.
  unreadable.setOriginalPath("");
  unreadable.setEnhancedPath("");
  auto broken = vantaline::EKGBaseViewController::reportServices().pdfConfiguration(unreadable);
  // The configuration is still made for such a recording; the failure comes only when the report
  // is rendered.
  ASSERT_TRUE(broken);
  standIn().clearJournal();
  screen->encryptPDF(std::string("pass-1234"), *broken);
  settleRunLoop(app(), 2);
  EXPECT_EQ(alertMessage(),
            std::optional<std::string>(vantaline::localized("ekg_error_generating_pdf_report")));
  // Rendering comes before the request, so a report that fails there never reaches the web
  // service.
  EXPECT_TRUE(standIn().journal().empty());
}

TEST_F(EcgRoadsTest, AStoredRecordingReadsTheKitsResultThemeAndDrawsItsFilteredTrace) {
  const auto kit = platform::Sandbox::documents() / "kit";
  startSignedIn(kit);
  EKGRecord record = singleLeadRecording(kit, "theme-1");
  // 600000 ms is ten minutes ago, and the duration of 10000 ms matches the 10 s of synthesised
  // rhythm in the files.
  record.setMeasurementDate(vantaline::currentTimeMilliseconds() - 600000);
  record.setDuration(10000);
  vantaline::EKGEvaluation evaluation;
  evaluation.setPaiVersion("1");
  evaluation.setPaiResult("afib");
  evaluation.setAverageHeartRate(96.5f);
  record.setEvaluationResult(evaluation);
  storeRecord(record);

  // The app's bridge hands the stored recording to the kit; the kit reads the theme.
  auto kitRecord = vantaline::EKGConnectivityManager::shared().kitRecord(record);
  ASSERT_TRUE(kitRecord) << "the started app bridges its records to the kit";
  auto kitEvaluation = kitRecord->evaluationResult();
  ASSERT_TRUE(kitEvaluation);
  EXPECT_EQ(kitEvaluation->algorithmResultTitle(), "Possible Atrial Fibrillation");
  EXPECT_EQ(kitEvaluation->algorithmResultColor(),
            platform::graphics::Color::fromHex("#F68150").value_or(platform::graphics::Color()));
  const std::string description = kitEvaluation->algorithmResultDescription();
  // Finding the text at position 0 means the description starts with it. The warnings checked next
  // may stand anywhere in it.
  EXPECT_EQ(description.rfind("Your EKG shows signs of Atrial Fibrillation.\n\n", 0), 0u);
  EXPECT_NE(description.find("cannot detect signs of a heart attack"), std::string::npos);
  EXPECT_NE(description.find("Clinician Review"), std::string::npos);

  // The app's trace of it: drawn on the kit's paper from the filtered frames.
  const platform::ui::Rect frame{0, 0, 650, 300};
  auto trace = vantaline::EKGFileView::makeStrip(record, 150, 100,
                                                 platform::graphics::Color::black(), frame);
  // Fatal, because back() on an empty list is undefined.
  ASSERT_FALSE(trace->subviews().empty());
  auto fileView = std::dynamic_pointer_cast<ritmova::KVQEcgFileView>(trace->subviews().back());
  ASSERT_TRUE(fileView);
  // Layout runs before drawing, so that the kit's view has its size when it is asked to draw.
  trace->layoutIfNeeded();
  // A scale of 2 turns the 650 by 300 points into 1300 by 600 pixels.
  auto context = platform::graphics::BitmapContext::create(frame.size, 2);
  ASSERT_TRUE(context);
  // Drawing makes the view fetch its samples, so the read count is checked only after this.
  trace->drawHierarchy(**context);
  auto source = fileView->dataSource();
  ASSERT_TRUE(source) << "the trace reads through the kit's redisplay source";
  EXPECT_EQ(source->filter(), 2);
  EXPECT_EQ(source->offlineFilteredFrameBufferLength(), 3000);  // 10 s at 300 Hz, filtered once
  EXPECT_GT(source->readCount(), 0u);
  EXPECT_EQ(fileView->ecgBackgroundColor(),
            ritmova::ECGBackground::ecgBackgroundWithStandardGrid());
  ASSERT_FALSE(fileView->segments().empty());
  // The first segment must carry the same paper as the whole view, or the grid would change within
  // the trace.
  EXPECT_EQ(fileView->segments().front()->ecgBackground(), fileView->ecgBackgroundColor());

  // The trace image the app keeps for the recording comes from the same drawing.
  auto image = vantaline::EKGDataManager::shared().makeTraceImage(record);
  ASSERT_TRUE(image);
  // A PNG file begins with the byte 0x89 and the letters PNG; an unreadable file gives empty text
  // and fails here too.
  EXPECT_TRUE(platform::files::readText(*image).value_or("").starts_with("\x89PNG"));
}

}  // namespace
}  // namespace apptest
