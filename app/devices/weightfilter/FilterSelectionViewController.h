// FilterSelectionViewController: a scale's weight filter once set up: the question whether to
// switch filtering off (segment 1 "def_yes": off, segment 2 "def_no": on) and the two ranges
// (RandomAnswerListCell rows, greyed and untouchable while the filter is off). The choice stays
// pending until Save (enabled only while it differs from the stored settings) stores it and
// pops the screen; Help opens the set-up's explanation of the pending range, saving nothing.
// Main thread only.
#pragma once

#include <memory>

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "screen/BaseTableViewController.h"
#include "ui/RandomAnswerListCell.h"
#include "vitals/weight/WeightFilterViewModel.h"

namespace platform::ui {
class Button;
}

namespace vantaline {

class CustomSegmentedControl;

class FilterSelectionViewController : public BaseTableViewController {
 public:
  std::shared_ptr<platform::ui::Button> helpButton;
  std::shared_ptr<platform::ui::Label> turnSwitchTitleLabel;
  std::shared_ptr<CustomSegmentedControl> filterTurnSwitch;
  std::shared_ptr<platform::ui::Label> filterSelectionTitleLabel;
  std::shared_ptr<platform::ui::Label> filterSelectionNoteLabel;

  std::shared_ptr<WeightFilterViewModel> viewModel = std::make_shared<WeightFilterViewModel>();
  bool newIsAutoFilteringOff = false;
  WeightFilter newSelectedFilter = WeightFilter::fiveKgFilter;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void setUpViews();
  void addSaveButton();
  void updateSaveButton();
  void filterTurnSwitchValueChanged();
  void saveUserData();
  void actionHelp();

  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath ip) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override { return 56; }
  void didSelectRowAt(platform::ui::TableView& table, platform::ui::IndexPath ip) override;
};

}  // namespace vantaline
