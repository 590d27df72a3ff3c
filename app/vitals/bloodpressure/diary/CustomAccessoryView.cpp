/*
 * Draws the bubble with its pointer and turns its two buttons into notifications. create() sets
 * the frame before setUp, because setUp loads the nib and sizes the content from the bounds. Each
 * draw rebuilds the outline from the current showBelow, replaces the white shape layer in the
 * content view and fills the shadow. A button tap posts a detached copy of selectedItem, and
 * reading() unpacks such a notification on the receiving side.
 */
#include "vitals/bloodpressure/diary/CustomAccessoryView.h"

#include "base/NotificationExtensions.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "region/AppIconsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

CustomAccessoryView::CustomAccessoryView() {
  declareOutlet("contentView", contentView);
  declareOutlet("addNotesButton", addNotesButton);
  declareOutlet("deleteReadingsButton", deleteReadingsButton);
  declareOutlet("deleteReadingView", deleteReadingView);
  declareOutlet("addNotesView", addNotesView);
  declareAction("addNotesAction:", [this](platform::Object*) { addNotesAction(); });
  declareAction("deleteReadingAction:", [this](platform::Object*) { deleteReadingAction(); });
}

std::shared_ptr<CustomAccessoryView> CustomAccessoryView::create(platform::ui::Rect frame) {
  auto view = std::make_shared<CustomAccessoryView>();
  view->setFrame(frame);
  view->setUp();
  return view;
}

void CustomAccessoryView::setUp() {
  setBackgroundColor(platform::graphics::Color::clear());
  loadViewFromNib(*this, "CustomAccessoryView");
  if (!contentView)
    return;
  const platform::ui::Rect b = bounds();
  // The content starts boxWidth wide whatever frame create() was given, because rebuildOutline
  // puts the right edge of the box at that constant; the height comes from the bounds.
  contentView->setFrame(platform::ui::Rect(b.origin.x, b.origin.y, boxWidth, b.size.height));
  contentView->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  contentView->setBackgroundColor(platform::graphics::Color::clear());
  addSubview(contentView);
  for (const auto& frame : {addNotesView, deleteReadingView})
    if (frame) {
      frame->layer()->borderWidth = 1;
      frame->layer()->borderColor = colorFromHexString("#EFF5FA", 1);
    }
  for (const auto& button : {addNotesButton, deleteReadingsButton})
    if (button) {
      button->titleLabel()->setNumberOfLines(2);
      // A long translation may take two lines and shrink to a tenth of its font size before it is
      // cut off.
      button->titleLabel()->minimumScaleFactor = 0.1;
      button->titleLabel()->adjustsFontSizeToFitWidth = true;
    }
  if (addNotesButton)
    addNotesButton->setTitle(localized("def_add_note"));
  if (deleteReadingsButton)
    deleteReadingsButton->setImage(
        AppIconsManager::shared().image("DashBoardBPDeleteReading", RegionImageFolder::bpGraph));
}

// Builds two shapes from the content's frame: path for the shadow and face for the visible bubble.
// The frame's height serves as the bottom edge, which holds while the content sits at y 0, as
// setUp places it in bounds that start at 0.
void CustomAccessoryView::rebuildOutline() {
  if (!contentView)
    return;
  const platform::ui::Rect f = contentView->frame();
  platform::graphics::Path outline;
  outline.moveTo({f.minX(), f.minY()});
  outline.lineTo({f.minX(), f.size.height});
  outline.lineTo({boxWidth, f.size.height});
  outline.lineTo({boxWidth, f.minY()});
  outline.closePath();
  // With a content 80 high, the pointer runs through (80, 0), (85, -10) and (90, 0) when showBelow
  // is set, and through (80, 80), (85, 90) and (90, 80) when it is not. It touches the box along
  // its base without overlapping it.
  if (showBelow) {
    outline.moveTo({pointerTip - pointerSize / 2, f.minY()});
    outline.lineTo({pointerTip, f.minY() - pointerSize});
    outline.lineTo({pointerTip + pointerSize / 2, f.minY()});
  } else {
    outline.moveTo({pointerTip - pointerSize / 2, f.size.height});
    outline.lineTo({pointerTip, f.size.height + pointerSize});
    outline.lineTo({pointerTip + pointerSize / 2, f.size.height});
  }
  outline.closePath();
  path = outline;
  // The face is the same area as one contour, box and pointer together, so that its edge runs
  // round the pointer and leaves the pointer's base open instead of crossing it.
  const double pointerBase = showBelow ? f.minY() : f.size.height;
  const double tipY = showBelow ? f.minY() - pointerSize : f.size.height + pointerSize;
  platform::graphics::Path face;
  // The contour runs top edge, right side, bottom edge, left side. The pointer is therefore walked
  // left to right on the top edge but right to left on the bottom one; the other order would make
  // the contour cross itself.
  face.moveTo({f.minX(), f.minY()});
  if (showBelow) {
    face.lineTo({pointerTip - pointerSize / 2, pointerBase});
    face.lineTo({pointerTip, tipY});
    face.lineTo({pointerTip + pointerSize / 2, pointerBase});
  }
  face.lineTo({boxWidth, f.minY()});
  face.lineTo({boxWidth, f.size.height});
  if (!showBelow) {
    face.lineTo({pointerTip + pointerSize / 2, pointerBase});
    face.lineTo({pointerTip, tipY});
    face.lineTo({pointerTip - pointerSize / 2, pointerBase});
  }
  face.lineTo({f.minX(), f.size.height});
  face.closePath();
  auto layer = contentView->layer();
  // This runs on each draw, so the previous face has to go first. Otherwise the layers would pile
  // up, and after a change of showBelow the old pointer would still be seen.
  for (const auto& old : layer->sublayersNamed(shadowLayerName))
    old->removeFromSuperlayer();
  auto shape = std::make_shared<platform::ui::ShapeLayer>();
  shape->name = shadowLayerName;
  shape->path = face;
  // A thin edge keeps the white pop-up apart from the white chart behind it.
  shape->strokeColor = colorFromHexString("#C4D3E0", 1);
  shape->lineWidth = 1;
  shape->fillColor = platform::graphics::Color::white(1);
  shape->frame = contentView->bounds();
  layer->addSublayer(shape);
  // The new face was added above the existing sublayers, so the two button views are brought
  // forward again; without this the white fill would cover them.
  for (const auto& front : {addNotesView, deleteReadingView})
    if (front)
      contentView->bringSubviewToFront(front.get());
}

void CustomAccessoryView::draw(platform::graphics::GraphicsContext& context,
                               const platform::ui::Rect&) {
  // Rebuilding here lets a changed showBelow or size take effect with the next redraw. Without a
  // content view no path is built, and there is no shadow to fill.
  rebuildOutline();
  if (!path)
    return;
  // The shadow falls a little below the outline, where the white face does not cover it.
  context.saveGState();
  context.translateBy(0, 2);
  context.setFillColor(platform::graphics::Color::rgba(0, 0, 0, 0.2));
  context.fill(*path);
  context.restoreGState();
}

void CustomAccessoryView::post(const std::string& name) {
  if (!selectedItem)
    return;
  // The receiver gets a copy made at the time of the tap and not selectedItem itself. The key
  // "selectedItem" has to stay the same as the one reading() looks up.
  auto item = std::make_shared<BloodPressureItem>(BloodPressure(selectedItem->detachedCopy()));
  platform::NotificationCenter::defaultCenter().post(
      name, platform::Value(),
      platform::Value(platform::Dictionary{
          {"selectedItem", platform::Value(std::static_pointer_cast<platform::Object>(item))}}));
}

void CustomAccessoryView::addNotesAction() {
  post(notificationname::addNoteAction());
}

void CustomAccessoryView::deleteReadingAction() {
  post(notificationname::deleteReadingAction());
}

std::optional<BloodPressure> CustomAccessoryView::reading(
    const platform::Notification& notification) {
  // The key can be looked up only in a dictionary, so this is tested first. An object of another
  // type fails the cast below and also gives no reading.
  if (!notification.userInfo.isDictionary())
    return std::nullopt;
  auto item = std::dynamic_pointer_cast<BloodPressureItem>(
      notification.userInfo["selectedItem"].asObject());
  if (!item)
    return std::nullopt;
  return BloodPressure(item->reading.detachedCopy());
}

}  // namespace vantaline
