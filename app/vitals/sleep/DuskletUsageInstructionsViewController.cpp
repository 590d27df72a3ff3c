#include "vitals/sleep/DuskletUsageInstructionsViewController.h"

#include "platform/graphics/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "ui/ControlActions.h"
#include "ui/DashboardCard.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "vitals/sleep/DuskletUsageInstructionsTableViewCell.h"

namespace vantaline {

namespace {
// The room between the last step and the note below the steps.
constexpr double kNoteGap = 12;
}  // namespace

void DuskletUsageInstructionsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto& root = *view();
  root.setBackgroundColor(platform::graphics::Color::whiteColor());
  titleLabel = dashboardcard::addLabel(root, fontNamed("Lato-Bold", 18));
  instructionsTableView = std::make_shared<platform::ui::TableView>(platform::ui::Rect());
  instructionsTableView->registerCell(
      DuskletUsageInstructionsTableViewCell::reuseIdentifierName,
      [] { return std::make_shared<DuskletUsageInstructionsTableViewCell>(); });
  instructionsTableView->setDataSource(
      std::static_pointer_cast<platform::ui::TableViewDataSource>(sharedOf(*this)));
  instructionsTableView->setDelegate(
      std::static_pointer_cast<platform::ui::TableViewDelegate>(sharedOf(*this)));
  // A one-line step's row; a step that wraps adds only its extra lines, so the five steps and the
  // note fit above Done on a phone.
  instructionsTableView->rowHeight = 48;
  root.addSubview(instructionsTableView);
  deviceInstructionLabel = dashboardcard::addLabel(root, WQFonts::latoRegular(15), "#5C6F84");
  deviceInstructionLabel->setNumberOfLines(0);
  doneButton = std::make_shared<DayGreenNightBlueButton>();
  applyMainButtonLook(*doneButton);
  root.addSubview(doneButton);
  onButtonTap(*doneButton, weakOf(*this),
              &DuskletUsageInstructionsViewController::doneButtonClicked, "doneButtonClicked:");
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
  navigationItem().title = localized("dusklet_instruction_title");
  setUpView();
}

void DuskletUsageInstructionsViewController::setUpView() {
  if (viewModel.isFromHelpUserManual) {
    doneButton->setHidden(true);
    doneButtonHeight = 0;
    setBackButton();
  } else {
    navigationItem().hidesBackButton = true;
    doneButton->setHidden(false);
  }
  titleLabel->setText(localized("def_instructions_label"));
  doneButton->setTitle(localized("def_done"));
  deviceInstructionLabel->setText(localized("dusklet_measurement_info"));
}

void DuskletUsageInstructionsViewController::doneButtonClicked() {
  if (auto screen = delegate.lock())
    screen->doneButtonClicked();
}

int DuskletUsageInstructionsViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(viewModel.instructions.size());
}

std::shared_ptr<platform::ui::TableViewCell> DuskletUsageInstructionsViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  auto cell =
      std::dynamic_pointer_cast<DuskletUsageInstructionsTableViewCell>(table.dequeueReusableCell(
          DuskletUsageInstructionsTableViewCell::reuseIdentifierName, indexPath));
  if (!cell || indexPath.row < 0 || size_t(indexPath.row) >= viewModel.instructions.size())
    return std::make_shared<platform::ui::TableViewCell>();
  cell->instructionNumberLabel->setText(std::to_string(indexPath.row + 1));
  cell->instructionTitleLabel->setText(viewModel.instructions[size_t(indexPath.row)]);
  return cell;
}

double DuskletUsageInstructionsViewController::heightForRowAt(platform::ui::TableView& table,
                                                              platform::ui::IndexPath indexPath) {
  if (indexPath.row < 0 || size_t(indexPath.row) >= viewModel.instructions.size())
    return table.rowHeight;
  return DuskletUsageInstructionsTableViewCell::rowHeightFitting(
      platform::graphics::AttributedString(viewModel.instructions[size_t(indexPath.row)]),
      table.bounds().size.width, table.rowHeight);
}

void DuskletUsageInstructionsViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  sideMargin = padHorizontalMargin(0.67, 25);
  const auto bounds = view()->bounds();
  const auto insets = view()->safeAreaInsets();
  const double x = sideMargin, w = bounds.width() - 2 * sideMargin;
  double y = insets.top + 20;
  titleLabel->setFrame(platform::ui::Rect(x, y, w, 26));
  y += 36;
  const double doneRoom = doneButtonHeight > 0 ? doneButtonHeight + 20 : 0;
  const double bottom = bounds.height() - insets.bottom - 20;
  // The note stands above Done as high as its own lines; the steps take the room above it and
  // end clear of it, so no step's last line runs under the note.
  const double info = deviceInstructionLabel->sizeThatFits({w, 100000}).height;
  const double infoTop = bottom - doneRoom - info;
  const double tableHeight = std::max(0.0, infoTop - kNoteGap - y);
  instructionsTableView->setFrame(platform::ui::Rect(x, y, w, tableHeight));
  deviceInstructionLabel->setFrame(platform::ui::Rect(x, infoTop, w, info));
  doneButton->setFrame(platform::ui::Rect(x, bottom - doneButtonHeight, w, doneButtonHeight));
}

}  // namespace vantaline
