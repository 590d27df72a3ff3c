#include "devices/catalogue/FindingDeviceSeriesViewController.h"

#include "analytics/WQAnalytics.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

constexpr const char* kFinderIdentifier = "FindingDeviceSeriesViewController";

platform::graphics::AttributedString FindingDeviceSeriesViewController::instructionText(
    int row,
    const std::string& instruction) {
  using platform::graphics::Color;
  platform::graphics::AttributedString text;
  text.append(std::to_string(row + 1), {fontNamed("Lato-Bold", 15), *Color::fromHex("#0168B5")});
  text.append(" \t ", {fontNamed("Lato-Regular", 15), Color::black()});
  text.append(instruction, {fontNamed("Lato-Regular", 15), Color::black()});
  platform::graphics::ParagraphStyle style;
  style.tabStops = {15};
  style.defaultTabInterval = 15;
  style.firstLineHeadIndent = 0;
  style.headIndent = 20;
  text.setParagraphStyle(style);
  return text;
}

void FindingDeviceSeriesViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  auto me = std::static_pointer_cast<FindingDeviceSeriesViewController>(shared_from_this());
  std::weak_ptr<FindingDeviceSeriesViewController> weak = me;
  gotItButton = std::make_shared<DayGreenNightBlueButton>();
  applyMainButtonLook(*gotItButton);
  instructionTableView = std::make_shared<platform::ui::TableView>();
  instructionTableView->rowHeight = 72;
  instructionTableView->allowsSelection = false;
  instructionTableView->setDataSource(
      std::static_pointer_cast<platform::ui::TableViewDataSource>(me));
  view()->addSubview(instructionTableView);
  view()->addSubview(gotItButton);
  gotItButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->gotItButtonAction();
      },
      "gotItButtonAction:");
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
  setTitle(localized("def_find_device_series"));
  setBackButton(*platform::graphics::Color::fromHex("#7D94AB"));
  gotItButton->setTitle(localized("def_got_it_label"));
  instructionListArray = {localized("device_series_instruction_one"),
                          localized("device_series_instruction_two"),
                          localized("device_series_instruction_three")};
  instructionTableView->registerCell(
      kFinderIdentifier, [] { return std::make_shared<platform::ui::TableViewCell>(); });
  instructionTableView->reloadData();
}

void FindingDeviceSeriesViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const double margin = padHorizontalMargin(0.67, 16);
  const auto size = view()->bounds().size;
  const double top = view()->safeAreaInsets().top;
  const double bottom = size.height - view()->safeAreaInsets().bottom;
  instructionTableView->setFrame({margin, top + 16, size.width - 2 * margin, bottom - top - 96});
  gotItButton->setFrame({margin, bottom - 64, size.width - 2 * margin, 48});
}

int FindingDeviceSeriesViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(instructionListArray.size());
}

std::shared_ptr<platform::ui::TableViewCell> FindingDeviceSeriesViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath ip) {
  auto cell = table.dequeueReusableCell(kFinderIdentifier);
  if (!cell)
    cell = std::make_shared<platform::ui::TableViewCell>();
  if (ip.row < 0 || static_cast<size_t>(ip.row) >= instructionListArray.size())
    return cell;
  cell->textLabel()->setNumberOfLines(0);
  cell->textLabel()->setAttributedText(instructionText(ip.row, instructionListArray[ip.row]));
  return cell;
}

void FindingDeviceSeriesViewController::gotItButtonAction() {
  WQAnalytics::shared().trackAction("FINDING_DEVICES_SERIES_GOT_IT_ACTION",
                                    "FINDING_DEVICES_SERIES_SCREEN", {});
  if (auto* navigation = navigationController())
    navigation->popViewController(true);
}

}  // namespace vantaline
