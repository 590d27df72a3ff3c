#include "medication/ReminderCollectionViewCell.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Switch.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace remindercard {

using platform::ui::Rect;

constexpr double kEditRowHeight = 30;

constexpr const char* kDayKeys[] = {
    "ekg_reminder_day_sun", "ekg_reminder_day_mon", "ekg_reminder_day_tue", "ekg_reminder_day_wed",
    "ekg_reminder_day_thu", "ekg_reminder_day_fri", "ekg_reminder_day_sat"};

bool onPad() {
  return platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
}

void track(const char* action) {
  WQAnalytics::shared().trackAction(action, ReminderCollectionViewCell::screenName, {});
}

}  // namespace remindercard

// --- Weekday controls

ReminderDayButton::ReminderDayButton() {
  applyTheme();
}

void ReminderDayButton::setTitleKey(const std::string& key) {
  setTitle(localized(key));
}

void ReminderDayButton::applyTheme() {
  setTitleColor(colorFromHexString("#0A1F44", 1), platform::ui::ControlState::normal);
  setTitleColor(colorFromHexString("#0168B5", 1), platform::ui::ControlState::selected);
}

ReminderDayUnderlineView::ReminderDayUnderlineView() {
  applyTheme();
}

void ReminderDayUnderlineView::applyTheme() {
  setBackgroundColor(colorFromHexString("#0168B5", 1));
}

void ReminderWeekdayRow::build(platform::ui::View& panel) {
  const double width = panel.bounds().size.width / 7;
  const double height = panel.bounds().size.height;
  for (size_t i = 0; i < buttons.size(); ++i) {
    auto button = std::make_shared<ReminderDayButton>();
    button->setFrame(remindercard::Rect(width * static_cast<double>(i), 0, width, height - 4));
    button->setTag(firstTag + static_cast<int>(i));
    button->setTitleKey(remindercard::kDayKeys[i]);
    button->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
    button->titleLabel()->setNumberOfLines(1);
    button->titleLabel()->adjustsFontSizeToFitWidth = true;
    button->accessibilityLabel = std::string(rawValue(static_cast<ReminderWeekday>(i)));
    auto underline = std::make_shared<ReminderDayUnderlineView>();
    underline->setFrame(
        remindercard::Rect(width * static_cast<double>(i) + width / 4, height - 3, width / 2, 2));
    underline->setHidden(true);
    panel.addSubview(button);
    panel.addSubview(underline);
    buttons[i] = button;
    underlines[i] = underline;
  }
}

void ReminderWeekdayRow::resetDays() {
  for (size_t i = 0; i < buttons.size(); ++i) {
    buttons[i]->setSelected(false);
    underlines[i]->setHidden(true);
  }
}

void ReminderWeekdayRow::showDays(const std::vector<ReminderDay>& days) {
  resetDays();
  for (const ReminderDay& day : days) {
    if (!day.enable())
      continue;
    if (auto weekday = reminderWeekdayFromRawValue(day.day())) {
      const auto i = static_cast<size_t>(*weekday);
      buttons[i]->setSelected(true);
      underlines[i]->setHidden(false);
    }
  }
}

void ReminderWeekdayRow::updateUnderline(const platform::ui::Button& button) {
  const int i = button.tag() - firstTag;
  if (i < 0 || i >= static_cast<int>(underlines.size()) || !underlines[static_cast<size_t>(i)])
    return;
  underlines[static_cast<size_t>(i)]->setHidden(!button.isSelected());
}

// --- The card

ReminderCollectionViewCell::ReminderCollectionViewCell() {
  using remindercard::Rect;
  setFrame(Rect(0, 0, 355, 186));
  setBackgroundColor(colorFromHexString("#FFFFFF", 1));
  roundCorners(*this, 4, 1, colorFromHexString("#E5EFF7", 1));
  const double width = 355;
  timeDisplayLabel = std::make_shared<platform::ui::Label>();
  timeDisplayLabel->setFrame(Rect(15, 20, 180, 40));
  timeDisplayLabel->setFont(fontNamed("Lato-Bold", 28));
  timeDisplayLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  reminderOnOffSwitch = std::make_shared<platform::ui::Switch>();
  reminderOnOffSwitch->setFrame(Rect(width - 66, 24, 51, 31));
  collapseButton = std::make_shared<platform::ui::Button>();
  collapseButton->setFrame(Rect(width - 110, 24, 31, 31));
  collapseButton->setImage(platform::ui::imageNamed("up_arrow"));
  collapseButton->setImage(platform::ui::imageNamed("Dashboard_sleep_collapsable_arrow"),
                           platform::ui::ControlState::selected);
  collapseButton->accessibilityLabel = "collapse";
  reminderTypeLabel = std::make_shared<platform::ui::Label>();
  reminderTypeLabel->setFrame(Rect(15, 62, 260, 20));
  reminderTypeLabel->setFont(fontNamed("Lato-Regular", 15));
  reminderTypeLabel->setTextColor(colorFromHexString("#53627C", 1));
  dashesView = std::make_shared<platform::ui::View>(Rect(15, 90, width - 30, 1));
  dayView = std::make_shared<platform::ui::View>(Rect(15, 96, width - 30, 44));
  days.build(*dayView);
  editReminderButton = std::make_shared<platform::ui::Button>();
  editReminderButton->setFrame(Rect(15, 146, 120, 30));
  editReminderButton->setTitle("def_edit");
  editReminderButton->contentHorizontalAlignment = platform::ui::ContentHorizontalAlignment::left;
  editButton = std::make_shared<platform::ui::Button>();
  editButton->setFrame(Rect(width - 45, 146, 30, 30));
  editButton->accessibilityLabel = localized("def_edit");
  for (const auto& view : std::vector<std::shared_ptr<platform::ui::View>>{
           timeDisplayLabel, reminderOnOffSwitch, collapseButton, reminderTypeLabel, dashesView,
           dayView, editReminderButton, editButton})
    contentView()->addSubview(view);
  if (remindercard::onPad())
    collapseButton->setHidden(true);
  setupEditButtonTitle();
}

std::shared_ptr<ReminderCollectionViewCell> ReminderCollectionViewCell::make() {
  auto cell = std::make_shared<ReminderCollectionViewCell>();
  using Cell = ReminderCollectionViewCell;
  onControlEvent(*cell->reminderOnOffSwitch, platform::ui::ControlEvent::valueChanged, cell,
                 &Cell::reminderOnOffAction, "reminderOnOffAction:");
  onButtonTap(*cell->collapseButton, cell, &Cell::collapseButtonAction, "collapseButtonAction:");
  onButtonTap(*cell->editReminderButton, cell, &Cell::editReminderAction, "editReminderAction:");
  onButtonTap(*cell->editButton, cell, &Cell::editReminderAction, "editReminderAction:");
  for (const auto& button : cell->days.buttons)
    onButtonTap(*button, cell, &Cell::dayButtonClick, "dayButtonClick:");
  return cell;
}

void ReminderCollectionViewCell::registerIn(platform::ui::CollectionView& collectionView) {
  collectionView.registerCell(reuseIdentifier, [] {
    return std::static_pointer_cast<platform::ui::CollectionViewCell>(make());
  });
}

void ReminderCollectionViewCell::layoutSubviews() {
  CollectionViewCell::layoutSubviews();
  const double width = bounds().size.width;
  // Frames from the card's left edge, mirrored under right to left: the time at the right there,
  // the switch at the left, the weekdays from the right.
  auto place = [](const std::shared_ptr<platform::ui::View>& view, const platform::ui::Rect& frame,
                  double containerWidth) {
    view->setFrame(mirroredForLayoutDirection(frame, containerWidth));
  };
  place(timeDisplayLabel, platform::ui::Rect(15, 20, 180, 40), width);
  place(reminderOnOffSwitch, platform::ui::Rect(width - 66, 24, 51, 31), width);
  place(collapseButton, platform::ui::Rect(width - 110, 24, 31, 31), width);
  place(reminderTypeLabel, platform::ui::Rect(15, 62, 260, 20), width);
  dashesView->setFrame(platform::ui::Rect(15, 90, width - 30, 1));
  // The edit row keeps 10 points under it at the card's foot, and the weekdays take the room
  // between the dashes and that row, at most their 44 points: a tablet's landscape card, a
  // quarter of the screen high, is shorter than the 186 points of a full card.
  const double editTop = bounds().size.height - remindercard::kEditRowHeight - 10;
  place(editReminderButton, platform::ui::Rect(15, editTop, 120, remindercard::kEditRowHeight),
        width);
  editReminderButton->contentHorizontalAlignment =
      themedviews::appearanceIsRightToLeft() ? platform::ui::ContentHorizontalAlignment::right
                                             : platform::ui::ContentHorizontalAlignment::left;
  place(editButton, platform::ui::Rect(width - 45, editTop, 30, remindercard::kEditRowHeight),
        width);
  const double panelTop = 96;
  const double panelHeight = std::clamp(editTop - 2 - panelTop, 0.0, 44.0);
  const double panelWidth = width - 30;
  dayView->setFrame(platform::ui::Rect(15, panelTop, panelWidth, panelHeight));
  const auto panel = dayView->frame();
  const double day = panelWidth / 7;
  for (size_t i = 0; i < days.buttons.size(); ++i) {
    const double x = day * static_cast<double>(i);
    place(days.buttons[i], platform::ui::Rect(x, 0, day, std::max(0.0, panel.size.height - 4)),
          panelWidth);
    place(days.underlines[i],
          platform::ui::Rect(x + day / 4, std::max(0.0, panel.size.height - 3), day / 2, 2),
          panelWidth);
  }
  drawDashedLine(*dashesView, colorFromHexString("#E5EFF7", 1), false);
}

void ReminderCollectionViewCell::showDays(const std::vector<ReminderDay>& list) {
  days.showDays(list);
}

void ReminderCollectionViewCell::applyCollapseState() {
  for (const auto& view : std::vector<std::shared_ptr<platform::ui::View>>{
           reminderTypeLabel, dashesView, editReminderButton, editButton, dayView})
    view->setHidden(isCollapse);
}

void ReminderCollectionViewCell::setupEditButtonTitle() {
  platform::graphics::TextAttributes link(fontNamed("Lato-Bold", 13),
                                          colorFromHexString("#0168B5", 1));
  link.withUnderline();
  editReminderButton->setAttributedTitle(
      platform::graphics::AttributedString(localized("def_edit"), link));
}

void ReminderCollectionViewCell::reminderOnOffAction() {
  remindercard::track("REMINDER_ON_OFF");
  if (reminderOnOrOffActionBlock)
    reminderOnOrOffActionBlock(*this, reminderOnOffSwitch->isOn());
}

void ReminderCollectionViewCell::collapseButtonAction() {
  if (!currentReminder || !currentReminder->enabled())
    return;
  collapseButton->setSelected(!collapseButton->isSelected());
  isCollapse = collapseButton->isSelected();
  applyCollapseState();
  if (collapseClickActionBlock)
    collapseClickActionBlock(*this, isCollapse);
}

void ReminderCollectionViewCell::editReminderAction() {
  remindercard::track("REMINDER_EDIT_ACTION");
  if (editClickActionBlock)
    editClickActionBlock(*this);
}

void ReminderCollectionViewCell::dayButtonClick(platform::ui::Button& button) {
  button.setSelected(!button.isSelected());
  days.updateUnderline(button);
  if (dayButtonClickActionBlock)
    dayButtonClickActionBlock(*this, button);
}

}  // namespace vantaline
