#include "vitals/bloodpressure/dashboard/UnderstandReadingCells.h"

#include <algorithm>
#include <cctype>

#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace {

using platform::ui::Rect;
using platform::ui::Size;

constexpr double kMargin = 16;
constexpr double kGap = 6;
constexpr double kInset = 8;
constexpr double kMinimumBoxHeight = 56;
constexpr const char* kDarkBlue = "#0A1F44";

// The text of a key of the entry; none when it is missing or no text.
std::optional<std::string> textOf(const platform::Dictionary& details, const char* key) {
  const platform::Value* value = details.find(key);
  if (!value || !value->isString())
    return std::nullopt;
  return *value->asString();
}

bool holdsDigit(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; });
}

std::vector<std::string> nonEmptyLines(const std::string& text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    if (end > start)
      pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

// The row from the leading side: the category, the systolic box, the word joining the two
// ranges ("and", "or") in a column of its own, the diastolic box. The join column keeps the two
// value columns, and the headings over them, apart. The join column and the boxes leave their
// texts clear of the boxes' edges; the category gives up room for that, down to a floor, and
// wraps its lines.
constexpr double kPlainSpace = 16;
constexpr double kClearance = 7;
constexpr double kStatusShare = 0.47;
constexpr double kStatusFloor = 0.3;

struct Columns {
  double statusWidth = 0;
  double boxWidth = 0;
  double systolicX = 0;
  double joinX = 0;
  double joinWidth = 0;
  double diastolicX = 0;
};

Columns columnsFor(double width, const UnderstandReadingCell::ColumnNeeds& needs) {
  Columns c;
  c.joinWidth = needs.joiningWord > 0 ? needs.joiningWord + 2 * kClearance : kPlainSpace;
  const double room = std::max(0.0, width - 2 * kMargin - kGap);
  c.statusWidth = room * kStatusShare;
  c.boxWidth = std::max(0.0, (room - c.statusWidth - c.joinWidth) / 2);
  const double neededBox = needs.rangeWord + 2 * kClearance;
  if (c.boxWidth < neededBox) {
    c.boxWidth =
        std::max(c.boxWidth, std::min(neededBox, (room - c.joinWidth - room * kStatusFloor) / 2));
    c.statusWidth = std::max(0.0, room - 2 * c.boxWidth - c.joinWidth);
  }
  c.systolicX = kMargin + c.statusWidth + kGap;
  c.joinX = c.systolicX + c.boxWidth;
  c.diastolicX = c.joinX + c.joinWidth;
  return c;
}

// The width of a text on one line in that font.
double lineWidth(const std::string& text, const char* font, double size) {
  platform::ui::Label label;
  label.setFont(fontNamed(font, size));
  label.setText(text);
  return label.sizeThatFits(Size(1e6, 1e6)).width;
}

struct CellFrames {
  Rect status;
  Rect statusLabel;
  Rect combination;
  Rect systolic;
  Rect diastolic;
  double height = 0;
};

CellFrames cellFrames(const UnderstandReadingCell& cell, double width) {
  CellFrames f;
  const auto c = columnsFor(width, cell.columnNeeds);
  const double labelWidth = std::max(0.0, c.statusWidth - 2 * kInset);
  const double statusHeight = cell.statusValueLabel->sizeThatFits(Size(labelWidth, 1e6)).height;
  const bool hasCombination = !cell.statusCombinationLabel->text().empty();
  const double combinationHeight =
      hasCombination ? cell.statusCombinationLabel->sizeThatFits(Size(c.joinWidth, 1e6)).height : 0;
  // A range on three lines ("Higher", "than", "180") keeps clear of its box's edges.
  const double valueWidth = std::max(0.0, c.boxWidth - kInset);
  const double valueHeight =
      std::max(cell.systolicValueLabel->sizeThatFits(Size(valueWidth, 1e6)).height,
               cell.diastolicValueLabel->sizeThatFits(Size(valueWidth, 1e6)).height);
  const double boxHeight = std::max({kMinimumBoxHeight, statusHeight + 2 * kInset,
                                     combinationHeight + 2 * kInset, valueHeight + 2 * kInset});
  f.status = Rect(kMargin, kGap, c.statusWidth, boxHeight);
  // The category name stands in the middle of its box's height, level with its row's ranges.
  f.statusLabel = Rect(kInset, (boxHeight - statusHeight) / 2, labelWidth, statusHeight);
  f.systolic = Rect(c.systolicX, kGap, c.boxWidth, boxHeight);
  // The joining word stands between the two boxes, in the middle of the row's height.
  f.combination =
      Rect(c.joinX, kGap + (boxHeight - combinationHeight) / 2, c.joinWidth, combinationHeight);
  f.diastolic = Rect(c.diastolicX, kGap, c.boxWidth, boxHeight);
  f.height = boxHeight + kGap;
  // Read from the right in Arabic. The labels inside the boxes keep equal insets on both sides.
  f.status = mirroredForLayoutDirection(f.status, width);
  f.systolic = mirroredForLayoutDirection(f.systolic, width);
  f.combination = mirroredForLayoutDirection(f.combination, width);
  f.diastolic = mirroredForLayoutDirection(f.diastolic, width);
  return f;
}

std::shared_ptr<platform::ui::Label> makeLabel(platform::ui::View& parent) {
  auto label = std::make_shared<platform::ui::Label>();
  label->setNumberOfLines(0);
  parent.addSubview(label);
  return label;
}

}  // namespace

UnderstandReadingCell::UnderstandReadingCell()
    : systolicView(std::make_shared<platform::ui::View>()),
      statusView(std::make_shared<platform::ui::View>()),
      diastolicView(std::make_shared<platform::ui::View>()) {
  for (const auto& box : {statusView, systolicView, diastolicView})
    contentView()->addSubview(box);
  statusView->setBackgroundColor(colorFromHexString("#E8EEF4", 1));
  systolicView->setBackgroundColor(colorFromHexString("#7D94AB", 1));
  diastolicView->setBackgroundColor(colorFromHexString("#7D94AB", 1));
  statusValueLabel = makeLabel(*statusView);
  statusCombinationLabel = makeLabel(*contentView());
  statusCombinationLabel->setFont(fontNamed("Lato-Regular", 13));
  statusCombinationLabel->setTextAlignment(platform::graphics::TextAlignment::center);
  statusCombinationLabel->setTextColor(colorFromHexString(kDarkBlue, 1));
  systolicValueLabel = makeLabel(*systolicView);
  diastolicValueLabel = makeLabel(*diastolicView);
  for (const auto& label : {systolicValueLabel, diastolicValueLabel})
    label->setTextAlignment(platform::graphics::TextAlignment::center);
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
}

platform::graphics::AttributedString UnderstandReadingCell::valueText(const std::string& text) {
  const auto white = platform::graphics::Color::whiteColor();
  if (text.find('\n') == std::string::npos)
    return platform::graphics::AttributedString(localized(text),
                                                {fontNamed("Lato-Bold", 15), white});
  platform::graphics::AttributedString result;
  const auto pieces = nonEmptyLines(text);
  // A range text with a break but fewer than two pieces shows what it has.
  for (size_t i = 0; i < std::min<size_t>(2, pieces.size()); ++i) {
    if (i > 0)
      result.append("\n", {fontNamed("Lato-Regular", 15), white});
    const auto piece = localized(pieces[i]);
    result.append(piece, {fontNamed(holdsDigit(piece) ? "Lato-Bold" : "Lato-Regular", 15), white});
  }
  return result;
}

platform::graphics::AttributedString UnderstandReadingCell::statusText(const std::string& status,
                                                                       const std::string& stage) {
  const auto blue = colorFromHexString(kDarkBlue, 1);
  platform::graphics::AttributedString result(status, {fontNamed("Lato-Bold", 15), blue});
  if (!stage.empty()) {
    result.append("\n", {fontNamed("Lato-Bold", 15), blue});
    result.append(stage, {fontNamed("Lato-Regular", 13), blue});
  }
  return result;
}

void UnderstandReadingCell::showValue(platform::ui::Label& label, const char* key) {
  const auto raw = textOf(*details, key);
  if (!raw)
    return;
  label.setAttributedText(valueText(localized(*raw)));
  label.adjustsFontSizeToFitWidth = true;
  const auto dash = raw->find('-');
  if (dash != std::string::npos)
    label.accessibilityLabel = std::string(*raw).replace(dash, 1, localized("def_to_label"));
}

void UnderstandReadingCell::configure() {
  if (!details)
    return;
  if (const auto color = textOf(*details, "color")) {
    systolicView->setBackgroundColor(colorFromHexString(*color, 1));
    diastolicView->setBackgroundColor(colorFromHexString(*color, 1));
    statusView->setBackgroundColor(colorFromHexString(*color, 0.15));
  }
  showValue(*systolicValueLabel, "systolic");
  showValue(*diastolicValueLabel, "diastolic");
  const auto status = textOf(*details, "status");
  const auto stage = textOf(*details, "stage");
  statusValueLabel->setAttributedText(
      statusText(status ? localized(*status) : "", stage ? localized(*stage) : ""));
  statusValueLabel->setNumberOfLines(0);
  const auto combination = textOf(*details, "combination");
  statusCombinationLabel->setText(combination ? localized(*combination) : "");
  setNeedsLayout();
}

double UnderstandReadingCell::fittingHeight(double width) const {
  return cellFrames(*this, width).height;
}

UnderstandReadingCell::ColumnNeeds UnderstandReadingCell::columnNeedsOf(
    const std::vector<platform::Dictionary>& rows) {
  ColumnNeeds needs;
  for (const auto& row : rows) {
    if (const auto combination = textOf(row, "combination"))
      needs.joiningWord =
          std::max(needs.joiningWord, lineWidth(localized(*combination), "Lato-Regular", 13));
    for (const char* key : {"systolic", "diastolic"}) {
      const auto range = textOf(row, key);
      if (!range)
        continue;
      // A range wraps between its words; each word stays whole.
      std::string words = localized(*range);
      std::replace(words.begin(), words.end(), '\n', ' ');
      size_t start = 0;
      while (start < words.size()) {
        const size_t end = std::min(words.find(' ', start), words.size());
        if (end > start)
          needs.rangeWord = std::max(needs.rangeWord,
                                     lineWidth(words.substr(start, end - start), "Lato-Bold", 15));
        start = end + 1;
      }
    }
  }
  return needs;
}

UnderstandReadingCell::ValueColumns UnderstandReadingCell::valueColumns(double width,
                                                                        const ColumnNeeds& needs) {
  const auto c = columnsFor(width, needs);
  ValueColumns columns;
  columns.width = c.boxWidth;
  // Mirrored with the rows' boxes.
  columns.systolicX = mirroredForLayoutDirection(Rect(c.systolicX, 0, c.boxWidth, 0), width).minX();
  columns.diastolicX =
      mirroredForLayoutDirection(Rect(c.diastolicX, 0, c.boxWidth, 0), width).minX();
  return columns;
}

void UnderstandReadingCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const auto f = cellFrames(*this, bounds().width());
  statusView->setFrame(f.status);
  statusValueLabel->setFrame(f.statusLabel);
  statusCombinationLabel->setFrame(f.combination);
  systolicView->setFrame(f.systolic);
  diastolicView->setFrame(f.diastolic);
  const Rect inner(kInset / 2, 0, std::max(0.0, f.systolic.width() - kInset), f.systolic.height());
  systolicValueLabel->setFrame(inner);
  diastolicValueLabel->setFrame(inner);
}

UnderstandReadingInfoCell::UnderstandReadingInfoCell()
    : disclaimerMessageLabel(std::make_shared<platform::ui::Label>()) {
  disclaimerMessageLabel->setNumberOfLines(0);
  disclaimerMessageLabel->setFont(fontNamed("Lato-Regular", 13));
  disclaimerMessageLabel->setTextColor(colorFromHexString(kDarkBlue, 1));
  contentView()->addSubview(disclaimerMessageLabel);
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
}

void UnderstandReadingInfoCell::showESHDisclaimer() {
  disclaimerMessageLabel->setText(localized("understand_reading_disclaimer_message_esh") + "\n\n" +
                                  localized("understand_reading_disclaimer_message_esh_two"));
  // From the leading side: the left in English, the right on a mirrored (Arabic) screen.
  disclaimerMessageLabel->setTextAlignment(platform::graphics::TextAlignment::natural);
  setNeedsLayout();
}

double UnderstandReadingInfoCell::fittingHeight(double width) const {
  return disclaimerMessageLabel->sizeThatFits(Size(std::max(0.0, width - 2 * kMargin), 1e6))
             .height +
         2 * kMargin;
}

void UnderstandReadingInfoCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  disclaimerMessageLabel->setFrame(Rect(kMargin, kMargin,
                                        std::max(0.0, bounds().width() - 2 * kMargin),
                                        std::max(0.0, bounds().height() - 2 * kMargin)));
}

}  // namespace vantaline
