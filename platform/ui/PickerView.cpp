#include "platform/ui/PickerView.h"

#include <algorithm>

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
  auto view = d->viewForRow(*this, row, component, slot);
  if (view)
    slot = view;
  return view;
}

double PickerView::rowHeightForComponent(int component) {
  auto d = delegate_.lock();
  auto height = d ? d->rowHeightForComponent(*this, component) : std::nullopt;
  return height.value_or(32);
}

void PickerView::draw(graphics::GraphicsContext& ctx, const Rect& rect) {
  int n = numberOfComponents();
  if (n == 0)
    return;
  double w = rect.size.width / n;
  Font font = graphics::FontRegistry::shared().systemFont(21);
  for (int c = 0; c < n; ++c) {
    int row = selectedRowInComponent(c);
    if (row < 0)
      continue;
    if (auto view = viewForRow(row, c)) {
      double h = rowHeightForComponent(c);
      ctx.setFillColor(Color::white(0.94));
      ctx.fill(graphics::Path::rect(Rect(rect.origin.x + c * w, rect.midY() - h / 2, w, h)));
      Size size = view->frame().size;
      view->setFrame(Rect(rect.origin.x + c * w + (w - size.width) / 2,
                          rect.midY() - size.height / 2, size.width, size.height));
      view->drawHierarchy(ctx);
      continue;
    }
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
    s.setParagraphStyle({TextAlignment::center, LineBreakMode::byTruncatingTail});
    ctx.drawText(
        s, Rect(rect.origin.x + c * w, rect.midY() - font.lineHeight() / 2, w, font.lineHeight()));
  }
}

}  // namespace platform::ui
