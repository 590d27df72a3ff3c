// The kit's result presentation and stored-trace redisplay reached through the whole app as
// `vantaline` starts it (composition root, app delegate, main run loop, web-service stand-in on
// loopback, virtual clock): a stored recording handed to the kit through the app's bridge reads
// its determination from the kit's one result theme, and the app's trace of it is drawn on the
// kit's ECG paper from frames the redisplay source filtered once with the standard filter.
#include <gtest/gtest.h>

#include "RitmovaKitLite.h"
#include "base/Milliseconds.h"
#include "data/DataManager.h"
#include "data/EKGRecord.h"
#include "data/UserProfile.h"
#include "ecg/EKGConnectivityManager.h"
#include "ecg/EKGDataManager.h"
#include "ecg/EKGFileView.h"
#include "ecg/EKGRecordParts.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tests/AppTestSupport.h"
#include "tests/EcgTestSupport.h"

namespace apptest {
namespace {

using vantaline::EKGRecord;

class WholeAppEcgKitViewsTest : public ::testing::Test {
 protected:
  static constexpr const char* kEmail = "kit.views@example.org";

  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
  }
  void TearDown() override {
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    ritmova::KVQManager::sharedInstance().setEcgFilesDirectory(std::nullopt);
    standIn_.reset();
    harness_.reset();
  }

  // A signed-in phone whose kit keeps its recordings in `kit`, started as `vantaline` starts.
  void startSignedIn(const std::filesystem::path& kit) {
    signInAtStandIn(*standIn_, kEmail, "Trace#Paper-38");
    markUserSignedIn(kEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry(std::string("US"));
    profile.setIsSynced(true);
    storeRecord(profile);
    ASSERT_TRUE(platform::files::createDirectories(kit));
    ritmova::KVQManager::sharedInstance().setEcgFilesDirectory(kit.string());
    vantaline::launchApplication();
    settleRunLoop(*harness_);
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
};

TEST_F(WholeAppEcgKitViewsTest, AStoredRecordingReadsItsThemeAndDrawsItsFilteredTrace) {
  const auto kit = platform::Sandbox::documents() / "kit";
  startSignedIn(kit);
  EKGRecord record;
  record.setUuid("theme-1");
  record.setMeasurementDate(vantaline::currentTimeMilliseconds() - 600000);
  record.setDuration(10000);
  record.setOriginalPath(writeSyntheticRecording(kit / "ecg-theme-1.jkw"));
  record.setEnhancedPath(writeSyntheticRecording(kit / "ecg-enhanced-theme-1.jkw"));
  vantaline::EKGRecordingConfig config;
  config.setDeviceType("KVQDeviceTypeMobile");
  config.setFilterType(2);
  record.setConfig(config);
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
  EXPECT_EQ(description.rfind("Your EKG shows signs of Atrial Fibrillation.\n\n", 0), 0u);
  EXPECT_NE(description.find("cannot detect signs of a heart attack"), std::string::npos);
  EXPECT_NE(description.find("Clinician Review"), std::string::npos);

  // The app's trace of it: drawn on the kit's paper from the filtered frames.
  const platform::ui::Rect frame{0, 0, 650, 300};
  auto trace = vantaline::EKGFileView::make(record, 150, 100,
                                            platform::graphics::Color::black(), frame);
  ASSERT_FALSE(trace->subviews().empty());
  auto fileView = std::dynamic_pointer_cast<ritmova::KVQEcgFileView>(trace->subviews().back());
  ASSERT_TRUE(fileView);
  trace->layoutIfNeeded();
  auto context = platform::graphics::BitmapContext::create(frame.size, 2);
  ASSERT_TRUE(context);
  trace->drawHierarchy(**context);
  auto source = fileView->dataSource();
  ASSERT_TRUE(source) << "the trace reads through the kit's redisplay source";
  EXPECT_EQ(source->filter(), 2);
  EXPECT_EQ(source->offlineFilteredFrameBufferLength(), 3000);  // 10 s at 300 Hz, filtered once
  EXPECT_GT(source->readCount(), 0u);
  EXPECT_EQ(fileView->ecgBackgroundColor(),
            ritmova::ECGBackground::ecgBackgroundWithStandardGrid());
  ASSERT_FALSE(fileView->segments().empty());
  EXPECT_EQ(fileView->segments().front()->ecgBackground(), fileView->ecgBackgroundColor());

  // The trace image the app keeps for the recording comes from the same drawing.
  auto image = vantaline::EKGDataManager::shared().makeTraceImage(record);
  ASSERT_TRUE(image);
  EXPECT_TRUE(platform::files::readText(*image).value_or("").starts_with("\x89PNG"));
}

}  // namespace
}  // namespace apptest
