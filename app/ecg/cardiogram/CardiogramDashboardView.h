// The partner cardiogram card: a one-row table with the latest cardiogram's data cell or a
// placeholder, and under it the floating button that starts a new recording in the partner app.
//  - CardiogramDashboardViewModel: the card's state (latest and today's cardiogram, and whether the
//    card sits on the partner screen); each holder makes its own.
//  - CardiogramDashboardView: the card itself; refresh() decides the state (latest reading,
//    processing, no reading) from the stored cardiograms and the partner manager.
//  - CardiogramDashboardBaseView: the container placed in scenes; it loads the card when the
//    region shows it and pins it to its edges.
//  - isCardiogramDashboardEnabled(): the region's switch for the card.
// A database that cannot be opened counts as one without cardiograms (logged). Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ecg/cardiogram/Cardiogram.h"
#include "platform/foundation/Date.h"
#include "platform/ui/TableView.h"

namespace platform::ui {
class Button;
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

// The selected region's display configuration shows the card (true when it does not say).
bool isCardiogramDashboardEnabled();
// The platform's reachability monitor for the default host reports a network (a monitor that
// cannot be made counts as none).
bool isCardiogramNetworkReachable();
// The newest stored cardiogram up to today; none when there is none or the database cannot be
// opened (logged).
std::optional<Cardiogram> latestStoredCardiogram();

class CardiogramDashboardViewModel {
 public:
  CardiogramDashboardViewModel();

  platform::Date readingStartDate;
  std::optional<Cardiogram> selectedReading;
  platform::Date readingEndDate;
  std::optional<Cardiogram> latestReading;
  std::vector<Cardiogram> readings;
  std::vector<Cardiogram> readingsForAverage;
  std::optional<Cardiogram> todaysCardiogram;
  bool isFromSivaroMenuOption = false;
};

class CardiogramDashboardView : public platform::ui::View,
                                public platform::ui::TableViewDataSource,
                                public platform::ui::TableViewDelegate {
 public:
  static constexpr double floatingButtonHeight = 44;
  static constexpr double floatingButtonBottom = 30;
  static constexpr const char* dataCellIdentifier = "CardiogramDataCell";
  static constexpr const char* noReadingCellIdentifier = "CardiogramNoReadingCell";

  // The card as its layout file lays it out.
  static std::shared_ptr<CardiogramDashboardView> create(platform::ui::Rect frame);
  explicit CardiogramDashboardView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::Button> recordingBtn;
  std::shared_ptr<platform::ui::View> bottomView;
  std::shared_ptr<platform::ui::Label> recordBtnTitleLabel;
  std::shared_ptr<platform::ui::TableView> cardiogramTableView;
  std::shared_ptr<platform::ui::LayoutConstraint> floatingButtonHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> floatingButtonBottomConstraint;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> bottomButtonLabelsHeightConstraints;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> bottomButtonLabelsBottomConstraints;
  CardiogramDashboardViewModel cardiogramDashboardViewModel;

  void registerCells();
  void refresh();
  void recordBtnAction();

  int numberOfRowsInSection(platform::ui::TableView&, int) override { return 1; }
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath) override;
  double heightForRowAt(platform::ui::TableView& table, platform::ui::IndexPath) override;
  void layoutSubviews() override;

 private:
  void buildContent();
};

class CardiogramDashboardBaseView : public platform::ui::View {
 public:
  CardiogramDashboardBaseView() = default;

  CardiogramDashboardViewModel viewModel;
  std::shared_ptr<platform::ui::View> cardiogramView;

  // Loads the card (when the region shows it) once the scene has built the container.
  void awakeFromNib() override;
  void pinContentView();
  // The loaded card, or null.
  std::shared_ptr<CardiogramDashboardView> dashboardView() const;
};

}  // namespace vantaline
