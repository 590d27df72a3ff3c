// The licences screen: one row per licence of the software the app contains, read from the
// bundled list "LicenseItems" (a title key, a text key and whether the entry folds). Entries that
// cannot fold always show their text and ignore taps; foldable ones start folded and a tap folds
// or unfolds them, the indicator turned by half a turn while open. The folding lives only as long
// as the screen. Main queue only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"

namespace vantaline {

// One entry, shared by the view model and the screen (the screen flips `expanded` in place).
struct LicenseTableViewCellContent {
  std::optional<std::string> title;
  std::optional<std::string> subtitle;
  bool expanded = false;
  bool collapsible = false;
};

class LicenseViewModel {
 public:
  static constexpr const char* resourceName = "LicenseItems";
  // Reads the bundled list: a missing or malformed file leaves it empty; an empty entry, one
  // without "title" or "description" as text or without "collapsible" as a Boolean is skipped.
  LicenseViewModel();
  std::vector<std::shared_ptr<LicenseTableViewCellContent>> datasource;
};

class LicenseTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "LicenseTableViewCell";
  static constexpr const char* textColor = "#0A1F44";
  static constexpr double margin = 16;
  static constexpr double indicatorSize = 20;

  // The title over the folding text, the indicator at the trailing edge; "Lato-Regular" 15 for
  // the title, "Lato-Light" 15 for the text.
  LicenseTableViewCell();
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> subtitleLabel;
  std::shared_ptr<platform::ui::ImageView> toggleImageView;

  void configure(const LicenseTableViewCellContent& content);
  // The height the cell needs at that width to show its labels.
  double fittingHeight(double width) const;
  void layoutSubviews() override;
};

class LicenseViewController : public BaseViewController,
                              public platform::ui::TableViewDataSource,
                              public platform::ui::TableViewDelegate {
 public:
  static constexpr double estimatedRowHeight = 60;
  static constexpr double padWidthFraction = 0.67;

  LicenseViewController();

  std::shared_ptr<platform::ui::TableView> tableView;
  std::shared_ptr<platform::ui::LayoutConstraint> tableViewWidthLayoutConstraint;
  std::shared_ptr<LicenseViewModel> viewModel = std::make_shared<LicenseViewModel>();
  std::map<platform::ui::IndexPath, double> cellHeightsDictionary;

  void viewDidLoad() override;
  void viewWillLayoutSubviews() override;

  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath ip) override;
  void didSelectRowAt(platform::ui::TableView& table, platform::ui::IndexPath ip) override;
  void willDisplayCell(platform::ui::TableView&,
                       platform::ui::TableViewCell& cell,
                       platform::ui::IndexPath ip) override;
  double heightForRowAt(platform::ui::TableView& table, platform::ui::IndexPath ip) override;
  // The remembered height of the row, else the estimate.
  double estimatedHeightForRow(platform::ui::IndexPath ip) const;

 private:
  // A cell of the row's content measured at the table's width (the rows size themselves).
  LicenseTableViewCell& sizingCell();
  // The table's width: two thirds of the view's on a tablet, all of it elsewhere.
  void applyTableWidth();
  std::shared_ptr<LicenseTableViewCell> sizingCell_;
};

void registerLicenseClasses();

}  // namespace vantaline
