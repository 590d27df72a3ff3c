// The discarded-readings screen: the weight readings the weight filter held back, newest first,
// with a select-all row; the user keeps (transfers) or deletes the ticked ones. After either,
// the weight upload is asked for, the list is read again, and the screen leaves when no
// held-back reading is left. Its views are built in code.
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "data/DiscardedReadingCell.h"
#include "data/Weight.h"
#include "history/HistoryEmptyStateViews.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace vantaline {

class DiscardedReadingViewModel {
 public:
  DiscardedReadingViewModel();

  std::vector<Weight> selectedReadings;
  std::vector<Weight> weightReadings;

  // Reads the held-back readings again (newest first).
  void reload();
  bool isSelected(const Weight& reading) const;
  // Keeps every ticked reading (its own time zone stays); true when each was written.
  bool transferSelectedReadings();
  // Marks every ticked reading deleted; true when each was written.
  bool deleteSelectedReadings();

 private:
  bool writeSelected(const std::function<void(Weight&)>& change);
};

class DiscardedReadingViewController : public BaseViewController,
                                       public platform::ui::TableViewDataSource,
                                       public platform::ui::TableViewDelegate {
 public:
  // Made from the storyboard "Weight" (identifier "DiscardedReadingViewController") or here.
  static std::shared_ptr<DiscardedReadingViewController> create();
  DiscardedReadingViewController();

  std::shared_ptr<platform::ui::Button> transferButton;
  std::shared_ptr<platform::ui::Button> deleteButton;
  std::shared_ptr<platform::ui::TableView> discardedReadingsTableView;
  DiscardedReadingViewModel viewModel;
  // The section header: the count line, the title and the detail text.
  std::shared_ptr<DiscardHeaderView> headerView;
  std::shared_ptr<platform::ui::Label> numberOfDiscardedReadingLabel;
  std::shared_ptr<platform::ui::Label> discardedReadingTitleLabel;
  std::shared_ptr<platform::ui::Label> discardedReadingSubtitleLabel;
  // What the rows' texts need (the user's unit, texts, dates).
  DiscardedReadingCell::Environment cellEnvironment;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void actionTransfer();
  void actionDeleteDiscarded();

  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            platform::ui::IndexPath ip) override;
  void didSelectRowAt(platform::ui::TableView&, platform::ui::IndexPath ip) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView&,
                                                             int section) override;
  double heightForHeaderInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::View> viewForFooterInSection(platform::ui::TableView&,
                                                             int section) override;
  double heightForFooterInSection(platform::ui::TableView&, int section) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override { return 56; }

 private:
  void afterOperation(bool written);
  void updateCountLabel();
};

}  // namespace vantaline
