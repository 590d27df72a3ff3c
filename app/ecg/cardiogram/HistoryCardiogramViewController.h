// HistoryCardiogramViewController: the history of the partner cardiograms: one card per
// cardiogram, newest first, ten more each time the list is scrolled past its end, narrowed by the
// date-range bar (all, weekly, monthly, custom). The chosen tab and the custom range are kept in
// user defaults and chosen again on the next visit; a card opens the details screen, and back
// from it the tab, its period or range and the cards already loaded stay as they were. An empty
// list shows one no-data card. Main thread only.
#pragma once

#include <memory>

#include "ecg/cardiogram/HistoryCardiogramViewModel.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "history/HistoryExtendedBaseViewController.h"
#include "platform/ui/TableView.h"

namespace vantaline {

class HistoryCardiogramViewController : public HistoryExtendedBaseViewController,
                                        public CustomHistoryDateSelectionViewDelegate,
                                        public platform::ui::TableViewDataSource,
                                        public platform::ui::TableViewDelegate {
 public:
  static constexpr const char* selectedChoiceKey = "cardiogramHistorySelectedGraphChoice";
  static constexpr const char* customStartKey = "cardiogramHistoryCustomMonthStartDate";
  static constexpr const char* customEndKey = "cardiogramHistoryCustomMonthEndDate";

  HistoryCardiogramViewController();

  std::shared_ptr<platform::ui::TableView> cardiogramTableView;
  const std::shared_ptr<HistoryCardiogramViewModel> viewModel =
      std::make_shared<HistoryCardiogramViewModel>();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  void didTapCustomRange();
  void didTapCalendarButton() override { didTapCustomRange(); }
  void didSelectDateRange(platform::Date start, platform::Date end) override;
  void didSelectDateSelectionType(DateSelectionType type);
  void didChangeDateSelectionType(DateSelectionType type) override {
    didSelectDateSelectionType(type);
  }
  void applyCustomRange(platform::Date start, platform::Date end);

  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(
      platform::ui::TableView& table,
      platform::ui::IndexPath indexPath) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override;
  void didSelectRowAt(platform::ui::TableView&, platform::ui::IndexPath indexPath) override;
  void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;

 private:
  void reload();
  // The list of the tab shown read again, with as many cards loaded as were before.
  void reloadKeepingLoadedCards();
  void setHeaderHeight(double height, bool animated);

  bool hasAppeared_ = false;
};

}  // namespace vantaline
