// The two lead views share their annotation layout: a caption on top, a dot below it, the picture
// below that and a line from the dot into the picture, with the hands' captions on the picture's
// upper corners.
#include "interface/KVQLocalizedString.h"
#include "interface/KVQManager.h"
#include "screens/ZQLeadAnnotationComponent.h"
#include "screens/ZQPulsorMobileLeadView.h"
#include "screens/ZQQuillonLeadView.h"
#include "ui/ZQImage.h"

namespace ritmova {

namespace {

using platform::ui::ImageView;
using platform::ui::Label;
using platform::ui::View;

// An image view without an image counts as 0 by 0, so the layout still works and whatever lies
// below moves up.
Size imageSize(const ImageView& view) {
  return view.image() ? view.image()->size() : Size{0, 0};
}

// Holds references to the view's own pointers, so it must not outlive the layout call it is built
// for. The callers fill it by position, which makes the order of the fields part of the contract.
struct AnnotatedPicture {
  const std::shared_ptr<Label>& logoUp;
  const std::shared_ptr<View>& dot;
  const std::shared_ptr<ImageView>& picture;
  const std::shared_ptr<View>& line;
  const std::shared_ptr<Label>& leftHand;
  const std::shared_ptr<Label>& rightHand;
  double pictureGap;  // from the dot to the picture
  double lineReach;   // how far the line runs into the picture
  double handsInset;  // the hands' captions from the picture's sides
};

// Lays the caption, dot, picture, line and hands out from the top of b; the picture's rectangle.
PRJRect layOutAnnotatedPicture(PRJMapping& mapping, const Rect& b, const AnnotatedPicture& p) {
  // Works downwards, with each part placed from the edges of the one before, so logo needs its
  // size before bottom() is read for the dot. The references stay in use while further entries are
  // added, so the mapping must not move its entries as it grows.
  PRJRect& logo = mapping[p.logoUp];
  logo.setCenterX(b.midX());
  logo.setTop(b.minY());
  logo.setSize(p.logoUp->sizeThatFits(b.size));

  PRJRect& dot = mapping[p.dot];
  dot.setTop(logo.bottom() + 8);
  dot.setCenterX(b.midX());
  dot.setWidth(4);
  dot.setHeight(dot.width());
  // Half of the width of 4 gives a radius of 2, which turns the square into a round dot.
  p.dot->layer()->cornerRadius = dot.width() / 2;

  PRJRect& picture = mapping[p.picture];
  picture.setTop(dot.bottom() + p.pictureGap);
  picture.setCenterX(b.midX());
  picture.setSize(imageSize(*p.picture));

  PRJRect& line = mapping[p.line];
  // The height follows from the two edges: half the dot, the gap and the reach. That is 2 + 16 +
  // 24 = 42 for the single-lead view and 2 + 20 + 8 = 30 for the six-lead one.
  line.setTop(dot.centerY());
  line.setBottom(picture.top() + p.lineReach);
  line.setCenterX(b.midX());
  line.setWidth(1);

  PRJRect& left = mapping[p.leftHand];
  left.setBottom(picture.top());
  // The insets mirror each other: with an inset of 24 and a picture 200 wide, the left caption
  // starts 24 in from the picture's left edge and the right one ends at 176.
  left.setLeft(picture.left() + p.handsInset);
  left.setSize(p.leftHand->sizeThatFits(b.size));

  PRJRect& right = mapping[p.rightHand];
  right.setBottom(picture.top());
  right.setRight(picture.right() - p.handsInset);
  right.setSize(p.rightHand->sizeThatFits(b.size));
  // Returned as a copy, so a caller can reuse the rectangle or stack more parts under it without
  // changing the mapping.
  return picture;
}

// The captions, dot and line both views start with; the caller adds them in its own order.
template <class LeadView>
void makeAnnotations(LeadView& view, const Rect& frame) {
  // This is a template because it fills fields of the same name in two separate view classes.
  view.setFrame(frame);
  view.setBackgroundColor(Color::clear());
  view.logoUpLabel = ZQLeadAnnotationComponent::textLabelWithTitle(KVQLocalizedString::logoUp());
  view.leftHandLabel =
      ZQLeadAnnotationComponent::textLabelWithTitle(KVQLocalizedString::leftHand());
  view.rightHandLabel =
      ZQLeadAnnotationComponent::textLabelWithTitle(KVQLocalizedString::rightHand());
  view.dotView = ZQLeadAnnotationComponent::dotView();
  view.lineView = ZQLeadAnnotationComponent::lineView();
}

}  // namespace

// The single-lead recorder.

std::shared_ptr<ZQPulsorMobileLeadView> ZQPulsorMobileLeadView::create(const Rect& frame) {
  auto view = std::shared_ptr<ZQPulsorMobileLeadView>(new ZQPulsorMobileLeadView());
  // Has to run before the parts are added, as it creates the labels, the dot and the line.
  makeAnnotations(*view, frame);
  view->deviceInactiveImageView = std::make_shared<ImageView>(kvq_imageNamed("pmobile_hud"));
  view->deviceActiveImageView = std::make_shared<ImageView>(kvq_imageNamed("pmobile_hud_active"));
  // The active picture lies over the inactive one and starts hidden; setInitializing only switches
  // this upper one.
  view->deviceActiveImageView->setHidden(true);
  // The order of the list is the stacking order. The line comes last here so that it is drawn over
  // both pictures, into which it reaches.
  for (const std::shared_ptr<View>& part :
       {std::shared_ptr<View>(view->logoUpLabel), std::shared_ptr<View>(view->leftHandLabel),
        std::shared_ptr<View>(view->rightHandLabel), view->dotView,
        std::shared_ptr<View>(view->deviceInactiveImageView),
        std::shared_ptr<View>(view->deviceActiveImageView), view->lineView})
    view->addSubview(part);
  return view;
}

void ZQPulsorMobileLeadView::setInitializing(bool initializing) {
  deviceActiveImageView->setHidden(!initializing);
}

Size ZQPulsorMobileLeadView::sizeThatFits(Size size) const {
  Size content = PRJProjectableView::sizeThatFits(size);
  // The content's width grows by 48 while the height stays: content 200 wide asks for 248.
  return {content.width + 48, content.height};
}

std::shared_ptr<PRJMapping> ZQPulsorMobileLeadView::mappingInBounds(const Rect& b) const {
  auto mapping = PRJMapping::mappingWithBounds(b);
  if (!mapping)
    return nullptr;
  // The last three numbers are the gap, the line's reach and the hands' inset. The inactive
  // picture alone decides the rectangle, and the active one gets the same, so switching between
  // them moves nothing.
  PRJRect picture = layOutAnnotatedPicture(*mapping, b,
                                           {logoUpLabel, dotView, deviceInactiveImageView, lineView,
                                            leftHandLabel, rightHandLabel, 16, 24, 24});
  (*mapping)[deviceActiveImageView] = picture;
  return mapping;
}

// The six-lead recorder.

std::shared_ptr<ZQQuillonLeadView> ZQQuillonLeadView::create(const Rect& frame) {
  auto view = std::shared_ptr<ZQQuillonLeadView>(new ZQQuillonLeadView());
  makeAnnotations(*view, frame);
  // Both pictures start in the no-contact state, before any contact has been reported.
  view->deviceTopInactiveImageView =
      std::make_shared<ImageView>(quillonImageForState(ZQLeadStateNoContact, true));
  view->ankleKneeLabel =
      ZQLeadAnnotationComponent::textLabelWithTitle(KVQLocalizedString::leftAnkleOrKnee());
  view->deviceBottomInactiveImageView =
      std::make_shared<ImageView>(quillonImageForState(ZQLeadStateNoContact, false));
  // The line is added after the top picture, so it shows above it.
  for (const std::shared_ptr<View>& part :
       {std::shared_ptr<View>(view->logoUpLabel), std::shared_ptr<View>(view->leftHandLabel),
        std::shared_ptr<View>(view->rightHandLabel), view->dotView,
        std::shared_ptr<View>(view->deviceTopInactiveImageView), view->lineView,
        std::shared_ptr<View>(view->ankleKneeLabel),
        std::shared_ptr<View>(view->deviceBottomInactiveImageView)})
    view->addSubview(part);
  return view;
}

std::optional<platform::graphics::Image> ZQQuillonLeadView::quillonImageForState(ZQLeadState state,
                                                                                 bool isTop) {
  // A state beyond the last known one gives no image, and imageSize then treats that picture as
  // empty.
  if (state > ZQLeadStateGoodContact)
    return std::nullopt;
  // Every accepted state other than no contact counts as contact, so the picture has just two
  // looks.
  const bool contact = state != ZQLeadStateNoContact;
  std::shared_ptr<const platform::graphics::Image> configured;
  // A configured image wins over the kit's own. Each of the four is looked up by itself, so a
  // configuration with only the top images still gets the kit's bottom ones.
  if (auto ui = KVQManager::sharedInstance().uiConfiguration()) {
    configured = isTop ? (contact ? ui->quillonActiveImage : ui->quillonInactiveImage)
                       : (contact ? ui->quillonBottomActiveImage : ui->quillonBottomInactiveImage);
  }
  if (configured)
    return *configured;
  const char* own = isTop ? (contact ? "hud_top_view_active" : "hud_top_view")
                          : (contact ? "hud_bottom_view_active" : "hud_bottom_view");
  return kvq_imageNamed(own);
}

void ZQQuillonLeadView::setLead1State(ZQLeadState lead1State, ZQLeadState lead2State) {
  deviceTopInactiveImageView->setImage(quillonImageForState(lead1State, true));
  // The bottom picture's alpha doubles as the enabled flag. While it is dimmed, a new lead II
  // state isn't stored, so after enabling the old picture stays until the next call.
  if (deviceBottomInactiveImageView->alpha() == 1.0)
    deviceBottomInactiveImageView->setImage(quillonImageForState(lead2State, false));
}

void ZQQuillonLeadView::enableLead2Indicator(bool enabled) {
  // 1.0 and 0.5 are exact in binary, so the comparisons with == and != elsewhere in this class
  // work. Changing either value means changing those checks as well.
  deviceBottomInactiveImageView->setAlpha(enabled ? 1.0 : 0.5);
  ankleKneeLabel->setHidden(!enabled);
}

bool ZQQuillonLeadView::lead2IndicatorEnabled() const {
  return deviceBottomInactiveImageView->alpha() != 0.5;
}

std::shared_ptr<PRJMapping> ZQQuillonLeadView::mappingInBounds(const Rect& b) const {
  auto mapping = PRJMapping::mappingWithBounds(b);
  if (!mapping)
    return nullptr;
  PRJRect top = layOutAnnotatedPicture(*mapping, b,
                                       {logoUpLabel, dotView, deviceTopInactiveImageView, lineView,
                                        leftHandLabel, rightHandLabel, 20, 8, 12});
  // The ankle label keeps its room when hidden, so the view is the same size either way.
  PRJRect& ankle = (*mapping)[ankleKneeLabel];
  // The lower half hangs on the returned rectangle: the label starts 32 below the top picture, and
  // the bottom picture 4 below the label.
  ankle.setTop(top.bottom() + 32);
  ankle.setCenterX(b.midX());
  ankle.setSize(ankleKneeLabel->sizeThatFits(b.size));
  PRJRect& bottom = (*mapping)[deviceBottomInactiveImageView];
  bottom.setTop(ankle.bottom() + 4);
  bottom.setCenterX(b.midX());
  // The size is that of the image shown now, so a swap to an image of another size takes effect at
  // the next layout.
  bottom.setSize(imageSize(*deviceBottomInactiveImageView));
  return mapping;
}

}  // namespace ritmova
