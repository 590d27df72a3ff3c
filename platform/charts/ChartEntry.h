// ChartEntry: one point of a chart, at x along the x axis and y along its set's y axis, with an
// optional icon drawn at the point and data the caller attaches (a text, an attributed text, or a
// list of values and records) for markers and selection handlers to read back. Bar charts use
// BarEntry. Entries are shared: a highlight and a selection handler see the same object the data
// set holds. Two entries are equal when x and y are equal and they carry equal attached data.
#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Image.h"

namespace platform::charts {

class ChartEntry {
 public:
  // A list of values and records; elements are compared by kind only.
  using DataList = std::vector<std::any>;
  using Data = std::variant<std::monostate, std::string, graphics::AttributedString, DataList>;

  ChartEntry() = default;
  ChartEntry(double x, double y) : x(x), y(y) {}
  ChartEntry(double x, double y, std::optional<graphics::Image> icon)
      : x(x), y(y), icon(std::move(icon)) {}
  ChartEntry(double x, double y, Data data) : x(x), y(y), data(std::move(data)) {}
  virtual ~ChartEntry() = default;

  double x = 0;
  double y = 0;
  std::optional<graphics::Image> icon;
  Data data;

  // The attached data of that kind, or nullptr.
  const std::string* dataText() const { return std::get_if<std::string>(&data); }
  const graphics::AttributedString* dataAttributedText() const {
    return std::get_if<graphics::AttributedString>(&data);
  }
  const DataList* dataList() const { return std::get_if<DataList>(&data); }

  bool equalTo(const ChartEntry& other) const;
  friend bool operator==(const ChartEntry& a, const ChartEntry& b) { return a.equalTo(b); }
};

class BarEntry : public ChartEntry {
 public:
  using ChartEntry::ChartEntry;
};

using EntryPtr = std::shared_ptr<ChartEntry>;

}  // namespace platform::charts
