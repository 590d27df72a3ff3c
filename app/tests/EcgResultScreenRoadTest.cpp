// The result screen of a single-lead recording through the whole app as `vantaline` starts it
// (web-service stand-in on loopback, virtual clock, simulated microphone): the guest-user dialog
// 0.2 s after loading, each answer written on the stored recording at once without losing what
// only the stored recording holds, and Done uploading the ECG recordings and returning to the
// dashboard's ECG tile.
#include <gtest/gtest.h>

#include "analytics/AnalyticsClient.h"
#include "ecg/EKGRecordParts.h"
#include "ecg/recording/EKGResultScenes.h"
#include "platform/db/Database.h"
#include "region/FeatureManager.h"
#include "region/OptInTracking.h"
#include "tests/EcgRecordingTestSupport.h"
#include "tests/EcgTestSupport.h"
#include "ui/CustomMessageOverlay.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

class EcgResultScreenRoadTest : public EcgRecordingAppTest {
 protected:
  std::shared_ptr<vantaline::EKGResultsViewController> recordToResult() {
    startSignedIn("KVQDeviceTypeMobile");
    playRecorderTone(40);
    if (!opener_->open())
      return nullptr;
    app().settle();
    runUntil(
        [&] {
          return std::dynamic_pointer_cast<vantaline::EKGResultsViewController>(
                     app().topViewController()) != nullptr;
        },
        90);
    return std::dynamic_pointer_cast<vantaline::EKGResultsViewController>(
        app().topViewController());
  }
  static EKGRecord stored() {
    auto recordings = storedRecordings();
    EXPECT_EQ(recordings.size(), 1u);
    return recordings.front();
  }
  // A voice note and metaData only the stored recording holds.
  static void storeExtras() {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      auto record = (*database)->objects<EKGRecord>().first();
      ASSERT_TRUE(record);
      record->set(EKGRecord::kVoiceNotes, platform::Value("voice-note.m4a"));
      record->set(EKGRecord::kMetaData, platform::Value("{\"kept\":1}"));
    }));
  }
};

TEST_F(EcgResultScreenRoadTest, GuestAnswersAreStoredOnTheRecordingAndDoneUploads) {
  auto result = recordToResult();
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->guestUserAlert()) << "not before 0.2 s";
  ASSERT_TRUE(runUntil([&] { return result->guestUserAlert() != nullptr; }, 1));
  storeExtras();

  // Someone else recorded it, then the user says it was them: each answer is written at once,
  // even when it equals the stored value.
  for (bool guest : {true, true, false}) {
    SCOPED_TRACE(guest);
    app().advance(1.0);
    const auto before = stored().updatedTimestamp();
    if (guest)
      result->destructiveButtonActionInView(*result->guestUserAlert());
    else
      result->positiveButtonActionInView(*result->guestUserAlert());
    const EKGRecord record = stored();
    EXPECT_EQ(record.isGuestUser(), guest);
    EXPECT_EQ(record.syncTimestamp(), 0);
    EXPECT_GT(record.updatedTimestamp(), before);
    EXPECT_EQ(record.string(EKGRecord::kVoiceNotes), "voice-note.m4a");
    EXPECT_EQ(record.string(EKGRecord::kMetaData), "{\"kept\":1}");
    EXPECT_EQ(result->viewModel->ekgRecord->isGuestUser(), guest);
  }

  standIn_->clearJournal();
  const auto postedBefore = app().notificationsPosted().size();
  result->doneButtonAction();
  const bool uploaded = runUntil(
      [&] {
        for (const auto& entry : standIn_->journal())
          if (entry.method == "POST" && entry.path.find("ekg") != std::string::npos)
            return true;
        return false;
      },
      30);
  EXPECT_TRUE(uploaded) << "Done uploads the changed ECG recordings";
  auto posted = app().notificationsPosted();
  EXPECT_NE(std::find(posted.begin() + static_cast<std::ptrdiff_t>(postedBefore), posted.end(),
                      "dashboardResetOrientation"),
            posted.end());
}

// The dialog holds the screen as its delegate, so the screen keeps the dialog only while it is
// shown: once closed, the dialog goes and nothing of it holds the screen.
TEST_F(EcgResultScreenRoadTest, AClosedGuestDialogIsFreed) {
  auto result = recordToResult();
  ASSERT_TRUE(result);
  ASSERT_TRUE(runUntil([&] { return result->guestUserAlert() != nullptr; }, 1));
  std::weak_ptr<vantaline::CustomAlertView> dialog = result->guestUserAlert();
  vantaline::CustomMessageOverlayViewController::dismissCurrent();
  app().settle();
  EXPECT_FALSE(result->guestUserAlert());
  EXPECT_TRUE(dialog.expired()) << "the screen and its dialog keep each other";
}

// The result screen's analytics actions since the last call.
std::vector<std::string> resultActions(size_t& seen) {
  std::vector<std::string> names;
  const auto events = vantaline::AnalyticsClient::shared().events();
  for (size_t i = seen; i < events.size(); ++i)
    if (events[i].properties["Screen Name"] == platform::Value("EKG_RESULT_PULSORMOBILE_SCREEN"))
      names.push_back(events[i].name);
  seen = events.size();
  return names;
}

// Inverting twice stores the flag on, then off again, on the stored recording and on the copy.
TEST_F(EcgResultScreenRoadTest, InvertingTwiceRestoresTheFlag) {
  auto result = recordToResult();
  ASSERT_TRUE(result);
  auto tracking = std::dynamic_pointer_cast<vantaline::OptInTracking>(
      vantaline::FeatureManager::shared().feature<vantaline::OptInTracking>());
  ASSERT_TRUE(tracking);
  tracking->isUserLogin = true;
  tracking->optInAnalyticsFromFromProfile = true;
  size_t seen = vantaline::AnalyticsClient::shared().events().size();
  storeExtras();
  ASSERT_TRUE(stored().evaluationResult());
  ASSERT_FALSE(stored().evaluationResult()->isInverted());
  for (bool expected : {true, false}) {
    SCOPED_TRACE(expected);
    app().advance(1.0);
    result->didPressInvertEcg();
    const EKGRecord record = stored();
    ASSERT_TRUE(record.evaluationResult());
    EXPECT_EQ(record.evaluationResult()->isInverted(), expected);
    EXPECT_EQ(record.syncTimestamp(), 0);
    EXPECT_EQ(record.string(EKGRecord::kVoiceNotes), "voice-note.m4a");
    EXPECT_EQ(result->viewModel->ekgRecord->evaluationResult()->isInverted(), expected);
  }
  EXPECT_EQ(storedRecordings().size(), 1u);
  EXPECT_EQ(resultActions(seen), (std::vector<std::string>{"EKG_GRAPH_INVERT_ON_ACTION",
                                                           "EKG_GRAPH_INVERT_OFF_ACTION"}));
}

TEST_F(EcgResultScreenRoadTest, WithoutAStoredRecordingAnAnswerWritesNothing) {
  auto result = recordToResult();
  ASSERT_TRUE(result);
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  ASSERT_TRUE((*database)->write([&] { (*database)->removeAll("EKGRecord"); }));
  EXPECT_FALSE(result->storeGuestUser(true));
  EXPECT_TRUE(storedRecordings().empty()) << "a detached copy is never added back";
  EXPECT_FALSE(result->viewModel->ekgRecord->isGuestUser());
  result->viewModel->ekgRecord.reset();
  EXPECT_FALSE(result->storeGuestUser(true));
}

}  // namespace
}  // namespace apptest
