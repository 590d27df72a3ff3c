// Two phones signed into one account at the web-service stand-in, the app started on each as
// `vantaline` starts it (one phone after the other: the second starts on an empty sandbox), for
// the profile and its settings: the personal details, the app settings, the measurement time
// windows and the watch settings; and the screens that upload the profile themselves (the
// questionnaire, the terms and the study policy, the older app's history choice, the partner
// sharing). What the first phone saves goes up with its profile upload,
// the stand-in's profile holds it and the second phone holds it section by section, field by
// field. A section changed on the second phone while its upload is refused stays when the other
// phone's changes of other sections come down, and those are stored too; the cloud then holds
// both.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "account/AccountSettingsViewModel.h"
#include "account/PilotStudyViewController.h"
#include "account/TermsAndConditionsViewController.h"
#include "account/UserAccount.h"
#include "data/UserAppSettings.h"
#include "data/UserDataMigrate.h"
#include "data/UserProfile.h"
#include "data/UserQuestionnaire.h"
#include "data/UserWatchSettings.h"
#include "devices/telehealth/ZLTShareDataViewController.h"
#include "migration/HistoryDataMigrateViewModel.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "reports/PremiumReportMandatoryFieldViewModel.h"
#include "reports/QuestionnaireUpload.h"
#include "sync/SynchronizationManager.h"
#include "tests/BloodPressureDashboardTestSupport.h"
#include "user/UserProfileManager.h"
#include "user/UserProfileWebForm.h"
#include "vitals/bloodpressure/UserTimePref.h"
#include "vitals/bloodpressure/dashboard/MorningEveningViewModel.h"

namespace apptest::twophoneprofile {
namespace {

using platform::Dictionary;
using platform::Value;

// The personal details the table compares: what the user types on the personal-details screen.
constexpr const char* kTwoPhonePersonalKeys[] = {"name",   "height", "heightPrefUnit",
                                                 "weight", "gender", "dateOfBirth"};
// Other fields of the profile's top level, by the screen that changes them.
const std::pair<const char*, std::vector<const char*>> kTwoPhoneProfileFields[] = {
    {"policies", {"tdPolicy", "studyPolicy", "state"}},
    {"older app's choice", {"tandrySync"}},
};
// The sections every phone of these tests holds once its profile went up.
constexpr const char* kTwoPhoneStoredSections[] = {"personal details", "appSettings",
                                                   "userTimePref", "watchSettings"};

class TwoPhoneProfileRoadTest : public BPDashboardAppTest {
 protected:
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    BPDashboardAppTest::TearDown();
  }

  // What this phone keeps of each section, in the form it uploads.
  static std::map<std::string, Dictionary> keptSections() {
    std::map<std::string, Dictionary> kept;
    if (auto form = vantaline::UserProfileWebForm::uploadDictionary(kEmail)) {
      Dictionary details;
      for (const char* key : kTwoPhonePersonalKeys)
        details.set(key, form->get(key));
      kept["personal details"] = details;
      for (const auto& [group, keys] : kTwoPhoneProfileFields) {
        Dictionary fields;
        for (const char* key : keys)
          fields.set(key, form->get(key));
        kept[group] = fields;
      }
    }
    if (auto settings = vantaline::UserAppSettings::toDictionary(kEmail))
      kept["appSettings"] = *settings;
    if (auto times = vantaline::UserTimePref::dictionary(kEmail))
      kept["userTimePref"] = *times;
    if (auto watch = vantaline::UserWatchSettings::toDictionary(kEmail))
      kept["watchSettings"] = *watch;
    if (auto answers = vantaline::UserQuestionnaire::uploadDictionary()) {
      // The answers as a questionnaire step sends them: an answer list left empty is not sent.
      Dictionary given;
      for (const auto& key : answers->keys()) {
        const Value answer = answers->get(key);
        const bool empty = (answer.asDictionary() && answer.asDictionary()->empty()) ||
                           (answer.asArray() && answer.asArray()->empty());
        if (!empty)
          given.set(key, answer);
      }
      kept["questionnaire"] = given;
    }
    platform::Array shared;
    for (const auto& code :
         vantaline::ZLTShareDataViewModel::makeFromStoredSettings().selectedVitalTypes())
      shared.emplace_back(code);
    if (!shared.empty())
      kept["partner sharing"] = Dictionary{{"pref", Value(shared)}};
    return kept;
  }
  // The stand-in's profile, section by section as keptSections() gives them.
  std::map<std::string, Dictionary> cloudSections() const {
    const Dictionary profile = standIn_->profile(kEmail);
    std::map<std::string, Dictionary> held;
    Dictionary details;
    for (const char* key : kTwoPhonePersonalKeys)
      details.set(key, profile.get(key));
    held["personal details"] = details;
    for (const auto& [group, keys] : kTwoPhoneProfileFields) {
      Dictionary fields;
      for (const char* key : keys)
        fields.set(key, profile.get(key));
      held[group] = fields;
    }
    for (const char* section : {"appSettings", "userTimePref", "watchSettings", "questionnaire"})
      if (const Dictionary* found = profile.get(section).asDictionary())
        held[section] = *found;
    if (const Dictionary* zlt = profile.get("partnerSettings")["zlt"].asDictionary())
      held["partner sharing"] = Dictionary{{"pref", zlt->get("pref")}};
    return held;
  }
  static void expectSameSections(const std::map<std::string, Dictionary>& got,
                                 const std::map<std::string, Dictionary>& want) {
    for (const auto& [section, fields] : want) {
      SCOPED_TRACE(section);
      auto found = got.find(section);
      ASSERT_NE(found, got.end()) << "the section is held";
      for (const auto& key : fields.keys()) {
        EXPECT_EQ(found->second.get(key), fields.get(key)) << key;
      }
    }
  }

  static void savePersonalDetails(const std::string& name, const std::string& height) {
    auto profile = vantaline::UserProfile::fetch(kEmail);
    ASSERT_TRUE(profile);
    vantaline::UserProfile changed(profile->detachedCopy());
    changed.setName(name);
    changed.setHeight(height);
    changed.setHeightUnit("cm");
    changed.setWeight("71.5");
    changed.setGender("female");
    changed.setDateOfBirth("1984-03-09");
    ASSERT_TRUE(vantaline::UserProfileManager::saveUserProfile(changed));
  }
  static void saveAppSettings(bool nightMode) {
    auto stored = vantaline::UserAppSettings::find(kEmail);
    vantaline::UserAppSettings settings =
        stored ? vantaline::UserAppSettings(stored->detachedCopy()) : vantaline::UserAppSettings();
    settings.setNightMode(nightMode);
    settings.setDailyReport(true);
    settings.setInsightsNotification(!nightMode);
    // As the settings screen saves them: waiting for upload.
    settings.setIsSynced(false);
    ASSERT_TRUE(vantaline::UserProfileManager::saveUserAppSettings(settings));
  }
  static void saveTimeWindows(int64_t morningStart, int64_t eveningStart) {
    auto stored = vantaline::UserTimePref::fetch(kEmail);
    vantaline::UserTimePref times =
        stored ? vantaline::UserTimePref(stored->detachedCopy()) : vantaline::UserTimePref();
    times.setMorningStartHours(morningStart);
    times.setMorningStartMinutes(30);
    times.setMorningEndHours(morningStart + 3);
    times.setMorningEndMinutes(0);
    times.setEveningStartHours(eveningStart);
    times.setEveningStartMinutes(15);
    times.setEveningEndHours(eveningStart + 3);
    times.setEveningEndMinutes(45);
    ASSERT_TRUE(vantaline::UserProfileManager::saveUserTimePref(times));
  }
  static void saveWatchSettings(int64_t sleepStart) {
    auto stored = vantaline::UserWatchSettings::find(kEmail);
    vantaline::UserWatchSettings settings =
        stored ? vantaline::UserWatchSettings(stored->detachedCopy())
               : vantaline::UserWatchSettings();
    settings.setIs24Hour(true);
    settings.setDistanceUnit(1);
    settings.setIsAutoSleep(false);
    settings.setSleepStartTime(sleepStart);
    settings.setSleepStopTime(6);
    ASSERT_TRUE(vantaline::UserProfileManager::saveUserWatchSettings(settings));
  }
  void syncProfile() {
    vantaline::SynchronizationManager::shared().syncProfile();
    settleRunLoop(app(), 10);
  }
};

TEST_F(TwoPhoneProfileRoadTest, TheProfileOfOnePhoneReachesTheOtherAndASectionWaitingThereStays) {
  launch("US", true);
  savePersonalDetails("Alex Morgan", "172");
  saveAppSettings(true);
  saveTimeWindows(6, 19);
  saveWatchSettings(23);
  syncProfile();
  ASSERT_FALSE(vantaline::UserProfileManager::hasUnsyncedUserData()) << "everything went up";
  const auto first = keptSections();

  for (const char* section : kTwoPhoneStoredSections)
    ASSERT_TRUE(first.count(section)) << section;
  EXPECT_EQ(first.at("personal details").get("name"), Value("Alex Morgan"));
  expectSameSections(cloudSections(), first);

  startOnANewPhone(kNow + 3600);
  signInOnTheStartedApp();
  settleRunLoop(app(), 10);
  expectSameSections(keptSections(), first);

  // Here the app settings change while the upload is refused; meanwhile the other phone changed
  // the personal details and the time windows.
  standIn_->addFault("/user", sim::WebServiceStandIn::Fault::withStatus(503));
  saveAppSettings(false);
  syncProfile();
  standIn_->clearFaults();
  ASSERT_TRUE(vantaline::UserProfileManager::hasUnsyncedUserData());
  const Dictionary mine = keptSections().at("appSettings");
  ASSERT_NE(Value(mine), Value(first.at("appSettings")));
  setWallTime(kNow + 7200);
  Dictionary theirTimes = first.at("userTimePref");
  theirTimes.set("morningStartHours", Value("5"));
  ASSERT_NE(Value(theirTimes), Value(first.at("userTimePref")));
  standIn_->updateProfile(kEmail, {{"name", Value("Alex Morgan-Reyes")},
                                   {"height", Value("173")},
                                   {"userTimePref", Value(theirTimes)}});
  syncProfile();

  auto kept = keptSections();
  SCOPED_TRACE("after the synchronisation");
  expectSameSections(kept, {{"appSettings", mine}});
  EXPECT_EQ(kept.at("personal details").get("name"), Value("Alex Morgan-Reyes"))
      << "the other phone's personal details are stored";
  EXPECT_EQ(kept.at("personal details").get("height"), Value("173"));
  expectSameSections(kept,
                     {{"userTimePref", theirTimes}, {"watchSettings", first.at("watchSettings")}});
  EXPECT_FALSE(vantaline::UserProfileManager::hasUnsyncedUserData()) << "what waited went up";
  // The cloud holds this phone's app settings and the other phone's changes.
  auto held = cloudSections();
  expectSameSections(held, {{"appSettings", mine},
                            {"userTimePref", theirTimes},
                            {"watchSettings", first.at("watchSettings")}});
  EXPECT_EQ(held.at("personal details").get("name"), Value("Alex Morgan-Reyes"));
  EXPECT_EQ(held.at("personal details").get("height"), Value("173"));
}

// Shows the screen in the key window, over a navigation controller of its own.
void twoPhoneProfileShow(const std::shared_ptr<platform::ui::ViewController>& screen) {
  auto window = platform::ui::Application::shared().keyWindow();
  ASSERT_TRUE(window);
  auto navigation = std::make_shared<platform::ui::NavigationController>();
  navigation->setViewControllers({screen}, false);
  window->setRootViewController(navigation);
}

// A screen that uploads the profile itself, after the user's change of one section there.
struct TwoPhoneProfileScreen {
  const char* name;
  // The section the change shows in (as keptSections() names it), and the change with its upload.
  const char* section;
  std::function<void()> changeAndUpload;
  friend void PrintTo(const TwoPhoneProfileScreen& screen, std::ostream* out) {
    *out << screen.name;
  }
};

std::vector<TwoPhoneProfileScreen> twoPhoneProfileScreens() {
  return {
      {"morning and evening windows", "userTimePref",
       [] {
         auto stored =
             vantaline::UserTimePref::fetch(vantaline::UserProfileManager::currentUserEmail());
         ASSERT_TRUE(stored);
         vantaline::UserTimePref times(stored->detachedCopy());
         times.setMorningStartHours(7);
         times.setEveningStartHours(20);
         ASSERT_TRUE(vantaline::MorningEveningViewModel().saveTimePreferences(times));
       }},
      {"account settings", "personal details",
       [] {
         auto model = vantaline::AccountSettingsViewModel::makeFromStoredProfile();
         model->nameText = "Alex Morgan-Lee";
         model->saveAccountSettings(nullptr);
       }},
      {"cloud uploads allowed", "personal details",
       [] {
         auto profile =
             vantaline::UserProfile::fetch(vantaline::UserProfileManager::currentUserEmail());
         ASSERT_TRUE(profile);
         vantaline::UserProfile changed(profile->detachedCopy());
         changed.setName("Alex Morgan-Lee");
         ASSERT_TRUE(vantaline::UserProfileManager::saveUserProfile(changed));
         vantaline::UserProfileManager::uploadProfile(nullptr);
       }},
      {"questionnaire", "questionnaire",
       [] {
         auto model = std::make_shared<vantaline::PremiumReportMandatoryFieldViewModel>();
         model->ethnicityValue = model->multipleEthnicitiesTitle;
         model->ethnicityTextValue = "Cornish and Breton";
         model->diseasesArray = Dictionary{{"hypertension", Value(int64_t{1})}};
         model->otherDiseasesArray = Dictionary{{"Raynaud's", Value(int64_t{1})}};
         model->isRecommendedBp = true;
         model->relativeDiseasesValue = "parents";
         vantaline::uploadQuestionnaireAnswers(
             model->answers(false, true), vantaline::questionnaireConsentFlag(),
             [model](const Dictionary& answer) { model->handleUploadResponse(answer, false); });
       }},
      {"terms accepted", "policies",
       [] {
         auto account = std::make_shared<vantaline::UserAccount>();
         account->email = vantaline::UserProfileManager::currentUserEmail();
         account->selectedCountry = "US";
         account->selectedState = "OR";
         auto terms = vantaline::TermsAndConditionsViewController::instantiate(
             true, account, vantaline::TermsAndConditionScreenFlow::signIn);
         twoPhoneProfileShow(terms);
         terms->proceedForSigin(false);
       }},
      {"study policy agreed", "policies",
       [] {
         auto pilot =
             platform::ui::Storyboard::named("Account")
                 ->instantiate<vantaline::PilotStudyViewController>("PilotStudyViewController");
         ASSERT_TRUE(pilot);
         pilot->studyPolicyForUserType = vantaline::PilotStudyViewController::existingUser;
         twoPhoneProfileShow(pilot);
         pilot->acceptForExistingUser();
       }},
      {"older app history choice", "older app's choice",
       [] {
         const vantaline::UserDataMigrate choice(
             Dictionary{{"history", Value(Dictionary{{"bp", Value(int64_t{1})},
                                                     {"activity", Value(int64_t{0})},
                                                     {"weight", Value(int64_t{1})}})}});
         vantaline::HistoryDataMigrateViewModel().saveChoice(choice, false, nullptr);
       }},
      {"partner sharing", "partner sharing",
       [] {
         auto model = std::make_shared<vantaline::ZLTShareDataViewModel>();
         model->setStatus(true, 101);
         model->setStatus(true, 107);
         model->saveSharingSettingsFromScreen(false, [model](const Dictionary&) {});
       }},
  };
}

class TwoPhoneProfileScreenRoadTest : public TwoPhoneProfileRoadTest,
                                      public ::testing::WithParamInterface<TwoPhoneProfileScreen> {
};

TEST_P(TwoPhoneProfileScreenRoadTest, AScreensUploadKeepsTheSectionTheOtherPhoneChanged) {
  const auto& screen = GetParam();
  launch("US", true);
  savePersonalDetails("Alex Morgan", "172");
  saveAppSettings(true);
  saveTimeWindows(6, 19);
  saveWatchSettings(23);
  syncProfile();
  const auto first = keptSections();
  for (const char* section : kTwoPhoneStoredSections)
    ASSERT_TRUE(first.count(section)) << section;

  startOnANewPhone(kNow + 3600);
  signInOnTheStartedApp();
  settleRunLoop(app(), 10);
  expectSameSections(keptSections(), first);

  // The other phone changes its app settings and syncs; this phone has not downloaded since.
  setWallTime(kNow + 5400);
  Dictionary theirs = first.at("appSettings");
  theirs.set("nightMode", Value(int64_t{theirs.get("nightMode").longLongValue() == 0 ? 1 : 0}));
  ASSERT_NE(Value(theirs), Value(first.at("appSettings")));
  standIn_->updateProfile(kEmail, {{"appSettings", Value(theirs)}});

  // Here the user changes another section on the screen, which uploads the profile.
  setWallTime(kNow + 7200);
  screen.changeAndUpload();
  settleRunLoop(app(), 10);
  const auto kept = keptSections();
  ASSERT_TRUE(kept.count(screen.section)) << "the change is stored here";
  const auto mine = kept.at(screen.section);
  const auto before = first.find(screen.section);
  ASSERT_TRUE(before == first.end() || Value(mine) != Value(before->second))
      << "the change is stored here";

  // The cloud holds this phone's change and the other phone's app settings; so does the phone.
  auto held = cloudSections();
  expectSameSections(held, {{screen.section, mine}, {"appSettings", theirs}});
  expectSameSections(keptSections(), {{"appSettings", theirs}});
}

INSTANTIATE_TEST_SUITE_P(Screens,
                         TwoPhoneProfileScreenRoadTest,
                         ::testing::ValuesIn(twoPhoneProfileScreens()),
                         [](const ::testing::TestParamInfo<TwoPhoneProfileScreen>& info) {
                           std::string name;
                           for (char c : std::string(info.param.name))
                             if (c != ' ')
                               name += c;
                           return name;
                         });

}  // namespace
}  // namespace apptest::twophoneprofile
