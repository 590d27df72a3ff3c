// A host table for the historic-insight header: it builds the header for its section 0 each time
// the table asks, in the order the insights screen does, and records as the header's delegate
// what the header reports: each range ("weekly <start> - <end>" in the device's zone), each alert
// text and each load of older dates.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "insights/HistoricInsightTableHeaderView.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace apptest {

// "Wed 2025-01-08 00:00:00" in the device's zone.
inline std::string insightDateText(platform::Date date) {
  // The fixed locale keeps the weekday names and digits the same whatever language the device is
  // set to. No zone is set, so the formatter's own applies.
  platform::DateFormatter writer;
  writer.setLocale(platform::Locale("en_US_POSIX"));
  writer.setDateFormat("EEE yyyy-MM-dd HH:mm:ss");
  return writer.string(date);
}
inline std::string insightRangeText(const vantaline::DateRangeComponents& range) {
  return insightDateText(range.startDate) + " - " + insightDateText(range.endDate);
}

// A test sets the region name, frequency, date and availability, lets the table ask for its
// header, and then reads what was recorded. The host must be owned by a shared pointer, because it
// hands itself out through shared_from_this.
class HistoricInsightHeaderHost : public platform::ui::ViewController,
                                  public platform::ui::TableViewDataSource,
                                  public platform::ui::TableViewDelegate,
                                  public vantaline::HistoricInsightTableHeaderViewDelegate {
 public:
  using Header = vantaline::HistoricInsightTableHeaderView;
  using Frequency = vantaline::HistoricInsightsFrequency;

  std::string regionName = "EU";
  Frequency frequency = Frequency::daily;
  platform::Date selectedDate = platform::Date::now();
  bool insightAvailable = true;
  std::shared_ptr<platform::ui::TableView> table = std::make_shared<platform::ui::TableView>();
  std::vector<std::string> ranges;
  std::vector<std::string> alerts;
  std::vector<int> loads;

  // Null until the table has asked for section 0, and again once nothing else holds that header.
  std::shared_ptr<Header> header() const { return header_.lock(); }

  void viewDidLoad() override {
    table->setFrame(view()->bounds());
    // Registered before the table gets its data source, since the header is later dequeued by its
    // reuse identifier.
    Header::registerIn(*table);
    auto self = shared_from_this();
    table->setDataSource(std::dynamic_pointer_cast<platform::ui::TableViewDataSource>(self));
    table->setDelegate(std::dynamic_pointer_cast<platform::ui::TableViewDelegate>(self));
    view()->addSubview(table);
  }
  // No rows, so the table has only the header to show.
  int numberOfRowsInSection(platform::ui::TableView&, int) override { return 0; }
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            platform::ui::IndexPath) override {
    return std::make_shared<platform::ui::TableViewCell>();
  }
  double heightForHeaderInSection(platform::ui::TableView&, int) override {
    // Follows the same flag that the header is given when built, so height and contents agree; a
    // change shows when the table asks again.
    return insightAvailable ? Header::calendarHeight : Header::compactHeight;
  }
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& tableView,
                                                             int section) override {
    if (section != 0)
      return nullptr;
    auto built = std::dynamic_pointer_cast<Header>(
        tableView.dequeueReusableHeaderFooterView(Header::reuseIdentifier));
    if (!built)
      return nullptr;
    // The order matters: the region name is there before setupView, the availability before the
    // calendar's appearance, and the date and frequency before the scroll. The delegate is set
    // ahead of the date, so reports made during the last three calls are recorded too.
    built->viewModel.regionName = regionName;
    built->setupView();
    built->isInsightAvailable = insightAvailable;
    built->setupCalendarAppearance();
    built->delegate =
        std::dynamic_pointer_cast<HistoricInsightTableHeaderViewDelegate>(shared_from_this());
    built->viewModel.updateSelectedDate(selectedDate, frequency);
    built->setSelectedFrequency(frequency);
    built->scrollToSelectedDate();
    header_ = built;
    return built;
  }

  void didSelectDateRange(const vantaline::DateRangeComponents& range, Frequency chosen) override {
    // The choice is kept as the host's own state, so a header built after a reload opens on the
    // chosen range and not on the earlier date.
    frequency = chosen;
    selectedDate = range.startDate;
    ranges.push_back(std::string(vantaline::rawValue(chosen)) + " " + insightRangeText(range));
  }
  void showAlert(const std::string& message) override { alerts.push_back(message); }
  void didLoadPreviousDates(Frequency, int added) override { loads.push_back(added); }

 private:
  // Weak, so that the host does not keep alive a header the table has let go.
  std::weak_ptr<Header> header_;
};

}  // namespace apptest
