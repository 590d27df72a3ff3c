// LearnMoreViewController: the remote patient monitoring programme explained before enrolment
// (scene "LearnMoreViewController" of the storyboard "Halvern"): one row per programme message
// its opener handed over, each the message's icon (the region's own picture where it has one)
// and its sentence. The rows are made afresh on every appearance, so a return shows each once.
// On a tablet the list keeps 67 % of the screen's width in the middle. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"
#include "vitals/bloodpressure/afib/AfibLearnMoreViewModel.h"

namespace vantaline {

class LearnMoreViewController : public BaseViewController,
                                public platform::ui::TableViewDataSource,
                                public platform::ui::TableViewDelegate {
 public:
  static constexpr const char* screenName = "HALVERN_LEARN_MORE_SCREEN";

  std::shared_ptr<platform::ui::TableView> attributesTableView;
  // The side margins of the list.
  std::vector<double> spaceConstraints{0, 0};
  LearnMoreViewModel viewModel;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillLayoutSubviews() override;

  int numberOfRowsInSection(platform::ui::TableView& table, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(
      platform::ui::TableView& table,
      platform::ui::IndexPath indexPath) override;
  // At least the icon's height; a longer sentence (in another language) makes its row higher.
  double heightForRowAt(platform::ui::TableView& table, platform::ui::IndexPath indexPath) override;
};

}  // namespace vantaline
