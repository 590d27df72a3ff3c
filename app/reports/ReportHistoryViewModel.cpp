/*
 * Keeps the fetched report records sorted newest first, together with the key of the next page,
 * and passes service answers on to a weakly held delegate. Each good page is appended and the
 * whole list sorted again, so reports from different pages can interleave. Status changes replace
 * a record in place, found by its identifier, and report whether a row needs redrawing.
 */
#include "reports/ReportHistoryViewModel.h"

#include <algorithm>
#include <cmath>

namespace vantaline {

namespace reporthistorymodel {

// How a report sorts: numbers before texts before reports without a date; within a kind, the
// larger value first.
struct CreatedDate {
  // 0 is a number, 1 a text and 2 no usable date, which is also what an empty CreatedDate means.
  int kind = 2;
  double number = 0;
  std::string text;
};

CreatedDate createdDate(const platform::Value& report) {
  const platform::Dictionary* entry = report.asDictionary();
  if (!entry)
    return {};
  platform::Value value = entry->get("createdDate");
  // NaN counts as no date: it compares false with everything, which would break the strict order
  // std::stable_sort requires.
  if (value.isNumber() && !std::isnan(value.doubleValue()))
    return {0, value.doubleValue(), {}};
  if (value.isString())
    return {1, 0, value.stringValue()};
  return {};
}

// Numbers 100 and 200, text "a" and an undated report come out as 200, 100, "a", undated. Equal
// dates give false both ways, so the stable sort keeps their order of arrival.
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

void ReportHistoryViewModel::appendReports(const platform::Array& reports) {
  for (const platform::Value& report : reports)
    if (report.asDictionary())
      premiumHistoryReportsList.push_back(report);
}

void ReportHistoryViewModel::sortByCreatedDateDescending() {
  // The keys are read once per report, not again in each comparison.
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

bool ReportHistoryViewModel::takeReportListAnswer(const platform::Dictionary& response) {
  const platform::Value success = response.get("success");
  if (!(success.isBool() && success.boolValue()))
    return false;
  const platform::Value key = response.get("nextpaginationKey");
  // Anything but a text ends the paging, since an empty key means there is no next page to ask
  // for.
  nextPaginationKey = key.isString() ? key.stringValue() : std::string();
  const platform::Value data = response.get("data");
  const platform::Array* page = data.asArray();
  // A page is taken whole or not at all: one entry that is not a dictionary drops its neighbours
  // too. The answer still counts as successful and the new key is kept.
  if (page && std::all_of(page->begin(), page->end(),
                          [](const platform::Value& entry) { return entry.asDictionary(); })) {
    appendReports(*page);
    sortByCreatedDateDescending();
  }
  return true;
}

std::string ReportHistoryViewModel::reportId(const platform::Value& report) {
  const platform::Dictionary* entry = report.asDictionary();
  const platform::Value id = entry ? entry->get("reportId") : platform::Value();
  return id.isString() ? id.stringValue() : std::string();
}

bool ReportHistoryViewModel::markReportInProgress(const std::string& id) {
  for (platform::Value& report : premiumHistoryReportsList) {
    if (reportId(report) != id)
      continue;
    // Works on a copy that then replaces the list's value; copies held by a cell's callbacks keep
    // the old status.
    platform::Dictionary changed = *report.asDictionary();
    changed.set("status", platform::Value("INPROGRESS"));
    report = platform::Value(std::move(changed));
    return true;
  }
  return false;
}

bool ReportHistoryViewModel::restoreReportStatus(const std::string& id,
                                                 const platform::Value& status) {
  for (platform::Value& report : premiumHistoryReportsList) {
    if (reportId(report) != id)
      continue;
    platform::Dictionary changed = *report.asDictionary();
    // A reload may have brought a newer status since the marking; only the mark set by
    // markReportInProgress is undone.
    if (changed.get("status") != platform::Value("INPROGRESS"))
      return false;
    if (status.isAbsent())
      changed.erase("status");
    else
      changed.set("status", status);
    report = platform::Value(std::move(changed));
    return true;
  }
  return false;
}

void ReportHistoryViewModel::handleReportListResponse(const platform::Dictionary& response) {
  // Once the screen is gone the lock fails and the answer is dropped.
  if (auto owner = delegate.lock())
    owner->didReceiveReportList(response);
}

void ReportHistoryViewModel::handleResendResponse(const platform::Dictionary& response) {
  if (auto owner = delegate.lock())
    owner->didReceiveResendResponse(response);
}

void ReportHistoryViewModel::reportURL(
    const platform::Dictionary& response,
    const std::function<void(std::optional<std::string>)>& completion) {
  // The completion runs exactly once, before this returns, with no value unless success is true
  // and the address is a text.
  const platform::Value success = response.get("success");
  const platform::Value address = response.get("reportURL");
  if (success.isBool() && success.boolValue() && address.isString())
    completion(address.stringValue());
  else
    completion(std::nullopt);
}

}  // namespace vantaline
