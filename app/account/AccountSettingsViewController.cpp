#include "account/AccountSettingsViewController.h"

#include "account/AccountSettingsViewModel.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "shell/ColorHelpers.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace accountsettingslayout {

using platform::ui::LayoutAttribute;
using platform::ui::LayoutConstraint;
using platform::ui::LayoutRelation;
using platform::ui::View;

constexpr double kAccountSettingsMargin = 16;
constexpr double kAccountSettingsContentHeight = 1180;

// Adds the view to the parent, placed by constraints.
template <class T>
std::shared_ptr<T> addConstrained(const std::shared_ptr<View>& parent, std::shared_ptr<T> view) {
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  parent->addSubview(view);
  return view;
}

// Activates the constraints of a visual format among the parent's subviews.
void pinFormat(const std::string& format,
               std::initializer_list<std::pair<std::string, std::shared_ptr<View>>> views) {
  std::map<std::string, std::shared_ptr<View>> named(views.begin(), views.end());
  LayoutConstraint::activate(LayoutConstraint::constraintsWithVisualFormat(format, {}, named));
}

std::shared_ptr<LayoutConstraint> activated(std::shared_ptr<LayoutConstraint> constraint) {
  constraint->setActive(true);
  return constraint;
}

}  // namespace accountsettingslayout

AccountSettingsViewController::AccountSettingsViewController() = default;
AccountSettingsViewController::~AccountSettingsViewController() = default;

std::weak_ptr<AccountSettingsViewController> AccountSettingsViewController::weakSelf() {
  return std::static_pointer_cast<AccountSettingsViewController>(shared_from_this());
}

void AccountSettingsViewController::buildViews() {
  using namespace accountsettingslayout;
  using platform::ui::Rect;
  auto root = view();
  const double width = root->bounds().size.width;
  scrollView = std::make_shared<platform::ui::ScrollView>(root->bounds());
  scrollView->setAutoresizingMask(0x12);  // flexible width and height
  root->addSubview(scrollView);
  auto content = std::make_shared<View>(Rect(0, 0, width, kAccountSettingsContentHeight));
  scrollView->addSubview(content);
  scrollView->setContentSize({width, kAccountSettingsContentHeight});

  auto caption = [](const std::string& text) {
    auto label = std::make_shared<platform::ui::Label>();
    label->setText(text);
    label->setFont(fontNamed("Lato-Regular", 13));
    label->setTextColor(colorFromHexString("#7D94AB", 1));
    return label;
  };
  auto field = [] {
    auto textField = std::make_shared<platform::ui::TextField>();
    textField->setFont(fontNamed("Lato-Regular", 15));
    textField->textColor = colorFromHexString("#0A1F44", 1);
    return textField;
  };

  std::shared_ptr<View> previous;
  // Stacks the row under the previous one: its top gap and height are the answered constraints;
  // the horizontal margins join spaceConstraints.
  auto stackRow = [&](const std::shared_ptr<View>& row, double top, double height,
                      bool fullWidth = true) {
    addConstrained(content, row);
    auto topConstraint = activated(
        previous ? LayoutConstraint::create(row, LayoutAttribute::top, LayoutRelation::equal,
                                            previous, LayoutAttribute::bottom, 1, top)
                 : LayoutConstraint::create(row, LayoutAttribute::top, LayoutRelation::equal,
                                            content, LayoutAttribute::top, 1, top));
    auto heightConstraint =
        activated(LayoutConstraint::constant(row, LayoutAttribute::height, height));
    if (fullWidth) {
      spaceConstraints.push_back(activated(
          LayoutConstraint::create(row, LayoutAttribute::leading, LayoutRelation::equal, content,
                                   LayoutAttribute::leading, 1, kAccountSettingsMargin)));
      spaceConstraints.push_back(activated(
          LayoutConstraint::create(content, LayoutAttribute::trailing, LayoutRelation::equal, row,
                                   LayoutAttribute::trailing, 1, kAccountSettingsMargin)));
    }
    previous = row;
    return std::make_pair(topConstraint, heightConstraint);
  };

  // Picture.
  profilePictureView = std::make_shared<View>();
  auto [pictureTop, pictureHeight] = stackRow(profilePictureView, 24, 100, false);
  (void)pictureTop;
  profilePicHeightConstraint = pictureHeight;
  profilePicWidthConstraint =
      activated(LayoutConstraint::constant(profilePictureView, LayoutAttribute::width, 100));
  activated(LayoutConstraint::create(profilePictureView, LayoutAttribute::centerX,
                                     LayoutRelation::equal, content, LayoutAttribute::centerX));
  profilePicImageView =
      addConstrained(profilePictureView, std::make_shared<platform::ui::ImageView>());
  pinFormat("H:|[image]|", {{"image", profilePicImageView}});
  pinFormat("V:|[image]|", {{"image", profilePicImageView}});
  changeImageButton = std::make_shared<platform::ui::Button>();
  changeImageButton->titleLabel()->setFont(fontNamed("Lato-Regular", 15));
  changeImageButton->setTitleColor(colorFromHexString("#0168B5", 1));
  stackRow(changeImageButton, 8, 30);

  // Name.
  auto nameView = std::make_shared<View>();
  stackRow(nameView, 16, 54);
  auto nameCaption = addConstrained(nameView, caption(localized("account_settings_name")));
  nameTextField = addConstrained(nameView, field());
  pinFormat("H:|[caption]|", {{"caption", nameCaption}});
  pinFormat("H:|[field]|", {{"field", nameTextField}});
  pinFormat("V:|[caption(20)]-4-[field(30)]", {{"caption", nameCaption}, {"field", nameTextField}});

  // E-mail address.
  emailAddressView = std::make_shared<View>();
  std::tie(emailTopConstraint, emailAddressViewHeightConstraints) =
      stackRow(emailAddressView, 16, 54);
  auto emailCaption =
      addConstrained(emailAddressView, caption(localized("account_settings_email")));
  emailTextField = addConstrained(emailAddressView, field());
  emailTextField->setEnabled(false);
  pinFormat("H:|[caption]|", {{"caption", emailCaption}});
  pinFormat("H:|[field]|", {{"field", emailTextField}});
  pinFormat("V:|[caption(20)]-4-[field(30)]",
            {{"caption", emailCaption}, {"field", emailTextField}});

  // Country.
  auto countryView = std::make_shared<View>();
  stackRow(countryView, 16, 54);
  auto countryCaption = addConstrained(countryView, caption(localized("account_settings_country")));
  countryTextField = addConstrained(countryView, field());
  countryTextField->setEnabled(false);
  pinFormat("H:|[caption]|", {{"caption", countryCaption}});
  pinFormat("H:|[field]|", {{"field", countryTextField}});
  pinFormat("V:|[caption(20)]-4-[field(30)]",
            {{"caption", countryCaption}, {"field", countryTextField}});

  // State or province.
  stateView = std::make_shared<View>();
  stateView->setClipsToBounds(true);
  std::tie(stateTopConstraint, stateHeightConstraint) = stackRow(stateView, 0, 0);
  stateLabel = addConstrained(stateView, caption(""));
  stateTextField = addConstrained(stateView, field());
  stateTextField->setUserInteractionEnabled(false);
  pinFormat("H:|[caption]|", {{"caption", stateLabel}});
  pinFormat("H:|[field]|", {{"field", stateTextField}});
  pinFormat("V:|[caption(20)]-4-[field(30)]", {{"caption", stateLabel}, {"field", stateTextField}});

  // Language.
  languageView = std::make_shared<View>();
  languageView->setClipsToBounds(true);
  std::tie(languageViewTopConstraints, languageViewHeightConstraints) =
      stackRow(languageView, 24, 56);
  languageTitleLabel = addConstrained(languageView, caption(""));
  languageTextFiled = addConstrained(languageView, field());
  languageTextFiled->setUserInteractionEnabled(false);
  languageChangeButton = addConstrained(languageView, std::make_shared<platform::ui::Button>());
  languageChangeButton->setTitleColor(platform::graphics::Color::clear());
  languageBorderLineLabel = addConstrained(languageView, std::make_shared<platform::ui::Label>());
  languageBorderLineLabel->setBackgroundColor(colorFromHexString("#D3DCE6", 1));
  pinFormat("H:|[title]|", {{"title", languageTitleLabel}});
  pinFormat("H:|[field]|", {{"field", languageTextFiled}});
  pinFormat("H:|[button]|", {{"button", languageChangeButton}});
  pinFormat("H:|[line]|", {{"line", languageBorderLineLabel}});
  pinFormat("V:|[title]-4-[field]-1-[line(1)]", {{"title", languageTitleLabel},
                                                 {"field", languageTextFiled},
                                                 {"line", languageBorderLineLabel}});
  languageTitleLabelHeightConstraint =
      activated(LayoutConstraint::constant(languageTitleLabel, LayoutAttribute::height, 20));
  languageTextFieldHeightConstraint =
      activated(LayoutConstraint::constant(languageTextFiled, LayoutAttribute::height, 30));
  activated(LayoutConstraint::create(languageChangeButton, LayoutAttribute::top,
                                     LayoutRelation::equal, languageTextFiled,
                                     LayoutAttribute::top));
  activated(LayoutConstraint::create(languageChangeButton, LayoutAttribute::height,
                                     LayoutRelation::equal, languageTextFiled,
                                     LayoutAttribute::height));

  // Marketing opt-in.
  promotionView = std::make_shared<View>();
  promotionView->setClipsToBounds(true);
  auto promotion = stackRow(promotionView, 24, 54);
  promotionViewHeightConstraints = promotion.second;
  optInCheckBox = addConstrained(promotionView, std::make_shared<CustomCheckBox>());
  promotionLabel = addConstrained(promotionView, std::make_shared<platform::ui::Label>());
  promotionLabel->setNumberOfLines(0);
  promotionLabel->setFont(fontNamed("Lato-Regular", 15));
  promotionLabel->setText(localized("account_settings_promotion_review"));
  optInBtn = addConstrained(promotionView, std::make_shared<platform::ui::Button>());
  pinFormat("H:|[box(24)]-12-[label]|", {{"box", optInCheckBox}, {"label", promotionLabel}});
  pinFormat("V:|[box(24)]", {{"box", optInCheckBox}});
  pinFormat("V:|[label]|", {{"label", promotionLabel}});
  pinFormat("H:|-36-[button]|", {{"button", optInBtn}});
  pinFormat("V:|[button]|", {{"button", optInBtn}});

  // Cloud choice.
  cloudOptInContainerView = std::make_shared<View>();
  cloudOptInContainerView->setClipsToBounds(true);
  auto cloud = stackRow(cloudOptInContainerView, 24, 42);
  cloudOptInViewHeightConstraints = cloud.second;
  cloudOptInOptionTitleLabel =
      addConstrained(cloudOptInContainerView, std::make_shared<platform::ui::Label>());
  cloudOptInOptionTitleLabel->setFont(fontNamed("Lato-Regular", 15));
  cloudOptInOptionTitleLabel->setNumberOfLines(0);
  cloudOptInHelpButton =
      addConstrained(cloudOptInContainerView, std::make_shared<platform::ui::Button>());
  cloudOptInHelpButton->setTitle("?");
  cloudOptInHelpButton->setTitleColor(colorFromHexString("#0168B5", 1));
  cloudOptInSegmentedControl =
      addConstrained(cloudOptInContainerView, std::make_shared<CustomSegmentedControl>());
  pinFormat("H:|[title]-4-[help(24)]-8-[control(110)]|", {{"title", cloudOptInOptionTitleLabel},
                                                          {"help", cloudOptInHelpButton},
                                                          {"control", cloudOptInSegmentedControl}});
  pinFormat("V:|[title]|", {{"title", cloudOptInOptionTitleLabel}});
  pinFormat("V:|-9-[help(24)]", {{"help", cloudOptInHelpButton}});
  pinFormat("V:|-5-[control(32)]", {{"control", cloudOptInSegmentedControl}});

  // Analytics opt-out.
  analyticsOptOutContainerView = std::make_shared<View>();
  analyticsOptOutContainerView->setClipsToBounds(true);
  auto analytics = stackRow(analyticsOptOutContainerView, 24, 147);
  analyticsOptOutContainterViewHeightConst = analytics.second;
  analyticsOptOutTitleLabel =
      addConstrained(analyticsOptOutContainerView, std::make_shared<platform::ui::Label>());
  analyticsOptOutTitleLabel->setNumberOfLines(0);
  analyticsOptOutTitleLabel->setFont(fontNamed("Lato-Regular", 15));
  analyticsOptOutSegmentControl =
      addConstrained(analyticsOptOutContainerView, std::make_shared<CustomSegmentedControl>());
  analyticsOptOutLearnMoreLabel =
      addConstrained(analyticsOptOutContainerView, std::make_shared<platform::ui::Label>());
  analyticsOptOutLearnMoreLabel->setNumberOfLines(0);
  analyticsOptOutLearnMoreLabel->setFont(fontNamed("Lato-Regular", 13));
  sensitiveInfoView = addConstrained(analyticsOptOutContainerView, std::make_shared<View>());
  sensitiveInfoButton =
      addConstrained(sensitiveInfoView, std::make_shared<DashboardUnderlinedButton>());
  pinFormat("H:|[title]-8-[control(110)]|",
            {{"title", analyticsOptOutTitleLabel}, {"control", analyticsOptOutSegmentControl}});
  pinFormat("H:|[more]|", {{"more", analyticsOptOutLearnMoreLabel}});
  pinFormat("H:|[sensitive]|", {{"sensitive", sensitiveInfoView}});
  pinFormat("H:|[button]", {{"button", sensitiveInfoButton}});
  pinFormat("V:|[button]|", {{"button", sensitiveInfoButton}});
  pinFormat("V:|[title(60)]-8-[more(40)]-8-[sensitive(31)]",
            {{"title", analyticsOptOutTitleLabel},
             {"more", analyticsOptOutLearnMoreLabel},
             {"sensitive", sensitiveInfoView}});
  pinFormat("V:|-14-[control(32)]", {{"control", analyticsOptOutSegmentControl}});

  // Biometric sign-in.
  biometricView = std::make_shared<View>();
  std::tie(biometricOptionTopConstraint, biometricViewHeightConstraint) =
      stackRow(biometricView, 24, 36);
  touchIdView = addConstrained(biometricView, std::make_shared<View>());
  faceIdView = addConstrained(biometricView, std::make_shared<View>());
  touchIdButton = addConstrained(touchIdView, std::make_shared<platform::ui::Button>());
  faceIdButton = addConstrained(faceIdView, std::make_shared<platform::ui::Button>());
  for (const auto& [box, button] :
       {std::pair{touchIdView, touchIdButton}, std::pair{faceIdView, faceIdButton}}) {
    button->titleLabel()->setFont(fontNamed("Lato-Regular", 15));
    button->setTitleColor(colorFromHexString("#0168B5", 1));
    pinFormat("H:|[box]|", {{"box", box}});
    pinFormat("V:|[box]|", {{"box", box}});
    pinFormat("H:|[button]|", {{"button", button}});
    pinFormat("V:|[button]|", {{"button", button}});
  }

  // Account deletion.
  deleteAccountView = std::make_shared<View>();
  stackRow(deleteAccountView, 24, 44);
  deleteAccountButton = addConstrained(deleteAccountView, std::make_shared<platform::ui::Button>());
  deleteAccountButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  deleteAccountButton->setTitleColor(colorFromHexString("#CF1B1B", 1));
  pinFormat("H:|[button]|", {{"button", deleteAccountButton}});
  pinFormat("V:|[button]|", {{"button", deleteAccountButton}});

  // Programme unenrolment.
  unenrollFromHalvernView = std::make_shared<View>();
  stackRow(unenrollFromHalvernView, 16, 44);
  unenrollFromHalvernButton =
      addConstrained(unenrollFromHalvernView, std::make_shared<platform::ui::Button>());
  pinFormat("H:|[button]|", {{"button", unenrollFromHalvernButton}});
  pinFormat("V:|[button]|", {{"button", unenrollFromHalvernButton}});
}

void AccountSettingsViewController::wireActions() {}
void AccountSettingsViewController::applyRowsForRegionAndMode() {}
void AccountSettingsViewController::applyTextsAndRows() {}

void AccountSettingsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  viewModel = AccountSettingsViewModel::makeFromStoredProfile();
  buildViews();
  wireActions();
}

void AccountSettingsViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
}

void AccountSettingsViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  navigationItem().setRightBarButtonItem(nullptr);
}

void AccountSettingsViewController::tappedOnView() {}
void AccountSettingsViewController::textFieldDidChangeWithTextField(platform::ui::TextField&) {}
bool AccountSettingsViewController::textFieldShouldReturn(platform::ui::TextField& textField) {
  textField.resignFirstResponder();
  return true;
}
void AccountSettingsViewController::textFieldDidBeginEditing(platform::ui::TextField&) {}
void AccountSettingsViewController::textFieldDidEndEditing(platform::ui::TextField&) {}
void AccountSettingsViewController::optInCheckBoxSelected() {}
void AccountSettingsViewController::optInButtonClicked() {}
void AccountSettingsViewController::showStatePicker() {}
void AccountSettingsViewController::customPickerView(CustomPickerView&, int, int) {}
void AccountSettingsViewController::tappedOnLanguageButton() {}
void AccountSettingsViewController::tappedOnLanguageView() {}
void AccountSettingsViewController::changedPickerValueWithValue(const std::string&) {}
void AccountSettingsViewController::changedPickerCodeValueWithCode(const std::string&) {}
void AccountSettingsViewController::changedPickerIndexWithIndex(int) {}
void AccountSettingsViewController::positiveButtonActionInView(CustomAlertView&) {}
void AccountSettingsViewController::destructiveButtonActionInView(CustomAlertView&) {}
void AccountSettingsViewController::closeButtonActionInView(CustomAlertView&) {}
void AccountSettingsViewController::refreshSaveButton() {}
void AccountSettingsViewController::showCloudChoice() {}
void AccountSettingsViewController::applyNorthAmericaLayout() {}
std::string AccountSettingsViewController::stateDisplayText() {
  return "";
}
std::shared_ptr<platform::ui::BarButtonItem> AccountSettingsViewController::saveButton() const {
  return const_cast<AccountSettingsViewController*>(this)->navigationItem().rightBarButtonItem();
}
void AccountSettingsViewController::setSaveButtonEnabled(bool enabled) {
  if (auto button = saveButton())
    button->isEnabled = enabled;
}

std::shared_ptr<CustomAlertView> AccountSettingsViewController::makeAlert(int tag) {
  auto alert = CustomAlertView::create();
  alert->setTag(tag);
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->delegate = std::static_pointer_cast<AccountSettingsViewController>(shared_from_this());
  return alert;
}

void AccountSettingsViewController::presentAlert(const std::shared_ptr<CustomAlertView>& alert) {
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void AccountSettingsViewController::performAfterPopUp(
    void (AccountSettingsViewController::*step)()) {
  platform::DispatchQueue::main()->asyncAfter(kPopUpFollowUpDelay, [weak = weakSelf(), step] {
    if (auto self = weak.lock())
      ((*self).*step)();
  });
}

void AccountSettingsViewController::saveLocallyAndResetConsent() {}

}  // namespace vantaline
