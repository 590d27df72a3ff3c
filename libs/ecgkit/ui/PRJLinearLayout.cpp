/*
 * Computes rectangles for groups of views and writes them into a PRJMapping; no view is moved
 * here. layoutElements() works in passes: it measures the elements, gives springs the length left
 * over, places the elements one after the other, then gathers the extent it answers. A nested run
 * is measured as one block in the first pass and laid out by a recursive call while placing. The
 * grid works apart from this and settles one row height and one title width before it places any
 * row.
 */
#include "ui/PRJLinearLayout.h"

#include <algorithm>
#include <limits>

#include "ui/ZQLabel.h"

namespace ritmova {

using platform::ui::Label;
using platform::ui::View;

std::shared_ptr<View> PRJElement::view() const {
  if (auto* v = std::get_if<std::shared_ptr<View>>(&value))
    return *v;
  return nullptr;
}

bool PRJElement::isSpring() const {
  auto* s = std::get_if<std::string>(&value);
  return s && *s == PRJGridIgnoreView;
}

Size PRJLinearLayout::calculateSizeForView(const std::shared_ptr<View>& view,
                                           PRJMapping& mapping,
                                           const PRJRect& rect) {
  const PRJRect& own = mapping[view];
  bool widthDefined = own.isWidthDefined(), heightDefined = own.isHeightDefined();
  if (widthDefined && heightDefined)
    return own.size();
  // A fixed side replaces the available one: with a fixed width of 100 in a 300 x 200 rectangle
  // the view is asked about {100, 200}, and the result is 100 by its fitted height.
  Size fitted = view->sizeThatFits(
      {widthDefined ? own.width() : rect.width(), heightDefined ? own.height() : rect.height()});
  double width = fitted.width;
  // With numberOfLines 0 a label wraps without limit; its fitted width then gives way to the
  // helper's, unless the mapping fixes the width.
  if (auto* label = dynamic_cast<Label*>(view.get()); label && label->numberOfLines() == 0)
    width = ZQLabelMeasure::smallerWidthWithSameHeight(*label, width);
  return {widthDefined ? own.width() : width, heightDefined ? own.height() : fitted.height};
}

namespace {

// The horizontal flag is the outer run's direction, and this run goes across it. Inside a
// horizontal run, views of 40 x 20 and 60 x 30 with a gap of 5 measure 60 x 55: the widest decides
// the width, the heights add up.
Size measureNested(const PRJElement::Nested& run,
                   PRJMapping& mapping,
                   const PRJRect& rect,
                   bool horizontal) {
  double w = 0, h = 0;
  bool stretching = false;
  for (auto& e : run) {
    Size s{0, 0};
    if (auto v = e.view())
      s = PRJLinearLayout::calculateSizeForView(v, mapping, rect);
    else if (auto* n = std::get_if<double>(&e.value))
      s = horizontal ? Size{0, *n} : Size{*n, 0};
    else if (e.isSpring())
      stretching = true;
    if (horizontal) {
      w = std::max(w, s.width);
      h += s.height;
    } else {
      w += s.width;
      h = std::max(h, s.height);
    }
  }
  // With a spring the block claims the rectangle's full length, which its springs share once
  // layoutElements() lays the block out.
  if (stretching) {
    if (horizontal)
      h = rect.height();
    else
      w = rect.width();
  }
  return {w, h};
}

}  // namespace

std::optional<PRJRect> PRJLinearLayout::layoutElements(const std::vector<PRJElement>& elements,
                                                       PRJMapping* mapping,
                                                       const PRJRect& rect,
                                                       PRJLayoutDirection direction,
                                                       PRJLayoutJustify justify) {
  if (!mapping)
    return std::nullopt;
  const bool horizontal = direction == PRJLayoutDirectionHorizontal;
  auto along = [horizontal](Size s) { return horizontal ? s.width : s.height; };

  // Measure.
  std::vector<Size> sizes;
  sizes.reserve(elements.size());
  for (auto& e : elements) {
    Size s{0, 0};
    if (auto v = e.view())
      s = calculateSizeForView(v, *mapping, rect);
    else if (auto* n = std::get_if<double>(&e.value))
      s = horizontal ? Size{*n, 0} : Size{0, *n};
    else if (e.isSpring())
      s = {-1, -1};
    else if (auto* run = std::get_if<PRJElement::Nested>(&e.value))
      s = measureNested(*run, *mapping, rect, horizontal);
    sizes.push_back(s);
  }

  // Springs share what the fixed elements leave.
  double total = 0;
  int springs = 0;
  for (auto& s : sizes) {
    // The -1 that marks a spring must not reduce the total, hence the floor at 0.
    total += std::max(along(s), 0.0);
    if (along(s) == -1)
      ++springs;
  }
  if (springs > 0) {
    double length = horizontal ? rect.width() : rect.height();
    // With a length of 300, fixed elements of 100 and two springs, each spring gets 100; fixed
    // elements of 340 leave a share of 0.
    double share = std::max((length - total) / springs, 0.0);
    for (size_t i = 0; i < elements.size(); ++i)
      if (std::holds_alternative<std::string>(elements[i].value))
        sizes[i] = {share, share};
  }

  // Place.
  double position = horizontal ? rect.left() : rect.top();
  for (size_t i = 0; i < elements.size(); ++i) {
    double w = std::max(sizes[i].width, 0.0), h = std::max(sizes[i].height, 0.0);
    PRJRect r;
    if (!horizontal) {
      r.setTop(position);
      r.setHeight(h);
      r.setWidth(w);
      if (justify == PRJLayoutJustifyLeading)
        r.setLeft(rect.left());
      else if (justify == PRJLayoutJustifyCenter)
        r.setCenterX(rect.centerX());
      else if (justify == PRJLayoutJustifyTrailing)
        r.setRight(rect.right());
    } else {
      r.setLeft(position);
      r.setWidth(w);
      r.setHeight(h);
      if (justify == PRJLayoutJustifyLeading)
        r.setTop(rect.top());
      else if (justify == PRJLayoutJustifyCenter)
        r.setCenterY(rect.centerY());
      else if (justify == PRJLayoutJustifyTrailing)
        r.setBottom(rect.bottom());
    }
    // setObject() replaces the view's whole entry: a width or height fixed beforehand survives
    // because measuring returned it, a position does not. A nested run is laid out inside its own
    // block r, and its views are measured again against r.
    if (auto v = elements[i].view())
      mapping->setObject(r, v);
    else if (auto* run = std::get_if<PRJElement::Nested>(&elements[i].value))
      layoutElements(*run, mapping, r,
                     horizontal ? PRJLayoutDirectionVertical : PRJLayoutDirectionHorizontal,
                     PRJLayoutJustifyCenter);
    // Advances by the stored size, which PRJRect rounds up to whole pixels: with pixels of 0.5 a
    // width of 40.3 moves the position by 40.5, so the next element starts clear of this one.
    position += horizontal ? r.width() : r.height();
  }

  // Extent of the views, one level of nesting deep.
  double minLeft = PRJHullLimit, minTop = PRJHullLimit;
  double maxRight = -PRJHullLimit, maxBottom = -PRJHullLimit;
  auto take = [&](const std::shared_ptr<View>& v) {
    const PRJRect& r = (*mapping)[v];
    minLeft = std::min(minLeft, r.left());
    maxRight = std::max(maxRight, r.right());
    minTop = std::min(minTop, r.top());
    maxBottom = std::max(maxBottom, r.bottom());
  };
  for (auto& e : elements) {
    if (auto v = e.view())
      take(v);
    else if (auto* run = std::get_if<PRJElement::Nested>(&e.value))
      for (auto& inner : *run)
        if (auto v = inner.view())
          take(v);
  }

  // Along the axis the final position counts, not the last view's edge: from top 10, a view 20
  // high and a gap of 5 give a bottom of 35.
  PRJRect result;
  if (horizontal) {
    result.setLeft(rect.left());
    result.setRight(position);
    result.setTop(minTop);
    result.setBottom(maxBottom);
  } else {
    result.setTop(rect.top());
    result.setBottom(position);
    result.setLeft(minLeft);
    result.setRight(maxRight);
  }
  return result;
}

// The unlimited box keeps text from wrapping, so only its own line breaks add height. A plain
// label without text is measured as "A" and keeps the height of one line.
double PRJGridLayout::boundingHeightForLabel(const Label& label) {
  constexpr double huge = std::numeric_limits<double>::max();
  if (label.hasAttributedText())
    return label.attributedText().boundingSize({huge, huge}).height;
  platform::graphics::AttributedString text(label.text().empty() ? "A" : label.text(),
                                            platform::graphics::TextAttributes(label.font()));
  return text.boundingSize({huge, huge}).height;
}

double PRJGridLayout::maxHeightFromLabels(const std::vector<std::shared_ptr<View>>& labels,
                                          const PRJRect&) {
  double best = 0;
  for (auto& v : labels)
    if (auto* label = dynamic_cast<Label*>(v.get()))
      best = std::max(best, boundingHeightForLabel(*label));
  return best;
}

// Each pointer is dereferenced, so the list must hold no null; layoutTitleLabels() collects only
// views that are present.
double PRJGridLayout::maxWidthFromLabels(const std::vector<std::shared_ptr<View>>& views,
                                         const PRJRect& rect) {
  double best = 0;
  for (auto& v : views)
    best = std::max(best, v->sizeThatFits(rect.size()).width);
  return best;
}

// Rows start at (0, 0), as only the size of rect is used. A row whose title is absent is skipped
// and leaves no space. With a row height of 20 and a vertical spacing of 5, the tops are 0, 25 and
// 50.
void PRJGridLayout::layoutTitleLabels(const std::vector<PRJElement>& titles,
                                      const std::vector<PRJElement>& details,
                                      double verticalSpacing,
                                      double horizontalSpacing,
                                      PRJMapping& mapping,
                                      const PRJRect& rect) {
  PRJRect area;
  area.setFrame(Rect(0, 0, rect.width(), rect.height()));
  auto detailAt = [&details](size_t i) {
    return i < details.size() ? details[i] : PRJElement(PRJGridIgnoreView);
  };

  std::vector<std::shared_ptr<View>> titleViews, detailViews, titlesWithDetail;
  for (size_t i = 0; i < titles.size(); ++i) {
    auto t = titles[i].view();
    auto d = detailAt(i).view();
    if (t)
      titleViews.push_back(t);
    if (d)
      detailViews.push_back(d);
    if (t && d)
      titlesWithDetail.push_back(t);
  }
  std::vector<std::shared_ptr<View>> all = titleViews;
  all.insert(all.end(), detailViews.begin(), detailViews.end());
  double rowHeight = maxHeightFromLabels(all, area);
  // Only titles beside a detail count, so a long title that has its row to itself does not widen
  // the column.
  double titleWidth = maxWidthFromLabels(titlesWithDetail, area);

  std::optional<double> previousTitleBottom, previousDetailBottom;
  for (size_t i = 0; i < titles.size(); ++i) {
    auto t = titles[i].view();
    if (!t)
      continue;
    PRJElement detail = detailAt(i);
    PRJRect& title = mapping[t];
    title.setHeight(rowHeight);
    title.setLeft(area.left());
    title.setTop(previousTitleBottom ? *previousTitleBottom + verticalSpacing : area.top());
    if (auto d = detail.view()) {
      title.setWidth(titleWidth);
      double titleRight = title.right();
      previousTitleBottom = title.bottom();
      PRJRect& r = mapping[d];
      r.setHeight(rowHeight);
      // The detail gets at most what the title column and the spacing leave: of 300, with titles
      // 80 wide and a spacing of 10, that is 210, starting at 90.
      r.setWidth(std::min(d->sizeThatFits(area.size()).width,
                          area.width() - titleWidth - horizontalSpacing));
      r.setLeft(titleRight + horizontalSpacing);
      r.setTop(previousDetailBottom ? *previousDetailBottom + verticalSpacing : area.top());
      previousDetailBottom = r.bottom();
    } else {
      // "-" (or an entry that is no view): the title takes the row.
      title.setWidth(area.width());
      previousTitleBottom = title.bottom();
      // The detail column moves down as well; otherwise the next detail would sit higher than its
      // title.
      previousDetailBottom = title.bottom();
    }
  }
}

}  // namespace ritmova
