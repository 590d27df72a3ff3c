// The left Cancel button of the ECG screens that open in their own navigation flow (the full
// graph, the option editor): a plain item titled "def_cancel" in "Lato-Regular" 15 (16 on a tablet
// held in landscape) for the normal and highlighted states, tinted "#0A1F44".
#pragma once

#include <functional>
#include <memory>

namespace platform::ui {
class BarButtonItem;
}

namespace vantaline {

std::shared_ptr<platform::ui::BarButtonItem> ekgCancelBarButton(std::function<void()> action);

}  // namespace vantaline
