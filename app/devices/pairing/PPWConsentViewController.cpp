/*
 * Shows the consent text for a device, lets the user go on only with the box ticked, and reports
 * the outcome to the delegate. The box and the button stay hidden until consentTextReceived gets a
 * text, either fetched through ppwConsentText or taken from the localized strings. The kept
 * gestureObject then lets a tap on the bracketed part open the directions. Proceeding first
 * records the consent if the feature is enabled, and a successful save, or no need for one, leads
 * to finishProceed, which closes the screen before the delegate is told.
 */
#include "devices/pairing/PPWConsentViewController.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "base/AppLanguage.h"
#include "devices/pairing/PairingSupport.h"
#include "legal/ConsentManager.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/graphics/Color.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "region/FeatureManager.h"
#include "region/PolicyAccepted.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "ui/CustomCheckBox.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {
namespace ppwconsent {

using platform::graphics::Color;

// A text that is not a valid colour gives black instead of an empty optional.
Color hex(const std::string& text) {
  return Color::fromHex(text).value_or(Color::black());
}

// The text without its brackets and the byte range of the bracketed part in it.
std::pair<std::string, std::optional<platform::ui::TextRange>> withoutBrackets(
    const std::string& text) {
  // The closing bracket is searched for from the opening one, so a stray one earlier is ignored,
  // and only the first pair counts. "Read [this] now" has its brackets at 5 and 10 and becomes
  // "Read this now" with the range {5, 4}: the link starts where the opening bracket stood.
  // Without a complete pair the text comes back unchanged and without a range.
  const size_t open = text.find('[');
  const size_t close = open == std::string::npos ? std::string::npos : text.find(']', open);
  if (close == std::string::npos)
    return {text, std::nullopt};
  std::string shown =
      text.substr(0, open) + text.substr(open + 1, close - open - 1) + text.substr(close + 1);
  return {shown, platform::ui::TextRange{open, close - open - 1}};
}

}  // namespace ppwconsent

namespace pc = ppwconsent;
using platform::graphics::Color;

void PPWConsentViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(Color::whiteColor());
  setTitle(localized("important_title"));
  setBackButton(pc::hex("#7D94AB"));
  headerLabel = std::make_shared<platform::ui::Label>();
  headerLabel->setNumberOfLines(0);
  headerLabel->setFont(appFont(FontStyle::regular, 15));
  headerLabel->setText(localized("ppw_before_use_consent_instruction_message"));
  hintLabel = std::make_shared<platform::ui::Label>();
  hintLabel->setText("");
  consentCheckBox = std::make_shared<CustomCheckBox>();
  consentCheckBox->setHidden(true);
  consentCheckBox->layer()->borderWidth = 1.5;
  consentCheckBox->layer()->borderColor = pc::hex("#0168B5");
  consentCheckBox->layer()->cornerRadius = 3;
  consentTitleLebel = std::make_shared<LocalizedLabel>();
  consentTitleLebel->setNumberOfLines(0);
  consentTitleLebel->setText("");
  proceedButton = std::make_shared<DayGreenNightBlueButton>();
  proceedButton->setHidden(true);
  proceedButton->setTitle(localized("proceed_with_pairing"));
  std::weak_ptr<PPWConsentViewController> weak =
      std::static_pointer_cast<PPWConsentViewController>(shared_from_this());
  proceedButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->proceedButtonEvent();
      },
      "proceedButtonEvent:");
  for (const std::shared_ptr<platform::ui::View>& child :
       std::vector<std::shared_ptr<platform::ui::View>>{headerLabel, hintLabel, consentCheckBox,
                                                        consentTitleLebel, proceedButton})
    view()->addSubview(child);
  // Started before the text is requested, because consentTextReceived hides it and may be called
  // directly, as in the branch without a fetch function.
  startLoadingIndicator();
  auto& text = ppwConsentText();
  if (!text.fetchConsentText) {
    consentTextReceived(localized("i_read_the_before_use_directions"));
    return;
  }
  // The answer can arrive after the user has left; the weak pointer lets the screen go and the
  // late text is then dropped.
  text.fetchConsentText([weak](std::optional<std::string> received) {
    if (auto self = weak.lock())
      self->consentTextReceived(received);
  });
}

void PPWConsentViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const auto size = view()->bounds().size;
  const double top = view()->safeAreaInsets().top + 24;
  const double width = size.width - 32;
  // Each text takes the lines it needs: the consent platform's text runs to several lines, and
  // the user agrees to what the label shows.
  const auto fitted = [](platform::ui::Label& label, double w, double least) {
    // Rounded up so that a fraction of a point does not cut off the last line, and never below the
    // given minimum: with a least height of 32, a measured 53.2 gives 54 and 20.3 gives 32.
    return std::max(least, std::ceil(label.sizeThatFits({w, 10000}).height));
  };
  const double headerHeight = fitted(*headerLabel, width, 120);
  const double consentTop = top + headerHeight + 16;
  // The label starts at 52, which is the margin of 16, the box of 24 and a gap of 12. Taking 36
  // off the width keeps 16 points free at the other side: in a view 390 wide the label is 322 wide
  // and ends at 374.
  const double consentWidth = width - 36;
  // Placed from the left; under right-to-left the box leads at the right, its text left of it.
  const auto place = [&size](platform::ui::View& view, platform::ui::Rect frame) {
    view.setFrame(mirroredForLayoutDirection(frame, size.width));
  };
  headerLabel->setFrame({16, top, width, headerHeight});
  place(*consentCheckBox, {16, consentTop + 4, 24, 24});
  place(*consentTitleLebel,
        {52, consentTop, consentWidth, fitted(*consentTitleLebel, consentWidth, 32)});
  proceedButton->setFrame({16, size.height - view()->safeAreaInsets().bottom - 72, width, 48});
}

void PPWConsentViewController::consentTextReceived(const std::optional<std::string>& text) {
  // Hidden before the check, so that a failed fetch does not leave the indicator running. Without
  // a text there is nothing to agree to, and the box and the button stay hidden.
  platform::ui::ActivityIndicatorOverlay::hide(view());
  if (!text)
    return;
  consentCheckBox->setHidden(false);
  std::weak_ptr<PPWConsentViewController> weak =
      std::static_pointer_cast<PPWConsentViewController>(shared_from_this());
  consentCheckBox->didChecked = [weak](CustomCheckBox::CustomCheckBoxStatus status) {
    if (auto self = weak.lock())
      self->checkBoxChanged(status == CustomCheckBox::CustomCheckBoxStatus::checked);
  };
  auto [shown, range] = pc::withoutBrackets(*text);
  platform::graphics::AttributedString attributed(
      shown, platform::graphics::TextAttributes(appFont(FontStyle::regular, 15)));
  // Builds the text again from three pieces, of which the middle one is coloured and underlined.
  // Joined, they equal the shown text, so the range still fits the label. An empty pair of
  // brackets keeps the plain version.
  if (range && range->length > 0) {
    platform::graphics::AttributedString linked;
    linked.append(shown.substr(0, range->location),
                  platform::graphics::TextAttributes(appFont(FontStyle::regular, 15)));
    linked.append(
        shown.substr(range->location, range->length),
        platform::graphics::TextAttributes(appFont(FontStyle::regular, 15), pc::hex("#0168B5"))
            .withUnderline());
    linked.append(shown.substr(range->location + range->length),
                  platform::graphics::TextAttributes(appFont(FontStyle::regular, 15)));
    attributed = linked;
  }
  consentTitleLebel->setAttributedText(attributed);
  // Keeps the original text with its brackets, since linkRange works the tappable range out from
  // them.
  gestureObject = PPWConsentGestureObject{std::nullopt, consentTitleLebel, *text};
  // A second text must not add a second recognizer, or one tap would present the directions twice.
  // The label is held weakly because it owns the recognizer.
  if (consentTitleLebel->gestureRecognizers().empty()) {
    std::weak_ptr<platform::ui::Label> label = consentTitleLebel;
    consentTitleLebel->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
        [weak, label](platform::ui::GestureRecognizer& tap) {
          auto self = weak.lock();
          auto shownLabel = label.lock();
          if (self && shownLabel)
            self->tapLabelForUnderLine(tap.locationInView(shownLabel.get()));
        }));
  }
  consentTitleLebel->setUserInteractionEnabled(true);
  const bool accepted = ppwConsentText().isConsentAccepted && ppwConsentText().isConsentAccepted();
  consentCheckBox->setStatus(accepted ? CustomCheckBox::CustomCheckBoxStatus::checked
                                      : CustomCheckBox::CustomCheckBoxStatus::unchecked);
  proceedButton->setHidden(false);
  // Called directly so that the button matches the starting status, whether or not setting the
  // status reports a change.
  checkBoxChanged(consentCheckBox->checked());
  // The label was last measured with its earlier text; a new pass gives it the height this text
  // needs.
  view()->setNeedsLayout();
}

// Disabling alone decides whether the button works; the alpha of 0.4 makes that visible. The
// colour is read back from the button, with a fallback if it has none.
void PPWConsentViewController::checkBoxChanged(bool checked) {
  proceedButton->setEnabled(checked);
  const Color background = proceedButton->backgroundColor().value_or(pc::hex("#0168B5"));
  proceedButton->setBackgroundColor(background.withAlpha(checked ? 1.0 : 0.4));
}

std::optional<platform::ui::TextRange> PPWConsentViewController::linkRange() const {
  if (!gestureObject)
    return std::nullopt;
  // A range stored with the gesture object has priority; consentTextReceived stores none, so for
  // its texts the range is worked out below.
  if (gestureObject->attributedLink)
    return gestureObject->attributedLink->linkRange;
  const std::string& title = gestureObject->consentTitle;
  if (appLocalizedLanguage() == "ar") {
    static const std::regex bracketed("\\[(.*?)\\]");
    std::smatch match;
    if (!std::regex_search(title, match, bracketed))
      return std::nullopt;
    return platform::ui::TextRange{static_cast<size_t>(match.position(0)),
                                   static_cast<size_t>(match.length(0))};
  }
  // Uses the same function that produced the label's text, so the range matches the underlined
  // part. An empty link counts as none.
  auto range = pc::withoutBrackets(title).second;
  if (!range || range->length < 1)
    return std::nullopt;
  return range;
}

void PPWConsentViewController::tapLabelForUnderLine(platform::ui::Point point) {
  auto range = linkRange();
  if (!range)
    return;
  auto index = consentTitleLebel->characterIndexAt(point);
  // The range is half-open: for {5, 4} the indexes 5 to 8 open the directions and 9 does not. A
  // tap that hits no character is ignored as well.
  if (!index || *index < range->location || *index >= range->location + range->length)
    return;
  openReadBeforeUse();
}

void PPWConsentViewController::openReadBeforeUse() {
  // The directions are a plain screen of their own, not one of the app's base screens.
  auto screen =
      pairingScreen<platform::ui::ViewController>("Pairing", "ReadBeforeUseViewController");
  auto* navigation = navigationController();
  if (!screen || !navigation)
    return;
  // The see-through black works together with overFullScreen, which keeps the consent screen
  // visible underneath; the style has to be set before presenting.
  screen->view()->setBackgroundColor(Color::black().withAlpha(0.8));
  screen->modalPresentationStyle = platform::ui::ModalPresentationStyle::overFullScreen;
  navigation->present(screen, true);
}

void PPWConsentViewController::proceedButtonEvent() {
  const bool checked = consentCheckBox && consentCheckBox->checked();
  auto feature = FeatureManager::shared().feature<PPWConsentAccepted>();
  // Without the feature, or with it switched off, no consent is recorded and the flow simply goes
  // on.
  if (!feature || !feature->isEnabled()) {
    finishProceed();
    return;
  }
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  // With no region selected the consent is treated as not required.
  const bool required = settings && settings->ppwConsentRequired;
  std::weak_ptr<PPWConsentViewController> weak =
      std::static_pointer_cast<PPWConsentViewController>(shared_from_this());
  ConsentManager::shared().updateConsentsWithOutcome("ppw", checked, required, [weak](bool saved) {
    // The outcome may come in on another thread, so the work moves to the main queue before it
    // touches the screen. After a failed save the screen stays open with an alert, and the user
    // can press the button again.
    platform::DispatchQueue::main()->async([weak, saved] {
      auto self = weak.lock();
      if (!self)
        return;
      if (!saved) {
        self->showAlert(localized("def_something_went_wrong"));
        return;
      }
      self->finishProceed();
    });
  });
}

void PPWConsentViewController::finishProceed() {
  std::weak_ptr<PPWConsentViewController> weak =
      std::static_pointer_cast<PPWConsentViewController>(shared_from_this());
  // Runs in a later turn of the main queue, after the current handler has returned. The pop comes
  // before the delegate call, so an opener that pushes its next screen finds this one gone from
  // the stack; the local strong pointer keeps the screen alive for that call.
  platform::DispatchQueue::main()->async([weak] {
    auto self = weak.lock();
    if (!self)
      return;
    if (auto* navigation = self->navigationController())
      navigation->popViewController(false);
    if (auto opener = self->delegate.lock())
      opener->didProceed(self->object);
  });
}

void PPWConsentViewController::backAction() {
  // The pop can release the last other owner of this screen, while delegate and object are still
  // read after it; this pointer keeps them valid until the method ends.
  auto keep = shared_from_this();
  if (auto* navigation = navigationController())
    navigation->popViewController(false);
  if (auto opener = delegate.lock())
    opener->didGoBack(object);
}

}  // namespace vantaline
