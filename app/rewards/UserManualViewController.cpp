/*
 * Lists the user manuals, one cell for each, with links to the device manual, the app manual and
 * the usage instructions. The screen takes the list from UserManualsManager when it is
 * constructed, and a cell is configured first, then measured or laid out. Both of those go through
 * manualCellFrames, which reads the constants of the cell's constraints as plain numbers. A tap is
 * handled in the cell, which opens a document itself and turns to its delegate, the screen, for
 * messages and for pushing another screen.
 */
#include "rewards/UserManualViewController.h"

#include <algorithm>
#include <utility>

#include "network/ErrorCodeTable.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "vitals/sleep/DuskletUsageInstructionsViewController.h"

namespace vantaline {

namespace {

using platform::ui::LayoutAttribute;
using platform::ui::LayoutConstraint;
using platform::ui::LayoutRelation;
using platform::ui::Rect;
using platform::ui::Size;

// Ties the attribute to a fixed number: there is no second view, so the relation comes down to
// attribute = value.
std::shared_ptr<LayoutConstraint> constant(const std::shared_ptr<platform::ui::View>& view,
                                           LayoutAttribute attribute,
                                           double value) {
  return std::make_shared<LayoutConstraint>(view, attribute, LayoutRelation::equal, nullptr,
                                            LayoutAttribute::notAnAttribute, 1, value);
}

std::shared_ptr<platform::ui::Button> documentButton(const char* key) {
  auto button = std::make_shared<platform::ui::Button>(Rect());
  // No limit on lines: the button's width is fixed, so a long translation has to wrap, and
  // buttonHeight measures the wrapped title.
  button->titleLabel()->setNumberOfLines(0);
  button->setAttributedTitle(platform::graphics::AttributedString(
      localized(key), platform::graphics::TextAttributes(fontNamed("Lato-Regular", 13),
                                                         colorFromHexString("#0168B5", 1))));
  button->contentHorizontalAlignment = platform::ui::ContentHorizontalAlignment::left;
  return button;
}

// The title's height when wrapped to the given width, plus 10 points of room. The height of 1e6
// stands for no limit. A title 32 high gives 42; a button without a title label gives 10.
double buttonHeight(platform::ui::Button& button, double width) {
  const auto& title = button.titleLabel();
  return (title ? title->sizeThatFits(Size(width, 1e6)).height : 0) + 10;
}

}  // namespace

// --- Cell

UserManualTableViewCell::UserManualTableViewCell()
    : deviceModelName(std::make_shared<platform::ui::Label>(Rect())),
      deviceManualButton(documentButton("user_manual_device_manual_button_title")),
      appManualButton(documentButton("user_manual_app_manual_button_title")),
      deviceDescriptionView(std::make_shared<platform::ui::View>(Rect())),
      deviceDescription(std::make_shared<platform::ui::Label>(Rect())),
      instructionManualButton(documentButton("user_manual_usage_instructions_button_title")) {
  deviceModelName->setFont(fontNamed("Lato-Bold", 15));
  deviceModelName->setNumberOfLines(0);
  deviceDescription->setFont(fontNamed("Lato-Regular", 15));
  deviceDescription->setNumberOfLines(0);
  deviceDescriptionView->addSubview(deviceDescription);
  for (const auto& view : std::vector<std::shared_ptr<platform::ui::View>>{
           deviceModelName, deviceDescriptionView, deviceManualButton, appManualButton,
           instructionManualButton})
    contentView()->addSubview(view);
  // The widths and gaps start as if every button were shown; configure sets those of a missing
  // button to their collapsed values. The row height stays 0 until configure has measured the
  // titles.
  deviceManualButtonWidthConstraint =
      constant(deviceManualButton, LayoutAttribute::width, buttonWidth);
  appManualWidthConstraint = constant(appManualButton, LayoutAttribute::width, buttonWidth);
  deviceManualLeadingConstraint = constant(deviceManualButton, LayoutAttribute::leading, 0);
  appManualLeadingConstraint = constant(appManualButton, LayoutAttribute::leading, buttonSpacing);
  instructionManualLeadingConstraint =
      constant(instructionManualButton, LayoutAttribute::leading, buttonSpacing);
  deviceManualHeightConstraint = constant(deviceManualButton, LayoutAttribute::height, 0);
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
}

void UserManualTableViewCell::configure(const UserManual& manual) {
  // The taps are connected here and not in the constructor, because sharedOf needs a cell that a
  // shared pointer already owns. The test for existing actions keeps a reused cell from connecting
  // them again, which would make one tap act twice.
  if (deviceManualButton->actionsForEvent(platform::ui::ControlEvent::touchUpInside).empty()) {
    auto self = sharedOf(*this);
    onButtonTap(*deviceManualButton, self, &UserManualTableViewCell::deviceManualButtonPressed,
                "deviceManualButtonPressed:");
    onButtonTap(*appManualButton, self, &UserManualTableViewCell::appManualButtonPressed,
                "appManualButtonPressed:");
    onButtonTap(*instructionManualButton, self,
                &UserManualTableViewCell::instructionManualButtonPressed,
                "instructionManualButtonPressed:");
  }
  userManual = manual;
  deviceModelName->setText(manual.deviceName);
  // A hidden button's collapsed space stays collapsed when the cell is reused.
  appManualButton->setHidden(manual.appManual.empty());
  if (manual.appManual.empty()) {
    appManualWidthConstraint->setConstant(0);
    appManualLeadingConstraint->setConstant(0);
  }
  // Hiding the view is also what makes manualCellFrames leave out the description together with
  // the gap below it.
  deviceDescriptionView->setHidden(manual.disclaimerMessage.empty());
  if (!manual.disclaimerMessage.empty())
    deviceDescription->setText(localized(manual.disclaimerMessage));
  instructionManualButton->setHidden(manual.usageInstructionScreen.empty());
  if (manual.usageInstructionScreen.empty())
    instructionManualLeadingConstraint->setConstant(0);
  deviceManualButton->setHidden(manual.deviceManual.empty());
  if (manual.deviceManual.empty()) {
    // The negative gap cancels the gap of the next button. With margin m and spacing s, this
    // button ends at m - s + 0, and the next one shown starts at m - s + s = m, flush with the
    // text above.
    deviceManualButtonWidthConstraint->setConstant(0);
    deviceManualLeadingConstraint->setConstant(-buttonSpacing);
  }
  // Needed before any measuring or layout, since manualCellFrames takes the height of the button
  // row from this constant.
  deviceManualHeightConstraint->setConstant(buttonRowHeight());
  setNeedsLayout();
}

// The buttons share one row, so the tallest title sets its height: 26, 42 and 26 give 42. The
// device button's own height is written to the constraint on the way, and configure then replaces
// it with the maximum. Hidden buttons are measured as well.
double UserManualTableViewCell::buttonRowHeight() {
  const double device = buttonHeight(*deviceManualButton, buttonWidth);
  deviceManualHeightConstraint->setConstant(device);
  return std::max({device, buttonHeight(*instructionManualButton, buttonWidth),
                   buttonHeight(*appManualButton, buttonWidth)});
}

namespace {
// The frames of one cell in left-to-right coordinates; layoutSubviews mirrors the buttons
// afterwards. The description keeps its default frame when it is hidden.
struct ManualCellFrames {
  Rect name;
  Rect description;
  Rect deviceManual;
  Rect appManual;
  Rect instructions;
  double height = 0;
};

// The single source of the cell's geometry, so the height reported to the table and the frames
// drawn agree. It only reads the cell, which has to be configured first. With a name 18 high, no
// description and a row of 40, y is 12 + 18 + 8 = 38 and the height 38 + 40 + 12 = 90. A
// description 36 high moves y to 38 + 36 + 8 = 82 and the height to 134.
ManualCellFrames manualCellFrames(const UserManualTableViewCell& cell, double width) {
  constexpr double m = UserManualTableViewCell::margin;
  // Keeps the text width from going negative when the cell is narrower than its two margins, for
  // example at width 0.
  const double textWidth = std::max(0.0, width - 2 * m);
  ManualCellFrames f;
  f.name = Rect(m, 12, textWidth, cell.deviceModelName->sizeThatFits(Size(textWidth, 1e6)).height);
  double y = f.name.maxY() + 8;
  if (!cell.deviceDescriptionView->isHidden()) {
    f.description =
        Rect(m, y, textWidth, cell.deviceDescription->sizeThatFits(Size(textWidth, 1e6)).height);
    y = f.description.maxY() + 8;
  }
  const double row = cell.deviceManualHeightConstraint->constant();
  // Each button starts where the one before it ends plus its own gap, so a collapsed button pulls
  // the following ones along.
  double x = m + cell.deviceManualLeadingConstraint->constant();
  f.deviceManual = Rect(x, y, cell.deviceManualButtonWidthConstraint->constant(), row);
  x = f.deviceManual.maxX() + cell.appManualLeadingConstraint->constant();
  f.appManual = Rect(x, y, cell.appManualWidthConstraint->constant(), row);
  x = f.appManual.maxX() + cell.instructionManualLeadingConstraint->constant();
  // This button has no width constraint, so its hidden state decides between zero and the full
  // width.
  f.instructions = Rect(
      x, y, cell.instructionManualButton->isHidden() ? 0 : UserManualTableViewCell::buttonWidth,
      row);
  f.height = y + row + 12;
  return f;
}
}  // namespace

// Call configure first: the text, the hidden views and the row height all come from it.
double UserManualTableViewCell::fittingHeight(double width) {
  return manualCellFrames(*this, width).height;
}

// Frames are computed again from the current width on each pass, so a change of width needs no
// other handling. The base class lays out first and the cell's own frames are set after it.
void UserManualTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const double width = bounds().width();
  const auto f = manualCellFrames(*this, width);
  deviceModelName->setFrame(f.name);
  deviceDescriptionView->setFrame(f.description);
  // The label sits inside deviceDescriptionView, so its frame starts at 0, 0 and not at the view's
  // place in the cell.
  deviceDescription->setFrame(Rect(0, 0, f.description.width(), f.description.height()));
  // The document links from the leading side: from the right in Arabic, each title at its
  // button's leading edge.
  const bool rightToLeft = themedviews::appearanceIsRightToLeft();
  for (const auto& [button, frame] :
       {std::pair{deviceManualButton, f.deviceManual}, std::pair{appManualButton, f.appManual},
        std::pair{instructionManualButton, f.instructions}}) {
    button->setFrame(mirroredForLayoutDirection(frame, width));
    button->contentHorizontalAlignment = rightToLeft
                                             ? platform::ui::ContentHorizontalAlignment::right
                                             : platform::ui::ContentHorizontalAlignment::left;
  }
}

void UserManualTableViewCell::deviceManualButtonPressed() {
  openDocument(UserManualKind::deviceManual);
}

void UserManualTableViewCell::appManualButtonPressed() {
  openDocument(UserManualKind::appManual);
}

void UserManualTableViewCell::cautionButtonPressed() {
  openDocument(UserManualKind::cautions);
}

// Does nothing when the manual has no address of this kind or the screen is gone. With a network
// the address is opened outside the app; otherwise, or when no monitor can be made, the screen
// shows the error table's message for a missing connection.
void UserManualTableViewCell::openDocument(UserManualKind kind) {
  auto url = UserManualsManager::shared().manualURL(userManual, kind);
  auto screen = delegate.lock();
  if (!url || !screen)
    return;
  auto monitor = platform::net::NetworkReachabilityManager::create();
  if (monitor && monitor->isReachable()) {
    openExternalURL(*url);
    return;
  }
  const auto codes = loadErrorCodeTable();
  auto found = codes.find("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER");
  screen->showManualMessage(localized(found == codes.end() ? std::string() : found->second));
}

// The manual's data names the screen to open, and the class registry builds it from that name. An
// empty name, a missing manual or a name that yields no such screen makes the tap do nothing.
void UserManualTableViewCell::instructionManualButtonPressed() {
  auto screen = delegate.lock();
  if (!userManual || userManual->usageInstructionScreen.empty() || !screen)
    return;
  auto instructions =
      platform::ui::ClassRegistry::shared().instantiate<DuskletUsageInstructionsViewController>(
          userManual->usageInstructionScreen);
  if (!instructions)
    return;
  // Set before the screen is pushed so that it is already in place when its view loads.
  instructions->viewModel.isFromHelpUserManual = true;
  screen->showManualScreen(instructions);
}

// --- Screen

UserManualViewController::UserManualViewController() {
  declareOutlet("tableView", tableView);
  // Taken once, at construction. The row count and the row indexes both refer to this copy of the
  // list.
  viewModel.userManualList = UserManualsManager::shared().userManuals();
}

void UserManualViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // When no table was connected, one filling the view is made here; the code below relies on
  // having a table.
  if (!tableView) {
    tableView = std::make_shared<platform::ui::TableView>(view()->bounds());
    view()->addSubview(tableView);
  }
  setTitle(localized("help_options_user_manual_title"));
  setBackButton(colorFromHexString("#7D94AB", 1));
  // Refers to the class by the name given in registerUserManualClasses, so that registration has
  // to come first.
  tableView->registerCellClass(UserManualTableViewCell::reuseIdentifier, "UserManualTableViewCell");
  auto self = sharedOf(*this);
  tableView->setDataSource(self);
  tableView->setDelegate(self);
  tableView->separatorColor = platform::graphics::Color::clear();

  const double width = tableView->bounds().width();
  auto label = std::make_shared<platform::ui::Label>(Rect());
  label->setText(localized("def_user_manual_and_pdf_info_message"));
  label->setNumberOfLines(0);
  label->setTextColor(platform::graphics::Color::white(1.0 / 3));
  label->setFont(platform::graphics::FontRegistry::shared().systemFont(14));
  label->adjustsFontSizeToFitWidth = true;
  label->minimumScaleFactor = 0.8;
  // The label has 16 points on each side, hence width - 32, and 8 above and below, hence + 16 for
  // the header. At a width of 375 the label is 343 wide; if its text is 51 high, the header
  // becomes 67 high. The text has to be set before this measurement.
  const double labelHeight = label->sizeThatFits(Size(width - 32, 1e6)).height;
  label->setFrame(Rect(16, 8, width - 32, labelHeight));
  auto header = std::make_shared<platform::ui::View>(Rect(0, 0, width, labelHeight + 16));
  header->addSubview(label);
  tableView->tableHeaderView = header;
  tableView->reloadData();
}

int UserManualViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(viewModel.userManualList.size());
}

std::shared_ptr<platform::ui::TableViewCell> UserManualViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath ip) {
  auto cell = std::dynamic_pointer_cast<UserManualTableViewCell>(
      table.dequeueReusableCell(UserManualTableViewCell::reuseIdentifier, ip));
  // A cell made directly works as well as a dequeued one, because its constructor builds all its
  // subviews.
  if (!cell)
    cell = std::make_shared<UserManualTableViewCell>();
  cell->delegate = std::dynamic_pointer_cast<UserManualTableViewCellDelegate>(sharedOf(*this));
  // The checked access throws for a row outside the list instead of reading past its end.
  cell->configure(viewModel.userManualList.at(static_cast<size_t>(ip.row)));
  return cell;
}

// One cell that is never put in the table is configured for each row in turn, just to measure it.
// It goes through the same configure and geometry as the visible cells, so a change to either
// reaches the heights too. It has no delegate, as nobody can tap it.
double UserManualViewController::heightForRowAt(platform::ui::TableView& table,
                                                platform::ui::IndexPath ip) {
  if (!sizingCell_)
    sizingCell_ = std::make_shared<UserManualTableViewCell>();
  sizingCell_->configure(viewModel.userManualList.at(static_cast<size_t>(ip.row)));
  return sizingCell_->fittingHeight(table.bounds().width());
}

void UserManualViewController::showManualMessage(const std::string& message) {
  showAlert(message);
}

void UserManualViewController::showManualScreen(
    const std::shared_ptr<platform::ui::ViewController>& screen) {
  // Outside a navigation controller there is nothing to push onto, and the request is dropped.
  if (auto* navigation = navigationController())
    navigation->pushViewController(screen, true);
}

// Has to run before the screen is loaded, since the table looks up its cell class by the name
// registered here.
void registerUserManualClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<UserManualViewController>("UserManualViewController");
  registry.registerClass<UserManualTableViewCell>("UserManualTableViewCell");
}

}  // namespace vantaline
