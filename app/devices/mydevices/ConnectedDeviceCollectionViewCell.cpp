/*
 * Builds, fills and lays out one device card, and turns its taps into closure calls, view model
 * saves or a delegate call. The constructor creates the views; the owner then sets viewModel and
 * calls configure, which hooks up the actions once and writes texts, picture and hidden flags. The
 * owner may still change texts and hidden flags after that, because layoutSubviews reads them
 * later and places the rows by what is shown. Renaming hangs on isEditing: the edit action raises
 * it, the name field asks for it before taking focus, and the end of editing lowers it and saves.
 */
#include "devices/mydevices/ConnectedDeviceCollectionViewCell.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analytics/WQAnalytics.h"
#include "data/Record.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/mydevices/ConnectedDevicesViewModel.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "platform/foundation/Graphemes.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "ui/ThemedLabels.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {
namespace devicecard {

using platform::graphics::Color;

// The name field: editing begins only when the card allows it, and its end goes to the card.
class DeviceNameTextView : public platform::ui::TextView {
 public:
  // Both hooks may be empty: without shouldBeginEditing the field takes focus freely, and without
  // didEndEditing the end of editing goes unreported. The card fills them in wireActions.
  std::function<bool()> shouldBeginEditing;
  std::function<void()> didEndEditing;

  bool becomeFirstResponder() override {
    if (shouldBeginEditing && !shouldBeginEditing())
      return false;
    return TextView::becomeFirstResponder();
  }
  bool resignFirstResponder() override {
    // The state is read before the base call, which gives up the focus. The hook therefore runs
    // for a real end of editing and not for a resign on a field that had no focus, which would
    // otherwise save the name again.
    const bool wasEditing = isFirstResponder();
    const bool resigned = TextView::resignFirstResponder();
    if (wasEditing && resigned && didEndEditing)
      didEndEditing();
    return resigned;
  }
};

constexpr const char* kScreen = ConnectedDevicesViewModel::kScreenName;

void track(const std::string& action) {
  WQAnalytics::shared().trackAction(action, kScreen, {});
}

// The included group whose users are lettered.
constexpr int32_t kLetteredIncludedGroup = 279;

}  // namespace devicecard

namespace dc = devicecard;

ConnectedDeviceCollectionViewCell::ConnectedDeviceCollectionViewCell() {
  buildViews();
}

// Runs from the constructor, so it creates and nests views but connects no actions:
// shared_from_this needs a shared_ptr that already owns the card. Texts that depend on the device
// or the language are left to configure.
void ConnectedDeviceCollectionViewCell::buildViews() {
  // Created as its own type, because wireActions casts the public TextView pointer back to it. A
  // plain TextView put here would make that cast undefined.
  auto name = std::make_shared<dc::DeviceNameTextView>();
  deviceNameTextView = name;
  deviceNameTextView->setFont(fontNamed("Lato-Bold", 15));
  deviceNameTextView->textAlignment = platform::graphics::TextAlignment::center;
  // Two lines of the name (a long model name wraps) fit the name's slot.
  deviceNameTextView->textContainerInset = {4, 0, 4, 0};
  userNumberStackView = std::make_shared<platform::ui::StackView>();
  userNumberLabel = std::make_shared<DefaultLabel>();
  userNumberLabel->setFont(fontNamed("Lato-Regular", 13));
  userNumberLabel->setTextAlignment(platform::graphics::TextAlignment::center);
  userNumberStackView->addArrangedSubview(userNumberLabel);
  unPairButton = std::make_shared<platform::ui::Button>();
  unPairButton->setTitleColor(*dc::Color::fromHex("#0168B5"));
  unPairButton->titleLabel()->setFont(fontNamed("Lato-Bold", 13));
  deviceImageView = std::make_shared<platform::ui::ImageView>();
  deviceImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  editView = std::make_shared<platform::ui::View>();
  settingsView = std::make_shared<platform::ui::View>();
  autoSyncStackView = std::make_shared<platform::ui::StackView>();
  autoSyncStackView->axis = platform::ui::LayoutConstraintAxis::vertical;
  autoSyncStackView->spacing = 4;
  // Each row keeps its own width, centred: the switch is narrower than the card's content.
  autoSyncStackView->alignment = platform::ui::StackViewAlignment::center;
  autoSyncLabel = std::make_shared<platform::ui::Label>();
  autoSyncLabel->setFont(fontNamed("Lato-Regular", 13));
  autoSyncLabel->setTextAlignment(platform::graphics::TextAlignment::center);
  // One line over the switch: a longer caption (German) shrinks to the card's width.
  autoSyncLabel->adjustsFontSizeToFitWidth = true;
  autoSyncLabel->minimumScaleFactor = 0.7;
  autoSyncSegmentControl = std::make_shared<CustomSegmentedControl>();
  // An on/off switch: white on the blue selector for the chosen side.
  autoSyncSegmentControl->setSelectorColor(colorFromHexString("#0168B5", 1));
  autoSyncSegmentControl->setSegmentType("OnOff");
  autoSyncSegmentControl->setButtonBorderWidth(1);
  autoSyncStackView->addArrangedSubview(autoSyncLabel);
  autoSyncStackView->addArrangedSubview(autoSyncSegmentControl);
  autoSyncLabelWhenEnabledByDefault = std::make_shared<platform::ui::Label>();
  autoSyncLabelWhenEnabledByDefault->setFont(fontNamed("Lato-Regular", 12));
  autoSyncLabelWhenEnabledByDefault->setNumberOfLines(0);
  autoSyncLabelWhenEnabledByDefault->setTextAlignment(platform::graphics::TextAlignment::center);
  syncAllView = std::make_shared<platform::ui::View>();
  settingsButton = std::make_shared<CustomAddOrEditButton>();
  editButton = std::make_shared<CustomAddOrEditButton>();
  syncAllDataButton = std::make_shared<CustomAddOrEditButton>();
  settingsImageButton = std::make_shared<CustomAddOrEditButton>();
  editImageButton = std::make_shared<CustomAddOrEditButton>();
  // The braces copy the shared pointers and not the buttons, so the loop still changes the card's
  // own buttons.
  for (auto& button : {settingsButton, editButton, syncAllDataButton})
    button->setIsAdd(false);
  // A title follows its picture (placed at the left of its half in either direction), whatever
  // room the half leaves after it.
  for (auto& button : {settingsButton, editButton})
    button->contentHorizontalAlignment = platform::ui::ContentHorizontalAlignment::left;
  settingsImageButton->setImage(platform::ui::imageNamed("ConnectedDeviceSettings"));
  editImageButton->setImage(platform::ui::imageNamed("ConnectedDeviceEdit"));
  syncAllDataButton->setImage(platform::ui::imageNamed("SyncIcon"));
  settingsView->addSubview(settingsImageButton);
  settingsView->addSubview(settingsButton);
  editView->addSubview(editImageButton);
  editView->addSubview(editButton);
  syncAllView->addSubview(syncAllDataButton);
  auto& content = *contentView();
  content.setBackgroundColor(dc::Color::whiteColor());
  setCornerRadius(content, 8);
  setBorderWidth(content, 1);
  setBorderColor(content, *dc::Color::fromHex("#D5DDE5"));
  // The element type is spelled out because the children have different pointer types, from which
  // a braced list cannot deduce a common one.
  for (const std::shared_ptr<platform::ui::View>& child :
       std::vector<std::shared_ptr<platform::ui::View>>{
           settingsView, editView, deviceNameTextView, userNumberStackView, deviceImageView,
           autoSyncStackView, autoSyncLabelWhenEnabledByDefault, syncAllView, unPairButton})
    content.addSubview(child);
}

// Called at the start of each configure, but wired_ lets it act once per card. A reused card is
// configured again and again, and a second round of addTarget would make one tap run its action
// twice.
void ConnectedDeviceCollectionViewCell::wireActions() {
  if (wired_)
    return;
  wired_ = true;
  auto self = std::static_pointer_cast<ConnectedDeviceCollectionViewCell>(shared_from_this());
  // The closures are stored in controls and a text field that the card itself owns. A strong
  // pointer in them would form a cycle and keep the card alive for good, so they hold a weak one
  // and do nothing once the card is gone.
  std::weak_ptr<ConnectedDeviceCollectionViewCell> weak = self;
  auto connect = [weak](platform::ui::Control& control, platform::ui::ControlEvent event,
                        void (ConnectedDeviceCollectionViewCell::*action)(), const char* name) {
    control.addTarget(
        event,
        [weak, action](platform::ui::Control&) {
          if (auto card = weak.lock())
            ((*card).*action)();
        },
        name);
  };
  const auto tap = platform::ui::ControlEvent::touchUpInside;
  connect(*unPairButton, tap, &ConnectedDeviceCollectionViewCell::unPairButtonClicked,
          "unPairButtonClicked:");
  for (auto& button : {editButton, editImageButton})
    connect(*button, tap, &ConnectedDeviceCollectionViewCell::editButtonClicked,
            "editButtonClicked:");
  for (auto& button : {settingsButton, settingsImageButton})
    connect(*button, tap, &ConnectedDeviceCollectionViewCell::settingsButtonClicked,
            "settingsButtonClicked:");
  connect(*syncAllDataButton, tap, &ConnectedDeviceCollectionViewCell::syncAllDataButtonClicked,
          "syncAllDataButtonClicked:");
  connect(*autoSyncSegmentControl, platform::ui::ControlEvent::valueChanged,
          &ConnectedDeviceCollectionViewCell::connectedDeviceSegmentValueChanged,
          "connectedDeviceSegmentValueChanged:");
  // The static cast relies on buildViews having put a DeviceNameTextView in this member, and on
  // nobody replacing it with another kind of view since.
  auto* name = static_cast<dc::DeviceNameTextView*>(deviceNameTextView.get());
  name->setDelegate(std::static_pointer_cast<platform::ui::TextViewDelegate>(self));
  name->shouldBeginEditing = [weak] {
    auto card = weak.lock();
    return card && card->textViewShouldBeginEditing(*card->deviceNameTextView);
  };
  name->didEndEditing = [weak] {
    if (auto card = weak.lock())
      card->textViewDidEndEditing(*card->deviceNameTextView);
  };
}

// Builds one entry per user number stored for the device, in rising order and joined by an
// ampersand. With numbers 2 and 1, no lettering and the word "User", the result is "User 1 & User
// 2". With fewer than two stored numbers it falls back to the single userNumberInDevice.
std::string ConnectedDeviceCollectionViewCell::userNumberText(const ConnectedDevice& device,
                                                              int64_t noOfUsers) {
  const bool lettered = device.deviceGroupIncludedGroupID() == dc::kLetteredIncludedGroup;
  const std::vector<std::string> letters =
      lettered ? Utilities::alphabet(noOfUsers) : std::vector<std::string>{};
  // Letters are indexed from zero while user numbers start at one, so number 1 takes letters[0].
  // The range check comes before the cast to size_t, which would turn zero or a negative number
  // into a huge index.
  auto label = [&](int64_t number) {
    // A number without a letter of its own shows its decimal.
    if (lettered && number >= 1 && number <= int64_t(letters.size()))
      return letters[size_t(number - 1)];
    return std::to_string(number);
  };
  const std::string userText = localized("connected_devices_user_number");
  std::vector<int64_t> numbers = device.userNumbers();
  // numbers is this method's own copy, so sorting it leaves the device's list as it was.
  std::sort(numbers.begin(), numbers.end());
  if (numbers.size() < 2)
    return userText + " " + label(device.userNumberInDevice());
  std::string text;
  for (int64_t number : numbers) {
    if (!text.empty())
      text += " & ";
    text += userText + " " + label(number);
  }
  return text;
}

// Fills in stages and stops where data runs out: without a view model just the actions are wired,
// and without a device the name and fixed texts are set but the picture, user row and hidden flags
// stay as they were. Callers that adjust the card must do so afterwards, since this writes several
// of the same texts and flags.
void ConnectedDeviceCollectionViewCell::configure() {
  wireActions();
  if (!viewModel)
    return;
  deviceNameTextView->setText(viewModel->deviceName);
  settingsButton->setEditTitle(" " + localized("def_settings"));
  editButton->setEditTitle(" " + localized("def_edit"));
  syncAllDataButton->setEditTitle(" " + localized("connected_sync_all_data_label"));
  // The two options are split by the bar, with "on" first. That order gives the segment numbers
  // the rest of the code relies on: 1 for on, 2 for off.
  autoSyncSegmentControl->setOptions(" " + localized("def_on") + " | " + localized("def_off") +
                                     " ");
  autoSyncSegmentControl->updateView();
  autoSyncSegmentControl->accessibilityLabel = localized("def_on") + localized("def_button") + " " +
                                               localized("def_off") + localized("def_button");
  autoSyncLabel->setText(localized("connected_device_auto_sync"));
  // Written again on each configure because the list replaces this text on a card with a broken
  // pairing, and a reused card would otherwise carry that message to the next device.
  autoSyncLabelWhenEnabledByDefault->setText(
      localized("connected_device_device_list_auto_sync_message"));
  editView->isAccessibilityElement = true;
  editView->accessibilityLabel = localized("def_edit") + localized("def_button");
  if (!viewModel->device)
    return;
  const ConnectedDevice& device = *viewModel->device;
  auto& registry = ConnectedDeviceManager::shared();
  const std::string localName = device.deviceLocalName();
  const std::string lowercased = ConnectedDevice::lowercasedLocalName(localName);
  syncAllView->setHidden(!ConnectedDevicesViewModel::isSyncAllDataAvailable(device));
  // Settings are offered for the two scales and the watch. The same two tests choose the target in
  // the controller's openDeviceSettings, so a new kind of device needs both places. The flag also
  // decides in layoutSubviews whether the edit control stands alone.
  settingsView->setHidden(!registry.isScale530Or531(lowercased) &&
                          !registry.isKorvaneWatchDevice(device));
  deviceImageViewHeight = 112;
  // A device without a picture of its own shows none (a reused card keeps nothing of the
  // device it showed before).
  std::string image;
  if (!device.isTeleHealth()) {
    auto thermometer = registry.thermometerDeviceModel();
    std::shared_ptr<PairDeviceModel> model;
    // The thermometer has a model of its own and is tried first. When the registry holds no
    // thermometer model, the check fails and the ordinary lookup by local name below still gets
    // its chance.
    if (thermometer && registry.isThermometerModel(localName, "")) {
      userNumberStackView->setHidden(true);
      model = thermometer;
    } else if ((model = registry.pairDeviceModel(localName))) {
      // A model for one user needs no number, so the row shows from two users up. The label is
      // left untouched when the row is hidden.
      userNumberStackView->setHidden(model->noOfUsers < 2);
      if (model->noOfUsers >= 2)
        userNumberLabel->setText(userNumberText(device, model->noOfUsers));
    } else {
      userNumberStackView->setHidden(true);
    }
    if (model)
      image = model->image;
  } else {
    const int32_t included = device.deviceGroupIncludedGroupID();
    std::shared_ptr<TeleHealthPairDeviceModel> found;
    // A telehealth model can stand for two included groups, so either key may match. The first
    // match in catalogue order wins; null entries are passed over.
    for (const auto& model : registry.teleHealthDeviceConfigList()) {
      if (model &&
          (Record::integerFromText(model->deviceGroupIncludedGroupIDKey) == included ||
           Record::integerFromText(model->secondaryDeviceGroupIncludedGroupIDKey) == included)) {
        found = model;
        break;
      }
    }
    userNumberStackView->setHidden(!found || found->noOfUsers < 2);
    if (found && found->noOfUsers >= 2)
      userNumberLabel->setText(localized("connected_devices_user_number") +
                               std::to_string(device.userNumberInDevice()));
    if (found)
      image = found->image;
  }
  deviceImageView->setImage(image.empty() ? std::nullopt
                                          : std::optional(platform::ui::imageNamed(image)));
  // This merely marks the layout as stale. Hidden flags set right after configure are therefore
  // still seen when layoutSubviews runs.
  setNeedsLayout();
}

void ConnectedDeviceCollectionViewCell::unPairButtonClicked() {
  dc::track("CONNECTED_DEVICE_UNPAIR_ACTION");
  if (unPairActionBlock)
    unPairActionBlock();
}

void ConnectedDeviceCollectionViewCell::editButtonClicked() {
  dc::track("CONNECTED_DEVICE_EDIT_ACTION");
  // Raised before asking for focus, because the field's hook calls textViewShouldBeginEditing,
  // which answers with this flag. In the other order the field would refuse, and that refusal is
  // what keeps a plain tap on the name from starting a rename.
  isEditing = true;
  deviceNameTextView->becomeFirstResponder();
}

void ConnectedDeviceCollectionViewCell::settingsButtonClicked() {
  dc::track("CONNECTED_DEVICE_SETTINGS_ACTION");
  if (settingsActionBlock)
    settingsActionBlock();
}

void ConnectedDeviceCollectionViewCell::connectedDeviceSegmentValueChanged() {
  dc::track("AUTO_SYNC_ON_AND_OFF");
  if (!viewModel)
    return;
  // Segment 2 is off and stores 0; whatever else is selected stores 1. The controller does the
  // reverse when it builds the card, so both mappings must change together.
  viewModel->autoSync = autoSyncSegmentControl->selectedSegmentIndex == 2 ? 0 : 1;
  viewModel->saveDeviceChanges();
}

void ConnectedDeviceCollectionViewCell::syncAllDataButtonClicked() {
  if (!viewModel)
    return;
  // The delegate is held weakly, so a tap after the screen has gone does nothing. The row in the
  // index path is the tag the controller gave the button, not a position the card works out.
  if (auto delegate = viewModel->delegate.lock())
    delegate->syncAllDataRequested(platform::ui::IndexPath{0, syncAllDataButton->tag()});
}

bool ConnectedDeviceCollectionViewCell::textViewShouldBeginEditing(platform::ui::TextView&) {
  return isEditing;
}

bool ConnectedDeviceCollectionViewCell::shouldChangeTextIn(platform::ui::TextView& textView,
                                                           platform::ui::TextRange range,
                                                           const std::string& replacement) {
  // Return ends editing instead of entering a line break. Resigning runs the field's end hook,
  // which saves the name, and the refusal keeps the character out of the text.
  if (replacement == "\n") {
    textView.resignFirstResponder();
    return false;
  }
  const std::string& current = textView.text();
  // The location is checked first, so the subtraction cannot wrap below zero. With a size of 5, a
  // location of 3 and a length of 4, the room left is 2 and the change is refused.
  if (range.location > current.size() || range.length > current.size() - range.location)
    return false;
  // The limit is tested on the text as it would become, not on what is typed. A full name of 30
  // can thus have 5 characters replaced by 5 others, while one more character is refused.
  std::string changed = current;
  changed.replace(range.location, range.length, replacement);
  return platform::graphemeCount(changed) <= kMaximumNameLength;
}

void ConnectedDeviceCollectionViewCell::textViewDidEndEditing(platform::ui::TextView& textView) {
  // Lowered before the view model check, so a card without one also locks its name again until the
  // next edit action.
  isEditing = false;
  if (!viewModel)
    return;
  viewModel->deviceName = textView.text();
  viewModel->saveDeviceChanges();
}

void ConnectedDeviceCollectionViewCell::layoutSubviews() {
  CollectionViewCell::layoutSubviews();
  auto& content = *contentView();
  content.setFrame(bounds());
  const double w = bounds().size.width;
  const double half = w / 2;
  settingsView->setFrame({0, 4, half, 28});
  settingsImageButton->setFrame({6, 2, 24, 24});
  settingsButton->setFrame({30, 0, half - 30, 28});
  editImageButton->setFrame({6, 2, 24, 24});
  if (settingsView->isHidden()) {
    // Alone, the edit control (pencil and title) stands in the card's middle rather than in the
    // right half beside an empty settings half.
    const double control = std::min(w, 30 + editButton->intrinsicContentSize().width + 6);
    editView->setFrame({(w - control) / 2, 4, control, 28});
    editButton->setFrame({30, 0, control - 36, 28});
  } else {
    editView->setFrame({half, 4, half, 28});
    editButton->setFrame({30, 0, half - 30, 28});
  }
  double y = 34;
  deviceNameTextView->setFrame({6, y, w - 12, 44});
  // The user row follows the name's last line, at the same distance on a card whose name takes
  // one line as on one whose name wraps; the picture keeps its place below a two-line name.
  const auto& name = *deviceNameTextView;
  // Lines are counted at the width the text really has: the frame's w - 12 less the padding on
  // both sides. An empty name counts as one line, so the rows below do not move up while it is
  // being retyped.
  const int nameLines =
      std::max(1, name.attributedText().lineCount(w - 12 - 2 * name.lineFragmentPadding));
  const double nameBottom = y + name.textContainerInset.top + nameLines * name.font().lineHeight();
  // With a line height of 18, a one-line name ends at 34 + 4 + 18 = 56 and the user row starts at
  // 58; a two-line name ends at 74 and the row starts at 76. A hidden row gets no height.
  userNumberStackView->setFrame(
      {6, nameBottom + 2, w - 12, userNumberStackView->isHidden() ? 0.0 : 20.0});
  // The first value is the normal place, 34 + 44 + 22 = 100. The second takes over when the name's
  // font is so tall that the user row would run into the picture.
  y = std::max(y + 44 + 22, nameBottom + 2 + 22);
  const double unpairTop = bounds().size.height - 36;
  // A card without rows under its picture (no automatic transfer, no transfer of all readings)
  // stands its picture in the middle between the name and Unpair instead of leaving their room
  // empty under it.
  if (autoSyncStackView->isHidden() && autoSyncLabelWhenEnabledByDefault->isHidden() &&
      syncAllView->isHidden()) {
    // On a card 330 high without a user row, Unpair starts at 294 and the name's slot ends at 78.
    // The spare room is 294 - 78 - 112 = 104, half of it goes above, and the picture starts at
    // 130. The maximum keeps it from moving above y - 22 on a short card.
    const double above = userNumberStackView->isHidden() ? deviceNameTextView->frame().maxY()
                                                         : userNumberStackView->frame().maxY();
    y = std::max(y - 22, above + (unpairTop - above - deviceImageViewHeight) / 2);
  }
  // A message under the picture longer than its row (the broken-pairing note in German) takes
  // the room it needs from the picture above it rather than being cut short.
  double messageHeight = 52;
  if (!autoSyncLabelWhenEnabledByDefault->isHidden())
    messageHeight = std::max(
        messageHeight,
        std::ceil(autoSyncLabelWhenEnabledByDefault->sizeThatFits({w - 12, 10000}).height));
  // The picture loses exactly what the message gains over 52, so the rows below stay put. A
  // message of 80 leaves 112 - 28 = 84 for the picture, and both still add up to 164. Beyond that
  // the picture is gone and the rows do move down.
  const double pictureHeight = std::max(0.0, deviceImageViewHeight - (messageHeight - 52));
  deviceImageView->setFrame({(w - 112) / 2, y, 112, pictureHeight});
  y += pictureHeight + 4;
  autoSyncStackView->setFrame({6, y, w - 12, 52});
  // The on/off switch keeps 12 points from the card's borders, as the edit and transfer buttons'
  // contents do, while its title above may still take the card's width.
  const auto switchFrame = autoSyncSegmentControl->frame();
  autoSyncSegmentControl->setFrame(
      {switchFrame.origin.x, switchFrame.origin.y, std::max(0.0, w - 24), switchFrame.size.height});
  autoSyncLabelWhenEnabledByDefault->setFrame({6, y, w - 12, messageHeight});
  y += messageHeight + 4;
  syncAllView->setFrame({6, y, w - 12, 30});
  syncAllDataButton->setFrame({0, 0, w - 12, 30});
  syncAllDataButton->titleLabel()->setFont(fontNamed("Lato-Regular", 12));
  // Measured from the card's bottom edge and not from y, so the button stands at the same height
  // on cards of equal size whatever rows they show.
  unPairButton->setFrame({6, unpairTop, w - 12, 32});
}

}  // namespace vantaline
