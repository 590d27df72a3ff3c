/*
 * Builds the account settings form in code, fills it from the view model and writes the user's
 * edits back to that model. viewDidLoad creates the model, the views, the actions and the region's
 * rows in that order, and viewWillAppear then refreshes texts, sizes and choices and puts the Save
 * button in place. Edits change the model first and then call refreshSaveButton, which enables
 * Save according to formHasChanges. Row heights and gaps live in constraints shared by the
 * controller and the form's content view, so changing a constant moves the rows below. Pop-ups and
 * pickers report back through delegate methods, where an alert's tag selects the next step.
 */
#include "account/AccountSettingsViewController.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "account/AccountSettingsViewModel.h"
#include "analytics/WQAnalytics.h"
#include "data/UserProfile.h"
#include "network/WebService.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "region/CountryConfiguration.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/DropDownArrow.h"
#include "ui/LabelTextHelpers.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/ThemedButtons.h"
#include "ui/UnderlinedTitle.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace accountsettingslayout {

using platform::ui::LayoutAttribute;
using platform::ui::LayoutConstraint;
using platform::ui::LayoutRelation;
using platform::ui::View;

// The starting margin only: applyTextsAndRows gives the constraints in spaceConstraints a new
// value at each appearance.
constexpr double kAccountSettingsMargin = 16;
// A provisional height. FormContentView replaces it with the height of the rows shown once it has
// been laid out.
constexpr double kAccountSettingsContentHeight = 1180;
constexpr double kAccountSettingsBottomMargin = 24;

// Adds the view to the parent, placed by constraints.
template <class T>
std::shared_ptr<T> addConstrained(const std::shared_ptr<View>& parent, std::shared_ptr<T> view) {
  // Left on, the autoresizing mask would be turned into constraints of its own, which can conflict
  // with the ones added here.
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  parent->addSubview(view);
  return view;
}

// Activates the constraints of a visual format among the parent's subviews.
void pinFormat(const std::string& format,
               std::initializer_list<std::pair<std::string, std::shared_ptr<View>>> views) {
  // The names must match those in brackets in the format. If a name is given twice, the map keeps
  // the first view.
  std::map<std::string, std::shared_ptr<View>> named(views.begin(), views.end());
  LayoutConstraint::activate(LayoutConstraint::constraintsWithVisualFormat(format, {}, named));
}

// Hands the constraint back, so a caller can create, activate and keep it in one expression.
std::shared_ptr<LayoutConstraint> activated(std::shared_ptr<LayoutConstraint> constraint) {
  constraint->setActive(true);
  return constraint;
}

// The view's top `gap` points below the other's bottom.
void stackBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& above, double gap) {
  activated(LayoutConstraint::create(view, LayoutAttribute::top, LayoutRelation::equal, above,
                                     LayoutAttribute::bottom, 1, gap));
}

// The view's leading edge `gap` points after the other's trailing edge.
void placeAfter(const std::shared_ptr<View>& view,
                const std::shared_ptr<View>& before,
                double gap) {
  activated(LayoutConstraint::create(view, LayoutAttribute::leading, LayoutRelation::equal, before,
                                     LayoutAttribute::trailing, 1, gap));
}

// A caption of 20 points over a field of 30, 4 points apart, both as wide as the row.
void captionOverField(const std::shared_ptr<View>& caption, const std::shared_ptr<View>& field) {
  // The heights add up to 20 + 4 + 30 = 54, which is the height the name, e-mail and country rows
  // are given. A change here needs the same change there.
  pinFormat("H:|[caption]|", {{"caption", caption}});
  pinFormat("H:|[field]|", {{"field", field}});
  pinFormat("V:|[caption(20)]", {{"caption", caption}});
  pinFormat("V:[field(30)]", {{"field", field}});
  stackBelow(field, caption, 4);
}

// The form's content: the rows stacked from the top, each its top gap below the one before and
// its height, as their constraints give them; a hidden row takes no space, so the rows after it
// move up (the constraints keep the values the screen gives them).
class FormContentView : public View {
 public:
  using View::View;

  // Rows are laid out in the order of these calls. The constraints are shared with the controller,
  // so a later setConstant there is picked up by the next layout.
  void addRow(const std::shared_ptr<View>& row,
              std::shared_ptr<LayoutConstraint> top,
              std::shared_ptr<LayoutConstraint> height) {
    rows_.push_back({row, std::move(top), std::move(height)});
  }

  // Places the rows by hand from their constraints' constants. With the picture row at gap 24 and
  // height 100, it spans 24 to 124, and the button row after it, gap 8 and height 30, spans 132 to
  // 162. With the picture row hidden, the button starts at 8.
  void layoutSubviews() override {
    // The base class goes first, so the frames set below are the ones that remain.
    View::layoutSubviews();
    double y = 0;
    for (const auto& row : rows_) {
      auto frame = row.view->frame();
      if (row.view->isHidden()) {
        // The row gets height 0 at the current position, and neither its gap nor its height is
        // added to y.
        row.view->setFrame({frame.origin.x, y, frame.size.width, 0});
        continue;
      }
      y += row.top->constant();
      row.view->setFrame({frame.origin.x, y, frame.size.width, row.height->constant()});
      y += row.height->constant();
    }
    // The form scrolls as far as its last shown row and a margin under it, so the last button
    // never ends on the edge of the bar below the page.
    if (auto scroll = std::dynamic_pointer_cast<platform::ui::ScrollView>(superview())) {
      const double height = y + kAccountSettingsBottomMargin;
      // Size and frame are written only when they differ, so a pass that changes nothing does not
      // set off further layout work.
      if (scroll->contentSize().height != height)
        scroll->setContentSize({scroll->contentSize().width, height});
      if (frame().height() != height)
        setFrame({frame().origin, {frame().width(), height}});
    }
  }

 private:
  // Holds the constraint objects and not their numbers, because the controller changes the
  // constants after the row was added.
  struct Row {
    std::shared_ptr<View> view;
    std::shared_ptr<LayoutConstraint> top;
    std::shared_ptr<LayoutConstraint> height;
  };
  std::vector<Row> rows_;
};

}  // namespace accountsettingslayout

namespace accountsettingsscreen {

// How many languages the selected region lists (none without the section, after signalling the
// forced sign-out).
size_t supportedLanguageCount() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (!settings || !settings->languageConfiguration) {
    WebService::forceLogoutIfLoggedIn();
    // Callers compare the count with two, so 0 has the same effect as one language: the row
    // collapses and its button opens no picker.
    return 0;
  }
  return settings->languageConfiguration->supportedLanguages.size();
}

std::string optInAccessibilityLabel(bool optedIn) {
  // The two texts are joined without a separator, so any space between them has to be part of the
  // localized strings.
  return localized("account_settings_promotion_review") +
         localized(optedIn ? "def_button_selected" : "def_button_deselected");
}

// The selected country's code when it is listed.
std::string selectedCountryCode() {
  auto& regions = RegionSettingsManager::shared();
  auto selected = regions.selectedCountry();
  // No selection and a selected code that is not listed both give the empty string, which
  // stateItems takes as a country without states.
  if (!selected)
    return "";
  auto country = regions.countryWithCode(*selected);
  return country ? country->countryCode : "";
}

// The state picker's entries of the selected country; empty without one or without states.
std::vector<platform::Dictionary> stateItems() {
  const std::string code = selectedCountryCode();
  if (code.empty())
    return {};
  auto country = RegionSettingsManager::shared().countryWithCode(code);
  return country ? country->stateSelectionItems().value_or(std::vector<platform::Dictionary>{})
                 : std::vector<platform::Dictionary>{};
}

}  // namespace accountsettingsscreen

AccountSettingsViewController::AccountSettingsViewController() = default;
AccountSettingsViewController::~AccountSettingsViewController() = default;

// Has to run before wireActions and applyRowsForRegionAndMode, which use the views and constraints
// made here without checking them. The order of the stackRow calls is the order of the rows on the
// screen.
void AccountSettingsViewController::buildViews() {
  using namespace accountsettingslayout;
  using platform::ui::Rect;
  auto root = view();
  const double width = root->bounds().size.width;
  scrollView = std::make_shared<platform::ui::ScrollView>(root->bounds());
  scrollView->setAutoresizingMask(0x12);  // flexible width and height
  root->addSubview(scrollView);
  auto content =
      std::make_shared<FormContentView>(Rect(0, 0, width, kAccountSettingsContentHeight));
  // The form follows the scroll view's width (a pad's, not the storyboard's phone width).
  content->setAutoresizingMask(platform::ui::flexibleWidth);
  scrollView->addSubview(content);
  scrollView->setContentSize({width, kAccountSettingsContentHeight});

  auto caption = [](const std::string& text) {
    auto label = std::make_shared<platform::ui::Label>();
    label->setText(text);
    label->setFont(fontNamed("Lato-Regular", 13));
    label->setTextColor(colorFromHexString("#53627C", 1));
    return label;
  };
  auto field = [] {
    auto textField = std::make_shared<platform::ui::TextField>();
    textField->setFont(fontNamed("Lato-Regular", 15));
    textField->textColor = colorFromHexString("#0A1F44", 1);
    return textField;
  };

  // The last row stacked, or null before the first one; it decides what the next row is attached
  // to.
  std::shared_ptr<View> previous;
  // Stacks the row under the previous one: its top gap and height are the answered constraints;
  // the horizontal margins join spaceConstraints.
  auto stackRow = [&](const std::shared_ptr<View>& row, double top, double height,
                      bool fullWidth = true) {
    addConstrained(content, row);
    // The first row hangs from the top of the content, a later one from the bottom of the row
    // before it.
    auto topConstraint = activated(
        previous ? LayoutConstraint::create(row, LayoutAttribute::top, LayoutRelation::equal,
                                            previous, LayoutAttribute::bottom, 1, top)
                 : LayoutConstraint::create(row, LayoutAttribute::top, LayoutRelation::equal,
                                            content, LayoutAttribute::top, 1, top));
    auto heightConstraint =
        activated(LayoutConstraint::constant(row, LayoutAttribute::height, height));
    // The content view receives the very constraints that are returned to the caller, so the
    // frames it sets follow the constants the controller changes.
    content->addRow(row, topConstraint, heightConstraint);
    if (fullWidth) {
      // The trailing constraint below runs from the content to the row, so both margins are
      // positive numbers and applyTextsAndRows can give them one common value.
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
  // The picture row is not full width: it is centred, and its width has a constraint of its own.
  // Width and height are both kept because the picture is larger on devices other than phones.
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
  captionOverField(nameCaption, nameTextField);
  // The name is the one value typed here: it stands on a field's line, as the language does, so
  // that it reads as a field; the e-mail address and the country below are shown only.
  auto nameLine = addConstrained(nameView, std::make_shared<View>());
  nameLine->setBackgroundColor(colorFromHexString("#D3DCE6", 1));
  pinFormat("H:|[line]|", {{"line", nameLine}});
  pinFormat("V:[line(1)]|", {{"line", nameLine}});

  // E-mail address.
  emailAddressView = std::make_shared<View>();
  // stackRow answers the top gap first and the height second. Both are kept so that the row can be
  // closed for a full offline user.
  std::tie(emailTopConstraint, emailAddressViewHeightConstraints) =
      stackRow(emailAddressView, 16, 54);
  auto emailCaption =
      addConstrained(emailAddressView, caption(localized("account_settings_email")));
  emailTextField = addConstrained(emailAddressView, field());
  emailTextField->setEnabled(false);
  captionOverField(emailCaption, emailTextField);

  // Country.
  auto countryView = std::make_shared<View>();
  stackRow(countryView, 16, 54);
  auto countryCaption = addConstrained(countryView, caption(localized("account_settings_country")));
  countryTextField = addConstrained(countryView, field());
  countryTextField->setEnabled(false);
  captionOverField(countryCaption, countryTextField);

  // State or province.
  stateView = std::make_shared<View>();
  // The caption and the field keep their fixed heights when the row is set to 0, so without
  // clipping they would be drawn over the next row.
  stateView->setClipsToBounds(true);
  // Starts closed, with no gap and no height; applyRowsForRegionAndMode opens it to 24 and 54 when
  // the consent platform is active.
  std::tie(stateTopConstraint, stateHeightConstraint) = stackRow(stateView, 0, 0);
  stateLabel = addConstrained(stateView, caption(""));
  stateTextField = addConstrained(stateView, field());
  // The field takes no touches itself, so a tap on it reaches the row's gesture, which opens the
  // state picker.
  stateTextField->setUserInteractionEnabled(false);
  captionOverField(stateLabel, stateTextField);
  stateArrow = dropdownarrow::add(stateTextField, colorFromHexString("#0A1F44", 1));

  // Language.
  languageView = std::make_shared<View>();
  languageView->setClipsToBounds(true);
  std::tie(languageViewTopConstraints, languageViewHeightConstraints) =
      stackRow(languageView, 24, 56);
  languageTitleLabel = addConstrained(languageView, caption(""));
  languageTextFiled = addConstrained(languageView, field());
  languageTextFiled->setUserInteractionEnabled(false);
  languageArrow = dropdownarrow::add(languageTextFiled, colorFromHexString("#0A1F44", 1));
  languageChangeButton = addConstrained(languageView, std::make_shared<platform::ui::Button>());
  // The button carries the language name as its title, but the field under it already shows that
  // name, so the title is drawn in a clear colour.
  languageChangeButton->setTitleColor(platform::graphics::Color::clear());
  languageBorderLineLabel = addConstrained(languageView, std::make_shared<platform::ui::Label>());
  languageBorderLineLabel->setBackgroundColor(colorFromHexString("#D3DCE6", 1));
  pinFormat("H:|[title]|", {{"title", languageTitleLabel}});
  pinFormat("H:|[field]|", {{"field", languageTextFiled}});
  pinFormat("H:|[button]|", {{"button", languageChangeButton}});
  pinFormat("H:|[line]|", {{"line", languageBorderLineLabel}});
  pinFormat("V:|[title]", {{"title", languageTitleLabel}});
  stackBelow(languageTextFiled, languageTitleLabel, 4);
  pinFormat("V:[line(1)]", {{"line", languageBorderLineLabel}});
  stackBelow(languageBorderLineLabel, languageTextFiled, 1);
  // These two heights are constraints of their own, not part of the formats, because both are set
  // to 0 when there is no language to choose.
  languageTitleLabelHeightConstraint =
      activated(LayoutConstraint::constant(languageTitleLabel, LayoutAttribute::height, 20));
  languageTextFieldHeightConstraint =
      activated(LayoutConstraint::constant(languageTextFiled, LayoutAttribute::height, 30));
  // The button is tied to the field's top and height, so it shrinks with the field. The title
  // above is not covered by it and is served by the row's tap gesture.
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
  optInCheckBox->layer()->borderWidth = 1;
  optInCheckBox->layer()->cornerRadius = 2;
  optInCheckBox->setPadding(4);
  promotionLabel = addConstrained(promotionView, std::make_shared<platform::ui::Label>());
  promotionLabel->setNumberOfLines(0);
  promotionLabel->setFont(fontNamed("Lato-Regular", 15));
  promotionLabel->setText(localized("account_settings_promotion_review"));
  optInBtn = addConstrained(promotionView, std::make_shared<platform::ui::Button>());
  pinFormat("H:|[box(24)]", {{"box", optInCheckBox}});
  pinFormat("H:[label]|", {{"label", promotionLabel}});
  placeAfter(promotionLabel, optInCheckBox, 12);
  // 15 points above the box of 24 leave 15 below it in a row of 54, so the box is centred.
  pinFormat("V:|-15-[box(24)]", {{"box", optInCheckBox}});
  pinFormat("V:|[label]|", {{"label", promotionLabel}});
  // The 36 points are the box of 24 and the gap of 12. The button therefore covers the text and
  // leaves the box to receive its own taps.
  pinFormat("H:|-36-[button]|", {{"button", optInBtn}});
  pinFormat("V:|[button]|", {{"button", optInBtn}});

  // Cloud choice.
  cloudOptInContainerView = std::make_shared<View>();
  cloudOptInContainerView->setClipsToBounds(true);
  // The row of 42 centres both controls: 9 + 24 + 9 for the help button and 5 + 32 + 5 for the
  // segmented control. The offsets below depend on this height.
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
  pinFormat("H:|[title]", {{"title", cloudOptInOptionTitleLabel}});
  pinFormat("H:[help(24)]", {{"help", cloudOptInHelpButton}});
  pinFormat("H:[control(110)]|", {{"control", cloudOptInSegmentedControl}});
  placeAfter(cloudOptInHelpButton, cloudOptInOptionTitleLabel, 4);
  placeAfter(cloudOptInSegmentedControl, cloudOptInHelpButton, 8);
  pinFormat("V:|[title]|", {{"title", cloudOptInOptionTitleLabel}});
  pinFormat("V:|-9-[help(24)]", {{"help", cloudOptInHelpButton}});
  pinFormat("V:|-5-[control(32)]", {{"control", cloudOptInSegmentedControl}});

  // Analytics opt-out.
  analyticsOptOutContainerView = std::make_shared<View>();
  analyticsOptOutContainerView->setClipsToBounds(true);
  // The height is the sum of the parts below: title 60, gap 8, text 40, gap 8 and the sensitive
  // information row 31 make 147.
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
  analyticsOptOutLearnMoreLabel->setFont(fontNamed("Lato-Regular", 15));
  sensitiveInfoView = addConstrained(analyticsOptOutContainerView, std::make_shared<View>());
  // Shown only by the North America rule.
  sensitiveInfoView->setHidden(true);
  sensitiveInfoButton =
      addConstrained(sensitiveInfoView, std::make_shared<DashboardUnderlinedButton>());
  pinFormat("H:|[title]", {{"title", analyticsOptOutTitleLabel}});
  pinFormat("H:[control(110)]|", {{"control", analyticsOptOutSegmentControl}});
  placeAfter(analyticsOptOutSegmentControl, analyticsOptOutTitleLabel, 8);
  pinFormat("H:|[more]|", {{"more", analyticsOptOutLearnMoreLabel}});
  pinFormat("H:|[sensitive]|", {{"sensitive", sensitiveInfoView}});
  pinFormat("H:|[button]", {{"button", sensitiveInfoButton}});
  pinFormat("V:|[button]|", {{"button", sensitiveInfoButton}});
  pinFormat("V:|[title(60)]", {{"title", analyticsOptOutTitleLabel}});
  pinFormat("V:[more(40)]", {{"more", analyticsOptOutLearnMoreLabel}});
  pinFormat("V:[sensitive(31)]", {{"sensitive", sensitiveInfoView}});
  stackBelow(analyticsOptOutLearnMoreLabel, analyticsOptOutTitleLabel, 8);
  stackBelow(sensitiveInfoView, analyticsOptOutLearnMoreLabel, 8);
  // 14 + 32 + 14 make 60, which centres the control beside the title of that height.
  pinFormat("V:|-14-[control(32)]", {{"control", analyticsOptOutSegmentControl}});

  for (const auto& control : {cloudOptInSegmentedControl, analyticsOptOutSegmentControl}) {
    control->setSelectorColor(colorFromHexString("#0168B5", 1));
    control->setTextColor(colorFromHexString("#0A1F44", 1));
    control->setTextSelectedColor(platform::graphics::Color::whiteColor());
    control->layer()->borderWidth = 1;
    control->layer()->borderColor = colorFromHexString("#0168B5", 1);
    control->layer()->cornerRadius = 4;
    // Without clipping, the control's contents could be drawn outside the rounded corners.
    control->setClipsToBounds(true);
  }

  // Biometric sign-in.
  biometricView = std::make_shared<View>();
  std::tie(biometricOptionTopConstraint, biometricViewHeightConstraint) =
      stackRow(biometricView, 24, 36);
  // Both views fill the same row, one over the other; showBiometricOptions is called at each
  // appearance to set up this choice.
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
  // applyTextsAndRows hides this row at each appearance, so it takes no space in the form.
  stackRow(unenrollFromHalvernView, 16, 44);
  unenrollFromHalvernButton =
      addConstrained(unenrollFromHalvernView, std::make_shared<platform::ui::Button>());
  pinFormat("H:|[button]|", {{"button", unenrollFromHalvernButton}});
  pinFormat("V:|[button]|", {{"button", unenrollFromHalvernButton}});
}

void AccountSettingsViewController::wireActions() {
  using platform::ui::Control;
  using platform::ui::ControlEvent;
  // The handlers hold the controller weakly. The controller owns these controls, so a strong
  // reference in a handler would keep both alive for good.
  auto weak = weakOf(*this);
  // Connects a button to a member function without arguments. Actions that need the control itself
  // are connected separately below.
  auto onTap = [weak](const std::shared_ptr<platform::ui::Button>& button,
                      void (AccountSettingsViewController::*action)(), const char* name) {
    button->addTarget(
        ControlEvent::touchUpInside,
        [weak, action](Control&) {
          if (auto self = weak.lock())
            ((*self).*action)();
        },
        name);
  };
  changeImageButton->addTarget(
      ControlEvent::touchUpInside,
      [weak](Control& control) {
        // The cast holds because this handler is attached to changeImageButton alone; the casts in
        // the handlers below rest on the same condition.
        if (auto self = weak.lock())
          self->changeImageButtonAction(static_cast<platform::ui::Button&>(control));
      },
      "changeImageButtonAction:");
  onTap(optInBtn, &AccountSettingsViewController::optInButtonClicked, "optInButtonClicked:");
  onTap(languageChangeButton, &AccountSettingsViewController::tappedOnLanguageButton,
        "tappedOnLanguageButton:");
  onTap(cloudOptInHelpButton, &AccountSettingsViewController::cloudOptInHelpButtonClicked,
        "cloudOptInHelpButtonClicked:");
  onTap(sensitiveInfoButton, &AccountSettingsViewController::sensitiveInfoButtonAction,
        "sensitiveInfoButtonAction:");
  onTap(touchIdButton, &AccountSettingsViewController::touchIdButtonAction, "touchIdButtonAction:");
  onTap(faceIdButton, &AccountSettingsViewController::faceIdButtonAction, "faceIdButtonAction:");
  onTap(deleteAccountButton, &AccountSettingsViewController::deleteAccountButtonAction,
        "deleteAccountButtonAction:");
  optInCheckBox->addTarget(
      ControlEvent::valueChanged,
      [weak](Control&) {
        if (auto self = weak.lock())
          self->optInCheckBoxSelected();
      },
      "optInCheckBoxSelected:");
  cloudOptInSegmentedControl->addTarget(
      ControlEvent::valueChanged,
      [weak](Control& control) {
        if (auto self = weak.lock())
          self->cloudOptInSegmentedControlValueChanged(
              static_cast<CustomSegmentedControl&>(control));
      },
      "cloudOptInSegmentedControlValueChanged:");
  analyticsOptOutSegmentControl->addTarget(
      ControlEvent::valueChanged,
      [weak](Control& control) {
        if (auto self = weak.lock())
          self->analyticsOptOutSegmentControlAction(static_cast<CustomSegmentedControl&>(control));
      },
      "analyticsOptOutSegmentControlAction:");
  // Fires while the user types, so Save follows the name before the field loses focus.
  nameTextField->addTarget(
      ControlEvent::editingChanged,
      [weak](Control& control) {
        if (auto self = weak.lock())
          self->textFieldDidChangeWithTextField(static_cast<platform::ui::TextField&>(control));
      },
      "textFieldDidChangeWithTextField:");
  // The five fields share this controller as their delegate, so the delegate methods have to look
  // at the field they are given when it matters which one it is.
  for (const auto& textField :
       {nameTextField, emailTextField, countryTextField, stateTextField, languageTextFiled})
    textField->setDelegate(std::static_pointer_cast<platform::ui::TextFieldDelegate>(weak.lock()));
}

// Called from viewDidLoad once the rows exist. Later blocks override earlier ones, so the order of
// the three parts matters.
void AccountSettingsViewController::applyRowsForRegionAndMode() {
  auto display = RegionAppDisplaySettingsConfiguration::selected();
  if (!display->profilePictureEnabled) {
    profilePictureView->setHidden(true);
    changeImageButton->setHidden(true);
  }
  if (!display->accountOptIn)
    promotionView->setHidden(true);

  const bool consentMode = isConsentPlatformActive();
  if (consentMode) {
    promotionView->setHidden(true);
    cloudOptInContainerView->setHidden(true);
    const CountryConfiguration countries;
    // The state row is shown when the model's country is in the list and has states. A country
    // that is not found hides the row just like one without states.
    auto listed = std::find_if(
        countries.countryList.begin(), countries.countryList.end(),
        [&](const Country& country) { return country.countryCode == viewModel->countryCode; });
    stateView->setHidden(listed == countries.countryList.end() || listed->states.empty());
    // Can be set whether or not the row is hidden, since the content view ignores the height and
    // gap of a hidden row.
    stateHeightConstraint->setConstant(54);
    languageViewTopConstraints->setConstant(24);
    biometricViewHeightConstraint->setConstant(36);
    cloudOptInViewHeightConstraints->setConstant(0);
    stateTopConstraint->setConstant(24);
  } else {
    // Without the consent platform no state is asked for. The row is hidden and its constants are
    // cleared as well, so the constraints agree with the frames.
    stateView->setHidden(true);
    stateHeightConstraint->setConstant(0);
    languageViewTopConstraints->setConstant(24);
    cloudOptInViewHeightConstraints->setConstant(42);
    biometricViewHeightConstraint->setConstant(36);
    stateTopConstraint->setConstant(0);
  }
  promotionViewHeightConstraints->setConstant(consentMode ? 20 : 54);

  // Comes last so that it wins over the block above, which may have just given the cloud row its
  // height of 42.
  if (UserProfileManager::isFullOfflineUser()) {
    emailAddressView->setHidden(true);
    emailAddressViewHeightConstraints->setConstant(0);
    emailTopConstraint->setConstant(0);
    cloudOptInContainerView->setHidden(true);
    cloudOptInViewHeightConstraints->setConstant(0);
    biometricView->setHidden(true);
  }
}

void AccountSettingsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // The model must exist before the rows are set up, because applyRowsForRegionAndMode reads its
  // country code.
  viewModel = AccountSettingsViewModel::makeFromStoredProfile();
  buildViews();
  wireActions();
  applyRowsForRegionAndMode();

  // Keeps a second run of viewDidLoad from adding the gestures again, which would make one tap act
  // twice.
  if (!gesturesAdded_) {
    gesturesAdded_ = true;
    auto weak = weakOf(*this);
    auto gesture = [weak](void (AccountSettingsViewController::*action)()) {
      return std::make_shared<platform::ui::TapGestureRecognizer>(
          [weak, action](platform::ui::GestureRecognizer&) {
            if (auto self = weak.lock())
              ((*self).*action)();
          });
    };
    auto viewTap = gesture(&AccountSettingsViewController::tappedOnView);
    // The tap that closes the keyboard is still delivered to the control under the finger, so a
    // button works at the first touch.
    viewTap->setCancelsTouchesInView(false);
    view()->addGestureRecognizer(viewTap);
    languageView->addGestureRecognizer(
        gesture(&AccountSettingsViewController::tappedOnLanguageView));
    stateView->addGestureRecognizer(gesture(&AccountSettingsViewController::showStatePicker));
  }

  // Starts the model with the stored state, so a save without a new pick finds it equal to the
  // profile's.
  viewModel->state = UserProfileManager::currentUserState();
  stateLabel->setText(RegionSettingsManager::shared().defaultStateSelectionText().value_or(""));
  // The call also sets stateIndex, which is the row the state picker opens on.
  stateTextField->setText(stateDisplayText());

  nameTextField->setText(viewModel->nameText);
  emailTextField->setText(viewModel->emailText);
  // Stays in place when the model's country code is not in the sorted list.
  std::string countryName = "United States";
  for (const auto& country : *RegionSettingsManager::shared().sortedCountryList())
    if (country.countryCode == viewModel->countryCode) {
      countryName = localized(country.countryName);
      break;
    }
  countryTextField->setText(countryName);
  // A stored picture fills the circle and may be cropped, while the image used in its place keeps
  // its own size in the centre.
  if (!viewModel->profilePicUrl.empty()) {
    profilePicImageView->setImage(AccountSettingsViewModel::loadStoredProfilePicture());
    profilePicImageView->setContentMode(platform::ui::ContentMode::scaleAspectFill);
  } else {
    profilePicImageView->setImage(viewModel->profileImage);
    profilePicImageView->setContentMode(platform::ui::ContentMode::center);
  }
  // Half the width as radius makes the square picture a circle: 100 gives 50.
  profilePictureView->layer()->cornerRadius = profilePicWidthConstraint->constant() / 2;
  profilePictureView->setClipsToBounds(true);

  // The model starts with the language in use, so submitAccountSettings sees a change only after
  // another one has been picked.
  viewModel->languageCode = appLocalizedLanguage();
  cloudOptInHelpButton->accessibilityTraits = 0;
  cloudOptInHelpButton->accessibilityLabel =
      localized("help_screen_title") + localized("def_button");
}

// Runs at each appearance, also on the way back from another screen. Values still to be saved are
// therefore read from the model and not from the stored profile.
void AccountSettingsViewController::applyTextsAndRows() {
  using platform::ui::TextAlignment;
  changeImageButton->setTitle(" " + localized("account_settings_change_image") + " ");
  cloudOptInOptionTitleLabel->setText(localized("accounts_settings_cloud_sync_label"));
  setTitle(localized("account_settings_title"));
  // The order fixes the index used elsewhere in this class: yes is 1 and no is 2.
  const std::string options = " " + localized("def_yes") + " | " + localized("def_no") + " ";
  cloudOptInSegmentedControl->setOptions(options);
  analyticsOptOutSegmentControl->setOptions(options);
  showCloudChoice();
  setBackButton(colorFromHexString("#7D94AB", 1));
  applyNorthAmericaLayout();
  setSaveButtonEnabled(false);

  auto display = RegionAppDisplaySettingsConfiguration::selected();
  if (display->deleteAccountEnabled) {
    deleteAccountButton->setTitle(localized("account_settings_delete_account"));
    deleteAccountView->layer()->borderWidth = 1;
    deleteAccountView->layer()->borderColor = colorFromHexString("#CF1B1B", 1);
    deleteAccountView->layer()->cornerRadius = 4;
    deleteAccountView->setBackgroundColor(platform::graphics::Color::clear());
    deleteAccountView->setHidden(false);
  } else {
    deleteAccountView->setHidden(true);
  }

  const bool onPhone =
      platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::phone;
  // Width, height and both radii have to change together to keep the circle: 120 gives a radius of
  // 60.
  const double pictureSize = onPhone ? 100 : 120;
  profilePicWidthConstraint->setConstant(pictureSize);
  profilePicHeightConstraint->setConstant(pictureSize);
  profilePictureView->layer()->cornerRadius = pictureSize / 2;
  profilePicImageView->layer()->cornerRadius = pictureSize / 2;
  profilePicImageView->layer()->masksToBounds = true;

  optInCheckBox->setChecked(viewModel->optInStatus);

  // Leading and trailing margins get the same value, which keeps the rows centred in the form.
  for (auto& constraint : spaceConstraints)
    constraint->setConstant(padHorizontalMargin(0.67, 16));
  view()->layoutIfNeeded();

  const platform::Value biometric =
      platform::UserDefaults::standard()->objectForKey("enabledBiometric");
  // A missing value, or one that is not a boolean, counts as biometric sign-in being off.
  showBiometricOptions(biometric.isBool() && biometric.boolValue());

  optInCheckBox->setBackgroundColor(colorFromHexString("#ffffff", 1));
  optInCheckBox->setUncheckedColor(colorFromHexString("#ffffff", 1));
  optInCheckBox->updateView();
  optInCheckBox->applyDefaultBorderColor();

  unenrollFromHalvernButton->setHidden(true);
  unenrollFromHalvernView->setHidden(true);

  // The language picked and not yet saved stays shown when the form appears again (after the
  // camera or the photo library): it is the one Save applies.
  const std::string languageChosen =
      viewModel->languageCode.empty() ? appLocalizedLanguage() : viewModel->languageCode;
  const std::string languageShown =
      AccountSettingsViewModel::displayName(languageChosen).value_or("");
  // A code without a display name leaves the field and the button title empty.
  languageTextFiled->setText(languageShown);
  languageChangeButton->setTitle(languageShown);
  // The button lies over the field, which shows the language.
  languageChangeButton->titleLabel()->setAlpha(0);
  languageTitleLabel->setText(localized("def_preferred_language"));
  countryIndex = viewModel->loadLanguages();
  // While a picked language waits to be saved, the row answered by loadLanguages is replaced by
  // the one whose entry has that code as a key. The picker then opens on the language the field
  // shows. If no entry has it, the answered row stays.
  if (languageChosen != appLocalizedLanguage())
    for (size_t row = 0; row < viewModel->languageAndCode.size(); ++row)
      if (viewModel->languageAndCode[row].contains(languageChosen)) {
        countryIndex = static_cast<int>(row);
        break;
      }
  // With fewer than two languages there is nothing to choose. The row is closed through its
  // constants, not hidden: a gap of 0 and a height of 0 add nothing to the rows below.
  if (accountsettingsscreen::supportedLanguageCount() < 2) {
    languageTextFieldHeightConstraint->setConstant(0);
    languageTitleLabelHeightConstraint->setConstant(0);
    languageViewHeightConstraints->setConstant(0);
    languageViewTopConstraints->setConstant(0);
    languageTextFiled->setHidden(true);
    languageBorderLineLabel->setHidden(true);
  }

  // The box and the button over the text do the same thing, so assistive technology is offered the
  // box alone, whose label includes its state.
  optInBtn->isAccessibilityElement = false;
  optInCheckBox->isAccessibilityElement = true;
  optInCheckBox->accessibilityLabel =
      accountsettingsscreen::optInAccessibilityLabel(viewModel->optInStatus);

  const bool rightToLeft = platform::ui::View::defaultSemanticContentAttribute() ==
                           platform::ui::SemanticContentAttribute::forceRightToLeft;
  // The state field is not in this list, so its alignment is left as it is.
  for (const auto& textField : {nameTextField, emailTextField, countryTextField, languageTextFiled})
    textField->textAlignment = rightToLeft ? TextAlignment::right : TextAlignment::left;
  setLocalizedTextAlignment(*promotionLabel, TextAlignment::left);
}

void AccountSettingsViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  applyTextsAndRows();

  // viewWillDisappear removed the button, so it is made again here, with its title in the language
  // now in use.
  if (!saveButton()) {
    auto weak = weakOf(*this);
    navigationItem().setRightBarButtonItem(barButtonItem(localized("def_save"),
                                                         fontNamed("Lato-Bold", 15),
                                                         colorFromHexString("#0168B5", 1), [weak] {
                                                           if (auto self = weak.lock())
                                                             self->saveButtonAction();
                                                         }));
    // Has to follow the creation, since without a button the call does nothing. It brings Save
    // back enabled when earlier edits are still waiting in the model.
    setSaveButtonEnabled(formHasChanges());
  }
  profilePictureView->layer()->borderColor = platform::graphics::Color::clear();
  profilePictureView->setBackgroundColor(colorFromHexString("#EFF5FA", 1));
  showCloudChoice();
  // The question is about opting out, so a user who is opted in sees "no", index 2, selected.
  analyticsOptOutSegmentControl->setSelectedIndex(viewModel->optInAnalytics ? 2 : 1);
  analyticsOptOutSegmentControl->updateView();
  sensitiveInfoButton->titleLabel()->setFont(fontNamed("Lato-Regular", 15));
  setUnderlinedTitle(*sensitiveInfoButton, localized("legal_label_do_not_sell"));
  applyAnalyticsSection(AccountSettingsViewModel::analyticsOptOutDisplayMode());
}

void AccountSettingsViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // From here until the next appearance saveButton gives null, and setSaveButtonEnabled returns
  // without effect.
  navigationItem().setRightBarButtonItem(nullptr);
}

// --- Editing

void AccountSettingsViewController::tappedOnView() {
  view()->endEditing(true);
}

void AccountSettingsViewController::textFieldDidChangeWithTextField(platform::ui::TextField&) {
  // Keeps the model equal to the field at every change, so formHasChanges judges the text as it
  // stands, an empty one included.
  viewModel->nameText = nameTextField->text();
  refreshSaveButton();
}

bool AccountSettingsViewController::textFieldShouldReturn(platform::ui::TextField& textField) {
  textField.resignFirstResponder();
  return true;
}

void AccountSettingsViewController::textFieldDidBeginEditing(platform::ui::TextField& textField) {
  // Finds the shared pointer that belongs to the plain reference passed in. A field outside this
  // list leaves activeField unchanged.
  for (const auto& field :
       {nameTextField, emailTextField, countryTextField, stateTextField, languageTextFiled})
    if (field.get() == &textField)
      activeField = field;
}

// Runs for whichever field ends its editing and copies both name and e-mail, so it need not know
// which one it was.
void AccountSettingsViewController::textFieldDidEndEditing(platform::ui::TextField&) {
  viewModel->nameText = nameTextField->text();
  std::string email = emailTextField->text();
  // The address is kept in lower case. The unsigned char parameter matters because tolower is
  // undefined for negative values, which bytes above 127 can be where char is signed.
  std::transform(email.begin(), email.end(), email.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  viewModel->emailText = email;
  refreshSaveButton();
}

void AccountSettingsViewController::optInCheckBoxSelected() {
  viewModel->optInStatus = optInCheckBox->checked();
  // The label contains the selected state, so it has to be made again after each change.
  optInCheckBox->accessibilityLabel =
      accountsettingsscreen::optInAccessibilityLabel(viewModel->optInStatus);
  refreshSaveButton();
}

// Gives a tap on the text the effect of a tap on the box.
void AccountSettingsViewController::optInButtonClicked() {
  // setChecked redraws and tells the box's change callback.
  optInCheckBox->setChecked(!optInCheckBox->checked());
  viewModel->optInStatus = optInCheckBox->checked();
  refreshSaveButton();
}

// --- State picker

void AccountSettingsViewController::showStatePicker() {
  view()->endEditing(true);
  const auto items = accountsettingsscreen::stateItems();
  // Stops before an index outside the list could reach selectRow: with 3 entries 0 to 2 pass and 3
  // returns. The sign is tested first because the cast would turn a negative number into a huge
  // one. An empty list passes and shows a picker without a selection.
  if (!items.empty() && (stateIndex < 0 || static_cast<size_t>(stateIndex) >= items.size()))
    return;
  auto picker = CustomPickerView::create();
  picker->setTag(kStatePickerTag);
  picker->items.assign(items.begin(), items.end());
  picker->delegate = std::static_pointer_cast<CustomPickerViewDelegate>(weakOf(*this).lock());
  SwiftCustomMessage::show(picker);
  if (!items.empty())
    picker->pickerView->selectRow(stateIndex, 0, false);
}

void AccountSettingsViewController::customPickerView(CustomPickerView& picker,
                                                     int didSelectRow,
                                                     int) {
  // The list is built again, not taken from the picker, so the row is checked against the current
  // country's entries before it is used.
  const auto items = accountsettingsscreen::stateItems();
  if (picker.tag() != kStatePickerTag || items.empty() || didSelectRow < 0 ||
      static_cast<size_t>(didSelectRow) >= items.size())
    return;
  stateIndex = didSelectRow;
  const platform::Dictionary& item = items[static_cast<size_t>(didSelectRow)];
  // The key goes to the model and the label to the field. If either is not a string, its target
  // keeps the value it had.
  if (const std::string* key = item["KEY"].asString())
    viewModel->state = *key;
  if (const std::string* label = item["LABEL"].asString())
    stateTextField->setText(*label);
  refreshSaveButton();
}

// Finds the stored state among the entries and answers its label. It also moves stateIndex to that
// row, so it is more than a lookup; when nothing matches, the index stays as it was.
std::string AccountSettingsViewController::stateDisplayText() {
  const auto items = accountsettingsscreen::stateItems();
  const std::string stored = UserProfileManager::currentUserState().value_or("");
  for (size_t row = 0; row < items.size(); ++row) {
    const std::string* key = items[row]["KEY"].asString();
    if (key && *key == stored) {
      stateIndex = static_cast<int>(row);
      const std::string* label = items[row]["LABEL"].asString();
      return label ? *label : "";
    }
  }
  // Reached when no entry matches the stored state, an empty list included. Canada then shows the
  // text for other regions, and the remaining countries show nothing.
  return accountsettingsscreen::selectedCountryCode() == "CA" ? localized("def_others") : "";
}

// --- Language picker

void AccountSettingsViewController::tappedOnLanguageButton() {
  // With one language or none, a tap on the button opens no picker.
  if (accountsettingsscreen::supportedLanguageCount() > 1)
    tappedOnLanguageView();
}

// Reached from the button and from the tap gesture on the row. The gesture makes no count of its
// own; with fewer than two languages the row has no height to tap.
void AccountSettingsViewController::tappedOnLanguageView() {
  auto picker = CustomDropDownPickerView::create();
  for (const auto& entry : viewModel->languageAndCode)
    picker->pickerListArrayExtension.push_back(platform::Value(entry));
  picker->delegate =
      std::static_pointer_cast<CustomDropDownPickerViewDelegate>(weakOf(*this).lock());
  // Opens on the language last chosen here, or on the row applyTextsAndRows found. Despite its
  // name, countryIndex is a row of the language list.
  picker->selectedIndex = countryIndex;
  picker->needToSendCode = true;
  picker->scrollToSelectedRow();
  SwiftCustomMessage::show(picker);
}

// Changes what is shown and nothing more; the choice itself enters the model through
// changedPickerCodeValueWithCode.
void AccountSettingsViewController::changedPickerValueWithValue(const std::string& value) {
  const std::string shown = localized(value);
  languageTextFiled->setText(shown);
  languageChangeButton->setTitle(shown);
}

void AccountSettingsViewController::changedPickerCodeValueWithCode(const std::string& code) {
  // This is the value that a save compares with the language in use and then stores.
  viewModel->languageCode = code;
  refreshSaveButton();
}

void AccountSettingsViewController::changedPickerIndexWithIndex(int index) {
  // Remembered so that the picker opens on the same row next time.
  countryIndex = index;
}

// --- Pop-up routing

void AccountSettingsViewController::positiveButtonActionInView(CustomAlertView& alert) {
  // Steps that follow a confirmation go through performAfterPopUp, which delays them. Leaving the
  // cloud is a chain: its confirmation leads to the question about the readings, and the positive
  // answer there to deleteCloudUserData.
  switch (alert.tag()) {
    case kAsianDeletionTag:
      performAfterPopUp(&AccountSettingsViewController::reConfirmAccountDeletion);
      break;
    case kCloudOptOutTag:
      performAfterPopUp(&AccountSettingsViewController::deleteReadingsPopUpShow);
      break;
    case kDeleteReadingsTag:
      performAfterPopUp(&AccountSettingsViewController::deleteCloudUserData);
      break;
    case kDeleteAccountTag:
      performAfterPopUp(&AccountSettingsViewController::deleteAccount);
      break;
    case kProfileUpdatedTag:
      finishAfterProfileUpdate();
      break;
    default:
      break;
  }
}

void AccountSettingsViewController::destructiveButtonActionInView(CustomAlertView& alert) {
  // On the question about the readings this button also leaves the cloud, by way of
  // cloudToNonCloudUserAPICall and not deleteCloudUserData. The model is switched off before that
  // call.
  if (alert.tag() == kDeleteReadingsTag) {
    viewModel->cloudOptinStatus = false;
    cloudToNonCloudUserAPICall();
    return;
  }
  // The model was not changed, so drawing from it puts the control back to the choice before the
  // tap.
  showCloudChoice();
}

void AccountSettingsViewController::closeButtonActionInView(CustomAlertView& alert) {
  // Closing the message counts as confirming it, so the screen is left or rebuilt just as after
  // OK.
  if (alert.tag() == kProfileUpdatedTag)
    finishAfterProfileUpdate();
  // Brings the control back to the model's value, which undoes a tap on the control that was never
  // confirmed.
  showCloudChoice();
}

// --- Shared steps

void AccountSettingsViewController::refreshSaveButton() {
  // Sent with every call, so typing in the name field also sends one event per change.
  WQAnalytics::shared().trackAction("ACCOUNT_SETTINGS_CHECK_BOX_ACTION", kScreenName, {});
  if (saveButton())
    setSaveButtonEnabled(formHasChanges());
}

bool AccountSettingsViewController::formHasChanges() {
  // A picked picture counts as a change until it is marked as deleted; the model's own changes
  // count in both cases.
  return viewModel->hasChanges() || (viewModel->profilePicEdited && !isDeleted);
}

void AccountSettingsViewController::showCloudChoice() {
  // Index 1 is yes and index 2 is no, in the order of the options text.
  cloudOptInSegmentedControl->setSelectedIndex(viewModel->cloudOptinStatus ? 1 : 2);
  cloudOptInSegmentedControl->updateView();
}

// Acts for a listed country of the "NA" region and otherwise leaves the layout untouched. It runs
// at each appearance and again after an accepted save, when the cloud choice it depends on may be
// a new one.
void AccountSettingsViewController::applyNorthAmericaLayout() {
  auto& regions = RegionSettingsManager::shared();
  auto selected = regions.selectedCountry();
  if (!selected)
    return;
  auto country = regions.countryWithCode(*selected);
  if (!country || country->regionCode != "NA")
    return;
  cloudOptInContainerView->setHidden(true);
  // Without the cloud the function ends here, so the sensitive information row keeps the
  // visibility it had.
  if (!viewModel->cloudOptinStatus) {
    biometricOptionTopConstraint->setConstant(66);
    return;
  }
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  std::optional<std::string> profileCountry = profile ? profile->country() : std::nullopt;
  // A missing profile or country becomes the empty text, which does not equal "us". Lower case
  // lets "US" and "us" match alike.
  std::string lowered = profileCountry.value_or("");
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const bool showSensitive =
      lowered == "us" || UserProfileManager::isOtherNorthAmericaCountry(profileCountry);
  sensitiveInfoView->setHidden(!showSensitive);
  // The gap above the biometric row depends on two conditions. With the consent platform it is 0;
  // without it, a profile country of "US" shows the sensitive row and gives 159, and a country
  // that does not show it gives 66.
  if (isConsentPlatformActive())
    biometricOptionTopConstraint->setConstant(0);
  else
    biometricOptionTopConstraint->setConstant(showSensitive ? 159 : 66);
}

std::shared_ptr<platform::ui::BarButtonItem> AccountSettingsViewController::saveButton() const {
  // The cast removes const from this for the navigationItem call; the function itself only reads
  // the button.
  return const_cast<AccountSettingsViewController*>(this)->navigationItem().rightBarButtonItem();
}
void AccountSettingsViewController::setSaveButtonEnabled(bool enabled) {
  auto button = saveButton();
  // There is no button between viewWillDisappear and the next appearance, so calls that arrive
  // then are ignored.
  if (!button)
    return;
  button->isEnabled = enabled;
  // The bar is redrawn only while this screen is on top, so a late call does not touch the bar
  // while another screen is showing.
  if (auto* navigation = navigationController();
      navigation && navigation->topViewController().get() == this)
    navigation->updateNavigationBar();
}

// The tag is what the button handlers use to tell the alerts apart, so each kind of question needs
// its own.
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
  // The step runs on the main queue after the delay, which keeps a following pop-up from opening
  // inside the button handler of the one before. The weak reference drops the step if the screen
  // has gone by then.
  platform::DispatchQueue::main()->asyncAfter(kPopUpFollowUpDelay, [weak = weakOf(*this), step] {
    if (auto self = weak.lock())
      ((*self).*step)();
  });
}

}  // namespace vantaline
