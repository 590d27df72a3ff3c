// The screens that explain the blood-pressure categories of the ESH and the JSH guideline: a
// legend over a table with one row per category of the bundled table ("UnderstandESHBPReadings"
// or "UnderstandJSHBPReadings"), then a disclaimer row. A missing or malformed table (not an
// array of dictionaries) shows the disclaimer alone. The ESH screen fills the disclaimer with the
// ESH text; the JSH screen leaves the row as it was built. On a tablet the content keeps 16.5 %
// of the screen width free on each side and the screen turns with the device. Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"

namespace vantaline {

class UnderstandGuidelineReadingsViewController : public BaseViewController,
                                                  public platform::ui::TableViewDataSource,
                                                  public platform::ui::TableViewDelegate {
 public:
  std::string IDENTIFIER_UNDERSTAND_READING_CELL = "UnderstandReadingCell";
  std::string IDENTIFIER_UNDERSTAND_READING_INFO_CELL = "UnderstandReadingInfoCell";
  std::vector<platform::Dictionary> understandReadings;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<platform::ui::Label> systolicLabel;
  std::shared_ptr<platform::ui::Label> upperNumberLabel;
  std::shared_ptr<platform::ui::Label> diastolicLabel;
  std::shared_ptr<platform::ui::Label> lowerNumberLabel;
  std::shared_ptr<platform::ui::TableView> tableViewUnderstandYourReadings;
  std::vector<std::weak_ptr<platform::ui::View>> accessibilityElements;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  bool shouldAutorotate() override;

  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath ip) override;
  double heightForRowAt(platform::ui::TableView& table, platform::ui::IndexPath ip) override;

  // The free space on each side: 16.5 % of the screen width on a tablet, else 0.
  static double sideMargin();
  // The entries of the bundled table of that name; empty unless it is an array of dictionaries.
  static std::vector<platform::Dictionary> readings(const std::string& resourceName);

 protected:
  explicit UnderstandGuidelineReadingsViewController(std::string resourceName);
  // The disclaimer row as the screen shows it.
  virtual void fillDisclaimer(platform::ui::TableViewCell& cell) = 0;

 private:
  // The headings over the value columns of rows `width` wide.
  void layOutLegend(double width);
  std::string resourceName_;
};

class UnderstandESHBPReadingsViewController : public UnderstandGuidelineReadingsViewController {
 public:
  UnderstandESHBPReadingsViewController();

 protected:
  void fillDisclaimer(platform::ui::TableViewCell& cell) override;
};

class UnderstandJSHBPReadingsViewController : public UnderstandGuidelineReadingsViewController {
 public:
  UnderstandJSHBPReadingsViewController();

 protected:
  void fillDisclaimer(platform::ui::TableViewCell&) override {}
};

}  // namespace vantaline
