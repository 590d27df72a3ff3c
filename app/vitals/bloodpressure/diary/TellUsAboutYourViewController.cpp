/*
 * Builds a table of yes/no questions about today and stores the answers when the footer button is
 * tapped. On each appearance the view model loads its items and the table is redrawn from them,
 * one cell per item. A cell holds the same shared item as the view model, so a tap on Yes or No
 * changes the view model's data directly and no callback to the controller is needed. The footer
 * then asks the view model to save, and the screen is popped if that succeeds. Until then the
 * answers live in memory and are replaced by the next load.
 */
#include "vitals/bloodpressure/diary/TellUsAboutYourViewController.h"

#include "base/AnalyticsEvents.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "region/AppIconsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "ui/WhileAlive.h"

namespace vantaline {

// The buttons get their title, font and border here, but no fill or title colour: those depend on
// the answer and come from configure(), which has to run before the cell is shown.
DailyTagTableViewCell::DailyTagTableViewCell() {
  routineImageView = std::make_shared<platform::ui::ImageView>();
  routineTitleLabel = std::make_shared<platform::ui::Label>();
  routineTitleLabel->setFont(fontNamed("Lato-Regular", 15));
  routineTitleLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  yesButton = std::make_shared<platform::ui::Button>();
  noButton = std::make_shared<platform::ui::Button>();
  for (const auto& [button, key] :
       {std::pair{yesButton, "def_yes"}, std::pair{noButton, "def_no"}}) {
    button->setTitle(localized(key));
    button->titleLabel()->setFont(fontNamed("Lato-Bold", 13));
    button->layer()->cornerRadius = 6;
    button->layer()->borderWidth = 1;
    button->layer()->borderColor = colorFromHexString("#0168B5", 1);
  }
  for (const auto& view : std::initializer_list<std::shared_ptr<platform::ui::View>>{
           routineImageView, routineTitleLabel, yesButton, noButton})
    contentView()->addSubview(view);
}

// The buttons are wired on the first layout and not in the constructor, because a weak handle to
// the cell needs a shared owner, which does not exist while the constructor runs. Layout runs many
// times, so wired_ keeps each button at one target; without it a single tap would call answer()
// repeatedly.
void DailyTagTableViewCell::layoutSubviews() {
  if (!wired_) {
    wired_ = true;
    auto weak = weakOf(*this);
    yesButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                         callWhileAlive(weak, &DailyTagTableViewCell::answer, 1));
    noButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                        callWhileAlive(weak, &DailyTagTableViewCell::answer, 2));
  }
  TableViewCell::layoutSubviews();
  const platform::ui::Rect b = contentView()->bounds();
  // Laid out from the left; right to left the whole row is mirrored: the picture on the right,
  // the answers on the left.
  const double width = b.size.width;
  // With a content view 320 wide and 44 high, the picture sits at x 16, No at 320 - 16 - 52 = 252
  // and Yes at 192. The title starts at 52 and is 132 wide, so it ends at 184, 8 points before
  // Yes. A change to a button's width has to be carried into the 120 in the title's width too.
  routineImageView->setFrame(
      mirroredForLayoutDirection({16, (b.size.height - 24) / 2, 24, 24}, width));
  noButton->setFrame(
      mirroredForLayoutDirection({width - 16 - 52, (b.size.height - 30) / 2, 52, 30}, width));
  yesButton->setFrame(mirroredForLayoutDirection(
      {width - 16 - 52 - 8 - 52, (b.size.height - 30) / 2, 52, 30}, width));
  routineTitleLabel->setFrame(
      mirroredForLayoutDirection({52, 0, width - 52 - 16 - 120, b.size.height}, width));
}

// Redraws the whole cell from routineItem, so nothing from the row a reused cell showed before is
// left over. Without an item the title is empty, the picture is cleared and both buttons look
// unchosen.
void DailyTagTableViewCell::configure() {
  routineTitleLabel->setText(routineItem ? routineItem->title : std::string());
  routineImageView->setImage(
      routineItem
          ? AppIconsManager::shared().image(routineItem->image, RegionImageFolder::personalDetails)
          : std::nullopt);
  const int64_t answer = routineItem ? routineItem->selectedIndex : 0;
  // At most one button matches: answer 2 fills No with blue and gives it white text while Yes
  // stays white with blue text, and answer 0 matches neither.
  for (const auto& [button, value] : {std::pair{yesButton, 1}, std::pair{noButton, 2}}) {
    const bool chosen = answer == value;
    button->setBackgroundColor(chosen ? colorFromHexString("#0168B5", 1)
                                      : colorFromHexString("#FFFFFF", 1));
    button->setTitleColor(chosen ? colorFromHexString("#FFFFFF", 1)
                                 : colorFromHexString("#0168B5", 1));
  }
}

// Changes the shared item in place, so the answer outlives the reuse of this cell and is there
// when the view model saves. Tapping the chosen button again keeps the answer; the buttons pass 1
// or 2, so a tap never brings a row back to 0.
void DailyTagTableViewCell::answer(int64_t selectedIndex) {
  if (!routineItem)
    return;
  routineItem->selectedIndex = selectedIndex;
  configure();
}

TellUsAboutYourViewController::TellUsAboutYourViewController() {
  declareOutlet("routinesTableView", routinesTableView);
  declareOutletCollection("spaceConstraints", spaceConstraints);
  declareOutlet("didYouLabel", didYouLabel);
}

void TellUsAboutYourViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  navigationItem().title = localized("tell_us_about_your_day_label");
  setBackButton(colorFromHexString("#7D94AB", 1));
  // The identifiers registered here are the ones cellForRowAt and viewForFooterInSection dequeue
  // with, so both sides have to change together.
  if (routinesTableView) {
    auto me = std::static_pointer_cast<TellUsAboutYourViewController>(shared_from_this());
    routinesTableView->setDataSource(
        std::static_pointer_cast<platform::ui::TableViewDataSource>(me));
    routinesTableView->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(me));
    routinesTableView->registerHeaderFooter("CustomHeaderFooter",
                                            [] { return std::make_shared<CustomHeaderFooter>(); });
    routinesTableView->registerCell(DailyTagTableViewCell::reuseIdentifier,
                                    [] { return std::make_shared<DailyTagTableViewCell>(); });
  }
  // On a tablet the question starts at the leading side (the right, right to left).
  if (didYouLabel && mainScreenIsPad())
    didYouLabel->setTextAlignment(themedviews::leadingTextAlignment());
}

void TellUsAboutYourViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // The items are loaded before the table reloads, since the row count and the cells are read from
  // them. Answers that were not saved are dropped at this point.
  viewModel.loadTodaysTags();
  if (routinesTableView)
    routinesTableView->reloadData();
}

void TellUsAboutYourViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  // A constant is written only when it differs, because changing a constraint asks for another
  // layout pass, which would lead back here. The final layoutIfNeeded applies a new margin within
  // the current pass.
  const double margin = padHorizontalMargin(0.67, 0);
  for (const auto& constraint : spaceConstraints)
    if (constraint->constant() != margin)
      constraint->setConstant(margin);
  view()->layoutIfNeeded();
}

int TellUsAboutYourViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(viewModel.routineItems.size());
}

std::shared_ptr<platform::ui::TableViewCell> TellUsAboutYourViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<DailyTagTableViewCell>(
      table.dequeueReusableCell(DailyTagTableViewCell::reuseIdentifier, indexPath));
  if (!cell)
    return std::make_shared<platform::ui::TableViewCell>();
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  // An index outside the items gives the cell a null item rather than leaving the one from its
  // previous row, which a tap would otherwise still change.
  cell->routineItem =
      indexPath.row >= 0 && static_cast<size_t>(indexPath.row) < viewModel.routineItems.size()
          ? viewModel.routineItems[indexPath.row]
          : nullptr;
  cell->configure();
  drawDashedLine(*cell->contentView(), colorFromHexString("#E5EFF7", 1), false);
  return cell;
}

double TellUsAboutYourViewController::heightForRowAt(platform::ui::TableView&,
                                                     platform::ui::IndexPath) {
  return DEFAULT_ROUTINE_CELL_HEIGHT;
}

double TellUsAboutYourViewController::heightForFooterInSection(platform::ui::TableView&, int) {
  return TABLE_VIEW_FOOTER_HEIGHT;
}

// The dequeued view may be new or reused. Its link to the content is weak and the subview list
// keeps the content alive, so an expired link means the nib content has yet to be added; a reused
// view skips this step and does not get a second button. If the nib fails to load, the bare view
// is returned without a button.
std::shared_ptr<platform::ui::View> TellUsAboutYourViewController::viewForFooterInSection(
    platform::ui::TableView& table,
    int) {
  auto header = std::dynamic_pointer_cast<CustomHeaderFooter>(
      table.dequeueReusableHeaderFooterView("CustomHeaderFooter"));
  if (!header)
    return nullptr;
  if (!header->content.lock()) {
    auto content =
        std::dynamic_pointer_cast<HeaderFooterContent>(loadFromNib("CustomHeaderFooter"));
    if (!content)
      return header;
    header->setFrame(platform::ui::Rect(0, 0, table.bounds().size.width, TABLE_VIEW_FOOTER_HEIGHT));
    header->addSubview(content);
    content->configureFooterButton(localized("def_done"), 148);
    content->delegate = std::static_pointer_cast<CustomHeaderFooterDelegate>(
        std::static_pointer_cast<TellUsAboutYourViewController>(shared_from_this()));
    header->content = content;
    footer = content;
  }
  if (footer)
    footer->setBackgroundColor(colorFromHexString("#ffffff", 1));
  return header;
}

// The action is tracked before the save, so a tap whose save fails is counted as well.
void TellUsAboutYourViewController::footerButtonTapped() {
  analyticsEvents().trackAction("TELL_US_ABOUT_YOUR_DAY_DONE_ACTION", screenName);
  if (!viewModel.saveTodaysTags())
    return;  // the day was not stored: the answers stay on screen
  if (auto navigation = navigationController())
    navigation->popViewController(true);
}

}  // namespace vantaline
