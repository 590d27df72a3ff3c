/*
 * Builds modal alert cards, 300 points wide, whose frames are worked out in code. A configure call
 * sets the texts, pictures and buttons, attaches the subviews where that is still to be done, and
 * asks for a layout at once. The layoutSubviews methods then walk a running y down the card, leave
 * out hidden parts, and fit the message view's height to the result. Adding subviews needs shared
 * ownership, so an alert must be held by a shared pointer before it is configured. Button taps
 * hide the alert through the shared presenter first, and only then reach a callback or delegate
 * where the class has one.
 */
#include <algorithm>

#include "base/AnalyticsEvents.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Window.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/CustomMessageOverlay.h"
#include "ui/LabelTextHelpers.h"
#include "ui/Localization.h"
#include "ui/MultiButtonCustomAlertView.h"
#include "ui/ThemedButtons.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

// With no duration and every tap and swipe setting off, the popup stays up until code hides it, so
// an alert that uses this needs a button that does so. CustomAlertView fills in the same settings
// itself in configurePopup, where the dim tap depends on VoiceOver.
platform::ui::MessageConfig modalPopupConfig() {
  platform::ui::MessageConfig config;
  config.position = platform::ui::MessagePosition::center;
  config.duration = std::nullopt;
  config.dimBackground = true;
  config.dimColor = colorFromHexString("#21223A", 1);
  config.dimAlpha = 0.7;
  config.tapToHide = false;
  config.dimTapHides = false;
  config.swipeToHide = false;
  return config;
}

namespace alertviews {

using platform::graphics::Color;
using platform::graphics::FontRegistry;
using platform::graphics::SystemFontWeight;
using platform::ui::Rect;

// The margin comes off both sides, so rows inside the card are 300 - 2 * 20 = 260 points wide.
constexpr double kWidth = 300;
constexpr double kMargin = 20;
// Room a positive or destructive button keeps on either side of its title.
constexpr double kButtonTitleMargin = 10;

// The close button's frame: the cross keeps the place and size it is drawn at, and the frame grows
// around it to a target a finger hits (44 pt). A collapsed button stays as it is. `drawn` is
// placed in the card from its left; right to left the cross stands as far from the card's left
// edge, on the leading side.
Rect closeButtonFrame(const Rect& drawn) {
  constexpr double kTarget = 44;
  // Tested before the sizes are raised: std::max would turn a button of zero width or height into
  // a full 44-point target.
  if (drawn.width() <= 0 || drawn.height() <= 0)
    return mirroredForLayoutDirection(drawn, kWidth);
  // Grown evenly about the centre: a cross drawn at (260, 8) with size 32 has its middle at (276,
  // 24), so its frame becomes (254, 2) with size 44. A side already longer than 44 keeps its
  // length.
  const double width = std::max(drawn.width(), kTarget);
  const double height = std::max(drawn.height(), kTarget);
  return mirroredForLayoutDirection(
      Rect(drawn.midX() - width / 2, drawn.midY() - height / 2, width, height), kWidth);
}

// Zero lines means no line limit, so text wraps and the layouts can ask for its full height at a
// given width. Centring is the default here; callers that need text on the leading side change the
// alignment afterwards.
std::shared_ptr<platform::ui::Label> makeLabel(double size, SystemFontWeight weight) {
  auto label = std::make_shared<platform::ui::Label>();
  label->setFont(FontRegistry::shared().systemFont(size, weight));
  label->setNumberOfLines(0);
  label->setTextAlignment(platform::ui::TextAlignment::center);
  return label;
}

// Title and action are left to the caller, which also adds a border where one is wanted.
std::shared_ptr<platform::ui::Button> makeButton(const Color& background, const Color& text) {
  auto button = std::make_shared<platform::ui::Button>();
  button->setBackgroundColor(background);
  button->setTitleColor(text);
  button->layer()->cornerRadius = 8;
  return button;
}

// Adds the views as subviews the first time (a view can take subviews only once it is held by a
// shared pointer, so not in its constructor).
void attach(platform::ui::View& parent,
            const std::vector<std::shared_ptr<platform::ui::View>>& views) {
  // A view that already has a superview is passed over, so configure can run again on the same
  // alert without adding anything twice. This also means that a view held by some other parent is
  // not moved here.
  for (const auto& view : views)
    if (!view->superview())
      parent.addSubview(view);
}

// Lays out the views one under the other at the view's width, hidden ones left out, and sizes the
// view's height to fit; answers the height.
double stack(platform::ui::View& view,
             const std::vector<std::pair<std::shared_ptr<platform::ui::View>, double>>& rows) {
  // A fixed height above zero is used as given, and zero asks the row to measure itself. Rows of
  // 30 and 48 points move y from 20 to 62 and then to 122; the last gap of 12 gives way to the
  // bottom margin, so the answer is 122 - 12 + 20 = 130. The height is only returned, and the
  // caller has to apply it.
  double y = kMargin;
  const double width = view.bounds().size.width - 2 * kMargin;
  for (const auto& [row, fixedHeight] : rows) {
    if (!row || row->isHidden())
      continue;
    double height = fixedHeight > 0 ? fixedHeight : row->sizeThatFits({width, 10000}).height;
    row->setFrame(Rect(kMargin, y, width, height));
    y += height + 12;
  }
  return y - 12 + kMargin;
}

// Callers add the card before anything else and later find it again as subviews().front(), so
// nothing may be inserted in front of it.
std::shared_ptr<platform::ui::View> makeCard() {
  auto card = std::make_shared<platform::ui::View>();
  card->setBackgroundColor(Color::whiteColor());
  card->layer()->cornerRadius = 12;
  return card;
}

// The card's left edge: 16 points in a message of the card's own width, centred in a wider one
// (a full-width overlay).
double cardLeft(const platform::ui::View& message) {
  // A message 332 points wide gives 16, one of 390 gives 45, and anything narrower than 332 still
  // gives 16.
  return std::max(16.0, (message.bounds().size.width - kWidth) / 2);
}

// Places the views one under the other in the card from `top`, hidden ones and those with
// empty text left out; sizes the card and the message view; answers nothing.
void stackInCard(platform::ui::MessageView& message,
                 platform::ui::View& card,
                 double top,
                 const std::vector<std::pair<std::shared_ptr<platform::ui::View>, double>>& rows) {
  // Unlike stack, this does not test for null, so each row passed in must exist.
  const double width = kWidth - 2 * kMargin;
  double y = top;
  for (const auto& [row, fixedHeight] : rows) {
    if (row->isHidden())
      continue;
    // An empty label would otherwise still add its 12-point gap. Optional texts are passed in as
    // empty strings and disappear this way, without the caller hiding the label.
    if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(row);
        label && label->text().empty())
      continue;
    const double height = fixedHeight > 0 ? fixedHeight : row->sizeThatFits({width, 10000}).height;
    row->setFrame(Rect(kMargin, y, width, height));
    y += height + 12;
  }
  // y stands one gap below the last row, so 12 is taken back before the bottom margin is added. A
  // last row ending at 200 leaves y at 212 and makes the card 220 high.
  const double height = y - 12 + kMargin;
  card.setFrame(Rect(cardLeft(message), 0, kWidth, height));
  // This runs inside a layout pass, and changing the frame can ask for another. With the
  // half-point tolerance, a pass that measures the same height again changes nothing and the
  // layout settles.
  if (std::abs(message.frame().size.height - height) > 0.5) {
    auto f = message.frame();
    // The width only ever grows, up to the card plus 16 points on each side (332). A message
    // stretched across a wider overlay keeps its width.
    f.size.width = std::max(f.size.width, kWidth + 32);
    message.setFrame(f);
    message.setHeightKeepingPlace(height);
  }
}

}  // namespace alertviews

using alertviews::Color;
using alertviews::Rect;
using alertviews::SystemFontWeight;

// The labels are only created here; they join the view in layoutSubviews, once a shared pointer
// holds the row.
NumberedMessageView::NumberedMessageView() {
  orderLabel = alertviews::makeLabel(15, SystemFontWeight::bold);
  setLocalizedTextAlignment(*orderLabel, platform::ui::TextAlignment::left);
  messageLabel = alertviews::makeLabel(15, SystemFontWeight::regular);
  setLocalizedTextAlignment(*messageLabel, platform::ui::TextAlignment::left);
}

// The number has a column of 22 points and the text starts at 26, leaving a gap of 4. sizeThatFits
// takes off the same 26, so the two must change together or the text is measured at a width it
// does not get.
void NumberedMessageView::layoutSubviews() {
  View::layoutSubviews();
  alertviews::attach(*this, {orderLabel, messageLabel});
  const double width = bounds().size.width;
  // The number takes one line's height, so that it stands on the first line of its message.
  orderLabel->setFrame(Rect(0, 0, 22, orderLabel->font().lineHeight()));
  messageLabel->setFrame(Rect(26, 0, std::max(0.0, width - 26),
                              messageLabel->sizeThatFits({width - 26, 10000}).height));
}

// This is how the stack view learns a row's height. CustomAlertView::layoutSubviews measures the
// row, stores the result in rowHeight and then marks the stack for layout; a row whose rowHeight
// was not updated would report an outdated height.
platform::ui::Size NumberedMessageView::intrinsicContentSize() const {
  return {platform::ui::noIntrinsicMetric, rowHeight};
}

// A row 260 points wide measures its text at 234. Text 18 points high still gives a row of 20, and
// text of 36 gives 36.
platform::ui::Size NumberedMessageView::sizeThatFits(platform::ui::Size size) const {
  const double text = messageLabel->sizeThatFits({std::max(0.0, size.width - 26), 10000}).height;
  return {size.width, std::max(20.0, text)};
}

// No views are built here, because setupView adds subviews and takes a weak reference to the
// alert, and both need a shared pointer that does not exist during construction.
CustomAlertView::CustomAlertView() {
  config = platform::ui::MessageConfig();
}

// Use this rather than calling setupView directly. The base setupView returns early the second
// time, but the subclass versions would go on to apply their own changes again, over whatever
// configure had set since.
void CustomAlertView::setUpOnce() {
  if (!setUp_)
    setupView();
}

void CustomAlertView::setupView() {
  using namespace alertviews;
  if (setUp_)
    return;
  // Set before the views are built, so that a nested call to setUpOnce during the build does not
  // start a second one.
  setUp_ = true;
  // The width is the card plus 16 points on each side. The height is only a starting value, which
  // layoutSubviews replaces with the measured one.
  setFrame(Rect(0, 0, kWidth + 2 * 16, 200));
  holderView = std::make_shared<platform::ui::View>();
  holderView->setBackgroundColor(Color::whiteColor());
  holderView->layer()->cornerRadius = 12;
  addSubview(holderView);
  titleMessageLabel = makeLabel(18, SystemFontWeight::bold);
  messageLabel = makeLabel(15, SystemFontWeight::regular);
  descriptionLabel = makeLabel(13, SystemFontWeight::regular);
  // Stays hidden in the plain alert and so takes no room; CustomBottomImageAlert shows it in its
  // own setup.
  descriptionLabel->setHidden(true);
  acknowledgeMessageLabel = makeLabel(14, SystemFontWeight::regular);
  setLocalizedTextAlignment(*acknowledgeMessageLabel, platform::ui::TextAlignment::left);
  checkBox = std::make_shared<CustomCheckBox>(Rect(0, 0, 22, 22));
  checkBox->layer()->borderWidth = 1;
  checkBox->setPadding(4);
  checkBox->setCheckedColor(*Color::fromHex("#0168B5"));
  checkBox->applyDefaultBackground();
  checkBox->applyDefaultUncheckedColor();
  checkBox->applyDefaultBorderColor();
  instructionImageView = std::make_shared<platform::ui::ImageView>();
  instructionImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  orderedStackView = std::make_shared<platform::ui::StackView>();
  orderedStackView->axis = platform::ui::LayoutConstraintAxis::vertical;
  orderedStackView->spacing = 8;
  frontAndBackSetupView = std::make_shared<platform::ui::View>();
  frontDeviceImageView = std::make_shared<platform::ui::ImageView>();
  backDeviceImageView = std::make_shared<platform::ui::ImageView>();
  for (auto& picture : {frontDeviceImageView, backDeviceImageView}) {
    picture->setContentMode(platform::ui::ContentMode::scaleAspectFit);
    frontAndBackSetupView->addSubview(picture);
  }
  positiveButton = makeButton(*Color::fromHex("#0168B5"), Color::whiteColor());
  destructiveButton = makeButton(Color::whiteColor(), *Color::fromHex("#0168B5"));
  destructiveButton->layer()->borderWidth = 1;
  destructiveButton->layer()->borderColor = *Color::fromHex("#0168B5");
  closeButton = makeButton(Color::clear(), *Color::fromHex("#0168B5"));
  closeButton->setTitle(std::string("\u2715"));
  // The order in this list does not decide the order on the card: layoutSubviews places each view
  // by name.
  for (const auto& view : std::vector<std::shared_ptr<platform::ui::View>>{
           titleMessageLabel, instructionImageView, frontAndBackSetupView, messageLabel,
           orderedStackView, descriptionLabel, checkBox, acknowledgeMessageLabel, positiveButton,
           destructiveButton, closeButton})
    holderView->addSubview(view);
  // The alert owns these controls, so a strong reference in their actions would form a cycle and
  // keep the alert alive after it is hidden.
  auto weakSelf = weakOf(*this);
  onButtonTap(*closeButton, weakSelf, &CustomAlertView::closeButtonAction, "closeButtonAction:");
  onButtonTap(*positiveButton, weakSelf, &CustomAlertView::positiveButtonAction,
              "positiveButtonAction:");
  onButtonTap(*destructiveButton, weakSelf, &CustomAlertView::negetiveButtonAction,
              "negetiveButtonAction:");
  onControlEvent(*checkBox, platform::ui::ControlEvent::valueChanged, weakSelf,
                 &CustomAlertView::checkBoxAction, "checkBoxAction:");
  // Has to come after holderView is created, because configurePopup marks the card as modal for
  // accessibility only if the card exists.
  configurePopup("#21223A", 0.7);
  checkBox->isAccessibilityElement = false;
  holderView->isAccessibilityElement = false;
  // The window level can be raised only once the alert is in a window, so this waits a little for
  // it to be shown. An alert that is gone by then is skipped, and one still without a window is
  // left as it is.
  platform::DispatchQueue::main()->asyncAfter(0.2, [weakSelf] {
    if (auto self = weakSelf.lock())
      self->raiseWindowLevel();
  });
  // The optional parts start hidden and so take no room. showOrderedMessages reveals the list, and
  // the first configure overload reveals the check box with its text.
  frontAndBackSetupView->setHidden(true);
  orderedStackView->setHidden(true);
  checkBox->setHidden(true);
  acknowledgeMessageLabel->setHidden(true);
  for (auto& button : {closeButton, destructiveButton, positiveButton})
    button->isAccessibilityElement = true;
}

// May run before or after the views are built; without holderView only the settings are filled in.
// VoiceOver is asked once, at the time of the call, so turning it on later does not change
// dimTapHides until this runs again.
void CustomAlertView::configurePopup(const std::string& dimColorHex, double alpha) {
  popupConfig.position = platform::ui::MessagePosition::center;
  popupConfig.duration = std::nullopt;
  popupConfig.dimBackground = true;
  popupConfig.dimColor = colorFromHexString(dimColorHex, 1);
  popupConfig.dimAlpha = alpha;
  popupConfig.tapToHide = false;
  popupConfig.dimTapHides = platform::ui::Accessibility::isVoiceOverRunning();
  popupConfig.swipeToHide = false;
  if (holderView) {
    holderView->isAccessibilityElement = false;
    holderView->accessibilityViewIsModal = true;
  }
}

// Any value but none shows the positive button, and only positiveAndDestructive adds the other.
// The stored heights follow the visibility: with none both are 0, and with both buttons shown each
// is buttonHeight. layoutSubviews reads these heights, so visibility and height should be changed
// together.
void CustomAlertView::applyButtons(CustomAlertButtons buttons, bool accessibility) {
  const bool positive = buttons != CustomAlertButtons::none;
  const bool destructive = buttons == CustomAlertButtons::positiveAndDestructive;
  positiveButton->setHidden(!positive);
  destructiveButton->setHidden(!destructive);
  if (accessibility) {
    positiveButton->isAccessibilityElement = positive;
    destructiveButton->isAccessibilityElement = destructive;
  }
  positiveButtonHeight = positive ? buttonHeight : 0;
  destructiveButtonHeight = destructive ? buttonHeight : 0;
}

// The height is reset on each call, so an alert configured first without a picture and then with
// one gets its room back. Without a picture the view is hidden and its height set to 0; the
// picture set before stays in the view, unseen.
void CustomAlertView::applyImage(const std::optional<platform::graphics::Image>& image) {
  instructionImageViewHeight = instructionImageHeight;
  if (image) {
    instructionImageView->setImage(image);
    instructionImageView->setHidden(false);
  } else {
    instructionImageView->setHidden(true);
    instructionImageViewHeight = 0;
  }
}

// setUpOnce has to come first, since everything after it uses the views it creates. A missing
// title becomes an empty string, which layoutSubviews gives no height and no gap.
void CustomAlertView::configure(const std::string& message,
                                const std::string& positiveTitle,
                                const std::string& negativeTitle,
                                CustomAlertButtons buttons,
                                const std::optional<platform::graphics::Image>& image,
                                const std::optional<std::string>& acknowledgeText,
                                const std::optional<std::string>& title,
                                bool underlineNegative) {
  setUpOnce();
  closeButton->isAccessibilityElement = true;
  titleMessageLabel->setText(title.value_or(""));
  messageLabel->setText(message);
  messageLabel->isAccessibilityElement = true;
  positiveButton->setTitle(positiveTitle);
  positiveButton->isAccessibilityElement = true;
  // The underlined title is an attributed one with its own font and colour. That is why
  // matchSideBySideTitleSizes leaves the fonts alone when it finds such a title.
  if (underlineNegative) {
    platform::graphics::TextAttributes underlined(destructiveButton->titleLabel()->font(),
                                                  Color::black());
    destructiveButton->setAttributedTitle(
        platform::graphics::AttributedString(negativeTitle, underlined.withUnderline()));
  } else {
    destructiveButton->setTitle(negativeTitle);
    destructiveButton->isAccessibilityElement = true;
  }
  for (auto& button : {positiveButton, destructiveButton}) {
    button->titleLabel()->setTextAlignment(platform::ui::TextAlignment::center);
    button->titleLabel()->adjustsFontSizeToFitWidth = true;
    // The title shrinks to the width inside a margin, so that it keeps off the rounded edges.
    button->contentEdgeInsets.left = alertviews::kButtonTitleMargin;
    button->contentEdgeInsets.right = alertviews::kButtonTitleMargin;
  }
  applyButtons(buttons, true);
  if (acknowledgeText) {
    checkBox->setHidden(false);
    checkBox->isAccessibilityElement = true;
    // The box and the button must start in agreement, because checkBoxAction touches the button
    // only when the box reports a change. An alert reused with a new text therefore has to be
    // ticked again before it can be confirmed.
    checkBox->setStatus(CustomCheckBox::CustomCheckBoxStatus::unchecked);
    acknowledgeMessageLabel->setHidden(false);
    acknowledgeMessageLabel->setText(*acknowledgeText);
    positiveButton->setEnabled(false);
    positiveButton->setAlpha(0.5);
  } else {
    checkBox->setHidden(true);
    checkBox->isAccessibilityElement = false;
    acknowledgeMessageLabel->setHidden(true);
  }
  applyImage(image);
  // Marks the layout as out of date and then runs it at once, so that the measured height is
  // already in the frame when configure returns.
  setNeedsLayout();
  layoutIfNeeded();
}

// The check box and its text are not touched here, so they stay as setup or an earlier configure
// left them. The same goes for the title insets, which only the plain-text overload sets.
void CustomAlertView::configure(const platform::graphics::AttributedString& attributedMessage,
                                const std::string& positiveTitle,
                                const std::string& negativeTitle,
                                CustomAlertButtons buttons,
                                const std::optional<std::string>& title,
                                const std::optional<platform::graphics::Image>& image) {
  setUpOnce();
  titleMessageLabel->setText(title.value_or(""));
  messageLabel->setAttributedText(attributedMessage);
  positiveButton->setTitle(positiveTitle);
  destructiveButton->setTitle(negativeTitle);
  applyButtons(buttons, false);
  applyImage(image);
  setNeedsLayout();
  layoutIfNeeded();
}

// A missing or empty list is stored but adds no rows, so after a fresh setup the list stays hidden
// and takes no room. The title and message labels are not changed by this overload.
void CustomAlertView::configure(const std::optional<std::vector<std::string>>& messages,
                                const std::string& positiveTitle,
                                const std::string& negativeTitle,
                                CustomAlertButtons buttons,
                                const std::optional<platform::graphics::Image>& image) {
  setUpOnce();
  orderedMessages = messages;
  if (messages && !messages->empty())
    showOrderedMessages(*messages);
  positiveButton->setTitle(positiveTitle);
  destructiveButton->setTitle(negativeTitle);
  applyButtons(buttons, false);
  applyImage(image);
  setNeedsLayout();
  layoutIfNeeded();
}

void CustomAlertView::showOrderedMessages(const std::vector<std::string>& messages) {
  setUpOnce();
  orderedStackView->setHidden(false);
  int position = 0;
  for (const auto& text : messages) {
    auto row = std::make_shared<NumberedMessageView>();
    // The count is raised before it is used, so the first row reads "1.", and numbering starts
    // again at 1 with each call.
    row->orderLabel->setText(std::to_string(++position) + ".");
    auto attributed = imageAttributedString(text, {"PLACEHOLDER_SYNC_ICON"}, {"SyncIcon"}, true, -3,
                                            platform::graphics::Size{32.25, 15}, false);
    row->messageLabel->setAttributedText(attributed);
    setLocalizedTextAlignment(*row->messageLabel, platform::ui::TextAlignment::left);
    orderedStackView->addArrangedSubview(row);
  }
  // Only asks for a layout. The configure overload that calls this runs it afterwards, when the
  // buttons and the picture are set too.
  setNeedsLayout();
}

platform::ui::Window* CustomAlertView::raiseWindowLevel() {
  return raiseWindowLevel(*this);
}

// Raises the whole window, not just the view, to a level above that of alerts. Answers null, with
// nothing changed, when the view is in no window. It takes any view, so the alerts that do not
// derive from CustomAlertView use it as well.
platform::ui::Window* CustomAlertView::raiseWindowLevel(platform::ui::View& view) {
  auto* holder = view.window();
  if (holder)
    holder->setWindowLevel(platform::ui::WindowLevel::alert + 1.2);
  return holder;
}

// The shared path of all three buttons. Both the presenter and the overlay controller are told to
// close, without asking which of them shows the alert. These calls come before the callbacks, so a
// handler or delegate can show the next alert without this tap closing it. The handler runs before
// the delegate, and either may be unset.
void CustomAlertView::tapped(const char* action,
                             const std::function<void()>& handler,
                             void (CustomAlertViewActionDelegate::*answer)(CustomAlertView&)) {
  // The alert outlives its hiding until the handler and the delegate have run.
  auto self = std::static_pointer_cast<CustomAlertView>(shared_from_this());
  analyticsEvents().trackAction(action, "CUSTOM_ALERT_POPUP_SCREEN");
  platform::ui::MessagePresenter::shared().hide();
  CustomMessageOverlayViewController::dismissCurrent();
  if (handler)
    handler();
  // Read only after the handler has run, so a handler that clears the delegate also stops this
  // call. `answer` is the delegate method that matches the tapped button.
  if (delegate)
    ((*delegate).*answer)(*this);
}

void CustomAlertView::positiveButtonAction() {
  tapped("CUSTOM_ALERT_CONFIRM_ACTION", didPossitiveTap,
         &CustomAlertViewActionDelegate::positiveButtonActionInView);
}

void CustomAlertView::negetiveButtonAction() {
  tapped("CUSTOM_ALERT_CANCEL_ACTION", didNegetiveTap,
         &CustomAlertViewActionDelegate::destructiveButtonActionInView);
}

void CustomAlertView::closeButtonAction() {
  tapped("CUSTOM_ALERT_CLOSE_ACTION", didCloseTap,
         &CustomAlertViewActionDelegate::closeButtonActionInView);
}

// Takes the state from the box instead of flipping the button, so a repeated event cannot put the
// two out of step. The alpha of 0.5 is the same dimming that configure applies to the disabled
// button.
void CustomAlertView::checkBoxAction() {
  const bool ticked = checkBox->status() == CustomCheckBox::CustomCheckBoxStatus::checked;
  positiveButton->setEnabled(ticked);
  positiveButton->setAlpha(ticked ? 1 : 0.5);
}

// Gives both titles one size, that of the title that has to shrink more, since each label
// shrinking by itself could leave two sizes next to each other.
void CustomAlertView::matchSideBySideTitleSizes(double titleWidth) {
  auto& destructive = *destructiveButton->titleLabel();
  auto& positive = *positiveButton->titleLabel();
  // The full-size fonts are kept from the first pass and put back before each measurement. Without
  // that, every layout would scale fonts that were already scaled, and the titles would grow
  // smaller each time. It also means that a font set on either label after the first pass is
  // replaced by the stored one.
  if (!buttonTitleFonts_)
    buttonTitleFonts_ = std::make_pair(destructive.font(), positive.font());
  destructive.setFont(buttonTitleFonts_->first);
  positive.setFont(buttonTitleFonts_->second);
  // An underlined destructive title carries its own font and shrinks on its own.
  if (destructiveButton->attributedTitleForState(platform::ui::ControlState::normal))
    return;
  // If one title fits at full size (1) and the other needs 0.8, both take 0.8, so 17-point fonts
  // become 13.6.
  const double scale =
      std::min(destructive.fontScaleForWidth(titleWidth), positive.fontScaleForWidth(titleWidth));
  // Both titles fit, and the full-size fonts put back above are already the right ones.
  if (scale >= 1)
    return;
  destructive.setFont(
      buttonTitleFonts_->first.withSize(buttonTitleFonts_->first.pointSize() * scale));
  positive.setFont(
      buttonTitleFonts_->second.withSize(buttonTitleFonts_->second.pointSize() * scale));
}

void CustomAlertView::layoutSubviews() {
  MessageView::layoutSubviews();
  // Layout can be asked for before setUpOnce has built the views, and everything below relies on
  // them.
  if (!holderView)
    return;
  using namespace alertviews;
  holderView->isAccessibilityElement = false;
  for (auto& button : {closeButton, destructiveButton, positiveButton})
    button->isAccessibilityElement = true;
  closeButton->accessibilityLabel = localized("def_close_button");
  const double width = kWidth - 2 * kMargin;
  const double left = kMargin;
  double y = 8;
  // The drawn cross ends 8 points from the card's right edge before mirroring. With a size of 32
  // it would start at x = 300 - 8 - 32 = 260.
  closeButton->setFrame(
      closeButtonFrame(Rect(kWidth - 8 - closeButtonHeightConstraint, y,
                            closeButtonHeightConstraint, closeButtonHeightConstraint)));
  // Moves on by the drawn size, not by the larger touch frame, so the target can reach over the
  // row below without pushing it down.
  y += closeButtonHeightConstraint;
  // Changes y through the reference capture, so the order of the calls below is the order on the
  // card. A hidden view keeps its old frame and adds neither height nor gap.
  auto place = [&](const std::shared_ptr<platform::ui::View>& view, double height) {
    if (view->isHidden())
      return;
    view->setFrame(Rect(left, y, width, height));
    y += height + 12;
  };
  // An empty title gets a frame of zero height, which removes the one left by an earlier text, and
  // y does not move, so no gap is left either.
  if (!titleMessageLabel->text().empty())
    place(titleMessageLabel, titleMessageLabel->sizeThatFits({width, 10000}).height);
  else
    titleMessageLabel->setFrame(Rect(left, y, width, 0));
  if (!pictureBelowDescription_)
    place(instructionImageView, instructionImageViewHeight);
  // The two pictures share the row with 8 points between them: at 260 wide each gets 126, and the
  // second starts at 134. Their frames are relative to frontAndBackSetupView, not to the card.
  if (!frontAndBackSetupView->isHidden()) {
    place(frontAndBackSetupView, frontAndBackViewHeight);
    frontDeviceImageView->setFrame(Rect(0, 0, width / 2 - 4, frontAndBackViewHeight));
    backDeviceImageView->setFrame(Rect(width / 2 + 4, 0, width / 2 - 4, frontAndBackViewHeight));
  }
  place(messageLabel, messageLabel->sizeThatFits({width, 10000}).height);
  // Each row counts its height plus the stack's spacing of 8, and the spacing after the last is
  // taken off: rows of 20 and 36 give 28 + 44 - 8 = 64. The 8 has to match the spacing set in
  // setupView. A visible list without rows would come to -8, which is raised to 0.
  if (!orderedStackView->isHidden()) {
    double listHeight = 0;
    for (const auto& row : orderedStackView->arrangedSubviews())
      listHeight += row->sizeThatFits({width, 10000}).height + 8;
    place(orderedStackView, std::max(0.0, listHeight - 8));
    // The rows report rowHeight as their own height, so it is updated before the stack is asked to
    // arrange them again. Both steps are needed for the rows to fill the height worked out above.
    for (const auto& row : orderedStackView->arrangedSubviews())
      if (auto numbered = std::dynamic_pointer_cast<NumberedMessageView>(row))
        numbered->rowHeight = numbered->sizeThatFits({width, 10000}).height;
    orderedStackView->setNeedsLayout();
  }
  place(descriptionLabel, descriptionLabel->sizeThatFits({width, 10000}).height);
  // In this position the picture has a fixed height and instructionImageViewHeight is not used, so
  // the subclass can show or hide the picture without calling applyImage.
  if (pictureBelowDescription_)
    place(instructionImageView, CustomBottomImageAlert::bottomImageHeight);
  if (!checkBox->isHidden()) {
    // The box on the leading side, its text after it.
    checkBox->setFrame(mirroredForLayoutDirection(Rect(left, y, 22, 22), kWidth));
    // At least the height of the 22-point box, so the next row clears the box even beside a short
    // text. The text starts 32 points in, which is the box and a gap of 10.
    const double labelHeight =
        std::max(22.0, acknowledgeMessageLabel->sizeThatFits({width - 32, 10000}).height);
    acknowledgeMessageLabel->setFrame(
        mirroredForLayoutDirection(Rect(left + 32, y, width - 32, labelHeight), kWidth));
    y += labelHeight + 12;
  }
  // Buttons share a row only when both are shown. Otherwise each takes the full width, the
  // positive one above the destructive one, and a hidden one leaves no gap.
  if (!buttonsStackedVertically_ && !positiveButton->isHidden() && !destructiveButton->isHidden()) {
    // At 260 points wide each button gets 124, the second starting at 20 + 124 + 12 = 156. The
    // titles are then matched to 124 - 2 * 10 = 104 points.
    const double half = (width - 12) / 2;
    // The destructive button on the leading side, the positive one on the trailing side.
    destructiveButton->setFrame(
        mirroredForLayoutDirection(Rect(left, y, half, destructiveButtonHeight), kWidth));
    positiveButton->setFrame(
        mirroredForLayoutDirection(Rect(left + half + 12, y, half, positiveButtonHeight), kWidth));
    y += std::max(positiveButtonHeight, destructiveButtonHeight) + 12;
    matchSideBySideTitleSizes(half - 2 * kButtonTitleMargin);
  } else {
    place(positiveButton, positiveButtonHeight);
    place(destructiveButton, destructiveButtonHeight);
  }
  // Every row leaves a gap of 12 behind it, so the last one is exchanged for the bottom margin of
  // 20.
  const double height = y + kMargin - 12;
  holderView->setFrame(Rect(alertviews::cardLeft(*this), 0, kWidth, height));
  // Works like the end of stackInCard: a height within half a point is left alone, so the pass
  // that follows a resize does not start another.
  if (std::abs(frame().size.height - height) > 0.5) {
    auto f = frame();
    f.size.width = std::max(f.size.width, kWidth + 32);
    setFrame(f);
    setHeightKeepingPlace(height);
  }
}

// The base setup runs first because it creates the views changed here. The flag moves the picture
// below the description, and with the destructive button hidden the positive one takes the full
// width.
void CustomBottomImageAlert::setupView() {
  CustomAlertView::setupView();
  titleMessageLabel->setHidden(false);
  descriptionLabel->setHidden(false);
  pictureBelowDescription_ = true;
  destructiveButton->setHidden(true);
  destructiveButtonHeight = 0;
}

// applyButtons is not called, so the buttons keep the visibility and heights from setup. Without
// an image the picture view is hidden, which is enough for the layout to close the space.
void CustomBottomImageAlert::configure(const std::optional<std::string>& title,
                                       const std::string& description,
                                       const std::string& positiveTitle,
                                       const std::optional<platform::graphics::Image>& image) {
  setUpOnce();
  titleMessageLabel->setText(title.value_or(""));
  descriptionLabel->setText(description);
  instructionImageView->setImage(image);
  instructionImageView->setHidden(!image);
  positiveButton->setTitle(positiveTitle);
  setNeedsLayout();
  layoutIfNeeded();
}

// Removes the border that the base setup gave the destructive button, so it reads as plain text
// under the positive one. The flag keeps the buttons one above the other even when both are shown.
void CustomVerticalButtonAlert::setupView() {
  CustomAlertView::setupView();
  destructiveButton->setBackgroundColor(Color::whiteColor());
  destructiveButton->setTitleColor(colorFromHexString("#0A1F44", 1));
  destructiveButton->layer()->borderWidth = 0;
  buttonsStackedVertically_ = true;
  closeButton->setHidden(false);
}

// The delayed raise needs a weak pointer to the finished view, which a constructor cannot make. A
// view made without this function works the same but does not have its window raised.
std::shared_ptr<CustomInfoAlertView> CustomInfoAlertView::create() {
  auto view = std::make_shared<CustomInfoAlertView>();
  std::weak_ptr<CustomInfoAlertView> weakView = view;
  platform::DispatchQueue::main()->asyncAfter(0.2, [weakView] {
    if (auto alive = weakView.lock())
      CustomAlertView::raiseWindowLevel(*alive);
  });
  return view;
}

// Creates the parts but leaves them unattached; configure puts them together once the view is held
// by a shared pointer.
CustomInfoAlertView::CustomInfoAlertView() {
  using namespace alertviews;
  setFrame(Rect(0, 0, kWidth + 32, 200));
  holderView = std::make_shared<platform::ui::View>();
  holderView->setBackgroundColor(Color::whiteColor());
  holderView->layer()->cornerRadius = 12;
  closeButton = makeButton(Color::clear(), *Color::fromHex("#0168B5"));
  closeButton->setTitle(std::string("\u2715"));
  titleTextLabel = makeLabel(18, SystemFontWeight::bold);
  messageLabel = makeLabel(15, SystemFontWeight::regular);
  infoImageView = std::make_shared<platform::ui::ImageView>();
  infoImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  // A plain `this` avoids the cycle a strong pointer would make, but it means that the button must
  // not outlive the alert.
  closeButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [this](platform::ui::Control&) { closeButtonAction(); }, "closeButtonAction:");
  popupConfig = modalPopupConfig();
  // Overrides the shared setting, which ignores taps on the dimmed area: they close this alert if
  // VoiceOver is running when it is created.
  popupConfig.dimTapHides = platform::ui::Accessibility::isVoiceOverRunning();
}

void CustomInfoAlertView::closeButtonAction() {
  platform::ui::MessagePresenter::shared().hide();
  CustomMessageOverlayViewController::dismissCurrent();
}

// Attaching is repeated on every call, but only the first has an effect. Both spacings are set for
// the case with a picture first and changed if there is none, so the alert can be configured again
// either way.
void CustomInfoAlertView::configure(const std::string& message,
                                    const std::string& title,
                                    const std::optional<platform::graphics::Image>& image) {
  alertviews::attach(*this, {holderView});
  alertviews::attach(*holderView, {closeButton, titleTextLabel, infoImageView, messageLabel});
  closeButton->isAccessibilityElement = true;
  closeButton->accessibilityLabel = localized("def_close_button");
  titleTextLabel->isAccessibilityElement = true;
  messageLabel->isAccessibilityElement = true;
  messageLabel->setText(message);
  titleTextLabel->setText(title);
  stackViewTopConstraint = imageSpacing;
  messageLabelTopConstraint = imageSpacing;
  if (image) {
    infoImageView->setImage(image);
    infoImageView->setHidden(false);
  } else {
    infoImageView->setHidden(true);
    stackViewTopConstraint = 0;
    messageLabelTopConstraint = messageSpacingWithoutImage;
  }
  setNeedsLayout();
  layoutIfNeeded();
}

void CustomInfoAlertView::layoutSubviews() {
  MessageView::layoutSubviews();
  using namespace alertviews;
  holderView->isAccessibilityElement = false;
  // Sets the reading order for VoiceOver: close button, title, message. The picture is left out.
  accessibilityElements = {closeButton, titleTextLabel, messageLabel};
  const double width = kWidth - 2 * kMargin;
  closeButton->setFrame(closeButtonFrame(Rect(kWidth - 40, 8, 32, 32)));
  // The content starts under the drawn cross, which ends at 8 + 32 = 40. With a picture,
  // imageSpacing is added, and the title follows 120 + 12 points further down.
  double y = 40 + stackViewTopConstraint;
  if (!infoImageView->isHidden()) {
    infoImageView->setFrame(Rect(kMargin, y, width, 120));
    y += 120 + 12;
  }
  const double titleHeight = titleTextLabel->sizeThatFits({width, 10000}).height;
  titleTextLabel->setFrame(Rect(kMargin, y, width, titleHeight));
  y += titleHeight + messageLabelTopConstraint;
  const double messageHeight = messageLabel->sizeThatFits({width, 10000}).height;
  messageLabel->setFrame(Rect(kMargin, y, width, messageHeight));
  // No gap is added after the message, so here, unlike in the other layouts, none has to be taken
  // back before the margin.
  const double height = y + messageHeight + kMargin;
  holderView->setFrame(Rect(16, 0, kWidth, height));
  if (std::abs(frame().size.height - height) > 0.5)
    setHeightKeepingPlace(height);
}

CustomMultipleMessageAlertView::CustomMultipleMessageAlertView() {
  using namespace alertviews;
  setFrame(Rect(0, 0, kWidth + 32, 200));
  titleMessageLabel = makeLabel(18, SystemFontWeight::bold);
  topMessageLabel = makeLabel(15, SystemFontWeight::regular);
  bottomMessageLabel = makeLabel(15, SystemFontWeight::regular);
  topImageView = std::make_shared<platform::ui::ImageView>();
  bottomImageView = std::make_shared<platform::ui::ImageView>();
  for (auto& picture : {topImageView, bottomImageView})
    picture->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  positiveButton = makeButton(*Color::fromHex("#0168B5"), Color::whiteColor());
  closeButton = makeButton(Color::clear(), *Color::fromHex("#0168B5"));
  closeButton->setTitle(std::string("\u2715"));
  // Both buttons do the same thing: the positive one only closes the alert, and no callback tells
  // the caller which was tapped.
  for (auto& button : {positiveButton, closeButton})
    button->addTarget(
        platform::ui::ControlEvent::touchUpInside,
        [this](platform::ui::Control&) { closeButtonAction(); }, "closeButtonAction:");
  popupConfig = modalPopupConfig();
}

void CustomMultipleMessageAlertView::configure(
    const std::optional<std::string>& title,
    const std::string& positiveTitle,
    const std::optional<std::string>& topMessage,
    const std::optional<std::string>& bottomMessage,
    const std::optional<platform::graphics::Image>& topImage,
    const std::optional<platform::graphics::Image>& bottomImage) {
  using namespace alertviews;
  // The card can be added only now that a shared pointer holds the alert. Having no subviews marks
  // the first call, and layoutSubviews uses the same test to wait until the card is there.
  if (subviews().empty())
    addSubview(makeCard());
  attach(*subviews().front(), {closeButton, titleMessageLabel, topImageView, topMessageLabel,
                               bottomImageView, bottomMessageLabel, positiveButton});
  // Missing texts become empty strings and missing pictures hide their views. stackInCard skips
  // both, so any part can be left out without a hole in the card.
  titleMessageLabel->setText(title.value_or(""));
  topMessageLabel->setText(topMessage.value_or(""));
  topImageView->setImage(topImage);
  topImageView->setHidden(!topImage);
  bottomMessageLabel->setText(bottomMessage.value_or(""));
  bottomImageView->setImage(bottomImage);
  bottomImageView->setHidden(!bottomImage);
  positiveButton->setTitle(positiveTitle);
  setNeedsLayout();
  layoutIfNeeded();
}

void CustomMultipleMessageAlertView::closeButtonAction() {
  platform::ui::MessagePresenter::shared().hide();
}

void CustomMultipleMessageAlertView::layoutSubviews() {
  MessageView::layoutSubviews();
  if (subviews().empty())
    return;
  using namespace alertviews;
  closeButton->setFrame(closeButtonFrame(Rect(kWidth - 40, 8, 32, 32)));
  // A height of 0 lets a label measure itself, while pictures and buttons have fixed ones. The
  // rows start at 40, the lower edge of the drawn cross, so a title 20 points high puts the next
  // row at 40 + 20 + 12 = 72.
  stackInCard(*this, *subviews().front(), 40,
              {{titleMessageLabel, 0},
               {topImageView, 90},
               {topMessageLabel, 0},
               {bottomImageView, 90},
               {bottomMessageLabel, 0},
               {positiveButton, CustomAlertView::buttonHeight}});
}

// Raises the window after a delay as CustomInfoAlertView::create does, and takes a factory
// function for the same reason.
std::shared_ptr<MultiButtonCustomAlertView> MultiButtonCustomAlertView::create() {
  auto view = std::make_shared<MultiButtonCustomAlertView>();
  std::weak_ptr<MultiButtonCustomAlertView> weakView = view;
  platform::DispatchQueue::main()->asyncAfter(0.2, [weakView] {
    if (auto alive = weakView.lock())
      CustomAlertView::raiseWindowLevel(*alive);
  });
  return view;
}

MultiButtonCustomAlertView::MultiButtonCustomAlertView() {
  using namespace alertviews;
  setFrame(Rect(0, 0, kWidth + 32, 200));
  titleMessageLabel = makeLabel(15, SystemFontWeight::bold);
  // Replaces the system font from makeLabel; its other settings, centring and unlimited lines,
  // still apply.
  titleMessageLabel->setFont(fontNamed("Lato-Bold", 15));
  messageLabel = makeLabel(15, SystemFontWeight::regular);
  messageLabel->setFont(fontNamed("Lato-Regular", 15));
  firstPositiveButton = std::make_shared<DayGreenNightBlueButton>();
  secondPositiveButton = std::make_shared<DayGreenNightBlueButton>();
  closeButton = makeButton(Color::clear(), *Color::fromHex("#0168B5"));
  closeButton->setTitle(std::string("\u2715"));
  for (auto& button : {firstPositiveButton, secondPositiveButton}) {
    button->titleLabel()->setFont(fontNamed("Lato-Regular", 17));
    button->layer()->cornerRadius = 8;
  }
  closeButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [this](platform::ui::Control&) { closeButtonAction(); }, "closeButtonAction:");
  firstPositiveButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [this](platform::ui::Control&) { firstPositiveButtonAction(); },
      "firstPositiveButtonAction:");
  secondPositiveButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [this](platform::ui::Control&) { secondPositiveButtonAction(); },
      "secondPositiveButtonAction:");
  popupConfig = modalPopupConfig();
}

// Safe to repeat with new texts, since the card and its views are added once. An empty title or
// message takes no room in the layout.
void MultiButtonCustomAlertView::configure(const std::optional<std::string>& title,
                                           const std::optional<std::string>& message,
                                           const std::string& firstButtonTitle,
                                           const std::string& secondButtonTitle) {
  using namespace alertviews;
  if (subviews().empty())
    addSubview(makeCard());
  attach(*subviews().front(),
         {closeButton, titleMessageLabel, messageLabel, firstPositiveButton, secondPositiveButton});
  titleMessageLabel->setText(title.value_or(""));
  messageLabel->setText(message.value_or(""));
  firstPositiveButton->setTitle(firstButtonTitle);
  secondPositiveButton->setTitle(secondButtonTitle);
  setNeedsLayout();
  layoutIfNeeded();
}

// Uses no member after hiding, so unlike the two actions below it takes no extra reference to the
// alert.
void MultiButtonCustomAlertView::closeButtonAction() {
  platform::ui::MessagePresenter::shared().hide();
}

void MultiButtonCustomAlertView::firstPositiveButtonAction() {
  // Hiding may drop the last other reference to the alert, and the delegate member is read after
  // that. This reference keeps the alert alive until the action returns.
  auto keep = shared_from_this();
  platform::ui::MessagePresenter::shared().hide();
  if (delegate)
    delegate->didTapFirstPositiveButton();
}

void MultiButtonCustomAlertView::secondPositiveButtonAction() {
  auto keep = shared_from_this();
  platform::ui::MessagePresenter::shared().hide();
  if (delegate)
    delegate->didTapSecondPositiveButton();
}

void MultiButtonCustomAlertView::layoutSubviews() {
  MessageView::layoutSubviews();
  if (subviews().empty())
    return;
  using namespace alertviews;
  closeButton->setFrame(closeButtonFrame(Rect(kWidth - 40, 8, 32, 32)));
  // Both buttons take the full card width, the first above the second, with the 12-point gap of
  // stackInCard between them.
  stackInCard(*this, *subviews().front(), 40,
              {{titleMessageLabel, 0},
               {messageLabel, 0},
               {firstPositiveButton, CustomAlertView::buttonHeight},
               {secondPositiveButton, CustomAlertView::buttonHeight}});
}

}  // namespace vantaline
