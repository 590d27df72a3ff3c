// The reader of the layout's visual formats (LayoutConstraint::constraintsWithVisualFormat).
#include <cctype>
#include <optional>

#include "platform/foundation/Error.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"

namespace platform::ui {

namespace visualformat {

constexpr double kStandardSpacing = 8;

struct Amount {
  double value = 0;
  float priority = LayoutPriority::required;
};

class Reader {
 public:
  Reader(const std::string& format, const std::map<std::string, double>& metrics)
      : text_(format), metrics_(metrics) {}

  [[noreturn]] void fail(const std::string& why) const {
    throw Exception("NSInvalidArgumentException",
                    "Unable to parse constraint format: " + why + "\n" + text_);
  }
  bool atEnd() const { return at_ >= text_.size(); }
  bool take(char c) {
    if (!atEnd() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  bool takeText(const char* prefix) {
    if (text_.compare(at_, std::char_traits<char>::length(prefix), prefix) == 0) {
      at_ += std::char_traits<char>::length(prefix);
      return true;
    }
    return false;
  }
  void expect(char c) {
    if (!take(c))
      fail(std::string("expected '") + c + "'");
  }
  std::string name() {
    size_t start = at_;
    while (!atEnd() && (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_'))
      ++at_;
    if (start == at_)
      fail("expected a name");
    return text_.substr(start, at_ - start);
  }
  // A literal or a metric.
  double number() {
    if (!atEnd() && (std::isdigit(static_cast<unsigned char>(text_[at_])) || text_[at_] == '.')) {
      size_t start = at_;
      while (!atEnd() &&
             (std::isdigit(static_cast<unsigned char>(text_[at_])) || text_[at_] == '.'))
        ++at_;
      try {
        return std::stod(text_.substr(start, at_ - start));
      } catch (const std::exception&) {
        fail("bad number");
      }
    }
    std::string metric = name();
    auto found = metrics_.find(metric);
    if (found == metrics_.end())
      fail("unknown metric '" + metric + "'");
    return found->second;
  }
  // number ["@" number], after an optional "==".
  Amount amount() {
    takeText("==");
    Amount result;
    result.value = number();
    if (take('@'))
      result.priority = static_cast<float>(number());
    return result;
  }
  // After a "-": "-" alone (the standard spacing, the next "-" already taken), "n-" or "(n)-".
  Amount spacing() {
    if (take('(')) {
      Amount result = amount();
      expect(')');
      expect('-');
      return result;
    }
    if (!atEnd() && text_[at_] != '[' && text_[at_] != '|') {
      Amount result = amount();
      expect('-');
      return result;
    }
    return Amount{kStandardSpacing, LayoutPriority::required};
  }

 private:
  const std::string& text_;
  const std::map<std::string, double>& metrics_;
  size_t at_ = 0;
};

std::shared_ptr<LayoutConstraint> made(const std::shared_ptr<View>& first,
                                       LayoutAttribute firstAttribute,
                                       const std::shared_ptr<View>& second,
                                       LayoutAttribute secondAttribute,
                                       Amount amount) {
  auto c = LayoutConstraint::create(first, firstAttribute, LayoutRelation::equal, second,
                                    secondAttribute, 1, amount.value);
  c->setPriority(amount.priority);
  return c;
}

}  // namespace visualformat

std::vector<std::shared_ptr<LayoutConstraint>> LayoutConstraint::constraintsWithVisualFormat(
    const std::string& format,
    const std::map<std::string, double>& metrics,
    const std::map<std::string, std::shared_ptr<View>>& views) {
  using visualformat::Amount;
  visualformat::Reader reader(format, metrics);
  bool vertical = false;
  if (reader.takeText("V:"))
    vertical = true;
  else
    reader.takeText("H:");
  const LayoutAttribute start = vertical ? LayoutAttribute::top : LayoutAttribute::leading;
  const LayoutAttribute end = vertical ? LayoutAttribute::bottom : LayoutAttribute::trailing;
  const LayoutAttribute size = vertical ? LayoutAttribute::height : LayoutAttribute::width;

  const bool leadingEdge = reader.take('|');
  std::optional<Amount> before;
  if (reader.take('-'))
    before = reader.spacing();
  if (before && !leadingEdge)
    reader.fail("a spacing needs the superview before it");
  reader.expect('[');
  const std::string viewName = reader.name();
  auto found = views.find(viewName);
  if (found == views.end() || !found->second)
    reader.fail("unknown view '" + viewName + "'");
  const std::shared_ptr<View>& view = found->second;
  std::optional<Amount> ownSize;
  if (reader.take('(')) {
    ownSize = reader.amount();
    reader.expect(')');
  }
  reader.expect(']');
  std::optional<Amount> after;
  if (reader.take('-'))
    after = reader.spacing();
  const bool trailingEdge = reader.take('|');
  if (after && !trailingEdge)
    reader.fail("a spacing needs the superview after it");
  if (!reader.atEnd())
    reader.fail("only one view is read");

  std::shared_ptr<View> superview = view->superview();
  if ((leadingEdge || trailingEdge) && !superview)
    reader.fail("'|' for a view without a superview");

  std::vector<std::shared_ptr<LayoutConstraint>> result;
  if (leadingEdge)
    result.push_back(visualformat::made(view, start, superview, start,
                                        before.value_or(Amount{0, LayoutPriority::required})));
  if (ownSize)
    result.push_back(
        visualformat::made(view, size, nullptr, LayoutAttribute::notAnAttribute, *ownSize));
  if (trailingEdge)
    result.push_back(visualformat::made(superview, end, view, end,
                                        after.value_or(Amount{0, LayoutPriority::required})));
  return result;
}

}  // namespace platform::ui
