#include "ui/HeaderViews.h"

#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "ui/Localization.h"
#include "ui/ThemedViewSupport.h"
#include "ui/WQFonts.h"

namespace vantaline {

using platform::ui::LayoutAttribute;
using platform::ui::LayoutConstraint;
using platform::ui::LayoutRelation;

HeaderFooterContent::HeaderFooterContent() {
  declareOutlet("footerButton", footerButton);
  declareOutlet("footerButtonWidthConstraint", footerButtonWidthConstraint);
  declareAction("didTapButton:", [this](platform::Object*) { didTapButton(); });
}

void HeaderFooterContent::didTapButton() {
  if (auto target = delegate.lock())
    target->footerButtonTapped();
}

void HeaderFooterContent::configureFooterButton(const std::string& title, double width) {
  if (footerButton) {
    footerButton->setTitle(title);
    footerButton->titleLabel()->setFont(appFont(FontStyle::bold, 15));
    footerButton->setTitleColor(platform::graphics::Color::white(1, 0.5),
                                platform::ui::ControlState::disabled);
    footerButton->layer()->cornerRadius = 4;
  }
  setBackgroundColor(themedviews::hex("#ffffff"));
  setTranslatesAutoresizingMaskIntoConstraints(false);
  if (auto parent = superview()) {
    auto self = std::static_pointer_cast<platform::ui::View>(shared_from_this());
    auto tie = [&](LayoutAttribute attribute) {
      return LayoutConstraint::create(self, attribute, LayoutRelation::equal, parent, attribute);
    };
    LayoutConstraint::activate({tie(LayoutAttribute::top), tie(LayoutAttribute::bottom),
                                tie(LayoutAttribute::leading), tie(LayoutAttribute::trailing)});
  }
  if (footerButtonWidthConstraint)
    footerButtonWidthConstraint->setConstant(width);
  layoutIfNeeded();
}

CustomHeaderContent::CustomHeaderContent() {
  declareOutlet("headerLabel", headerLabel);
}

void DynamicSizeTableView::layoutSubviews() {
  TableView::layoutSubviews();
  if (!(bounds().size == intrinsicContentSize()))
    invalidateIntrinsicContentSize();
}

void DynamicHeightCollectionView::layoutSubviews() {
  CollectionView::layoutSubviews();
  if (!(bounds().size == intrinsicContentSize()))
    invalidateIntrinsicContentSize();
}

InstructionsCollectionViewCellViewModel::InstructionsCollectionViewCellViewModel(
    const platform::Dictionary& dictionary) {
  platform::Value title = dictionary.get("title");
  instructionTitle = localized(title.isString() ? title.stringOr("") : "");
  platform::Value image = dictionary.get("image");
  if (image.isString())
    instructionImage = image.stringOr("");
  platform::Value number = dictionary.get("id");
  if (number.isInteger())
    instructionNumber = number.longLongValue();
}

}  // namespace vantaline
