// Two phones signed into one account at the web-service stand-in, the app started on each as
// `vantaline` starts it (one phone after the other: the second starts on an empty sandbox), for
// the questionnaire of the health report. Its answers travel inside the profile upload and are
// stored once the web service accepts them: the first phone answers the mandatory step and the
// optional one (the typed conditions, complaints, job and oncology description among them), the
// stand-in's profile holds them and the second phone holds them field by field. Answers given
// later on the second phone, and then again on the first, each reach the other phone.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/UserQuestionnaire.h"
#include "platform/foundation/Value.h"
#include "platform/ui/MessagePresenter.h"
#include "reports/PremiumReportMandatoryFieldViewModel.h"
#include "reports/PremiumReportNonMandatoryFieldViewModel.h"
#include "reports/QuestionnaireUpload.h"
#include "reports/RandomQuestionsViewModel.h"
#include "sync/SynchronizationManager.h"
#include "tests/BloodPressureDashboardTestSupport.h"

namespace apptest::twophonequestionnaire {
namespace {

using platform::Dictionary;
using platform::Value;

class TwoPhoneQuestionnaireRoadTest : public BPDashboardAppTest {
 protected:
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    BPDashboardAppTest::TearDown();
  }

  // The stored questionnaire as the profile upload carries it; none without one.
  static std::optional<Dictionary> storedAnswers() {
    auto stored = vantaline::UserQuestionnaire::latest();
    if (!stored || !*stored)
      return std::nullopt;
    return (*stored)->uploadForm();
  }
  std::optional<Dictionary> cloudAnswers() const {
    const Dictionary* found = standIn_->profile(kEmail).get("questionnaire").asDictionary();
    return found ? std::optional<Dictionary>(*found) : std::nullopt;
  }
  // Sends the answers as the questionnaire screens do and hands the answer to the model.
  template <class Handle>
  void upload(const Dictionary& answers, Handle handle) {
    std::optional<Dictionary> answer;
    vantaline::uploadQuestionnaireAnswers(answers, vantaline::questionnaireConsentFlag(),
                                          [&](const Dictionary& response) { answer = response; });
    settleRunLoop(app(), 10);
    ASSERT_TRUE(answer) << "the upload answered";
    ASSERT_TRUE(vantaline::isSuccessfulQuestionnaireResponse(*answer));
    handle(*answer);
  }
  void answerTheMandatoryStep() {
    vantaline::PremiumReportMandatoryFieldViewModel model;
    model.ethnicityValue = model.multipleEthnicitiesTitle;
    model.ethnicityTextValue = "Cornish and Breton";
    model.diseasesArray = Dictionary{{"hypertension", Value(int64_t{1})}};
    model.otherDiseasesArray = Dictionary{{"Raynaud's", Value(int64_t{1})}};
    model.isRecommendedBp = true;
    model.relativeDiseasesValue = "parents";
    upload(model.answers(false, true),
           [&](const Dictionary& answer) { model.handleUploadResponse(answer, false); });
  }
  void answerTheOptionalStep() {
    vantaline::PremiumReportNonMandatoryFieldViewModel model;
    model.familyStatusValue = "married";
    model.levelOfEducationValue = "university";
    model.jobDescriptionValue = "Lighthouse keeper";
    model.diseasesArray = std::vector<std::string>{"diabetes", model.oncologyString};
    model.oncologyDescription = "left lung: in remission";
    model.otherDiseasesArray = std::vector<std::string>{"Tinnitus"};
    model.otherDiseasesComplaintsArray = std::vector<std::string>{"Cold hands", "Poor sleep"};
    const Dictionary mandatory =
        vantaline::PremiumReportNonMandatoryFieldViewModel::storedMandatoryAnswers();
    ASSERT_FALSE(mandatory.empty());
    upload(model.answers(mandatory, true),
           [&](const Dictionary& answer) { model.handleUploadResponse(answer, mandatory); });
  }
  // The follow-up question of the family status, answered.
  void answerTheFamilyStatus(const std::string& status) {
    auto model = std::make_shared<vantaline::RandomQuestionsViewModel>();
    model->familyStatusValue = status;
    model->uploadAnswers(1);
    settleRunLoop(app(), 10);
  }
  void syncProfile() {
    vantaline::SynchronizationManager::shared().syncProfile();
    settleRunLoop(app(), 10);
  }
};

TEST_F(TwoPhoneQuestionnaireRoadTest, TheAnswersOfOnePhoneReachTheOtherFieldByField) {
  launch("US", true);
  answerTheMandatoryStep();
  answerTheOptionalStep();
  const auto first = storedAnswers();
  ASSERT_TRUE(first) << "stored after the accepted upload";
  EXPECT_EQ(first->get("ethnicity"), Value("Cornish and Breton"));
  EXPECT_EQ(first->get("jobDescription"), Value("Lighthouse keeper"));
  EXPECT_EQ(first->get("otherHealthComplaints"),
            Value(platform::Array{Value("Cold hands"), Value("Poor sleep")}));
  const Dictionary* chronic = first->get("chronicDisease").asDictionary();
  ASSERT_TRUE(chronic);
  EXPECT_EQ(chronic->get("others"), Value(Dictionary{{"Tinnitus", Value(int64_t{1})}}));
  EXPECT_EQ(chronic->get(vantaline::questionnaireOncologyLabel()),
            Value(Dictionary{{"1", Value("left lung: in remission")}}));
  EXPECT_EQ(cloudAnswers(), first) << "the stand-in holds what the phone stored";

  startOnANewPhone(kNow + 3600);
  signInOnTheStartedApp();
  settleRunLoop(app(), 10);
  EXPECT_EQ(storedAnswers(), first) << "the second phone holds the first phone's answers";

  // Answered again here: the answers go up, and the first phone's later change comes down over
  // them.
  answerTheFamilyStatus("widowed");
  auto mine = storedAnswers();
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine->get("familyStatus"), Value("widowed"));
  EXPECT_EQ(cloudAnswers(), mine);
  Dictionary theirs = *mine;
  theirs.set("education", Value("doctorate"));
  standIn_->updateProfile(kEmail, {{"questionnaire", Value(theirs)}});
  setWallTime(kNow + 7200);
  syncProfile();
  EXPECT_EQ(storedAnswers(), theirs) << "the other phone's answers are shown and kept";
  // And the next upload from here carries them, not an older copy.
  answerTheFamilyStatus("married");
  theirs.set("familyStatus", Value("married"));
  EXPECT_EQ(storedAnswers(), theirs);
  EXPECT_EQ(cloudAnswers(), theirs);
}

}  // namespace
}  // namespace apptest::twophonequestionnaire
