/*
 * Runs the history tab, a grid with one tile per option dictionary, where a tap opens that
 * option's history screen. Before the view appears, the feature manager's filtered list is copied
 * into historyOptions; tile count, sizes, insets and taps all read that copy, so it has to be
 * current before the layout and the reload. A tap is logged, resolved to the compact or extended
 * segue from the region's display settings, and remembered so that prepareForSegue can pass it on.
 * Sharing is independent of the tiles and picks its flow from the cloud feature, the share types
 * and the questionnaire.
 */
#include "history/HistoryViewController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "base/AnalyticsEvents.h"
#include "data/UserQuestionnaire.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "region/AppIconsManager.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/UserFeatureChecks.h"
#include "region/VitalsFeatureManager.h"
#include "screen/RoutedScreens.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/RequiredOutlet.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace historytab {

// Null both when the key is absent and when its value is not a string, so callers treat the two
// alike. The text belongs to the option, which has to outlive the pointer.
const std::string* textOf(const platform::Dictionary& option, const char* key) {
  const platform::Value* value = option.find(key);
  return value ? value->asString() : nullptr;
}

// Which history layout an option's screen follows, and when it opens the extended screen.
enum class Rule { notStandard, extended, compressed, never };

// Ties a screen's compact identifier to the region setting that governs it, to the way that
// setting is compared, and to the answer used when the region has no history settings at all.
struct SegueRule {
  const char* identifier;
  FeatureType RegionAppDisplayHistoryFeatures::*setting;
  Rule rule;
  bool extendedWithoutSettings;
};

// The rules treat the same value differently. COMPRESSED opens the extended screen for blood
// pressure, weight and cardiogram, where anything but STANDARD does, and for temperature and
// oxygen, which need exactly that value, but not for activity and sleep, which need exactly
// EXTENDED.
constexpr SegueRule kSegueRules[] = {
    {"HistoryBPViewController", &RegionAppDisplayHistoryFeatures::bloodPressure, Rule::notStandard,
     true},
    {"HistoryWeightViewController", &RegionAppDisplayHistoryFeatures::weight, Rule::notStandard,
     true},
    {"HistoryCardiogramViewController", &RegionAppDisplayHistoryFeatures::cardiogram,
     Rule::notStandard, true},
    {"HistoryActivityViewController", &RegionAppDisplayHistoryFeatures::activity, Rule::extended,
     false},
    {"HistorySleepViewController", &RegionAppDisplayHistoryFeatures::sleep, Rule::extended, false},
    {"HistoryTemperatureViewController", &RegionAppDisplayHistoryFeatures::temperature,
     Rule::compressed, false},
    {"HistoryBloodOxygenViewController", &RegionAppDisplayHistoryFeatures::oxygen, Rule::compressed,
     false},
};

// An identifier that the table does not list answers false, so its option keeps its plain screen.
bool opensExtended(const std::string& identifier) {
  for (const SegueRule& entry : kSegueRules) {
    if (identifier != entry.identifier)
      continue;
    auto display = RegionAppDisplaySettingsConfiguration::selected();
    if (!display->hasHistoryFeatures)
      return entry.extendedWithoutSettings;
    // The row's member pointer selects the field to read, so another screen needs a table row and
    // no new branch here.
    const FeatureType setting = display->historyFeatures.*entry.setting;
    switch (entry.rule) {
      case Rule::notStandard:
        return setting != FeatureType::STANDARD;
      case Rule::extended:
        return setting == FeatureType::EXTENDED;
      case Rule::compressed:
        return setting == FeatureType::COMPRESSED;
      case Rule::never:
        return false;
    }
  }
  return false;
}

}  // namespace historytab

// ---- HistoryViewModel ----

bool HistoryViewModel::hasAnsweredHealthQuestionnaire() const {
  // The result separates two cases: a failed read throws, while a successful read without a stored
  // questionnaire counts as unanswered.
  auto latest = UserQuestionnaire::latest();
  if (!latest)
    throw platform::Exception("NSInternalInconsistencyException",
                              "RealmProvider: " + latest.error().description());
  return *latest && isHealthQuestionnaireAnswered(**latest);
}

bool HistoryViewModel::isHealthReportAvailable() const {
  return UserProfileManager::isCloudFeatureEnabled();
}

// ---- HistoryOptionCollectionCell ----

HistoryOptionCollectionCell::HistoryOptionCollectionCell() {
  declareOutlet("iconImageView", iconImageView);
  declareOutlet("titleLabel", titleLabel);
}

// Sets what stays the same for every option; it runs once the nib's outlets are connected, so a
// missing label shows up here and not at the first configure().
void HistoryOptionCollectionCell::awakeFromNib() {
  CollectionViewCell::awakeFromNib();
  layer()->cornerRadius = 4;
  auto& title = requiredOutlet(titleLabel, "HistoryOptionCollectionCell", "titleLabel");
  title.setFont(fontNamed("Lato-Regular", 16));
  // A long name may shrink to half its size, from 16 down to 8 points, before it is cut.
  title.adjustsFontSizeToFitWidth = true;
  title.minimumScaleFactor = 0.5;
}

// Adjusts the constants of constraints that already exist, found by their items and attributes,
// and only then lets the base class lay out with them. Each constant is written only when it
// differs, so a tile that has settled asks for no further layout. A constraint whose items or
// attribute were changed would no longer be found and would keep its old constant.
void HistoryOptionCollectionCell::layoutSubviews() {
  if (iconImageView && titleLabel) {
    // Every tile places its picture alike, where the picture, the gap and a name of two lines
    // stand as one block in the tile's middle; the name's box holds two lines whatever its
    // length and centres its text, so the pictures and names of neighbouring tiles stay on one
    // line and a two-line name keeps the block's edge. A short tile narrows the gap before the
    // block comes near its edges. A line of the name's script may stand taller than the font's
    // (Arabic), and every name of the app's language is written in it.
    const double line =
        std::max(titleLabel->font().lineHeight(),
                 platform::graphics::AttributedString(titleLabel->text(), {titleLabel->font()})
                     .size()
                     .height);
    const double lines = std::ceil(2 * line);
    // The gap takes the height left after the edges, the picture and two lines, within its two
    // limits; clamp requires kMinimumTitleGap not to exceed kTitleGap.
    const double gap =
        std::clamp(bounds().height() - 2 * kEdge - kIconSide - lines, kMinimumTitleGap, kTitleGap);
    // Raising the picture's centre by half of what hangs below it centres the whole block: with a
    // gap of 8 and lines of 40, the picture sits 24 points above the tile's middle.
    const double lift = -(gap + lines) / 2;
    // A name whose letters need a little more than two lines of the font (Arabic) keeps its box's
    // middle where the others have theirs.
    const double name = std::max(
        lines,
        std::ceil(
            titleLabel->sizeThatFits({std::max(0.0, titleLabel->bounds().width()), 1e6}).height));
    // A name box of 44 where two lines take 40 starts 2 points higher, which leaves its middle
    // where a 40-point box has it.
    const double top = gap - (name - lines) / 2;
    for (const auto& constraint : constraints()) {
      if (constraint->firstItem() == iconImageView &&
          constraint->firstAttribute() == platform::ui::LayoutAttribute::centerY &&
          constraint->constant() != lift)
        constraint->setConstant(lift);
      if (constraint->firstItem() == titleLabel &&
          constraint->firstAttribute() == platform::ui::LayoutAttribute::top &&
          constraint->secondItem() == iconImageView && constraint->constant() != top)
        constraint->setConstant(top);
    }
    // The height constraint involves the label alone, so it is looked for on the label and not
    // among the cell's constraints.
    for (const auto& constraint : titleLabel->constraints())
      if (constraint->firstAttribute() == platform::ui::LayoutAttribute::height &&
          constraint->constant() != name)
        constraint->setConstant(name);
  }
  CollectionViewCell::layoutSubviews();
}

// Writes only what the option carries. Cells are reused, so an absent key leaves the colour, name
// or picture of the cell's earlier tile; options are expected to bring all three.
void HistoryOptionCollectionCell::configure(const platform::Dictionary& option) {
  if (const std::string* color = historytab::textOf(option, KEY_HISTORY_BACKGROUNDCOLOR))
    setBackgroundColor(colorFromHexString(*color, 1));
  if (const std::string* name = historytab::textOf(option, KEY_HISTORY_NAME))
    requiredOutlet(titleLabel, "HistoryOptionCollectionCell", "titleLabel")
        .setText(localized(*name));
  if (const std::string* image = historytab::textOf(option, KEY_HISTORY_IMAGE))
    requiredOutlet(iconImageView, "HistoryOptionCollectionCell", "iconImageView")
        .setImage(AppIconsManager::shared().image(*image, RegionImageFolder::history));
}

// ---- HistoryViewController ----

HistoryViewController::HistoryViewController() {
  declareOutlet("historyCollectionView", historyCollectionView);
}

void HistoryViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto& grid =
      requiredOutlet(historyCollectionView, "HistoryViewController", "historyCollectionView");
  // The cell must be registered before the grid first asks for one. The same constant names the
  // nib and the reuse identifier, so cellForItemAt has to dequeue with it too.
  grid.registerCell(IDENTIFIER_HISTORY_OPTION_COLLECTION_CELL, [] {
    auto cell = platform::ui::Storyboard::nibNamed(IDENTIFIER_HISTORY_OPTION_COLLECTION_CELL)
                    ->instantiateNib(IDENTIFIER_HISTORY_OPTION_COLLECTION_CELL, nullptr);
    return std::dynamic_pointer_cast<platform::ui::CollectionViewCell>(cell);
  });
  // shared_from_this() needs the controller to be owned by a shared_ptr already, which rules out
  // doing this in the constructor.
  auto self = std::static_pointer_cast<HistoryViewController>(shared_from_this());
  grid.setDataSource(std::static_pointer_cast<platform::ui::CollectionViewDataSource>(self));
  grid.setDelegate(std::static_pointer_cast<platform::ui::CollectionViewDelegate>(self));
  navigationItem().title = localized("menu_history_title");
}

void HistoryViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  auto& features = VitalsFeatureManager::shared();
  // The refresh goes first because the filtered list is read right after it. When there is no
  // list, the options of the previous appearance stay.
  features.refreshAvailability(false);
  if (features.filteredHistoryItemList)
    historyOptions = *features.filteredHistoryItemList;
  // Tile heights and insets depend on the number of options, so the layout is brought up to date
  // before the grid reloads.
  applyLayout();
  requiredOutlet(historyCollectionView, "HistoryViewController", "historyCollectionView")
      .reloadData();
  configureNavigationBarAppearance();
  updateShareButton();
  if (auto* tabs = tabBarController())
    tabs->isTabBarHidden = false;
}

void HistoryViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  requiredOutlet(historyCollectionView, "HistoryViewController", "historyCollectionView")
      .reloadData();
}

// Sizes and insets are derived from the grid's bounds, which are settled only after a layout pass
// and change again with rotation.
void HistoryViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  applyLayout();
}

bool HistoryViewController::shouldAutorotate() {
  return mainScreenIsPad();
}

// Reached from every layout pass, so it compares first and returns when nothing differs;
// invalidating each time would keep asking for the next pass. A missing grid or a layout of
// another kind is left alone.
void HistoryViewController::applyLayout() {
  if (!historyCollectionView)
    return;
  auto flow = std::dynamic_pointer_cast<platform::ui::CollectionViewFlowLayout>(
      historyCollectionView->collectionViewLayout());
  if (!flow)
    return;
  const platform::ui::EdgeInsets inset = insetForSection();
  const platform::ui::Size size = sizeForItem();
  if (flow->sectionInset == inset && flow->itemSize == size &&
      flow->minimumInteritemSpacing == minimumSpacingBetweenItem &&
      flow->minimumLineSpacing == minimumSpacingBetweenItem)
    return;
  flow->sectionInset = inset;
  flow->itemSize = size;
  flow->minimumInteritemSpacing = minimumSpacingBetweenItem;
  flow->minimumLineSpacing = minimumSpacingBetweenItem;
  flow->invalidateLayout();
}

// Away from the phone the tiles have the fixed itemSize and insetForSection() does the fitting; on
// a phone the tiles themselves stretch to fill the grid.
platform::ui::Size HistoryViewController::sizeForItem() const {
  if (platform::ui::Screen::main().userInterfaceIdiom() != platform::ui::UserInterfaceIdiom::phone)
    return itemSize;
  const platform::ui::Size grid =
      historyCollectionView ? historyCollectionView->bounds().size : platform::ui::Size();
  // One spacing is taken off the width and the rows below are counted in pairs. Both hold for two
  // columns, so numberOfColumnsInPortrait cannot change without them.
  const double width = (grid.width - (minimumSpacingBetweenItem + minimumInsetForSection.left +
                                      minimumInsetForSection.right)) /
                       numberOfColumnsInPortrait;
  // Rounds up, so 5 options make 3 rows. A count below 2 gains one: 1 or 2 options are sized as
  // for 2 rows, so a lone row does not fill the whole height, and no options give 1, which keeps
  // the division below from dividing by zero.
  int rows = static_cast<int>((historyOptions.size() + 1) / 2);
  if (rows < 2)
    rows += 1;
  const double height =
      (grid.height - (minimumInsetForSection.top + minimumInsetForSection.bottom) -
       minimumSpacingBetweenItem * (rows - 1)) /
      rows;
  // Many options would make tiles too short for their picture and a two-line name: they keep the
  // height those need, and the grid scrolls.
  return {width, std::max(height, minimumTileHeight())};
}

// Has to use the same font and constants as HistoryOptionCollectionCell, whose layoutSubviews()
// narrows its gap no further than kMinimumTitleGap.
double HistoryViewController::minimumTileHeight() {
  // The tile's picture, the narrowest gap and two lines of "Lato-Regular" 16 keep the tile's
  // edge distance from its top and bottom.
  using Cell = HistoryOptionCollectionCell;
  // Measured once, at the first call, and kept for the rest of the run.
  static const double name = 2 * fontNamed("Lato-Regular", 16).lineHeight();
  return std::ceil(Cell::kIconSide + Cell::kMinimumTitleGap + name + 2 * Cell::kEdge);
}

// Centres tiles of fixed size by choosing a column count and turning the space left over into
// insets. The early return for an empty list also matters for the arithmetic: outside portrait the
// column count starts at the number of options, and rowsOf divides by it.
platform::ui::EdgeInsets HistoryViewController::insetForSection() const {
  if (mainScreenIsPhone() || historyOptions.empty())
    return minimumInsetForSection;
  const platform::ui::Size grid =
      historyCollectionView ? historyCollectionView->bounds().size : platform::ui::Size();
  const int options = static_cast<int>(historyOptions.size());
  // Outside portrait the search starts with all options side by side in one row.
  int columns = options;
  const auto orientation = platform::ui::Application::shared().statusBarOrientation();
  if (orientation == platform::ui::InterfaceOrientation::portrait ||
      orientation == platform::ui::InterfaceOrientation::portraitUpsideDown)
    columns = options == 1 ? numberOfColumnsInPortraitForOneTile : numberOfColumnsInPortrait;
  // The tiles stand as one block, minimumSpacingBetweenItem apart, in the middle of the grid.
  const auto across = [](int n) {
    // n tiles have n - 1 spacings between them, so a single tile adds none.
    return n * itemSize.width + (n - 1) * minimumSpacingBetweenItem;
  };
  // Division rounded up: 7 options in 3 columns give (7 + 2) / 3 = 3 rows.
  const auto rowsOf = [options](int n) { return (options + n - 1) / n; };
  const auto down = [](int rows) {
    return rows * itemSize.height + (rows - 1) * minimumSpacingBetweenItem;
  };
  const double sides = minimumInsetForSection.left + minimumInsetForSection.right;
  const double ends = minimumInsetForSection.top + minimumInsetForSection.bottom;
  // As many columns as the width holds, and one more while the rows are taller than the grid and
  // the width takes it, so that the block keeps its spacing instead of spreading over the width.
  while (columns > 1 && across(columns) + sides > grid.width)
    --columns;
  // Ends at one column per option at the latest, since a further column could save no row. The
  // loop before it stops at one column, so the divisor in rowsOf stays positive.
  while (columns < options && down(rowsOf(columns)) + ends > grid.height &&
         across(columns + 1) + sides <= grid.width)
    ++columns;
  // Half of the leftover width, in whole points. It turns negative when even one tile is wider
  // than the grid, as before the first layout, and the minimum inset is then used on all sides.
  const double horizontal = std::floor((grid.width - across(columns)) / 2);
  if (horizontal < minimumInsetForSection.left)
    return minimumInsetForSection;
  // A block taller than the grid scrolls from the minimum inset.
  const double vertical =
      std::max(minimumInsetForSection.top, std::floor((grid.height - down(rowsOf(columns))) / 2));
  return {vertical, horizontal, vertical, horizontal};
}

int HistoryViewController::numberOfItemsInSection(platform::ui::CollectionView&, int) {
  return static_cast<int>(historyOptions.size());
}

std::shared_ptr<platform::ui::CollectionViewCell> HistoryViewController::cellForItemAt(
    platform::ui::CollectionView& collectionView,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<HistoryOptionCollectionCell>(
      collectionView.dequeueReusableCell(IDENTIFIER_HISTORY_OPTION_COLLECTION_CELL, indexPath));
  // A row outside the options means the grid and historyOptions disagree, so it throws here,
  // whereas didSelectItemAt() ignores the same index.
  if (!cell || indexPath.item() < 0 || indexPath.item() >= static_cast<int>(historyOptions.size()))
    throw platform::Exception("NSInternalInconsistencyException",
                              "HistoryViewController: no history option cell for the row");
  cell->configure(historyOptions[static_cast<size_t>(indexPath.item())]);
  return cell;
}

// Returns the value applyLayout() also writes to the flow layout's itemSize; the two sources have
// to agree.
platform::ui::Size HistoryViewController::sizeForItemAt(platform::ui::CollectionView&,
                                                        platform::ui::IndexPath) {
  return sizeForItem();
}

// A name such as "Blood Pressure" gives "HISTORY_TAP_BLOOD_PRESSURE"; an option without one gives
// the bare prefix. The name is taken unlocalised, so the action does not vary with the app's
// language.
std::string HistoryViewController::tapAction(const platform::Dictionary& option) {
  const std::string* name = historytab::textOf(option, KEY_PROFILE_NAME);
  std::string action = name ? *name : std::string();
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // bytes outside ASCII can have as plain char.
  for (char& c : action)
    c = c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return "HISTORY_TAP_" + action;
}

void HistoryViewController::didSelectItemAt(platform::ui::CollectionView&,
                                            platform::ui::IndexPath indexPath) {
  if (indexPath.item() < 0 || indexPath.item() >= static_cast<int>(historyOptions.size()))
    return;
  // Copied, so the tapped option stays intact if historyOptions is replaced while its screen is
  // being opened.
  const platform::Dictionary option = historyOptions[static_cast<size_t>(indexPath.item())];
  // Logged before the segue is looked up, so a tap on an option that leads nowhere is counted too.
  analyticsEvents().trackAction(tapAction(option), screenName);
  auto segue = segueIdentifier(option);
  if (!segue)
    return;
  // Has to be set before performSegue, because prepareForSegue() reads it to set up the
  // destination.
  selectedHistoryOption = option;
  performSegue(*segue, this);
}

// The extended identifier needs both a region setting that calls for it and an entry in the
// option; if either is lacking, the plain identifier is used. Without a plain identifier there is
// no result, even if an extended one is present.
std::optional<std::string> HistoryViewController::segueIdentifier(
    const platform::Dictionary& option) {
  const std::string* identifier = historytab::textOf(option, KEY_HISTORY_IDENTIFIER);
  if (!identifier)
    return std::nullopt;
  if (historytab::opensExtended(*identifier))
    if (const std::string* extended = historytab::textOf(option, KEY_HISTORY_IDENTIFIER_EXTENDED))
      return *extended;
  return *identifier;
}

void HistoryViewController::prepareForSegue(platform::ui::StoryboardSegue& segue,
                                            platform::Object* sender) {
  BaseViewController::prepareForSegue(segue, sender);
  // Destinations that are not such receivers get nothing. A receiver is told true for the key
  // "ekg" and false for any other key, and is not called when the option has no key.
  auto* receiver = dynamic_cast<HistoryEKGViewTypeReceiver*>(segue.destination.get());
  if (!receiver || !selectedHistoryOption)
    return;
  if (const std::string* key = historytab::textOf(*selectedHistoryOption, KEY_HISTORY_KEY))
    receiver->setShowsEKGOnly(*key == "ekg");
}

void HistoryViewController::updateShareButton() {
  // This runs at every appearance, so the items are emptied first to leave no earlier button
  // beside the new one.
  navigationItem().rightBarButtonItems.clear();
  setRightBarButton(localized("def_menu_share"), "Share", RightBarButtonType::shareAction, true);
}

// Without the cloud feature the report for all types is shown at once. With it, the availability
// is refreshed before shareTypeList is read: a filled list leads to the report options, an empty
// one to the date selection if the health questionnaire was answered and to the report information
// if not. That questionnaire check can throw when the stored data cannot be read.
void HistoryViewController::shareAction() {
  analyticsEvents().trackAction("HISTORY_TAB_SHARE_ACTION", screenName);
  if (!viewModel.isHealthReportAvailable()) {
    showShareReport(std::nullopt, std::nullopt, ShareType::All, false);
    return;
  }
  auto& features = VitalsFeatureManager::shared();
  features.refreshAvailability(false);
  if (features.shareTypeList.empty()) {
    if (viewModel.hasAnsweredHealthQuestionnaire())
      showReportDateSelection(false);
    else
      showReportInfo();
    return;
  }
  showReportOptions(std::nullopt, std::nullopt, ShareType::All);
}

// Forgets the custom ranges saved for the histories. The keys are plain strings that must match,
// letter for letter, those the ranges are stored under, so a new stored range needs its start and
// end key added here.
void HistoryViewController::clearCustomDateRanges() {
  static const char* const kKeys[] = {
      "activityHistoryCustomMonthStartDate",
      "activityHistoryCustomMonthEndDate",
      "weightHistoryCustomMonthStartDate",
      "weightHistoryCustomMonthEndDate",
      "sleepHistoryCustomMonthStartDate",
      "sleepHistoryCustomMonthEndDate",
      "bpHistoryCustomStartDate",
      "bpHistoryCustomEndDate",
      "ekgHistoryCustomMonthStartDate",
      "ekgHistoryCustomMonthEndDate",
      "bpHistoryCustomReadingStartDate",
      "bpHistoryCustomReadingEndDate",
      "weightHistoryCustomReadingStartDate",
      "weightHistoryCustomReadingEndDate",
      "bpEkgHistoryCustomReadingStartDate",
      "bpEkgHistoryCustomReadingEndDate",
      "cardiogramHistoryCustomMonthStartDate",
      "cardiogramHistoryCustomMonthEndDate",
  };
  auto defaults = platform::UserDefaults::standard();
  for (size_t i = 0; i < std::size(kKeys); ++i) {
    // Removing a key that was never stored does nothing, so no check is needed first.
    defaults->removeObjectForKey(kKeys[i]);
    if (i == 8)
      defaults->synchronize();
  }
  defaults->synchronize();
}

}  // namespace vantaline
