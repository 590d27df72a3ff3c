// Overview: the daily overview's card collection: one card per offered vital (blood pressure,
// activity, sleep, weight, muscle and fat) with its latest value, in the user's saved order.
// The user can press and hold a card and drag it to another place; the finished move is saved
// under "overViewDataOrderList" and applied whenever the cards are rebuilt. Tapping a card posts
// "dashboardTileSelected" with its id, or, for a vital the user switched off, leads through the
// dashboard's disabled-vital panel to the app settings. Content from the nib "Overview"; the
// cards from their own nibs (OverviewCards.h). Main thread.
//
// Order: the cards are ordered by the first position of their name ("BP", "Activity", "Weight",
// "Sleep", "MuscleFat") in the saved order, stably; names of vitals offered since the order was
// saved are added at its end. A finished move saves one name per card. Vitals without a card of
// their own (the ECG tiles, cardiograms, temperature, oxygen) are left out.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dashboard/overview/OverviewModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

namespace vantaline {

class ConnectedDevice;
class DisabledView;
class SleepDetailsViewModel;

// The screen that hosts the overview (the dashboard): it owns the panel of a switched-off vital.
class OverviewDelegate {
 public:
  virtual ~OverviewDelegate() = default;
  virtual std::shared_ptr<DisabledView> disabledView() = 0;
};

// The flow layout of the card collection: insets and spacing come from the overview at each
// layout pass; rows follow each other without spacing.
class OverviewFlowLayout : public platform::ui::CollectionViewFlowLayout {
 public:
  OverviewFlowLayout();
  std::function<platform::ui::EdgeInsets()> insets;
  void prepare() override;
};

class Overview : public platform::ui::View,
                 public platform::ui::CollectionViewDataSource,
                 public platform::ui::CollectionViewDelegate {
 public:
  // Declares the outlet; create() also runs the set-up (nib, cells, reload, gesture, observer).
  Overview();
  ~Overview() override;
  static std::shared_ptr<Overview> create(platform::ui::Rect frame);
  void setUp();

  static constexpr const char* orderListKey = "overViewDataOrderList";
  static constexpr const char* repositionStatusKey = "repositionStatus";
  // The card name of a dashboard item id ("BP", "Activity", "Sleep", "Weight", "MuscleFat"; ""
  // for any other).
  static std::string cardName(std::optional<int64_t> id);
  // Whether the id has a card: blood pressure, activity, sleep, weight, muscle and fat.
  static bool hasCard(std::optional<int64_t> id);

  std::optional<platform::ui::IndexPath> originalIndexPath;
  std::optional<platform::ui::IndexPath> draggingIndexPath;
  std::shared_ptr<platform::ui::View> draggingView;
  platform::ui::Point dragOffset;
  std::optional<platform::ui::IndexPath> dragIndex;
  std::shared_ptr<platform::ui::CollectionView> collectionViewOverviewData;
  std::map<std::string, bool> vitalTracking;
  std::vector<platform::Dictionary> overviewData;
  std::vector<std::string> overviewDataIndex;
  bool isMeasurementReposition = false;
  static constexpr double minimumSpacingBetweenItem = 0;
  static constexpr platform::ui::EdgeInsets minimumInsetForSection{0, 10, 0, 10};
  int numberOfColumnsInPortrait = 1;
  int numberOfColumnsInLandscape = 2;
  static constexpr platform::ui::Size itemSizeiPhone{263, 190};
  static constexpr platform::ui::Size itemSizeiPad{360, 190};
  static constexpr double versionCellHeightiPhone = 190;
  static constexpr double versionCellHeightiPad = 200;
  std::optional<BloodPressure> latestReading;
  std::weak_ptr<OverviewDelegate> delegate;
  std::shared_ptr<SleepDetailsViewModel> sleepDetailsViewModel;
  OverviewModel overViewModel;
  std::optional<double> stepsCount;
  std::optional<double> calories;
  platform::graphics::AttributedString weightData;
  std::string bmiData;
  std::string restingMetabolismData;
  std::string bodyFatPercentageData;
  std::string skeletalMusclePercentageData;
  std::string visceralFatLevelData;
  bool muscleFatSectionRequired = false;
  bool muscleFatSectionRequiredOnly = false;
  std::optional<std::vector<ConnectedDevice>> getAllDevices;

  void registerCells();
  // Rebuilds the cards and everything they show.
  void reloadView(bool isUpdate);
  void loadVitalTracking();
  void refreshOverviewData();
  void appWillBecomeActive();
  // After a change of the traits (orientation): lays out again and rebuilds the cards.
  void traitCollectionDidChange(const std::optional<platform::ui::TraitCollection>& previous);
  void handleLongGesture(platform::ui::GestureRecognizer& gesture);
  void beginDrag(platform::ui::Point location);
  void continueDrag(platform::ui::Point location);
  void endDrag();
  // Moves a card and saves the order; rows outside the cards are ignored.
  void moveItem(int from, int to);
  void selectItem(platform::ui::IndexPath indexPath);
  bool canMoveItem() const;
  // The configured card of a row (OverviewCards.cpp); none for a row without a card.
  std::shared_ptr<platform::ui::CollectionViewCell> configuredCell(
      platform::ui::CollectionView& collectionView,
      platform::ui::IndexPath indexPath);

  // Layout.
  platform::ui::Size sizeForItem(platform::ui::IndexPath indexPath) const;
  platform::ui::EdgeInsets insetForSection() const;

  // Data source and delegate of the collection view.
  int numberOfItemsInSection(platform::ui::CollectionView&, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(
      platform::ui::CollectionView& collectionView,
      platform::ui::IndexPath indexPath) override;
  void didSelectItemAt(platform::ui::CollectionView&, platform::ui::IndexPath indexPath) override;
  platform::ui::Size sizeForItemAt(platform::ui::CollectionView&,
                                   platform::ui::IndexPath indexPath) override;

  // The item under a point of the collection view; none over empty space.
  std::optional<platform::ui::IndexPath> indexPathForItem(platform::ui::Point location) const;
  // The item a row shows: while a card is dragged the rows show the cards moved, before the data
  // change at the drop.
  const platform::Dictionary* itemAtRow(int row) const;

 private:
  void refreshDevicesAndMuscleFatFlags();
  void reloadCollection();
  std::vector<size_t> displayOrder_;
  platform::NotificationCenter::Token activeObserver_;
};

}  // namespace vantaline
