/*
 * Builds the dashboard's weight tile around one inner card and passes later calls on to it.
 * create() constructs the tile and then runs setUp, which puts the card of the chosen type in
 * weightView; setDelegate, reloadView and layoutSubviews afterwards learn which card they hold by
 * casting weightView. Only the standard card is wrapped in scroll_, so layout treats it apart from
 * the others. The empty-state panel defined first takes no part in the tile itself.
 */
#include "vitals/weight/DashboardWeightBaseView.h"

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "ui/ColorHelpers.h"
#include "ui/DashboardCard.h"
#include "ui/WQFonts.h"
#include "vitals/weight/DashboardWeightExtendedView.h"
#include "vitals/weight/DashboardWeightView.h"

namespace vantaline {

// The labels get token frames here and their real ones in layoutSubviews. The inner container
// instead follows the panel's size through its autoresizing mask.
WeightNoReadingView::WeightNoReadingView(platform::ui::Rect frame) : View(frame) {
  setBackgroundColor(platform::graphics::Color::whiteColor());
  weightNoReadingView = std::make_shared<platform::ui::View>(bounds());
  weightNoReadingView->setBackgroundColor(platform::graphics::Color::clear());
  weightNoReadingView->setAutoresizingMask(platform::ui::flexibleWidth |
                                           platform::ui::flexibleHeight);
  addSubview(weightNoReadingView);
  lblTitle = std::make_shared<platform::ui::Label>(platform::ui::Rect(0, 0, 10, 10));
  lblTitle->setFont(fontNamed("Lato-Bold", 18));
  lblDescription = std::make_shared<platform::ui::Label>(platform::ui::Rect(0, 0, 10, 10));
  lblDescription->setFont(WQFonts::latoRegular(15));
  for (auto* label : {lblTitle.get(), lblDescription.get()}) {
    label->setNumberOfLines(0);
    label->setTextColor(colorFromHexString("#0A1F44", 1));
  }
  weightNoReadingView->addSubview(lblTitle);
  weightNoReadingView->addSubview(lblDescription);
}

void WeightNoReadingView::layoutSubviews() {
  View::layoutSubviews();
  const double w = bounds().width();
  lblTitle->setFrame(platform::ui::Rect(0, 8, w, 48));
  // The title ends at y 56 and the description starts at 60. A panel 200 high leaves it 140; one
  // lower than 60 gives it 0 instead of a negative height.
  lblDescription->setFrame(platform::ui::Rect(0, 60, w, std::max(0.0, bounds().height() - 60)));
}

std::shared_ptr<DashboardWeightBaseView> DashboardWeightBaseView::create(
    platform::ui::Rect frame,
    std::optional<FeatureType> type) {
  auto view = std::make_shared<DashboardWeightBaseView>(frame);
  view->setUp(type.value_or(weightDashboardViewType()));
  return view;
}

// weightView starts as a plain view, so it is non-null even for a type that setUp has no card for,
// and the other methods can use it unchecked.
DashboardWeightBaseView::DashboardWeightBaseView(platform::ui::Rect frame)
    : View(frame), weightView(std::make_shared<platform::ui::View>(bounds())) {}

FeatureType DashboardWeightBaseView::weightDashboardViewType() {
  // selected() signs the user out and answers the defaults when the region gives no section.
  return RegionAppDisplaySettingsConfiguration::selected()->dashboardFeatures.weight;
}

// Runs once per tile: it adds a card and removes none.
void DashboardWeightBaseView::setUp(FeatureType type) {
  if (type == FeatureType::STANDARD)
    weightView = DashboardWeightView::create(bounds());
  else if (type == FeatureType::EXTENDED)
    weightView = DashboardWeightExtendedView::create(bounds());
  weightView->setTranslatesAutoresizingMaskIntoConstraints(false);
  if (type == FeatureType::STANDARD) {
    scroll_ = std::make_shared<platform::ui::ScrollView>(bounds());
    scroll_->addSubview(weightView);
    addSubview(scroll_);
  } else {
    addSubview(weightView);
  }
  setNeedsLayout();
}

// Both casts give null for a null screen or one without the matching interface, and the card then
// keeps the delegate it had.
void DashboardWeightBaseView::setDelegate(
    const std::shared_ptr<platform::ui::ViewController>& screen) {
  const auto standard = std::dynamic_pointer_cast<DashboardWeightViewDelegate>(screen);
  const auto extended = std::dynamic_pointer_cast<DashboardWeightExtendedViewDelegate>(screen);
  if (auto card = std::dynamic_pointer_cast<DashboardWeightView>(weightView); card && standard)
    card->delegate = standard;
  else if (auto wide = std::dynamic_pointer_cast<DashboardWeightExtendedView>(weightView);
           wide && extended)
    wide->delegate = extended;
}

// The extended card requests its own layout in its reloadView, so only the standard branch does it
// here.
void DashboardWeightBaseView::reloadView(bool, bool isManual) {
  if (auto card = std::dynamic_pointer_cast<DashboardWeightView>(weightView)) {
    card->reloadView();
    setNeedsLayout();  // the panel's height follows the layout the readings ask for
  } else if (auto wide = std::dynamic_pointer_cast<DashboardWeightExtendedView>(weightView))
    wide->reloadView(false, isManual);
}

void DashboardWeightBaseView::layoutSubviews() {
  View::layoutSubviews();
  // The card fills the tile edge to edge (leading, trailing, top and bottom margins at 0); a
  // standard card taller than the tile on a phone in portrait scrolls inside it.
  auto card = std::dynamic_pointer_cast<DashboardWeightView>(weightView);
  if (!card || !scroll_) {
    weightView->setFrame(bounds());
    return;
  }
  const platform::ui::Rect b = bounds();
  scroll_->setFrame(b);
  // One height serves the card's frame and the scroll's content size, so scrolling ends exactly at
  // the card's bottom.
  const double height = dashboardcard::scrollingContentHeight(b.height(), card->designHeight());
  card->setFrame(platform::ui::Rect(0, 0, b.width(), height));
  scroll_->setContentSize({b.width(), height});
}

}  // namespace vantaline
