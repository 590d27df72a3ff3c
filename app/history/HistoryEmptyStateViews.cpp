#include "history/HistoryEmptyStateViews.h"

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Error.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Storyboard.h"
#include "region/AppIconsManager.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

// ---- NoReadingsView ----

NoReadingsView::NoReadingsView() {
  declareOutlet("welcomeView", welcomeView);
  declareOutlet("noReadingsView", noReadingsView);
  declareOutlet("noReadingsMessageLabel", noReadingsMessageLabel);
  declareOutlet("welcomeDescriptionLabel", welcomeDescriptionLabel);
  declareOutlet("welcomeTitleLabel", welcomeTitleLabel);
}

std::shared_ptr<NoReadingsView> NoReadingsView::create(platform::ui::Rect frame) {
  auto view = std::make_shared<NoReadingsView>();
  view->setFrame(frame);
  view->loadContent();
  return view;
}

void NoReadingsView::loadContent() {
  auto content = loadViewFromNib(*this, "NoReadingsView");
  if (!content)
    return;
  content->setFrame(bounds());
  content->setBackgroundColor(platform::graphics::Color::clear());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  applyType();
}

void NoReadingsView::setType(NoReadingViewType type) {
  type_ = type;
  applyType();
}

void NoReadingsView::setReadingDate(std::optional<platform::Date> date) {
  readingDate_ = date;
  updateNoReadingsMessage();
}

void NoReadingsView::applyType() {
  const bool noReadings = type_ == NoReadingViewType::noReadings;
  if (welcomeView)
    welcomeView->setHidden(noReadings);
  if (noReadingsView)
    noReadingsView->setHidden(!noReadings);
}

void NoReadingsView::updateNoReadingsMessage() {
  if (!noReadingsMessageLabel)
    return;
  const bool today =
      readingDate_ && platform::Calendar::current().isDate(*readingDate_, platform::Date::now());
  noReadingsMessageLabel->setText(
      localized(today ? "def_take_readings_message" : "chart_no_data_text"));
}

// ---- DiscardHeaderView ----

DiscardHeaderView::DiscardHeaderView() {
  declareOutlet("numberOfDiscardedReadingLabel", numberOfDiscardedReadingLabel);
  declareOutlet("discardedReadingTitleLabel", discardedReadingTitleLabel);
  declareOutlet("discardedReadingSubtitleLabel", discardedReadingSubtitleLabel);
}

std::shared_ptr<DiscardHeaderView> DiscardHeaderView::instantiate() {
  auto nib = platform::ui::Storyboard::nibNamed("DiscardHeaderView");
  auto view = nib ? std::dynamic_pointer_cast<DiscardHeaderView>(
                        nib->instantiateNib("DiscardHeaderView", nullptr))
                  : nullptr;
  if (!view)
    throw platform::Exception("NSInternalInconsistencyException",
                              "DiscardHeaderView: the nib has no header view");
  return view;
}

// ---- Daily readings ----

DailyReadingsColectionCell::DailyReadingsColectionCell() {
  declareOutlet("dailyReadingImageView", dailyReadingImageView);
}

void HistoryDailyReadingsTableViewCell::registerIn(platform::ui::TableView& table) {
  table.registerCell(reuseIdentifier, [] {
    return std::dynamic_pointer_cast<platform::ui::TableViewCell>(
        platform::ui::Storyboard::nibNamed(reuseIdentifier)
            ->instantiateNib(reuseIdentifier, nullptr));
  });
}

HistoryDailyReadingsTableViewCell::HistoryDailyReadingsTableViewCell() {
  declareOutlet("dailyReadingCollectionView", dailyReadingCollectionView);
  declareOutletCollection("contentViewSpaceConstraints", contentViewSpaceConstraints);
}

void HistoryDailyReadingsTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  if (!dailyReadingCollectionView)
    return;
  if (auto self =
          std::dynamic_pointer_cast<HistoryDailyReadingsTableViewCell>(weak_from_this().lock()))
    dailyReadingCollectionView->setDataSource(
        std::static_pointer_cast<platform::ui::CollectionViewDataSource>(self));
  dailyReadingCollectionView->registerCell(DailyReadingsColectionCell::reuseIdentifier, [] {
    auto cell = platform::ui::Storyboard::nibNamed(DailyReadingsColectionCell::reuseIdentifier)
                    ->instantiateNib(DailyReadingsColectionCell::reuseIdentifier, nullptr);
    return std::dynamic_pointer_cast<platform::ui::CollectionViewCell>(cell);
  });
}

int HistoryDailyReadingsTableViewCell::numberOfItemsInSection(platform::ui::CollectionView&, int) {
  return static_cast<int>(dailyTags.size());
}

std::shared_ptr<platform::ui::CollectionViewCell> HistoryDailyReadingsTableViewCell::cellForItemAt(
    platform::ui::CollectionView& collectionView,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<DailyReadingsColectionCell>(
      collectionView.dequeueReusableCell(DailyReadingsColectionCell::reuseIdentifier, indexPath));
  if (!cell || !cell->dailyReadingImageView)
    throw platform::Exception("NSInternalInconsistencyException",
                              "HistoryDailyReadingsTableViewCell: no tag cell");
  const std::string& tag = dailyTags.at(static_cast<size_t>(indexPath.item()));
  cell->dailyReadingImageView->setImage(
      AppIconsManager::shared().image(tag, RegionImageFolder::personalDetails));
  return cell;
}

}  // namespace vantaline
