// AfibReportViewController: the monthly AFib overview tab. A month calendar coloured by each day's
// AFib result, the month's count of AFib detections against its readings, two legend labels, a
// learn-more link and a share-report button. Tapping a past day opens the extended blood-pressure
// history for that day. Everything is worked out again on each appearance and month change.
// Created from the "AfibReport" storyboard.
#pragma once

#include <memory>
#include <vector>

#include "platform/foundation/Date.h"
#include "screen/BaseViewController.h"
#include "vitals/bloodpressure/afib/AfibReportCalendarView.h"
#include "vitals/bloodpressure/afib/AfibReportViewModel.h"

namespace vantaline {

class CustomAddOrEditButton;
class DayGreenNightBlueButton;
class DefaultLabel;

class AfibReportViewController : public BaseViewController, public AfibReportCalendarViewDelegate {
 public:
  AfibReportViewController();

  std::shared_ptr<DefaultLabel> numberOfAfibDetection;
  std::shared_ptr<AfibReportCalendarView> afibReportCalendarView;
  std::shared_ptr<CustomAddOrEditButton> learnMoreButton;
  std::shared_ptr<DefaultLabel> possibleAfibLabel;
  std::shared_ptr<DefaultLabel> noPossibleAfibLabel;
  std::shared_ptr<DayGreenNightBlueButton> shareReportButton;
  // The day the calendar is given as selected on every appearance (the creation time).
  platform::Date selectedDate;
  AfibReportViewModel viewModel;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  // The count on top, the calendar below it, and the legend, the link and the share button kept
  // above the bottom of the safe area (above the tab bar), the calendar taking what is left.
  void viewWillLayoutSubviews() override;

  void configureView();
  void setUpCalendar();
  void updateAfibCount();
  void refreshCalendar();
  void scrollCalendar(platform::Date date);
  // Pushes the extended blood-pressure history limited to the day.
  void showHistory(platform::Date date);
  void shareReportButtonAction();
  void learnMoreButtonAction();

  void calendarMonthDidChange() override;

 private:
  void buildViews();
  // Height of the month's count above the calendar.
  double countHeight() const;
  // Places the legend's two chips in their row at top: 40 points, or as tall as the taller
  // chip's two lines need.
  void layOutLegend(double width, double top);
  double legendRowHeight(double width) const;
  static platform::ui::Size legendTextSize(const platform::ui::View& legend, double width);
  std::vector<std::shared_ptr<platform::ui::View>> legendBoxes_;
};

}  // namespace vantaline
