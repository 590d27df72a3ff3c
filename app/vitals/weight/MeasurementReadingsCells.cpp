#include "vitals/weight/MeasurementReadingsCells.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ui/ClassRegistry.h"
#include "ui/ColorHelpers.h"
#include "ui/DecorativeViews.h"
#include "ui/Localization.h"
#include "ui/ThemedLabels.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "vitals/weight/HistroyWeightCellViewModel.h"

namespace vantaline {

namespace measurementcells {

using platform::ui::IndexPath;
using platform::ui::Rect;
using platform::ui::Size;

constexpr double kMargin = 16;
constexpr double kGap = 8;
constexpr double kInset = 10;

platform::graphics::Color darkBlue() {
  return colorFromHexString("#0A1F44", 1);
}

template <class L = platform::ui::Label>
std::shared_ptr<L> addLabel(platform::ui::View& parent, FontStyle style, double size) {
  auto label = std::make_shared<L>();
  label->setNumberOfLines(0);
  label->setFont(appFont(style, size));
  label->setTextColor(darkBlue());
  parent.addSubview(label);
  return label;
}

std::string withoutQuotes(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
  return text;
}

double heightOf(const platform::ui::Label& label, double width) {
  if (label.isHidden() || label.attributedText().empty())
    return 0;
  return label.sizeThatFits(Size(width, 1e6)).height;
}

// Places a label at y when `apply`, and answers the y under it (with the gap when it shows).
double stack(platform::ui::Label& label, double x, double y, double width, bool apply) {
  const double height = heightOf(label, width);
  if (apply)
    label.setFrame(Rect(x, y, width, height));
  return height > 0 ? y + height + kGap : y;
}

// Places a box around its label at y when it shows; the y under it.
double placeBox(platform::ui::View& box,
                platform::ui::Label& label,
                double y,
                double width,
                bool apply) {
  if (box.isHidden())
    return y;
  const double height = heightOf(label, width - 2 * kInset) + 2 * kInset;
  if (apply) {
    box.setFrame(Rect(kMargin, y, width, height));
    label.setFrame(Rect(kInset, kInset, width - 2 * kInset, height - 2 * kInset));
  }
  return y + height + kGap;
}

// The data source of a band table: its rows are the owner's readingsArray.
template <class Owner>
class ReadingsSource : public platform::ui::TableViewDataSource {
 public:
  explicit ReadingsSource(Owner& owner) : owner_(owner) {}
  int numberOfRowsInSection(platform::ui::TableView&, int) override {
    return static_cast<int>(owner_.readingsArray.size());
  }
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            IndexPath indexPath) override {
    return owner_.readingCell(table, indexPath.row);
  }

 private:
  Owner& owner_;
};

// The band table's row heights, from the owner's rows.
template <class Owner>
class ReadingsHeights : public platform::ui::TableViewDelegate {
 public:
  explicit ReadingsHeights(Owner& owner) : owner_(owner) {}
  double heightForRowAt(platform::ui::TableView& table, IndexPath indexPath) override {
    return owner_.readingRowHeightAt(indexPath.row, table.bounds().width());
  }

 private:
  Owner& owner_;
};

void setUpInnerTable(platform::ui::TableView& table,
                     const std::shared_ptr<platform::ui::TableViewDataSource>& source,
                     double rowHeight) {
  table.setDataSource(source);
  table.separatorColor = platform::graphics::Color::clear();
  table.showsVerticalScrollIndicator = false;
  table.isScrollEnabled = false;
  table.rowHeight = rowHeight;
}

}  // namespace measurementcells
using namespace measurementcells;

// --- ReadingsWithoutAgeCell ---

ReadingsWithoutAgeCell::ReadingsWithoutAgeCell() {
  auto& content = *contentView();
  readingTitle = addLabel(content, FontStyle::regular, 15);
  readingDescription = addLabel(content, FontStyle::regular, 15);
  horizontalSepratorLine = std::make_shared<platform::ui::View>(Rect(0, 0, 0, 1));
  content.addSubview(horizontalSepratorLine);
  verticalSepratorLine = std::make_shared<DashLineVerticalView>(Rect(0, 0, 1, 0));
  content.addSubview(verticalSepratorLine);
}

// The title takes this share of the row's width, the description the rest.
constexpr double kTitleShare = 0.4;
// Room above and below a row's texts, the line under the row besides.
constexpr double kRowPadding = 4;

double ReadingsWithoutAgeCell::fittingHeight(double width, double standard) const {
  const double half = width * kTitleShare;
  const double text = std::max(heightOf(*readingTitle, half - 2 * kInset),
                               heightOf(*readingDescription, width - half - 2 * kInset));
  const double line = horizontalSepratorLine->isHidden() ? 0 : 1;
  return std::max(standard, std::ceil(text) + 2 * kRowPadding + line);
}

void ReadingsWithoutAgeCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const auto b = bounds();
  const double half = b.width() * kTitleShare;
  readingTitle->setFrame(Rect(kInset, 0, half - 2 * kInset, b.height()));
  readingDescription->setFrame(Rect(half + kInset, 0, b.width() - half - 2 * kInset, b.height()));
  verticalSepratorLine->setFrame(Rect(half, 0, 1, b.height()));
  verticalSepratorLine->drawDashedLine();
  horizontalSepratorLine->setFrame(Rect(0, b.height() - 1, b.width(), 1));
  drawDashedLine(*horizontalSepratorLine, colorFromHexString("#E5EFF7", 1), false);
}

// --- ReadingsWithAgeCell ---

ReadingsWithAgeCell::ReadingsWithAgeCell() {
  auto& content = *contentView();
  ageTitleAndValueLabel = addLabel(content, FontStyle::regular, 13);
  lowTitleAndValueLabel = addLabel(content, FontStyle::regular, 13);
  normalTitleAndValueLabel = addLabel(content, FontStyle::regular, 13);
  hightitleAndValueLabel = addLabel(content, FontStyle::regular, 13);
  veryHighTitleAndValueLabel = addLabel(content, FontStyle::regular, 13);
  for (auto* label : {&ageTitleAndValueLabel, &lowTitleAndValueLabel, &normalTitleAndValueLabel,
                      &hightitleAndValueLabel, &veryHighTitleAndValueLabel})
    (*label)->setTextAlignment(platform::ui::TextAlignment::center);
  for (auto* line : {&ageSeperatorLine, &lowSepratorLine, &normalSepratorLine, &highSepratorLine}) {
    *line = std::make_shared<DashLineVerticalView>(Rect(0, 0, 1, 0));
    content.addSubview(*line);
  }
  horizontalLineView = std::make_shared<platform::ui::View>(Rect(0, 0, 0, 1));
  content.addSubview(horizontalLineView);
  blackDashLineView = std::make_shared<DashBlackLineView>(Rect(0, 0, 0, 1));
  content.addSubview(blackDashLineView);
}

void ReadingsWithAgeCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const auto b = bounds();
  const double column = b.width() / 5;
  const std::shared_ptr<platform::ui::Label> labels[] = {
      ageTitleAndValueLabel, lowTitleAndValueLabel, normalTitleAndValueLabel,
      hightitleAndValueLabel, veryHighTitleAndValueLabel};
  const std::shared_ptr<DashLineVerticalView> lines[] = {ageSeperatorLine, lowSepratorLine,
                                                         normalSepratorLine, highSepratorLine};
  // Each text keeps off its column's dashed lines; a range as wide as the room wraps like the
  // others instead of running from line to line.
  constexpr double kColumnInset = 4;
  for (int i = 0; i < 5; ++i)
    labels[i]->setFrame(Rect(i * column + kColumnInset, 0, column - 2 * kColumnInset, b.height()));
  for (int i = 0; i < 4; ++i) {
    lines[i]->setFrame(Rect((i + 1) * column, 0, 1, b.height()));
    lines[i]->drawDashedLine();
  }
  horizontalLineView->setFrame(Rect(0, b.height() - 1, b.width(), 1));
  drawDashedLine(*horizontalLineView, colorFromHexString("#000000", 1), false);
  blackDashLineView->setFrame(Rect(0, b.height() - 1, b.width(), 1));
  blackDashLineView->drawDashedLine();
}

// --- MeasurementReadingsBlockCell ---

MeasurementReadingsBlockCell::MeasurementReadingsBlockCell() {
  auto& content = *contentView();
  titleLabel = addLabel<DayBlueNightGreyLabel>(content, FontStyle::bold, 18);
  descriptionLabel = addLabel(content, FontStyle::regular, 15);
  calculationView = std::make_shared<CustomBorderView>(Rect(0, 0, 0, 0));
  content.addSubview(calculationView);
  calculationLabel = addLabel(*calculationView, FontStyle::regular, 16);
  hintLabel = addLabel(content, FontStyle::regular, 13);
  errorReadingMessageLabel = addLabel(content, FontStyle::regular, 13);
}

double MeasurementReadingsBlockCell::fittingHeight(double width) {
  return place(width, false);
}

void MeasurementReadingsBlockCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  place(bounds().width(), true);
}

void MeasurementReadingsBlockCell::addReadingBlock(
    const std::shared_ptr<platform::ui::View>& block) {
  contentView()->insertSubviewBelow(block, hintLabel.get());
}

double MeasurementReadingsBlockCell::placeTop(double width, bool apply, double& inner) {
  inner = std::max(0.0, width - 2 * kMargin);
  double y = kGap;
  y = stack(*titleLabel, kMargin, y, inner, apply);
  y = stack(*descriptionLabel, kMargin, y, inner, apply);
  return placeBox(*calculationView, *calculationLabel, y, inner, apply);
}

double MeasurementReadingsBlockCell::placeBottom(double y, double inner, bool apply) {
  y = stack(*hintLabel, kMargin, y, inner, apply);
  y = stack(*errorReadingMessageLabel, kMargin, y, inner, apply);
  return y + kGap;
}

// --- MeasurementReadingsWithoutAgeTableViewCell ---

MeasurementReadingsWithoutAgeTableViewCell::MeasurementReadingsWithoutAgeTableViewCell() {
  readingBackView = std::make_shared<CustomBorderView>(Rect(0, 0, 0, 0));
  addReadingBlock(readingBackView);
  understandTilteLabel = addLabel(*readingBackView, FontStyle::bold, 15);
  readingsTableView = std::make_shared<platform::ui::TableView>(Rect(0, 0, 0, 0));
  readingBackView->addSubview(readingsTableView);
  setUpReadingsTable();
}

void MeasurementReadingsWithoutAgeTableViewCell::setUpReadingsTable() {
  readingsSource_ =
      std::make_shared<ReadingsSource<MeasurementReadingsWithoutAgeTableViewCell>>(*this);
  setUpInnerTable(*readingsTableView, readingsSource_, readingRowHeight);
  readingsHeights_ =
      std::make_shared<ReadingsHeights<MeasurementReadingsWithoutAgeTableViewCell>>(*this);
  readingsTableView->setDelegate(readingsHeights_);
  readingsTableView->registerCell(ReadingsWithoutAgeCell::reuseIdentifier,
                                  [] { return std::make_shared<ReadingsWithoutAgeCell>(); });
}

std::shared_ptr<platform::ui::TableViewCell>
MeasurementReadingsWithoutAgeTableViewCell::readingCell(platform::ui::TableView& table, int row) {
  auto cell = std::dynamic_pointer_cast<ReadingsWithoutAgeCell>(
      table.dequeueReusableCell(ReadingsWithoutAgeCell::reuseIdentifier));
  if (!cell)
    cell = std::make_shared<ReadingsWithoutAgeCell>();
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  fill(*cell, row);
  return cell;
}

double MeasurementReadingsWithoutAgeTableViewCell::readingRowHeightAt(int row, double width) {
  if (row < 0 || row >= static_cast<int>(readingsArray.size()))
    return readingRowHeight;
  if (!measuringCell_)
    measuringCell_ = std::make_shared<ReadingsWithoutAgeCell>();
  fill(*measuringCell_, row);
  return measuringCell_->fittingHeight(width, readingRowHeight);
}

void MeasurementReadingsWithoutAgeTableViewCell::fill(ReadingsWithoutAgeCell& row, int index) {
  const int count = static_cast<int>(readingsArray.size());
  if (index < 0 || index >= count)
    return;
  const platform::Dictionary& reading = readingsArray[static_cast<size_t>(index)];
  row.setBackgroundColor(index % 2 == 1 ? colorFromHexString("#F9FBFD", 1)
                                        : platform::graphics::Color::clear());
  row.horizontalSepratorLine->setHidden(index == count - 1);
  const std::string title = UnderstandWeightReadingsViewModel::text(reading, "title");
  const platform::Value* description = reading.find("description");
  const std::string descriptionKey =
      UnderstandWeightReadingsViewModel::text(reading, "description");
  if (index == 0) {
    row.readingTitle->setFont(appFont(FontStyle::bold, 15));
    row.readingDescription->setFont(appFont(FontStyle::bold, 15));
    if (description && description->isString() && title == "def_bmi")
      row.readingDescription->setAttributedText(
          viewModel.headerAttributedText("def_bmi", descriptionKey));
    else
      row.readingDescription->setText(localized(descriptionKey));
  } else {
    row.readingTitle->setFont(appFont(FontStyle::regular, 15));
    row.readingDescription->setFont(appFont(FontStyle::regular, 15));
    row.readingDescription->setText(withoutQuotes(localized(descriptionKey)));
  }
  row.readingTitle->setText(UnderstandWeightReadingsViewModel::bandTitle(title));
  row.readingTitle->setTextColor(darkBlue());
  row.readingDescription->setTextColor(darkBlue());
}

double MeasurementReadingsWithoutAgeTableViewCell::place(double width, bool apply) {
  double inner = 0;
  double y = placeTop(width, apply, inner);
  if (!readingBackView->isHidden()) {
    const double heading = heightOf(*understandTilteLabel, inner - 2 * kInset);
    // A row whose texts need more than the standard height makes the table that much taller.
    double rows = 0;
    for (int row = 0; row < static_cast<int>(readingsArray.size()); ++row)
      rows += readingRowHeightAt(row, inner);
    const double table = std::max(readingtableViewHeightConstraints, rows);
    const double height = std::max(readingViewHeightConstraints, heading + table + 2 * kInset);
    if (apply) {
      readingBackView->setFrame(Rect(kMargin, y, inner, height));
      understandTilteLabel->setFrame(Rect(kInset, kInset, inner - 2 * kInset, heading));
      readingsTableView->setFrame(Rect(0, height - table - kInset / 2, inner, table));
    }
    y += height + kGap;
  }
  return placeBottom(y, inner, apply);
}

// --- MeasurementReadingsWithAgeTableViewCell ---

MeasurementReadingsWithAgeTableViewCell::MeasurementReadingsWithAgeTableViewCell() {
  readingView = std::make_shared<CustomBorderView>(Rect(0, 0, 0, 0));
  addReadingBlock(readingView);
  understandBodyFatPercenatgeTilteLabel = addLabel(*readingView, FontStyle::bold, 15);
  genderView = std::make_shared<CustomBorderView>(Rect(0, 0, 0, 0));
  readingView->addSubview(genderView);
  maleTitleLabel = addLabel(*genderView, FontStyle::bold, 13);
  femaleTitleLabel = addLabel(*genderView, FontStyle::bold, 13);
  for (auto* label : {&maleTitleLabel, &femaleTitleLabel}) {
    (*label)->setNumberOfLines(1);
    (*label)->setTextAlignment(platform::ui::TextAlignment::center);
    (*label)->setTransform(platform::graphics::AffineTransform::rotation(3 * M_PI / 2));
  }
  maleTitleLabel->setText(localized("def_male"));
  femaleTitleLabel->setText(localized("def_female"));
  genderSeperatorDashLine = std::make_shared<DashBlackLineView>(Rect(0, 0, 0, 1));
  genderView->addSubview(genderSeperatorDashLine);
  bodyFatPercentageTableView = std::make_shared<platform::ui::TableView>(Rect(0, 0, 0, 0));
  readingView->addSubview(bodyFatPercentageTableView);
  readingsSource_ =
      std::make_shared<ReadingsSource<MeasurementReadingsWithAgeTableViewCell>>(*this);
  setUpInnerTable(*bodyFatPercentageTableView, readingsSource_, readingRowHeight);
  bodyFatPercentageTableView->registerCell(ReadingsWithAgeCell::reuseIdentifier,
                                           [] { return std::make_shared<ReadingsWithAgeCell>(); });
}

std::shared_ptr<platform::ui::TableViewCell> MeasurementReadingsWithAgeTableViewCell::readingCell(
    platform::ui::TableView& table,
    int row) {
  auto cell = std::dynamic_pointer_cast<ReadingsWithAgeCell>(
      table.dequeueReusableCell(ReadingsWithAgeCell::reuseIdentifier));
  if (!cell)
    cell = std::make_shared<ReadingsWithAgeCell>();
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  const int count = static_cast<int>(readingsArray.size());
  if (row < 0 || row >= count)
    return cell;
  const platform::Dictionary& reading = readingsArray[static_cast<size_t>(row)];
  cell->setBackgroundColor(colorFromHexString(row % 2 == 1 ? "#F9FBFD" : "#ffffff", 1));
  // A decimal comma replaces every point and keeps the quotes; otherwise the high columns lose
  // their double quotes.
  const bool decimalComma = HistroyWeightCellViewModel::usesDecimalComma();
  auto fill = [&](platform::ui::Label& label, const char* key, bool dropQuotes) {
    std::string text = UnderstandWeightReadingsViewModel::bandTitle(
        UnderstandWeightReadingsViewModel::text(reading, key));
    label.setText(dropQuotes && !decimalComma ? withoutQuotes(text) : text);
    label.setTextColor(darkBlue());
    label.setFont(appFont(row == 0 ? FontStyle::bold : FontStyle::regular, 13));
  };
  fill(*cell->ageTitleAndValueLabel, "ageTitle", false);
  fill(*cell->lowTitleAndValueLabel, "lowTitle", false);
  fill(*cell->normalTitleAndValueLabel, "normalTitle", false);
  fill(*cell->hightitleAndValueLabel, "hightitle", true);
  fill(*cell->veryHighTitleAndValueLabel, "veryHigh", true);
  cell->normalTitleAndValueLabel->setBackgroundColor(platform::graphics::Color(0, 0.62, 0.42, 0.1));
  const bool middle = row == count / 2;
  cell->blackDashLineView->setHidden(!middle);
  cell->horizontalLineView->setHidden(middle);
  return cell;
}

double MeasurementReadingsWithAgeTableViewCell::place(double width, bool apply) {
  double inner = 0;
  double y = placeTop(width, apply, inner);
  constexpr double kGenderWidth = 28;
  const double heading = heightOf(*understandBodyFatPercenatgeTilteLabel, inner - 2 * kInset);
  const double tableTop = kInset + (heading > 0 ? heading + kGap : 0);
  const double readingHeight =
      std::max(bodyFatPercentageReadingViewHeightConstraint,
               tableTop + bodyFatPercentageTableViewHeightConstraint + kInset);
  if (apply) {
    readingView->setFrame(Rect(kMargin, y, inner, readingHeight));
    understandBodyFatPercenatgeTilteLabel->setFrame(
        Rect(kInset, kInset, inner - 2 * kInset, heading));
    const double rowsHeight = bodyFatPercentageTableViewHeightConstraint;
    // The gender strip sits beside the rows under the header row.
    const double strip = std::max(0.0, rowsHeight - readingRowHeight);
    genderView->setFrame(Rect(0, tableTop + readingRowHeight, kGenderWidth, strip));
    genderView->setHidden(strip <= 0);
    const double half = strip / 2;
    // The titles are turned a quarter: each is laid out as long as its half of the strip and as
    // wide as the strip, then placed at that half's centre.
    for (auto [label, top] : {std::pair{maleTitleLabel, 0.0}, std::pair{femaleTitleLabel, half}}) {
      label->setBounds(Rect(0, 0, half, kGenderWidth));
      label->setCenter({kGenderWidth / 2, top + half / 2});
    }
    genderSeperatorDashLine->setFrame(Rect(0, half, kGenderWidth, 1));
    genderSeperatorDashLine->drawDashedLine();
    bodyFatPercentageTableView->setFrame(
        Rect(kGenderWidth, tableTop, std::max(0.0, inner - kGenderWidth), rowsHeight));
  }
  y += readingHeight + kGap;
  return placeBottom(y, inner, apply);
}

void registerMeasurementReadingsCellClasses(platform::ui::ClassRegistry& registry) {
  registry.registerClass<MeasurementReadingsWithoutAgeTableViewCell>(
      MeasurementReadingsWithoutAgeTableViewCell::reuseIdentifier);
  registry.registerClass<MeasurementReadingsWithAgeTableViewCell>(
      MeasurementReadingsWithAgeTableViewCell::reuseIdentifier);
  registry.registerClass<ReadingsWithoutAgeCell>(ReadingsWithoutAgeCell::reuseIdentifier);
  registry.registerClass<ReadingsWithAgeCell>(ReadingsWithAgeCell::reuseIdentifier);
}

}  // namespace vantaline
