/*
 * Shows the weight explanation entries as a table with one block cell each, the view acting as its
 * own table's data source and delegate. create() connects the two and loads the entries before the
 * first reload. cellForRowAt() and heightForRowAt() both go through the same configure()
 * overloads, one with a cell to show and the other with a sizing cell kept for measuring, so a
 * row's height comes from the content it will show. Because cells are reused, configure() sets
 * texts, heights and visibility anew on each call.
 */
#include "vitals/weight/MeasurementView.h"

#include <optional>
#include <string>

#include "ui/ColorHelpers.h"
#include "ui/DecorativeViews.h"
#include "ui/Localization.h"
#include "ui/ThemedLabels.h"
#include "vitals/weight/MeasurementReadingsCells.h"

namespace vantaline {

namespace measurementview {

// The row's "readings" when it is a list of dictionaries.
std::optional<std::vector<platform::Dictionary>> readings(const platform::Dictionary& row) {
  // The answer is all or nothing: a missing key, a value that is no list or a single entry that is
  // no dictionary gives nullopt and sends configure() into its else branch. An empty list still
  // counts as a list and comes back as an empty vector, so configure() then works with n = 0.
  const platform::Value* value = row.find("readings");
  if (!value || !value->asArray())
    return std::nullopt;
  std::vector<platform::Dictionary> list;
  for (const auto& entry : *value->asArray()) {
    if (!entry.asDictionary())
      return std::nullopt;
    list.push_back(*entry.asDictionary());
  }
  return list;
}

// The entry holds a localization key, not the text itself. An empty key skips the lookup and gives
// an empty text, which also clears what a reused label showed before.
std::string localizedValue(const platform::Dictionary& row, const char* key) {
  const std::string textKey = UnderstandWeightReadingsViewModel::text(row, key);
  return textKey.empty() ? std::string() : localized(textKey);
}

}  // namespace measurementview
using namespace measurementview;

// The data source and delegate are passed as shared pointers to the view, which do not exist while
// its constructor runs, so they are set here. The entries must be loaded before setUpTableView(),
// whose reload asks for their number.
std::shared_ptr<MeasurementView> MeasurementView::create(platform::ui::Rect frame) {
  auto view = std::make_shared<MeasurementView>(frame);
  view->measurementsTableView->setDataSource(
      std::static_pointer_cast<platform::ui::TableViewDataSource>(view));
  view->measurementsTableView->setDelegate(
      std::static_pointer_cast<platform::ui::TableViewDelegate>(view));
  view->understandWeightReadings = view->viewModel.loadReadingEntries();
  view->setUpTableView();
  return view;
}

// The two sizing cells are made once and filled again for each height asked for; they are never
// handed to the table.
MeasurementView::MeasurementView(platform::ui::Rect frame)
    : View(frame),
      measurementsTableView(std::make_shared<platform::ui::TableView>(bounds())),
      sizingWithoutAge_(std::make_shared<MeasurementReadingsWithoutAgeTableViewCell>()),
      sizingWithAge_(std::make_shared<MeasurementReadingsWithAgeTableViewCell>()) {
  measurementsTableView->setAutoresizingMask(platform::ui::flexibleWidth |
                                             platform::ui::flexibleHeight);
  addSubview(measurementsTableView);
}

void MeasurementView::setUpTableView() {
  auto& table = *measurementsTableView;
  table.separatorColor = platform::graphics::Color::clear();
  table.showsVerticalScrollIndicator = false;
  table.registerCell(MeasurementReadingsWithoutAgeTableViewCell::reuseIdentifier,
                     [] { return std::make_shared<MeasurementReadingsWithoutAgeTableViewCell>(); });
  table.registerCell(MeasurementReadingsWithAgeTableViewCell::reuseIdentifier,
                     [] { return std::make_shared<MeasurementReadingsWithAgeTableViewCell>(); });
  table.reloadData();
}

// An index out of range answers a shared empty dictionary, so configure() fills such a row with
// empty texts instead of failing. The reference points into understandWeightReadings and holds
// only until that vector changes.
const platform::Dictionary& MeasurementView::row(int index) const {
  static const platform::Dictionary empty;
  if (index < 0 || index >= static_cast<int>(understandWeightReadings.size()))
    return empty;
  return understandWeightReadings[static_cast<size_t>(index)];
}

void MeasurementView::configure(MeasurementReadingsWithoutAgeTableViewCell& cell, int index) const {
  const platform::Dictionary& entry = row(index);
  cell.titleLabel->setText(localizedValue(entry, "title"));
  cell.descriptionLabel->setText(localizedValue(entry, "description"));
  cell.calculationLabel->setAttributedText(
      viewModel.calculationAttributedText(localizedValue(entry, "calculation")));
  cell.understandTilteLabel->setText(localizedValue(entry, "understandingTitle"));
  cell.hintLabel->setText(localizedValue(entry, "hint"));
  cell.errorReadingMessageLabel->setText(localizedValue(entry, "errorReadingMessage"));
  if (auto list = readings(entry)) {
    // The count is taken before the list is moved into the cell below. Four rows give a table of 4
    // * 34 = 136 points in a box of 4 * 46 = 184, the 12 extra points a row leaving room around
    // the table.
    const double n = static_cast<double>(list->size());
    cell.readingtableViewHeightConstraints = 34 * n;
    cell.readingViewHeightConstraints = 46 * n;
    cell.calculationView->setHidden(index != 0);
    cell.readingBackView->setHidden(index != 0 && index != 2);
    cell.readingsArray = std::move(*list);
  } else {
    cell.readingtableViewHeightConstraints = 0;
    cell.readingViewHeightConstraints = 0;
    cell.calculationView->setHidden(true);
    cell.readingBackView->setHidden(true);
    cell.readingsArray.clear();
    cell.errorReadingMessageLabel->setText(std::string());
  }
  // The reload has to follow the change of readingsArray, since the inner table's rows are built
  // from it.
  cell.readingsTableView->reloadData();
  cell.titleLabel->applyTheme(false);
  const auto darkBlue = colorFromHexString("#0A1F44", 1);
  for (auto* label : {cell.descriptionLabel.get(), cell.hintLabel.get(),
                      cell.errorReadingMessageLabel.get(), cell.understandTilteLabel.get()})
    label->setTextColor(darkBlue);
  cell.calculationView->applyDayColors();
  cell.readingBackView->applyDayColors();
  cell.setNeedsLayout();
}

// Works like the plain-band overload, but the band table and its box get the same height: five
// rows give 5 * 44 = 220 for both.
void MeasurementView::configure(MeasurementReadingsWithAgeTableViewCell& cell, int index) const {
  const platform::Dictionary& entry = row(index);
  cell.setBackgroundColor(colorFromHexString("#F9FBFD", 1));
  cell.titleLabel->setText(localizedValue(entry, "title"));
  cell.descriptionLabel->setText(localizedValue(entry, "description"));
  cell.calculationLabel->setAttributedText(
      viewModel.calculationAttributedText(localizedValue(entry, "calculation")));
  cell.understandBodyFatPercenatgeTilteLabel->setText(localizedValue(entry, "understandingTitle"));
  cell.hintLabel->setText(localizedValue(entry, "hint"));
  cell.errorReadingMessageLabel->setText(localizedValue(entry, "errorReadingMessage"));
  if (auto list = readings(entry)) {
    const double n = static_cast<double>(list->size());
    cell.bodyFatPercentageTableViewHeightConstraint = 44 * n;
    cell.bodyFatPercentageReadingViewHeightConstraint = 44 * n;
    cell.readingsArray = std::move(*list);
  } else {
    // A reused cell keeps nothing of its previous block.
    cell.bodyFatPercentageTableViewHeightConstraint = 0;
    cell.bodyFatPercentageReadingViewHeightConstraint = 0;
    cell.readingsArray.clear();
    cell.errorReadingMessageLabel->setText(std::string());
  }
  cell.bodyFatPercentageTableView->reloadData();
  // Row 3 shows its hint centred and has no calculation box. Both settings are written for the
  // other rows too, so that a cell reused from row 3 gets its left-aligned hint and its box back.
  const bool centredHint = index == 3;
  cell.hintLabel->setTextAlignment(centredHint ? platform::ui::TextAlignment::center
                                               : platform::ui::TextAlignment::left);
  cell.calculationView->setHidden(centredHint);
  if (!centredHint)
    cell.calculationView->setBackgroundColor(colorFromHexString("#ffffff", 1));
  cell.genderView->setBackgroundColor(colorFromHexString("#ffffff", 1));
  const auto darkBlue = colorFromHexString("#0A1F44", 1);
  for (auto* label :
       {cell.descriptionLabel.get(), cell.hintLabel.get(), cell.errorReadingMessageLabel.get(),
        cell.understandBodyFatPercenatgeTilteLabel.get(), cell.maleTitleLabel.get(),
        cell.femaleTitleLabel.get()})
    label->setTextColor(darkBlue);
  cell.genderSeperatorDashLine->drawDashedLine();
  cell.titleLabel->applyTheme(false);
  cell.calculationView->applyDayColors();
  cell.genderView->applyDayColors();
  cell.readingView->applyDayColors();
  cell.setNeedsLayout();
}

int MeasurementView::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(understandWeightReadings.size());
}

std::shared_ptr<platform::ui::TableViewCell> MeasurementView::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  const int index = indexPath.row;
  if (isWithoutAgeRow(index)) {
    auto cell = std::dynamic_pointer_cast<MeasurementReadingsWithoutAgeTableViewCell>(
        table.dequeueReusableCell(MeasurementReadingsWithoutAgeTableViewCell::reuseIdentifier));
    // The cast gives null when the table hands back nothing or a cell of another class; a new cell
    // then takes its place, so configure() has a cell of the right kind.
    if (!cell)
      cell = std::make_shared<MeasurementReadingsWithoutAgeTableViewCell>();
    cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
    configure(*cell, index);
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<MeasurementReadingsWithAgeTableViewCell>(
      table.dequeueReusableCell(MeasurementReadingsWithAgeTableViewCell::reuseIdentifier));
  if (!cell)
    cell = std::make_shared<MeasurementReadingsWithAgeTableViewCell>();
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  configure(*cell, index);
  return cell;
}

double MeasurementView::heightForRowAt(platform::ui::TableView& table,
                                       platform::ui::IndexPath indexPath) {
  const double width = table.bounds().width();
  if (isWithoutAgeRow(indexPath.row)) {
    // The sizing cell must be filled for this row before it is measured, as it still holds the
    // content of the last row it was asked about.
    configure(*sizingWithoutAge_, indexPath.row);
    return sizingWithoutAge_->fittingHeight(width);
  }
  configure(*sizingWithAge_, indexPath.row);
  return sizingWithAge_->fittingHeight(width);
}

void MeasurementView::layoutSubviews() {
  View::layoutSubviews();
  measurementsTableView->setFrame(bounds());
}

}  // namespace vantaline
