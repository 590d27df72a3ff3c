// DashboardSleepBaseView: what the dashboard's two sleep views share: the dashboard screen they
// tell (SleepDetailsProtocols, held weakly), the night they show (a SleepDetailsViewModel), the
// night's graph (attached once, filling its container), the automatic-sleep switch (stored in
// the user's watch settings, the profile synced, each paired watch model's newest active watch
// given a transfer), the three explanation pop-ups (asleep time, low and high movement; the long
// texts for a selected country of region "AS", the hints elsewhere), the edit buttons, and the
// controls both views lay out the same way. The plain base shows nothing. Every action records
// its analytics event on "DASHBOARD_SLEEP". Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/ui/View.h"
#include "ui/PlatformUiForward.h"
#include "vitals/sleep/SleepDetailsViewModel.h"

namespace vantaline {

class SleepGraphView;

// The dashboard screen as the sleep views reach it.
class SleepDetailsProtocols {
 public:
  virtual ~SleepDetailsProtocols() = default;
  // A tablet's graph fills the tile (true) or goes back (false).
  virtual void expandSleepGraph(bool expanded) = 0;
  // A phone's graph takes the whole screen (true) or goes back (false).
  virtual void showSleepGraphFullScreen(bool fullScreen) = 0;
  virtual void editAutoSleep() = 0;
  virtual void editSleepGoal() = 0;
};

class DashboardSleepBaseView : public platform::ui::View {
 public:
  static constexpr const char* analyticsScreen = "DASHBOARD_SLEEP";
  static constexpr double sleepGraphTopMarginPortrait = 18;
  static constexpr double sleepGraphTopMarginLandscape = 40;
  static constexpr double graphHeight = 250;

  explicit DashboardSleepBaseView(platform::ui::Rect frame);

  std::weak_ptr<SleepDetailsProtocols> delegate;
  std::shared_ptr<SleepDetailsViewModel> sleepDetailsViewModel;
  std::shared_ptr<SleepGraphView> graphView;

  // Attaches the graph to the container once a view model is there; nothing otherwise.
  void addSleepGraph(platform::ui::View& container);
  virtual void updateGoalDisplay() {}
  // With a view model: the graph shows its night and the expand button hides for an empty one.
  virtual void refreshSleepGraph();
  void autoSleepSwitchChanged(bool isOn);
  virtual void updateAutoSleepDisplay() {}

  struct InfoContent {
    std::string title;
    std::string message;
  };
  static InfoContent asleepTimeInfoContent();
  static InfoContent lowMovementInfoContent();
  static InfoContent highMovementInfoContent();
  void showAsleepTimeInfo();
  void showLowMovementInfo();
  void showHighMovementInfo();
  void editAutoSleepTapped();
  void editGoalTapped();

  // The controls' actions.
  void autoSleepButtonClicked();
  virtual void sleepGraphExpandButtonClicked() {}

  static void trackAction(const std::string& action);

  // The controls both views show (made by the views that have them).
  std::shared_ptr<platform::ui::ScrollView> contentScrollView;
  std::shared_ptr<platform::ui::View> titleView;
  std::shared_ptr<platform::ui::View> sleepDataContentView;
  std::shared_ptr<platform::ui::View> sleepGraphContainerView;
  std::shared_ptr<platform::ui::Button> graphExpandButton;
  std::shared_ptr<platform::ui::Label> awakeTimeTitleLabel;
  std::shared_ptr<platform::ui::Label> lowMovementTitleLabel;
  std::shared_ptr<platform::ui::Label> highMovementTitleLabel;
  std::shared_ptr<platform::ui::Label> awakeTimeValueLabel;
  std::shared_ptr<platform::ui::Label> lowMovementsTimeValuelabel;
  std::shared_ptr<platform::ui::Label> highMovementsValueLabel;
  std::shared_ptr<platform::ui::Button> awakeQuestionMarkButton;
  std::shared_ptr<platform::ui::Button> lowMovementQuestionMarkButton;
  std::shared_ptr<platform::ui::Button> highMovementQuestionMarkButton;
  std::shared_ptr<platform::ui::View> autoSleepSettingView;
  std::shared_ptr<platform::ui::Label> autoSleepTitleLabel;
  std::shared_ptr<platform::ui::Switch> autoSleepSwitch;
  std::shared_ptr<platform::ui::Label> autoSleepValueLabel;
  std::shared_ptr<platform::ui::Button> autoSleepEditButton;
  std::shared_ptr<platform::ui::Button> autoSleepPencilButton;
  std::shared_ptr<platform::ui::Label> autoSleepInfoLabel;
  std::shared_ptr<platform::ui::Button> editGoalButton;
  double sleepGraphViewHieghtConstraint = graphHeight;
  double sleepGraphViewTopMarginConstraint = sleepGraphTopMarginPortrait;

 protected:
  void showSleepInfoPopup(const std::string& action, const std::function<InfoContent()>& content);
  // Makes the controls above inside a scroll view and wires them to this view's actions.
  void buildCommonControls();
  // The automatic-sleep row from the view model: the switch, the period or the lower-cased
  // "def_off", the edit and pencil buttons only while on, the hint only while off.
  void showAutoSleepState();
  // A tablet: the title and data areas hide while expanded and the dashboard is told.
  void expandOnPad(bool expanded);
  // The scroll view's offset and background and the graph's height on a tablet in portrait,
  // the graph's top margin on a phone.
  void layoutGraphArea();
  // After a turn (seen at the next layout pass): on a phone the expand state follows the status
  // bar.
  void followRotation();
  // The automatic-sleep row at `top` of the data area, `pad` in from both sides, its value at
  // `valueColumn` (a share of the inner width) under the values of the rows above, the pencil and
  // the edit button after it or, where they do not fit there, on a line under it; its height.
  double layoutAutoSleepRow(double top, double pad, double width, double valueColumn);
  // The graph and its container laid out from top at the width; the height they take.
  double layoutGraph(double top, double width);
  virtual bool isFullSizeView() const { return false; }

 private:
  std::optional<bool> laidOutLandscape_;
  static InfoContent infoContent(const char* titleKey, const char* hintKey, const char* longKey);
};

// Minutes as hours and minutes; none when absent or when they do not split.
std::optional<std::pair<int64_t, int64_t>> sleepHoursAndMinutes(std::optional<int64_t> minutes);

}  // namespace vantaline
