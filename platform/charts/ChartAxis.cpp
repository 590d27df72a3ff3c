/*
 * Turns data ranges into axis bounds, round label positions and label texts, and measures those
 * texts. An axis gets its bounds from calculate, while computeEntries works on the range passed to
 * it and fills entries, decimals and labels; longestLabelSize and requiredWidth read those labels,
 * so they come after it. roundScale is a separate path that searches for bounds and step together,
 * and RoundScale::ticks lists the positions of its result.
 */
#include "platform/charts/ChartAxis.h"

#include <algorithm>
#include <cstdio>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/FontRegistry.h"

namespace platform::charts {

graphics::Font chartFont(double size) {
  return graphics::FontRegistry::shared().systemFont(size);
}

namespace {

// The number rounded to its first significant digit (0.96 gives 1, 23 gives 20).
double roundToNextSignificant(double number) {
  if (!std::isfinite(number) || number == 0)
    return 0;
  double d = std::ceil(std::log10(number < 0 ? -number : number));
  int pw = 1 - int(d);
  double magnitude = std::pow(10.0, pw);
  return std::round(number * magnitude) / magnitude;
}

// A step for labels about `raw` apart: raw to its first significant digit, then to 1, 2, 2.5, 5
// or 10 times its power of ten, so that labels fall on round values. With a granularity the step
// is at least that, and a step of 2.5 that is no whole multiple of it becomes 2.
double niceInterval(double raw, double granularity) {
  // Written as a negated test so that NaN is turned away along with zero and negative values. The
  // result 0 tells computeEntries that there is no step.
  if (!(raw > 0) || !std::isfinite(raw))
    return 0;
  double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  double digit = std::round(raw / magnitude);
  // A raw step of 23 gives 20, 0.27 gives 0.25 and 40 gives 50. With a granularity of 0.1, 0.25
  // would be 2.5 multiples, so 0.27 gives 0.2 instead.
  double step = digit <= 2 ? digit : digit <= 3 ? 2.5 : digit <= 5 ? 5 : 10;
  if (granularity > 0) {
    double multiples = step * magnitude / granularity;
    if (step == 2.5 && std::abs(multiples - std::round(multiples)) > 1e-9 * multiples)
      step = 2;
  }
  double interval = step * magnitude;
  if (granularity > 0 && interval < granularity)
    interval = granularity;
  return interval;
}

// How many decimals a step needs to be written exactly (at most 10).
int decimalsOf(double interval) {
  // Tries each count until the scaled step is whole: 0.25 goes 0.25, 2.5, 25 and needs 2. The
  // tolerance absorbs binary rounding.
  for (int d = 0; d < 10; ++d) {
    double scaled = interval * std::pow(10.0, d);
    if (std::abs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled))
      return d;
  }
  return 10;
}

// label returns a reference, so its answer for an index out of range must be a string that
// outlives the call.
const std::string kEmpty;

}  // namespace

// With one decimal, -0.04 is below the 0.05 limit and prints as 0.0. The decimals come from the
// axis, which must have them set before it asks for texts.
std::string DefaultAxisValueFormatter::stringForValue(double value, const AxisBase& axis) {
  // A value that rounds to zero shows as "0", never "-0".
  if (std::abs(value) < 0.5 * std::pow(10.0, -axis.decimals()))
    value = 0;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", axis.decimals(), value);
  return buffer;
}

std::vector<double> RoundScale::ticks() const {
  std::vector<double> out;
  if (!(step > 0) || !std::isfinite(step) || !std::isfinite(minimum) || !(maximum >= minimum))
    return out;
  // Both ends get a tick. 0.3 / 0.1 comes out just under 3, and the small addition keeps the last
  // tick from being lost. The loop stops at 1001 ticks however small the step.
  const auto count = static_cast<long long>(std::floor((maximum - minimum) / step + 1e-9));
  for (long long i = 0; i <= count && i <= 1000; ++i) {
    // Placed by multiplying and rounded to the step's decimals, so that ticks do not drift.
    const double scale = std::pow(10.0, decimalsOf(step));
    const double v = std::round((minimum + step * double(i)) * scale) / scale;
    out.push_back(v == 0 ? 0 : v);
  }
  return out;
}

// Tries round steps from small to large and takes the first whose bounds hold the values in at
// most maxIntervals steps. For 3 to 97 in 5 intervals, step 10 needs ten intervals, and step 20
// gives 0 to 100 in five. Swapped bounds are put in order; a bound that is not finite gives a
// default RoundScale.
RoundScale roundScale(const RoundScaleRequest& request) {
  double low = std::min(request.low, request.high);
  double high = std::max(request.low, request.high);
  if (!std::isfinite(low) || !std::isfinite(high))
    return {};
  const double granularity = request.granularity > 0 ? request.granularity : 0;
  if (request.ceiling)
    high = std::min(high, *request.ceiling);
  if (request.floor)
    low = std::max(low, *request.floor);
  // A single value has no width to divide, so it is widened both ways: 7 becomes 6 to 8, or 6 to 7
  // under a ceiling of 7.
  if (!(high > low)) {
    const double widen = granularity > 0 ? granularity : 1;
    low -= widen;
    high += widen;
    if (request.ceiling)
      high = std::min(high, *request.ceiling);
    if (request.floor)
      low = std::max(low, *request.floor);
    if (!(high > low))
      high = low + widen;
  }
  const int intervals = std::max(1, request.maxIntervals);
  const double raw = (high - low) / intervals;
  double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  // Starts no lower than the granularity's own power of ten, as smaller steps could not be
  // multiples of it.
  if (granularity > 0)
    magnitude = std::max(magnitude, std::pow(10.0, std::floor(std::log10(granularity))));
  // With a granularity of 5, steps 1, 2 and 2.5 fail and 5 passes.
  const auto wholeMultiple = [granularity](double step) {
    if (granularity <= 0)
      return true;
    const double multiples = step / granularity;
    return std::abs(multiples - std::round(multiples)) <= 1e-9 * std::max(1.0, multiples) &&
           std::round(multiples) >= 1;
  };
  for (int guard = 0; guard < 64; ++guard, magnitude *= 10) {
    for (double digit : {1.0, 2.0, 2.5, 5.0}) {
      const double step = digit * magnitude;
      if (!wholeMultiple(step))
        continue;
      // The bounds move outward to multiples of the step; the tolerance keeps a value already on a
      // multiple, such as 0.3 with step 0.1, from being pushed one step further.
      double minimum = std::floor(low / step + 1e-9) * step;
      double maximum = std::ceil(high / step - 1e-9) * step;
      // A bound past the floor or ceiling is pulled back to the nearest multiple inside it. With
      // floor 5 and values 5 to 97, step 20 gives 20, which no longer holds 5, so the step is
      // refused below.
      if (request.floor && minimum < *request.floor)
        minimum = std::ceil(*request.floor / step - 1e-9) * step;
      if (request.ceiling && maximum > *request.ceiling)
        maximum = std::floor(*request.ceiling / step + 1e-9) * step;
      // A bound kept inside floor or ceiling must still hold the values.
      const double slack = 1e-9 * std::max(1.0, std::abs(high) + std::abs(low));
      if (minimum > low + slack || maximum < high - slack || !(maximum > minimum))
        continue;
      if ((maximum - minimum) / step <= intervals + 1e-9)
        return {minimum, maximum, step};
    }
  }
  // No round step fits between floor and ceiling: one step over the values.
  return {low, high, high - low};
}

void LimitLine::setLineWidth(double width) {
  lineWidth = std::clamp(width, 0.2, 12.0);
}

AxisBase::AxisBase() : formatter_(std::make_shared<DefaultAxisValueFormatter>()) {}

void AxisBase::setGranularity(double g) {
  granularity_ = g;
  granularityEnabled = true;
}

// At least 2, because computeEntries divides by count - 1 for forced labels. The label limit is
// read at this moment; a later setAxisMaxLabels leaves the stored count alone.
void AxisBase::setLabelCount(int count, bool force) {
  labelCount_ = std::clamp(count, 2, std::max(2, maxLabels_));
  forceLabelsEnabled = force;
}

void AxisBase::setAxisMaxLabels(int count) {
  maxLabels_ = std::max(2, count);
}

// Marks the bound as fixed, so that later calculate calls keep it instead of taking the data's
// minimum.
void AxisBase::setAxisMinimum(double v) {
  customMin_ = true;
  axisMinimum_ = v;
  axisRange_ = std::abs(axisMaximum_ - axisMinimum_);
}

void AxisBase::setAxisMaximum(double v) {
  customMax_ = true;
  axisMaximum_ = v;
  axisRange_ = std::abs(axisMaximum_ - axisMinimum_);
}

void AxisBase::calculate(double dataMin, double dataMax) {
  double mn = customMin_ ? axisMinimum_ : dataMin - spaceMin;
  double mx = customMax_ ? axisMaximum_ : dataMax + spaceMax;
  // Equal bounds would leave a range of zero to divide by, so they move apart by one each way,
  // fixed bounds included: 5 to 5 becomes 4 to 6.
  if (std::abs(mx - mn) == 0) {
    mx += 1;
    mn -= 1;
  }
  axisMinimum_ = mn;
  axisMaximum_ = mx;
  axisRange_ = std::abs(mx - mn);
}

void AxisBase::setValueFormatter(std::shared_ptr<AxisValueFormatter> formatter) {
  formatter_ = formatter ? std::move(formatter) : std::make_shared<DefaultAxisValueFormatter>();
}

void AxisBase::addLimitLine(std::shared_ptr<LimitLine> line) {
  if (line)
    limitLines_.push_back(std::move(line));
}

void AxisBase::removeLimitLine(const LimitLine* line) {
  std::erase_if(limitLines_, [&](const auto& l) { return l.get() == line; });
}

const std::string& AxisBase::label(size_t index) const {
  return index < labels_.size() ? labels_[index] : kEmpty;
}

void AxisBase::computeEntries(double min, double max) {
  entries_.clear();
  centered_.clear();
  labels_.clear();
  double range = std::abs(max - min);
  int count = labelCount_;
  if (count == 0 || range <= 0 || !std::isfinite(range)) {
    interval_ = 0;
    decimals_ = 0;
    return;
  }
  // The count is a wish unless forced: 0 to 100 with count 5 gives step 20 and six entries.
  double interval = niceInterval(range / count, granularityEnabled ? granularity_ : 0);
  if (!(interval > 0) || !std::isfinite(interval)) {
    interval_ = 0;
    decimals_ = 0;
    return;
  }

  // Forced labels split the range evenly from end to end and set the rounded step aside: 0 to 10
  // with count 4 gives 0, 3.33, 6.67 and 10.
  if (forceLabelsEnabled) {
    interval = range / double(count - 1);
    for (int i = 0; i < count; ++i)
      entries_.push_back(min + interval * i);
  } else {
    // The first multiple at or above min, counted from entryOrigin: with min 7, step 20 and origin
    // 0 it is 20.
    double first = entryOrigin + std::ceil((min - entryOrigin) / interval) * interval;
    // Starts one step earlier, as the centre of that step can still be in range: 20 becomes 0,
    // whose centre is 10, above the min of 7.
    if (centerAxisLabelsEnabled)
      first -= interval;
    // One representable step upward, so that rounding in the division below does not lose the last
    // entry.
    double last = std::nextafter(
        entryOrigin + std::floor((max - entryOrigin) / interval) * interval, INFINITY);
    int n = last < first ? 0 : int(std::floor((last - first) / interval)) + 1;
    // Placed by multiplying, so that long runs do not drift; never "-0".
    for (int i = 0; i < n; ++i) {
      double v = first + interval * i;
      entries_.push_back(v == 0 ? 0 : v);
    }
  }
  interval_ = interval;
  // A forced step is whatever the range gives, shown to its first significant digit; a nice step
  // is shown with every decimal it has (0.25 as "0.25", 2.5 as "2.5").
  if (forceLabelsEnabled)
    decimals_ = interval < 1 ? int(std::ceil(-std::log10(roundToNextSignificant(interval)))) : 0;
  else
    decimals_ = decimalsOf(interval);
  if (centerAxisLabelsEnabled) {
    double offset = interval / 2;
    for (double e : entries_)
      centered_.push_back(e + offset);
  }
  // Comes after decimals_ is set, because the formatter is handed this axis and the default one
  // reads decimals().
  labels_.reserve(entries_.size());
  for (double e : entries_)
    labels_.push_back(formatter_->stringForValue(e, *this));
}

// Measuring text is kept to once per text and font. A changed labelFont empties the cache, since
// its sizes belong to the old font, and so does passing 1024 entries, which bounds its growth.
graphics::Size AxisBase::labelSize(const std::string& text) const {
  if (!sizesFont_ || !(*sizesFont_ == labelFont)) {
    sizes_.clear();
    sizesFont_ = labelFont;
  }
  auto it = sizes_.find(text);
  if (it != sizes_.end())
    return it->second;
  if (sizes_.size() > 1024)
    sizes_.clear();
  graphics::Size size = graphics::AttributedString(text, {labelFont}).size();
  sizes_.emplace(text, size);
  return size;
}

// Width and height are each the largest found and may come from different labels. Without labels
// one line's height is still given.
graphics::Size AxisBase::longestLabelSize() const {
  graphics::Size out;
  for (const auto& l : labels_) {
    graphics::Size s = labelSize(l);
    out.width = std::max(out.width, s.width);
    out.height = std::max(out.height, s.height);
  }
  if (labels_.empty())
    out.height = labelFont.lineHeight();
  return out;
}

XAxis::XAxis() {
  yOffset = 4;
}

void XAxis::calculate(double dataMin, double dataMax) {
  AxisBase::calculate(dataMin, dataMax);
}

YAxis::YAxis(AxisDependency dependency) : dependency_(dependency) {
  xOffset = 5;
  yOffset = 0;
}

// Padding is a share of the range and goes only to bounds that are not fixed. With both shares at
// 0.1, data of 10 to 10 first becomes 9 to 11, then 8.8 to 11.2.
void YAxis::calculate(double dataMin, double dataMax) {
  double mn = customMin_ ? axisMinimum_ : dataMin;
  double mx = customMax_ ? axisMaximum_ : dataMax;
  double range = std::abs(mx - mn);
  if (range == 0) {
    mx += 1;
    mn -= 1;
    range = 2;
  }
  if (!customMin_)
    mn -= range * spaceBottom;
  if (!customMax_)
    mx += range * spaceTop;
  axisMinimum_ = mn;
  axisMaximum_ = mx;
  axisRange_ = std::abs(mx - mn);
}

double YAxis::requiredWidth() const {
  if (!enabled || !drawLabelsEnabled || labelPosition == YAxisLabelPosition::insideChart)
    return 0;
  double w = longestLabelSize().width + xOffset * 2;
  // The inner max keeps the upper limit from falling below minWidth, which std::clamp does not
  // allow.
  return std::clamp(w, minWidth, std::max(minWidth, maxWidth));
}

}  // namespace platform::charts
