// FindingDeviceSeriesViewController: where to find the series of a device: three numbered
// instructions (the number bold in "#0168B5", a tab, the text; wrapped lines start 20 points in)
// and "Got it", which closes the screen. Opened from the compatible devices list's header.
// Made from the storyboard "OtherDevicesPairing"; views built in code. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/AttributedString.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"

namespace vantaline {

class DayGreenNightBlueButton;

class FindingDeviceSeriesViewController : public BaseViewController,
                                          public platform::ui::TableViewDataSource {
 public:
  std::shared_ptr<DayGreenNightBlueButton> gotItButton;
  std::shared_ptr<platform::ui::TableView> instructionTableView;
  std::vector<std::string> instructionListArray;

  // The text of row `row`: "<row + 1> \t <instruction>" with its fonts and paragraph style.
  static platform::graphics::AttributedString instructionText(int row,
                                                              const std::string& instruction);

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath ip) override;

  void gotItButtonAction();
};

}  // namespace vantaline
