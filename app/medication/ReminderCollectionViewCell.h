// ReminderCollectionViewCell: the card of one user reminder in the reminders list: its time, its
// kind, an on/off switch, a collapse button, an edit button and the seven weekday buttons (tags 100
// Sunday to 106 Saturday) with an underline under each selected day. It shows what the list gives
// it and reports every action through its four handlers; it changes no record.
//
// ReminderDayButton: a weekday button, "#0A1F44" normally and "#0168B5" when selected; its title
// is a localisation key. ReminderDayUnderlineView: the underline of a selected day, "#0168B5".
// Both re-apply their colours on "themeChange". Main thread only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/ReminderDay.h"
#include "data/UserReminder.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "ui/ThemeObservers.h"

namespace platform::ui {
class Label;
class Switch;
}  // namespace platform::ui

namespace vantaline {

class ReminderDayButton : public ThemeObservingView<platform::ui::Button> {
 public:
  ReminderDayButton();
  // The title becomes the localized text of the key.
  void setTitleKey(const std::string& key);
  void applyTheme();
  void themeChangeAction() override { applyTheme(); }
};

class ReminderDayUnderlineView : public ThemeObservingView<platform::ui::View> {
 public:
  ReminderDayUnderlineView();
  void applyTheme();
  void themeChangeAction() override { applyTheme(); }
};

// The seven weekday buttons with their underlines, Sunday first, as a card and a watch reminder
// row show them.
struct ReminderWeekdayRow {
  static constexpr int firstTag = 100;
  std::array<std::shared_ptr<ReminderDayButton>, 7> buttons;
  std::array<std::shared_ptr<ReminderDayUnderlineView>, 7> underlines;

  // Places the buttons side by side across the panel, each with its underline below it.
  void build(platform::ui::View& panel);
  // Deselects every day, then selects each enabled entry's day (exact lower-case names).
  void showDays(const std::vector<ReminderDay>& days);
  void resetDays();
  // Shows the button's underline exactly when it is selected; nothing for a tag outside the row.
  void updateUnderline(const platform::ui::Button& button);
};

class ReminderCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* reuseIdentifier = "ReminderCollectionViewCell";
  static constexpr const char* screenName = "REMINDER";
  // Builds the card with its controls wired: use instead of make_shared.
  static std::shared_ptr<ReminderCollectionViewCell> make();
  ReminderCollectionViewCell();
  static void registerIn(platform::ui::CollectionView& collectionView);

  void showDays(const std::vector<ReminderDay>& days);
  void applyCollapseState();
  void setupEditButtonTitle();
  void layoutSubviews() override;

  // Actions.
  void reminderOnOffAction();
  void collapseButtonAction();
  void editReminderAction();
  void dayButtonClick(platform::ui::Button& button);

  std::function<void(ReminderCollectionViewCell&, bool collapsed)> collapseClickActionBlock;
  std::function<void(ReminderCollectionViewCell&)> editClickActionBlock;
  std::function<void(ReminderCollectionViewCell&, bool isOn)> reminderOnOrOffActionBlock;
  std::function<void(ReminderCollectionViewCell&, platform::ui::Button&)> dayButtonClickActionBlock;

  std::shared_ptr<platform::ui::Label> timeDisplayLabel;
  std::shared_ptr<platform::ui::Label> reminderTypeLabel;
  std::shared_ptr<platform::ui::Button> collapseButton;
  std::shared_ptr<platform::ui::Switch> reminderOnOffSwitch;
  std::shared_ptr<platform::ui::View> dashesView;
  std::shared_ptr<platform::ui::Button> editReminderButton;
  std::shared_ptr<platform::ui::Button> editButton;
  std::shared_ptr<platform::ui::View> dayView;
  ReminderWeekdayRow days;
  bool isCollapse = true;
  std::optional<UserReminder> currentReminder;
};

}  // namespace vantaline
