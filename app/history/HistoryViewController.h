// HistoryViewController: the History tab: one tile per vital whose history the user can open, in
// the order of the app's history options, each opening the vital's compact or extended history
// as the region's history layouts ask; a Share button opens the report screens. The class also
// clears the custom date ranges every history saves (at launch, at sign-out and from the ECG
// history). HistoryOptionCollectionCell is the tile; HistoryViewModel answers the Share button's
// two questions. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/CollectionView.h"
#include "screen/BaseViewController.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

// What the ECG history screen takes from the tab: whether it shows the ECG recordings alone
// ("ekg") or the blood-pressure readings taken with an ECG.
class HistoryEKGViewTypeReceiver {
 public:
  virtual ~HistoryEKGViewTypeReceiver() = default;
  virtual void setShowsEKGOnly(bool ekgOnly) = 0;
};

class HistoryViewModel {
 public:
  // The latest stored health questionnaire has an ethnicity.
  bool hasAnsweredHealthQuestionnaire() const;
  // The cloud-user feature is registered and the user keeps data in the cloud.
  bool isHealthReportAvailable() const;
};

class HistoryOptionCollectionCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* KEY_HISTORY_NAME = "name";
  static constexpr const char* KEY_HISTORY_DESCRIPTION = "description";
  static constexpr const char* KEY_HISTORY_BACKGROUNDCOLOR = "backgroundColor";
  static constexpr const char* KEY_HISTORY_IMAGE = "image";
  static constexpr const char* KEY_HISTORY_IDENTIFIER = "identifier";

  HistoryOptionCollectionCell();
  std::shared_ptr<platform::ui::ImageView> iconImageView;
  std::shared_ptr<platform::ui::Label> titleLabel;

  void awakeFromNib() override;
  // The picture stands at the same height in every tile, the name under it on one line or two.
  void layoutSubviews() override;
  // Background colour, localised title and the icon of the history folder, each only when the
  // option holds a text under its key.
  void configure(const platform::Dictionary& option);

  // The picture's side, the gap under it to the name (down to the narrowest in a short tile) and
  // the least room between the block and the tile's top and bottom.
  static constexpr double kIconSide = 60, kTitleGap = 14, kMinimumTitleGap = 6, kEdge = 6;
};

class HistoryViewController : public BaseViewController,
                              public platform::ui::CollectionViewDataSource,
                              public platform::ui::CollectionViewDelegate {
 public:
  static constexpr const char* KEY_HISTORY_KEY = "key";
  static constexpr const char* KEY_HISTORY_IDENTIFIER = "identifier";
  static constexpr const char* KEY_HISTORY_IDENTIFIER_EXTENDED = "identifierExtended";
  static constexpr const char* KEY_HISTORY_STORYBOARD = "storyboard";
  static constexpr const char* KEY_PROFILE_NAME = "name";
  static constexpr const char* KEY_HISTORY_EXTENDED_IDENTIFIER = "extended";
  static constexpr const char* IDENTIFIER_HISTORY_OPTION_COLLECTION_CELL =
      "HistoryOptionCollectionCell";
  static constexpr const char* screenName = "HISTORY_OPTIONS";
  static constexpr platform::ui::Size itemSize{180, 260};
  static constexpr int numberOfColumnsInPortrait = 2;
  static constexpr int numberOfColumnsInPortraitForOneTile = 1;
  static constexpr double minimumSpacingBetweenItem = 10;
  static constexpr platform::ui::EdgeInsets minimumInsetForSection{20, 20, 20, 20};

  HistoryViewController();

  std::vector<platform::Dictionary> historyOptions;
  std::optional<platform::Dictionary> selectedHistoryOption;
  HistoryViewModel viewModel;
  std::shared_ptr<platform::ui::CollectionView> historyCollectionView;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  bool shouldAutorotate() override;
  void shareAction() override;
  void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::Object* sender) override;

  // The segue of the option's screen: the compact one (its "identifier") or, where the region's
  // history layout asks for it, "identifierExtended" (else "identifier"); none without
  // "identifier".
  static std::optional<std::string> segueIdentifier(const platform::Dictionary& option);
  // The analytics action of a tile: "HISTORY_TAP_" + its name upper-cased, blanks as "_".
  static std::string tapAction(const platform::Dictionary& option);
  void updateShareButton();
  // Removes the 18 saved custom date ranges of the histories and synchronises.
  static void clearCustomDateRanges();

  // The flow layout's answers for the grid's current size and options.
  platform::ui::Size sizeForItem() const;
  // The least height of a phone's tile: its picture and a two-line name inside it.
  static double minimumTileHeight();
  // On a tablet, the insets that centre the tiles as one block at the minimum spacing: two
  // columns in portrait (one for a single tile), all in one row in landscape, fewer when the width
  // does not hold them and more when the rows would be taller than the grid; the minimum insets
  // on a phone and whenever the block is wider than the grid.
  platform::ui::EdgeInsets insetForSection() const;

  // Collection view.
  int numberOfItemsInSection(platform::ui::CollectionView&, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(
      platform::ui::CollectionView& collectionView,
      platform::ui::IndexPath indexPath) override;
  void didSelectItemAt(platform::ui::CollectionView&, platform::ui::IndexPath indexPath) override;
  platform::ui::Size sizeForItemAt(platform::ui::CollectionView&, platform::ui::IndexPath) override;

 private:
  void applyLayout();
};

}  // namespace vantaline
