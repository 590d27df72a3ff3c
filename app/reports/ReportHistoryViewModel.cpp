#include "reports/ReportHistoryViewModel.h"

#include <algorithm>
#include <cmath>

namespace vantaline {

namespace reporthistorymodel {

// How a report sorts: numbers before texts before reports without a date; within a kind, the
// larger value first.
struct CreatedDate {
  int kind = 2;
  double number = 0;
  std::string text;
};

CreatedDate createdDate(const platform::Value& report) {
  const platform::Dictionary* entry = report.asDictionary();
  if (!entry)
    return {};
  platform::Value value = entry->get("createdDate");
  if (value.isNumber() && !std::isnan(value.doubleValue()))
    return {0, value.doubleValue(), {}};
  if (value.isString())
    return {1, 0, value.stringValue()};
  return {};
}

bool laterFirst(const CreatedDate& a, const CreatedDate& b) {
  if (a.kind != b.kind)
    return a.kind < b.kind;
  if (a.kind == 0)
    return a.number > b.number;
  if (a.kind == 1)
    return a.text > b.text;
  return false;
}

}  // namespace reporthistorymodel

void ReportHistoryViewModel::appendReportPage(const platform::Array& page) {
  for (const platform::Value& report : page)
    if (report.asDictionary())
      premiumHistoryReportsList.push_back(report);
}

void ReportHistoryViewModel::sortByCreatedDateDescending() {
  std::vector<std::pair<reporthistorymodel::CreatedDate, platform::Value>> keyed;
  keyed.reserve(premiumHistoryReportsList.size());
  for (const platform::Value& report : premiumHistoryReportsList)
    keyed.emplace_back(reporthistorymodel::createdDate(report), report);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    return reporthistorymodel::laterFirst(a.first, b.first);
  });
  premiumHistoryReportsList.clear();
  for (auto& entry : keyed)
    premiumHistoryReportsList.push_back(std::move(entry.second));
}

}  // namespace vantaline
