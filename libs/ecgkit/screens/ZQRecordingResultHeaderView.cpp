#include "screens/ZQRecordingResultHeaderView.h"

#include "ui/ZQButton.h"

namespace ritmova {

std::shared_ptr<ZQRecordingResultHeaderView> ZQRecordingResultHeaderView::create(
    const std::string& title,
    Action action) {
  auto view = std::shared_ptr<ZQRecordingResultHeaderView>(new ZQRecordingResultHeaderView());
  view->button = ZQButtons::zqSecondaryButtonDark();
  view->button->setTitle(title, platform::ui::ControlState::normal);
  if (action)
    view->button->addTarget(platform::ui::ControlEvent::touchUpInside, std::move(action));
  view->addSubview(view->button);
  return view;
}

std::shared_ptr<PRJMapping> ZQRecordingResultHeaderView::mappingInBounds(const Rect& b) const {
  auto mapping = PRJMapping::mappingWithBounds(b);
  if (!mapping)
    return nullptr;
  const Rect content = b.insetBy(16, 8);
  PRJRect& place = (*mapping)[button];
  place.setSize(button->sizeThatFits(content.size));
  place.setTopRight({content.maxX(), content.minY()});
  return mapping;
}

}  // namespace ritmova
