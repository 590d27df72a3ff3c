// CustomAccessoryView: the bubble the blood-pressure graph shows over a selected reading: a white
// box 170 wide with a pointer (tip at x 85, 10 deep) towards the reading, above it (pointer down)
// or below it (showBelow, pointer up), with an add-notes and a delete-reading button. The buttons
// only announce the request: "addNoteAction" and "deleteReadingAction" with the user info
// {"selectedItem": the reading as a BloodPressureItem}; without a reading nothing is posted. Its
// content is the nib "CustomAccessoryView". Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Path.h"
#include "platform/ui/View.h"
#include "ui/PlatformUiForward.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

// A reading carried in a notification's user info.
class BloodPressureItem : public platform::Object {
 public:
  explicit BloodPressureItem(BloodPressure value) : reading(std::move(value)) {}
  BloodPressure reading;
  std::string description() const override { return "<BloodPressureItem>"; }
};

class CustomAccessoryView : public platform::ui::View {
 public:
  static constexpr double boxWidth = 170;
  static constexpr double pointerTip = 85;
  static constexpr double pointerSize = 10;
  static constexpr double defaultHeight = 80;
  static constexpr const char* shadowLayerName = "viewShadowLayer";

  // Declares the outlets; create() also loads the content.
  CustomAccessoryView();
  static std::shared_ptr<CustomAccessoryView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, boxWidth, defaultHeight));

  std::shared_ptr<platform::ui::View> contentView;
  std::shared_ptr<platform::ui::Button> addNotesButton;
  std::shared_ptr<platform::ui::Button> deleteReadingsButton;
  std::shared_ptr<platform::ui::View> deleteReadingView;
  std::shared_ptr<platform::ui::View> addNotesView;
  std::optional<BloodPressure> selectedItem;
  bool showBelow = false;
  std::optional<platform::graphics::Path> path;

  void addNotesAction();
  void deleteReadingAction();
  // The reading of a notification posted by the bubble; none for any other user info.
  static std::optional<BloodPressure> reading(const platform::Notification& notification);

  // Rebuilds the outline (path: box, then pointer), puts the same area as one edged contour in
  // the white "viewShadowLayer" under the buttons, and fills the outline with black at 0.2.
  void draw(platform::graphics::GraphicsContext& context, const platform::ui::Rect& rect) override;
  void rebuildOutline();

 private:
  void setUp();
  void post(const std::string& name);
};

}  // namespace vantaline
