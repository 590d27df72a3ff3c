/*
 * Shows which electrodes of the six-lead device touch the skin. Creation builds the two device
 * pictures, the captions and the legend once, then applies the first pair of states. Later state
 * changes only swap the two device pictures, choosing each by an image name put together from side
 * and state; captions and legend stay as they are. Positions are worked out separately, from the
 * bounds alone, so a state change does not alter the layout.
 */
#include "screens/ZQQuillonLeadIndicatorView.h"

#include "interface/KVQLocalizedString.h"
#include "ui/PRJLinearLayout.h"
#include "ui/ZQImage.h"
#include "ui/ZQLabel.h"

namespace ritmova {

namespace {

std::shared_ptr<platform::ui::Label> caption(const std::string& text) {
  auto label = ZQLabel::h2Light();
  label->setText(text);
  return label;
}

}  // namespace

std::shared_ptr<ZQQuillonLeadIndicatorView> ZQQuillonLeadIndicatorView::create(
    uint64_t lead1State,
    uint64_t lead2State) {
  // The constructor is private, which rules out make_shared; hence the plain new.
  auto view = std::shared_ptr<ZQQuillonLeadIndicatorView>(new ZQQuillonLeadIndicatorView());
  // Adds each picture to the view at once, so the two device pictures are missing from the loop
  // below. They stay empty until the states are applied at the end.
  auto picture = [&] {
    auto image = std::make_shared<platform::ui::ImageView>();
    image->setContentMode(platform::ui::ContentMode::scaleAspectFit);
    view->addSubview(image);
    return image;
  };
  view->quillonFrontImageView = picture();
  // The electrode names are printed on the device in English, so they are not translated.
  view->leftArmLabel = caption("Left Arm");
  view->leftArmLabel->setTextAlignment(platform::ui::TextAlignment::left);
  view->rightArmLabel = caption("Right Arm");
  view->rightArmLabel->setTextAlignment(platform::ui::TextAlignment::right);
  view->quillonBackImageView = picture();
  view->leftLegLabel = caption("Left Leg");
  view->noContactImageView = std::make_shared<platform::ui::ImageView>(kvq_imageNamed("noContact"));
  view->noContactLabel = caption(KVQLocalizedString::noContact());
  view->stabilizingImageView =
      std::make_shared<platform::ui::ImageView>(kvq_imageNamed("stabilizing"));
  view->stabilizingLabel = caption(KVQLocalizedString::stabilizing());
  view->goodContactImageView =
      std::make_shared<platform::ui::ImageView>(kvq_imageNamed("goodContact"));
  view->goodContactLabel = caption(KVQLocalizedString::goodContact());
  // The list's type is spelled out because labels and image views share only a base class, and a
  // bare braced list of both would not compile.
  for (const std::shared_ptr<platform::ui::View>& part :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{
           view->leftArmLabel, view->rightArmLabel, view->leftLegLabel, view->noContactImageView,
           view->noContactLabel, view->stabilizingImageView, view->stabilizingLabel,
           view->goodContactImageView, view->goodContactLabel})
    view->addSubview(part);
  // Comes last because it uses both device pictures without checking that they exist.
  view->setLead1State(lead1State, lead2State);
  return view;
}

void ZQQuillonLeadIndicatorView::setLead1State(uint64_t lead1State, uint64_t lead2State) {
  quillonFrontImageView->setImage(quillonImageForState(lead1State, true));
  quillonBackImageView->setImage(quillonImageForState(lead2State, false));
}

// The name is side plus state: state 2 on the front gives "quillonFrontGoodContact", state 7 on
// the back gives "quillonBackNoContact". The image resources must carry exactly these names.
std::string ZQQuillonLeadIndicatorView::quillonImageNameForState(uint64_t state, bool isFront) {
  const char* side = isFront ? "quillonFront" : "quillonBack";
  switch (state) {
    case 2:
      return std::string(side) + "GoodContact";
    case 1:
      return std::string(side) + "Stabilizing";
    default:
      return std::string(side) + "NoContact";
  }
}

std::optional<platform::graphics::Image> ZQQuillonLeadIndicatorView::quillonImageForState(
    uint64_t state,
    bool isFront) {
  return kvq_imageNamed(quillonImageNameForState(state, isFront));
}

Size ZQQuillonLeadIndicatorView::intrinsicContentSize() const {
  return sizeThatFits({250, PRJHullLimit});
}

std::shared_ptr<PRJMapping> ZQQuillonLeadIndicatorView::mappingInBounds(const Rect& b) const {
  auto mapping = PRJMapping::mappingWithBounds(b);
  if (!mapping)
    return nullptr;
  // At a width of 250 each device picture gets a box 84 high (250 * 0.336). The picture keeps its
  // own proportions inside that box.
  for (const auto& picture : {quillonFrontImageView, quillonBackImageView})
    (*mapping)[picture].setSize({b.width(), b.width() * 0.336});
  for (const auto& icon : {noContactImageView, stabilizingImageView, goodContactImageView})
    (*mapping)[icon].setSize({20, 20});
  using Row = PRJElement::Nested;
  PRJRect run;
  run.setFrame(b);
  // From top to bottom: front picture, arm captions, back picture, leg caption, then one legend
  // row per state. The sizes set above must be in the mapping before this runs.
  PRJLinearLayout::layoutElements(
      {quillonFrontImageView, 4, Row{4, leftArmLabel, "-", rightArmLabel, 4}, 16,
       quillonBackImageView, 4, Row{"-", leftLegLabel, "-"}, 16,
       Row{noContactImageView, 8, noContactLabel, "-"}, 4,
       Row{stabilizingImageView, 8, stabilizingLabel, "-"}, 4,
       Row{goodContactImageView, 8, goodContactLabel, "-"}},
      mapping.get(), run, PRJLayoutDirectionVertical, PRJLayoutJustifyCenter);
  return mapping;
}

}  // namespace ritmova
