#include "dashboard/DashboardTilesView.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "region/AppIconsManager.h"
#include "screen/ThemeUtility.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"

namespace vantaline {

namespace tilesview {

constexpr int kBPAndEKG = static_cast<int>(VitalsFeatureManager::bpAndEKGTile);
constexpr int kEKG = static_cast<int>(VitalsFeatureManager::ekgTile);
constexpr int kOverview = static_cast<int>(VitalsFeatureManager::overviewTile);
constexpr int kExtendedOverview = static_cast<int>(VitalsFeatureManager::extendedOverviewTile);

const std::string* textOf(const platform::Dictionary& config, const char* key) {
  const platform::Value* value = config.find(key);
  return value ? value->asString() : nullptr;
}

// The region's own dashboard image, else the app's image of that name.
std::optional<platform::graphics::Image> tileImage(const std::string& name) {
  return AppIconsManager::shared().image(name, RegionImageFolder::dashboard);
}

// A tile id that fits the tag; none for anything else.
std::optional<int> tagOf(const platform::Dictionary& config) {
  auto id = VitalsFeatureManager::itemID(config);
  if (!id || *id < 0 || *id > 1000000)
    return std::nullopt;
  return static_cast<int>(*id);
}

}  // namespace tilesview

const platform::graphics::Color& DashboardTilesView::DEFAULT_SELECTED_COLOR() {
  static const auto color = platform::graphics::Color::rgba(0.557, 0.557, 0.576, 1);
  return color;
}

const platform::graphics::Color& DashboardTilesView::DEFAULT_DESELECTED_COLOR() {
  static const auto color = colorFromHexString("#ffffff", 1);
  return color;
}

DashboardTilesView::DashboardTilesView() : ScrollView(platform::ui::Rect()) {
  init();
}

DashboardTilesView::DashboardTilesView(platform::ui::Rect frame) : ScrollView(frame) {
  init();
}

DashboardTilesView::~DashboardTilesView() {
  auto& center = platform::NotificationCenter::defaultCenter();
  const platform::ui::View* self = this;
  center.removeObserver(self, "themeChange");
  center.removeObserver(self, "dashboardTileSelected");
}

void DashboardTilesView::init() {
  auto database = platform::db::Database::open();
  if (database)
    getAllDevices = ConnectedDevice::devices(-1, -1, -1, true, **database);
}

bool DashboardTilesView::setInspectableValue(const std::string& key, const platform::Value& value) {
  if (key == "configPlist")
    configPlist = value.stringOr("");
  else if (key == "tileWidth")
    tileWidth = value.doubleValue();
  else if (key == "tileHeight")
    tileHeight = value.doubleValue();
  else if (key == "tileBorderWidth")
    tileBorderWidth = value.doubleValue();
  else if (key == "tileBorderCorner")
    tileBorderCorner = value.doubleValue();
  else if (key == "spacing")
    spacing = value.doubleValue();
  else if (key == "margin")
    margin = value.doubleValue();
  else
    return ScrollView::setInspectableValue(key, value);
  return true;
}

bool DashboardTilesView::hasTile(int tag) const {
  return std::any_of(tiles.begin(), tiles.end(), [tag](const auto& t) { return t->tag() == tag; });
}

std::shared_ptr<CustomTileButton> DashboardTilesView::makeTile(const platform::Dictionary& config,
                                                               size_t index) {
  namespace tv = tilesview;
  auto tile = std::make_shared<CustomTileButton>();
  const std::string* name = tv::textOf(config, "name");
  const std::string* description = tv::textOf(config, "description");
  if (name && description)
    tile->setTitle(VitalsFeatureManager::itemID(config) == tv::kEKG ? localized("def_ekg")
                                                                    : localized(*name));
  tile->setBackgroundColor(platform::graphics::Color::clear());
  tile->layer()->borderWidth = tileBorderWidth;
  tile->layer()->borderColor = DEFAULT_SELECTED_COLOR();
  tile->layer()->cornerRadius = tileBorderCorner;
  tile->index = static_cast<int>(index);
  // The tile shows its "deselectedImage" while on and its "selectedImage" while off.
  const std::string* selectedName = tv::textOf(config, "selectedImage");
  const std::string* deselectedName = tv::textOf(config, "deselectedImage");
  if (selectedName && deselectedName) {
    if (auto image = tv::tileImage(*deselectedName))
      tile->setSelectedImage(image);
    if (auto image = tv::tileImage(*selectedName))
      tile->setDeselectedImage(image);
  }
  const platform::Value* selectedColor = config.find("selectedColor");
  const platform::Value* deselectedColor = config.find("deselectedColor");
  if (selectedColor && deselectedColor) {
    tile->setSelectedColor(colorFromHexString(selectedColor->stringOr(""), 1));
    tile->setDeselectedColor(colorFromHexString(deselectedColor->stringOr(""), 1));
  } else {
    tile->setSelectedColor(DEFAULT_SELECTED_COLOR());
    tile->setDeselectedColor(DEFAULT_DESELECTED_COLOR());
  }
  std::weak_ptr<platform::ui::View> weak = weak_from_this();
  tile->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control& sender) {
        auto self = std::dynamic_pointer_cast<DashboardTilesView>(weak.lock());
        if (auto* button = dynamic_cast<CustomTileButton*>(&sender); self && button)
          self->tileTapped(*button);
      },
      "tileTapped");
  if (const platform::Value* enabled = config.find("isEnabled"); enabled && enabled->isBool())
    tile->setIsDisabled(!enabled->boolValue());
  return tile;
}

void DashboardTilesView::setupTiles(bool refresh) {
  namespace tv = tilesview;
  loadTileConfigsIfNeeded();
  tiles.clear();
  for (const auto& subview : std::vector<std::shared_ptr<platform::ui::View>>(subviews()))
    subview->removeFromSuperview();
  contentView.reset();
  row_.reset();
  if (!tileConfigs)
    return;
  const auto& configs = *tileConfigs;
  const double height = std::max(frame().size.height, tileHeight);
  contentView = std::make_shared<platform::ui::View>(platform::ui::Rect(0, 0, 0, height));

  auto hasConfig = [&configs](int id) {
    return std::any_of(configs.begin(), configs.end(),
                       [id](const auto& c) { return VitalsFeatureManager::itemID(c) == id; });
  };
  std::shared_ptr<CustomTileButton> substitute;
  for (size_t i = 0; i < configs.size(); ++i) {
    auto tile = makeTile(configs[i], i);
    if (auto id = tv::tagOf(configs[i])) {
      tile->setTag(*id);
      bool on = *id == selectedIndex;
      if (*id == tv::kEKG && selectedIndex == tv::kBPAndEKG)
        on = !hasConfig(tv::kBPAndEKG);
      if (*id == tv::kBPAndEKG && selectedIndex == tv::kEKG && !hasConfig(tv::kEKG)) {
        on = true;
        substitute = tile;
      }
      tile->setIsOn(on);
    } else {
      tile->setTag(-1);
      tile->setIsOn(false);
    }
    tiles.push_back(tile);
  }
  accessibilityElements.assign(tiles.begin(), tiles.end());

  if (selectedIndex == 0) {
    for (const auto& tile : tiles)
      if (tile->tag() != tv::kExtendedOverview && tile->tag() != tv::kOverview) {
        tile->setIsOn(true);
        report(*tile, refresh);
        break;
      }
  }
  if (selectedIndex == tv::kEKG && substitute)
    report(*substitute, refresh);

  auto stack = std::make_shared<platform::ui::StackView>(platform::ui::Rect(0, 0, 0, height));
  stack->axis = platform::ui::LayoutConstraintAxis::horizontal;
  stack->alignment = platform::ui::StackViewAlignment::fill;
  stack->distribution = platform::ui::StackViewDistribution::fillEqually;
  stack->spacing = spacing;
  for (const auto& tile : tiles)
    stack->addArrangedSubview(tile);
  contentView->addSubview(stack);
  row_ = stack;
  fitRow(bounds().size.width);
  addSubview(contentView);
  // The bar's own width now: a later layout at another width keeps the reading end in place.
  laidOutWidth_ = bounds().size.width;
  showsHorizontalScrollIndicator = false;
}

// The margins come on top of the tiles, so every tile keeps its nominal width whatever the
// margin, with two exceptions that keep a row from looking as if it ended short of the bar's far
// edge with a thin margin there:
// - the tiles alone fit the bar and the margins do not: the row fills the bar exactly and its
//   tiles narrow to leave the whole margin at both ends, instead of scrolling a few points;
// - the row scrolls and, at rest, the far edge would fall in a gap or cut off less than a quarter
//   of a tile: the tiles narrow until a quarter of the cut one shows, so the row is seen to go on.
void DashboardTilesView::fitRow(double barWidth) {
  if (!contentView || !row_)
    return;
  const double n = static_cast<double>(tiles.size());
  const double tilesWidth = spacing * (n - 1) + tileWidth * n;
  double width = tilesWidth + 2 * margin;
  if (tilesWidth <= barWidth && width > barWidth) {
    width = barWidth;
  } else if (tilesWidth > barWidth) {
    // The tiles in sight from the reading end's margin: `cut` whole ones, then the cut one.
    const double inSight = barWidth - margin;
    const double cut = std::floor((inSight + spacing) / (tileWidth + spacing));
    const double peek = inSight - cut * (tileWidth + spacing);
    if (cut >= 1 && peek < tileWidth / 4) {
      const double narrowed = (inSight - cut * spacing) / (cut + 0.25);
      width = spacing * (n - 1) + narrowed * n + 2 * margin;
    }
  }
  const double height = contentView->frame().size.height;
  contentView->setFrame(platform::ui::Rect(0, 0, width, height));
  row_->setFrame(platform::ui::Rect(margin, 0, std::max(0.0, width - 2 * margin), height));
  setContentSize({width, height});
  row_->layoutIfNeeded();
}

void DashboardTilesView::report(CustomTileButton& tile, bool refresh) {
  if (auto delegate = selectDelegate.lock())
    delegate->didSelectTile(tile, tile.tag(), refresh);
}

void DashboardTilesView::reloadTiles(bool refresh) {
  namespace tv = tilesview;
  tileConfigs.reset();
  setupTiles(refresh);
  for (const auto& tile : std::vector<std::shared_ptr<CustomTileButton>>(tiles)) {
    const int tag = tile->tag();
    if (tag == selectedIndex ||
        (tag == tv::kBPAndEKG && selectedIndex == tv::kEKG && !hasTile(tv::kEKG)) ||
        (tag == tv::kEKG && selectedIndex == tv::kBPAndEKG && !hasTile(tv::kBPAndEKG))) {
      scrollToTile(*tile, true, refresh);
      break;
    }
  }
  validateSelection();
}

void DashboardTilesView::tileTapped(CustomTileButton& tile) {
  // Keep the tapped button: rebuilding the bar drops it from the tiles.
  auto keep = std::dynamic_pointer_cast<CustomTileButton>(tile.shared_from_this());
  selectedIndex = tile.tag();
  setupTiles(true);
  scrollToTile(tile, true, true);
  WQAnalytics::shared().isBPDashboardScreenTracked = false;
}

void DashboardTilesView::themeChangeAction() {
  setupTiles(false);
}

void DashboardTilesView::tilesSelectAction(const platform::Notification& notification) {
  // Only a tile id selects a tile.
  if (!notification.object.isInteger())
    return;
  const int64_t id = notification.object.longLongValue();
  if (id < 0 || id > 1000000)
    return;
  selectedIndex = static_cast<int>(id);
  setupTiles(true);
  overViewSelectedIndex = selectedIndex;
  reloadTiles(true);
}

void DashboardTilesView::scrollToTile(CustomTileButton& tile, bool notify, bool refresh) {
  const bool rightToLeft = platform::ui::View::defaultSemanticContentAttribute() ==
                           platform::ui::SemanticContentAttribute::forceRightToLeft;
  const int d = tile.index;
  const int n = static_cast<int>(tiles.size());
  const double toEnd = contentSize().width - bounds().size.width + contentInset.right;
  if (d == 0) {
    setContentOffset({rightToLeft ? toEnd : 0, 0}, true);
  } else if (d == n - 1) {
    setContentOffset({rightToLeft ? 0 : toEnd, 0}, true);
  } else if (tile.frame().size.width != 0) {
    // The tile's place in the scrolled content: its row stands inset by the margin. A tapped
    // tile has lost its row to the rebuild by now, so the margin is added here, not read off it.
    platform::ui::Rect frame = tile.frame();
    frame.origin.x += margin;
    scrollRectToVisible(platform::ui::Rect(frame.origin.x - frame.size.width, frame.origin.y,
                                           frame.size.width * 3, frame.size.height),
                        true);
  } else {
    double x;
    if (rightToLeft)
      x = tileWidth * (n - d - 1) - spacing * (d + 1);
    else
      x = std::min(tileWidth * (d - 1) + spacing * (d - 1),
                   contentSize().width - bounds().size.width);
    setContentOffset({x, 0}, true);
  }
  if (!notify)
    return;
  auto button = std::dynamic_pointer_cast<CustomTileButton>(tile.shared_from_this());
  std::weak_ptr<platform::ui::View> weak = weak_from_this();
  platform::DispatchQueue::main()->async([weak, button, refresh] {
    if (auto self = std::dynamic_pointer_cast<DashboardTilesView>(weak.lock()))
      self->report(*button, refresh);
  });
}

void DashboardTilesView::loadTileConfigsIfNeeded() {
  if (tileConfigs || configPlist.empty())
    return;
  viewModel = std::make_shared<DashboardTilesViewModel>();
  // The bar is the view model's to reload when the user's settings change.
  viewModel->dashboardTileView = std::dynamic_pointer_cast<DashboardTilesView>(shared_from_this());
  tileConfigs = viewModel->tileConfigs;
}

void DashboardTilesView::validateSelection() {
  if (!tileConfigs)
    return;
  selectedTilesArray.clear();
  for (const auto& config : *tileConfigs)
    if (auto id = VitalsFeatureManager::itemID(config))
      selectedTilesArray.push_back(*id);
  auto present = [this](int64_t id) {
    return std::find(selectedTilesArray.begin(), selectedTilesArray.end(), id) !=
           selectedTilesArray.end();
  };
  // The ECG tile and the blood-pressure-with-ECG tile stand in for each other: a selection whose
  // stand-in is shown is kept.
  if (present(selectedIndex) ||
      (selectedIndex == tilesview::kEKG && present(tilesview::kBPAndEKG)) ||
      (selectedIndex == tilesview::kBPAndEKG && present(tilesview::kEKG)))
    return;
  selectedIndex = 0;
  setupTiles(true);
}

void DashboardTilesView::layoutSubviews() {
  ScrollView::layoutSubviews();
  // A right-to-left bar is read from its right end: when the bar's width changes (the screen
  // laid out at a tablet's width after the bar was made at a phone's), that end stays where it
  // was on screen instead of the left one.
  const double width = bounds().size.width;
  const double before = contentSize().width;
  // Taken before the row is fitted: a row fitted narrower brings the offset back within it.
  const double offsetBefore = contentOffset().x;
  if (contentView && width != laidOutWidth_)
    fitRow(width);
  if (contentView && laidOutWidth_ > 0 && width != laidOutWidth_ &&
      platform::ui::View::defaultSemanticContentAttribute() ==
          platform::ui::SemanticContentAttribute::forceRightToLeft) {
    const double farthest = std::max(0.0, contentSize().width - width);
    const double x = offsetBefore + laidOutWidth_ - width + contentSize().width - before;
    setContentOffset({std::clamp(x, 0.0, farthest), 0});
  } else if (contentView && laidOutWidth_ > 0 && width != laidOutWidth_) {
    // A left-to-right bar keeps its offset within the row fitted at the new width: an offset
    // that centred a short row on a wider screen (the phone turned) would leave a gap before the
    // first tile.
    const double farthest = std::max(0.0, contentSize().width - width);
    setContentOffset({std::clamp(offsetBefore, 0.0, farthest), 0});
    // The selected tile stays in sight at the new width.
    for (const auto& tile : tiles)
      if (tile->tag() == selectedIndex) {
        scrollToTile(*tile, false, false);
        break;
      }
  }
  laidOutWidth_ = width;
  if (contentView &&
      contentView->frame().size.width < platform::ui::Screen::main().bounds().size.width)
    setContentOffset({(contentView->frame().size.width - bounds().size.width) / 2, 0});
}

}  // namespace vantaline
