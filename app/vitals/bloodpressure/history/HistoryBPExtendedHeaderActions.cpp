// The extended blood-pressure history screen's answers to its header (the explanation of
// readings, the expand button, the nocturnal-only toggle, the calendar) and to the date bar's
// calendar button.
#include "base/AnalyticsEvents.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "ui/Utilities.h"
#include "vitals/bloodpressure/history/BloodPressureHistoryViewType.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedViewController.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureBaseExtendedGraphView.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedGraphView.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedViewModel.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureExtendedGraphView.h"

namespace vantaline {

namespace historybpheaderactions {
constexpr const char* kScreen = "HISTORY_BP";
}

// Picks the explanation screen by the region's guideline. Missing settings, a missing
// configuration and a name other than ESH or JSH all lead to the AHA screen.
void HistoryBPExtendedViewController::headerDidTapUnderstandReading() {
  analyticsEvents().trackAction("HISTORY_BP_UNDERSTAND_READING_ACTION",
                                historybpheaderactions::kScreen);
  // The flag is changed before the system is told to ask for the supported orientations again, so
  // that the new answer is based on it. headerDidTapExpand follows the same order with the
  // opposite value.
  isRotationRequired = false;
  setNeedsUpdateOfSupportedInterfaceOrientations();
  std::string guideline = "AHA";
  if (auto settings = RegionSettingsManager::shared().selectedRegionSettings();
      settings && settings->bpConfiguration)
    guideline = settings->bpConfiguration->bpGuidelines;
  const char* identifier = guideline == "ESH"   ? IDENTIFIER_UNDERSTAND_ESH_BP_READINGS
                           : guideline == "JSH" ? IDENTIFIER_UNDERSTAND_JSH_BP_READINGS
                                                : IDENTIFIER_UNDERSTAND_AHA_BP_READINGS;
  auto* navigation = navigationController();
  if (!navigation)
    return;
  auto storyboard = platform::ui::Storyboard::named("History");
  // Asked first, so a storyboard without this screen ends the tap quietly instead of being told to
  // create it.
  if (!storyboard->contains(identifier))
    return;
  if (auto screen = storyboard->instantiateViewController(identifier))
    navigation->pushViewController(screen, true);
}

void HistoryBPExtendedViewController::headerDidTapExpand() {
  isRotationRequired = true;
  setNeedsUpdateOfSupportedInterfaceOrientations();
  isGraphFullScreen = !isGraphFullScreen;
  auto& container = *historyBloodPressureExtendedGraphView;
  // The container's flag is flipped and the graph copies it, rather than flipping its own, so the
  // two can't drift apart. The graph's flag has to be set before applyExpandState, which takes no
  // argument.
  container.setIsExpand(!container.isExpand());
  const auto type = bloodPressureHistoryViewType();
  if (type == FeatureType::EXTENDED) {
    if (auto graph = extendedGraph()) {
      graph->isExpand = container.isExpand();
      graph->applyExpandState();
    }
  } else if (type == FeatureType::COMPRESSED) {
    if (auto graph = compressedGraph()) {
      graph->isExpand = container.isExpand();
      graph->applyExpandState();
    }
  }
}

// Has an effect with the compressed model alone. The button's selected state is taken as it stands
// and is not toggled here.
void HistoryBPExtendedViewController::headerDidToggleNocturnalReadings() {
  auto model = compressedModel();
  if (!model)
    return;
  model->showOnlyNocturnalReadings = bloodPressureHeaderView->nocturnalReadingButton->isSelected();
  // The paged list and the morning or evening list were cut to the check box's earlier state:
  // both are made again from the fetched readings.
  model->loadReadings();
}

void HistoryBPExtendedViewController::headerDidTapCalendar() {
  analyticsEvents().trackAction("HISTORY_BP_CUSTOM_RANGE_TAB_SEGMENT_ACTION",
                                historybpheaderactions::kScreen);
  // Opens the range display without dates; didTapCalendarButton then fills the date entry from the
  // saved range. A tap in the header therefore records two events, this one and the calendar's.
  customDateSelectionView->setCustomDateRangeVisible(true, std::nullopt, std::nullopt);
  didTapCalendarButton();
}

// Marks the date bar as custom and puts the date entry in place of the screen's content, which
// stays hidden while the entry is open.
void HistoryBPExtendedViewController::didTapCalendarButton() {
  auto& bar = *customDateSelectionView;
  bar.dateSelectionType = DateSelectionType::custom;
  bar.select(DateSelectionType::custom);
  auto& entry = *customReadingsDateSelectionView;
  entry.setHidden(false);
  setContentHidden(true);
  entry.cancelButton->setHidden(false);
  const auto start = savedDate("bpHistoryCustomReadingStartDate");
  const auto end = savedDate("bpHistoryCustomReadingEndDate");
  // A range counts only when both ends were saved. With one or neither, the model keeps its
  // current dates and the entry is not given a range.
  if (start && end) {
    viewModel->startDate = *start;
    viewModel->endDate = *end;
    entry.setDateRange(start, end);
  }
  analyticsEvents().trackAction("HISTORY_BP_CUSTOM_TAB_CALENDAR_ACTION",
                                historybpheaderactions::kScreen);
}

}  // namespace vantaline
