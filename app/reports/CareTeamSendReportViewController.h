// CareTeamSendReportViewController: the first screen of a report sent to the care team on
// demand (storyboard "CareTeam"). Its table holds the period row (from and to dates, typed or
// picked in the calendar) and one check-box row per vital the service offers; a tick is stored at
// once. Next ("CareTeamSelectRecipientAction") hands the period to the recipient screen.
// The next button carries two states: enabled (an accepted or refused typed date, a calendar
// choice) and user interaction with its alpha (a ticked vital, a selected row). Main thread only.
#pragma once

#include <memory>
#include <optional>

#include "platform/ui/TableView.h"
#include "reports/CareTeamCells.h"
#include "reports/CareTeamSendReportViewModel.h"
#include "reports/ReportSelectionCells.h"
#include "screen/BaseViewController.h"
#include "ui/DateTextField.h"

namespace vantaline {

class CareTeamSendReportViewController : public BaseViewController,
                                         public platform::ui::TableViewDataSource,
                                         public platform::ui::TableViewDelegate,
                                         public DateTextFieldDelegate,
                                         public CareTeamFeatureTableViewCellDelegate {
 public:
  static constexpr double periodRowHeight = 157.0;
  static constexpr double vitalRowHeight = 50.0;
  static constexpr double calendarHeight = 380.0;
  static constexpr double dimmedAlpha = 0.6;
  static constexpr const char* recipientSegue = "CareTeamSelectRecipientAction";

  CareTeamSendReportViewController();

  std::shared_ptr<platform::ui::Button> selectRecipientsButton;
  std::shared_ptr<platform::ui::TableView> tableView;
  CareTeamSendReportViewModel viewModel;
  std::shared_ptr<SendReportDateSelectionCell> cell;

  void viewDidLoad() override;
  // On a tablet the form and its button stand in the centred column of the app's other forms.
  void viewDidLayoutSubviews() override;
  void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::Object* sender) override;

  void selectRecipientsButtonAction();
  void dismissKeyboard();
  void showCalendar(platform::Date date, bool isStartDate);
  void didSelectCalendarDate(platform::Date date, bool isStartDate);
  // The typed date of the field applied to the period; whether it was accepted.
  bool applyTypedDate(DateTextField& field);
  // Whether the field holds a full date (the error shown otherwise).
  bool validateDateField(platform::ui::TextField& field);

  int numberOfSections(platform::ui::TableView&) override { return 2; }
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath path) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath path) override;
  void didSelectRowAt(platform::ui::TableView& table, platform::ui::IndexPath path) override;
  void didDeselectRowAt(platform::ui::TableView& table, platform::ui::IndexPath) override;

  void dateTextFieldDidChange(DateTextField& field) override;
  void didTapFeature(platform::ui::IndexPath indexPath) override;

 private:
  void configurePeriodRow(SendReportDateSelectionCell& row);
  // Next's user interaction and alpha.
  void setNextReacts(bool reacts);
  void showDateError(const std::string& key);
  void hideDateError();
  // Checks a field's typed text when it holds a full date (Next enabled or disabled with it).
  void checkTypedDate(DateTextField& field);
};

}  // namespace vantaline
