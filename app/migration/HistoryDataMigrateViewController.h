// HistoryDataMigrateViewController: the choice of the older app's cloud data that the service is
// to move over (scene "HistoryDataMigrateViewController" of the storyboard "Account"). In add mode
// (the sign-in, after the policies were accepted) the user skips or ticks at least one row and
// goes on to the first device; in settings mode (any other view type, opened from the app and
// watch settings) the user changes the stored choice, saves and the screen closes. The choice is
// sent inside the profile body and stored in the profile once the service accepted it; a refused
// or failed upload shows the error text and keeps the ticks. Main queue only.
//
// Its rows: HistoryDataMigrateTitleTableViewCell (row 0) and one
// HistoryDataMigrateSelectionTableViewCell per selectable row, each from the nib of its class
// name; a tick on a row's box reaches the screen as HistoryOptionSelectionDelegate.
#pragma once

#include <memory>
#include <vector>

#include "migration/HistoryDataMigrateViewModel.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"
#include "screen/GoalsViewControllerDelegate.h"

namespace platform::ui {
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class CustomCheckBox;
class DayGreenNightBlueButton;
class LocalizedLabel;

class HistoryOptionSelectionDelegate {
 public:
  virtual ~HistoryOptionSelectionDelegate() = default;
  virtual void didSelectOption(CustomCheckBox& checkBox) = 0;
};

class HistoryDataMigrateSelectionTableViewCell : public platform::ui::TableViewCell {
 public:
  HistoryDataMigrateSelectionTableViewCell();
  std::shared_ptr<CustomCheckBox> checkBox;
  std::shared_ptr<LocalizedLabel> descriptionLabel;
  std::weak_ptr<HistoryOptionSelectionDelegate> delegate;

  void awakeFromNib() override;
  // The box's tag becomes the row's id; the description with the row's title in bold; ticked
  // exactly while the row's userSelection is. Nothing without a row.
  void configure(const HistoryMigrateOption* option);
  void checkBoxButtonAction();
  void layoutSubviews() override;
  // The row's height for the description at the table's width.
  static double height(const HistoryMigrateOption& option, double width);
};

class HistoryDataMigrateTitleTableViewCell : public platform::ui::TableViewCell {
 public:
  HistoryDataMigrateTitleTableViewCell();
  std::shared_ptr<LocalizedLabel> titleLabel;
  std::shared_ptr<LocalizedLabel> descriptionLabel;

  void configure(const HistoryMigrateOption* option);
  void layoutSubviews() override;
  static double height(const std::string& title, const std::string& description, double width);
};

class HistoryDataMigrateViewController : public BaseViewController,
                                         public platform::ui::TableViewDataSource,
                                         public platform::ui::TableViewDelegate,
                                         public HistoryOptionSelectionDelegate {
 public:
  HistoryDataMigrateViewController();

  std::shared_ptr<platform::ui::TableView> historyTransferTableView;
  std::shared_ptr<DayGreenNightBlueButton> nextButton;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  HistoryDataMigrateViewModel viewModel;
  // Set by the opener before the push.
  ViewType viewType = ViewType::add;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  void skipButtonAction();
  void saveButtonAction();
  void nextButtonAction();

  // The right bar button (Skip or Save), or null.
  std::shared_ptr<platform::ui::BarButtonItem> rightButton();
  // The text the title row shows as its description.
  std::string titleRowDescription() const;

  int numberOfSections(platform::ui::TableView&) override { return 1; }
  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath ip) override;
  double heightForRowAt(platform::ui::TableView& table, platform::ui::IndexPath ip) override;
  void willDisplayCell(platform::ui::TableView&,
                       platform::ui::TableViewCell& cell,
                       platform::ui::IndexPath ip) override;
  double heightForFooterInSection(platform::ui::TableView&, int) override { return 0; }

  void didSelectOption(CustomCheckBox& checkBox) override;

 private:
  bool isAddMode() const { return viewType == ViewType::add; }
  // The activity row of settings mode when the stored history already moves activity (AS).
  bool isLockedRow(const HistoryMigrateOption& option) const;
  // Enables or disables the right bar button, as the bar shows it.
  void setSaveEnabled(bool enabled);
  void configureNavigationBar();
  void configureNextButton();
  void configureTableView();
  void updateActionButtons();
  void submitChoice(const UserDataMigrate& choice);
  void handleSubmitResponse(const platform::Dictionary& response);
};

}  // namespace vantaline
