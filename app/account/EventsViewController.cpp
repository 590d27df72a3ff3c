/*
 * Loads the stored events into a view model grouped by day and serves a table from it, with one
 * section per day. Each appearance starts a delayed load that replaces the model and, one
 * main-queue turn later, refreshes the views. Deleting runs from the swipe button through a
 * confirmation pop-up to a database write; only after that write succeeds do the list and the
 * synchronisation follow. The table callbacks, the empty state and the deletion share the one
 * optional model, which has no value before the first load.
 */
#include "account/EventsViewController.h"

#include "account/ProfileEventsListTableViewCell.h"
#include "analytics/WQAnalytics.h"
#include "base/AppLanguage.h"
#include "history/ReadingList.h"
#include "platform/app/DeviceOrientation.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Screen.h"
#include "sync/SynchronizationManager.h"
#include "ui/ColorHelpers.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

// Outlets are registered by name and may stay null, which is why the code below tests each view
// before using it.
EventsViewController::EventsViewController() {
  declareOutlet("noEventsView", noEventsView);
  declareOutlet("eventsTableView", eventsTableView);
  declareOutlet("eventsInfoLabel", eventsInfoLabel);
  declareOutlet("noEventsDescriptionLabel", noEventsDescriptionLabel);
}

void EventsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = std::static_pointer_cast<EventsViewController>(shared_from_this());
  if (eventsTableView) {
    eventsTableView->registerCell(eventsListCellIdentifier, [] {
      return std::make_shared<ProfileEventsListTableViewCell>();
    });
    // The table gets weak references, as the controller holds the table and strong ones back would
    // form a cycle.
    eventsTableView->setDataSource(std::weak_ptr<platform::ui::TableViewDataSource>(self));
    eventsTableView->setDelegate(std::weak_ptr<platform::ui::TableViewDelegate>(self));
  }
  // Everything starts hidden, so neither the empty state nor an empty table shows before the first
  // load has decided between them in updateEmptyState. The casts give the list elements one common
  // type.
  for (const std::shared_ptr<platform::ui::View>& view :
       {noEventsView, std::static_pointer_cast<platform::ui::View>(eventsTableView),
        std::static_pointer_cast<platform::ui::View>(eventsInfoLabel)})
    if (view)
      view->setHidden(true);
  setTitle(localized("def_events"));
  setBackButton(colorFromHexString("#7D94AB", 1));
  if (eventsInfoLabel)
    eventsInfoLabel->setText(localized("event_record_message"));
}

void EventsViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // Shown before the delay begins, so the wait is covered too; the turn queued by loadData takes
  // it down. As this happens on each appearance, returning to the screen reads the events again.
  startLoadingIndicator();
  std::weak_ptr<EventsViewController> weak =
      std::static_pointer_cast<EventsViewController>(shared_from_this());
  platform::DispatchQueue::main()->asyncAfter(kLoadDelay, [weak] {
    if (auto self = weak.lock())
      self->loadData();
  });
}

bool EventsViewController::shouldAutorotate() {
  return platform::ui::Screen::main().userInterfaceIdiom() !=
         platform::ui::UserInterfaceIdiom::phone;
}

void EventsViewController::viewWillTransition(platform::ui::Size size,
                                              platform::ui::TransitionCoordinator& coordinator) {
  BaseViewController::viewWillTransition(size, coordinator);
  // Row heights depend on the table's width and the headers on the device orientation, so both
  // have to be asked for again.
  if (eventsTableView)
    eventsTableView->reloadData();
}

// Replaces the model at once and refreshes the views in a later main-queue turn. A database that
// does not open and a query that fails both give an empty list, so the screen ends in its empty
// state and the indicator still goes away.
void EventsViewController::loadData() {
  std::vector<Record> records;
  if (auto database = platform::db::Database::open())
    records = Record::visibleRecords(false, **database).value_or(std::vector<Record>());
  else
    platform::Log::write(platform::LogLevel::Error, "Events",
                         "Events not read: " + database.error().description());
  // Builds a new model instead of merging into the old one, so rows and sections come from this
  // read alone. Between here and the queued reload, table callbacks already answer from the new
  // model.
  eventViewModel.emplace(records);
  std::weak_ptr<EventsViewController> weak =
      std::static_pointer_cast<EventsViewController>(shared_from_this());
  platform::DispatchQueue::main()->async([weak] {
    auto self = weak.lock();
    if (!self)
      return;
    platform::ui::ActivityIndicatorOverlay::hide(self->view());
    self->updateEmptyState();
    if (self->eventsTableView)
      self->eventsTableView->reloadData();
  });
}

void EventsViewController::updateEmptyState() {
  // Events without a start time are in no section: a list of only those shows the empty state.
  const bool empty = !eventViewModel || eventViewModel->sectionDates().empty();
  if (noEventsView)
    noEventsView->setHidden(!empty);
  if (eventsTableView)
    eventsTableView->setHidden(empty);
  if (eventsInfoLabel)
    eventsInfoLabel->setHidden(empty);
  if (noEventsDescriptionLabel)
    noEventsDescriptionLabel->setText(localized("event_record_description_message"));
}

// True on a phone in any orientation and on a pad held upright. A pad that reports any other
// orientation, including one that is neither portrait nor landscape, gets the regular layout.
bool EventsViewController::isCompactLayout() {
  const auto idiom = platform::ui::Screen::main().userInterfaceIdiom();
  if (idiom == platform::ui::UserInterfaceIdiom::phone)
    return true;
  const auto orientation = platform::DeviceOrientationSensor::orientation();
  return idiom == platform::ui::UserInterfaceIdiom::pad &&
         (orientation == platform::DeviceOrientation::portrait ||
          orientation == platform::DeviceOrientation::portraitUpsideDown);
}

int EventsViewController::numberOfSections(platform::ui::TableView&) {
  return eventViewModel ? static_cast<int>(eventViewModel->sectionDates().size()) : 0;
}

int EventsViewController::numberOfRowsInSection(platform::ui::TableView&, int section) {
  return eventViewModel ? eventViewModel->numberOfRows(section) : 0;
}

std::shared_ptr<platform::ui::TableViewCell> EventsViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  // The dequeue is skipped without a model, and the cast gives null for a cell of another class;
  // both cases end in the plain cell below.
  auto cell = eventViewModel ? std::dynamic_pointer_cast<ProfileEventsListTableViewCell>(
                                   table.dequeueReusableCell(eventsListCellIdentifier, indexPath))
                             : nullptr;
  if (!cell)
    return std::make_shared<platform::ui::TableViewCell>();
  auto self = std::static_pointer_cast<EventsViewController>(shared_from_this());
  cell->setSwipeDelegate(std::weak_ptr<platform::ui::SwipeTableViewCellDelegate>(self));
  // Cells are reused, so buttons from an earlier row must go first; otherwise each reuse would add
  // one more delete button, the old one still bound to another event.
  cell->removeRightButtons();
  auto model = eventViewModel->cellViewModel(indexPath);
  std::weak_ptr<EventsViewController> weak = self;
  // Captures the row's model rather than its index path: an index could point to another event
  // once rows have been removed or reloaded.
  addDeleteSwipeButton(*cell, [weak, model](platform::ui::SwipeTableViewCell&) {
    if (auto screen = weak.lock())
      screen->deleteTapped(model);
    return true;
  });
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  // Set before configure(), which fills the cell for the row now shown; a reused cell still
  // carries the previous row's model until then.
  cell->viewModel = model;
  cell->configure();
  // A changed note can change the row's height, so the whole table is reloaded and heightForRowAt
  // measures again.
  cell->updateNoteActionBlock = [weak] {
    if (auto screen = weak.lock(); screen && screen->eventsTableView)
      screen->eventsTableView->reloadData();
  };
  return cell;
}

double EventsViewController::heightForRowAt(platform::ui::TableView& table,
                                            platform::ui::IndexPath indexPath) {
  const double width = table.bounds().size.width;
  // Without a model, or for a row past the section's end, the height is that of a row with an
  // empty note, and cellViewModel is not asked for a row that does not exist.
  if (!eventViewModel || indexPath.row >= eventViewModel->numberOfRows(indexPath.section))
    return ProfileEventsListTableViewCell::rowHeight("", width);
  return ProfileEventsListTableViewCell::rowHeight(
      eventViewModel->cellViewModel(indexPath)->notesText, width);
}

std::shared_ptr<platform::ui::View> EventsViewController::viewForHeaderInSection(
    platform::ui::TableView& table,
    int section) {
  if (!eventViewModel) {
    auto empty = std::make_shared<platform::ui::View>(platform::ui::Rect());
    empty->setBackgroundColor(platform::graphics::Color::clear());
    return empty;
  }
  const bool compact = isCompactLayout();
  // The height has to match heightForHeaderInSection; both take it from isCompactLayout and the
  // same two constants, so a change to one belongs in the other.
  auto header = std::make_shared<platform::ui::View>(platform::ui::Rect(
      0, 0, table.bounds().size.width, compact ? kCompactHeaderHeight : kRegularHeaderHeight));
  header->setBackgroundColor(colorFromHexString("#ffffff", 1));
  // The label is 20 high and starts lower in the regular layout: it spans 10 to 30 in the compact
  // header and 25 to 45 in the regular one.
  auto label = std::make_shared<platform::ui::Label>(platform::ui::Rect(
      23, compact ? 10 : 25, platform::ui::Screen::main().bounds().size.width, 20));
  label->setFont(compact ? fontNamed("Lato-Bold", 15) : fontNamed("Lato-Regular", 20));
  label->setTextColor(colorFromHexString("#0A1F44", 1));
  label->setText(reformatDateString(eventViewModel->sectionDayText(section), appLocalizedLanguage(),
                                    false, false, false, false));
  header->addSubview(label);
  return header;
}

double EventsViewController::heightForHeaderInSection(platform::ui::TableView&, int) {
  return isCompactLayout() ? kCompactHeaderHeight : kRegularHeaderHeight;
}

void EventsViewController::deleteTapped(const std::shared_ptr<EventsListCellViewModel>& model) {
  // Kept in a field because the pop-up's callback passes only the alert, not the event it was
  // opened for. A later tap on another row replaces it.
  selectedEventsCellModelToDelete = model;
  WQAnalytics::shared().trackAction("DELETE_EVENT_ACTION", kScreen, {});
  auto alert = CustomAlertView::create();
  alert->configure(localized("event_delete_confirm_message"), localized("def_yes"),
                   localized("def_no"), CustomAlertButtons::positiveAndDestructive);
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->delegate = std::static_pointer_cast<EventsViewController>(shared_from_this());
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

// Runs once the user confirms. The order matters: the database is written first, and each failure
// returns before the list is touched, so an event that could not be marked stays visible.
void EventsViewController::positiveButtonActionInView(CustomAlertView&) {
  const auto& selected = selectedEventsCellModelToDelete;
  if (!eventViewModel || !selected || !selected->record)
    return;
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, "Events",
                         "Event not deleted: " + database.error().description());
    return;
  }
  // The mark is set on a detached copy, so the row's own record is unchanged if the write fails.
  // The event is stored as deleted rather than erased, which leaves a record for the
  // synchronisation to work from.
  Record deleted(selected->record->detachedCopy());
  deleted.markDeleted();
  auto written = (*database)->write(
      [&] { (*database)->add(deleted, platform::db::UpdatePolicy::all); }, false);
  if (!written) {
    platform::Log::write(platform::LogLevel::Error, "Events",
                         "Event not deleted: " + written.error().description());
    return;
  }
  eventViewModel->remove(selected);
  // Deleting the last event leaves no section, so the switch to the empty view is made here,
  // before the table reloads.
  updateEmptyState();
  if (eventsTableView)
    eventsTableView->reloadData();
  // Reached only after a successful write, so no upload is requested for a deletion that was not
  // stored.
  SynchronizationManager::shared().syncVitalData({VitalDataCategory::record}, HTTPMethod::post);
}

}  // namespace vantaline
