// The cells that show a partner cardiogram:
//  - CardiogramDataCell: the card's row for the latest cardiogram (small chart, values, verdict,
//    "last reading" date); a tap opens the details screen with the cell's own cardiogram. The
//    chart and the details target come from the cardiogram stored when the cell was made, so a
//    reused cell keeps its chart; configure(with:) changes only the texts.
//  - CardiogramNoReadingCell: the card's placeholder.
//  - HistoryCardiogramTableViewCell: one card of the cardiogram history, or its no-data card.
//  - OverviewCardiogramCollectionCell: the daily overview's card of today's newest cardiogram, as
//    loaded when the cell was made.
// Values are shown as the partner app delivered them, units appended without a space of their
// own. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ecg/cardiogram/Cardiogram.h"
#include "ecg/cardiogram/CardiogramDashboardView.h"
#include "ecg/cardiogram/HistoryCardiogramViewModel.h"
#include "platform/ui/TableView.h"

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class CardiogramCustomGraphView;

// The verdict colours: red when atrial fibrillation was detected, green when not, both deep
// enough to read at 4.5:1 or more on the slate analysis panel ("#B2BECB") of the history card
// and on white.
inline constexpr const char* kAfibDetectedColour = "#8F1111";
inline constexpr const char* kNoAfibDetectedColour = "#005236";

class CardiogramDataCell : public platform::ui::TableViewCell {
 public:
  static constexpr double cellHeight = 330;
  // A cell as its layout file lays it out, set up (awakeFromNib).
  static std::shared_ptr<CardiogramDataCell> create();
  CardiogramDataCell();

  std::shared_ptr<platform::ui::Label> cardiogramLabel;
  std::shared_ptr<platform::ui::Label> dateLabel;
  std::shared_ptr<platform::ui::Label> statusLabel;
  std::shared_ptr<platform::ui::Label> hrvUnitLabel;
  std::shared_ptr<platform::ui::Label> hrvTitleLabel;
  std::shared_ptr<platform::ui::Label> hrvValueLabel;
  std::shared_ptr<platform::ui::ImageView> backgroundImageView;
  std::shared_ptr<platform::ui::View> cardiogramDataView;
  std::shared_ptr<platform::ui::View> graphView;
  std::shared_ptr<platform::ui::Label> respirationTitleLabel;
  std::shared_ptr<platform::ui::Label> respirationValueLabel;
  std::shared_ptr<platform::ui::Label> respirationUnitLabel;
  std::shared_ptr<platform::ui::Label> heartRateUnitLabel;
  std::shared_ptr<platform::ui::Label> heartRateTitlelabel;
  std::shared_ptr<platform::ui::Label> heartRateValueLabel;
  std::shared_ptr<platform::ui::Label> statusTitleLabel;
  CardiogramDashboardViewModel cardiogramViewModel;

  void awakeFromNib() override;
  void setupCell();
  void addGraphView();
  void configure(const std::optional<Cardiogram>& cardiogram);
  void setDateLabel(const std::optional<CardiogramMeasurement>& measurement);
  void goToCardiogramDetailAction();

  // The chart made when the cell was set up.
  std::shared_ptr<CardiogramCustomGraphView> chart;
};

class CardiogramNoReadingCell : public platform::ui::TableViewCell {
 public:
  static std::shared_ptr<CardiogramNoReadingCell> create();
  CardiogramNoReadingCell();

  std::shared_ptr<platform::ui::Label> noReadingStatusLabel;
  std::shared_ptr<platform::ui::ImageView> backgroundImageView;

  void awakeFromNib() override;
  void layoutSubviews() override;
};

class HistoryCardiogramTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "HistoryCardiogramTableViewCell";
  static constexpr double cellHeight = 420;
  static std::shared_ptr<HistoryCardiogramTableViewCell> create();
  HistoryCardiogramTableViewCell();

  std::shared_ptr<platform::ui::Label> dateAndTimeLabel;
  std::shared_ptr<platform::ui::View> borderView;
  std::shared_ptr<platform::ui::Label> resultTitleLabel;
  std::shared_ptr<platform::ui::Label> resultLabel;
  std::shared_ptr<platform::ui::Label> cardiogramTitleLabel;
  std::shared_ptr<platform::ui::Label> physiologyTitleLabel;
  std::shared_ptr<platform::ui::Label> HRVTitleLabel;
  std::shared_ptr<platform::ui::Label> HRVLabel;
  std::shared_ptr<platform::ui::Label> respirationTitleLabel;
  std::shared_ptr<platform::ui::Label> respirationLabel;
  std::shared_ptr<platform::ui::Label> HRTitleLabel;
  std::shared_ptr<platform::ui::Label> HRLabel;
  std::shared_ptr<platform::ui::Label> noDataTextLabel;
  std::shared_ptr<platform::ui::View> afibAnalysisView;
  std::shared_ptr<platform::ui::View> resultView;
  std::shared_ptr<platform::ui::View> graphView;
  std::shared_ptr<platform::ui::View> dataView;
  std::shared_ptr<platform::ui::View> cardiogramView;
  double borderWidthOfCell = 1;
  double cornerRadiusOfCell = 4;
  std::shared_ptr<HistoryCardiogramCellViewModel> viewModel;

  void awakeFromNib() override;
  void showNoData();
  // Fills the card; none changes nothing. The chart of an earlier configuration is replaced.
  void configure(const std::optional<Cardiogram>& cardiogram);
};

class OverviewCardiogramCollectionCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "OverviewCardiogramCollectionCell";
  static std::shared_ptr<OverviewCardiogramCollectionCell> create();
  OverviewCardiogramCollectionCell();

  std::shared_ptr<platform::ui::View> graphView;
  std::shared_ptr<platform::ui::Label> resultLabel;
  std::shared_ptr<platform::ui::Label> respirationUnitLabel;
  std::shared_ptr<platform::ui::Label> respirationValueLabel;
  std::shared_ptr<platform::ui::Label> respirationTitle;
  std::shared_ptr<platform::ui::Label> hrvTitleLabel;
  std::shared_ptr<platform::ui::Label> hrvValueLabel;
  std::shared_ptr<platform::ui::Label> heartRateUnitLabel;
  std::shared_ptr<platform::ui::Label> heartRateValueLabel;
  std::shared_ptr<platform::ui::Label> heartRateLabel;
  std::shared_ptr<platform::ui::Label> hrvUnitLabel;
  std::shared_ptr<platform::ui::Label> statusLabel;
  CardiogramDashboardViewModel cardiogramViewModel;

  void awakeFromNib() override;
  void configureLabels();
  void addChart();
  // Reads today's newest cardiogram again and shows it: values, verdict and trace (a reused row
  // would otherwise keep the one of the day it was made).
  void reloadTodaysCardiogram();
};

}  // namespace vantaline
