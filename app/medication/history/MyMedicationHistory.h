// MyMedicationHistory: the history page of the medication screen, with two faces under its own
// two-segment control: the adherence calendar with its legend (the colours of every dose taken,
// some and none), on the selected day's month (today at first), and the list of current and
// discontinued medications. A tapped past day opens its day screen through the host (after the
// host's banner is put away). For a cloud user a refresh from the server and every change of the
// month shown download the intakes and redraw the calendar and the list; a refresh's failure goes
// to the host's banner, a month change's stays silent. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/DayChange.h"
#include "medication/history/MedicationHistoryCalendarView.h"
#include "medication/history/MedicationHistoryView.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/View.h"

namespace vantaline {

class CustomSegmentedControl;

class MyHistoryViewDelegate {
 public:
  virtual ~MyHistoryViewDelegate() = default;
  virtual void openDay(platform::Date day) = 0;
  virtual void showNoNetworkBanner(const std::string& message) = 0;
};

class MyMedicationHistory : public platform::ui::View,
                            public MedicationHistoryCalendarViewDelegate {
 public:
  static constexpr const char* kScreen = "MEDICAITON_HISTORY_SCREEN";
  static constexpr double kLegendHeight = 44;

  explicit MyMedicationHistory(platform::ui::Rect frame = platform::ui::Rect());

  std::weak_ptr<MyHistoryViewDelegate> delegate;
  MedicationHistoryViewModel viewModel;
  std::shared_ptr<CustomSegmentedControl> segmentControl;
  std::shared_ptr<MedicationHistoryCalendarView> calendarView;
  std::shared_ptr<MedicationHistoryView> medicationView;
  std::shared_ptr<platform::ui::View> percentageContainerView;
  std::shared_ptr<platform::ui::Label> adherenceHundredPercentLabel;
  std::shared_ptr<platform::ui::Label> adherenceHalfPercentLabel;
  std::shared_ptr<platform::ui::Label> adherenceZeroPercentLabel;
  platform::Date selectedDate;

  // Shows the calendar's selected date's month (now without one) and wires its taps.
  void setupCalendar();
  // A cloud user's refresh: with the download first (its failure shown on the host's banner and
  // nothing redrawn), else the calendar on the month it shows and the list redrawn.
  void refresh(bool fromServer);
  // Redraws the calendar and scrolls it back to the month it showed, 0.1 s later.
  void reloadCalendarKeepingMonth();
  void didSelectDay(platform::Date day);
  // The face of the control's segment: 1 the calendar, 2 the medication list.
  void segmentValueChanged();
  void calendarMonthDidChange(std::optional<platform::Date> previousMonth) override;
  void layoutSubviews() override;

 private:
  void wire();
  // Downloads the intakes under the top screen's loading indicator; the completion hears the
  // refusal's text.
  void syncUnderIndicator(std::function<void(const std::optional<std::string>&)> done);
  bool wired_ = false;
  // A new day (midnight, a change of zone or clock) redraws the page as a refresh without the
  // download does: the day that passed takes its colour and the new today opens.
  std::unique_ptr<DayChange::Observation> dayChangeObserver_;
};

}  // namespace vantaline
