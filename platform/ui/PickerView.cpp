#include "platform/ui/PickerView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/GraphicsContext.h"

namespace platform::ui {

int PickerView::numberOfComponents() {
  auto ds = dataSource_.lock();
  return ds ? std::max(0, ds->numberOfComponents(*this)) : 0;
}

int PickerView::numberOfRowsInComponent(int component) {
  auto ds = dataSource_.lock();
  if (!ds || component < 0 || component >= numberOfComponents())
    return 0;
  return std::max(0, ds->numberOfRowsInComponent(*this, component));
}

int PickerView::selectedRowInComponent(int component) {
  int rows = numberOfRowsInComponent(component);
  if (rows == 0)
    return -1;
  int row = static_cast<size_t>(component) < selected_.size() ? selected_[component] : 0;
  return std::clamp(row, 0, rows - 1);
}

void PickerView::selectRow(int row, int component, bool) {
  if (component < 0 || component >= numberOfComponents())
    return;
  if (selected_.size() <= static_cast<size_t>(component))
    selected_.resize(static_cast<size_t>(component) + 1, 0);
  selected_[component] = std::clamp(row, 0, std::max(0, numberOfRowsInComponent(component) - 1));
}

void PickerView::reloadAllComponents() {
  for (size_t c = 0; c < selected_.size(); ++c)
    selectRow(selected_[c], static_cast<int>(c));
}

bool PickerView::userSelectRow(int row, int component) {
  if (component < 0 || component >= numberOfComponents() || row < 0 ||
      row >= numberOfRowsInComponent(component))
    return false;
  selectRow(row, component);
  if (auto d = delegate_.lock())
    d->didSelectRow(*this, row, component);
  return true;
}

std::string PickerView::titleForRow(int row, int component) {
  auto d = delegate_.lock();
  return d ? d->titleForRow(*this, row, component) : "";
}

std::optional<AttributedString> PickerView::attributedTitleForRow(int row, int component) {
  auto d = delegate_.lock();
  return d ? d->attributedTitleForRow(*this, row, component) : std::nullopt;
}

std::shared_ptr<View> PickerView::viewForRow(int row, int component) {
  auto d = delegate_.lock();
  if (!d || component < 0)
    return nullptr;
  if (rowViews_.size() <= static_cast<size_t>(component))
    rowViews_.resize(static_cast<size_t>(component) + 1);
  auto& slot = rowViews_[static_cast<size_t>(component)];
  // The view offered again is laid across its row first: a label sized to fit the last row's
  // text would otherwise wrap the next one at that text's width.
  if (slot)
    slot->setFrame(Rect(0, 0, componentWidth(component), rowHeightForComponent(component)));
  auto view = d->viewForRow(*this, row, component, slot);
  if (view)
    slot = view;
  return view;
}

double PickerView::componentWidth(int component) {
  const int n = numberOfComponents();
  return n > 0 && component >= 0 && component < n ? bounds().size.width / n : 0;
}

double PickerView::rowHeightForComponent(int component) {
  auto d = delegate_.lock();
  auto height = d ? d->rowHeightForComponent(*this, component) : std::nullopt;
  return height.value_or(32);
}

// The wheel shows its selected row in a band across the middle of its height and, above and below
// it, the neighbouring rows whose titles (or views) fit wholly inside the wheel, fainter the
// further they are from the middle: the same count above and below, and no title cut by the
// wheel's edge (a row's empty margin may reach past it). Rows with views of their own reuse the
// view the delegate gave last, so the selected row is drawn last and keeps it.
void PickerView::draw(graphics::GraphicsContext& ctx, const Rect& rect) {
  int n = numberOfComponents();
  if (n == 0)
    return;
  const double w = componentWidth(0);
  Font font = graphics::FontRegistry::shared().systemFont(21);
  for (int c = 0; c < n; ++c) {
    int selected = selectedRowInComponent(c);
    if (selected < 0)
      continue;
    const int rows = numberOfRowsInComponent(c);
    const double h = rowHeightForComponent(c);
    const Rect column(rect.origin.x + c * w, rect.origin.y, w, rect.size.height);
    ctx.setFillColor(Color::white(0.94));
    ctx.fill(graphics::Path::rect(Rect(column.origin.x, rect.midY() - h / 2, w, h)));
    const int reach = h > 0 ? static_cast<int>(std::ceil((rect.size.height / 2 - h / 2) / h)) : 0;
    // Whether a neighbour's content, `height` high around its row's middle, lies inside the wheel.
    auto fits = [&](double midY, double height) {
      return std::abs(midY - rect.midY()) + height / 2 <= rect.size.height / 2 + 0.01;
    };
    ctx.saveGState();
    ctx.clipToRect(column);
    std::vector<int> order;
    for (int d = reach; d >= 1; --d)
      for (int row : {selected - d, selected + d})
        if (row >= 0 && row < rows)
          order.push_back(row);
    order.push_back(selected);
    for (int row : order) {
      const int distance = std::abs(row - selected);
      const double midY = rect.midY() + (row - selected) * h;
      const double alpha = distance == 0 ? 1.0 : std::max(0.25, 0.7 - 0.15 * (distance - 1));
      if (auto view = viewForRow(row, c)) {
        Size size = view->frame().size;
        if (distance > 0 && !fits(midY, size.height))
          continue;
        view->setFrame(Rect(column.origin.x + (w - size.width) / 2, midY - size.height / 2,
                            size.width, size.height));
        ctx.saveGState();
        ctx.setAlpha(alpha);
        view->drawHierarchy(ctx);
        ctx.restoreGState();
        continue;
      }
      if (distance > 0 && !fits(midY, font.lineHeight()))
        continue;
      AttributedString s;
      if (auto styled = attributedTitleForRow(row, c)) {
        s = *styled;
        s.modifyAttributes(0, s.length(), [&](graphics::TextAttributes& a) {
          if (!a.font)
            a.font = font;
        });
      } else {
        s = AttributedString(titleForRow(row, c), {font, Color::black()});
      }
      if (distance > 0)
        s.modifyAttributes(0, s.length(), [&](graphics::TextAttributes& a) {
          Color faded = a.foregroundColor.value_or(Color::black());
          faded.alpha *= alpha;
          a.foregroundColor = faded;
        });
      s.setParagraphStyle({TextAlignment::center, LineBreakMode::byTruncatingTail});
      ctx.drawText(s, Rect(column.origin.x, midY - font.lineHeight() / 2, w, font.lineHeight()));
    }
    ctx.restoreGState();
  }
}

}  // namespace platform::ui
