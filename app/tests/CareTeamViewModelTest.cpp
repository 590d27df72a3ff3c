// The care-team view model against the web-service stand-in: fetching and storing the team, the
// unsaved-changes test, the shared-vital toggle rules, the update body, deletion while the list is
// fetched again, and the requests without a network.
#include "data/CareTeamRecords.h"
#include "platform/foundation/Json.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/Storyboard.h"
#include "reports/CareTeamManager.h"
#include "reports/CareTeamViewModel.h"
#include "reports/ReportServices.h"
#include "tests/WebServiceTestSupport.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::CareTeamMember;
using vantaline::CareTeamViewModel;
using IndexPath = platform::ui::IndexPath;

// One shape serves both a member's shareInfo entry and a feature offered to the team. For
// features, enabled 0 marks a vital that is no longer offered.
Dictionary teamVital(const std::string& type, int64_t active, int64_t enabled = 1) {
  return Dictionary{{"active", Value(active)},
                    {"enabled", Value(enabled)},
                    {"title", Value(type + " title")},
                    {"type", Value(type)}};
}

Dictionary teamMember(const std::string& id,
                      const std::string& status,
                      const std::string& frequency,
                      Array shareInfo) {
  return Dictionary{{"careGiverEmail", Value(id + "@care.example")},
                    {"careGiverId", Value(id)},
                    {"name", Value("Dr " + id)},
                    {"status", Value(status)},
                    {"frequency", Value(frequency)},
                    {"shareInfo", Value(shareInfo)}};
}

// Fixture that signs in and makes a new model for each test. Its helpers turn the model's
// callback-style requests into plain calls by driving the virtual clock until the answer is in.
class CareTeamViewModelTest : public WebServiceTest {
 protected:
  void SetUp() override {
    WebServiceTest::SetUp();
    signInWithTokens();
    // The two frequency titles as the app's string table gives them.
    platform::ui::Storyboard::setLocalizer([](const std::string& key) -> std::string {
      if (key == "weekly_history_label")
        return "weekly";
      if (key == "subscription_monthly")
        return "monthly";
      // Other keys come back unchanged, so a text with no entry here shows up in a check as its
      // own key.
      return key;
    });
    model_ = std::make_shared<CareTeamViewModel>();
  }
  // The reachability status and the localizer are set through static functions and would outlive
  // this test, so both are put back. The model is released while the base environment still
  // stands.
  void TearDown() override {
    platform::net::NetworkReachabilityManager::setTestingStatus(std::nullopt);
    platform::ui::Storyboard::setLocalizer(nullptr);
    model_.reset();
    WebServiceTest::TearDown();
  }

  // By default two vitals are offered and both are enabled, so a test that passes no features runs
  // with none switched off.
  void setTeam(Array members,
               Array features = {Value(teamVital("BP", 1)), Value(teamVital("ECG", 1))}) {
    standIn().setCareTeam(kEmail, std::move(members), std::move(features));
  }
  // Runs the operation until its completion came; the answer.
  Dictionary run(const std::function<void(vantaline::ResponseCompletion)>& operation) {
    // The 120 seconds pass on the virtual clock. If no answer comes, the expectation fails and a
    // dictionary without "success" or "errorCode" is returned, so the caller's own checks fail too
    // instead of reading an empty optional.
    std::optional<Dictionary> answer;
    operation([&](const Dictionary& response) { answer = response; });
    EXPECT_TRUE(vclock().runUntil([&] { return answer.has_value(); }, 120.0));
    return answer.value_or(Dictionary{{"no", "answer"}});
  }
  // A fetch has two steps: fetchMembers gets the response, and finishFetch takes it into the model
  // before calling done. Waiting for the second step means the lists can be checked as soon as
  // this returns.
  Dictionary load() {
    return run([&](vantaline::ResponseCompletion done) {
      model_->fetchMembers(
          [this, done](const Dictionary& response) { model_->finishFetch(response, done); });
    });
  }
  // Keeps the list's order, so comparing the result checks the order of the members as well as
  // which ones are there.
  std::vector<std::string> ids(const std::vector<CareTeamMember>& list) const {
    std::vector<std::string> out;
    for (const auto& m : list)
      out.push_back(m.careGiverId());
    return out;
  }
  // Counts requests by exact path among the journal's entries, so a test that calls clearJournal
  // first counts from that point on.
  size_t sent(const std::string& path) {
    size_t count = 0;
    for (const auto& entry : standIn().journal())
      count += entry.path == path ? 1 : 0;
    return count;
  }

  std::shared_ptr<CareTeamViewModel> model_;
};

TEST_F(CareTeamViewModelTest, AFetchStoresTheTeamAndAnswersWithoutItKeepTheStoredOne) {
  setTeam({Value(teamMember("c-1", "ACCEPTED", "WEEKLY", {Value(teamVital("BP", 1))})),
           Value(teamMember("c-2", "PENDING", "MONTHLY", {}))});
  EXPECT_EQ(load()["success"], Value(true));
  EXPECT_EQ(ids(model_->newMemberList), (std::vector<std::string>{"c-1", "c-2"}));
  EXPECT_EQ(ids(CareTeamMember::fetchAll()), (std::vector<std::string>{"c-1", "c-2"}));
  // The service sent "WEEKLY" and "MONTHLY". The model holds the localized titles instead, in the
  // same order as the members.
  EXPECT_EQ(model_->frequencyArray, (std::vector<std::string>{"weekly", "monthly"}));
  EXPECT_EQ(vantaline::CareTeamSupportedFeature::fetchAll().size(), 2u);
  EXPECT_FALSE(model_->hasUnsavedChanges());
  EXPECT_TRUE(model_->hasApprovedMember());

  struct Case {
    const char* what;
    std::string body;
    std::vector<std::string> expected;
  };
  // Neither body may touch the stored team. The first carries a member "x" but no success key, so
  // "x" must appear neither in the list nor in the store.
  const std::vector<Case> cases = {
      {"no success key: nothing stored, the lists from the members",
       R"({"data":{"careGiver":[{"careGiverId":"x"}]}})",
       {"c-1", "c-2"}},
      {"a failure reads the stored team",
       R"({"success":false,"errorCode":"BUSY"})",
       {"c-1", "c-2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    standIn().addFault("/get-caregiver", sim::WebServiceStandIn::Fault::withBody(c.body));
    // Emptied first, so the ids expected below prove that the list was filled again and is not
    // just left over from the earlier fetch.
    model_->newMemberList.clear();
    load();
    EXPECT_EQ(ids(model_->newMemberList), c.expected);
    EXPECT_EQ(ids(CareTeamMember::fetchAll()), (std::vector<std::string>{"c-1", "c-2"}));
  }
  // A new screen's model after a failure shows the stored team too.
  model_ = std::make_shared<CareTeamViewModel>();
  // The new model has fetched nothing yet, so c-1 and c-2 can reach its list only from the store.
  standIn().addFault("/get-caregiver", sim::WebServiceStandIn::Fault::withErrorCode("BUSY"));
  load();
  EXPECT_EQ(ids(model_->newMemberList), (std::vector<std::string>{"c-1", "c-2"}));
  // A team emptied elsewhere empties the stored one: the members removed do not come back; the
  // features offered stay as they were when none is sent.
  standIn().addFault("/get-caregiver",
                     sim::WebServiceStandIn::Fault::withBody(
                         R"({"success":true,"data":{"careGiver":[],"supportedFeatures":[]}})"));
  load();
  EXPECT_TRUE(model_->newMemberList.empty());
  EXPECT_TRUE(CareTeamMember::fetchAll().empty());
  // The two lists are treated differently: the empty careGiver list replaced the stored members,
  // while the empty supportedFeatures list left the two stored features alone.
  EXPECT_EQ(vantaline::CareTeamSupportedFeature::fetchAll().size(), 2u);
}

TEST_F(CareTeamViewModelTest, UnsavedChangesFollowFrequenciesActiveVitalsAndNewMembers) {
  setTeam({Value(teamMember("c-1", "ACCEPTED", "WEEKLY",
                            {Value(teamVital("BP", 1)), Value(teamVital("ECG", 1))}))});
  load();
  EXPECT_FALSE(CareTeamViewModel().hasUnsavedChanges()) << "an empty list";
  // Only the case differs from the baseline: unchanged.
  EXPECT_TRUE(model_->setFrequency("WEEKLY", 0));
  EXPECT_FALSE(model_->hasUnsavedChanges());
  EXPECT_FALSE(model_->setFrequency("WEEKLY", 0)) << "the same title changes nothing";
  EXPECT_FALSE(model_->setFrequency("", 0));
  // The list has one member, so row 5 lies outside it. The call must return false and leave the
  // frequencies alone.
  EXPECT_FALSE(model_->setFrequency("Monthly", 5)) << "a stale row";
  EXPECT_TRUE(model_->setFrequency("Monthly", 0));
  EXPECT_TRUE(model_->hasUnsavedChanges());
  EXPECT_TRUE(model_->setFrequency("Weekly", 0));
  EXPECT_FALSE(model_->hasUnsavedChanges()) << "changed back";

  // Off and on again: the same active vitals.
  model_->toggleShareInfo({0, 0}, {0, 1});
  // The first index path picks the member by row and the second picks the vital, so this switched
  // off ECG for c-1.
  EXPECT_TRUE(model_->hasUnsavedChanges());
  model_->toggleShareInfo({0, 0}, {0, 1});
  EXPECT_FALSE(model_->hasUnsavedChanges());
  auto storedTeam = CareTeamMember::fetchAll();
  ASSERT_EQ(storedTeam.size(), 1u);
  ASSERT_EQ(storedTeam[0].shareInfo().size(), 2u);
  EXPECT_EQ(storedTeam[0].shareInfo()[1].active(), 1) << "nothing stored";

  // A member only in the working list.
  model_->newMemberList.push_back(
      CareTeamMember::fromDictionary(teamMember("c-9", "PENDING", "WEEKLY", {})));
  // The baseline is taken again after c-9 joined the working list, and the change must still be
  // reported. A fresh baseline must not hide a member who was added only there.
  model_->resetBaseline();
  EXPECT_TRUE(model_->hasUnsavedChanges());
}

TEST_F(CareTeamViewModelTest, AToggleNeverLeavesAMemberWithoutAVitalItCanReceive) {
  // l is the number of features with enabled 0, and g is the number of the member's active entries
  // before the toggle. Entry is the row that gets toggled.
  struct Case {
    const char* what;
    int64_t disabledFeatures;     // l
    std::vector<int64_t> active;  // the member's entries; g = the ones
    int entry;
    bool goesAhead;
  };
  // The rows that switch a vital off fit the rule g > l + 1. With l 1 and g 3, 3 > 2 lets it go
  // off; with l 1 and g 2, 2 > 2 fails and it stays on. Switching on is refused just for the vital
  // whose feature is disabled.
  const std::vector<Case> cases = {
      {"l 0, g 1: the last vital stays on", 0, {1, 0}, 0, false},
      {"l 0, g 1: another one goes on", 0, {1, 0}, 1, true},
      {"l 0, g 2: one goes off", 0, {1, 1}, 0, true},
      {"l 1, g 2: off is refused", 1, {1, 1, 0}, 0, false},
      {"l 1, g 2: on is refused too for a vital no longer offered", 1, {1, 1, 0}, 2, false},
      {"l 1, g 2: an offered vital switched off goes on again", 1, {1, 0, 1}, 1, true},
      {"l 1, g 1: off is refused", 1, {1, 0, 0}, 0, false},
      {"l 1, g 1: on goes ahead", 1, {1, 0, 0}, 1, true},
      {"l 1, g 3: off goes ahead", 1, {1, 1, 1}, 0, true},
  };
  const std::vector<std::string> types = {"BP", "ECG", "WT"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Array shareInfo, features;
    for (size_t i = 0; i < c.active.size(); ++i)
      shareInfo.push_back(Value(teamVital(types[i], c.active[i])));
    // Disabled features are taken from the end of the types. With disabledFeatures 1 the limit is
    // 3 - 1 = 2, so BP and ECG stay enabled and WT gets 0. All three are sent even when the member
    // has two entries.
    for (size_t i = 0; i < types.size(); ++i)
      features.push_back(
          Value(teamVital(types[i], 1, static_cast<int64_t>(i) < 3 - c.disabledFeatures ? 1 : 0)));
    setTeam({Value(teamMember("c-1", "ACCEPTED", "WEEKLY", shareInfo))}, features);
    load();
    const int64_t before = model_->newMemberList[0].shareInfo()[c.entry].active();
    model_->toggleShareInfo({0, 0}, {0, c.entry});
    // Compares the entry's state before and after, so one check covers switching on, switching off
    // and being refused.
    EXPECT_EQ(model_->newMemberList[0].shareInfo()[c.entry].active() != before, c.goesAhead);
    // This has an effect just in the rows where the toggle goes ahead: the member must then not
    // count as managed.
    EXPECT_FALSE(model_->newMemberList[0].isManaged() && c.goesAhead);
  }
  // Stale index paths do nothing.
  model_->toggleShareInfo({0, 4}, {0, 0});
  // Row 9 is past the member's vitals, as row 4 above is past the members and -1 below is
  // negative. Both index paths need a range check before the lists are read.
  model_->toggleShareInfo({0, 0}, {0, 9});
  model_->toggleShareInfo({0, -1}, {0, 0});
  EXPECT_EQ(model_->newMemberList.size(), 1u);
  // Without stored features l is 0.
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  ASSERT_TRUE(
      (*database)->writeSilently([&] { (*database)->removeAll("CareTeamSupportedFeature"); }));
  // With the table emptied the result is absent, so callers must handle that case before they
  // count disabled features.
  EXPECT_FALSE(model_->supportedFeatureDictionaries());
}

TEST_F(CareTeamViewModelTest, AnUpdateSendsEveryMemberAsTheGoldenBodyAndFetchesAgain) {
  setTeam({Value(teamMember("c-1", "ACCEPTED", "WEEKLY",
                            {Value(teamVital("BP", 1)), Value(teamVital("ECG", 0))})),
           Value(teamMember("c-2", "DECLINED", "MONTHLY", {}))});
  load();
  model_->setFrequency("Monthly", 0);
  // Drops the fetch made by load, so the two entries expected below are exactly the update and the
  // fetch that follows it.
  standIn().clearJournal();
  EXPECT_EQ(run([&](auto done) { model_->updateMembers(model_->newMemberList, done); })["success"],
            Value(true));
  const auto journal = standIn().journal();
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[0].path, "/update-caregiver");
  // The title "Monthly" goes out as "MONTHLY", status is left out, and the declined c-2 is sent as
  // well. Its empty shareInfo is sent as an empty array, not dropped.
  const char* golden = R"({"careGiverList":[
    {"app":"TDM","careGiverEmail":"c-1@care.example","name":"Dr c-1","careGiverId":"c-1",
     "shareInfo":[{"active":1,"enabled":1,"title":"BP title","type":"BP"},
                  {"active":0,"enabled":1,"title":"ECG title","type":"ECG"}],
     "frequency":"MONTHLY"},
    {"app":"TDM","careGiverEmail":"c-2@care.example","name":"Dr c-2","careGiverId":"c-2",
     "shareInfo":[],"frequency":"MONTHLY"}]})";
  // The golden text is parsed and serialized again, so its line breaks and spacing do not count in
  // the string comparison.
  EXPECT_EQ(journal[0].body, *platform::Json::serialize(*platform::Json::parse(golden)));
  EXPECT_EQ(journal[1].path, "/get-caregiver");
  EXPECT_EQ(model_->frequencyArray, (std::vector<std::string>{"monthly", "monthly"}));
  // The fetch after the update brought back the new frequency and set the baseline to it, so the
  // edit no longer counts as unsaved.
  EXPECT_FALSE(model_->hasUnsavedChanges());

  // A refused update changes nothing.
  model_->setFrequency("Weekly", 1);
  standIn().addFault("/update-caregiver",
                     sim::WebServiceStandIn::Fault::withErrorCode("CAREGIVER_NOT_FOUND"));
  EXPECT_EQ(
      run([&](auto done) { model_->updateMembers(model_->newMemberList, done); })["errorCode"],
      Value("CAREGIVER_NOT_FOUND"));
  // The edit of row 1 stays in the working list and the baseline is not moved, so the user can try
  // again.
  EXPECT_TRUE(model_->hasUnsavedChanges());
}

TEST_F(CareTeamViewModelTest, ADeleteWhoseListWasFetchedInFlightRemovesTheConfirmedMember) {
  setTeam({Value(teamMember("c-1", "ACCEPTED", "WEEKLY", {})),
           Value(teamMember("c-2", "ACCEPTED", "WEEKLY", {}))});
  load();
  standIn().addFault("/delete-caregiver", sim::WebServiceStandIn::Fault::held());
  std::optional<Dictionary> answer;
  model_->deleteMember(1, [&](const Dictionary& response) { answer = response; });
  standIn().waitForHeld(1);
  // Meanwhile the list is fetched again with a new member first: row 1 is now c-1.
  setTeam({Value(teamMember("c-0", "PENDING", "WEEKLY", {})),
           Value(teamMember("c-1", "ACCEPTED", "WEEKLY", {})),
           Value(teamMember("c-2", "ACCEPTED", "WEEKLY", {}))});
  load();
  EXPECT_EQ(ids(model_->newMemberList), (std::vector<std::string>{"c-0", "c-1", "c-2"}));
  // The fetch after the deletion fails: the team stored by the deletion is what the list shows.
  standIn().addFault("/get-caregiver", sim::WebServiceStandIn::Fault::withErrorCode("BUSY"));
  // The BUSY fault is added after the load above, so that load is not the one it hits, and before
  // the release, because the deletion's answer sets off the next fetch.
  standIn().releaseHeld();
  ASSERT_TRUE(vclock().runUntil([&] { return answer.has_value(); }, 120.0));
  // The caller gets the answer of the fetch that follows, not that of the deletion. An error here
  // therefore does not mean that the member is still there.
  EXPECT_EQ((*answer)["errorCode"], Value("BUSY"));
  // c-2 is gone although row 1 held c-1 by the time the answer came. The member has to be
  // remembered by id when deleteMember is called; removing by row would have dropped c-1.
  EXPECT_EQ(ids(model_->newMemberList), (std::vector<std::string>{"c-0", "c-1"}));
  EXPECT_EQ(ids(CareTeamMember::fetchAll()), (std::vector<std::string>{"c-0", "c-1"}));
  const auto journal = standIn().journal();
  auto deletion = std::find_if(journal.begin(), journal.end(),
                               [](const auto& e) { return e.path == "/delete-caregiver"; });
  // Stops the test here if no deletion was sent, since the iterator is read right below.
  ASSERT_NE(deletion, journal.end());
  EXPECT_EQ(deletion->method, "DELETE");
  EXPECT_EQ(platform::Json::parse(deletion->body).value_or(Value()),
            Value(Dictionary{{"careGiverId", "c-2"}}));

  // A row outside the list sends nothing; a refused delete keeps the list.
  standIn().clearJournal();
  bool called = false;
  // The completion is never called for a row outside the list, so this cannot go through run,
  // which would wait out its limit and fail. The clock runs 5 seconds to give a wrongly sent
  // request time to show up.
  model_->deleteMember(7, [&](const Dictionary&) { called = true; });
  vclock().runFor(5.0);
  EXPECT_FALSE(called);
  EXPECT_EQ(sent("/delete-caregiver"), 0u);
  standIn().addFault("/delete-caregiver", sim::WebServiceStandIn::Fault::withErrorCode("BUSY"));
  run([&](auto done) { model_->deleteMember(0, done); });
  EXPECT_EQ(ids(model_->newMemberList), (std::vector<std::string>{"c-0", "c-1"}));
}

TEST_F(CareTeamViewModelTest, WithoutANetworkEveryRequestAnswersAtOnceAndNothingIsSent) {
  using T = vantaline::CareTeamRequestType;
  platform::net::NetworkReachabilityManager::setTestingStatus(
      platform::net::NetworkReachabilityManager::Status::notReachable);
  // Covers adding, fetching, updating, deleting and sending a report. The requests go straight to
  // ReportServices, so the answers checked below do not depend on the model.
  const std::vector<T> requests = {T(T::Case::addMember, Dictionary{{"careGiverList", Array{}}}),
                                   T::getMember("en-US"), T(T::Case::updateMember, Dictionary{}),
                                   T(T::Case::deleteMember, Dictionary{{"careGiverId", "c"}}),
                                   T(T::Case::sendReport, Dictionary{})};
  // The signed-in round has to come first: the second round removes the userLoggedIn file, and
  // nothing here puts it back.
  for (const bool signedIn : {true, false}) {
    SCOPED_TRACE(signedIn ? "signed in" : "signed out");
    platform::UserDefaults::standard()->setBool(signedIn, "isUserLoggedIn");
    if (!signedIn)
      std::filesystem::remove(platform::Sandbox::documents() / "userLoggedIn");
    for (const auto& request : requests) {
      auto answer = run([&](auto done) {
        vantaline::ReportServices::shared()->performCareTeamRequest(request, done);
      });
      EXPECT_EQ(answer["success"], Value(false));
      EXPECT_EQ(answer["errorCode"], Value(signedIn ? "NO_INTERNET_CONNECTION"
                                                    : "NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER"));
    }
  }
  // The journal and count are not cleared in this test, so the zero covers both rounds.
  EXPECT_EQ(standIn().requestCount(), 0u);

  // The screen's own offline text is the signed-out one, and the stored team is read.
  write(
      "ErrorCodes.plist",
      R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)"
      R"(<key>NO_INTERNET_CONNECTION</key><string>def_ok</string>)"
      R"(<key>NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER</key><string>def_something_went_wrong</string>)"
      R"(</dict></plist>)");
  // The model has not fetched in this test, so a member that turns up in its list can only come
  // from this stored team.
  std::vector<CareTeamMember> team{
      CareTeamMember::fromDictionary(teamMember("c-1", "PENDING", "WEEKLY", {}))};
  ASSERT_TRUE(CareTeamMember::replaceAll(team));
  // The two error codes map to different texts in the plist, so this result shows which code was
  // looked up.
  EXPECT_EQ(model_->offlineMessage(true), vantaline::localized("def_something_went_wrong"));
  // With true the message comes back and members stays empty; with false, below, the stored team
  // is read into members as well.
  EXPECT_TRUE(model_->members.empty());
  EXPECT_TRUE(model_->offlineMessage(false));
  EXPECT_EQ(ids(model_->members), (std::vector<std::string>{"c-1"}));
  platform::net::NetworkReachabilityManager::setTestingStatus(
      platform::net::NetworkReachabilityManager::Status::reachableViaEthernetOrWiFi);
  // Once the network is reachable there is no message, so callers can use the result itself as the
  // test for being offline.
  EXPECT_FALSE(model_->offlineMessage(false));
}

}  // namespace
}  // namespace apptest
