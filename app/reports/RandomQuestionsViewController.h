// RandomQuestionsViewController: the follow-up screen that asks one optional questionnaire
// question left unanswered (storyboard "PremiumReport"; the presenting screen sets viewType and
// randonQuestionDelegate before pushing it). The user picks an answer (family status, education,
// job description with its typed text) or ticks chronic diseases, then taps Done, which uploads
// the questionnaire with the answer and stores it once accepted, or Skip; either way the screen
// closes. Done stays disabled until there is an answer. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "reports/RandomQuestionsViewModel.h"
#include "screen/BaseViewController.h"
#include "ui/CustomDropDownPickerView.h"

namespace platform::ui {
class Button;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class RandomAnswerListCell;

// The presenting report-period screen: its button state is reset when this screen closes.
class RandomQuestionsViewDelegate {
 public:
  virtual ~RandomQuestionsViewDelegate() = default;
  virtual void setButtonClickedValue(const std::string& value) = 0;
};

class RandomQuestionsViewController : public BaseViewController,
                                      public platform::ui::TableViewDataSource,
                                      public platform::ui::TableViewDelegate,
                                      public platform::ui::TextFieldDelegate,
                                      public CustomDropDownPickerViewDelegate,
                                      public RandomQuestionsViewModelDelegate {
 public:
  static constexpr int jobDescriptionTextTag = 9000;
  static constexpr double disabledDoneAlpha = 0.5;

  RandomQuestionsViewController();

  std::shared_ptr<platform::ui::Button> doneButton;
  std::shared_ptr<platform::ui::Button> skipButton;
  double customSelectionViewHeight = 280;
  std::shared_ptr<platform::ui::TableView> rendomQuestionsTableView;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  int viewType = 0;
  std::shared_ptr<RandomQuestionsViewModel> viewModel =
      std::make_shared<RandomQuestionsViewModel>();
  int selectedFamilyStatusIndex = 0;
  int selectedLevelOfEducationIndex = 0;
  std::weak_ptr<RandomQuestionsViewDelegate> randonQuestionDelegate;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void skipButtonClicked();
  void doneButtonClicked();

  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath path) override;
  double heightForRowAt(platform::ui::TableView& table, platform::ui::IndexPath path) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& table,
                                                             int section) override;
  double heightForHeaderInSection(platform::ui::TableView& table, int section) override;

  void pickerView(CustomDropDownPickerView&, const std::string& value, int pickerType) override;
  bool textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                         platform::ui::TextRange range,
                                         const std::string& replacement) override;
  bool textFieldShouldReturn(platform::ui::TextField& field) override;
  void didReceiveUploadResponse(const platform::Dictionary& response) override;

  // The picker of the question's options, with the picker type and the row it starts on.
  void showDropDownPicker(const std::vector<std::string>& options,
                          int pickerType,
                          int selectedIndex);

 private:
  std::shared_ptr<RandomQuestionsViewController> self();
  platform::Dictionary question() const;
  // The question's options as texts; none when they are missing or hold anything else.
  std::optional<std::vector<std::string>> textOptions() const;
  // The "title" of option `at` of the chronic-disease question; none when there is no such text.
  std::optional<std::string> optionTitle(int at) const;
  void setDoneEnabled(bool enabled);
  void toggle(RandomAnswerListCell& cell, int row);
  void close();
};

}  // namespace vantaline
