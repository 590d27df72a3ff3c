// The extended report's information screen (storyboard "PremiumReport"): a header naming the app,
// the report's feature lines and a description with a hint, then a button that moves on to the
// mandatory questions. A cloud user's texts come from the web service ("premiumReport" static
// contents), everyone else's from the bundle's "PremiumReport.plist". The period screen that the
// questionnaire leads to is declared beside it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"
#include "reports/PremiumReportSelectDateViewController.h"
#include "reports/PremiumReportViewModel.h"
#include "screen/BaseViewController.h"

namespace vantaline {

class PremiumReportInfoViewController : public BaseViewController,
                                        public platform::ui::TableViewDataSource,
                                        public platform::ui::TableViewDelegate {
 public:
  PremiumReportInfoViewController();

  std::shared_ptr<PremiumReportViewModel> viewModel = std::make_shared<PremiumReportViewModel>();
  std::shared_ptr<platform::ui::TableView> premiumReportTableView;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<platform::ui::Button> nextInformationButton;
  // "mainHeader", "subHeader1" and "subHeader1Content" are shown.
  platform::Dictionary premiumReports;
  bool isBackButtonVisible = false;
  std::vector<std::string> premiumList;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  // Pushes the mandatory questions (nothing without a navigation screen).
  void premiumReportsInfoButtonAction();
  // The web service's contents: a successful answer's "data" replaces the texts (its "features"
  // the lines, when it has them); a refusal shows its error.
  void handleContentsResponse(const platform::Dictionary& response);

  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath path) override;
  double heightForRowAt(platform::ui::TableView& table, platform::ui::IndexPath path) override;
  std::shared_ptr<platform::ui::View> viewForFooterInSection(platform::ui::TableView& table,
                                                             int section) override;
  double heightForFooterInSection(platform::ui::TableView& table, int section) override;

 private:
  std::string text(const char* key) const;
  std::string headerText() const;
};

}  // namespace vantaline
