/*
 * Shows the insight cards as a horizontally paged collection, with a page control, a disclaimer
 * and, when presented, a button that closes the screen. viewDidLoad builds the views and then
 * follows viewModel->viewType: a presented screen always fetches, a pushed one only when nothing
 * was fetched today and the network is reachable. A reload after the fetch makes the collection
 * ask for its count, taken from viewModel->cellModels, and for its cards, whose content comes from
 * InsightManager. The page in view is kept in both pageControl and viewModel->selectedIndex, and
 * layout uses the former to hold the page through a change of width.
 */
#include "insights/InsightsViewController.h"

#include <algorithm>
#include <cmath>

#include "insights/InsightCollectionViewCell.h"
#include "insights/InsightManager.h"
#include "network/ErrorCodeTable.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/TextCase.h"
#include "platform/graphics/Color.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"
#include "ui/RegionImageFolder.h"
#include "ui/ShellServices.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace insightsscreen {

// Registration and dequeuing must use the same identifier, so both take it from here.
constexpr const char* kCellIdentifier = "InsightCollectionViewCell";
constexpr const char* kBackground = "#0168B5";
constexpr double kDefaultMargin = 20;
constexpr double kPadWidthFraction = 0.67;
constexpr double kTitleImageHeight = 56;
constexpr double kPageControlHeight = 24;
constexpr double kDisclaimerHeight = 54;

// Asks a new monitor on each call, so no earlier state is reused. A monitor that cannot be created
// counts as offline.
bool isReachable() {
  auto monitor = platform::net::NetworkReachabilityManager::create();
  return monitor && monitor->isReachable();
}

// Only web addresses leave the app: a card's markup comes from the service, and a script or
// app-scheme link must not run from a tap.
bool isWebAddress(const std::string& address) {
  const std::string lower = platform::lowercased(address);
  return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

std::string noInternetText() {
  const auto table = loadErrorCodeTable();
  const auto key = table.find("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER");
  // A table without this key gives an empty text, not a failure.
  return key == table.end() ? "" : localized(key->second);
}

}  // namespace insightsscreen

// The order matters: buildViews creates the labels, button and collection that the later lines
// dereference, and the set-up comes last because it changes the button and may start a fetch. The
// view model's viewType must be set before this runs.
void InsightsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitle(localized("insight_label"));
  buildViews();
  view()->setBackgroundColor(colorFromHexString(insightsscreen::kBackground, 1));
  consultDoctorDisclaimerLabel->setText(localized("consult_doctor_disclaimer_label_text"));
  titleImageView->setImage(
      themedviews::regionOrAppImage("DailyReportTitleImage", RegionImageFolder::dailyReport));
  setNavigationBarColored(true);
  if (viewModel->viewType == InsightsViewType::present)
    setUpPresented();
  else
    setUpPushed();
}

void InsightsViewController::buildViews() {
  auto root = view();
  titleImageView = std::make_shared<platform::ui::ImageView>();
  titleImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);

  auto layout = std::make_shared<platform::ui::CollectionViewFlowLayout>();
  // Horizontal scrolling, zero spacing and cells as large as the collection make each page exactly
  // one card. Any spacing would add up from card to card and spoil the page number worked out from
  // the offset.
  layout->scrollDirection = platform::ui::ScrollDirection::horizontal;
  layout->minimumLineSpacing = 0;
  layout->minimumInteritemSpacing = 0;
  insightsCollectionView = std::make_shared<platform::ui::CollectionView>(root->bounds(), layout);
  insightsCollectionView->setBackgroundColor(platform::graphics::Color::clear());
  insightsCollectionView->isPagingEnabled = true;
  insightsCollectionView->showsHorizontalScrollIndicator = false;
  insightsCollectionView->registerCell(insightsscreen::kCellIdentifier, [] {
    return std::make_shared<InsightCollectionViewCell>();
  });

  pageControl = std::make_shared<platform::ui::PageControl>();
  // The dots only report the page; with touches off, a tap on them cannot move them away from the
  // card in view.
  pageControl->setUserInteractionEnabled(false);

  consultDoctorDisclaimerLabel = std::make_shared<platform::ui::Label>();
  consultDoctorDisclaimerLabel->setFont(fontNamed("Lato-Regular", 13));
  consultDoctorDisclaimerLabel->setTextColor(platform::graphics::Color::whiteColor());
  consultDoctorDisclaimerLabel->setTextAlignment(platform::ui::TextAlignment::center);
  consultDoctorDisclaimerLabel->setNumberOfLines(3);

  gotItButton = std::make_shared<platform::ui::Button>();
  // Laid out 40 pt high; it takes touches 44 pt high.
  gotItButton->minimumTouchSize = {44, 44};
  gotItButton->setTitle(localized("daily_report_action_got_it"));
  gotItButton->setTitleColor(colorFromHexString(insightsscreen::kBackground, 1));
  gotItButton->titleLabel()->setFont(fontNamed("Lato-Bold", 16));
  gotItButton->setBackgroundColor(platform::graphics::Color::whiteColor());
  gotItButton->layer()->cornerRadius = 4;
  // The button belongs to this screen, so its action holds the screen weakly; a strong hold would
  // keep both alive for good.
  onButtonTap(*gotItButton, weakOf(*this), &InsightsViewController::gotItAction);

  for (const auto& part : std::initializer_list<std::shared_ptr<platform::ui::View>>{
           titleImageView, insightsCollectionView, pageControl, consultDoctorDisclaimerLabel,
           gotItButton})
    root->addSubview(part);
  const auto self = sharedOf(*this);
  insightsCollectionView->setDataSource(
      std::static_pointer_cast<platform::ui::CollectionViewDataSource>(self));
  insightsCollectionView->setDelegate(
      std::static_pointer_cast<platform::ui::CollectionViewDelegate>(self));
}

// Fetches without asking for reachability first; a failure arrives in the response and is shown as
// an alert.
void InsightsViewController::setUpPresented() {
  gotItButton->setHidden(false);
  gotItButtonHeight = gotItButtonShownHeight;
  showLoading();
  // The answer may come after the screen has closed. The weak pointer lets the screen go
  // meanwhile, and the callback then does nothing.
  std::weak_ptr<InsightsViewController> weak = sharedOf(*this);
  viewModel->fetchInsights([weak](const platform::Dictionary& response) {
    auto self = weak.lock();
    if (!self)
      return;
    // The overlay goes before the outcome is looked at, so a failed fetch does not leave the
    // screen covered.
    platform::ui::ActivityIndicatorOverlay::hide(self->view());
    if (auto failure = localizedServiceErrorMessage(response))
      self->showAlert(*failure);
    else
      self->insightsCollectionView->reloadData();
  });
}

// Three cases: offline with nothing fetched today shows the refresh alert, fetched today keeps
// what the view model holds, and anything else fetches. The back button is the way out here, as
// the other button is hidden.
void InsightsViewController::setUpPushed() {
  setBackButton(platform::graphics::Color::whiteColor());
  gotItButton->setHidden(true);
  // Hiding the button does not free its space; the zero height does, since layout works from this
  // value and also drops the gap above the button.
  gotItButtonHeight = 0;
  gotItButton->setTitle(localized("daily_report_action_got_it"));
  const bool fetchedToday = InsightsViewModel::isInsightsFetchedToday();
  if (!insightsscreen::isReachable() && !fetchedToday) {
    showRefreshAlert();
    return;
  }
  if (fetchedToday)
    return;
  showLoading();
  std::weak_ptr<InsightsViewController> weak = sharedOf(*this);
  // The response is not examined: whatever the outcome, the cards are reloaded from what is there.
  viewModel->fetchInsights([weak](const platform::Dictionary&) {
    auto self = weak.lock();
    if (!self)
      return;
    platform::ui::ActivityIndicatorOverlay::hide(self->view());
    self->insightsCollectionView->reloadData();
  });
}

// Covers this screen's view. The callback of each fetch must hide the overlay from the same view.
void InsightsViewController::showLoading() {
  auto overlay = platform::ui::ActivityIndicatorOverlay::show(view());
  overlay->setBackgroundColor(colorFromHexString("#21223A", 0.7));
}

void InsightsViewController::showRefreshAlert() {
  auto alert = CustomAlertView::create();
  alert->configure(localized("refresh_insight_message"), localized("def_ok"), "",
                   CustomAlertButtons::positiveOnly, std::nullopt, std::nullopt, "", false);
  // Set before the alert is shown, because the configuration is handed over in that call; the
  // alert then rotates only if this screen does.
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void InsightsViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Repeated from viewDidLoad, which runs once per loaded view, while viewWillDisappear configures
  // the bar anew each time the screen leaves.
  setNavigationBarColored(true);
}

void InsightsViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // The index may come from outside and the cards may not be there yet. With no models even index
  // 0 is turned away, so the collection is never sent to an item that does not exist.
  if (viewModel->selectedIndex < 0 ||
      viewModel->selectedIndex >= static_cast<int>(viewModel->cellModels.size()))
    return;
  insightsCollectionView->scrollToItem({0, viewModel->selectedIndex}, true);
  pageControl->setCurrentPage(viewModel->selectedIndex);
}

void InsightsViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  configureNavigationBarAppearance();
}

// Places the title and cards from the top and the rest from the bottom up; the cards take what
// remains. With a height of 667, a top inset of 64, no bottom inset and a 40-point button, the
// button starts at 611, the disclaimer at 541, the dots at 517 and the cards at 144, which leaves
// the cards 373 points.
void InsightsViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  using namespace insightsscreen;
  const auto bounds = view()->bounds();
  const double margin = padHorizontalMargin(kPadWidthFraction, kDefaultMargin);
  const double width = std::max(0.0, bounds.width() - 2 * margin);
  const double bottomInset = view()->safeAreaInsets().bottom;
  const double top = view()->safeAreaInsets().top + 16;
  titleImageView->setFrame(platform::ui::Rect(margin, top, width, kTitleImageHeight));
  const double buttonGap = gotItButtonHeight > 0 ? 16 : 0;
  const double buttonY = bounds.height() - bottomInset - 16 - gotItButtonHeight;
  gotItButton->setFrame(platform::ui::Rect(margin, buttonY, width, gotItButtonHeight));
  const double disclaimerY = buttonY - buttonGap - kDisclaimerHeight;
  consultDoctorDisclaimerLabel->setFrame(
      platform::ui::Rect(margin, disclaimerY, width, kDisclaimerHeight));
  const double pageY = disclaimerY - kPageControlHeight;
  pageControl->setFrame(platform::ui::Rect(margin, pageY, width, kPageControlHeight));
  const double cardsY = top + kTitleImageHeight + 8;
  insightsCollectionView->setFrame(
      platform::ui::Rect(margin, cardsY, width, std::max(0.0, pageY - cardsY)));
  // The cell size follows the collection's bounds, so the old layout is dropped after the frame
  // changes and laid out again before the scroll below relies on it.
  insightsCollectionView->collectionViewLayout()->invalidateLayout();
  insightsCollectionView->layoutIfNeeded();
  // A new width (a rotation): the page shown stays the one in view.
  if (width != laidOutWidth_) {
    // Stored before the scroll and reload, so a layout pass that they cause finds the width
    // unchanged and does not repeat them.
    laidOutWidth_ = width;
    // The page comes from the dots, not from the scroll offset, which was measured in pages of the
    // old width.
    const int page = pageControl->currentPage();
    if (page < insightsCollectionView->numberOfItemsInSection(0)) {
      insightsCollectionView->scrollToItem({0, page}, false);
      insightsCollectionView->reloadData();
    }
  }
}

void InsightsViewController::gotItAction() {
  if (viewModel->viewType == InsightsViewType::present) {
    dismiss(true);
    return;
  }
  // Without a navigation controller the tap does nothing.
  if (auto* navigation = navigationController())
    navigation->popViewController(true);
}

// Reachability is checked first, so offline even a link without an address gets the alert. Online,
// a missing or non-web address is ignored silently.
void InsightsViewController::openLink(const std::optional<std::string>& address) {
  if (!insightsscreen::isReachable()) {
    showAlert(insightsscreen::noInternetText());
    return;
  }
  if (address && insightsscreen::isWebAddress(*address))
    openExternalURL(*address);
}

// Also brings the dots up to date, so every reload that asks for the count corrects them. A single
// card shows no dots.
int InsightsViewController::numberOfItemsInSection(platform::ui::CollectionView&, int) {
  const int count = static_cast<int>(viewModel->cellModels.size());
  pageControl->setNumberOfPages(count);
  pageControl->setHidden(count < 2);
  return count;
}

std::shared_ptr<platform::ui::CollectionViewCell> InsightsViewController::cellForItemAt(
    platform::ui::CollectionView& collectionView,
    platform::ui::IndexPath indexPath) {
  auto dequeued = collectionView.dequeueReusableCell(insightsscreen::kCellIdentifier, indexPath);
  auto cell = std::dynamic_pointer_cast<InsightCollectionViewCell>(dequeued);
  if (!cell)
    throw platform::Exception("NSInternalInconsistencyException",
                              "InsightsViewController: the card is not an insight card");
  // In an EU region each card shows the insight at activityInsightIndex, whatever its own
  // position; elsewhere card 2 shows insight 2.
  const int position =
      InsightsViewModel::isEURegion() ? viewModel->activityInsightIndex : indexPath.item();
  auto insight = InsightManager::shared().insight(position);
  // A position without an insight still needs a cell, so the card is returned unconfigured.
  if (!insight)
    return cell;
  cell->configure(InsightCellViewModel(*insight));
  // The screen holds the collection and the collection its cards, so a strong pointer in this
  // closure would close a cycle.
  std::weak_ptr<InsightsViewController> weak = sharedOf(*this);
  cell->openInsights = [weak](const std::optional<std::string>& address) {
    if (auto self = weak.lock())
      self->openLink(address);
  };
  return cell;
}

platform::ui::Size InsightsViewController::sizeForItemAt(
    platform::ui::CollectionView& collectionView,
    platform::ui::IndexPath) {
  return collectionView.bounds().size;
}

void InsightsViewController::scrollViewDidEndDecelerating(platform::ui::ScrollView& scrollView) {
  // Both values lose their fractions before the division: for pages 251.25 wide, the third page's
  // offset of 502.5 gives 502 / 251 = 2.
  const auto width = static_cast<int64_t>(scrollView.bounds().width());
  const auto offset = static_cast<int64_t>(scrollView.contentOffset().x);
  // No width yet: the first page rather than a division by zero.
  const int page = width > 0 ? static_cast<int>(offset / width) : 0;
  pageControl->setCurrentPage(page);
  // viewDidAppear scrolls to this index, so the user returns to the card last swiped to.
  viewModel->selectedIndex = page;
}

}  // namespace vantaline
