/*
 * Builds the card and keeps it in step with the stored cardiograms. The container creates the card
 * when its scene wakes, registers the cells and refreshes it; refresh() decides whether the button
 * shows, puts the latest reading into the view model and queues a table reload, after which the
 * table asks back for the row's height and cell. Those callbacks query the store themselves to
 * choose between data cell and placeholder. A tap on the button does not open the partner app here
 * but posts a notification.
 */
#include "ecg/cardiogram/CardiogramDashboardView.h"

#include "analytics/WQAnalytics.h"
#include "base/NotificationExtensions.h"
#include "ecg/cardiogram/CardiogramCells.h"
#include "ecg/cardiogram/SivaroManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "ui/ColorHelpers.h"
#include "ui/DateHelpers.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace cardiogramcard {

constexpr const char* kRecordAction = "SIVARO_TAKE_CARDIOGRAM_RECORDING_ACTION";
constexpr const char* kMenuScreen = "MENU_SIVARO_SCREEN";
constexpr const char* kDashboardScreen = "DASHBOARD_SIVARO_SCREEN";
constexpr const char* kPartnerScheme = "sivaro://";

}  // namespace cardiogramcard

bool isCardiogramNetworkReachable() {
  auto monitor = platform::net::NetworkReachabilityManager::create();
  return monitor && monitor->isReachable();
}

bool isCardiogramDashboardEnabled() {
  return RegionAppDisplaySettingsConfiguration::selected()->dashboardFeatures.cardiogramShown;
}

// Nothing is kept between calls: each one opens the database and queries it, so refresh() and the
// table callbacks see a newly stored cardiogram without being told.
std::optional<Cardiogram> latestStoredCardiogram() {
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(
        platform::LogLevel::Error, "CardiogramDashboard",
        "The database could not be opened: " + database.error().localizedDescription());
    return std::nullopt;
  }
  return Cardiogram::latest(**database);
}

// Creating a view model already queries the store, so each holder starts with a snapshot of its
// own. Later cardiograms do not reach it by themselves; for the card, refresh() renews
// latestReading.
CardiogramDashboardViewModel::CardiogramDashboardViewModel()
    : readingStartDate(startOfDay(platform::Clock::now())),
      readingEndDate(platform::Clock::now()),
      latestReading(latestStoredCardiogram()),
      todaysCardiogram(CardiogramDataManager::shared().todaysCardiogram()) {}

// --- The card

std::shared_ptr<CardiogramDashboardView> CardiogramDashboardView::create(platform::ui::Rect frame) {
  // buildContent() calls shared_from_this(), which throws until a shared_ptr owns the object, so
  // it cannot run in the constructor. A card made by the constructor alone has no content.
  auto view = std::make_shared<CardiogramDashboardView>(frame);
  view->buildContent();
  return view;
}

CardiogramDashboardView::CardiogramDashboardView(platform::ui::Rect frame) : View(frame) {}

void CardiogramDashboardView::buildContent() {
  using platform::ui::LayoutAttribute;
  const auto size = bounds().size;
  cardiogramTableView =
      std::make_shared<platform::ui::TableView>(platform::ui::Rect(0, 0, size.width, size.height));
  cardiogramTableView->separatorColor = platform::graphics::Color::clear();
  addSubview(cardiogramTableView);
  bottomView = std::make_shared<platform::ui::View>();
  addSubview(bottomView);
  recordingBtn = std::make_shared<platform::ui::Button>();
  recordingBtn->setBackgroundColor(colorFromHexString("#0168B5", 1));
  bottomView->addSubview(recordingBtn);
  recordBtnTitleLabel = std::make_shared<platform::ui::Label>();
  recordBtnTitleLabel->setFont(WQFonts::latoBold18());
  recordBtnTitleLabel->setTextColor(platform::graphics::Color::whiteColor());
  recordBtnTitleLabel->setTextAlignment(platform::ui::TextAlignment::center);
  bottomView->addSubview(recordBtnTitleLabel);
  // The handler holds the card weakly: the card owns the button, and a strong pointer in the
  // button's handler would keep both alive.
  std::weak_ptr<CardiogramDashboardView> weak =
      std::static_pointer_cast<CardiogramDashboardView>(shared_from_this());
  recordingBtn->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->recordBtnAction();
      },
      "recordBtnAction:");
  // layoutSubviews() reads the constants of these two to place the button, and refresh() sets both
  // to 0 when it hides the button.
  floatingButtonHeightConstraint = platform::ui::LayoutConstraint::constant(
      bottomView, LayoutAttribute::height, floatingButtonHeight);
  floatingButtonBottomConstraint = platform::ui::LayoutConstraint::create(
      shared_from_this(), LayoutAttribute::bottom, platform::ui::LayoutRelation::equal, bottomView,
      LayoutAttribute::bottom, 1, floatingButtonBottom);
  // The two lists are alternatives for the title label: refresh() activates the bottom constraints
  // while the button shows and the zero-height ones while it is hidden.
  for (int i = 0; i < 2; ++i) {
    bottomButtonLabelsHeightConstraints.push_back(
        platform::ui::LayoutConstraint::constant(recordBtnTitleLabel, LayoutAttribute::height, 0));
    bottomButtonLabelsBottomConstraints.push_back(platform::ui::LayoutConstraint::create(
        bottomView, LayoutAttribute::bottom, platform::ui::LayoutRelation::equal,
        recordBtnTitleLabel, LayoutAttribute::bottom, 1, 0));
  }
}

void CardiogramDashboardView::layoutSubviews() {
  View::layoutSubviews();
  if (!cardiogramTableView || !bottomView)
    return;
  const auto size = bounds().size;
  const double buttonHeight = floatingButtonHeightConstraint->constant();
  const double buttonBottom = floatingButtonBottomConstraint->constant();
  // In a card 600 high the button starts at 600 - 30 - 44 = 526 and the table ends at 516, 10
  // above it. With the button hidden the table takes all 600. In a very low card the table height
  // would turn negative, hence the floor of 0 below.
  const double buttonTop = size.height - buttonBottom - buttonHeight;
  bottomView->setFrame(platform::ui::Rect(20, buttonTop, size.width - 40, buttonHeight));
  recordingBtn->setFrame(platform::ui::Rect(0, 0, size.width - 40, buttonHeight));
  recordBtnTitleLabel->setFrame(platform::ui::Rect(0, 0, size.width - 40, buttonHeight));
  const double tableHeight = bottomView->isHidden() ? size.height : buttonTop - 10;
  cardiogramTableView->setFrame(platform::ui::Rect(0, 0, size.width, std::max(0.0, tableHeight)));
}

void CardiogramDashboardView::registerCells() {
  cardiogramTableView->registerCell(dataCellIdentifier,
                                    [] { return CardiogramDataCell::create(); });
  cardiogramTableView->registerCell(noReadingCellIdentifier,
                                    [] { return CardiogramNoReadingCell::create(); });
  auto me = std::static_pointer_cast<CardiogramDashboardView>(shared_from_this());
  cardiogramTableView->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(me));
  cardiogramTableView->setDataSource(
      std::static_pointer_cast<platform::ui::TableViewDataSource>(me));
}

void CardiogramDashboardView::refresh() {
  if (!bottomView)
    return;
  // A stored reading keeps the button on offer even while a new recording is being processed.
  // Without one, the button is hidden during processing and shown otherwise, next to the
  // placeholder.
  if (latestStoredCardiogram()) {
    bottomView->setHidden(false);
    floatingButtonHeightConstraint->setConstant(floatingButtonHeight);
    floatingButtonBottomConstraint->setConstant(floatingButtonBottom);
  } else {
    bottomView->setHidden(SivaroManager::shared().cardioRecordingIsInProgress);
    const bool hidden = bottomView->isHidden();
    floatingButtonHeightConstraint->setConstant(hidden ? 0 : floatingButtonHeight);
    floatingButtonBottomConstraint->setConstant(hidden ? 0 : floatingButtonBottom);
  }
  const bool hidden = bottomView->isHidden();
  for (size_t i = 0; i < 2; ++i) {
    if (i < bottomButtonLabelsBottomConstraints.size())
      bottomButtonLabelsBottomConstraints[i]->setActive(!hidden);
    if (i < bottomButtonLabelsHeightConstraints.size())
      bottomButtonLabelsHeightConstraints[i]->setActive(hidden);
  }
  // The layout is finished before the reload because the placeholder row takes its height from the
  // table's frame, which depends on whether the button is hidden.
  setNeedsLayout();
  layoutIfNeeded();
  recordBtnTitleLabel->setText(localized("sivaro_take_a_new_cardiogram_recording"));
  // Set before the reload is queued, since cellForRowAt() fills the data cell from it. The queued
  // block holds the table weakly, so it does nothing if the table is gone by then.
  cardiogramDashboardViewModel.latestReading = latestStoredCardiogram();
  std::weak_ptr<platform::ui::TableView> table = cardiogramTableView;
  platform::DispatchQueue::main()->async([table] {
    if (auto shown = table.lock())
      shown->reloadData();
  });
}

double CardiogramDashboardView::heightForRowAt(platform::ui::TableView& table,
                                               platform::ui::IndexPath) {
  return latestStoredCardiogram() ? CardiogramDataCell::cellHeight : table.frame().size.height;
}

std::shared_ptr<platform::ui::TableViewCell> CardiogramDashboardView::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  // The store decides which cell is shown, but the content comes from the view model. If no data
  // cell can be had, the placeholder is tried, and failing that a plain cell, so the table gets a
  // cell in each case.
  if (latestStoredCardiogram()) {
    auto cell = std::dynamic_pointer_cast<CardiogramDataCell>(
        table.dequeueReusableCell(dataCellIdentifier, indexPath));
    if (cell) {
      cell->configure(cardiogramDashboardViewModel.latestReading);
      return cell;
    }
  }
  auto cell = std::dynamic_pointer_cast<CardiogramNoReadingCell>(
      table.dequeueReusableCell(noReadingCellIdentifier, indexPath));
  if (!cell)
    return std::make_shared<platform::ui::TableViewCell>();
  cell->noReadingStatusLabel->setText(
      localized(SivaroManager::shared().cardioRecordingIsInProgress
                    ? "sivaro_your_reading_is_being_processed_message"
                    : "cardiogram_no_reading_text"));
  return cell;
}

// Where the region has no cardiogram, the tap is tracked and nothing else happens. Where the
// partner app cannot be opened, the tap is dropped untracked. Otherwise the notification is posted
// with or without a network; reachability decides only whether the tap is tracked.
void CardiogramDashboardView::recordBtnAction() {
  const std::string screen = cardiogramDashboardViewModel.isFromSivaroMenuOption
                                 ? cardiogramcard::kMenuScreen
                                 : cardiogramcard::kDashboardScreen;
  if (!RegionAppDisplaySettingsConfiguration::selected()->isCardiogramAvailable) {
    WQAnalytics::shared().trackAction(cardiogramcard::kRecordAction, screen, {});
    return;
  }
  if (!platform::ui::Application::shared().canOpenURL(cardiogramcard::kPartnerScheme))
    return;
  if (isCardiogramNetworkReachable())
    WQAnalytics::shared().trackAction(cardiogramcard::kRecordAction, screen, {});
  platform::NotificationCenter::defaultCenter().post(notificationname::takeCardiogramReading());
}

// --- The container

void CardiogramDashboardBaseView::awakeFromNib() {
  View::awakeFromNib();
  // A card already loaded is kept, so waking twice adds no second one.
  if (cardiogramView || !isCardiogramDashboardEnabled())
    return;
  auto card = CardiogramDashboardView::create(bounds());
  card->setFrame(bounds());
  addSubview(card);
  cardiogramView = card;
  card->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  setUserInteractionEnabled(true);
  // The cells come first because refresh() queues a reload that dequeues them by identifier. The
  // second refresh() lays the card out and queues a reload again once the edge pins are in force.
  card->registerCells();
  card->refresh();
  pinContentView();
  card->refresh();
}

// The cast also answers null when cardiogramView holds some other kind of view.
std::shared_ptr<CardiogramDashboardView> CardiogramDashboardBaseView::dashboardView() const {
  return std::dynamic_pointer_cast<CardiogramDashboardView>(cardiogramView);
}

void CardiogramDashboardBaseView::pinContentView() {
  if (!cardiogramView)
    return;
  using platform::ui::LayoutAttribute;
  // With translation left on, the autoresizing mask would yield constraints of its own that can
  // conflict with the four pins. The card must already be a subview, as constraints between two
  // views need a common ancestor.
  cardiogramView->setTranslatesAutoresizingMaskIntoConstraints(false);
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> pins;
  for (auto attribute : {LayoutAttribute::leading, LayoutAttribute::trailing,
                         LayoutAttribute::bottom, LayoutAttribute::top})
    pins.push_back(platform::ui::LayoutConstraint::create(cardiogramView, attribute,
                                                          platform::ui::LayoutRelation::equal,
                                                          shared_from_this(), attribute, 1, 0));
  platform::ui::LayoutConstraint::activate(pins);
}

}  // namespace vantaline
