// What a table cell hands VoiceOver among its subviews.
//  - visibleAccessibilityElement: decides whether one subview is announced and returns it. A view
//    collapsed to zero width or height by one of its own constraints (the first width, then the
//    first height constraint) is never announced; a label with text, or a button, that is shown
//    and enabled is announced unless an ancestor is hidden (a blank label keeps its flag); any
//    other view is announced unless it or an ancestor is hidden.
//  - isInsideHiddenView: the view or one of its ancestors is hidden.
#pragma once

#include <memory>

#include "platform/foundation/Object.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

std::shared_ptr<platform::Object> visibleAccessibilityElement(
    const std::shared_ptr<platform::Object>& element);
bool isInsideHiddenView(const std::shared_ptr<platform::ui::View>& view);

}  // namespace vantaline
