/*
 * Builds a tappable picture with a caption, and a container that sets the views it is given side
 * by side. Both hand their subviews to PRJLinearLayout as a centred run, vertical for the first
 * and horizontal for the second. The button is a view of its own, laid over the picture and
 * caption to take their taps.
 */
#include "screens/RecordingResultButtonView.h"

#include "ui/PRJLinearLayout.h"
#include "ui/ZQColor.h"
#include "ui/ZQLabel.h"

namespace ritmova {

std::shared_ptr<RecordingResultButtonView> RecordingResultButtonView::create(
    const std::string& title,
    std::optional<platform::graphics::Image> image,
    platform::ui::Control::Action action) {
  auto view = std::shared_ptr<RecordingResultButtonView>(new RecordingResultButtonView());
  view->titleLabel = ZQLabel::amDark();
  view->titleLabel->setTextColor(ZQColor::teal());
  view->titleLabel->setNumberOfLines(2);
  view->titleLabel->setText(title);
  view->imageView = std::make_shared<platform::ui::ImageView>(std::move(image));
  view->button = std::make_shared<platform::ui::Button>();
  // With an empty action no target is registered, so a tap calls nothing.
  if (action)
    view->button->addTarget(platform::ui::ControlEvent::touchUpInside, std::move(action));
  view->addSubview(view->imageView);
  view->addSubview(view->titleLabel);
  // Last, so that it lies over the picture and the caption.
  view->addSubview(view->button);
  return view;
}

std::shared_ptr<PRJMapping> RecordingResultButtonView::mappingInBounds(const Rect& b) const {
  auto mapping = PRJMapping::mappingWithBounds(b);
  if (!mapping)
    return nullptr;
  PRJRect run;
  run.setFrame(b);
  auto covered =
      PRJLinearLayout::layoutElements({imageView, 4, titleLabel}, mapping.get(), run,
                                      PRJLayoutDirectionVertical, PRJLayoutJustifyCenter);
  // The button gets the area the layout returns for the run, not the whole bounds. If the layout
  // returns none, the button is given no rectangle here.
  if (covered)
    (*mapping)[button] = *covered;
  return mapping;
}

std::shared_ptr<ZQRecordingResultButtonContainerView> ZQRecordingResultButtonContainerView::create(
    std::vector<std::shared_ptr<platform::ui::View>> buttons) {
  auto view = std::shared_ptr<ZQRecordingResultButtonContainerView>(
      new ZQRecordingResultButtonContainerView());
  view->buttons = std::move(buttons);
  // The loop reads the member because the parameter has already been moved from.
  for (const auto& button : view->buttons)
    view->addSubview(button);
  return view;
}

std::shared_ptr<PRJMapping> ZQRecordingResultButtonContainerView::mappingInBounds(
    const Rect& b) const {
  auto mapping = PRJMapping::mappingWithBounds(b);
  if (!mapping)
    return nullptr;
  // The run opens and closes with a separator as well as having one between neighbours: buttons A
  // and B give "-", A, "-", B, "-", and an empty list gives a single "-".
  std::vector<PRJElement> run{"-"};
  for (const auto& button : buttons) {
    run.emplace_back(button);
    run.emplace_back("-");
  }
  PRJRect rect;
  rect.setFrame(b);
  PRJLinearLayout::layoutElements(run, mapping.get(), rect, PRJLayoutDirectionHorizontal,
                                  PRJLayoutJustifyCenter);
  return mapping;
}

}  // namespace ritmova
