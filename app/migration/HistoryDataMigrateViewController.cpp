/*
 * Lets the user tick which kinds of history to bring over and sends the choice. The view model's
 * options hold the state: the first is the title row, the others are check-box rows, and a tap
 * travels from the box through the cell's weak delegate to didSelectOption, which changes the
 * options and reloads the table from them. In add mode the screen is a step with Skip and Next
 * that leads on to device setup; otherwise it has Save and a back button and returns when done.
 * The options and the stored choice must be loaded before the buttons and the table are set up.
 */
#include "migration/HistoryDataMigrateViewController.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "migration/MigrationProfileUpload.h"
#include "network/ErrorCodeTable.h"
#include "platform/foundation/TextCase.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomCheckBox.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace historyscreen {

constexpr const char* kScreen = "HISTORY_DATA_MIGRATE_SCREEN";
constexpr const char* kTitleCell = "HistoryDataMigrateTitleTableViewCell";
constexpr const char* kSelectionCell = "HistoryDataMigrateSelectionTableViewCell";
// The cells' side margins, the box's size and the gap between box and text.
constexpr double kMargin = 16;
constexpr double kBox = 24;
constexpr double kGap = 12;

platform::graphics::Font descriptionFont() {
  return WQFonts::latoRegular15();
}

// Serves both the bold part of a row's text and the measuring of its height, so the two agree.
platform::graphics::Font boldFont() {
  return fontNamed("Lato-Bold", 15);
}

void track(const char* action) {
  WQAnalytics::shared().trackAction(action, kScreen, {});
}

// One name serves as reuse identifier, as nib and as the object taken from it. The factory keeps
// its own copy because the table calls it long after this function returns. A nib object that is
// no table cell gives null.
template <class Cell>
void registerNibCell(platform::ui::TableView& table, const std::string& name) {
  table.registerCell(name, [name] {
    return std::dynamic_pointer_cast<platform::ui::TableViewCell>(
        platform::ui::Storyboard::nibNamed(name)->instantiateNib(name, nullptr));
  });
}

// An empty text takes no height at all, so a missing title or description leaves only the fixed
// gaps.
double textHeight(const std::string& text, double width, const platform::graphics::Font& font) {
  return text.empty() ? 0 : vantaline::height(text, width, font);
}

}  // namespace historyscreen

// --- Cells

HistoryDataMigrateSelectionTableViewCell::HistoryDataMigrateSelectionTableViewCell() {
  declareOutlet("checkBox", checkBox);
  declareOutlet("descriptionLabel", descriptionLabel);
}

void HistoryDataMigrateSelectionTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  checkBox->setBackgroundColor(colorFromHexString("#ffffff", 1));
  checkBox->setUncheckedColor(colorFromHexString("#ffffff", 1));
  checkBox->applyDefaultBorderColor();
  // The handler holds the cell by plain pointer, as a shared one would make cell and box keep each
  // other alive. It relies on the box not outliving its cell.
  checkBox->addTarget(platform::ui::ControlEvent::valueChanged,
                      [this](platform::ui::Control&) { checkBoxButtonAction(); });
}

// Fills the cell from an option; with null it keeps what it shows. The option's id travels as the
// box's tag, by which didSelectOption finds the option again.
void HistoryDataMigrateSelectionTableViewCell::configure(const HistoryMigrateOption* option) {
  if (!option)
    return;
  if (option->id)
    checkBox->setTag(static_cast<int>(*option->id));
  const std::string text = option->description.value_or("");
  platform::graphics::AttributedString shown(
      text,
      platform::graphics::TextAttributes(descriptionLabel->font(), descriptionLabel->textColor()));
  // The title is set in bold where it occurs in the description, whatever its case: "All data" in
  // "Transfer all data now" is found at 9 and makes 8 characters bold. Only the first occurrence
  // counts, and a title that does not occur leaves the text plain.
  const std::string title = option->title.value_or("");
  if (!title.empty())
    if (auto found = platform::lowercased(text).find(platform::lowercased(title));
        found != std::string::npos)
      shown.modifyAttributes(found, title.size(), [](platform::graphics::TextAttributes& a) {
        a.font = historyscreen::boldFont();
      });
  descriptionLabel->setAttributedText(shown);
  checkBox->setStatus(option->userSelection ? CustomCheckBox::CustomCheckBoxStatus::checked
                                            : CustomCheckBox::CustomCheckBoxStatus::unchecked);
  setNeedsLayout();
}

// Passes on the box for its tag. The option decides the new state, and the reload after it sets
// the box accordingly. A screen that has gone gets nothing.
void HistoryDataMigrateSelectionTableViewCell::checkBoxButtonAction() {
  if (auto target = delegate.lock())
    target->didSelectOption(*checkBox);
}

void HistoryDataMigrateSelectionTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  using namespace historyscreen;
  const auto bounds = this->bounds();
  checkBox->setFrame({kMargin, (bounds.height() - kBox) / 2, kBox, kBox});
  // The text starts at 16 + 24 + 12 = 52. At a cell width of 390 it is 390 - 52 - 16 = 322 wide,
  // the same width that height() measures with; a change to one has to be made in the other.
  const double left = kMargin + kBox + kGap;
  descriptionLabel->setFrame({left, 8, bounds.width() - left - kMargin, bounds.height() - 16});
}

// The whole text is measured in bold, the wider face, so the bold part cannot need more lines than
// there is room for. A text 20 high gives 44 and is raised to the minimum of 56; one 60 high gives
// 84.
double HistoryDataMigrateSelectionTableViewCell::height(const HistoryMigrateOption& option,
                                                        double width) {
  using namespace historyscreen;
  const double textWidth = width - 2 * kMargin - kBox - kGap;
  return std::max(56.0, textHeight(option.description.value_or(""), textWidth, boldFont()) + 24);
}

HistoryDataMigrateTitleTableViewCell::HistoryDataMigrateTitleTableViewCell() {
  declareOutlet("titleLabel", titleLabel);
  declareOutlet("descriptionLabel", descriptionLabel);
}

void HistoryDataMigrateTitleTableViewCell::configure(const HistoryMigrateOption* option) {
  if (!option)
    return;
  // The text goes through the app-name replacement before it is shown, and heightForRowAt measures
  // the replaced text too, since the name can change the number of lines.
  descriptionLabel->setText(replacingAppNamePlaceholder(option->description.value_or("")));
  titleLabel->setText(option->title.value_or(""));
  setNeedsLayout();
}

// Stacks the two labels by measured height: 16 above the title, 8 between the two. The description
// therefore moves up when the title is empty.
void HistoryDataMigrateTitleTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  using namespace historyscreen;
  const double width = bounds().width() - 2 * kMargin;
  const double titleHeight = textHeight(titleLabel->text(), width, titleLabel->font());
  titleLabel->setFrame({kMargin, 16, width, titleHeight});
  descriptionLabel->setFrame({kMargin, 24 + titleHeight, width,
                              textHeight(descriptionLabel->text(), width, descriptionFont())});
}

double HistoryDataMigrateTitleTableViewCell::height(const std::string& title,
                                                    const std::string& description,
                                                    double width) {
  using namespace historyscreen;
  const double textWidth = width - 2 * kMargin;
  // The 40 is the 16 above, the 8 between and 16 below, matching layoutSubviews. There is no label
  // to ask in a static method, so the title's font is named here and has to agree with the nib's.
  return 40 + textHeight(title, textWidth, fontNamed("Lato-Bold", 18)) +
         textHeight(description, textWidth, descriptionFont());
}

// --- Screen

HistoryDataMigrateViewController::HistoryDataMigrateViewController() {
  // A step of the sign-in flow: the whole screen, without the tabs.
  hidesBottomBarWhenPushed = true;
  // These names tie the members and the action to the storyboard, so renaming one there needs the
  // same change here.
  declareOutlet("historyTransferTableView", historyTransferTableView);
  declareOutlet("nextButton", nextButton);
  declareOutletCollection("spaceConstraints", spaceConstraints);
  declareAction("nextButtonAction:", [this](platform::Object*) { nextButtonAction(); });
}

void HistoryDataMigrateViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  viewModel.informationSyncItems = viewModel.loadInformationSyncItems();
  viewModel.currentSyncObject = HistoryDataMigrateViewModel::storedChoice();
  // With no choice on record outside add mode, the options start unticked whatever loading gave
  // them, so the screen does not present a choice the user has not made.
  if (!isAddMode() && !viewModel.currentSyncObject)
    for (auto& option : viewModel.informationSyncItems) {
      option.selected = false;
      option.userSelection = false;
    }
  navigationItem().title = localized("sso_migration_title");
  configureNextButton();
  // Follows configureNextButton, which enables the button unconditionally; this sets its real
  // state. Outside add mode the Save item is put up later, in configureNavigationBar, and starts
  // disabled there.
  updateActionButtons();
  configureTableView();
}

void HistoryDataMigrateViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  configureNavigationBar();
}

void HistoryDataMigrateViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const double margin = padHorizontalMargin(0.67, 0);
  // A constant is written only when it differs: a write asks for another layout pass, which would
  // come back here.
  for (const auto& constraint : spaceConstraints)
    if (constraint->constant() != margin)
      constraint->setConstant(margin);
}

// Runs at each appearance. Add mode hides the back button, so the step is left through Skip or
// Next. Otherwise Save is created only when no right item is there yet, so coming back to the
// screen does not disable a Save that a change had enabled.
void HistoryDataMigrateViewController::configureNavigationBar() {
  std::weak_ptr<HistoryDataMigrateViewController> weak = weakOf(*this);
  auto& item = navigationItem();
  if (isAddMode()) {
    item.setRightBarButtonItem(barButtonItem(localized("def_skip"), WQFonts::latoRegular15(),
                                             colorFromHexString("#0A1F44", 1), [weak] {
                                               if (auto screen = weak.lock())
                                                 screen->skipButtonAction();
                                             }));
    item.hidesBackButton = true;
    item.setLeftBarButtonItem(nullptr);
    return;
  }
  if (!item.rightBarButtonItem()) {
    item.setRightBarButtonItem(barButtonItem(localized("def_save"), fontNamed("Lato-Bold", 15),
                                             colorFromHexString("#0168B5", 1), [weak] {
                                               if (auto screen = weak.lock())
                                                 screen->saveButtonAction();
                                             }));
    item.rightBarButtonItem()->isEnabled = false;
  }
  setBackButton(colorFromHexString("#7D94AB", 1));
}

void HistoryDataMigrateViewController::configureNextButton() {
  if (!isAddMode()) {
    nextButton->setHidden(true);
    return;
  }
  nextButton->setTitle(localized("def_next"), platform::ui::ControlState::normal);
  nextButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  nextButton->setTitleColor(platform::graphics::Color::whiteColor().withAlpha(0.5),
                            platform::ui::ControlState::disabled);
  nextButton->layer()->cornerRadius = 4;
  nextButton->setEnabled(true);
}

void HistoryDataMigrateViewController::configureTableView() {
  historyTransferTableView->setDelegate(sharedOf(*this));
  historyTransferTableView->setDataSource(sharedOf(*this));
  // Both cell kinds must be registered before the reload, as cellForRowAt dequeues them by these
  // names.
  historyscreen::registerNibCell<HistoryDataMigrateTitleTableViewCell>(*historyTransferTableView,
                                                                       historyscreen::kTitleCell);
  historyscreen::registerNibCell<HistoryDataMigrateSelectionTableViewCell>(
      *historyTransferTableView, historyscreen::kSelectionCell);
  historyTransferTableView->reloadData();
}

std::shared_ptr<platform::ui::BarButtonItem> HistoryDataMigrateViewController::rightButton() {
  return navigationItem().rightBarButtonItem();
}

// In add mode Next needs at least one ticked option and is dimmed without one. Otherwise Save
// follows whether the selection differs from before, so undoing a change disables it again.
void HistoryDataMigrateViewController::updateActionButtons() {
  if (isAddMode()) {
    const bool any =
        std::any_of(viewModel.informationSyncItems.begin(), viewModel.informationSyncItems.end(),
                    [](const HistoryMigrateOption& option) { return option.userSelection; });
    nextButton->setEnabled(any);
    nextButton->setAlpha(any ? 1.0 : 0.5);
    return;
  }
  setSaveEnabled(viewModel.hasSelectionChanged());
}

void HistoryDataMigrateViewController::setSaveEnabled(bool enabled) {
  auto save = rightButton();
  // No right item, or no change, means nothing to redraw.
  if (!save || save->isEnabled == enabled)
    return;
  save->isEnabled = enabled;
  // The bar draws its buttons from the items: it draws them again for the change to show.
  auto* navigation = navigationController();
  // The bar shows the items of the top screen, so it is redrawn only while this screen is that
  // one.
  if (navigation && navigation->topViewController().get() == this)
    navigation->updateNavigationBar();
}

// A row is locked when four things hold together: not add mode, the activity option, the Asia
// region and activity already stored. The lock dims the row and stops its taps; an option without
// an id is never locked.
bool HistoryDataMigrateViewController::isLockedRow(const HistoryMigrateOption& option) const {
  return !isAddMode() && option.id == historyoption::activity &&
         HistoryDataMigrateViewModel::isAsiaRegion() && viewModel.isHistoryActivityStored();
}

// The one source of the title row's text for both its cell and its height, so the two cannot
// differ.
std::string HistoryDataMigrateViewController::titleRowDescription() const {
  if (!isAddMode())
    return localized("sso_migration_choose_data_settings");
  return viewModel.informationSyncItems.empty()
             ? std::string()
             : viewModel.informationSyncItems.front().description.value_or("");
}

// The title is the list's first item, so a row number is the index of its option with no shift.
int HistoryDataMigrateViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(viewModel.informationSyncItems.size());
}

std::shared_ptr<platform::ui::TableViewCell> HistoryDataMigrateViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath ip) {
  // An index outside the list throws here, so the options must not change in number without a
  // reload.
  const auto& option = viewModel.informationSyncItems.at(static_cast<size_t>(ip.row));
  std::shared_ptr<platform::ui::TableViewCell> cell;
  if (ip.row == 0) {
    auto title = std::dynamic_pointer_cast<HistoryDataMigrateTitleTableViewCell>(
        table.dequeueReusableCell(historyscreen::kTitleCell, ip));
    title->configure(&option);
    // Outside add mode the settings text replaces the description that configure has just set, so
    // it has to come after it.
    if (!isAddMode())
      title->descriptionLabel->setText(replacingAppNamePlaceholder(titleRowDescription()));
    cell = title;
  } else {
    auto row = std::dynamic_pointer_cast<HistoryDataMigrateSelectionTableViewCell>(
        table.dequeueReusableCell(historyscreen::kSelectionCell, ip));
    row->configure(&option);
    row->delegate = std::static_pointer_cast<HistoryOptionSelectionDelegate>(sharedOf(*this));
    const bool locked = isLockedRow(option);
    // Both states are written each time, because a reused cell may still be dimmed and locked from
    // the row it showed before.
    row->setAlpha(locked ? 0.5 : 1.0);
    row->checkBox->setUserInteractionEnabled(!locked);
    cell = row;
  }
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  cell->setBackgroundColor(platform::graphics::Color::clear());
  return cell;
}

void HistoryDataMigrateViewController::willDisplayCell(platform::ui::TableView&,
                                                       platform::ui::TableViewCell& cell,
                                                       platform::ui::IndexPath ip) {
  // The box takes taps again once it is shown in a window: the lock is applied after that.
  if (auto* row = dynamic_cast<HistoryDataMigrateSelectionTableViewCell*>(&cell))
    row->checkBox->setUserInteractionEnabled(
        !isLockedRow(viewModel.informationSyncItems.at(static_cast<size_t>(ip.row))));
}

// The width is the table's present one, and each kind of row is measured by the cell class that
// lays it out.
double HistoryDataMigrateViewController::heightForRowAt(platform::ui::TableView& table,
                                                        platform::ui::IndexPath ip) {
  const auto& option = viewModel.informationSyncItems.at(static_cast<size_t>(ip.row));
  const double width = table.bounds().width();
  if (ip.row == 0)
    return HistoryDataMigrateTitleTableViewCell::height(
        option.title.value_or(""), replacingAppNamePlaceholder(titleRowDescription()), width);
  return HistoryDataMigrateSelectionTableViewCell::height(option, width);
}

// Applies a tap to the options: "all data" and the single kinds exclude each other. The options
// are changed first, then the table and the buttons are brought in line with them.
void HistoryDataMigrateViewController::didSelectOption(CustomCheckBox& checkBox) {
  historyscreen::track("DATA_MIGRATE_SELECT_OPTIONS_ACTION");
  // Provisional outside add mode: updateActionButtons at the end has the last word. In add mode
  // the right item is Skip, which is enabled already.
  setSaveEnabled(true);
  const int64_t tag = checkBox.tag();
  if (tag == historyoption::allData) {
    // In the edit view, activity goes back to its stored state instead of being cleared. With
    // activity stored and another kind ticked, a tap on "all data" leaves "all data" and activity
    // ticked and clears the other; a second tap unticks "all data" and keeps activity.
    const bool keepActivity = viewType == ViewType::edit && viewModel.isHistoryActivityStored();
    for (auto& option : viewModel.informationSyncItems) {
      if (option.id == historyoption::allData)
        option.userSelection = !option.userSelection;
      else if (option.id == historyoption::activity && viewType == ViewType::edit)
        option.userSelection = keepActivity;
      else
        option.userSelection = false;
    }
  } else {
    // A tap on a single kind flips it, unticks "all data" and leaves the other kinds as they are,
    // so several can be ticked together.
    for (auto& option : viewModel.informationSyncItems) {
      if (option.id == historyoption::allData)
        option.userSelection = false;
      else if (option.id == tag)
        option.userSelection = !option.userSelection;
    }
  }
  // The rule can change rows that were not tapped, so the whole table is drawn again.
  historyTransferTableView->reloadData();
  updateActionButtons();
}

// Skipping is submitted as a choice with nothing ticked and takes the same path as Next. The
// options must be cleared before the choice is made from them.
void HistoryDataMigrateViewController::skipButtonAction() {
  historyscreen::track("DATA_MIGRATE_SKIP_ACTION");
  for (auto& option : viewModel.informationSyncItems) {
    option.selected = false;
    option.userSelection = false;
  }
  submitChoice(viewModel.makeUserDataMigrate());
}

void HistoryDataMigrateViewController::saveButtonAction() {
  historyscreen::track("DATA_MIGRATE_SAVE_ACTION");
  submitChoice(viewModel.makeUserDataMigrate());
}

void HistoryDataMigrateViewController::nextButtonAction() {
  historyscreen::track("DATA_MIGRATE_NEXT_ACTION");
  submitChoice(viewModel.makeUserDataMigrate());
}

// The indicator stays until handleSubmitResponse removes it. The callback holds the screen weakly,
// so an answer that comes after the screen has gone is dropped.
void HistoryDataMigrateViewController::submitChoice(const UserDataMigrate& choice) {
  startLoadingIndicator();
  std::weak_ptr<HistoryDataMigrateViewController> weak = weakOf(*this);
  viewModel.saveChoice(choice, migrationupload::consentFlag(),
                       [weak](const platform::Dictionary& response) {
                         if (auto screen = weak.lock())
                           screen->handleSubmitResponse(response);
                       });
}

void HistoryDataMigrateViewController::handleSubmitResponse(const platform::Dictionary& response) {
  // Comes before the answer is looked at, so the indicator goes on success and failure alike.
  platform::ui::ActivityIndicatorOverlay::hide(view());
  const platform::Value success = response.get("success");
  // Only a true boolean counts as success; a missing value or one of another type is a failure.
  // The alert then shows the service's text or a general one, and the screen stays with its ticks,
  // so the user can submit again.
  if (!success.isBool() || !success.boolValue()) {
    showAlert(
        localizedServiceErrorMessage(response).value_or(localized("def_something_went_wrong")));
    return;
  }
  // Outside add mode the screen was opened from another one and returns to it; add mode goes on to
  // the first device's setup.
  if (!isAddMode()) {
    if (auto* navigation = navigationController())
      navigation->popViewController(true);
    return;
  }
  showFirstDeviceSetUp();
}

}  // namespace vantaline
