/*
 * Draws the health snapshot row and the coloured tiles inside it. The row cell is both data source
 * and delegate of its own collection view, so whoever fills the row sets insightVitalTiles first
 * and then reloads that collection view. Each dequeued tile is filled from one list of readings,
 * while its size comes from the shared grid arithmetic. The small helpers at the top turn averages
 * into text and icons into white images.
 */
#include "insights/HistoricInsightTiles.h"

#include <cmath>

#include "base/units/Util.h"
#include "data/UploadFields.h"
#include "data/UserProfile.h"
#include "insights/HistoricInsightTileLayout.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "region/AppIconsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/RegionImageFolder.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace historicinsighttiles {

using platform::graphics::AttributedString;
using platform::ui::Rect;

// Rounded half away from zero to the decimals, written without a fraction when whole.
std::string numberText(double value, int decimals) {
  // With one decimal, 72.26 is scaled to 722.6, rounded to 723 and scaled back to 72.3.
  const double scale = std::pow(10.0, decimals);
  const double rounded = std::round(value * scale) / scale;
  // The test comes after the rounding, so 71.96 at one decimal becomes 72 and is written without a
  // fraction.
  if (rounded == std::floor(rounded))
    return std::to_string(static_cast<long long>(rounded));
  return shortestDecimalText(rounded);
}

void append(AttributedString& text, const std::string& number, const std::string& unit) {
  text.append(number, platform::graphics::TextAttributes(fontNamed("Lato-Bold", 27)));
  text.append(unit, platform::graphics::TextAttributes(fontNamed("Lato-Bold", 16)));
}

void setTemplateIcon(platform::ui::ImageView& view,
                     std::optional<platform::graphics::Image> image) {
  // A template image is drawn in the view's tint colour, which turns the icon white whatever
  // colours the image holds. Without an image the view is emptied, so a reused tile does not keep
  // the icon of another vital.
  view.setImage(image ? std::optional(image->withRenderingMode(
                            platform::graphics::ImageRenderingMode::alwaysTemplate))
                      : std::nullopt);
  view.setTintColor(colorFromHexString("#FFFFFF", 1));
}

}  // namespace historicinsighttiles

platform::graphics::AttributedString historicInsightWeightText(double kilograms,
                                                               const std::string& weightUnit) {
  using namespace historicinsighttiles;
  AttributedString text;
  // The pound and stone branches convert this float; the kilogram branch formats the original
  // double.
  const auto value = static_cast<float>(kilograms);
  if (weightUnit == "lbs") {
    append(text,
           numberText(Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitPound, 0, value), 1),
           "lbs");
  } else if (weightUnit == "st") {
    // Stone takes two conversions with the same units: the result for 1 is written as the stones,
    // the result for 0 as the pounds that follow.
    append(text,
           numberText(Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitStone, 1, value), 1),
           "st ");
    append(text,
           numberText(Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitStone, 0, value), 1),
           "lbs");
  } else {
    // Every unit other than "lbs" and "st" ends here, which also covers a user without a stored
    // profile.
    append(text, numberText(kilograms, 2), "kg");
  }
  return text;
}

HistoricInsightTilesCollectionCell::HistoricInsightTilesCollectionCell()
    : titleImage(std::make_shared<platform::ui::ImageView>()),
      valueLabel(std::make_shared<platform::ui::Label>()),
      titleLabel(std::make_shared<platform::ui::Label>()),
      backView(std::make_shared<platform::ui::View>()) {
  // What all vitals share is set once here; the icon, the background colour and the texts depend
  // on the reading and are left to configure.
  setCornerRadius(*backView, 8);
  for (const auto& label : {valueLabel, titleLabel})
    label->setTextColor(colorFromHexString("#FFFFFF", 1));
  valueLabel->setFont(fontNamed("Lato-Bold", 27));
  titleLabel->setFont(fontNamed("Lato-Bold", 16));
  titleLabel->setNumberOfLines(2);
  for (const auto& view :
       std::vector<std::shared_ptr<platform::ui::View>>{titleImage, valueLabel, titleLabel})
    backView->addSubview(view);
  contentView()->addSubview(backView);
}

void HistoricInsightTilesCollectionCell::configure(const std::vector<AverageOfReadings>& tile) {
  using namespace historicinsighttiles;
  // Collects the pressure over several readings. Systolic 123 shows "123" and leaves "123/"
  // behind; diastolic 80 then shows "123/80". The order of the readings is therefore the order on
  // the tile.
  std::string pressure;
  for (const AverageOfReadings& reading : tile) {
    if (reading.key == "systolic" || reading.key == "diastolic") {
      titleLabel->setText(localized("bp_average_label"));
      backView->setBackgroundColor(colorFromHexString("#006FAD", 1));
      setTemplateIcon(*titleImage, platform::ui::imageNamed("InsightBPCardIcon"));
      // The cast drops the fraction instead of rounding: 122.9 is shown as 122.
      pressure += std::to_string(static_cast<long long>(reading.value));
      // The label is set before the slash is added, so a tile with a single pressure reading shows
      // no trailing slash.
      valueLabel->setText(pressure);
      pressure += "/";
    } else if (reading.key == "numberOfSteps") {
      titleLabel->setText(localized("historical_insights_snapshot_info_activity"));
      backView->setBackgroundColor(colorFromHexString("#268000", 1));
      setTemplateIcon(*titleImage, AppIconsManager::shared().image("InsightActivityCardIcon",
                                                                   RegionImageFolder::dashboard));
      valueLabel->setText(std::to_string(static_cast<long long>(reading.value)) + "%");
    } else if (reading.key == "weight") {
      titleLabel->setText(localized("historical_insights_snapshot_info_weight"));
      backView->setBackgroundColor(colorFromHexString("#3A786E", 1));
      setTemplateIcon(*titleImage, platform::ui::imageNamed("InsightCardWeightIcon"));
      const auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
      valueLabel->setAttributedText(
          historicInsightWeightText(reading.value, profile ? profile->weightUnit() : ""));
    } else {
      return;
    }
  }
}

void HistoricInsightTilesCollectionCell::layoutSubviews() {
  using historicinsighttiles::Rect;
  CollectionViewCell::layoutSubviews();
  // Read after the base class has laid itself out, because every frame below is derived from this
  // size.
  const auto size = contentView()->bounds().size;
  backView->setFrame(Rect(0, 0, size.width, size.height));
  // Mirrored in the tile under right to left, where the icon stands at the right.
  titleImage->setFrame(mirroredForLayoutDirection(Rect(16, 16, 32, 32), size.width));
  titleLabel->setFrame(mirroredForLayoutDirection(Rect(16, 56, size.width - 32, 44), size.width));
  // Placed from the bottom edge: in a 200-point tile the value spans 144 to 184, in a 170-point
  // one 114 to 154, both clear of the title, which ends at 100.
  valueLabel->setFrame(
      mirroredForLayoutDirection(Rect(16, size.height - 56, size.width - 32, 40), size.width));
}

// The collection view needs shared pointers to the cell, and those do not exist while its
// constructor runs. The wiring therefore happens here, once the cell is owned.
std::shared_ptr<HistoricInsightTilesTableViewCell> HistoricInsightTilesTableViewCell::make() {
  auto cell = std::make_shared<HistoricInsightTilesTableViewCell>();
  cell->collectionView->setDataSource(
      std::static_pointer_cast<platform::ui::CollectionViewDataSource>(cell));
  cell->collectionView->setDelegate(
      std::static_pointer_cast<platform::ui::CollectionViewDelegate>(cell));
  return cell;
}

HistoricInsightTilesTableViewCell::HistoricInsightTilesTableViewCell()
    : collectionView(std::make_shared<platform::ui::CollectionView>(
          historicinsighttiles::Rect(0, 0, 375, 200),
          std::make_shared<platform::ui::CollectionViewFlowLayout>())),
      titleMonthNameLabel(std::make_shared<platform::ui::Label>()) {
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  setBackgroundColor(platform::graphics::Color::clear());
  // The cast relies on the flow layout passed to the collection view in the initializer list;
  // another layout class there would make it invalid.
  auto layout = std::static_pointer_cast<platform::ui::CollectionViewFlowLayout>(
      collectionView->collectionViewLayout());
  // Has to agree with the column gap used by historicInsightTileSize. On a 375-point screen 161.5
  // + 20 + 161.5 fills exactly the 343 points between the insets, so a larger spacing would leave
  // no room for two tiles side by side.
  layout->minimumInteritemSpacing = 20;
  layout->minimumLineSpacing = 0;
  layout->sectionInset = {0, historicInsightTileSideInset, 0, historicInsightTileSideInset};
  // Scrolling is left to the table that holds the row.
  collectionView->isScrollEnabled = false;
  collectionView->setBackgroundColor(platform::graphics::Color::clear());
  collectionView->registerCell(HistoricInsightTilesCollectionCell::reuseIdentifier, [] {
    return std::make_shared<HistoricInsightTilesCollectionCell>();
  });
  titleMonthNameLabel->setFont(fontNamed("Lato-Bold", 20));
  titleMonthNameLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  titleMonthNameLabel->setNumberOfLines(2);
  contentView()->addSubview(titleMonthNameLabel);
  contentView()->addSubview(collectionView);
}

int HistoricInsightTilesTableViewCell::numberOfItemsInSection(platform::ui::CollectionView&, int) {
  // Without tiles or without readings the grid is empty. sizeForItemAt uses the same count, since
  // its parity decides whether the first tile is wide.
  return insightVitalTiles && insightVitalTiles->readings
             ? static_cast<int>(insightVitalTiles->readings->size())
             : 0;
}

std::shared_ptr<platform::ui::CollectionViewCell> HistoricInsightTilesTableViewCell::cellForItemAt(
    platform::ui::CollectionView& view,
    platform::ui::IndexPath indexPath) {
  auto cell = std::static_pointer_cast<HistoricInsightTilesCollectionCell>(
      view.dequeueReusableCell(HistoricInsightTilesCollectionCell::reuseIdentifier, indexPath));
  // An index past the readings returns the dequeued tile without filling it.
  if (insightVitalTiles && insightVitalTiles->readings &&
      indexPath.row < static_cast<int>(insightVitalTiles->readings->size()))
    cell->configure((*insightVitalTiles->readings)[static_cast<size_t>(indexPath.row)]);
  return cell;
}

platform::ui::Size HistoricInsightTilesTableViewCell::sizeForItemAt(
    platform::ui::CollectionView& view,
    platform::ui::IndexPath indexPath) {
  const auto size = historicInsightTileSize(indexPath.row, numberOfItemsInSection(view, 0),
                                            platform::ui::Screen::main().bounds().size.width);
  return {size.width, size.height};
}

void HistoricInsightTilesTableViewCell::layoutSubviews() {
  using historicinsighttiles::Rect;
  TableViewCell::layoutSubviews();
  const auto size = contentView()->bounds().size;
  titleMonthNameLabel->setFrame(
      Rect(historicInsightTileSideInset, 32, size.width - 2 * historicInsightTileSideInset, 60));
  // The fixed 111 points hold the title, which ends at 32 + 60 = 92. The maximum keeps the grid's
  // height from going negative while the row is still shorter than that.
  const double top = historicInsightTilesRowFixedHeight;
  collectionView->setFrame(Rect(0, top, size.width, std::max(0.0, size.height - top)));
}

}  // namespace vantaline
