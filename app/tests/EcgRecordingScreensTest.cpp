// The ECG recording's configuration and stored form as the kit bridge builds them, the recording
// view model's texts, links, scan window and notes, the combined monitor's intro screens and the
// finger-placement instructions, all in the app as `vantaline` starts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "base/Milliseconds.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "ecg/EKGDevice.h"
#include "ecg/EKGDeviceModel.h"
#include "ecg/EKGRecordParts.h"
#include "ecg/recording/EKGInstructionViewController.h"
#include "ecg/recording/EKGRecordingIntroViewController.h"
#include "ecg/recording/EKGRecordingViewModel.h"
#include "ecg/recording/EKGVelmoDuetraIntroViewController.h"
#include "ecg/recording/PulsorMobileIntroductionCell.h"
#include "ecg/results/EKGVelmoDuetraIntroCell.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "tests/EcgRecordingTestSupport.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/DashboardAddNotesView.h"
#include "ui/Localization.h"
#include "ui/NotesPopUpView.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest {
namespace {

using EcgRecordingScreensTest = EcgRecordingAppTest;
using vantaline::EKGDeviceModel;
using vantaline::EKGRecordingViewModel;

// Returns a copy of the first model with this type, or nothing when the running app does not offer
// the recorder. Callers that dereference the result directly depend on the region offering it.
std::optional<EKGDeviceModel> offered(const std::string& deviceType) {
  for (const auto& model : vantaline::EKGDeviceManager::shared().availableEKGDevices())
    if (model.deviceType == deviceType)
      return model;
  return std::nullopt;
}

// The pictures go to a folder under the working directory. Creating the folder is harmless when it
// is there already, so every caller can ask for its path without preparing anything.
std::filesystem::path gallery(const std::string& name) {
  const auto folder = std::filesystem::current_path() / "gallery";
  std::filesystem::create_directories(folder);
  return folder / (name + ".png");
}

// A stored recording of the recorder, or of the six-lead one with its leads.
EKGRecord storedRecording(const std::string& uuid,
                          const std::string& deviceType,
                          int64_t leads = 1,
                          const std::string& determination = "afib") {
  // The recording goes in as a dictionary in the same shape the kit bridge produces, with just the
  // parts these tests read. The date is the app's current time, so each recording counts as fresh.
  platform::Dictionary recording{
      {"uuid", uuid},
      {"measurementDate", vantaline::currentTimeMilliseconds()},
      {"timeZoneOffset", int64_t{0}},
      {"duration", int64_t{30}},
      {"device", platform::Dictionary{{"deviceType", deviceType}}},
      {"config", platform::Dictionary{{"deviceType", deviceType}, {"leadsConfig", leads}}},
      {"evaluationResult", platform::Dictionary{{"paiResult", determination}}}};
  // A failed save is reported here and gives the caller an empty record, so the test can go on
  // without a null check. On success the caller gets a detached copy, which can be changed outside
  // a write.
  auto stored = EKGRecord::save(EKGRecord::fromDictionary(recording, true));
  EXPECT_TRUE(stored);
  return stored ? EKGRecord(stored->detachedCopy()) : EKGRecord();
}

// The recorder comes from the given model, or from the settings when none is given. The lead count
// of the settings holds for the six-lead recorder alone in these cases: KVQDeviceTypeTessaroOne
// with 2 in the settings still records 1, KVQDeviceTypeQuillon with 2 records 2.
TEST_F(EcgRecordingScreensTest, RecordingConfigurationsFollowTheSettingsAndTheRecorder) {
  struct Case {
    std::optional<std::string> settings;
    int64_t leads;
    std::optional<std::string> model;
    std::string type;
    int64_t expectedLeads;
  };
  // The last case sets the two sources against each other: the settings name the six-lead recorder
  // with 2 leads, the caller passes KVQDeviceTypeMobile, and the passed model wins with 1 lead.
  for (const Case& c :
       {Case{std::nullopt, 1, std::nullopt, "KVQDeviceTypeUnknown", 1},
        Case{"KVQDeviceTypeTessaroOne", 2, std::nullopt, "KVQDeviceTypeTessaroOne", 1},
        Case{"KVQDeviceTypeQuillon", 2, std::nullopt, "KVQDeviceTypeQuillon", 2},
        Case{"KVQDeviceTypeQuillon", 2, "KVQDeviceTypeMobile", "KVQDeviceTypeMobile", 1}}) {
    SCOPED_TRACE(c.type);
    // Each case needs a freshly started app, so the fixture is taken down and set up again by
    // hand. The calls stay paired: the first TearDown closes the SetUp GoogleTest made, and the
    // TearDown it makes at the end closes the last SetUp of the loop.
    TearDown();
    SetUp();
    startSignedIn(c.settings, c.leads);
    auto config = vantaline::EKGConnectivityManager::shared().recordingConfiguration(
        c.model ? offered(*c.model) : std::nullopt);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->deviceType, c.type);
    EXPECT_EQ(config->leadsConfig, c.expectedLeads);
    // From here on the values are the same for every recorder; none of them comes from the
    // settings of the case.
    EXPECT_EQ(config->filterType, 2);
    EXPECT_EQ(config->maxDuration, 30);
    EXPECT_EQ(config->frequency, 60);
    EXPECT_EQ(config->sampleRate, 300);
    EXPECT_EQ(config->minDuration, 10);
    // A type the app does not offer, such as KVQDeviceTypeUnknown in the first case, has no model
    // and so must have no display name either.
    if (auto model = offered(c.type))
      EXPECT_EQ(config->deviceDisplayName, std::optional<std::string>(model->name));
    else
      EXPECT_FALSE(config->deviceDisplayName);
    // An empty optional is unequal to one that holds a text, so the case without a recorder in its
    // settings expects true here just like the others.
    EXPECT_EQ(vantaline::EKGConnectivityManager::shared().isEKGDeviceConfigured(),
              c.settings != std::optional<std::string>("KVQDeviceTypeUnknown"));
  }
}

// In the United States the combined monitor is explained in text without a video. The text has a
// title, numbered steps and the model's note, and the configuration must carry exactly what the
// model builds.
TEST_F(EcgRecordingScreensTest, TheCombinedMonitorsInstructionsInTheUnitedStates) {
  startSignedIn("KVQDeviceTypeTessaroOne");
  auto model = offered("KVQDeviceTypeTessaroOne");
  ASSERT_TRUE(model);
  auto config = vantaline::EKGConnectivityManager::shared().recordingConfiguration(model);
  ASSERT_TRUE(config);
  EXPECT_FALSE(config->instructionsURL);
  ASSERT_TRUE(config->instructionsMessage);
  EXPECT_EQ(*config->instructionsMessage, model->instructionsMessage());
  const std::string& text = *config->instructionsMessage;
  // A backward search from position 0 matches at the start alone, so the text must begin with the
  // title and not just contain it.
  EXPECT_EQ(text.rfind(vantaline::localized("ekg_device_model_instruction_message_title"), 0), 0u);
  EXPECT_NE(text.find("\n1. "), std::string::npos);
  // The first of the three line breaks ends the last step, and the other two make the empty lines.
  EXPECT_NE(text.find("\n\n\n" + model->instructionsNote), std::string::npos)
      << "two empty lines, then the note";
}

TEST_F(EcgRecordingScreensTest, TheCombinedMonitorsVideoAndGermanTextInGermany) {
  // The region is left unchanged. The call is made for its own copy of the resources, into which
  // the video can be written and from which it can be removed again.
  resources = shippedResourcesWithRegion("ecg-video", [](platform::Dictionary&) {});
  // Three letters are enough for a video here, since the configuration carries the file's address
  // and nothing in this test plays it.
  ASSERT_TRUE(
      platform::files::writeTextAtomically(resources / "DuetraInstructionVideo.mp4", "mp4"));
  startSignedIn("KVQDeviceTypeTessaroOne", 1, "DE", "de-DE");
  auto model = offered("KVQDeviceTypeTessaroOne");
  ASSERT_TRUE(model);
  auto config = vantaline::EKGConnectivityManager::shared().recordingConfiguration(model);
  ASSERT_TRUE(config);
  ASSERT_TRUE(config->instructionsURL);
  EXPECT_EQ(*config->instructionsURL,
            "file://" + (resources / "DuetraInstructionVideo.mp4").string());
  // The expected text is read straight from the German table, so it does not depend on which
  // language the app has settled on.
  auto german = platform::Bundle::open(resources / "de-DE.lproj");
  ASSERT_TRUE(german);
  EXPECT_EQ(config->instructionsMessage,
            std::optional<std::string>(german->localizedString("ecg_realtime_help_tessaro_new")));
  // Guards against both tables holding the same text, or the app falling back to English, either
  // of which would make the check before it say little.
  EXPECT_NE(config->instructionsMessage,
            std::optional<std::string>(platform::Bundle::open(resources / "en-US.lproj")
                                           ->localizedString("ecg_realtime_help_tessaro_new")));

  // Without the video there are no instructions.
  std::filesystem::remove(resources / "DuetraInstructionVideo.mp4");
  // The same model is asked again in the running app, so the file is looked for on each call.
  // Losing the video takes the message away too, not just the address.
  config = vantaline::EKGConnectivityManager::shared().recordingConfiguration(model);
  ASSERT_TRUE(config);
  EXPECT_FALSE(config->instructionsURL);
  EXPECT_FALSE(config->instructionsMessage);
}

// Follows one recording from the kit to the app's dictionary and back again. The two directions
// treat time differently: going in rounds to the millisecond, going back drops everything below a
// second.
TEST_F(EcgRecordingScreensTest, AFinishedKitRecordingBecomesTheRecordDictionary) {
  startSignedIn("KVQDeviceTypeMobile");
  // The sign in these zone names is reversed: Etc/GMT-1 lies one hour east of Greenwich, so its
  // offset is +3600 seconds.
  platform::TimeZone::setDefault(platform::TimeZone::create("Etc/GMT-1"));
  // The mains frequency is 50 here and not the 60 the bridge uses for its own configurations, so
  // the value found in the dictionary must have come from this record.
  auto config =
      ritmova::KVQEcgRecordingConfig::create("KVQDeviceTypeMobile", 1, 2, 30, 50, nullptr);
  auto device =
      std::make_shared<ritmova::KVQDevice>("KVQDeviceTypeMobile", std::nullopt, std::string("2.1"),
                                           std::nullopt, 0.5, std::string("dev-1"));
  // Two errors of different domains: the kit's own is expected in the dictionary, the foreign one
  // is not.
  std::vector<platform::Error> errors{
      ritmova::KVQError::errorWithDomain(ritmova::KVQErrorDomain, 12, std::string("Noise"),
                                         std::string("Too much noise"), std::string("help")),
      platform::Error("SomeOtherDomain", 3)};
  auto evaluation =
      std::make_shared<ritmova::KVQEcgEvaluation>("4.2", "normal", 71.5, true, errors);
  auto record =
      ritmova::KVQEcgRecord::create("rec-7", int64_t{31}, config, device,
                                    platform::Date(1'700'000'000.4567), int64_t{0}, evaluation);
  ASSERT_TRUE(record);
  auto dictionary = vantaline::EKGConnectivityManager::shared().recordDictionary(*record);
  // The default zone is shared by the whole process. It is put back before the assertion below,
  // which could leave the test early and carry the zone over into others.
  platform::TimeZone::setDefault(std::nullopt);
  ASSERT_TRUE(dictionary);
  const platform::Value d(*dictionary);
  EXPECT_EQ(d["uuid"], platform::Value("rec-7"));
  // 1'700'000'000.4567 s is 1'700'000'000'456.7 ms, which is rounded up to 457; cutting it off
  // would give 456.
  EXPECT_EQ(d["measurementDate"], platform::Value(int64_t{1'700'000'000'457}));
  // An offset of 0 in the kit's record is replaced by the phone's own, here 3600.
  EXPECT_EQ(d["timeZoneOffset"], platform::Value(int64_t{3600})) << "the phone's offset for 0";
  EXPECT_EQ(d["filesDirectory"], platform::Value(record->filesDirectory()));
  EXPECT_EQ(d["device"]["firmwareRevision"], platform::Value("2.1"));
  // A value the device does not have leaves its key out instead of storing an empty one.
  EXPECT_FALSE(d["device"].asDictionary()->contains("serialNumber"));
  // The reset duration was not passed when the configuration was created, so the 10 is the
  // configuration's own default.
  EXPECT_EQ(d["config"]["resetDuration"], platform::Value(int64_t{10}));
  EXPECT_EQ(d["config"]["frequency"], platform::Value(int64_t{50}));
  // The kit's true is stored as the number 1, so a comparison with a boolean value would not be
  // the same check.
  EXPECT_EQ(d["evaluationResult"]["isInverted"], platform::Value(int64_t{1}));
  ASSERT_TRUE(d["evaluationResult"]["errors"].asArray());
  ASSERT_EQ(d["evaluationResult"]["errors"].asArray()->size(), 1u) << "other errors are skipped";
  EXPECT_EQ(d["evaluationResult"]["errors"][0]["code"], platform::Value(int64_t{12}));
  EXPECT_EQ(d["evaluationResult"]["errors"][0]["message"], platform::Value("Too much noise"));

  // Back to the kit: whole seconds, the milliseconds dropped.
  auto stored = EKGRecord::fromDictionary(*dictionary, true);
  // 999 ms is as close to the next second as it gets: rounding would give 1'700'000'001, and the
  // check below expects 1'700'000'000.
  stored.setMeasurementDate(1'700'000'000'999);
  auto kit = vantaline::EKGConnectivityManager::shared().kitRecord(stored);
  ASSERT_TRUE(kit);
  EXPECT_EQ(kit->recordedAt()->timeIntervalSince1970, 1'700'000'000.0);
  // The record for drawing the trace differs from the stored one on purpose: its filter type is 1
  // where the recording had 2, and its offset is 0 although the dictionary held 3600. The device's
  // identity is kept.
  auto trace = vantaline::EKGConnectivityManager::shared().traceRecord(stored, true);
  ASSERT_TRUE(trace);
  ASSERT_TRUE(trace->device());
  EXPECT_EQ(trace->device()->uuid, std::optional<std::string>("dev-1"));
  EXPECT_EQ(trace->config()->filterType, 1);
  EXPECT_EQ(trace->timeZoneOffset(), std::optional<int64_t>(0));
}

// One view model is taken through a row of recordings, so the order of the blocks matters: each
// check reads the record that was last assigned to it.
TEST_F(EcgRecordingScreensTest, LearnMoreLinksScanWindowGuestTextsAndSixLeads) {
  resources = shippedResourcesWithRegion("ecg-links", [](platform::Dictionary&) {});
  // The three entries cover the ways to match: an id for another result, an id that contains the
  // result in other letter case with more text after it, and an entry without id that fits any
  // result.
  auto links = platform::PropertyList::serializeXML(platform::Value(platform::Array{
      platform::Dictionary{{"id", "normal"}, {"link", "https://example.org/normal"}},
      platform::Dictionary{{"id", "AFib-and-more"}, {"link", "https://example.org/afib"}},
      platform::Dictionary{{"link", "https://example.org/any"}}}));
  ASSERT_TRUE(links);
  // Written before the app starts, into the test's own copy of the resources.
  ASSERT_TRUE(platform::files::writeFileAtomically(resources / "EKGLearnMoreLinks.plist", *links));
  startSignedIn("KVQDeviceTypeMobile");

  auto model = std::make_shared<EKGRecordingViewModel>();
  EXPECT_FALSE(model->learnMoreLink()) << "no recording";
  model->ekgRecord = storedRecording("rec-afib", "KVQDeviceTypeMobile", 1, "AFIB");
  // Both the second and the third entry fit "AFIB"; the one that comes first in the list is taken.
  EXPECT_EQ(model->learnMoreLink(), std::optional<std::string>("https://example.org/afib"));
  auto entries = model->allLearnMoreLinks();
  // Moves the entry at index 2 to the front, so normal, afib, any becomes any, normal, afib. The
  // list must have at least three entries for this.
  std::rotate(entries.begin(), entries.begin() + 2, entries.end());
  ASSERT_FALSE(model->matchingLearnMoreLinks(entries).empty());
  EXPECT_EQ(model->matchingLearnMoreLinks(entries).front()["link"],
            platform::Value("https://example.org/any"))
      << "an entry without id placed first wins";
  // The name of the list is a setting of the model. A list that does not exist gives no links
  // instead of an error.
  model->ekgLearnMoreLinks = "NoSuchList";
  EXPECT_TRUE(model->allLearnMoreLinks().empty());

  // The time is read once and the checks below count from it. That works because the app runs on a
  // virtual clock, which does not move on between these lines.
  const int64_t now = vantaline::currentTimeMilliseconds();
  // Without a start time there is no scan window at all.
  EXPECT_FALSE(model->isWithinScanWindow());
  // The window is 60 seconds long and its end does not belong to it: 59999 ms after the start is
  // inside, 60000 ms is outside.
  model->scanStartTimeStamp = now - 59999;
  EXPECT_TRUE(model->isWithinScanWindow());
  model->scanStartTimeStamp = now - 60000;
  EXPECT_FALSE(model->isWithinScanWindow());

  // The model still holds the single-lead recording from the link checks.
  EXPECT_FALSE(model->isSixLeadRecording());
  model->ekgRecord = storedRecording("rec-six", "KVQDeviceTypeQuillon", 2);
  EXPECT_TRUE(model->isSixLeadRecording());
  // The recorder alone does not decide: KVQDeviceTypeQuillon with 1 lead is not a six-lead
  // recording, with 2 it is.
  model->ekgRecord = storedRecording("rec-six-one", "KVQDeviceTypeQuillon", 1);
  EXPECT_FALSE(model->isSixLeadRecording());

  EXPECT_EQ(model->guestUserDialogMessage(),
            vantaline::localized("ekg_guest_user_pulsor_dialog_label"));
  // The combined monitor's guest text puts its own message and an empty line before the text the
  // other recorder gets.
  model->ekgRecord = storedRecording("rec-combined", "KVQDeviceTypeTessaroOne");
  EXPECT_EQ(model->guestUserDialogMessage(),
            vantaline::localized("ekg_guest_user_bp_duetra_message") + "\n\n" +
                vantaline::localized("ekg_guest_user_pulsor_dialog_label"));
  // The name is changed on a detached copy, which is then stored, so the fetched profile is not
  // edited outside a write.
  auto fetched = vantaline::UserProfile::fetch(kEmail);
  ASSERT_TRUE(fetched);
  vantaline::UserProfile profile(fetched->detachedCopy());
  profile.setName("Rita");
  storeRecord(profile);
  EXPECT_NE(model->guestUserConfirmationMessage().find("Rita"), std::string::npos);
  // The flag tells whether a guest is recording: false shows the user's own name, true the guest
  // label even though the profile has a name.
  EXPECT_EQ(model->guestLabelText(false).string(),
            vantaline::localized("lumetric_label") + " Rita");
  EXPECT_EQ(model->guestLabelText(true).string(),
            vantaline::localized("lumetric_label") + " " +
                vantaline::localized("ekg_history_guest_label"));
  EXPECT_EQ(model->disclaimer().has_value(), true);
  EXPECT_NE(model->analysisDescription(), std::optional<std::string>(""))
      << "in North America the kit's description";
}

// The screens hold a copy that lacks some of the stored fields, so saving a note must change the
// stored record and not write the copy over it. The voice note and the metadata show whether it
// does.
TEST_F(EcgRecordingScreensTest, AnEcgNoteIsSavedOnTheStoredRecordKeepingItsVoiceNote) {
  startSignedIn("KVQDeviceTypeMobile");
  auto stored = storedRecording("rec-note", "KVQDeviceTypeMobile");
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  // The detached record is changed and added again inside one write. With the update policy `all`
  // it replaces the row that has the same uuid instead of adding a second one.
  ASSERT_TRUE((*database)->write([&] {
    stored.setVoiceNotes("/voice/rec-note.m4a");
    stored.setMetaData("{\"kept\":true}");
    // A value other than 0, so that the reset after the note is saved can be seen.
    stored.setSyncTimestamp(5);
    (*database)->add(stored, platform::db::UpdatePolicy::all);
  }));
  auto model = std::make_shared<EKGRecordingViewModel>();
  // The screens hold a detached copy, without the voice note.
  model->ekgRecord = EKGRecord::fromDictionary(stored.uploadDictionary(), false);
  // The record has no note yet and the text passed is empty, so the pop-up is titled for adding
  // one.
  auto popUp = model->showAddNote(false, "", model->ekgRecord, std::nullopt);
  ASSERT_TRUE(popUp);
  EXPECT_EQ(popUp->titleTextLabel->text(), vantaline::localized("def_add_note"));
  popUp->didAddNotes("felt a flutter");
  // Read from the database again, since the record held by the test still has its old values.
  auto after = EKGRecord::find("rec-note", **database);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->notes(), "felt a flutter");
  EXPECT_EQ(after->voiceNotes(), "/voice/rec-note.m4a");
  EXPECT_EQ(after->metaData(), "{\"kept\":true}");
  // Back to 0, so the changed note goes up with the next upload.
  EXPECT_EQ(after->syncTimestamp(), 0);
  // The model's own copy is updated together with the stored record; otherwise the open screen
  // would go on showing the old note.
  EXPECT_EQ(model->ekgRecord->notes(), "felt a flutter");
  // Now the record has a note and the text passed is not empty, and the title changes from adding
  // to editing.
  EXPECT_EQ(model->showAddNote(false, " ", model->ekgRecord, std::nullopt)->titleTextLabel->text(),
            vantaline::localized("def_edit_note"));

  // The pop-up of both notes opens the ECG note's editor from its section.
  platform::ui::MessagePresenter::shared().hideAll();
  app().settle();
  auto both = model->showNotesPopUp(model->ekgRecord, std::nullopt);
  ASSERT_TRUE(both);
  EXPECT_EQ(both->ekgNotesCountLabel->text(), "felt a flutter");
  EXPECT_EQ(both->bpNotesCountLabel->text(), "") << "no reading, no note";
  ASSERT_TRUE(both->didEKGSectionClicked);
  app().settle();
  // A real tap on the section's button, which needs the pop-up to be laid out; that is why the app
  // settles just before it.
  ASSERT_TRUE(app().tap(both->ekgSectionButton));
  // The editor follows once the chooser has gone down.
  app().advance(0.3);
  auto editor = std::dynamic_pointer_cast<vantaline::DashboardAddNotesView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->titleTextLabel->text(), vantaline::localized("def_edit_note"));
  EXPECT_EQ(editor->noteText, "felt a flutter");

  // The history saves its notes itself.
  std::string handed;
  // In this mode the text goes to the handler and the model stores nothing.
  model->notesViewForHistorySection = true;
  model->noteEKGSectionReloadHandler = [&](const std::string& text) { handed = text; };
  model->saveNote("history note", false, model->ekgRecord, std::nullopt);
  EXPECT_EQ(handed, "history note");
  // The stored note is still the one from before, which shows that the history's text did not
  // reach the database.
  EXPECT_EQ(EKGRecord::find("rec-note", **database)->notes(), "felt a flutter");
}

// The combined monitor's intro pushed on a navigation controller, as the pairing flow shows it.
std::shared_ptr<vantaline::EKGVelmoDuetraIntroViewController> showDeviceIntro(
    platform::ui::AppHarness& app,
    bool paired) {
  // Returns null when the storyboard does not give a scene of this type, and each caller asserts
  // on that. The app must have been started in a region that offers the combined monitor, because
  // its model is dereferenced below.
  auto intro = platform::ui::Storyboard::named("EKGRecording")
                   ->instantiate<vantaline::EKGVelmoDuetraIntroViewController>(
                       "EKGVelmoDuetraIntroViewController");
  if (!intro)
    return nullptr;
  // The model and the paired flag are set before the scene is shown, so its title and table are
  // built from them.
  intro->selectDeviceElement = *offered("KVQDeviceTypeTessaroOne");
  intro->isDevicePairedInRecordingFlow = paired;
  app.show(vantaline::BaseNavigationController::make(intro));
  app.settle();
  return intro;
}

// The height of a small letter ("x") as `font` draws it, measured on its ink.
double smallLetterHeight(const platform::graphics::Font& font) {
  // The letter is drawn in black on a label of its own, large enough for a text font, so nothing
  // but its ink is in the picture.
  auto letter = std::make_shared<platform::ui::Label>(platform::graphics::Rect{0, 0, 40, 40});
  letter->setFont(font);
  letter->setTextColor(platform::graphics::Color::black());
  letter->setText("x");
  // Four pixels to a point let the height be measured to a quarter of a point.
  constexpr double kScale = 4;
  auto picture = platform::ui::snapshotImage(*letter, kScale);
  // A missing picture counts as height 0, which the caller's lower limit of 4 turns into a failed
  // test.
  if (!picture)
    return 0;
  // Counts the pixel rows that hold ink. The inner loop stops at the first pixel that is more than
  // half opaque, so a row counts once however wide the letter is there. With 22 such rows the
  // height is 22 / 4 = 5.5 points.
  int inked = 0;
  for (int y = 0; y < picture->pixelHeight(); ++y)
    for (int x = 0; x < picture->pixelWidth(); ++x)
      if (auto p = picture->pixel(x, y); p && p->alpha > 128) {
        ++inked;
        break;
      }
  return inked / kScale;
}

// Each step's bullet sits midway up the small letters of its first line, as a list bullet does,
// not up at the capitals.
TEST_F(EcgRecordingScreensTest, TheDeviceIntroBulletsSitMidwayUpTheirFirstLine) {
  startSignedIn("KVQDeviceTypeTessaroOne");
  auto intro = showDeviceIntro(app(), true);
  ASSERT_TRUE(intro);
  const int rows = intro->introTableView->numberOfRowsInSection(0);
  // Without rows the loop below would check nothing and the test would pass.
  ASSERT_GT(rows, 0);
  for (int row = 0; row < rows; ++row) {
    auto cell = std::dynamic_pointer_cast<vantaline::EKGVelmoDuetraIntroCell>(
        intro->introTableView->cellForRow({0, row}));
    ASSERT_TRUE(cell);
    const auto& label = cell->labelDescription;
    SCOPED_TRACE(label->text());
    const double xHeight = smallLetterHeight(label->font());
    ASSERT_GT(xHeight, 4);
    // The baseline is asked of the label itself, so the check holds for any font or line height
    // the row uses.
    const auto baseline = label->firstBaseline();
    ASSERT_TRUE(baseline);
    // The y axis points down, so going up from the baseline means subtracting. A baseline at 20 in
    // the cell and small letters 8 high put the middle at 16. Both this and the bullet are
    // converted to the cell's coordinates before they are compared.
    const double lineMiddle = label->convertPointTo({0, *baseline}, cell.get()).y - xHeight / 2;
    const auto bullet =
        cell->viewBulletPoint->convertRectTo(cell->viewBulletPoint->bounds(), cell.get());
    EXPECT_FALSE(cell->viewBulletPoint->isHidden());
    // Three quarters of a point leave room for pixel rounding and for the quarter-point steps of
    // the measurement.
    EXPECT_NEAR(bullet.origin.y + bullet.size.height / 2, lineMiddle, 0.75);
  }
}

// The two links under the steps, to the videos and to the do's and don'ts, are links of one kind:
// each is drawn underlined in the same type and blue, not one bold and the other plain.
TEST_F(EcgRecordingScreensTest, TheDeviceIntrosTwoLinksAreDrawnAlike) {
  startSignedIn("KVQDeviceTypeTessaroOne");
  auto intro = showDeviceIntro(app(), true);
  ASSERT_TRUE(intro);
  // The type, size and colour every letter of a link's title is drawn in.
  using Look = std::tuple<std::string, double, double, double, double>;
  // Collects the distinct looks of a title's runs in a set. A run that sets no font or colour of
  // its own is drawn with the label's, so those are filled in. A title in one style gives one
  // entry, a partly bold one gives two.
  const auto drawn = [](platform::ui::Button& button) {
    const auto& label = button.titleLabel();
    std::set<Look> looks;
    const auto title = label->attributedText();
    for (const auto& run : title.runs()) {
      EXPECT_TRUE(run.attributes.underline) << run.text;
      const auto font = run.attributes.font.value_or(label->font());
      const auto color = run.attributes.foregroundColor.value_or(label->textColor());
      looks.insert({font.name(), font.pointSize(), color.red, color.green, color.blue});
    }
    return looks;
  };
  ASSERT_TRUE(intro->btnHowToRecordEKG && intro->buttonRecordingInstructions);
  const auto howTo = drawn(*intro->btnHowToRecordEKG);
  // One entry means that the first title is drawn in a single style throughout. Comparing the
  // second title's set with it then proves the same for that one.
  EXPECT_EQ(howTo.size(), 1u);
  EXPECT_EQ(drawn(*intro->buttonRecordingInstructions), howTo);
}

// The table has three sections: the steps, the note and the disclaimer. The disclaimer comes last,
// so when it goes the rows before it keep their index paths.
TEST_F(EcgRecordingScreensTest, TheDeviceIntroShowsTheDisclaimerUntilTheFirstRecording) {
  startSignedIn("KVQDeviceTypeTessaroOne");
  auto intro = showDeviceIntro(app(), true);
  ASSERT_TRUE(intro);
  EXPECT_EQ(intro->labelTitle->text(),
            vantaline::localized("velmo_duetra_device_paired_introduction_screen_title"));
  EXPECT_EQ(intro->navigationItem().title, intro->selectDeviceElement.name);
  EXPECT_EQ(intro->introTableView->numberOfSections(), 3);
  EXPECT_EQ(intro->introTableView->numberOfRowsInSection(0),
            static_cast<int>(intro->selectDeviceElement.introductionMessages.size()));
  EXPECT_TRUE(platform::ui::snapshot(gallery("EcgDeviceIntro")));

  // The returned copy is not needed; it is the stored row of this recorder that makes the
  // disclaimer go at the next reload.
  storedRecording("rec-combined", "KVQDeviceTypeTessaroOne");
  intro->introTableView->reloadData();
  EXPECT_EQ(intro->introTableView->numberOfSections(), 2) << "after the first recording";

  // The note row has no bullet and starts at the bullet's place.
  app().settle();
  // Section 1 is the note. The cell type is the same as for the steps, so the bullet has to be
  // hidden and the left distance changed for this row.
  auto note = std::dynamic_pointer_cast<vantaline::EKGVelmoDuetraIntroCell>(
      intro->introTableView->cellForRow({1, 0}));
  ASSERT_TRUE(note);
  EXPECT_TRUE(note->viewBulletPoint->isHidden());
  EXPECT_EQ(note->bulletViewLeftConstraint->constant(), 5.0);
  EXPECT_EQ(note->labelDescription->text(), intro->selectDeviceElement.instructionsNote);
  // The model's note is already in the user's language: the row shows it as it is, also when its
  // words happen to be a key of the string table.
  intro->selectDeviceElement.instructionsNote = "def_cancel";
  intro->introTableView->reloadData();
  app().settle();
  // The cell is fetched again after the reload, because the table may have put another one in its
  // place.
  note = std::dynamic_pointer_cast<vantaline::EKGVelmoDuetraIntroCell>(
      intro->introTableView->cellForRow({1, 0}));
  ASSERT_TRUE(note);
  EXPECT_EQ(note->labelDescription->text(), "def_cancel");

  // Begin opens the recording intro with the monitor and a view model of it.
  intro->btnBeginRecordingClicked();
  app().settle();
  auto recordingIntro = std::dynamic_pointer_cast<vantaline::EKGRecordingIntroViewController>(
      app().topViewController());
  ASSERT_TRUE(recordingIntro);
  ASSERT_TRUE(recordingIntro->viewModel);
  // The model chosen in the device intro is handed on to the recording intro, which takes its
  // title from it as well.
  EXPECT_EQ(recordingIntro->viewModel->ekgDeviceModel->deviceType, "KVQDeviceTypeTessaroOne");
  EXPECT_EQ(recordingIntro->navigationItem().title, intro->selectDeviceElement.name);
}

// No recording has been stored here, so the missing third section comes from the region and not
// from an earlier recording. The intro is also shown as not paired, which gives it the other
// title.
TEST_F(EcgRecordingScreensTest, InEuropeTheDeviceIntroHasNoDisclaimer) {
  startSignedIn("KVQDeviceTypeTessaroOne", 1, "DE", "de-DE");
  auto intro = showDeviceIntro(app(), false);
  ASSERT_TRUE(intro);
  EXPECT_EQ(intro->labelTitle->text(), vantaline::localized("ekg_velmo_duetra_intro_screen_title"));
  EXPECT_TRUE(intro->viewModel->disclaimerMessage.empty());
  EXPECT_EQ(intro->introTableView->numberOfSections(), 2);
}

// The player is driven by hand: the test reports the states a web player would send and then
// compares the whole list of commands it received, in order.
TEST_F(EcgRecordingScreensTest, TheRecordingIntroPlaysItsVideoAndWaitsForATransfer) {
  startSignedIn("KVQDeviceTypeTessaroOne");
  auto intro = showDeviceIntro(app(), false);
  ASSERT_TRUE(intro);
  intro->btnBeginRecordingClicked();
  app().settle();
  auto screen = std::dynamic_pointer_cast<vantaline::EKGRecordingIntroViewController>(
      app().topViewController());
  ASSERT_TRUE(screen);
  auto& player = *screen->instructionVideoPlayer;
  EXPECT_EQ(player.loadedVideoId(),
            std::optional<std::string>("ekg_combined_monitor_instructions"));
  EXPECT_EQ(player.playerVars()["playsinline"], platform::Value(int64_t{1}));
  // The activity overlay covers the screen until the player reports that it is ready.
  EXPECT_TRUE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()));
  player.reportReady();
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()));
  EXPECT_TRUE(platform::ui::snapshot(gallery("EcgRecordingIntro")));

  // Taps go to the view lying over the player, and the screen turns them into commands. The player
  // itself takes no touches while the video is running.
  ASSERT_TRUE(app().tap(screen->instructionVideoPlayerOverlayView));
  player.reportState(platform::ui::WebVideoPlayerState::playing);
  EXPECT_FALSE(player.isUserInteractionEnabled());
  // Back in the foreground a running video plays on.
  platform::NotificationCenter::defaultCenter().post(
      platform::ui::Application::didBecomeActiveNotification);
  // The first of these taps pauses the running video, the second plays it on.
  ASSERT_TRUE(app().tap(screen->instructionVideoPlayerOverlayView));
  ASSERT_TRUE(app().tap(screen->instructionVideoPlayerOverlayView));
  player.reportState(platform::ui::WebVideoPlayerState::ended);
  EXPECT_FALSE(screen->viewModel->isVideoPlayerRunning);
  // The commands in turn: play from the first tap, play from the return to the foreground, pause
  // and play from the two taps, then the seek and the stop that follow the end of the video.
  EXPECT_EQ(player.commands(),
            (std::vector<std::string>{"play", "play", "pause", "play", "seek 1", "stop"}));
  // The same notification as above, now after the end: the count must stay at 6, which shows that
  // the running flag decides whether the video plays on.
  platform::NotificationCenter::defaultCenter().post(
      platform::ui::Application::didBecomeActiveNotification);
  EXPECT_EQ(player.commands().size(), 6u) << "the ended video is not played again";

  // A running transfer keeps the combined monitor from recording.
  vantaline::ConnectivityManager::shared().setIsSyncingStatus(true);
  screen->startRecordingEKGButtonPressed();
  app().settle();
  EXPECT_EQ(alertMessage(),
            std::optional<std::string>(vantaline::localized("def_readings_transfer_wait")));
  EXPECT_EQ(app().topViewController(), screen);
  // The manager is shared by the whole app, so the transfer flag is switched off again before the
  // test ends.
  vantaline::ConnectivityManager::shared().setIsSyncingStatus(false);
}

// Covers the shipped list, the laid-out cards and the parser by itself. The layout is compared
// through drawn positions, so it holds whatever language or text length the cards have.
TEST_F(EcgRecordingScreensTest, ShippedInstructionsFillBothSections) {
  startSignedIn("KVQDeviceTypeMobile");
  auto instructions =
      platform::ui::Storyboard::named("EKGRecording")
          ->instantiate<vantaline::EKGInstructionViewController>("EKGInstructionViewController");
  ASSERT_TRUE(instructions);
  auto& data = instructions->ekgInstructionViewModel->ekgInstructionsDataDictionary;
  ASSERT_EQ(data[vantaline::EKGInstructionType::correct].size(), 2u);
  ASSERT_EQ(data[vantaline::EKGInstructionType::inCorrect].size(), 2u);
  EXPECT_EQ(data[vantaline::EKGInstructionType::correct][0].fingerAnnotation,
            "ekg_instruction_thumbs_on_electrodes");
  // Each row of a section shows a picture of its own, drawn from the app's images.
  for (const auto& [type, rows] : data) {
    // A fresh set for each section: a picture may come back in the other section, but not twice in
    // the same one. The insertion reports false for a name that is already there.
    std::set<std::string> pictures;
    for (const auto& row : rows) {
      EXPECT_TRUE(platform::ui::imageNamed(row.thumbImage)) << row.thumbImage;
      EXPECT_TRUE(pictures.insert(row.thumbImage).second)
          << row.fingerAnnotation << " repeats the picture " << row.thumbImage;
    }
  }
  app().show(vantaline::BaseNavigationController::make(instructions));
  app().settle();
  EXPECT_EQ(instructions->navigationItem().title,
            vantaline::localized("def_correct_finger_placement"));
  // On a phone the cards use the full width. The tablet test at the end has the value for a wide
  // screen.
  EXPECT_EQ(instructions->spaceConstraints.front()->constant(), 0.0);
  EXPECT_TRUE(app().isShowingText(vantaline::localized("def_incorrect_finger_placement")));
  EXPECT_TRUE(platform::ui::snapshot(gallery("EcgInstructions")));
  // Each card reads from its pictures down: the caption under both pictures, starting where its
  // explanation starts, and the explanation under it, both whole.
  auto& table = *instructions->ekgInstructionsTableView;
  int cards = 0;
  for (int section = 0; section < 2; ++section)
    for (int row = 0; row < table.numberOfRowsInSection(section); ++row) {
      // Rows without a card at the moment, or of another cell type, are skipped and not counted.
      // The minimum after the loop makes sure that enough cards were really checked.
      auto card = std::dynamic_pointer_cast<vantaline::EKGInstructionTableViewCell>(
          table.cellForRow(platform::ui::IndexPath{section, row}));
      if (!card)
        continue;
      ++cards;
      SCOPED_TRACE(card->fingerAnnotationLabel->text());
      // Views inside a card have coordinate systems of their own, so every rectangle is converted
      // to the card's before any are compared.
      auto inCard = [&](const platform::ui::View& view, const platform::ui::Rect& rect) {
        return view.convertRectTo(rect, card.get());
      };
      // Uses the rectangle of the drawn text and not the label's frame, because a label can be
      // larger than its text and its frame would hide a shifted caption.
      auto text = [&](const platform::ui::Label& label) {
        return inCard(label, label.drawnTextRect());
      };
      const auto caption = text(*card->fingerAnnotationLabel);
      const auto explanation = text(*card->fingerPlacementDescriptionLabel);
      EXPECT_NEAR(caption.minX(), explanation.minX(), 0.5);
      // The caption must lie below both pictures, so the lower edge of the taller one sets the
      // limit.
      for (const auto& picture : {card->palmImageView, card->thumbPlacementImageView})
        EXPECT_GE(caption.minY(), inCard(*picture, picture->bounds()).maxY());
      // The two pictures stand as a pair in the middle of the card, not at its left.
      const auto pair = inCard(*card->palmImageView, card->palmImageView->bounds())
                            .unionWith(inCard(*card->thumbPlacementImageView,
                                              card->thumbPlacementImageView->bounds()));
      const auto box = inCard(*card->containerSubView, card->containerSubView->bounds());
      EXPECT_NEAR(pair.midX(), box.midX(), 1.0);
      EXPECT_LE(caption.maxY(), explanation.minY());
      EXPECT_FALSE(card->fingerAnnotationLabel->textIsCut());
      EXPECT_FALSE(card->fingerPlacementDescriptionLabel->textIsCut());
    }
  EXPECT_GE(cards, 2);

  // All correct: the incorrect section keeps its header and has no rows; a broken entry stops.
  vantaline::EKGInstructionViewModel model;
  platform::Dictionary entry{{"title", "t"},           {"touch_area_text", "a"},
                             {"desc_text", "d"},       {"finger_placement_image", "f"},
                             {"full_hand_image", "h"}, {"is_correct", true}};
  model.parseInstructions({entry, entry});
  EXPECT_EQ(model.ekgInstructionsDataDictionary[vantaline::EKGInstructionType::correct].size(), 2u);
  // The key of the incorrect section must be there with an empty list, so the table can still show
  // that section's header.
  EXPECT_TRUE(
      model.ekgInstructionsDataDictionary[vantaline::EKGInstructionType::inCorrect].empty());
  platform::Dictionary broken = entry;
  // A text in place of the boolean: the parser must refuse it and not read it as true or false.
  broken.set("is_correct", "yes");
  EXPECT_THROW(model.parseInstructions({broken}), platform::Exception);
}

class ManualOpener : public vantaline::EKGVelmoDuetraDisclaimerCellDelegate {
 public:
  // The addresses are kept in the order they arrive, so a test can check both which manual was
  // opened and how often.
  std::vector<std::string> opened;
  void openInstructionManual(const std::string& address) override { opened.push_back(address); }
};

TEST_F(EcgRecordingScreensTest, IntroductionStepsAndTheDisclaimersManualLink) {
  startSignedIn("KVQDeviceTypeMobile");
  // The description of a step is a key of the string table and is translated when the model is
  // built. The picture's name is taken as it is.
  auto step = vantaline::EKGDeviceIntroductionMessageModel::fromStep(
      {{"image", "EKGIntroStep1"}, {"description", "def_begin_recording"}});
  EXPECT_EQ(step.introImage, "EKGIntroStep1");
  EXPECT_EQ(step.introDescription, vantaline::localized("def_begin_recording"));
  // A step without any entries gives empty texts instead of failing.
  EXPECT_EQ(vantaline::EKGDeviceIntroductionMessageModel::fromStep({}).introImage, "");
  auto cell = std::dynamic_pointer_cast<vantaline::PulsorMobileIntroductionCell>(
      platform::ui::Storyboard::nibNamed("PulsorMobileIntroductionCell")
          ->instantiateNib("PulsorMobileIntroductionCell", nullptr));
  ASSERT_TRUE(cell);
  cell->setIntroductionModel(step);
  EXPECT_EQ(cell->introductionDescription->text(), step.introDescription);
  EXPECT_TRUE(cell->introductionImage->image());
  // None is stored and leaves the row as it was.
  const auto shownPixels = cell->introductionImage->image()->pngData();
  ASSERT_TRUE(shownPixels);
  cell->setIntroductionModel(std::nullopt);
  EXPECT_FALSE(cell->introductionModel());
  EXPECT_EQ(cell->introductionDescription->text(), step.introDescription);
  ASSERT_TRUE(cell->introductionImage->image());
  auto keptPixels = cell->introductionImage->image()->pngData();
  ASSERT_TRUE(keptPixels);
  EXPECT_TRUE(*keptPixels == *shownPixels) << "the picture is kept";
  // A picture name no asset bears empties the image view.
  cell->setIntroductionModel(vantaline::EKGDeviceIntroductionMessageModel{"NoSuchAsset", "text"});
  EXPECT_EQ(cell->introductionDescription->text(), "text");
  EXPECT_FALSE(cell->introductionImage->image());

  auto disclaimer = std::dynamic_pointer_cast<vantaline::EKGVelmoDuetraDisclaimerCell>(
      platform::ui::Storyboard::nibNamed("EKGVelmoDuetraDisclaimerCell")
          ->instantiateNib("EKGVelmoDuetraDisclaimerCell", nullptr));
  ASSERT_TRUE(disclaimer);
  auto opener = std::make_shared<ManualOpener>();
  disclaimer->delegate = opener;
  vantaline::PulsorMobileViewModel model;
  model.instructionManualUrl = "https://example.org/manual";
  // The link is found by looking for the manual's title in the text, so the message has to contain
  // exactly the localized title.
  model.disclaimerMessage = "Read the " + vantaline::localized("help_instruction_manual");
  disclaimer->configure(model);
  disclaimer->userManualTapped();
  EXPECT_EQ(opener->opened, std::vector<std::string>{"https://example.org/manual"});
  // The same cell is configured again, as happens when a table reuses it. The address is still set
  // in the model, yet no link may be left from the earlier text.
  model.disclaimerMessage = "No manual named here";
  disclaimer->configure(model);
  disclaimer->userManualTapped();
  EXPECT_EQ(opener->opened.size(), 1u) << "a text without the manual's title has no link";
}

// The device intro's disclaimer ends with the manual's title, which is bold, and a tap on the
// title opens the device model's manual.
TEST_F(EcgRecordingScreensTest, TheDisclaimerEndsWithTheManualItLinks) {
  startSignedIn("KVQDeviceTypeTessaroOne");
  // Makes https an address the app can open, so the tap below ends up in the list of opened
  // addresses.
  platform::ui::Application::shared().setOpenableSchemes({"https"});
  auto intro = showDeviceIntro(app(), false);
  ASSERT_TRUE(intro);
  ASSERT_EQ(intro->introTableView->numberOfSections(), 3) << "the disclaimer is shown";
  // The disclaimer is the single row of the last section, index 2, which is there because no
  // recording of this monitor has been stored yet.
  auto cell = std::dynamic_pointer_cast<vantaline::EKGVelmoDuetraDisclaimerCell>(
      intro->introTableView->cellForRow({2, 0}));
  ASSERT_TRUE(cell);
  auto label = cell->disclamerLabel;
  const std::string title = vantaline::localized("help_instruction_manual");
  const std::string text = label->text();
  // Strictly longer, so there is some text before the title, and the subtraction on the next line
  // cannot wrap below zero.
  ASSERT_GT(text.size(), title.size());
  EXPECT_EQ(text.substr(text.size() - title.size()), title) << text;
  const auto runs = label->attributedText().runs();
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(runs.back().text, title);
  EXPECT_EQ(runs.back().attributes.font->name(), "Lato-Bold");

  // A finger on the title opens the manual.
  const platform::ui::TextRange link{text.size() - title.size(), title.size()};
  // This recognizer serves to ask the label's hit test where the title lies; it does not deliver
  // the tap. The position of the title depends on line breaks, so it is searched for instead of
  // being worked out.
  platform::ui::TapGestureRecognizer probe;
  probe.setView(label);
  std::optional<platform::ui::Point> onTitle;
  const auto bounds = label->bounds();
  // Tries points 2 apart, at 1, 3, 5 and so on, row by row, and both loops end at the first one
  // inside the title. Steps this small cannot miss a line of readable text.
  for (double y = 1; y < bounds.size.height && !onTitle; y += 2)
    for (double x = 1; x < bounds.size.width && !onTitle; x += 2) {
      // The recognizer takes its location in the window, so the label's point is converted with no
      // target view.
      probe.setLocation(label->convertPointTo(platform::ui::Point(x, y), nullptr));
      if (vantaline::tapInLabelTextRange(probe, *label, link))
        onTitle = platform::ui::Point(x, y);
    }
  ASSERT_TRUE(onTitle);
  // The real tap goes through the app at the point found, so the cell's own gesture handling and
  // its delegate are part of the check.
  ASSERT_TRUE(app().tapAt(label, *onTitle));
  EXPECT_EQ(platform::ui::Application::shared().openedURLs(),
            std::vector<std::string>{intro->selectDeviceElement.instructionManualUrl});
}

// Without a manual of its own the device intro links the combined monitor's manual of the
// region, filled in for the user's country and language.
TEST_F(EcgRecordingScreensTest, WithoutItsOwnManualTheIntroLinksTheRegionsCombinedMonitorManual) {
  startSignedIn("KVQDeviceTypeTessaroOne");
  auto intro = platform::ui::Storyboard::named("EKGRecording")
                   ->instantiate<vantaline::EKGVelmoDuetraIntroViewController>(
                       "EKGVelmoDuetraIntroViewController");
  ASSERT_TRUE(intro);
  intro->selectDeviceElement = *offered("KVQDeviceTypeTessaroOne");
  // Emptied before the scene is shown, because the view model picks its manual while the scene is
  // being set up.
  intro->selectDeviceElement.instructionManualUrl.clear();
  app().show(vantaline::BaseNavigationController::make(intro));
  app().settle();
  const std::string address = intro->viewModel->instructionManualUrl;
  const std::string expected = "https://www.tandry.example/manuals/us/en-us/combined-monitor.pdf";
  // Just the beginning is compared, since the address goes on with a timestamp that differs from
  // run to run. The country and the language appear in lower case in the path.
  EXPECT_EQ(address.substr(0, expected.size()), expected) << address;
  EXPECT_NE(address.find("?timestamp="), std::string::npos) << address;
}

class EcgInstructionsTabletTest : public EcgRecordingAppTest {
 protected:
  // Set in the constructor, which GoogleTest runs before SetUp prepares the app with this profile.
  EcgInstructionsTabletTest() { deviceProfile = "tablet"; }
};

TEST_F(EcgInstructionsTabletTest, OnATablet1024WideTheSidesTakeWhatIsLeftBeside67Percent) {
  startSignedIn("KVQDeviceTypeMobile");
  // Turned before the scene is created, so its side distances are worked out for the landscape
  // width.
  app().rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  auto instructions =
      platform::ui::Storyboard::named("EKGRecording")
          ->instantiate<vantaline::EKGInstructionViewController>("EKGInstructionViewController");
  ASSERT_TRUE(instructions);
  app().show(vantaline::BaseNavigationController::make(instructions));
  app().settle();
  ASSERT_EQ(instructions->spaceConstraints.size(), 2u);
  // The cards take 67 percent of the 1024 points and the two sides share the rest equally: 1024 ×
  // 0.33 = 337.92, and half of that is 168.96. The tolerance covers floating-point error alone, so
  // a value rounded to whole points would fail.
  for (const auto& constraint : instructions->spaceConstraints)
    EXPECT_NEAR(constraint->constant(), 168.96, 1e-9);
}

}  // namespace
}  // namespace apptest
