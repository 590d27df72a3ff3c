// PremiumReportSelectDateViewController: the last screen of the extended report (storyboard
// "PremiumReport"). The user sets the period (typed or picked in the calendar) and has the report
// shown (at most 31 calendar days; past that the show button turns grey and takes no taps) or
// e-mailed (any period the view model allows); the answer is confirmed with a message that
// follows the user's notification setting. The bar button opens the report history. A returning
// user whose questionnaire still lacks optional answers is offered one of them, picked at random,
// on at most two appearances (the defaults "randomQuestions" and "randomQuestionsIndex"). Main
// thread only.
#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"
#include "reports/PremiumReportCells.h"
#include "reports/PremiumReportViewModel.h"
#include "reports/RandomQuestionsViewController.h"
#include "screen/BaseViewController.h"
#include "ui/DateTextField.h"

namespace vantaline {

enum class ReportsViewType { firstTime, returning };

class PremiumReportSelectDateViewController : public BaseViewController,
                                              public platform::ui::TableViewDataSource,
                                              public platform::ui::TableViewDelegate,
                                              public EmailReportViewModelDelegate,
                                              public DateTextFieldDelegate,
                                              public RandomQuestionsViewDelegate {
 public:
  static constexpr const char* kScreenName = "PREMIUM_REPORT_SELECT_PERIOD_SCREEN";
  // What buttonClickedValue holds until the user asks for a report.
  static constexpr const char* kInitialButtonValue = "PremiumReport";
  static constexpr int64_t kLongestShownDays = 31;

  PremiumReportSelectDateViewController();

  std::shared_ptr<platform::ui::Button> emailButton;
  std::shared_ptr<platform::ui::Button> showReportButton;
  std::shared_ptr<platform::ui::TableView> premiumDateSelectionTableView;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  double calendarViewHeight = 380;
  std::vector<platform::Dictionary> premiumReports;
  std::shared_ptr<PremiumReportViewModel> viewModel = std::make_shared<PremiumReportViewModel>();
  bool isBackButtonVisible = false;
  bool showHistory = false;
  std::string buttonClickedValue = kInitialButtonValue;
  ReportsViewType viewType = ReportsViewType::firstTime;
  std::shared_ptr<PremiumDateSelectionCell> cell;
  bool enabledShowReportButton = true;

  // The source of the optional question's pick; tests seed it.
  static std::mt19937& randomQuestionSource();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void emailReportButtonClicked();
  void showReportButtonClicked();
  void historyReportAction() override;
  void backAction() override;
  void dismissKeyboard();

  // Opens the calendar for the first (or the last) day, after taking over a typed date.
  void showCalendar(bool firstDay);

  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath path) override;
  double heightForRowAt(platform::ui::TableView& table, platform::ui::IndexPath path) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& table,
                                                             int section) override;
  double heightForHeaderInSection(platform::ui::TableView& table, int section) override;
  std::shared_ptr<platform::ui::View> viewForFooterInSection(platform::ui::TableView& table,
                                                             int section) override;
  double heightForFooterInSection(platform::ui::TableView& table, int section) override;

  void didReceiveEmailReportResponse(const platform::Dictionary& response) override;
  void didReceiveShowReportResponse(const platform::Dictionary& response) override;
  void dateTextFieldDidChange(DateTextField& field) override;
  void setButtonClickedValue(const std::string& value) override;

 private:
  std::shared_ptr<PremiumReportSelectDateViewController> self();
  std::string headerText() const;
  std::string footerText() const;
  void updateShowReportButton();
  void setButtonsEnabled(bool enabled);
  void showDateError(const std::string& key);
  // Takes over a fully typed date; false when the field holds ten characters naming no valid day.
  void takeTypedDate(DateTextField& field);
  void applyPickedDate(platform::Date date, bool firstDay);
  bool validateDateField(platform::ui::TextField& field);
  bool validateDateFields();
  void handleResponse(const platform::Dictionary& response);
  void showConfirmation();
  void offerRandomQuestion();
};

}  // namespace vantaline
