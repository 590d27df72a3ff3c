// Small views several history screens share:
// - NoReadingsView, laid over a graph with nothing to draw: the welcome message (no readings at
//   all yet) or the no-readings message of the period shown, which asks for today's readings when
//   the graph shows today.
// - DiscardHeaderView, the header of the discarded-readings list (three labels the host fills).
// - HistoryDailyReadingsTableViewCell with DailyReadingsColectionCell: a row of the compact
//   blood-pressure history showing a day's tags as images, one per tag.
// Content from the nibs named after the classes. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

enum class NoReadingViewType { welcome = 0, noReadings = 1 };

class NoReadingsView : public platform::ui::View {
 public:
  // Declares the outlets; create() also loads the content.
  NoReadingsView();
  static std::shared_ptr<NoReadingsView> create(platform::ui::Rect frame);

  NoReadingViewType type() const { return type_; }
  // Shows the matching container.
  void setType(NoReadingViewType type);
  const std::optional<platform::Date>& readingDate() const { return readingDate_; }
  // Updates the no-readings message.
  void setReadingDate(std::optional<platform::Date> date);

  std::shared_ptr<platform::ui::View> welcomeView;
  std::shared_ptr<platform::ui::View> noReadingsView;
  std::shared_ptr<platform::ui::Label> noReadingsMessageLabel;
  std::shared_ptr<platform::ui::Label> welcomeDescriptionLabel;
  std::shared_ptr<platform::ui::Label> welcomeTitleLabel;

  // The nib's content with the view's bounds, resizing with it; a missing nib leaves it empty.
  void loadContent();
  void applyType();
  // "def_take_readings_message" when readingDate lies in today, else "chart_no_data_text".
  void updateNoReadingsMessage();

 private:
  NoReadingViewType type_ = NoReadingViewType::welcome;
  std::optional<platform::Date> readingDate_;
};

class DiscardHeaderView : public platform::ui::View {
 public:
  DiscardHeaderView();
  // The first object of the nib "DiscardHeaderView"; a nib without one is a programming error.
  static std::shared_ptr<DiscardHeaderView> instantiate();

  std::shared_ptr<platform::ui::Label> numberOfDiscardedReadingLabel;
  std::shared_ptr<platform::ui::Label> discardedReadingTitleLabel;
  std::shared_ptr<platform::ui::Label> discardedReadingSubtitleLabel;
};

class DailyReadingsColectionCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* reuseIdentifier = "DailyReadingsColectionCell";
  DailyReadingsColectionCell();
  std::shared_ptr<platform::ui::ImageView> dailyReadingImageView;
};

class HistoryDailyReadingsTableViewCell : public platform::ui::TableViewCell,
                                          public platform::ui::CollectionViewDataSource {
 public:
  static constexpr const char* reuseIdentifier = "HistoryDailyReadingsTableViewCell";
  HistoryDailyReadingsTableViewCell();
  // The table makes the cell from its nib of that name.
  static void registerIn(platform::ui::TableView& table);

  std::shared_ptr<platform::ui::CollectionView> dailyReadingCollectionView;
  // Side spacing the host sets to its graph margin.
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> contentViewSpaceConstraints;
  std::vector<std::string> dailyTags;

  void awakeFromNib() override;
  int numberOfItemsInSection(platform::ui::CollectionView&, int section) override;
  // The tag's image of the region's "Personal Details" folder, else the app's.
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(
      platform::ui::CollectionView& collectionView,
      platform::ui::IndexPath indexPath) override;
};

}  // namespace vantaline
