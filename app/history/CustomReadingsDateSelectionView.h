// CustomReadingsDateSelectionView: the panel in which the user enters a custom range of readings:
// a start and an end date, typed (month first in the North America region, else day first) or
// picked from a calendar pop-up, an error line, Cancel and Set. Set validates the typed texts and
// hands the host the start day at midnight and the end day at 23:59:59; every refusal shows a
// message and sends nothing. A valid typed range only hides a shown error. Actions are recorded
// for analytics on the screen name of screenType. The panel never hides itself. Make it with
// create(). Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Date.h"
#include "platform/ui/View.h"
#include "ui/DateTextField.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class ErrorView;
class CalendarView;

enum class ScreenType {
  none,
  historyBP,
  historyActivity,
  historySleep,
  historyWeight,
  historyTemperature,
  historyOxygen,
  rewardsHistoryRedemption,
  rewardsHistoryDailyEarnings,
};

// The analytics screen name of the hosting screen.
std::string screenName(ScreenType type);

class CustomReadingsDateSelectionView : public platform::ui::View, public DateTextFieldDelegate {
 public:
  static std::shared_ptr<CustomReadingsDateSelectionView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 300));
  explicit CustomReadingsDateSelectionView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> startDateLabel;
  std::shared_ptr<platform::ui::Label> endDateLabel;
  std::shared_ptr<DateTextField> startDateTextField;
  std::shared_ptr<DateTextField> endDateTextField;
  std::shared_ptr<ErrorView> errorView;
  std::shared_ptr<platform::ui::Button> cancelButton;
  std::shared_ptr<platform::ui::Button> setButton;
  std::shared_ptr<platform::ui::Button> startCalendarButton;
  std::shared_ptr<platform::ui::Button> endCalendarButton;

  platform::Date startDate;
  platform::Date endDate;
  std::function<void(platform::Date, platform::Date)> didSetDates;
  std::function<void()> didCancelDateSetView;
  ScreenType screenType = ScreenType::none;

  void setDateRange(std::optional<platform::Date> start, std::optional<platform::Date> end);
  void showError(const std::string& text);
  void useBlackTextColors();

  void startDateAction();
  void endDateAction();
  void setAction();
  void cancelAction();
  void dismissKeyboard();

  void dateTextFieldDidChange(DateTextField& field) override;
  // True for a typed range of two readable dates, in order, within the last 100 years up to now;
  // it then stores both (at midnight). Shows nothing.
  bool applyTypedDatesIfValid();
  // Checks the typed texts, shows the message of the first fault, or reports the range.
  bool validateSelectedDates();
  void setEndDate(platform::Date toEndOfDay);
  void refreshDateFields();
  void layoutSubviews() override;

 private:
  void setupView();
  void showCalendar(bool forEndDate);
  void showMessage(const std::string& key);
  std::optional<platform::Date> parse(const std::string& text) const;
  void display(platform::Date date, DateTextField& field);
};

}  // namespace vantaline
