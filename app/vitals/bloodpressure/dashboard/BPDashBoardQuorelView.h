// BPDashBoardQuorelView: the row of the latest-reading view that opens the Quorel pop-up for the
// latest reading. Its button reads "<individual readings> (n)", n being the latest reading's
// single measurements; the row hides itself when there are none. It shares the tile's view model
// and keeps no state of its own. Its content comes from the nib "BPDashBoardQuorelView". Main
// thread.
#pragma once

#include <memory>

#include "platform/ui/View.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class BloodPressureDashboardViewModel;

class BPDashBoardQuorelView : public platform::ui::View {
 public:
  static constexpr const char* screenName = "BP_DASHBOARD_LATEST_READING_SCREEN";

  explicit BPDashBoardQuorelView(platform::ui::Rect frame = platform::ui::Rect(0, 0, 343, 35));

  std::shared_ptr<platform::ui::View> quorelView;
  std::shared_ptr<platform::ui::Button> quorelButton;
  std::shared_ptr<BloodPressureDashboardViewModel> viewModel;

  // The row and its title from the view model's latest reading; nothing without either.
  void reloadView();
  void quorelButtonAction();
  // Records "QUOREL_SHOW_POPUP_ACTION" and shows the pop-up for the latest reading.
  void showQuorelPopup();
};

}  // namespace vantaline
