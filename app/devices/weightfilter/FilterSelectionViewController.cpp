/*
 * Lets the user choose a weight filter range or turn the filter off, working on pending copies
 * until Save. Setup copies the two settings from the view model; the switch and the rows then
 * change only the copies, and each change reloads the table and compares them with the view model
 * to enable or disable Save. Saving writes the copies back, stores them, requests a profile sync
 * if that succeeded, and leaves. The switch, the texts and the help link sit in a table header
 * whose height is measured at layout.
 */
#include "devices/weightfilter/FilterSelectionViewController.h"

#include <algorithm>

#include "devices/weightfilter/WeightFilteringViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"
#include "sync/SynchronizationManager.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/UnderlinedTitle.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace filterselection {

using platform::ui::Rect;

// The label joins its parent here; text and frame follow later. Zero lines means no limit, which
// lets the layout measure the wrapped height.
std::shared_ptr<platform::ui::Label> label(platform::ui::View& parent,
                                           FontStyle style,
                                           double size) {
  auto made = std::make_shared<platform::ui::Label>();
  made->setNumberOfLines(0);
  made->setFont(appFont(style, size));
  made->setTextColor(colorFromHexString("#0A1F44", 1));
  parent.addSubview(made);
  return made;
}

// Only a starting height: viewDidLayoutSubviews replaces it with the measured one.
constexpr double kHeaderHeight = 260;

// The app's yes/no look: the chosen answer white on blue, the other in ink on the screen's white,
// inside a blue outline, so that both answers read whichever is chosen.
void styleTurnSwitch(CustomSegmentedControl& control) {
  const auto blue = colorFromHexString("#0168B5", 1);
  control.setSegmentType("YesNo");
  control.setSelectorColor(blue);
  control.setTextColor(colorFromHexString("#0A1F44", 1));
  control.font = fontNamed("Lato-Bold", 15);
  control.setBorderRadius(4);
  control.layer()->borderWidth = 1;
  control.layer()->cornerRadius = 4;
  control.setClipsToBounds(true);
}

}  // namespace filterselection
using namespace filterselection;

// setUpViews takes the pending copies from the view model, so the Save button added at the end can
// rightly start disabled.
void FilterSelectionViewController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  setUpViews();
  configureNavigationBarAppearance();
  // Without a connected device the title is empty.
  std::optional<platform::db::Object> device = viewModel->connectedDevice;
  setTitle(device ? device->value("displayName").stringValue() : std::string());
  auto table = tableView();
  // The identifier has to match the one cellForRowAt dequeues with.
  table->registerCell("RandomAnswerListCell",
                      [] { return std::make_shared<RandomAnswerListCell>(); });
  addSaveButton();
}

void FilterSelectionViewController::setUpViews() {
  std::weak_ptr<FilterSelectionViewController> weak =
      std::static_pointer_cast<FilterSelectionViewController>(shared_from_this());
  auto back = std::make_shared<platform::ui::BarButtonItem>();
  back->image = platform::ui::imageNamed("BackButton");
  back->action = [weak](platform::ui::BarButtonItem&) {
    if (auto self = weak.lock())
      self->backAction();
  };
  navigationItem().setLeftBarButtonItem(back);
  if (auto* navigation = navigationController())
    navigation->navigationBar()->setTintColor(colorFromHexString("#7D94AB", 1));
  auto table = tableView();
  // The help button doubles as the sign that the header exists. A second call keeps the views and
  // their targets, so no handler is added twice, and only refreshes texts and values below.
  if (!helpButton) {
    auto header = std::make_shared<platform::ui::View>(Rect(0, 0, 375, kHeaderHeight));
    turnSwitchTitleLabel = label(*header, FontStyle::bold, 17);
    filterTurnSwitch = std::make_shared<CustomSegmentedControl>(Rect(0, 0, 200, 36));
    styleTurnSwitch(*filterTurnSwitch);
    header->addSubview(filterTurnSwitch);
    filterSelectionTitleLabel = label(*header, FontStyle::bold, 17);
    filterSelectionNoteLabel = label(*header, FontStyle::regular, 13);
    helpButton = std::make_shared<platform::ui::Button>(Rect(0, 0, 100, 30));
    // A link one line high; it takes touches 44 pt high.
    helpButton->minimumTouchSize = {44, 44};
    helpButton->setTitleColor(colorFromHexString("#0168B5", 1));
    header->addSubview(helpButton);
    table->tableHeaderView = header;
    filterTurnSwitch->addTarget(platform::ui::ControlEvent::valueChanged, [weak](auto&) {
      if (auto self = weak.lock())
        self->filterTurnSwitchValueChanged();
    });
    helpButton->addTarget(platform::ui::ControlEvent::touchUpInside, [weak](auto&) {
      if (auto self = weak.lock())
        self->actionHelp();
    });
  }
  setUnderlinedTitle(*helpButton, localized("help_screen_title"));
  filterSelectionTitleLabel->setText(localized("weight_filter_selection_header"));
  turnSwitchTitleLabel->setText(localized("weight_filtering_turn_off_switch_title"));
  filterSelectionNoteLabel->setText(localized("weight_filtering_turn_off_switch_note"));
  // From here on edits go to these copies; the view model keeps the stored choice for comparison
  // until saveUserData.
  newIsAutoFilteringOff = viewModel->isAutoFilteringOff;
  newSelectedFilter = viewModel->selectedFilter;
  // Segments count from 1 and the question is about turning the filter off: 1 is Yes (off), 2 is
  // No (on). filterTurnSwitchValueChanged reads the index the same way, so the order of the
  // options below must stay.
  filterTurnSwitch->setSelectedIndex(newIsAutoFilteringOff ? 1 : 2);
  filterTurnSwitch->updateView();
  filterTurnSwitch->setOptions(" " + localized("def_yes") + " | " + localized("def_no") + " ");
  filterTurnSwitch->updateView();
  table->reloadData();
}

void FilterSelectionViewController::viewDidLayoutSubviews() {
  BaseTableViewController::viewDidLayoutSubviews();
  auto header = tableView()->tableHeaderView;
  if (!header)
    return;
  const double w = view()->bounds().width();
  // A view narrower than 40 would give a negative width; it becomes 0 instead.
  const double inner = std::max(0.0, w - 40);
  // The huge height leaves only the width as a limit, so the result is the height of the wrapped
  // text.
  auto fit = [&](platform::ui::Label& l) {
    return l.sizeThatFits(platform::ui::Size(inner, 1e6)).height;
  };
  // y runs down the header. With labels 20, 20 and 32 high it goes from 20 to 52, 100, 128 and
  // 168, and the header ends at 168 + 30 + 12 = 210.
  double y = 20;
  turnSwitchTitleLabel->setFrame(Rect(20, y, inner, fit(*turnSwitchTitleLabel)));
  y += turnSwitchTitleLabel->frame().height() + 12;
  filterTurnSwitch->setFrame(Rect(20, y, std::min(inner, 240.0), 36));
  // The switch's height of 36 and a gap of 12.
  y += 48;
  filterSelectionTitleLabel->setFrame(Rect(20, y, inner, fit(*filterSelectionTitleLabel)));
  y += filterSelectionTitleLabel->frame().height() + 8;
  filterSelectionNoteLabel->setFrame(Rect(20, y, inner, fit(*filterSelectionNoteLabel)));
  y += filterSelectionNoteLabel->frame().height() + 8;
  // The link starts at the texts' column, and the ranges follow right under it.
  helpButton->contentHorizontalAlignment = platform::ui::ContentHorizontalAlignment::left;
  helpButton->setFrame(Rect(20, y, 120, 30));
  const double height = y + 30 + 12;
  // Resized only on a real change. Otherwise each layout pass would set the frame and update the
  // table again, which can bring on the next pass.
  if (header->frame().width() != w || header->frame().height() != height) {
    header->setFrame(Rect(0, 0, w, height));
    // The rows move to the header's new end.
    tableView()->endUpdates();
  }
}

void FilterSelectionViewController::addSaveButton() {
  // A button already in place is kept, along with its enabled state.
  if (navigationItem().rightBarButtonItem())
    return;
  std::weak_ptr<FilterSelectionViewController> weak =
      std::static_pointer_cast<FilterSelectionViewController>(shared_from_this());
  auto save = barButtonItem(localized("def_save"), fontNamed("Lato-Bold", 15),
                            colorFromHexString("#0168B5", 1), [weak](platform::ui::BarButtonItem&) {
                              if (auto self = weak.lock())
                                self->saveUserData();
                            });
  save->isEnabled = false;
  navigationItem().setRightBarButtonItem(save);
}

// Compares values instead of noting that something was touched, so going back to the stored range
// and switch position disables Save again.
void FilterSelectionViewController::updateSaveButton() {
  if (auto save = navigationItem().rightBarButtonItem())
    save->isEnabled = newSelectedFilter != viewModel->selectedFilter ||
                      newIsAutoFilteringOff != viewModel->isAutoFilteringOff;
}

int FilterSelectionViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(viewModel->filters.size());
}

std::shared_ptr<platform::ui::TableViewCell> FilterSelectionViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath ip) {
  auto cell = std::dynamic_pointer_cast<RandomAnswerListCell>(
      table.dequeueReusableCell("RandomAnswerListCell", ip));
  // A cell of another type comes out of the cast as null. That, or a row outside the filters, is
  // returned without being filled in.
  if (!cell || ip.row < 0 || ip.row >= static_cast<int>(viewModel->filters.size()))
    return cell;
  // The enum's numeric value is what rangeText turns into the text after "+/- ".
  const WeightFilter filter = viewModel->filters[static_cast<size_t>(ip.row)];
  cell->answerLabel->setText("+/- " +
                             WeightFilterViewModel::rangeText(static_cast<int64_t>(filter)));
  // The mark follows the pending choice, so a tap shows before it is saved.
  cell->checkBoxButton->setImage(platform::ui::imageNamed(
      filter == newSelectedFilter ? "CheckboxSelected" : "CheckboxDeselected"));
  // The box is only a picture of the state; with its own touches off, a tap on it counts as a tap
  // on the row.
  cell->checkBoxButton->setUserInteractionEnabled(false);
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  // These settings depend on the switch and are set both ways each time, because a reused cell may
  // still carry the look of the other state. The chosen range keeps its mark while the filter is
  // off.
  cell->setUserInteractionEnabled(!newIsAutoFilteringOff);
  cell->answerLabel->setTextColor(newIsAutoFilteringOff ? platform::graphics::Color::white(2.0 / 3)
                                                        : platform::graphics::Color::black());
  cell->checkBoxButton->setAlpha(newIsAutoFilteringOff ? 0.5 : 1);
  return cell;
}

void FilterSelectionViewController::didSelectRowAt(platform::ui::TableView& table,
                                                   platform::ui::IndexPath ip) {
  // Rows take no touches while the filter is off.
  if (newIsAutoFilteringOff || ip.row < 0 || ip.row >= static_cast<int>(viewModel->filters.size()))
    return;
  newSelectedFilter = viewModel->filters[static_cast<size_t>(ip.row)];
  updateSaveButton();
  // Reloads all rows, because the earlier choice has to lose its mark as well.
  table.reloadData();
}

void FilterSelectionViewController::filterTurnSwitchValueChanged() {
  // Only the switch copy changes. The pending range stays, so turning the filter on again brings
  // back the same choice.
  newIsAutoFilteringOff = filterTurnSwitch->selectedSegmentIndex == 1;
  updateSaveButton();
  tableView()->reloadData();
}

void FilterSelectionViewController::saveUserData() {
  // saveFilterSettings takes no arguments, so both values must be in the view model before it is
  // called.
  viewModel->selectedFilter = newSelectedFilter;
  viewModel->isAutoFilteringOff = newIsAutoFilteringOff;
  // The sync is requested only when saving reports success; the screen goes back in either case.
  if (viewModel->saveFilterSettings())
    SynchronizationManager::shared().syncProfile();
  if (auto* navigation = navigationController())
    navigation->popViewController(true);
}

void FilterSelectionViewController::actionHelp() {
  auto board = platform::ui::Storyboard::named("Weight");
  auto help =
      board ? board->instantiate<WeightFilteringViewController>("WeightFilteringViewController")
            : nullptr;
  // Without the storyboard or the screen in it, the tap does nothing.
  if (!help)
    return;
  // The help screen gets its values before it enters the flow and is presented, so they are there
  // when its view loads. It works with the same view model but receives the pending range, which
  // may not be saved yet.
  help->viewModel = viewModel;
  help->filteringFlow = FilteringFlow::editingFlow;
  help->viewType = PairingViewType::edit;
  help->editedSelectedFilter = newSelectedFilter;
  // A navigation controller of its own, so the help is presented over this screen instead of being
  // pushed onto its stack.
  auto flow = std::make_shared<platform::ui::NavigationController>();
  flow->setViewControllers({help}, false);
  flow->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  present(flow, true);
}

}  // namespace vantaline
