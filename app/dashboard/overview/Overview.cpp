/*
 * Builds the card collection from the offered vitals, the saved order and the stored on/off flags,
 * and lets a long press rearrange it. setUp loads the nib and registers the cells before
 * reloadView fills the value fields and refreshOverviewData rebuilds overviewData. A row is mapped
 * to its card by itemAtRow, which follows displayOrder_ during a drag and the plain data order
 * otherwise. A drag changes only displayOrder_ until endDrag hands its first and last row to
 * moveItem, which reorders overviewData and saves the names.
 */
#include "dashboard/overview/Overview.h"

#include <algorithm>
#include <cmath>

#include "analytics/WQAnalytics.h"
#include "base/NotificationExtensions.h"
#include "dashboard/DisabledView.h"
#include "dashboard/overview/OverviewNumbers.h"
#include "data/UserAppSettings.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionSettingsManager.h"
#include "region/VitalsFeatureManager.h"
#include "ui/ColorHelpers.h"
#include "ui/ViewExtensions.h"
#include "user/UserProfileManager.h"
#include "vitals/sleep/SleepDetailsViewModel.h"

namespace vantaline {

namespace overview {

using platform::ui::IndexPath;

constexpr const char* kExtensionHostDidBecomeActive = "NSExtensionHostDidBecomeActiveNotification";

// "isEnabled" is the Bool false.
bool isDisabled(const platform::Dictionary& item) {
  // A missing or non-Bool entry counts as enabled, so an item has to be switched off explicitly.
  const platform::Value enabled = item.get("isEnabled");
  return enabled.isBool() && !enabled.boolValue();
}

// Every idiom other than phone takes the tablet layout.
bool isTablet() {
  return platform::ui::Screen::main().userInterfaceIdiom() !=
         platform::ui::UserInterfaceIdiom::phone;
}

// Goes by the status bar, not the view's own shape; any orientation outside the two portrait ones
// is laid out as landscape.
bool isPortrait() {
  const auto orientation = platform::ui::Application::shared().statusBarOrientation();
  return orientation == platform::ui::InterfaceOrientation::portrait ||
         orientation == platform::ui::InterfaceOrientation::portraitUpsideDown;
}

// The saved order, when the default holds an array of texts.
std::optional<std::vector<std::string>> savedOrder() {
  auto list = platform::UserDefaults::standard()->arrayForKey(Overview::orderListKey);
  if (!list)
    return std::nullopt;
  std::vector<std::string> names;
  // One entry that is not a text rejects the whole list. An empty array is still a saved order,
  // just one without names.
  for (const auto& value : *list) {
    const std::string* name = value.asString();
    if (!name)
      return std::nullopt;
    names.push_back(*name);
  }
  return names;
}

}  // namespace overview

OverviewFlowLayout::OverviewFlowLayout() {
  minimumLineSpacing = 0;
  minimumInteritemSpacing = Overview::minimumSpacingBetweenItem;
}

// The insets are fetched before the base class lays out, because it works from sectionInset.
// Without a closure the section inset stays as it was.
void OverviewFlowLayout::prepare() {
  if (insets)
    sectionInset = insets();
  minimumInteritemSpacing = Overview::minimumSpacingBetweenItem;
  CollectionViewFlowLayout::prepare();
}

// The outlet is declared here so that it is known by the time setUp loads the nib that fills it.
Overview::Overview() {
  declareOutlet("collectionViewOverviewData", collectionViewOverviewData);
}

Overview::~Overview() {
  // The token is still empty when setUp never ran or returned before adding the observer.
  if (activeObserver_)
    platform::NotificationCenter::defaultCenter().removeObserver(activeObserver_);
}

// The set-up cannot move into the constructor: it calls shared_from_this, which needs a shared_ptr
// that already owns the view.
std::shared_ptr<Overview> Overview::create(platform::ui::Rect frame) {
  auto view = std::make_shared<Overview>();
  view->setFrame(frame);
  view->setUp();
  return view;
}

bool Overview::hasCard(std::optional<int64_t> id) {
  return !cardName(id).empty();
}

std::string Overview::cardName(std::optional<int64_t> id) {
  // An absent id is looked up as 0. The names returned here are also what the saved order stores,
  // so renaming one would detach it from orders already saved.
  switch (id.value_or(0)) {
    case VitalsFeatureManager::bloodPressureTile:
      return "BP";
    case VitalsFeatureManager::activityTile:
      return "Activity";
    case VitalsFeatureManager::sleepTile:
      return "Sleep";
    case VitalsFeatureManager::weightTile:
      return "Weight";
    case VitalsFeatureManager::muscleFatTile:
      return "MuscleFat";
    default:
      return "";
  }
}

void Overview::setUp() {
  // Without the nib the view stays empty and collectionViewOverviewData stays null, which is why
  // many methods test it first. A nib that loads but lacks the collection is treated as a build
  // error and throws.
  auto content = loadViewFromNib(*this, "Overview");
  if (!content)
    return;
  if (!collectionViewOverviewData)
    throw platform::Exception("NSInternalInconsistencyException",
                              "Overview: the nib lacks its collection view");
  content->setFrame(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  auto self = std::static_pointer_cast<Overview>(shared_from_this());
  // The closures below are kept by objects this view owns, or by the notification centre. A strong
  // pointer in them would keep the view alive, and the destructor that removes the observer would
  // not run.
  std::weak_ptr<Overview> weak = self;
  if (auto layout = std::dynamic_pointer_cast<OverviewFlowLayout>(
          collectionViewOverviewData->collectionViewLayout()))
    layout->insets = [weak] {
      auto overview = weak.lock();
      return overview ? overview->insetForSection() : platform::ui::EdgeInsets{};
    };
  collectionViewOverviewData->setDataSource(
      std::static_pointer_cast<platform::ui::CollectionViewDataSource>(self));
  collectionViewOverviewData->setDelegate(
      std::static_pointer_cast<platform::ui::CollectionViewDelegate>(self));
  registerCells();
  reloadView(false);
  collectionViewOverviewData->addGestureRecognizer(
      std::make_shared<platform::ui::LongPressGestureRecognizer>(
          [weak](platform::ui::GestureRecognizer& gesture) {
            if (auto overview = weak.lock())
              overview->handleLongGesture(gesture);
          }));
  activeObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      overview::kExtensionHostDidBecomeActive, [weak](const platform::Notification&) {
        if (auto overview = weak.lock())
          overview->appWillBecomeActive();
      });
  collectionViewOverviewData->contentInset = {0, 0, 10, 0};
}

void Overview::registerCells() {
  for (const char* name :
       {"OverviewBpCollectionCell", "OverviewActivityCollectionCell", "OverviewSleepCollectionCell",
        "OverviewWeightWithBodyCompositionCell", "OverviewMuscleFatCollectionCell",
        "OverviewWeightBMICollectionCell", "OverviewSleepWithBodyCompositionCell",
        "OverviewWeightWithoutMuscleBodyCompositionCell", "OverviewWeightCollectionCell"}) {
    // The name serves as both reuse identifier and nib name. The closure holds its own copy,
    // because this string ends with the loop pass while the closure may run later.
    const std::string nib = name;
    collectionViewOverviewData->registerCell(nib, [nib] {
      auto cell = std::dynamic_pointer_cast<platform::ui::CollectionViewCell>(
          platform::ui::Storyboard::nibNamed(nib)->instantiateNib(nib, nullptr));
      if (!cell)
        throw platform::Exception("NSInternalInconsistencyException",
                                  "Overview: the nib " + nib + " holds no card");
      return cell;
    });
  }
}

void Overview::refreshDevicesAndMuscleFatFlags() {
  // No database resets the list to nullopt, which stays distinct from a database that opened and
  // returned an empty list.
  if (auto database = openOverviewDatabase("read the registered devices"))
    getAllDevices = ConnectedDevice::devices(-1, -1, -1, true, *database);
  else
    getAllDevices.reset();
  auto& regions = RegionSettingsManager::shared();
  // In the North American countries the paired devices decide whether the muscle and fat section
  // is needed; elsewhere the user's profile does, and a missing profile counts as not needed.
  if (UserProfileManager::isNorthAmericaCountry(regions.selectedCountry())) {
    muscleFatSectionRequired = ConnectedDeviceManager::shared().hasBCMDevicePaired();
    muscleFatSectionRequiredOnly = ConnectedDeviceManager::shared().hasOnlyBCMDevicePaired();
  } else {
    auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
    muscleFatSectionRequired = profile && profile->isBCMUser();
  }
}

void Overview::reloadView(bool /*isUpdate*/) {
  if (!collectionViewOverviewData)
    return;
  // The device flags and vitalTracking come first because refreshOverviewData writes the tracking
  // flags into the cards it builds.
  refreshDevicesAndMuscleFatFlags();
  loadVitalTracking();
  refreshOverviewData();
  latestReading = overViewModel.loadLatestBloodPressure();
  overViewModel.loadLatestActivity();
  stepsCount = overViewModel.stepsCount;
  calories = overViewModel.calories;
  // Each load has to precede the texts read from it: the weight, BMI, metabolism and
  // body-composition texts all come after this call.
  overViewModel.loadLatestWeight();
  weightData = overViewModel.weightText();
  bmiData = overViewModel.bmiText();
  restingMetabolismData = overViewModel.restingMetabolismText();
  bodyFatPercentageData = overViewModel.bodyFatPercentageText();
  skeletalMusclePercentageData = overViewModel.skeletalMusclePercentageText();
  visceralFatLevelData = overViewModel.visceralFatLevelText();
  sleepDetailsViewModel = overViewModel.latestSleepDetailsViewModel();
  setBackgroundColor(colorFromHexString("#ffffff", 1));
  collectionViewOverviewData->setBackgroundColor(colorFromHexString("#ffffff", 1));
  if (draggingView)
    draggingView->removeFromSuperview();
  // refreshOverviewData has already reloaded once, but before the values above were stored; this
  // second reload lets the cards show them.
  reloadCollection();
}

void Overview::loadVitalTracking() {
  mergeStoredVitalTracking(vitalTracking);
}

void Overview::refreshOverviewData() {
  auto items = VitalsFeatureManager::shared().availableDashboardItems(true, false);
  // An absent order and an empty one end alike: all names are appended as offered, and the cards
  // keep the offered sequence.
  auto saved = overview::savedOrder();
  overviewDataIndex = saved.value_or(std::vector<std::string>());
  std::vector<platform::Dictionary> cards;
  for (const auto& item : items) {
    const auto id = VitalsFeatureManager::itemID(item);
    // The overview itself, the ECG tiles and the vitals without a card of their own
    // (cardiograms, temperature, oxygen) get no card.
    if (!hasCard(id))
      continue;
    cards.push_back(item);
    const std::string name = cardName(id);
    // Without a saved order every card's name is appended, so the list mirrors the offered cards.
    // With one, only names it lacks are added, at the end.
    if (!saved || std::find(overviewDataIndex.begin(), overviewDataIndex.end(), name) ==
                      overviewDataIndex.end())
      overviewDataIndex.push_back(name);
  }
  if (saved) {
    // Each card at its name's first place in the order; every name is in the list by now.
    auto place = [this](const platform::Dictionary& card) {
      const std::string name = cardName(VitalsFeatureManager::itemID(card));
      return std::find(overviewDataIndex.begin(), overviewDataIndex.end(), name) -
             overviewDataIndex.begin();
    };
    // With "Sleep", "BP" saved and BP, Activity, Sleep offered, the list has become Sleep, BP,
    // Activity. The cards' places are then 1, 2 and 0, and they end up as Sleep, BP, Activity.
    std::stable_sort(cards.begin(), cards.end(),
                     [&](const platform::Dictionary& a, const platform::Dictionary& b) {
                       return place(a) < place(b);
                     });
  }
  // The stored flag replaces the item's own "isEnabled", which later decides what a tap does. A
  // key without a card is ignored, and only the first card with a matching key is changed.
  for (const auto& [key, on] : vitalTracking)
    for (auto& card : cards)
      if (const std::string* cardKey = card.get("key").asString(); cardKey && *cardKey == key) {
        card.set("isEnabled", platform::Value(on));
        break;
      }
  overviewData = std::move(cards);
  reloadCollection();
}

// displayOrder_ holds indices into overviewData, so it is dropped whenever the cards are rebuilt
// or moved; kept, it could point rows at the wrong card.
void Overview::reloadCollection() {
  displayOrder_.clear();
  if (collectionViewOverviewData)
    collectionViewOverviewData->reloadData();
}

// Redraws from the data already held; no readings or settings are loaded again.
void Overview::appWillBecomeActive() {
  if (draggingView)
    draggingView->removeFromSuperview();
  if (collectionViewOverviewData)
    collectionViewOverviewData->reloadData();
}

void Overview::traitCollectionDidChange(
    const std::optional<platform::ui::TraitCollection>& previous) {
  // A call without previous traits is not a change, so it does nothing.
  if (!previous || !collectionViewOverviewData)
    return;
  // Item sizes and insets depend on the orientation, so the cached layout has to be discarded
  // before the cards are rebuilt.
  collectionViewOverviewData->collectionViewLayout()->invalidateLayout();
  refreshDevicesAndMuscleFatFlags();
  refreshOverviewData();
  if (draggingView)
    draggingView->removeFromSuperview();
}

// A stored Bool wins, even when false; isMeasurementReposition decides only when nothing or
// another type is stored.
bool Overview::canMoveItem() const {
  const platform::Value stored =
      platform::UserDefaults::standard()->objectForKey(repositionStatusKey);
  return stored.isBool() ? stored.boolValue() : isMeasurementReposition;
}

// --- Layout ---

platform::ui::Size Overview::sizeForItem(platform::ui::IndexPath indexPath) const {
  const double width =
      collectionViewOverviewData ? collectionViewOverviewData->bounds().width() : 0;
  // Rows past the last card get the full-width size of a version cell instead of a card size.
  const bool card = indexPath.item() < static_cast<int>(overviewData.size());
  if (!overview::isTablet()) {
    const auto inset = minimumInsetForSection;
    if (!card)
      return {width - inset.left - inset.right, versionCellHeightiPhone};
    // A collection 375 wide with one column and insets of 10 on both sides gives cards 355 wide
    // and 190 high.
    const int columns = numberOfColumnsInPortrait;
    return {
        (width - ((columns - 1) * minimumSpacingBetweenItem + inset.left + inset.right)) / columns,
        itemSizeiPhone.height};
  }
  if (card)
    return itemSizeiPad;
  // Two card widths, 720, in portrait; four plus the left inset, 1450, in landscape.
  return {overview::isPortrait() ? itemSizeiPad.width * 2
                                 : itemSizeiPad.width * 4 + minimumInsetForSection.left,
          versionCellHeightiPad};
}

// On a tablet the grid of cards is centred in the collection; a phone takes the fixed insets. At
// 1024 by 768 in landscape, five cards in two columns make a grid 720 wide with 3 rows, 570 high,
// so the sides are 152 and the top 99.
platform::ui::EdgeInsets Overview::insetForSection() const {
  if (!overview::isTablet() || !collectionViewOverviewData)
    return minimumInsetForSection;
  const platform::ui::Size size = collectionViewOverviewData->bounds().size;
  int columns = overview::isPortrait() ? numberOfColumnsInPortrait : numberOfColumnsInLandscape;
  double grid = itemSizeiPad.width * columns;
  // For example, two columns need 720; at a width of 700 the floor is 1, less one is 0, and the
  // maximum brings it back to one column.
  if (grid > size.width) {
    // A collection narrower than the grid takes fewer columns, never fewer than one.
    columns = std::max(1, static_cast<int>(std::floor(size.width / itemSizeiPad.width)) - 1);
    grid = itemSizeiPad.width * columns;
  }
  const int cards = static_cast<int>(overviewData.size());
  // Rounds up, so a partly filled last row counts: 5 cards in 2 columns give (5 + 1) / 2 = 3 rows.
  const int rows = (cards + columns - 1) / columns;
  const double content =
      itemSizeiPad.height * rows + minimumSpacingBetweenItem * std::max(0, rows - 1);
  const double side =
      std::max(0.0, (size.width - (grid + (columns - 1) * minimumSpacingBetweenItem)) / 2);
  // Content taller than the collection starts at the top and scrolls, rather than getting a
  // negative inset.
  const double top = size.height < content ? 0 : (size.height - content) / 2;
  return {top, side, 0, side};
}

// --- Data source and delegate ---

int Overview::numberOfItemsInSection(platform::ui::CollectionView&, int) {
  return static_cast<int>(overviewData.size());
}

std::shared_ptr<platform::ui::CollectionViewCell> Overview::cellForItemAt(
    platform::ui::CollectionView& collectionView,
    platform::ui::IndexPath indexPath) {
  auto cell = configuredCell(collectionView, indexPath);
  if (cell)
    return cell;
  // A row without a card of its own (none is listed): an empty cell keeps the collection whole.
  return std::make_shared<platform::ui::CollectionViewCell>();
}

void Overview::didSelectItemAt(platform::ui::CollectionView&, platform::ui::IndexPath indexPath) {
  selectItem(indexPath);
}

platform::ui::Size Overview::sizeForItemAt(platform::ui::CollectionView&,
                                           platform::ui::IndexPath indexPath) {
  return sizeForItem(indexPath);
}

// An empty displayOrder_ means rows and data indices agree. With {1, 2, 0}, row 0 shows
// overviewData[1]. The pointer is valid only until overviewData next changes.
const platform::Dictionary* Overview::itemAtRow(int row) const {
  if (row < 0)
    return nullptr;
  size_t index = static_cast<size_t>(row);
  if (!displayOrder_.empty()) {
    if (index >= displayOrder_.size())
      return nullptr;
    index = displayOrder_[index];
  }
  return index < overviewData.size() ? &overviewData[index] : nullptr;
}

std::optional<platform::ui::IndexPath> Overview::indexPathForItem(
    platform::ui::Point location) const {
  if (!collectionViewOverviewData)
    return std::nullopt;
  auto layout = collectionViewOverviewData->collectionViewLayout();
  // The layout is queried with a 1 by 1 rectangle, which may also touch a neighbouring item, so
  // each frame is then tested against the exact point.
  for (const auto& attributes :
       layout->layoutAttributesForElementsInRect(platform::ui::Rect(location.x, location.y, 1, 1)))
    if (attributes.frame.contains(location))
      return attributes.indexPath;
  return std::nullopt;
}

// --- Selection ---

void Overview::selectItem(platform::ui::IndexPath indexPath) {
  // Tracked before the row is checked, so a tap on a switched-off card is counted too.
  WQAnalytics::shared().trackAction("DASHBOARD_OVERVIEW_ITEM_SELECT_ACTION",
                                    "DASHBOARD_OVERVIEW_SCREEN", {});
  const platform::Dictionary* item = itemAtRow(indexPath.item());
  if (!item)
    return;
  // A switched-off card posts no tile; if the delegate or its panel is gone, the tap has no
  // further effect.
  if (overview::isDisabled(*item)) {
    if (auto owner = delegate.lock())
      if (auto panel = owner->disabledView())
        panel->goToSettings();
    return;
  }
  const platform::Value id = item->get("id");
  int64_t tile = 0;
  // An item without an integer id leads to an overview tile: the standard one when the selected
  // region's settings say so, the extended one otherwise, including when there are no settings.
  if (id.isInteger()) {
    tile = id.longLongValue();
  } else {
    const auto display = RegionAppDisplaySettingsConfiguration::selected();
    tile = display && display->dashboardFeatures.overview == FeatureType::STANDARD
               ? VitalsFeatureManager::overviewTile
               : VitalsFeatureManager::extendedOverviewTile;
  }
  platform::NotificationCenter::defaultCenter().post(notificationname::dashboardTileSelected(),
                                                     platform::Value(tile));
}

// --- Moving cards ---

void Overview::moveItem(int from, int to) {
  const int count = static_cast<int>(overviewData.size());
  // A row outside the cards (a drag across a rebuild) moves nothing.
  if (from < 0 || from >= count || to < 0 || to >= count)
    return;
  platform::Dictionary card = overviewData[static_cast<size_t>(from)];
  // "to" is the row the card has after the move, so it is not adjusted for the removal. Moving row
  // 0 to 2 in BP, Activity, Sleep leaves Activity, Sleep, and inserting at 2 gives Activity,
  // Sleep, BP.
  overviewData.erase(overviewData.begin() + from);
  overviewData.insert(overviewData.begin() + to, std::move(card));
  // The list is rebuilt from the present cards, so it again holds exactly one name per card, in
  // the new sequence.
  overviewDataIndex.clear();
  platform::Array names;
  for (const auto& item : overviewData) {
    overviewDataIndex.push_back(cardName(VitalsFeatureManager::itemID(item)));
    names.push_back(platform::Value(overviewDataIndex.back()));
  }
  auto defaults = platform::UserDefaults::standard();
  defaults->setObject(platform::Value(std::move(names)), orderListKey);
  defaults->synchronize();
  reloadCollection();
}

void Overview::handleLongGesture(platform::ui::GestureRecognizer& gesture) {
  if (!collectionViewOverviewData)
    return;
  const platform::ui::Point location = gesture.locationInView(collectionViewOverviewData.get());
  switch (gesture.state()) {
    case platform::ui::GestureRecognizerState::began:
      beginDrag(location);
      break;
    case platform::ui::GestureRecognizerState::changed:
      continueDrag(location);
      break;
    case platform::ui::GestureRecognizerState::ended:
      endDrag();
      break;
    default:
      break;
  }
}

void Overview::beginDrag(platform::ui::Point location) {
  auto indexPath = indexPathForItem(location);
  // The permission is read at each press, so a changed setting applies to the next drag.
  if (!indexPath || !canMoveItem())
    return;
  auto cell = collectionViewOverviewData->cellForItem(*indexPath);
  if (!cell)
    return;
  originalIndexPath = indexPath;
  draggingIndexPath = indexPath;
  // The picture is taken before the cell is made transparent; afterwards it would show nothing.
  auto image = platform::ui::snapshotImage(*cell);
  auto snapshot = std::make_shared<platform::ui::ImageView>(
      image ? std::optional<platform::graphics::Image>(*image) : std::nullopt);
  snapshot->setFrame(cell->frame());
  collectionViewOverviewData->addSubview(snapshot);
  draggingView = snapshot;
  const platform::ui::Point centre = snapshot->center();
  // Keeps the card from jumping under the finger. A press at (100, 50) on a card centred at (187,
  // 95) gives (87, 45), so a finger at (120, 80) puts the centre at (207, 125).
  dragOffset = {centre.x - location.x, centre.y - location.y};
  auto layer = snapshot->layer();
  layer->shadowColor = colorFromHexString("#ffffff", 1);
  layer->shadowOpacity = 1;
  layer->shadowRadius = 10;
  cell->setAlpha(0);
  platform::ui::View::animate(0.4, [snapshot] {
    snapshot->setAlpha(1);
    snapshot->setTransform(platform::ui::AffineTransform());
  });
}

void Overview::continueDrag(platform::ui::Point location) {
  if (!draggingView)
    return;
  draggingView->setCenter({location.x + dragOffset.x, location.y + dragOffset.y});
  auto indexPath = indexPathForItem(location);
  if (!indexPath || !draggingIndexPath)
    return;
  dragIndex = indexPath;
  // The rows show the card moved; the data change waits for the drop.
  const size_t count = overviewData.size();
  // Starts from the identity order on the first change, or again when the number of cards no
  // longer matches.
  if (displayOrder_.size() != count) {
    displayOrder_.resize(count);
    for (size_t i = 0; i < count; ++i)
      displayOrder_[i] = i;
  }
  const int from = draggingIndexPath->item();
  const int to = indexPath->item();
  if (from >= 0 && to >= 0 && static_cast<size_t>(from) < count &&
      static_cast<size_t>(to) < count && from != to) {
    // Three cards start as {0, 1, 2}; dragging row 0 to 2 gives {1, 2, 0}, and going back to 1
    // gives {1, 0, 2}. That equals one move from 0 to 1, so the drop needs only the first and last
    // rows.
    const size_t moved = displayOrder_[static_cast<size_t>(from)];
    displayOrder_.erase(displayOrder_.begin() + from);
    displayOrder_.insert(displayOrder_.begin() + to, moved);
    collectionViewOverviewData->reloadData();
    // Lays out at once, so that the cell fetched next belongs to the new order and can be hidden
    // beneath the snapshot.
    collectionViewOverviewData->layoutIfNeeded();
  }
  if (auto cell = collectionViewOverviewData->cellForItem(*indexPath))
    cell->setAlpha(0);
  // The next change is measured from the row the card now occupies; originalIndexPath keeps the
  // starting row.
  draggingIndexPath = indexPath;
}

void Overview::endDrag() {
  if (!draggingView || !draggingIndexPath || !collectionViewOverviewData->dataSource())
    return;
  const platform::ui::IndexPath finalIndexPath = *draggingIndexPath;
  collectionViewOverviewData->layoutIfNeeded();
  // The snapshot glides to the middle of its final slot, or stays where it is if the layout has no
  // attributes for that row.
  auto settled =
      collectionViewOverviewData->collectionViewLayout()->layoutAttributesForItem(finalIndexPath);
  const platform::ui::Point centre =
      settled ? platform::ui::Point{settled->frame.midX(), settled->frame.midY()}
              : draggingView->center();
  auto snapshot = draggingView;
  platform::ui::Animation fade;
  fade.keyPath = "shadowOpacity";
  fade.duration = 0.4;
  fade.applyEndState = [layer = snapshot->layer()] { layer->shadowOpacity = 0; };
  snapshot->layer()->addAnimation(fade, "shadowFade");
  if (auto cell = collectionViewOverviewData->cellForItem(finalIndexPath))
    cell->setAlpha(1);
  std::weak_ptr<Overview> weak = std::static_pointer_cast<Overview>(shared_from_this());
  std::weak_ptr<platform::ui::CollectionView> collection = collectionViewOverviewData;
  platform::ui::View::animate(
      0.4,
      [snapshot, centre] {
        snapshot->setCenter(centre);
        snapshot->setTransform(platform::ui::AffineTransform());
      },
      [weak, collection, snapshot, finalIndexPath](bool) {
        auto self = weak.lock();
        if (!self)
          return;
        // Covers a drop on the starting row, where moveItem is not called and so does not clear
        // the order.
        self->displayOrder_.clear();
        // Data and saved order change only here, after the animation, and only if the card ended
        // on another row.
        if (self->originalIndexPath && finalIndexPath != *self->originalIndexPath)
          self->moveItem(self->originalIndexPath->item(), finalIndexPath.item());
        snapshot->removeFromSuperview();
        self->draggingIndexPath.reset();
        self->draggingView.reset();
        // Holds the collection weakly, so a view closed within the 0.3 seconds is not kept alive
        // for this last reload.
        platform::DispatchQueue::main()->asyncAfter(0.3, [collection] {
          if (auto view = collection.lock())
            view->reloadData();
        });
      });
}

}  // namespace vantaline
