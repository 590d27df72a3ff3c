// TellUsAboutYourViewController: the daily tags screen: one row per personal routine of the user
// (TagADayViewModel), answered yes or no, and a Done footer that stores today's answers and
// leaves. Every appearance shows the stored state of today; the back button stores nothing. When
// the day cannot be stored the screen stays with its answers (the view model logs why).
// Main thread.
#pragma once

#include <memory>
#include <vector>

#include "data/RoutineItem.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"
#include "ui/HeaderViews.h"
#include "ui/PlatformUiForward.h"
#include "vitals/bloodpressure/diary/TagADayViewModel.h"

namespace vantaline {

// A routine row: the routine's picture and title and a yes/no pair that writes 1 or 2 into the
// row's item.
class DailyTagTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "DailyTagTableViewCell";
  DailyTagTableViewCell();

  std::shared_ptr<platform::ui::ImageView> routineImageView;
  std::shared_ptr<platform::ui::Label> routineTitleLabel;
  std::shared_ptr<platform::ui::Button> yesButton;
  std::shared_ptr<platform::ui::Button> noButton;
  std::shared_ptr<RoutineItem> routineItem;

  void configure();
  void answer(int64_t selectedIndex);
  void layoutSubviews() override;

 private:
  bool wired_ = false;
};

class TellUsAboutYourViewController : public BaseViewController,
                                      public platform::ui::TableViewDataSource,
                                      public platform::ui::TableViewDelegate,
                                      public CustomHeaderFooterDelegate {
 public:
  static constexpr const char* screenName = "BP_SET_DAILY_TAGS";

  TellUsAboutYourViewController();

  double TABLE_VIEW_FOOTER_HEIGHT = 90;
  double DEFAULT_ROUTINE_CELL_HEIGHT = 44;
  std::shared_ptr<platform::ui::TableView> routinesTableView;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<platform::ui::Label> didYouLabel;
  TagADayViewModel viewModel;
  std::shared_ptr<HeaderFooterContent> footer;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(
      platform::ui::TableView& table,
      platform::ui::IndexPath indexPath) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override;
  double heightForFooterInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::View> viewForFooterInSection(platform::ui::TableView& table,
                                                             int section) override;
  // Done.
  void footerButtonTapped() override;
  void didTapFooterButton() { footerButtonTapped(); }
};

}  // namespace vantaline
