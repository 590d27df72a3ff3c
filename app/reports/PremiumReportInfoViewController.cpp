#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "reports/NonMandatoryCells.h"
#include "reports/PremiumReportCells.h"
#include "reports/PremiumReportViewControllers.h"
#include "reports/ReportServices.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace premiumreportinfo {

constexpr const char* kTitleCell = "PremiumReportTitleCell";
constexpr const char* kFooterCell = "PremiumDescriptionAndHintCell";
constexpr double kMargin = 16;
// The title's space above and below, as its nib places it.
constexpr double kTitleTop = 20;
// A feature row of one line: its box, 4 pt inside the row, holds the line with the same space
// above and below it.
constexpr double kFeatureRowMinimum = 48;
// The feature line's label within the row: the box's margins and the tick's column beside it.
constexpr double kFeatureLabelInset = 2 * kMargin + 48;

platform::graphics::Font titleFont() {
  return fontNamed("Lato-Bold", 20);
}
platform::graphics::Font headerFont() {
  return fontNamed("Lato-Bold", 17);
}
platform::graphics::Font bodyFont() {
  return fontNamed("Lato-Regular", 15);
}

// A wrapping label that takes the font the row's height was measured with.
void fill(platform::ui::Label* label,
          const std::string& text,
          const platform::graphics::Font& font,
          double width) {
  if (!label)
    return;
  label->setFont(font);
  label->setText(text);
  label->preferredMaxLayoutWidth = width;
}

}  // namespace premiumreportinfo
namespace pri = premiumreportinfo;

PremiumReportInfoViewController::PremiumReportInfoViewController() {
  declareOutlet("premiumReportTableView", premiumReportTableView);
  declareOutletCollection("spaceConstraints", spaceConstraints);
  declareOutlet("nextInformationButton", nextInformationButton);
  declareAction("premiumReportsInfoButtonAction:",
                [this](platform::Object*) { premiumReportsInfoButtonAction(); });
}

void PremiumReportInfoViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (auto& table = premiumReportTableView) {
    table->separatorColor = platform::graphics::Color::clear();
    table->showsVerticalScrollIndicator = false;
    registerNibCell(*table, pri::kTitleCell);
    registerNibCell(*table, "PremiumListCell");
    registerNibCell(*table, pri::kFooterCell);
    auto self = std::static_pointer_cast<PremiumReportInfoViewController>(shared_from_this());
    table->setDataSource(std::static_pointer_cast<platform::ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(self));
  }
  for (const auto& constraint : spaceConstraints)
    if (constraint)
      constraint->setConstant(padHorizontalMargin(0.67, 0));
  view()->layoutIfNeeded();
  setTitle(localized("def_premium_reports"));
  if (nextInformationButton)
    nextInformationButton->setTitle(localized("questionnaire_next_information_label"),
                                    platform::ui::ControlState::normal);
  if (UserProfileManager::isCloudFeatureEnabled()) {
    startLoadingIndicator();
    viewModel->fetchPremiumReportContents(
        [weak = weakOf(*this)](const platform::Dictionary& response) {
          if (auto screen = weak.lock())
            screen->handleContentsResponse(response);
        });
  } else {
    auto content = PremiumReportViewModel::premiumFeatureContent();
    premiumList = std::move(content.features);
    premiumReports = std::move(content.header);
    platform::ui::ActivityIndicatorOverlay::hide(view());
    if (premiumReportTableView)
      premiumReportTableView->reloadData();
  }
  if (isBackButtonVisible)
    setBackButton();
}

void PremiumReportInfoViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  configureNavigationBarAppearance();
  showAllowCloudUploadsIfNeeded();
}

void PremiumReportInfoViewController::handleContentsResponse(const platform::Dictionary& response) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  const platform::Value success = response.get("success");
  if (success.isBool() && success.boolValue()) {
    const platform::Dictionary* data = response.get("data").asDictionary();
    if (!data)
      return;
    premiumReports = *data;
    if (const platform::Array* features = data->get("features").asArray()) {
      std::vector<std::string> lines;
      for (const auto& line : *features)
        if (const std::string* text = line.asString())
          lines.push_back(*text);
      if (lines.size() == features->size())
        premiumList = std::move(lines);
    }
    if (premiumReportTableView)
      premiumReportTableView->reloadData();
    return;
  }
  if (auto message = ReportServices::shared()->localizedErrorMessage(response))
    showAlert(*message);
}

void PremiumReportInfoViewController::premiumReportsInfoButtonAction() {
  WQAnalytics::shared().trackAction("NEXT_SHOW_MANDATORY_INFO_ACTION", "PREMIUM_REPORT_INFO_SCREEN",
                                    {});
  auto* navigation = navigationController();
  auto questions = platform::ui::Storyboard::named("PremiumReport")
                       ->instantiateViewController("PremiumReportMandatoryFieldViewController");
  if (!navigation || !questions ||
      questions->className() != "PremiumReportMandatoryFieldViewController")
    return;
  navigation->pushViewController(questions, true);
}

// ---- The table ----

std::string PremiumReportInfoViewController::text(const char* key) const {
  const std::string* value = premiumReports.get(key).asString();
  return value ? *value : std::string();
}

std::string PremiumReportInfoViewController::headerText() const {
  const std::string* header = premiumReports.get("mainHeader").asString();
  return header ? replacingAppNamePlaceholder(*header) : std::string();
}

int PremiumReportInfoViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(premiumList.size()) + 1;
}

std::shared_ptr<platform::ui::TableViewCell> PremiumReportInfoViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath path) {
  const double width = table.bounds().size.width - 2 * pri::kMargin;
  if (path.row == 0) {
    auto cell = std::dynamic_pointer_cast<PremiumReportTitleCell>(
        table.dequeueReusableCell(pri::kTitleCell, path));
    if (!cell)
      return std::make_shared<platform::ui::TableViewCell>();
    pri::fill(cell->titleLabel.get(), headerText(), pri::titleFont(), width);
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<PremiumListCell>(
      table.dequeueReusableCell("PremiumListCell", path));
  if (!cell)
    return std::make_shared<platform::ui::TableViewCell>();
  const auto at = static_cast<size_t>(path.row - 1);
  if (cell->titleLabel && at < premiumList.size())
    cell->titleLabel->setText(premiumList[at]);
  return cell;
}

double PremiumReportInfoViewController::heightForRowAt(platform::ui::TableView& table,
                                                       platform::ui::IndexPath path) {
  const double width = table.bounds().size.width - 2 * pri::kMargin;
  if (path.row == 0)
    return pri::kTitleTop + pri::kMargin + wrappedTextHeight(headerText(), pri::titleFont(), width);
  const auto at = static_cast<size_t>(path.row - 1);
  const std::string line = at < premiumList.size() ? premiumList[at] : std::string();
  // A longer line grows its row by the lines it adds: its text keeps the space a one-line row
  // gives it in its box.
  const double labelWidth = table.bounds().size.width - pri::kFeatureLabelInset;
  const double oneLine = wrappedTextHeight("X", pri::bodyFont(), labelWidth);
  return std::max(
      pri::kFeatureRowMinimum,
      pri::kFeatureRowMinimum - oneLine + wrappedTextHeight(line, pri::bodyFont(), labelWidth));
}

std::shared_ptr<platform::ui::View> PremiumReportInfoViewController::viewForFooterInSection(
    platform::ui::TableView& table,
    int) {
  auto cell = std::dynamic_pointer_cast<PremiumDescriptionAndHintCell>(
      table.dequeueReusableCell(pri::kFooterCell));
  if (!cell)
    return cell;
  cell->setBackgroundColor(platform::graphics::Color::clear());
  const double width = table.bounds().size.width - 2 * pri::kMargin;
  pri::fill(cell->descriptionLabel.get(), text("subHeader1"), pri::headerFont(), width);
  pri::fill(cell->hintLabel.get(), text("subHeader1Content"), pri::bodyFont(), width);
  return cell;
}

double PremiumReportInfoViewController::heightForFooterInSection(platform::ui::TableView& table,
                                                                 int) {
  const double width = table.bounds().size.width - 2 * pri::kMargin;
  return 2 * pri::kMargin + PremiumDescriptionAndHintCell::kHintGap +
         wrappedTextHeight(text("subHeader1"), pri::headerFont(), width) +
         wrappedTextHeight(text("subHeader1Content"), pri::bodyFont(), width);
}

}  // namespace vantaline
