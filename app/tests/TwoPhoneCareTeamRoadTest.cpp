// Two phones signed into one account at the web-service stand-in, the app started on each as
// `vantaline` starts it (one phone after the other: the second starts on an empty sandbox), for
// the care team. Its changes go straight to the service (the add-member form, the care-team
// screen's save and delete, through their view models) and every fetch replaces the phone's copy:
// the first phone adds two members, changes one and removes the other; the stand-in holds the one
// kept, and so does the second phone, field by field. A removal made on the other phone, the last
// member's included, never comes back on this one: not after the next fetch, not offline, not
// among the report's recipients.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/CareTeamRecords.h"
#include "platform/foundation/Value.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/MessagePresenter.h"
#include "reports/AddCareTeamMemberViewModel.h"
#include "reports/CareTeamViewModel.h"
#include "reports/SelectRecipientsViewModel.h"
#include "tests/BloodPressureDashboardTestSupport.h"

namespace apptest::twophonecareteam {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

Dictionary twoPhoneCareFeature(const std::string& type, const std::string& title) {
  return Dictionary{{"active", Value(int64_t{1})},
                    {"enabled", Value(int64_t{1})},
                    {"title", Value(title)},
                    {"type", Value(type)}};
}

class TwoPhoneCareTeamRoadTest : public BPDashboardAppTest {
 protected:
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::net::NetworkReachabilityManager::setTestingStatus(std::nullopt);
    BPDashboardAppTest::TearDown();
  }

  // The care-team screen's model after its fetch.
  std::shared_ptr<vantaline::CareTeamViewModel> fetchedTeam() {
    auto model = std::make_shared<vantaline::CareTeamViewModel>();
    bool answered = false;
    model->fetchMembers([&, model](const Dictionary& answer) {
      model->finishFetch(answer, [&](const Dictionary&) { answered = true; });
    });
    settleRunLoop(app(), 10);
    EXPECT_TRUE(answered) << "the fetch answered";
    return model;
  }
  // The add-member form filled for the given people, weekly, every offered vital ticked.
  void addMembers(const std::vector<std::pair<std::string, std::string>>& people) {
    vantaline::AddCareTeamMemberViewModel form;
    std::vector<std::shared_ptr<vantaline::MemberInfo>> rows;
    for (const auto& [name, email] : people) {
      auto row = std::make_shared<vantaline::MemberInfo>();
      row->name = name;
      row->email = email;
      rows.push_back(row);
    }
    form.careTeamMembers = rows;
    form.reportFrequencyType = vantaline::ReportFrequency::weekly;
    ASSERT_TRUE(form.validateMembers());
    ASSERT_TRUE(form.isFinishEnabled());
    std::optional<Dictionary> answer;
    form.addMembers([&](const Dictionary& response) { answer = response; });
    settleRunLoop(app(), 10);
    ASSERT_TRUE(answer);
    ASSERT_EQ((*answer)["success"], Value(true));
  }
  // A stored member in the service's form, its shared vitals as dictionaries.
  static Dictionary memberFields(const vantaline::CareTeamMember& member) {
    return Dictionary{{"careGiverEmail", Value(member.emailAddress())},
                      {"careGiverId", Value(member.careGiverId())},
                      {"name", Value(member.name())},
                      {"status", Value(member.status())},
                      {"frequency", Value(member.frequency())},
                      {"shareInfo", Value(member.shareInfoDictionaries())}};
  }
  static std::vector<Dictionary> storedTeam() {
    std::vector<Dictionary> team;
    for (const auto& member : vantaline::CareTeamMember::fetchAll())
      team.push_back(memberFields(member));
    return team;
  }
  static std::vector<std::string> emails(const std::vector<vantaline::CareTeamMember>& members) {
    std::vector<std::string> found;
    for (const auto& member : members)
      found.push_back(member.emailAddress());
    return found;
  }
};

TEST_F(TwoPhoneCareTeamRoadTest, AMemberAddedChangedOrRemovedOnOnePhoneIsSoOnTheOtherForGood) {
  launch("US", true);
  standIn_->setCareTeam(kEmail, {},
                        {Value(twoPhoneCareFeature("BP", "Blood pressure")),
                         Value(twoPhoneCareFeature("WT", "Weight"))});
  ASSERT_TRUE(fetchedTeam()->newMemberList.empty());
  addMembers(
      {{"Dr Paula Reyes", "paula.reyes@clinic.example"}, {"Sam Okafor", "sam.okafor@example.org"}});

  // The first member's reports become monthly and leave weight out; the second member goes.
  auto team = fetchedTeam();
  ASSERT_EQ(emails(team->newMemberList),
            (std::vector<std::string>{"paula.reyes@clinic.example", "sam.okafor@example.org"}));
  const auto titles = vantaline::reportfrequency::localizedTitles();
  ASSERT_TRUE(team->setFrequency(titles.at(1), 0));
  const auto vitals = team->newMemberList[0].shareInfo();
  ASSERT_EQ(vitals.size(), 2u);
  ASSERT_EQ(vitals[1].type(), "WT");
  team->toggleShareInfo({0, 0}, {0, 1});
  ASSERT_TRUE(team->hasUnsavedChanges());
  std::optional<Dictionary> saved;
  team->updateMembers(team->newMemberList, [&](const Dictionary& answer) { saved = answer; });
  settleRunLoop(app(), 10);
  ASSERT_TRUE(saved);
  ASSERT_EQ((*saved)["success"], Value(true));
  std::optional<Dictionary> deleted;
  team->deleteMember(1, [&](const Dictionary& answer) { deleted = answer; });
  settleRunLoop(app(), 10);
  ASSERT_TRUE(deleted);
  ASSERT_EQ((*deleted)["success"], Value(true));

  // She accepts the invitation; the first phone's next fetch takes that.
  {
    auto accepted = *standIn_->careTeam(kEmail).at(0).asDictionary();
    accepted.set("status", Value("ACCEPTED"));
    standIn_->setCareTeam(kEmail, {Value(accepted)},
                          {Value(twoPhoneCareFeature("BP", "Blood pressure")),
                           Value(twoPhoneCareFeature("WT", "Weight"))});
  }
  fetchedTeam();
  const auto first = storedTeam();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].get("status"), Value(int64_t{1}));
  EXPECT_EQ(first[0].get("careGiverEmail"), Value("paula.reyes@clinic.example"));
  EXPECT_EQ(first[0].get("frequency"), Value(titles.at(1)));
  const Array expectedVitals{Value(Dictionary{{"active", Value(int64_t{1})},
                                              {"enabled", Value(int64_t{1})},
                                              {"title", Value("Blood pressure")},
                                              {"type", Value("BP")}}),
                             Value(Dictionary{{"active", Value(int64_t{0})},
                                              {"enabled", Value(int64_t{1})},
                                              {"title", Value("Weight")},
                                              {"type", Value("WT")}})};
  EXPECT_EQ(first[0].get("shareInfo"), Value(expectedVitals));
  // The stand-in holds the member kept, as changed.
  const auto held = standIn_->careTeam(kEmail);
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0]["careGiverEmail"], Value("paula.reyes@clinic.example"));
  EXPECT_EQ(held[0]["frequency"], Value("MONTHLY"));
  EXPECT_EQ(held[0]["shareInfo"], Value(expectedVitals));

  // The second phone's care team is the first phone's.
  startOnANewPhone(kNow + 3600);
  signInOnTheStartedApp();
  settleRunLoop(app(), 10);
  EXPECT_EQ(emails(fetchedTeam()->newMemberList),
            std::vector<std::string>{"paula.reyes@clinic.example"});
  EXPECT_EQ(storedTeam(), first);
  EXPECT_EQ(emails(vantaline::SelectRecipientsViewModel::approvedMembers()),
            std::vector<std::string>{"paula.reyes@clinic.example"});

  // The other phone removes the last member: this phone's next fetch, its offline list and its
  // report recipients no longer have her.
  standIn_->setCareTeam(kEmail, {},
                        {Value(twoPhoneCareFeature("BP", "Blood pressure")),
                         Value(twoPhoneCareFeature("WT", "Weight"))});
  EXPECT_TRUE(fetchedTeam()->newMemberList.empty());
  EXPECT_TRUE(storedTeam().empty()) << "the removed member is not kept";
  platform::net::NetworkReachabilityManager::setTestingStatus(
      platform::net::NetworkReachabilityManager::Status::notReachable);
  auto offline = std::make_shared<vantaline::CareTeamViewModel>();
  ASSERT_TRUE(offline->offlineMessage(false));
  EXPECT_TRUE(offline->members.empty()) << "the removed member came back offline";
  EXPECT_TRUE(vantaline::SelectRecipientsViewModel::approvedMembers().empty());
}

}  // namespace
}  // namespace apptest::twophonecareteam
