#include "ui/ViewClasses.h"

#include "platform/ui/ClassRegistry.h"
#include "ui/BarButtons.h"
#include "ui/CarouselFlowLayout.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomLineLabel.h"
#include "ui/CustomPageControlView.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/CustomTextColorThemeButton.h"
#include "ui/CustomTextView.h"
#include "ui/CustomWebView.h"
#include "ui/DateTextField.h"
#include "ui/DecorativeViews.h"
#include "ui/DefaultTextField.h"
#include "ui/ErrorView.h"
#include "ui/HeaderViews.h"
#include "ui/ProgressViews.h"
#include "ui/SelectionView.h"
#include "ui/SmallControls.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"

namespace vantaline {

void registerViewClasses(platform::ui::ClassRegistry& registry) {
  registry.registerClass<CustomLineLabel>("CustomLineLabel");
  registry.registerClass<CustomTextColorThemeButton>("CustomTextColorThemeButton");
  registry.registerClass<CustomCheckBox>("CustomCheckBox");
  registry.registerClass<CustomSegmentedControl>("CustomSegmentedControl");
  registry.registerClass<DefaultLabel>("DefaultLabel");
  registry.registerClass<DefaultTextField>("DefaultTextField");
  registry.registerClass<SuffixTextField>("SuffixTextField");
  registry.registerClass<DateTextField>("DateTextField");
  registry.registerClass<CustomTextView>("CustomTextView");
  registry.registerClass<PaddingLabel>("PaddingLabel");
  registry.registerClass<UnderStandingYourReadingLabel>("UnderStandingYourReadingLabel");
  registry.registerClass<LocalizedLabel>("LocalizedLabel");
  registry.registerClass<CustomLabel>("CustomLabel");
  registry.registerClass<DayBlueNightGreyLabel>("DayBlueNightGreyLabel");
  registry.registerClass<DayWhiteNightBlackLabel>("DayWhiteNightBlackLabel");
  registry.registerClass<DayBlackNightWhiteLabel>("DayBlackNightWhiteLabel");
  registry.registerClass<DayBlueNightGreyBackgroundLabel>("DayBlueNightGreyBackgroundLabel");
  registry.registerClass<DayGreenNightBlueButton>("DayGreenNightBlueButton");
  registry.registerClass<DayWhiteNightBlueButton>("DayWhiteNightBlueButton");
  registry.registerClass<DayBlackNightWhiteTextColorButton>("DayBlackNightWhiteTextColorButton");
  registry.registerClass<DayBlueNightGreyTextColorButton>("DayBlueNightGreyTextColorButton");
  registry.registerClass<DayBlueNightWhiteTextColorButton>("DayBlueNightWhiteTextColorButton");
  registry.registerClass<EnableGreenDisableGreyButton>("EnableGreenDisableGreyButton");
  registry.registerClass<CustomImageThemeButton>("CustomImageThemeButton");
  registry.registerClass<CustomImageTextColorThemeButton>("CustomImageTextColorThemeButton");
  registry.registerClass<DashboardUnderlinedButton>("DashboardUnderlinedButton");
  registry.registerClass<DayBlueNightGreyBackgroundView>("DayBlueNightGreyBackgroundView");
  registry.registerClass<CustomLineView>("CustomLineView");
  registry.add(
      "ErrorView", typeid(ErrorView),
      [] { return std::static_pointer_cast<platform::Object>(ErrorView::create()); },
      [](const platform::Object& object) {
        return dynamic_cast<const ErrorView*>(&object) != nullptr;
      });
  registry.registerClass<CustomWebView>("CustomWebView");
  registry.registerClass<CustomBarButton>("CustomBarButton");
  registry.registerClass<CustomRightImageBarButton>("CustomRightImageBarButton");
  registry.registerClass<CustomAddOrEditButton>("CustomAddOrEditButton");
  registry.registerClass<CustomRadioButton>("CustomRadioButton");
  registry.registerClass<CustomSwitch>("CustomSwitch");
  registry.registerClass<CollapsibleButton>("CollapsibleButton");
  registry.registerClass<UpAndDownArrowButton>("UpAndDownArrowButton");
  registry.registerClass<PreviousButton>("PreviousButton");
  registry.registerClass<NextButton>("NextButton");
  registry.registerClass<NonMandatoryButtonTableViewCell>("NonMandatoryButtonTableViewCell");
  registry.registerClass<CustomPageControlView>("CustomPageControlView");
  registry.registerClass<CarouselCollectionViewCell>("CarouselCollectionViewCell");
  platform::ui::CollectionViewLayoutClasses::shared().add(
      "CarouselFlowLayout",
      [](const platform::Value& node) { return CarouselFlowLayout::fromInterfaceFile(node); });
  registry.registerClass<StrippedProgressBar>("StrippedProgressBar");
  registry.registerClass<HorizontalProgressView>("HorizontalProgressView");
  registry.registerClass<CustomProgressBarView>("CustomProgressBarView");
  registry.registerClass<CustomHeaderFooter>("CustomHeaderFooter");
  registry.registerClass<HeaderFooterContent>("HeaderFooterContent");
  registry.registerClass<CustomHeaderWithLabel>("CustomHeaderWithLabel");
  registry.registerClass<CustomHeaderContent>("CustomHeaderContent");
  registry.registerClass<DynamicSizeTableView>("DynamicSizeTableView");
  registry.add(
      "DynamicHeightCollectionView", typeid(DynamicHeightCollectionView),
      [] {
        return std::static_pointer_cast<platform::Object>(
            std::make_shared<DynamicHeightCollectionView>(
                platform::ui::Rect(), std::make_shared<platform::ui::CollectionViewFlowLayout>()));
      },
      [](const platform::Object& object) {
        return dynamic_cast<const DynamicHeightCollectionView*>(&object) != nullptr;
      });
  registry.registerClass<DashLineVerticalView>("DashLineVerticalView");
  registry.registerClass<DashLineHorizontalView>("DashLineHorizontalView");
  registry.registerClass<DashBlackLineView>("DashBlackLineView");
  registry.registerClass<DashLineView>("DashLineView");
  registry.registerClass<GradientView>("GradientView");
  registry.registerClass<CustomBorderView>("CustomBorderView");
  registry.registerClass<CustomImageView>("CustomImageView");
  // A selection view made by name loads its nib content as one made in code does.
  registry.add(
      "SelectionView", typeid(SelectionView),
      [] { return std::static_pointer_cast<platform::Object>(SelectionView::create({})); },
      [](const platform::Object& object) {
        return dynamic_cast<const SelectionView*>(&object) != nullptr;
      });
}

}  // namespace vantaline
