// EventsViewController: the events that paired devices sent (storyboard "Profile", identifier
// "EventsViewController"), by day, newest day first; each row shows the event's time and note,
// and a swipe offers its deletion after a confirmation. Every appearance loads the events again
// half a second later, under the loading overlay; the list, the info line and the empty state
// stay hidden until then. A deleted event stays stored, marked deleted, and goes to the cloud.
// A database that does not open gives the empty state (logged). Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "account/ProfileEventsViewModel.h"
#include "platform/ui/SwipeTableViewCell.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"

namespace platform::ui {
class Label;
}

namespace vantaline {

class EventsViewController : public BaseViewController,
                             public platform::ui::TableViewDataSource,
                             public platform::ui::TableViewDelegate,
                             public platform::ui::SwipeTableViewCellDelegate,
                             public CustomAlertViewActionDelegate {
 public:
  static constexpr const char* kScreen = "PROFILE_EVENTS";
  static constexpr double kLoadDelay = 0.5;
  static constexpr double kCompactHeaderHeight = 30;
  static constexpr double kRegularHeaderHeight = 77;

  std::shared_ptr<platform::ui::View> noEventsView;
  std::shared_ptr<platform::ui::TableView> eventsTableView;
  std::shared_ptr<platform::ui::Label> eventsInfoLabel;
  std::shared_ptr<platform::ui::Label> noEventsDescriptionLabel;
  std::optional<ProfileEventsViewModel> eventViewModel;
  std::shared_ptr<EventsListCellViewModel> selectedEventsCellModelToDelete;
  const std::string eventsListCellIdentifier = "ProfileEventsListTableViewCell";

  EventsViewController();
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  bool shouldAutorotate() override;
  // A turn of the device redraws the headers for the new layout.
  void viewWillTransition(platform::ui::Size size,
                          platform::ui::TransitionCoordinator& coordinator) override;

  // Reads the events (not deleted, up to the end of today, newest first) into a new view model,
  // then updates the screen on the main queue.
  void loadData();
  // A phone, or a tablet held upright.
  static bool isCompactLayout();

  int numberOfSections(platform::ui::TableView&) override;
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(
      platform::ui::TableView& table,
      platform::ui::IndexPath indexPath) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath indexPath) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& table,
                                                             int section) override;
  double heightForHeaderInSection(platform::ui::TableView&, int) override;

  // The row's delete button: remembers the row and asks for confirmation.
  void deleteTapped(const std::shared_ptr<EventsListCellViewModel>& model);
  // "Yes": marks the remembered event deleted, takes it off the list and uploads the records.
  void positiveButtonActionInView(CustomAlertView&) override;

 private:
  void updateEmptyState();
};

}  // namespace vantaline
