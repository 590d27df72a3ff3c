#include "dashboard/overview/SnapshotView.h"

#include <cmath>

#include "analytics/WQAnalytics.h"
#include "dashboard/DisabledView.h"
#include "dashboard/overview/OverviewNumbers.h"
#include "ecg/cardiogram/Cardiogram.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseViewController.h"
#include "ui/ColorHelpers.h"
#include "ui/DateHelpers.h"
#include "ui/Localization.h"
#include "ui/RequiredOutlet.h"
#include "ui/TopViewController.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/UserTimePref.h"
#include "vitals/bloodpressure/dashboard/MorningEveningViewModel.h"
#include "vitals/sleep/SleepDetailsViewModel.h"

namespace vantaline {

namespace snapshotview {

using platform::Date;

// One calendar day earlier; now when the calendar cannot move it.
Date dayBefore(Date date, Date now) {
  return platform::Calendar::current()
      .dateByAdding(platform::Calendar::Component::day, -1, date)
      .value_or(now);
}

// Today's steps as text with comma grouping ("5,432"); "--" without steps today.
std::string stepsText(const std::optional<double>& steps) {
  if (!steps || !std::isfinite(*steps) || std::fabs(*steps) >= 9.0e15)
    return "--";
  platform::NumberFormatter formatter;
  formatter.setNumberStyle(platform::NumberFormatter::Style::decimal);
  formatter.setLocale(platform::Locale("en-GB"));
  std::string text = formatter.string(std::trunc(*steps));
  if (text.empty())
    return "--";
  for (auto& c : text)
    if (c == '.')
      c = ',';
  return text;
}

}  // namespace snapshotview

SnapshotView::SnapshotView() {
  declareOutlet("tableViewSnapshot", tableViewSnapshot);
  declareOutletCollection("spaceConstraints", spaceConstraints);
  declareOutlet("dateTitleLabel", dateTitleLabel);
  declareAction("reloadView", [this](platform::Object*) { reloadView(); });
}

std::shared_ptr<SnapshotView> SnapshotView::create(platform::ui::Rect frame) {
  auto view = std::make_shared<SnapshotView>();
  view->setFrame(frame);
  view->setUp();
  return view;
}

void SnapshotView::setUp() {
  auto content = loadViewFromNib(*this, "SnapshotView");
  if (!content)
    return;
  content->setFrame(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  auto& table = requiredOutlet(tableViewSnapshot, "SnapshotView", "tableViewSnapshot");
  auto self = std::static_pointer_cast<SnapshotView>(shared_from_this());
  table.setDataSource(std::static_pointer_cast<platform::ui::TableViewDataSource>(self));
  table.setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(self));
  table.registerCell(SnapshotSectionTitleCell::reuseIdentifier,
                     [] { return SnapshotSectionTitleCell::fromNib(); });
  // Trailing edge: each request replaces the pending one; the reload runs when no request came
  // in the 300 ms after the last one.
  std::weak_ptr<SnapshotView> weak = self;
  auto lastRequest = std::make_shared<uint64_t>(0);
  refreshOverviewDebouncer = [weak, lastRequest] {
    const uint64_t request = ++*lastRequest;
    platform::DispatchQueue::main()->asyncAfter(debounceInterval, [weak, lastRequest, request] {
      if (request != *lastRequest)
        return;
      if (auto view = weak.lock())
        view->reloadView();
    });
  };
}

// --- Reload

void SnapshotView::reloadView() {
  requiredOutlet(dateTitleLabel, "SnapshotView", "dateTitleLabel")
      .setText(viewModel.overviewTitleText());
  viewModel.loadVitalTracking();
  viewModel.buildDailyOverviewList();
  dashboardActivityViewModel.reloadData();
  // A goals record that cannot be read counts as none (its fetch logs why).
  activityUserGoals = currentUserGoals();
  for (const char* key : {"bp", "activity", "sleep", "weight", "ekg", "musclefat", "temperature",
                          "oxygen", "cardiogram"})
    viewModel.applyTrackingFlag(key);
  const platform::Date now = platform::Clock::now();
  // 11:59:59 on the clock, also on a day of 23 or 25 hours.
  const platform::Date split = platform::Calendar::current()
                                   .dateBySettingHour(11, 59, 59, now)
                                   .value_or(startOfDay(now).addingTimeInterval(middaySplit));
  loadBloodPressureAverages(now, split);
  loadWeights(split);
  sleepDetailsViewModel = SleepDetailsViewModel::forLatestSleep();
  ekgViewModel.loadLatestEKGReadingForCurrentDate();
  muscleFatViewModel.selectReading(startOfDay(now), endOfDay(now));
  std::weak_ptr<SnapshotView> weak = std::static_pointer_cast<SnapshotView>(shared_from_this());
  platform::DispatchQueue::main()->async([weak] {
    if (auto view = weak.lock())
      view->reloadOverlay();
  });
  viewModel.loadTodayMedications([weak] {
    platform::DispatchQueue::main()->async([weak] {
      auto view = weak.lock();
      if (view && view->tableViewSnapshot)
        view->tableViewSnapshot->reloadData();
    });
  });
}

void SnapshotView::loadBloodPressureAverages(platform::Date now, platform::Date split) {
  using snapshotview::dayBefore;
  platform::Date morningStart = startOfDay(now), morningEnd = split;
  platform::Date eveningStart = split, eveningEnd = endOfDay(now);
  // A preference that cannot be read counts as none (its fetch logs why).
  if (auto preference = UserTimePref::fetch(UserProfileManager::currentUserEmail())) {
    auto at = [&](int64_t hours, int64_t minutes, bool nextDay) {
      return dateForTime(static_cast<int>(hours), static_cast<int>(minutes), now, nextDay);
    };
    auto ms = at(preference->morningStartHours(), preference->morningStartMinutes(), false);
    auto me = at(preference->morningEndHours(), preference->morningEndMinutes(), false);
    auto es = at(preference->eveningStartHours(), preference->eveningStartMinutes(), false);
    auto ee = at(preference->eveningEndHours(), preference->eveningEndMinutes(), true);
    // A time that cannot be built keeps the averages of the last reload.
    if (!ms || !me || !es || !ee)
      return;
    morningStart = *ms;
    morningEnd = *me;
    eveningStart = *es;
    eveningEnd = *ee;
    // Before the morning begins, the windows shown are yesterday's.
    if (morningStart > now) {
      morningStart = dayBefore(morningStart, now);
      morningEnd = dayBefore(morningEnd, now);
    }
    if (platform::Calendar::current().isDate(eveningStart, now) && now < *ms) {
      eveningStart = dayBefore(eveningStart, now);
      eveningEnd = dayBefore(eveningEnd, now);
    }
  }
  std::tie(viewModel.systolicMorningAverage, viewModel.diastolicMorningAverage,
           viewModel.hasAfibInMorningReadings) =
      viewModel.bloodPressureAverages(morningStart, morningEnd);
  std::tie(viewModel.systolicEveningAverage, viewModel.diastolicEveningAverage,
           viewModel.hasAfibInEveningReadings) =
      viewModel.bloodPressureAverages(eveningStart, eveningEnd);
}

void SnapshotView::loadWeights(platform::Date split) {
  const platform::Date now = platform::Clock::now();
  std::tie(viewModel.isMorningWeightAHReading, viewModel.weightMorningReading,
           viewModel.bmiMorningReading) = viewModel.latestWeight(startOfDay(now), split);
  std::tie(viewModel.isEveningWeightAHReading, viewModel.weightEveningReading,
           viewModel.bmiEveningReading) = viewModel.latestWeight(split, endOfDay(now));
}

void SnapshotView::reloadViewMedication() {
  const auto& list = viewModel.dailyOverviewList;
  const bool hasMedication = std::any_of(list.begin(), list.end(), [](const auto& item) {
    const std::string* key = item.get("key").asString();
    return key && *key == "medication";
  });
  if (!hasMedication)
    return;
  auto top = std::dynamic_pointer_cast<BaseViewController>(
      topViewController(keyWindowRootViewController()));
  if (top)
    top->startLoadingIndicator();
  std::weak_ptr<SnapshotView> weak = std::static_pointer_cast<SnapshotView>(shared_from_this());
  std::weak_ptr<BaseViewController> weakTop = top;
  viewModel.loadTodayMedications([weak, weakTop] {
    platform::DispatchQueue::main()->async([weak, weakTop] {
      if (auto screen = weakTop.lock())
        platform::ui::ActivityIndicatorOverlay::hide(screen->view());
      auto view = weak.lock();
      if (!view || !view->tableViewSnapshot)
        return;
      // The section is looked up now: a reload since the request may have moved or removed it.
      const auto& items = view->viewModel.dailyOverviewList;
      for (size_t section = 0; section < items.size(); ++section)
        if (view->sectionKey(static_cast<int>(section)) == "medication") {
          view->tableViewSnapshot->reloadRows(
              {platform::ui::IndexPath(static_cast<int>(section), 0)});
          return;
        }
    });
  });
}

void SnapshotView::layoutSubviews() {
  View::layoutSubviews();
  const double margin = padHorizontalMargin(1.0, 0);
  bool changed = false;
  for (const auto& constraint : spaceConstraints)
    if (constraint && constraint->constant() != margin) {
      constraint->setConstant(margin);
      changed = true;
    }
  // The new margins take effect at once.
  if (changed)
    View::layoutSubviews();
  reloadOverlay();
  bindTutorialObserver();
}

// --- Table

std::string SnapshotView::sectionKey(int section) const {
  const auto& list = viewModel.dailyOverviewList;
  if (section < 0 || static_cast<size_t>(section) >= list.size())
    return "";
  const std::string* key = list[static_cast<size_t>(section)].get("key").asString();
  return key ? *key : "";
}

int SnapshotView::numberOfSections(platform::ui::TableView&) {
  return static_cast<int>(viewModel.dailyOverviewList.size());
}

std::optional<std::string> SnapshotView::fill(SnapshotSectionTitleCell& cell,
                                              const std::string& key) {
  auto& texts = cell.cellViewModel;
  if (key == "bp") {
    cell.cellSystolicMorningAverage = viewModel.systolicMorningAverage;
    cell.cellDiastolicMorningAverage = viewModel.diastolicMorningAverage;
    cell.cellSystolicEveningAverage = viewModel.systolicEveningAverage;
    cell.cellDiastolicEveningAverage = viewModel.diastolicEveningAverage;
    cell.hasAfibInMorningReadings = viewModel.hasAfibInMorningReadings;
    cell.hasAfibInEveningReadings = viewModel.hasAfibInEveningReadings;
    cell.configure(key, viewModel.isBpEnable);
    return texts.noReadingsMessage(key);
  }
  if (key == "activity") {
    cell.stepsWalked = snapshotview::stepsText(dashboardActivityViewModel.stepsCount);
    // The goals of this reload: a reused cell would otherwise keep those read when it was made,
    // and show a goal reached (or steps away) by a goal the user has changed since.
    cell.snapshotViewModel.userGoals = activityUserGoals;
    cell.configure(key, viewModel.isActivityEnable);
    return texts.activityMessageText();
  }
  if (key == "sleep") {
    cell.sleepDetailsViewModel = sleepDetailsViewModel;
    cell.configure(key, viewModel.isSleepEnable);
    const bool hasSleep =
        texts.isSleepEnable && sleepDetailsViewModel && !sleepDetailsViewModel->sleepDataIsEmpty;
    return (hasSleep ? texts.totalSleepTimeText() : texts.sleepMessageText()).string();
  }
  if (key == "weight") {
    cell.cellWeightMorningReading = viewModel.weightMorningReading;
    cell.cellBMIMorningReading = viewModel.bmiMorningReading;
    // A line without a weight today has no reading whose origin to mark: an earlier day's (or
    // another section's) mark does not stay on it.
    texts.isMorningWeightAHReading =
        viewModel.weightMorningReading != 0 && viewModel.isMorningWeightAHReading;
    cell.cellWeightEveningReading = viewModel.weightEveningReading;
    texts.isEveningWeightAHReading =
        viewModel.weightEveningReading != 0 && viewModel.isEveningWeightAHReading;
    cell.cellBMIEveningReading = viewModel.bmiEveningReading;
    cell.configure(key, viewModel.isWeightEnable);
    return texts.noReadingsMessage(key);
  }
  if (key == "ekg") {
    cell.ekgViewModel = ekgViewModel;
    cell.configure(key, viewModel.isEKGEnable);
    return texts.noReadingsMessage(key);
  }
  if (key == "musclefat") {
    cell.muscleFatViewModel = muscleFatViewModel;
    cell.configure(key, viewModel.isMuscleFatEnable);
    return texts.noReadingsMessage(key);
  }
  if (key == "medication") {
    cell.medicineListData = viewModel.sortedMedicineData;
    cell.configure(key, true);
    return localized("medication_snapshot_no_data");
  }
  if (key == "temperature") {
    texts.cellTemperatureReading = viewModel.latestTemperatureText();
    texts.isTemperatureAHReading = viewModel.isLatestTemperatureFromAppleHealth();
    cell.configure(key, viewModel.isTemperatureEnable);
    if (texts.isTemperatureEnable && !texts.cellTemperatureReading.empty())
      return localized("def_last_reading") + ": " + texts.cellTemperatureReading;
    return texts.noReadingsMessage(key);
  }
  if (key == "oxygen") {
    texts.cellOxygenReading = viewModel.latestOxygenLevelText();
    texts.cellOxygenBPPulseReading = viewModel.latestPulseText();
    texts.isOxygenAHReading = viewModel.isLatestOxygenFromAppleHealth();
    cell.configure(key, viewModel.isOxygenEnable);
    return texts.noReadingsMessage(key);
  }
  if (key == "cardiogram") {
    cell.configure(key, viewModel.isCardiogramEnable);
    return texts.noReadingsMessage(key);
  }
  return std::nullopt;
}

std::shared_ptr<platform::ui::TableViewCell> SnapshotView::cellForRowAt(
    platform::ui::TableView& tableView,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<SnapshotSectionTitleCell>(
      tableView.dequeueReusableCell(SnapshotSectionTitleCell::reuseIdentifier, indexPath));
  if (!cell)
    throw platform::Exception("NSInternalInconsistencyException",
                              "SnapshotView: the section cell could not be made");
  if (auto message = fill(*cell, sectionKey(indexPath.section)))
    measureMessage(*message);
  cell->delegate = std::static_pointer_cast<SnapshotSectionDelegate>(
      std::static_pointer_cast<SnapshotView>(shared_from_this()));
  return cell;
}

void SnapshotView::measureMessage(const std::string& text) {
  std::weak_ptr<SnapshotView> weak = std::static_pointer_cast<SnapshotView>(shared_from_this());
  platform::DispatchQueue::main()->async([weak, text] {
    auto view = weak.lock();
    if (!view)
      return;
    const auto font = fontNamed("Lato-Regular", 12);
    const double width = std::max(1.0, view->bounds().width() - 42);
    const platform::graphics::AttributedString measured(text,
                                                        platform::graphics::TextAttributes(font));
    const double height = measured.boundingSize({width, 1.0e9}).height;
    const double lines = std::ceil(height / font.lineHeight());
    view->lineCount = lines == 1 ? lines : lines + font.lineHeight();
  });
}

double SnapshotView::sectionHeight(int section) {
  const std::string key = sectionKey(section);
  const auto& model = viewModel;
  if (key == "bp") {
    if (model.isBpEnable && hasBloodPressureReadingsToday())
      return 185;
  } else if (key == "activity") {
    if (model.isActivityEnable && dashboardActivityViewModel.stepsCount) {
      // A step goal of 0 is none (the record holds other goals only).
      const bool reached = activityUserGoals && activityUserGoals->steps() > 0 &&
                           activityUserGoals->steps() - *dashboardActivityViewModel.stepsCount <= 0;
      return reached ? 90 : 145;
    }
  } else if (key == "weight") {
    if (model.isWeightEnable && (model.weightMorningReading != 0 || model.bmiMorningReading != 0 ||
                                 model.weightEveningReading != 0 || model.bmiEveningReading != 0))
      return 185;
  } else if (key == "ekg") {
    if (model.isEKGEnable && ekgViewModel.latestEKGReadingForCurrentDate)
      return 225;
  } else if (key == "musclefat") {
    if (model.isMuscleFatEnable && muscleFatViewModel.readingAvailableForCurrentDate)
      return 221;
  } else if (key == "temperature") {
    if (model.hasTemperatureReadingToday())
      return 95;
  } else if (key == "oxygen") {
    if (model.hasOxygenReadingToday())
      return 151;
  } else if (key == "cardiogram") {
    if (model.isCardiogramEnable && CardiogramDataManager::shared().todaysCardiogram())
      return 321;
  } else if (key != "sleep" && !model.medicineData.empty()) {
    // The medication section (and an item the overview does not know).
    return 60.0 * static_cast<double>(model.medicineData.size()) + 60 +
           model.medicationTableHeight();
  }
  return lineCount + 90;
}

double SnapshotView::heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath indexPath) {
  return sectionHeight(indexPath.section);
}

std::shared_ptr<platform::ui::View> SnapshotView::viewForFooterInSection(platform::ui::TableView&,
                                                                         int) {
  return std::make_shared<platform::ui::View>();
}

void SnapshotView::didSelectRowAt(platform::ui::TableView&, platform::ui::IndexPath indexPath) {
  const std::string key = sectionKey(indexPath.section);
  const bool enabled = viewModel.isVitalEnabled(key);
  performSnapshotSectionAction(key, enabled, ekgViewModel, this);
}

void SnapshotView::openVitalSettings() {
  auto host = delegate.lock();
  if (!host)
    return;
  auto panel = host->disabledView();
  if (!panel)
    throw platform::Exception("NSInternalInconsistencyException",
                              "SnapshotView: the dashboard has no disabled-vital panel");
  panel->goToSettings();
}

}  // namespace vantaline
