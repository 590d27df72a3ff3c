#include "ecg/cardiogram/CardiogramCells.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

#include "analytics/WQAnalytics.h"
#include "ecg/cardiogram/CardiogramCustomGraphView.h"
#include "ecg/cardiogram/CardiogramDetailsViewController.h"
#include "platform/foundation/TextCase.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace cardiogramcells {

constexpr const char* kTextColour = "#0A1F44";
constexpr const char* kCardColour = "#B2BECB";

std::shared_ptr<platform::ui::Label> label(const std::shared_ptr<platform::ui::View>& parent,
                                           platform::ui::Rect frame,
                                           platform::graphics::Font font) {
  auto made = std::make_shared<platform::ui::Label>(frame);
  made->setFont(std::move(font));
  made->setTextColor(colorFromHexString(kTextColour, 1));
  parent->addSubview(made);
  return made;
}

std::shared_ptr<platform::ui::View> box(const std::shared_ptr<platform::ui::View>& parent,
                                        platform::ui::Rect frame) {
  auto made = std::make_shared<platform::ui::View>(frame);
  parent->addSubview(made);
  return made;
}

// A value of the analysis as shown: "--" where the cardiogram has none.
std::string shownValue(const std::string& value) {
  return value.empty() ? "--" : value;
}
std::string shownValue(const std::optional<CardiogramAfibAnalysis>& analysis,
                       std::string (CardiogramAfibAnalysis::*value)() const) {
  return shownValue(analysis ? (*analysis.*value)() : std::string());
}

double screenWidth() {
  return std::trunc(platform::ui::Screen::main().bounds().size.width);
}

// The verdict text and colour of an analysis (none: not detected).
void showVerdict(platform::ui::Label& label,
                 bool detected,
                 const std::string& prefix = std::string()) {
  label.setText(prefix +
                localized(detected ? "cardiogram_afib_detected" : "cardiogram_no_afib_detected"));
  label.setTextColor(colorFromHexString(detected ? kAfibDetectedColour : kNoAfibDetectedColour, 1));
}

std::string lowerLocalized(const std::string& key) {
  return platform::lowercased(localized(key));
}

// The first screen up the view's chain of superviews.
std::shared_ptr<platform::ui::ViewController> owningScreen(const platform::ui::View& view) {
  for (auto current = view.shared_from_this(); current; current = current->superview())
    if (auto screen = current->owningViewController())
      return screen;
  return nullptr;
}

// In a right-to-left app (its appearance forced right to left, or every view laid out so) a card
// reads from the right: each part of the box stands at its mirrored place (the heart rate's
// column at the right, a title right of its value). A text keeps the side its own letters give it
// (an Arabic title the right of its place, "HRV" the left), so each text stands 4 points in from
// the sides of its place and neighbouring columns' texts never touch.
bool isRightToLeft() {
  return platform::ui::View::defaultSemanticContentAttribute() ==
             platform::ui::SemanticContentAttribute::forceRightToLeft ||
         platform::ui::View::defaultLayoutDirection() ==
             platform::ui::UserInterfaceLayoutDirection::rightToLeft;
}

void mirrorForRightToLeft(platform::ui::View& box) {
  if (!isRightToLeft())
    return;
  const double width = box.bounds().size.width;
  for (const auto& part : box.subviews()) {
    const auto frame = part->frame();
    const double inset = std::dynamic_pointer_cast<platform::ui::Label>(part) ? 4 : 0;
    part->setFrame({width - frame.maxX() + inset, frame.minY(),
                    std::max(0.0, frame.width() - 2 * inset), frame.height()});
  }
}

// The width the label's text takes on one line.
double textWidth(const platform::ui::Label& label) {
  return std::ceil(label.sizeThatFits(platform::ui::Size(1e6, label.frame().height())).width);
}

// The width of the label's widest word: a title may wrap between its words, never inside one.
double widestWordWidth(const platform::ui::Label& label) {
  double widest = 0;
  std::istringstream words(label.text());
  for (std::string each; words >> each;)
    widest = std::max(widest, std::ceil(themedviews::textWidth(each, label.font())));
  return widest;
}

// A text that follows another on its line stands `gap` points after the other's last letter
// ("72 bpm", "Status: No atrial fibrillation detected"), never at a fixed column far from it.
// A right-to-left card keeps its mirrored columns.
void placeAfter(platform::ui::Label& follower, const platform::ui::Label& leader, double gap) {
  if (isRightToLeft())
    return;
  auto frame = follower.frame();
  const double right = frame.maxX();
  const double x = leader.frame().minX() + textWidth(leader) + gap;
  follower.setFrame({x, frame.minY(), std::max(0.0, right - x), frame.height()});
}

// The value's label as wide as its text, its unit right after it.
void placeUnitAfterValue(platform::ui::Label& value, platform::ui::Label& unit) {
  if (isRightToLeft())
    return;
  auto frame = value.frame();
  value.setFrame({frame.minX(), frame.minY(), textWidth(value), frame.height()});
  auto unitFrame = unit.frame();
  unit.setFrame(
      {value.frame().maxX() + 4, unitFrame.minY(), unitFrame.width(), unitFrame.height()});
}

// Titles over their values in columns side by side: each title as tall as its lines (a long
// one wraps in its column), their tops in one row, and the values in one row under the tallest.
// The columns share the row between `side` points from the box's edges in equal parts; where a
// text would come nearer than kValueGap to the next column's (a long unit, as in Arabic), each
// column takes its texts' width and the gap instead, and they share what is left alike. When the
// titles on one line do not leave room for that, the values and the titles' widest words count
// and the titles wrap between their words.
constexpr double kValueTitlesTop = 30;
constexpr double kValueGap = 16;
void placeValueRow(const std::vector<std::pair<std::shared_ptr<platform::ui::Label>,
                                               std::shared_ptr<platform::ui::Label>>>& columns,
                   double side) {
  if (columns.empty() || !columns.front().first->superview())
    return;
  const double box = columns.front().first->superview()->bounds().width();
  const double row = std::max(0.0, box - 2 * side);
  const bool mirrored = isRightToLeft();
  const double inset = mirrored ? 4 : 0;  // as mirrorForRightToLeft places a text
  const size_t count = columns.size();
  std::vector<double> widths(count, row / static_cast<double>(count));
  std::vector<double> needs(count);
  double needed = 0;
  bool fits = true;
  for (const bool withTitles : {true, false}) {
    needed = 0;
    fits = true;
    for (size_t i = 0; i < count; ++i) {
      const auto& [title, value] = columns[i];
      needs[i] =
          std::max(textWidth(*value), withTitles ? textWidth(*title) : widestWordWidth(*title)) +
          2 * inset + (i + 1 < count ? kValueGap : 0);
      needed += needs[i];
      fits = fits && needs[i] <= widths[i];
    }
    if (fits || needed <= row)
      break;
  }
  if (!fits)
    for (size_t i = 0; i < count; ++i)
      widths[i] = needs[i] + std::max(0.0, row - needed) / static_cast<double>(count);
  double x = side;
  for (size_t i = 0; i < count; ++i) {
    const double left = mirrored ? box - x - widths[i] + inset : x;
    const double width = std::max(0.0, widths[i] - 2 * inset);
    for (const auto& label : {columns[i].first, columns[i].second}) {
      const auto frame = label->frame();
      label->setFrame({left, frame.minY(), width, frame.height()});
    }
    x += widths[i];
  }
  double bottom = kValueTitlesTop + 18;
  for (const auto& [title, value] : columns) {
    const auto frame = title->frame();
    const double height =
        std::max(18.0, std::ceil(title->sizeThatFits({frame.width(), 1e6}).height));
    title->setFrame({frame.minX(), kValueTitlesTop, frame.width(), height});
    bottom = std::max(bottom, kValueTitlesTop + height);
  }
  for (const auto& [title, value] : columns) {
    const auto frame = value->frame();
    value->setFrame({frame.minX(), bottom + 4, frame.width(), frame.height()});
  }
}

}  // namespace cardiogramcells

// --- Data cell

std::shared_ptr<CardiogramDataCell> CardiogramDataCell::create() {
  auto cell = std::make_shared<CardiogramDataCell>();
  cell->awakeFromNib();
  return cell;
}

CardiogramDataCell::CardiogramDataCell() {
  using cardiogramcells::box;
  using cardiogramcells::label;
  using platform::ui::Rect;
  const double width = cardiogramcells::screenWidth();
  setFrame(Rect(0, 0, width, cellHeight));
  const auto& content = contentView();
  backgroundImageView = std::make_shared<platform::ui::ImageView>(Rect(0, 0, width, cellHeight));
  content->addSubview(backgroundImageView);
  cardiogramDataView = box(content, Rect(0, 0, width, cellHeight));
  graphView = box(cardiogramDataView, Rect(20, 10, width - 40, 230));
  cardiogramLabel = label(graphView, Rect(12, 8, width - 64, 20), appFont(FontStyle::bold, 16));
  dateLabel = label(graphView, Rect(12, 28, width - 64, 18), WQFonts::latoRegular(13));
  statusTitleLabel = label(cardiogramDataView, Rect(20, 248, 80, 20), appFont(FontStyle::bold, 13));
  statusLabel = label(cardiogramDataView, Rect(100, 248, width - 120, 20), WQFonts::latoBold12());
  const double column = (width - 40) / 3;
  auto valueColumn = [&](double x, std::shared_ptr<platform::ui::Label>& title,
                         std::shared_ptr<platform::ui::Label>& value,
                         std::shared_ptr<platform::ui::Label>& unit) {
    title = label(cardiogramDataView, Rect(x, 276, column, 18), WQFonts::latoRegular(13));
    value = label(cardiogramDataView, Rect(x, 296, column / 2, 24), appFont(FontStyle::bold, 20));
    unit = label(cardiogramDataView, Rect(x + column / 2, 300, column / 2, 18),
                 WQFonts::latoRegular(12));
  };
  valueColumn(20, heartRateTitlelabel, heartRateValueLabel, heartRateUnitLabel);
  valueColumn(20 + column, hrvTitleLabel, hrvValueLabel, hrvUnitLabel);
  valueColumn(20 + 2 * column, respirationTitleLabel, respirationValueLabel, respirationUnitLabel);
  cardiogramcells::mirrorForRightToLeft(*cardiogramDataView);
}

void CardiogramDataCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  // A finger anywhere on the card, its chart too (the chart lets a tap through), opens the
  // details of the cell's cardiogram.
  std::weak_ptr<CardiogramDataCell> weak =
      std::static_pointer_cast<CardiogramDataCell>(shared_from_this());
  addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer&) {
        if (auto cell = weak.lock())
          cell->goToCardiogramDetailAction();
      }));
  setupCell();
}

void CardiogramDataCell::setupCell() {
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  addGraphView();
  cardiogramLabel->setText(localized("def_cardiogram"));
  statusTitleLabel->setText(localized("def_status") + ":");
  hrvTitleLabel->setText(localized("def_hrv"));
  hrvUnitLabel->setText(localized("def_ms"));
  respirationTitleLabel->setText(localized("def_respiration"));
  respirationUnitLabel->setText("/" + localized("def_mins"));
  heartRateTitlelabel->setText(localized("def_heart_rate"));
  heartRateUnitLabel->setText(cardiogramcells::lowerLocalized("def_bpm_title"));
  setBorderColor(*graphView, colorFromHexString("#B0BECC", 1));
  setBorderWidth(*graphView, 1);
  setCornerRadius(*graphView, 4);
}

void CardiogramDataCell::addGraphView() {
  const platform::ui::Rect frame(0, 50, cardiogramcells::screenWidth() - 40, 170);
  chart = addCardiogramChart(
      *graphView, frame, CardiogramDataManager::graphEnvelope(cardiogramViewModel.latestReading),
      false);
}

void CardiogramDataCell::configure(const std::optional<Cardiogram>& cardiogram) {
  if (!cardiogram)
    return;
  const auto analysis = cardiogram->afibAnalysis();
  hrvValueLabel->setText(cardiogramcells::shownValue(analysis, &CardiogramAfibAnalysis::hrv));
  heartRateValueLabel->setText(cardiogramcells::shownValue(analysis, &CardiogramAfibAnalysis::hr));
  respirationValueLabel->setText(
      cardiogramcells::shownValue(analysis, &CardiogramAfibAnalysis::respirationRate));
  setDateLabel(cardiogram->measurement());
  const bool detected = analysis && analysis->afib();
  statusLabel->setText(
      localized(detected ? "cardiogram_afib_detected" : "cardiogram_no_afib_detected"));
  cardiogramcells::placeAfter(*statusLabel, *statusTitleLabel, 6);
  cardiogramcells::placeUnitAfterValue(*heartRateValueLabel, *heartRateUnitLabel);
  cardiogramcells::placeUnitAfterValue(*hrvValueLabel, *hrvUnitLabel);
  cardiogramcells::placeUnitAfterValue(*respirationValueLabel, *respirationUnitLabel);
}

void CardiogramDataCell::setDateLabel(const std::optional<CardiogramMeasurement>& measurement) {
  if (!measurement)
    return;
  dateLabel->setText(localized("def_last_reading") + ": " +
                     cardiogramReadingDateText(*measurement));
}

void CardiogramDataCell::goToCardiogramDetailAction() {
  auto details =
      platform::ui::Storyboard::named("Cardiogram")
          ->instantiate<CardiogramDetailsViewController>("CardiogramDetailsViewController");
  if (!details)
    return;
  WQAnalytics::shared().trackAction("DASHBOARD_CARDIOGRAM_GRAPH_TAP_ACTION",
                                    "SIVARO_DASHBOARD_SCREEN", {});
  details->cardiogramDetailsViewModel->cardiogram = cardiogramViewModel.latestReading;
  auto screen = cardiogramcells::owningScreen(*this);
  if (auto* navigation = screen ? screen->navigationController() : nullptr)
    navigation->pushViewController(details, true);
}

// --- No-reading cell

std::shared_ptr<CardiogramNoReadingCell> CardiogramNoReadingCell::create() {
  auto cell = std::make_shared<CardiogramNoReadingCell>();
  cell->awakeFromNib();
  return cell;
}

CardiogramNoReadingCell::CardiogramNoReadingCell() {
  backgroundImageView = std::make_shared<platform::ui::ImageView>();
  contentView()->addSubview(backgroundImageView);
  noReadingStatusLabel =
      cardiogramcells::label(contentView(), platform::ui::Rect(), WQFonts::latoRegular15());
  noReadingStatusLabel->setNumberOfLines(0);
  noReadingStatusLabel->setTextAlignment(platform::ui::TextAlignment::center);
}

void CardiogramNoReadingCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  noReadingStatusLabel->setText(localized("cardiogram_no_reading_text"));
}

void CardiogramNoReadingCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const auto size = contentView()->bounds().size;
  backgroundImageView->setFrame(platform::ui::Rect(0, 0, size.width, size.height));
  noReadingStatusLabel->setFrame(platform::ui::Rect(20, 0, size.width - 40, size.height));
}

// --- History cell

std::shared_ptr<HistoryCardiogramTableViewCell> HistoryCardiogramTableViewCell::create() {
  auto cell = std::make_shared<HistoryCardiogramTableViewCell>();
  cell->awakeFromNib();
  return cell;
}

HistoryCardiogramTableViewCell::HistoryCardiogramTableViewCell() {
  using cardiogramcells::box;
  using cardiogramcells::label;
  using platform::ui::Rect;
  const double width = cardiogramcells::screenWidth();
  setFrame(Rect(0, 0, width, cellHeight));
  // The card stands 20 points in from each side, as wide as the chart it holds (the screen's
  // width less 40), so the chart runs from border to border.
  borderView = box(contentView(), Rect(20, 8, width - 40, cellHeight - 16));
  const double inner = width - 40;
  dateAndTimeLabel = label(borderView, Rect(10, 8, inner - 20, 18), WQFonts::latoRegular(13));
  cardiogramTitleLabel = label(borderView, Rect(10, 28, inner - 20, 30), WQFonts::latoRegular(24));
  afibAnalysisView = box(borderView, Rect(0, 62, inner, cellHeight - 16 - 62));
  noDataTextLabel = label(afibAnalysisView, Rect(10, 0, inner - 20, 60), WQFonts::latoRegular15());
  noDataTextLabel->setNumberOfLines(0);
  graphView = box(afibAnalysisView, Rect(0, 0, inner, 200));
  cardiogramView = box(graphView, Rect(0, 0, inner, 200));
  resultView = box(afibAnalysisView, Rect(0, 204, inner, 30));
  resultTitleLabel = label(resultView, Rect(10, 5, 70, 20), WQFonts::latoBold12());
  resultLabel = label(resultView, Rect(80, 5, inner - 90, 20), WQFonts::latoBold12());
  dataView = box(afibAnalysisView, Rect(0, 238, inner, 150));
  physiologyTitleLabel = label(dataView, Rect(10, 4, inner - 20, 20), WQFonts::latoBold12());
  const double column = (inner - 20) / 3;
  auto valueColumn = [&](double x, std::shared_ptr<platform::ui::Label>& title,
                         std::shared_ptr<platform::ui::Label>& value) {
    title = label(dataView, Rect(x, cardiogramcells::kValueTitlesTop, column, 18),
                  WQFonts::latoBold12());
    // A third of the row, or what its texts need (see placeValueRow): a title the row has no
    // room for on one line wraps in its column at the size of the other titles.
    title->setNumberOfLines(0);
    value = label(dataView, Rect(x, 52, column, 24), WQFonts::latoRegular15());
  };
  valueColumn(10, HRTitleLabel, HRLabel);
  valueColumn(10 + column, HRVTitleLabel, HRVLabel);
  valueColumn(10 + 2 * column, respirationTitleLabel, respirationLabel);
  cardiogramcells::mirrorForRightToLeft(*resultView);
  cardiogramcells::mirrorForRightToLeft(*dataView);
}

void HistoryCardiogramTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  setBorderWidth(*borderView, borderWidthOfCell);
  setCornerRadius(*borderView, cornerRadiusOfCell);
  setBorderColor(*borderView, colorFromHexString(cardiogramcells::kCardColour, 1));
  // The analysis block fills the card's bottom: cut at the card's rounded corners, it ends in
  // them instead of square over the border.
  borderView->setClipsToBounds(true);
}

void HistoryCardiogramTableViewCell::showNoData() {
  noDataTextLabel->setHidden(false);
  resultView->setHidden(true);
  graphView->setHidden(true);
  dataView->setHidden(true);
  dateAndTimeLabel->setText("");
  afibAnalysisView->setBackgroundColor(platform::graphics::Color::whiteColor());
  noDataTextLabel->setFont(fontNamed("Lato-Regular", 15));
  noDataTextLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  noDataTextLabel->setText(localized("chart_no_data_text"));
}

void HistoryCardiogramTableViewCell::configure(const std::optional<Cardiogram>& cardiogram) {
  if (!cardiogram)
    return;
  noDataTextLabel->setHidden(true);
  afibAnalysisView->setBackgroundColor(colorFromHexString(cardiogramcells::kCardColour, 1));
  resultView->setHidden(false);
  graphView->setHidden(false);
  dataView->setHidden(false);
  viewModel = std::make_shared<HistoryCardiogramCellViewModel>(*cardiogram);
  dateAndTimeLabel->setText(viewModel->dateText);
  // A value the cardiogram lacks reads "--" before its unit.
  // Each value stands one blank before its unit ("39 ms", "65 bpm"); the rate per minute keeps
  // its slash ("14/min").
  HRVLabel->setText(cardiogramcells::shownValue(viewModel->hrv) + " " + localized("def_ms"));
  respirationLabel->setText(cardiogramcells::shownValue(viewModel->respirationRate) + "/" +
                            cardiogramcells::lowerLocalized("def_min"));
  HRLabel->setText(cardiogramcells::shownValue(viewModel->hr) + " " +
                   cardiogramcells::lowerLocalized("def_bpm_title"));
  cardiogramcells::showVerdict(*resultLabel, viewModel->result, " ");
  cardiogramTitleLabel->setText(localized("def_cardiogram"));
  physiologyTitleLabel->setText(localized("cardiogram_physiology_title"));
  HRVTitleLabel->setText(localized("def_hrv"));
  respirationTitleLabel->setText(localized("def_respiration"));
  HRTitleLabel->setText(localized("def_heart_rate"));
  resultTitleLabel->setText(localized("def_result") + ":");
  cardiogramTitleLabel->setFont(fontNamed("Lato-Black", 24));
  for (const auto& title :
       {physiologyTitleLabel, HRVTitleLabel, respirationTitleLabel, HRTitleLabel})
    title->setFont(fontNamed("Lato-Bold", 13));
  cardiogramcells::placeValueRow({{HRTitleLabel, HRLabel},
                                  {HRVTitleLabel, HRVLabel},
                                  {respirationTitleLabel, respirationLabel}},
                                 10);
  // A reused cell shows only the chart of its latest configuration.
  for (const auto& old :
       std::vector<std::shared_ptr<platform::ui::View>>(cardiogramView->subviews()))
    if (std::dynamic_pointer_cast<CardiogramCustomGraphView>(old))
      old->removeFromSuperview();
  const platform::ui::Rect frame(0, 0, platform::ui::Screen::main().bounds().size.width - 40,
                                 graphView->frame().size.height);
  addCardiogramChart(*cardiogramView, frame, viewModel->graphData, false);
}

// --- Overview cell

std::shared_ptr<OverviewCardiogramCollectionCell> OverviewCardiogramCollectionCell::create() {
  auto cell = std::make_shared<OverviewCardiogramCollectionCell>();
  cell->awakeFromNib();
  return cell;
}

OverviewCardiogramCollectionCell::OverviewCardiogramCollectionCell() {
  using cardiogramcells::label;
  using platform::ui::Rect;
  const double width = cardiogramcells::screenWidth();
  setFrame(Rect(0, 0, width, 260));
  const auto& content = contentView();
  graphView = cardiogramcells::box(content, Rect(25, 10, width - 50, 151));
  resultLabel = label(content, Rect(25, 168, 80, 20), WQFonts::latoBold12());
  statusLabel = label(content, Rect(105, 168, width - 130, 20), WQFonts::latoBold12());
  const double column = (width - 50) / 3;
  auto valueColumn = [&](double x, std::shared_ptr<platform::ui::Label>& title,
                         std::shared_ptr<platform::ui::Label>& value,
                         std::shared_ptr<platform::ui::Label>& unit) {
    title = label(content, Rect(x, 196, column, 18), WQFonts::latoRegular(13));
    value = label(content, Rect(x, 216, column / 2, 24), appFont(FontStyle::bold, 20));
    unit = label(content, Rect(x + column / 2, 220, column / 2, 18), WQFonts::latoRegular(12));
  };
  valueColumn(25, heartRateLabel, heartRateValueLabel, heartRateUnitLabel);
  valueColumn(25 + column, hrvTitleLabel, hrvValueLabel, hrvUnitLabel);
  valueColumn(25 + 2 * column, respirationTitle, respirationValueLabel, respirationUnitLabel);
  cardiogramcells::mirrorForRightToLeft(*content);
}

void OverviewCardiogramCollectionCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  configureLabels();
  addChart();
}

void OverviewCardiogramCollectionCell::configureLabels() {
  hrvTitleLabel->setText(localized("def_hrv"));
  hrvUnitLabel->setText(localized("def_ms"));
  respirationTitle->setText(localized("def_respiration"));
  respirationUnitLabel->setText("/" + localized("def_mins"));
  heartRateLabel->setText(localized("def_heart_rate"));
  heartRateUnitLabel->setText(cardiogramcells::lowerLocalized("def_bpm_title"));
  resultLabel->setText(localized("def_result") + ":");
  const auto& today = cardiogramViewModel.todaysCardiogram;
  const auto analysis = today ? today->afibAnalysis() : std::nullopt;
  hrvValueLabel->setText(cardiogramcells::shownValue(analysis, &CardiogramAfibAnalysis::hrv));
  respirationValueLabel->setText(
      cardiogramcells::shownValue(analysis, &CardiogramAfibAnalysis::respirationRate));
  heartRateValueLabel->setText(cardiogramcells::shownValue(analysis, &CardiogramAfibAnalysis::hr));
  cardiogramcells::showVerdict(*statusLabel, analysis && analysis->afib());
  cardiogramcells::placeAfter(*statusLabel, *resultLabel, 6);
  cardiogramcells::placeUnitAfterValue(*heartRateValueLabel, *heartRateUnitLabel);
  cardiogramcells::placeUnitAfterValue(*hrvValueLabel, *hrvUnitLabel);
  cardiogramcells::placeUnitAfterValue(*respirationValueLabel, *respirationUnitLabel);
}

void OverviewCardiogramCollectionCell::reloadTodaysCardiogram() {
  cardiogramViewModel = CardiogramDashboardViewModel();
  configureLabels();
  for (const auto& chart : std::vector<std::shared_ptr<platform::ui::View>>(graphView->subviews()))
    chart->removeFromSuperview();
  addChart();
}

void OverviewCardiogramCollectionCell::addChart() {
  const platform::ui::Rect frame(0, 0, cardiogramcells::screenWidth() - 50, 151);
  addCardiogramChart(*graphView, frame,
                     CardiogramDataManager::graphEnvelope(cardiogramViewModel.todaysCardiogram),
                     false);
}

}  // namespace vantaline
