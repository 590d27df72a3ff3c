#include "vitals/bloodpressure/dashboard/UnderstandBPReadingsViewControllers.h"

#include <algorithm>

#include "base/FatalError.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/Screen.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/RequiredOutlet.h"
#include "ui/ViewExtensions.h"
#include "vitals/bloodpressure/dashboard/UnderstandReadingCells.h"

namespace vantaline {

namespace {

constexpr const char* kScreen = "UnderstandBPReadingsViewController";
constexpr double kPadContentFraction = 0.67;

}  // namespace

UnderstandGuidelineReadingsViewController::UnderstandGuidelineReadingsViewController(
    std::string resourceName)
    : resourceName_(std::move(resourceName)) {
  declareOutletCollection("spaceConstraints", spaceConstraints);
  declareOutlet("systolicLabel", systolicLabel);
  declareOutlet("upperNumberLabel", upperNumberLabel);
  declareOutlet("diastolicLabel", diastolicLabel);
  declareOutlet("lowerNumberLabel", lowerNumberLabel);
  declareOutlet("tableViewUnderstandYourReadings", tableViewUnderstandYourReadings);
}

std::vector<platform::Dictionary> UnderstandGuidelineReadingsViewController::readings(
    const std::string& resourceName) {
  auto path = platform::Bundle::main().pathForResource(resourceName, "plist");
  if (!path)
    return {};
  auto parsed = platform::PropertyList::parseFile(*path);
  if (!parsed || !parsed->isArray())
    return {};
  std::vector<platform::Dictionary> rows;
  for (const platform::Value& entry : *parsed->asArray()) {
    if (!entry.isDictionary())
      return {};
    rows.push_back(*entry.asDictionary());
  }
  return rows;
}

double UnderstandGuidelineReadingsViewController::sideMargin() {
  if (!mainScreenIsPad())
    return 0;
  const double width = platform::ui::Screen::main().bounds().width();
  return (width - kPadContentFraction * width) * 0.5;
}

void UnderstandGuidelineReadingsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitle(localized("def_understanding_your_reading"));
  setBackButton(colorFromHexString("#7D94AB", 1));
  understandReadings = readings(resourceName_);
  auto& table =
      requiredOutlet(tableViewUnderstandYourReadings, kScreen, "tableViewUnderstandYourReadings");
  table.registerCellClass(IDENTIFIER_UNDERSTAND_READING_CELL, "UnderstandReadingCell");
  table.registerCellClass(IDENTIFIER_UNDERSTAND_READING_INFO_CELL, "UnderstandReadingInfoCell");
  table.separatorColor = platform::graphics::Color::clear();
  table.contentInset = platform::ui::EdgeInsets{0, 0, 10, 0};
  auto self =
      std::dynamic_pointer_cast<UnderstandGuidelineReadingsViewController>(shared_from_this());
  table.setDataSource(self);
  table.setDelegate(self);
  table.reloadData();
}

void UnderstandGuidelineReadingsViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  if (spaceConstraints.empty())
    fatalError("UnderstandBPReadingsViewController: spaceConstraints is not connected");
  const double margin = sideMargin();
  for (const auto& constraint : spaceConstraints)
    constraint->setConstant(margin);
  layOutLegend(std::max(0.0, view()->bounds().width() - 2 * margin));
  accessibilityElements = {systolicLabel, upperNumberLabel, diastolicLabel, lowerNumberLabel,
                           tableViewUnderstandYourReadings};
}

// The headings stand over the value boxes of the rows below them, centred and shrunk to their
// width when a translation is longer.
void UnderstandGuidelineReadingsViewController::layOutLegend(double width) {
  auto place = [](const std::shared_ptr<platform::ui::Label>& label, double x, double width) {
    if (!label)
      return;
    auto frame = label->frame();
    label->setFrame(platform::ui::Rect(x, frame.origin.y, width, frame.height()));
    label->setTextAlignment(platform::graphics::TextAlignment::center);
    label->adjustsFontSizeToFitWidth = true;
    label->minimumScaleFactor = 0.6;
  };
  const auto columns = UnderstandReadingCell::valueColumns(
      width, UnderstandReadingCell::columnNeedsOf(understandReadings));
  place(systolicLabel, columns.systolicX, columns.width);
  place(upperNumberLabel, columns.systolicX, columns.width);
  place(diastolicLabel, columns.diastolicX, columns.width);
  place(lowerNumberLabel, columns.diastolicX, columns.width);
}

bool UnderstandGuidelineReadingsViewController::shouldAutorotate() {
  return mainScreenIsPad();
}

int UnderstandGuidelineReadingsViewController::numberOfRowsInSection(platform::ui::TableView&,
                                                                     int) {
  return static_cast<int>(understandReadings.size()) + 1;
}

std::shared_ptr<platform::ui::TableViewCell>
UnderstandGuidelineReadingsViewController::cellForRowAt(platform::ui::TableView& table,
                                                        platform::ui::IndexPath ip) {
  const auto row = static_cast<size_t>(std::max(0, ip.row));
  if (row < understandReadings.size()) {
    auto cell = std::dynamic_pointer_cast<UnderstandReadingCell>(
        table.dequeueReusableCell(IDENTIFIER_UNDERSTAND_READING_CELL, ip));
    if (!cell)
      fatalError("Error dequeuing or casting cell");
    cell->setBackgroundColor(platform::graphics::Color::clear());
    cell->details = understandReadings[row];
    cell->columnNeeds = UnderstandReadingCell::columnNeedsOf(understandReadings);
    cell->configure();
    cell->accessibilityElements = {cell->statusValueLabel, cell->systolicValueLabel,
                                   cell->statusCombinationLabel, cell->diastolicValueLabel};
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<UnderstandReadingInfoCell>(
      table.dequeueReusableCell(IDENTIFIER_UNDERSTAND_READING_INFO_CELL, ip));
  if (!cell)
    fatalError("Error dequeuing or casting cell");
  fillDisclaimer(*cell);
  cell->setBackgroundColor(platform::graphics::Color::clear());
  return cell;
}

double UnderstandGuidelineReadingsViewController::heightForRowAt(platform::ui::TableView& table,
                                                                 platform::ui::IndexPath ip) {
  // Rows size themselves: a cell filled like the shown one is measured at the table's width.
  auto cell = cellForRowAt(table, ip);
  if (auto reading = std::dynamic_pointer_cast<UnderstandReadingCell>(cell))
    return reading->fittingHeight(table.bounds().width());
  if (auto info = std::dynamic_pointer_cast<UnderstandReadingInfoCell>(cell))
    return info->fittingHeight(table.bounds().width());
  return -1;
}

UnderstandESHBPReadingsViewController::UnderstandESHBPReadingsViewController()
    : UnderstandGuidelineReadingsViewController("UnderstandESHBPReadings") {}

void UnderstandESHBPReadingsViewController::fillDisclaimer(platform::ui::TableViewCell& cell) {
  static_cast<UnderstandReadingInfoCell&>(cell).showESHDisclaimer();
}

UnderstandJSHBPReadingsViewController::UnderstandJSHBPReadingsViewController()
    : UnderstandGuidelineReadingsViewController("UnderstandJSHBPReadings") {}

}  // namespace vantaline
