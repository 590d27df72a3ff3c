// QuorelView: the pop-up that lists the single measurements of a Quorel reading (measurement
// number, systolic, diastolic, pulse), shown from the dashboard in the centre of the screen over a
// dimmed background until closed; the history shows the same list in a flatter layout
// (applyHistoryLayout()). Every row is 30 high, the titles' band as tall as the titles need (at
// most the header height); the body is 170 plus the rows on the dashboard
// and 110 plus the rows in the history, where a reading without single measurements collapses the
// body to 0. The list reads the reading's measurements at every table query. Its content comes
// from the nib "QuorelView"; a nib without an outlet is a programming error. Main thread.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "platform/ui/MessagePresenter.h"
#include "platform/ui/TableView.h"
#include "ui/PlatformUiForward.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

class DefaultLabel;

class QuorelView : public platform::ui::MessageView,
                   public platform::ui::TableViewDataSource,
                   public platform::ui::TableViewDelegate {
 public:
  static constexpr double rowHeight = 30;
  static constexpr double dashboardExtraHeight = 170;
  static constexpr double historyExtraHeight = 110;
  static constexpr double dashboardHeaderHeight = 80;
  static constexpr double historyHeaderHeight = 60;
  static constexpr const char* dimColorHex = "#21223A";
  static constexpr const char* separatorColorHex = "#E5EFF7";

  // The view's height for `subReadings` single measurements.
  static constexpr double viewHeight(size_t subReadings, bool isViewForHistory) {
    if (!isViewForHistory)
      return rowHeight * static_cast<double>(subReadings) + dashboardExtraHeight;
    return subReadings == 0 ? 0 : rowHeight * static_cast<double>(subReadings) + historyExtraHeight;
  }
  static constexpr double headerHeight(bool isViewForHistory) {
    return isViewForHistory ? historyHeaderHeight : dashboardHeaderHeight;
  }

  QuorelView();
  explicit QuorelView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::LayoutConstraint> quorelViewHeightConstraint;
  std::shared_ptr<platform::ui::TableView> quorelReadingTableView;
  std::shared_ptr<DefaultLabel> tileLabel;
  std::shared_ptr<platform::ui::Button> cancelButton;
  std::shared_ptr<DefaultLabel> titleLabel;
  platform::ui::MessageConfig popupConfig;
  std::optional<BloodPressure> bpReading;
  bool isViewForHistory = false;
  std::shared_ptr<platform::ui::LayoutConstraint> quorelViewHeaderTopConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> quorelViewLeadingConstaint;
  std::shared_ptr<platform::ui::LayoutConstraint> quorelViewTrailingConstaint;
  std::shared_ptr<platform::ui::LayoutConstraint> tableViewLeadingConstaint;
  std::shared_ptr<platform::ui::LayoutConstraint> tableViewTrailingConstaint;

  // Shows the reading's single measurements (the view must be held by a shared pointer).
  void configure(const BloodPressure& reading);
  // The history's layout: no side margins, no header gap, no close button.
  void applyHistoryLayout();
  // Records "QUOREL_HIDE_POPUP_ACTION" and hides the message shown.
  void closeButtonAction();
  // The list stands under the title, within the table's side margins, as tall as its titles and
  // rows, leaving the rest of the body as a margin under its last row.
  void layoutSubviews() override;

  int numberOfRowsInSection(platform::ui::TableView& table, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(
      platform::ui::TableView& table,
      platform::ui::IndexPath indexPath) override;
  double heightForRowAt(platform::ui::TableView& table, platform::ui::IndexPath indexPath) override;
  double heightForHeaderInSection(platform::ui::TableView& table, int section) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& table,
                                                             int section) override;

 private:
  void loadContent();
  size_t subReadingCount() const;
};

}  // namespace vantaline
