// Two phones signed into one account at the web-service stand-in, the app started on each as
// `vantaline` starts it (one phone after the other: the second starts on an empty sandbox), for
// the questionnaire of the health report. Its answers travel inside the profile upload and are
// stored once the web service accepts them: the first phone answers the mandatory step and the
// optional one (the typed conditions, complaints, job and oncology description among them), the
// stand-in's profile holds them and the second phone holds them field by field. Answers given
// later on the second phone, and then again on the first, each reach the other phone.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/PremiumReportMandatoryFieldViewController.h"
#include "data/UserProfile.h"
#include "data/UserQuestionnaire.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Value.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "reports/NonMandatoryCells.h"
#include "reports/PremiumReportMandatoryFieldViewModel.h"
#include "reports/PremiumReportNonMandatoryFieldViewController.h"
#include "reports/PremiumReportNonMandatoryFieldViewModel.h"
#include "reports/QuestionnaireAnswerCells.h"
#include "reports/QuestionnaireUpload.h"
#include "reports/RandomQuestionsViewModel.h"
#include "screen/BaseNavigationController.h"
#include "sync/SynchronizationManager.h"
#include "tests/BloodPressureDashboardTestSupport.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "user/UserProfileManager.h"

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
  // The questionnaire the last profile upload carried.
  Dictionary sentAnswers() const {
    Dictionary sent;
    for (const auto& entry : standIn_->journal())
      if (entry.method == "POST" && entry.path == "/user")
        if (auto body = platform::Json::parse(entry.body))
          if (const Dictionary* answers = (*body)["questionnaire"].asDictionary())
            sent = *answers;
    return sent;
  }
  // Scrolls until the header (or footer) of the section is wholly in sight.
  std::shared_ptr<platform::ui::View> bring(platform::ui::TableView& list,
                                            int section,
                                            bool footer = false) {
    const double visible = list.bounds().size.height;
    const double end = std::max(0.0, list.contentSize().height - visible);
    for (double y = 0;; y = std::min(end, y + 60)) {
      list.setContentOffset({0, y}, false);
      app().settle();
      auto view = footer ? list.footerViewForSection(section) : list.headerViewForSection(section);
      if (view && view->frame().origin.y >= y - 0.5 &&
          view->frame().origin.y + view->frame().size.height <= y + visible + 0.5)
        return view;
      if (y >= end)
        return footer ? nullptr : view;
    }
  }
  template <class Cell>
  std::shared_ptr<Cell> rowOf(platform::ui::TableView& list, int section, int row) {
    list.scrollToRow({section, row}, platform::ui::TableViewScrollPosition::middle, false);
    app().settle();
    return std::dynamic_pointer_cast<Cell>(list.cellForRow({section, row}));
  }
  static bool showsImage(const platform::ui::Button& button, const std::string& image) {
    auto shown = button.imageForState(platform::ui::ControlState::normal);
    auto expected = platform::ui::imageNamed(image);
    return shown && expected && shown->pngData() && *shown->pngData() == *expected->pngData();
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

// Passing the mandatory step again keeps the optional answers stored before: its upload carries
// them, the phone keeps them, the optional step that follows shows them and sends them on, and
// the other phone holds them.
TEST_F(TwoPhoneQuestionnaireRoadTest, PassingTheMandatoryStepAgainKeepsTheOptionalAnswers) {
  using Mandatory = vantaline::PremiumReportMandatoryFieldViewController;
  using Optional = vantaline::PremiumReportNonMandatoryFieldViewController;
  launch("US", true);
  {
    auto profile = vantaline::UserProfile::fetch(kEmail);
    ASSERT_TRUE(profile);
    vantaline::UserProfile whole(profile->detachedCopy());
    whole.setGender("female");
    whole.setDateOfBirth("19800101");
    whole.setHeight("170");
    whole.setWeight("65");
    whole.setHeightUnit("cms");
    whole.setWeightUnit("kg");
    storeRecord(whole);
  }
  answerTheMandatoryStep();
  // The optional answers as the optional step stores them: the shown texts of the choices, the
  // typed job, a ticked disease and the described one, a typed condition and a complaint.
  const std::string married = vantaline::localized("questionnaire_family_status_married");
  const std::string university = vantaline::localized("questionnaire_education_university");
  {
    vantaline::PremiumReportNonMandatoryFieldViewModel model;
    model.familyStatusValue = married;
    model.levelOfEducationValue = university;
    model.jobDescriptionValue = vantaline::localized("questionnaire_job_other");
    model.jobDescriptionTextValue = "Lighthouse keeper";
    model.diseasesArray =
        std::vector<std::string>{"questionnaire_chronic_kidney", "questionnaire_oncology_label"};
    model.oncologyDescription = "left lung";
    model.otherDiseasesArray = std::vector<std::string>{"Tinnitus"};
    model.otherDiseasesComplaintsArray = std::vector<std::string>{"Cold hands"};
    const Dictionary mandatory =
        vantaline::PremiumReportNonMandatoryFieldViewModel::storedMandatoryAnswers();
    upload(model.answers(mandatory, true),
           [&](const Dictionary& answer) { model.handleUploadResponse(answer, mandatory); });
  }
  const auto first = storedAnswers();
  ASSERT_TRUE(first);
  ASSERT_EQ(first->get("familyStatus"), Value(married));

  // The mandatory step once more, changing nothing: Next.
  auto mandatory = std::dynamic_pointer_cast<Mandatory>(
      platform::ui::Storyboard::named("PremiumReport")
          ->instantiateViewController("PremiumReportMandatoryFieldViewController"));
  ASSERT_TRUE(mandatory);
  auto navigation = std::make_shared<vantaline::BaseNavigationController>();
  navigation->setViewControllers({mandatory}, false);
  delegate_->window()->setRootViewController(navigation);
  settleRunLoop(app(), 2);
  auto next = std::dynamic_pointer_cast<vantaline::MandatoryNextButtonTableViewCell>(
      bring(*mandatory->premiumReportMandatoryQuestion, Mandatory::end, true));
  ASSERT_TRUE(next && next->nextButton);
  ASSERT_TRUE(next->nextButton->isEnabled());
  standIn_->clearJournal();
  ASSERT_TRUE(app().tap(next->nextButton));
  settleRunLoop(app(), 3);
  EXPECT_EQ(sentAnswers(), *first) << "the upload carries every stored answer";
  EXPECT_EQ(storedAnswers(), first) << "and the phone keeps them";

  // The optional step shows the stored answers.
  auto optional = std::dynamic_pointer_cast<Optional>(navigation->topViewController());
  ASSERT_TRUE(optional);
  auto& list = *optional->nonMandatoryQuestionTableView;
  auto shownChoice = [&](int section) {
    auto header =
        std::dynamic_pointer_cast<vantaline::NonMandatoryDropDownCell>(bring(list, section));
    return header && header->valueLabel ? header->valueLabel->text() : std::string("?");
  };
  EXPECT_EQ(shownChoice(Optional::familyStatus), married);
  EXPECT_EQ(shownChoice(Optional::education), university);
  EXPECT_EQ(shownChoice(Optional::jobDescription), vantaline::localized("questionnaire_job_other"));
  auto job = rowOf<vantaline::JobDescriptionTextFieldCell>(list, Optional::jobDescription, 0);
  ASSERT_TRUE(job && job->jobDescriptionTextField) << "the typed job's row";
  EXPECT_EQ(job->jobDescriptionTextField->text(), "Lighthouse keeper");
  auto kidney =
      rowOf<vantaline::DiseasesSelectionWithoutTextCell>(list, Optional::chronicDiseases, 1);
  ASSERT_TRUE(kidney && kidney->selectedButton);
  EXPECT_TRUE(showsImage(*kidney->selectedButton, "CheckboxSelected"));
  auto lung =
      rowOf<vantaline::DiseasesSelectionWithoutTextCell>(list, Optional::chronicDiseases, 2);
  ASSERT_TRUE(lung && lung->selectedButton);
  EXPECT_TRUE(showsImage(*lung->selectedButton, "CheckboxDeselected"));
  auto oncology =
      rowOf<vantaline::DiseasesSelectionWithTextCell>(list, Optional::chronicDiseases, 4);
  ASSERT_TRUE(oncology && oncology->selectedButton && oncology->pleaseDescribeTextField);
  EXPECT_TRUE(showsImage(*oncology->selectedButton, "CheckboxSelected"));
  EXPECT_EQ(oncology->pleaseDescribeTextField->text(), "left lung");
  ASSERT_EQ(list.numberOfRowsInSection(Optional::otherConditions), 1);
  auto condition =
      rowOf<vantaline::DiseasesSelectionWithoutTextCell>(list, Optional::otherConditions, 0);
  ASSERT_TRUE(condition && condition->titleLabel);
  EXPECT_EQ(condition->titleLabel->text(), "Tinnitus");
  ASSERT_EQ(list.numberOfRowsInSection(Optional::otherComplaints), 1);
  auto complaint =
      rowOf<vantaline::DiseasesSelectionWithoutTextCell>(list, Optional::otherComplaints, 0);
  ASSERT_TRUE(complaint && complaint->titleLabel);
  EXPECT_EQ(complaint->titleLabel->text(), "Cold hands");
  list.setContentOffset({0, 0}, false);
  app().settle();
  ASSERT_TRUE(platform::ui::snapshot(platform::testing::fixturesFolder().parent_path() / "gallery" /
                                     "TwoPhoneQuestionnaire-OptionalStepAgain.png"));

  // Its Next sends them on unchanged, and the other phone holds them.
  auto optionalNext = std::dynamic_pointer_cast<vantaline::NonMandatoryButtonTableViewCell>(
      bring(list, Optional::otherComplaints, true));
  ASSERT_TRUE(optionalNext && optionalNext->nextButton);
  standIn_->clearJournal();
  ASSERT_TRUE(app().tap(optionalNext->nextButton));
  settleRunLoop(app(), 3);
  // (The optional step sends a listed disease by its shown text, where the phone keeps its key.)
  const auto shown = [](const std::optional<Dictionary>& answers) {
    if (!answers)
      return Dictionary();
    Dictionary out = *answers;
    Dictionary chronic;
    if (const Dictionary* sent = answers->get("chronicDisease").asDictionary())
      for (const auto& [key, value] : *sent)
        chronic.set(vantaline::localized(key), value);
    out.set("chronicDisease", std::move(chronic));
    return out;
  };
  EXPECT_EQ(shown(sentAnswers()), shown(first));
  EXPECT_EQ(shown(storedAnswers()), shown(first));
  EXPECT_EQ(shown(cloudAnswers()), shown(first));

  startOnANewPhone(kNow + 3600);
  signInOnTheStartedApp();
  settleRunLoop(app(), 10);
  EXPECT_EQ(shown(storedAnswers()), shown(first)) << "the second phone holds every answer";
}

}  // namespace
}  // namespace apptest::twophonequestionnaire
