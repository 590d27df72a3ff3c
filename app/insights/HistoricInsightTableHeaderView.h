// HistoricInsightTableHeaderView: the section header of the historic insights: the title, the
// daily, weekly and monthly buttons, a caption over the strip (the month, "Week of" or the year),
// the strip calendar of days, weeks or months in which the user picks the period, and a status
// line over the cards. Each change of frequency, and each tap that changes the period, is
// reported to the delegate (held weakly) with the selected range; assigning the frequency it
// already has reports nothing, so a reused header does not make its screen fetch again. A tap on
// a period after now, or on the one selected, changes nothing; a tap without network changes
// nothing and hands the delegate the no-connection text (recording "HISTORIC_INSIGHT_ERROR_POP_UP"
// on "HISTORIC_INSIGHT_SCREEN"). Dragging the week or month strip back near its start loads older
// periods once per drag until the strip has been reloaded. The header keeps its own date model
// for its lifetime. Make it with create() or through registerIn(). Main thread only.
//
// A screen builds it in this order: viewModel.regionName, setupView(), isInsightAvailable then
// setupCalendarAppearance(), delegate and viewModel.calculateLocalDateTime,
// viewModel.updateSelectedDate(date, frequency), setSelectedFrequency(frequency),
// scrollToSelectedDate(), updateInsightDateStatus(viewModel).
#pragma once

#include <memory>
#include <string>

#include "insights/HistoricInsighHeaderViewModel.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/TableView.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class HistoricInsightTableHeaderViewDelegate {
 public:
  virtual ~HistoricInsightTableHeaderViewDelegate() = default;
  // After a frequency change and after a tap that changed the period: the model's selected range
  // and the header's frequency.
  virtual void didSelectDateRange(const DateRangeComponents& range,
                                  HistoricInsightsFrequency frequency) = 0;
  // A strip cell was tapped without network; the text to show.
  virtual void showAlert(const std::string& message) = 0;
  // Older weeks or months were put in front of the strip (`added` entries), after its reload.
  virtual void didLoadPreviousDates(HistoricInsightsFrequency /*frequency*/, int /*added*/) {}
};

class HistoricInsightTableHeaderView : public platform::ui::TableViewHeaderFooterView,
                                       public platform::ui::CollectionViewDataSource,
                                       public platform::ui::CollectionViewDelegate {
 public:
  static constexpr const char* reuseIdentifier = "HistoricInsightTableHeaderView";
  // The header's height while the calendar shows, and without it.
  static constexpr double calendarHeight = 280;
  static constexpr double compactHeight = 120;

  static std::shared_ptr<HistoricInsightTableHeaderView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, calendarHeight));
  // Lets the table dequeue headers under reuseIdentifier.
  static void registerIn(platform::ui::TableView& table);

  explicit HistoricInsightTableHeaderView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::Label> insightsForYouLabel;
  std::shared_ptr<platform::ui::Label> monthLabel;
  std::shared_ptr<platform::ui::Label> selectedDatesLabel;
  std::shared_ptr<platform::ui::Label> insightDateStatusLabel;
  std::shared_ptr<platform::ui::View> calendarView;
  // The blue ground behind the title, the frequency buttons and the month, down to the strip;
  // below the strip the header is clear, and the status line stands on the table's ground.
  std::shared_ptr<platform::ui::View> titleBackdropView;
  std::shared_ptr<platform::ui::CollectionView> collectionView;
  std::shared_ptr<platform::ui::Button> dailyButton;
  std::shared_ptr<platform::ui::Button> weeklyButton;
  std::shared_ptr<platform::ui::Button> monthlyButton;
  // 21 while the status line shows, 0 when not.
  std::shared_ptr<platform::ui::LayoutConstraint> insightDateStatusLabelHeightConstraint;
  bool showMonthlyView = false;
  std::weak_ptr<HistoricInsightTableHeaderViewDelegate> delegate;
  HistoricInsighHeaderViewModel viewModel;
  // From the start of a load of older dates until the strip has been reloaded after it.
  bool isLoading = false;
  // The selected day, week or month as the screen shows it; the screen clears them.
  std::string dayLabelStr;
  std::string weekLabelStr;
  std::string monthLabelStr;
  // Whether the region offers insights (the screen copies its availability flag here before
  // setupCalendarAppearance()); the calendar is hidden while false.
  bool isInsightAvailable = false;

  HistoricInsightsFrequency selectedFrequency() const { return selectedFrequency_; }
  // A new day: a date model made afresh (its region and local-time choice kept) and no frequency,
  // so that the next setSelectedFrequency() reports the new day's period.
  void startAgain();
  // Runs the frequency change when the value differs: the buttons' look, the frequency's
  // selection, its list built on first use, the strip reloaded and moved to the selection, then
  // didSelectDateRange.
  void setSelectedFrequency(HistoricInsightsFrequency frequency);
  // monthly and weekly as they are, anything else daily.
  void selectFrequency(HistoricInsightsFrequency frequency);

  // Registers the cells and sets the title and the button titles.
  void setupView();
  // Visibility and colours; the load threshold of eight screen widths; reloads the strip.
  void setupCalendarAppearance();
  // The status line: hidden (height 0, no text) without insight cards or frequency, else the
  // frequency's text, on a clear ground beside the vital tiles and on white otherwise.
  void updateInsightDateStatus(bool hasInsightCards,
                               bool showsVitalTiles,
                               HistoricInsightsFrequency frequency);
  template <class InsightViewModel>
  void updateInsightDateStatus(InsightViewModel& viewModel) {
    updateInsightDateStatus(!viewModel.cellModels.empty(), viewModel.showsVitalTiles(),
                            viewModel.selectedFrequency);
  }
  void scrollToSelectedDate();
  // Daily only: the date as "MMMM, yyyy" in the app language over the strip.
  void updateMonthLabel(platform::Date date);
  // At the end of a drag: the caption follows the months or days in view.
  void updateMonthLabelForVisibleItems();

  void dailyButtonAction();
  void weeklyButtonAction();
  void monthlyButtonAction();

  // Strip.
  int numberOfItemsInSection(platform::ui::CollectionView&, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(
      platform::ui::CollectionView&,
      platform::ui::IndexPath indexPath) override;
  void didSelectItemAt(platform::ui::CollectionView&, platform::ui::IndexPath indexPath) override;
  platform::ui::Size sizeForItemAt(platform::ui::CollectionView&, platform::ui::IndexPath) override;
  void scrollViewDidScroll(platform::ui::ScrollView& view) override;
  void scrollViewWillEndDragging(platform::ui::ScrollView&,
                                 platform::ui::Point velocity,
                                 platform::ui::Point& target) override;
  void scrollViewDidEndDecelerating(platform::ui::ScrollView&) override;
  void layoutSubviews() override;

 private:
  // The strip's cell for the item, before the mirroring of the right-to-left appearance.
  std::shared_ptr<platform::ui::CollectionViewCell> stripCellForItemAt(
      platform::ui::CollectionView& view,
      platform::ui::IndexPath indexPath);
  void buildSubviews();
  void didLoadPreviousDates();
  void select(platform::Date date, int item);
  void showNoNetworkAlert();
  // The mode's list; empty for daily and none.
  const std::vector<DateRangeComponents>& periods() const;
  int firstIndexOfSelectedRange() const;

  HistoricInsightsFrequency selectedFrequency_ = HistoricInsightsFrequency::none;
};

}  // namespace vantaline
