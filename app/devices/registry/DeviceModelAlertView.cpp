/*
 * Builds the dialog's views, fills them from the device registry and the database, and stacks the
 * visible rows into a card whose height follows its content. create() runs build() and queues the
 * window-level change; configure() then sets texts and hidden flags and forces a layout pass.
 * Hidden flags are the link between the two halves: layoutSubviews() skips hidden rows, so a line
 * that does not apply leaves no gap. Closing goes through the shared MessagePresenter before the
 * owner's callback runs.
 */
#include "devices/registry/DeviceModelAlertView.h"

#include "devices/connectivity/ConnectedDevice.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {
namespace devicemodelalert {

using platform::graphics::Color;

// The card's width and the picture's height are fixed; text rows take their measured height at the
// width left between the margins.
constexpr double kDialogWidth = 300;
constexpr double kDialogMargin = 20;
constexpr double kDialogImageHeight = 110;

std::shared_ptr<platform::ui::Label> dialogLabel(FontStyle style, double size) {
  auto label = std::make_shared<platform::ui::Label>();
  label->setFont(appFont(style, size));
  label->setTextColor(*Color::fromHex("#0A1F44"));
  // Zero lifts the line limit, so a long device name wraps and layoutSubviews() gives the row the
  // height it needs.
  label->setNumberOfLines(0);
  label->setTextAlignment(platform::ui::TextAlignment::center);
  return label;
}

std::string text(const std::string& key) {
  return ConnectedDeviceManager::shared().localizedString(key);
}

}  // namespace devicemodelalert

namespace dma = devicemodelalert;

std::shared_ptr<DeviceModelAlertView> DeviceModelAlertView::create() {
  std::shared_ptr<DeviceModelAlertView> view(new DeviceModelAlertView());
  // build() calls shared_from_this(), which works only once a shared_ptr owns the view, so it
  // cannot run inside the constructor.
  view->build();
  // The delayed block holds a weak pointer, so a dialog released within the 0.2 s is not kept
  // alive and the block then does nothing.
  std::weak_ptr<DeviceModelAlertView> weak = view;
  platform::DispatchQueue::main()->asyncAfter(0.2, [weak] {
    if (auto self = weak.lock())
      self->assignWindowLevel();
  });
  return view;
}

void DeviceModelAlertView::build() {
  using platform::graphics::Color;
  // The height of 320 is provisional: layoutSubviews() replaces it with the height of the visible
  // rows.
  setFrame(platform::ui::Rect(0, 0, dma::kDialogWidth, 320));
  setBackgroundColor(Color::clear());
  modelView = std::make_shared<platform::ui::View>();
  modelView->setBackgroundColor(Color::whiteColor());
  modelView->layer()->cornerRadius = 12;
  modelImageView = std::make_shared<platform::ui::ImageView>();
  modelImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  modelNameLabel = dma::dialogLabel(FontStyle::bold, 18);
  displayNameLabel = dma::dialogLabel(FontStyle::regular, 15);
  userLabel = dma::dialogLabel(FontStyle::regular, 15);
  readingLabel = dma::dialogLabel(FontStyle::italic, 15);
  closeButton = std::make_shared<platform::ui::Button>();
  closeButton->setTitle(std::string("✕"));
  closeButton->setTitleColor(*Color::fromHex("#0168B5"));
  closeButton->isAccessibilityElement = true;
  addSubview(modelView);
  for (const auto& view : std::vector<std::shared_ptr<platform::ui::View>>{
           modelImageView, modelNameLabel, displayNameLabel, userLabel, readingLabel, closeButton})
    modelView->addSubview(view);
  // The view owns the button and the button owns this handler, so a strong pointer here would form
  // a cycle that keeps the dialog alive.
  std::weak_ptr<DeviceModelAlertView> weak =
      std::static_pointer_cast<DeviceModelAlertView>(shared_from_this());
  closeButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->closeBtnAction();
      },
      "closeBtnAction:");
  config.position = platform::ui::MessagePosition::center;
  config.duration = std::nullopt;
  config.dimBackground = true;
  config.dimTapHides = false;
  config.tapToHide = false;
}

void DeviceModelAlertView::configure(const std::string& localName,
                                     int64_t userNumber,
                                     DeviceReadingKind readingKind,
                                     const std::optional<platform::graphics::Image>& modelImage,
                                     const std::string& deviceKind) {
  auto& registry = ConnectedDeviceManager::shared();
  auto model = registry.pairDeviceModel(localName);
  // A model without a catalogue entry counts as single-user, which hides the user line whatever
  // number is passed.
  const bool multiUser = model && model->noOfUsers > 1;
  // Hidden first, because the line is shown again only if the model code, the database and the
  // device are all found and more than one device is active.
  displayNameLabel->setHidden(true);
  if (auto modelName = registry.deviceModelName(localName)) {
    if (deviceKind == "bp")
      modelNameLabel->setText(Utilities::formatted(dma::text("device_dialog_model_label"),
                                                   {nameInSentence(*modelName)}));
    else if (deviceKind == "weight")
      modelNameLabel->setText(
          Utilities::formatted(dma::text("device_model_icon_label"),
                               {dma::text("device_connected_weight_scale_title"), *modelName}));
    if (auto code = registry.modelCode(ConnectedDevice::lowercasedLocalName(localName))) {
      // Both the result of opening and the handle inside it are tested before the double
      // dereference below.
      if (auto database = platform::db::Database::open(); database && *database) {
        // With a single active device of this model code the model name already identifies it; two
        // or more need the device's own name as well.
        if (ConnectedDevice::activeDevices(*code, **database).size() > 1) {
          if (auto device = ConnectedDevice::activeDevice(localName, false, **database)) {
            displayNameLabel->setText(dma::text("def_name") + ": " + device->displayName());
            displayNameLabel->setHidden(false);
          }
        }
      }
    }
  } else {
    modelNameLabel->setHidden(true);
  }
  // User numbers count from 1 here: 0 or a negative number hides the line even on a multi-user
  // model.
  if (multiUser && userNumber > 0) {
    userLabel->setText(dma::text("connected_devices_user_number") + ": " +
                       registry.userNumberText(localName, userNumber));
    userLabel->setHidden(false);
  } else {
    userLabel->setHidden(true);
  }
  switch (readingKind) {
    case DeviceReadingKind::quorel:
      readingLabel->setText(dma::text("def_quorel"));
      break;
    case DeviceReadingKind::nocturnal:
      readingLabel->setText(dma::text("def_nocturnal_reading"));
      break;
    case DeviceReadingKind::afib:
      readingLabel->setText(dma::text("def_afib_mode"));
      break;
    // No text is set for this kind; the row is hidden just after the switch.
    case DeviceReadingKind::none:
      break;
  }
  readingLabel->setHidden(readingKind == DeviceReadingKind::none);
  if (modelImage) {
    modelImageView->setImage(modelImage);
    modelImageView->setHidden(false);
    modelView->isAccessibilityElement = false;
    modelViewIsAccessibilityModal = true;
    // The button's title is only a cross sign, so it gets a spoken text.
    closeButton->accessibilityLabel = dma::text("def_close_button");
    // The close button comes first, ahead of the rows in their visual order. The list holds weak
    // pointers and does not keep the views alive.
    accessibilityElements = {closeButton,      modelImageView, modelNameLabel,
                             displayNameLabel, userLabel,      readingLabel};
  } else {
    modelImageView->setHidden(true);
  }
  // Texts and hidden flags decide the row heights, so the layout runs now and the frame has its
  // final size when configure() returns.
  setNeedsLayout();
  layoutIfNeeded();
}

void DeviceModelAlertView::layoutSubviews() {
  MessageView::layoutSubviews();
  // 300 - 2 * 20 leaves 260 for each row.
  const double width = dma::kDialogWidth - 2 * dma::kDialogMargin;
  // Rows start at 44, the lower edge of the close button (4 + 40).
  double y = 44;
  for (const auto& row : std::vector<std::shared_ptr<platform::ui::View>>{
           modelImageView, modelNameLabel, displayNameLabel, userLabel, readingLabel}) {
    if (row->isHidden())
      continue;
    // The 1000 is only a generous height limit for measuring text; the picture skips measuring and
    // takes its fixed height.
    const double height =
        row == modelImageView ? dma::kDialogImageHeight : row->sizeThatFits({width, 1000}).height;
    row->setFrame(platform::ui::Rect(dma::kDialogMargin, y, width, height));
    y += height + 10;
  }
  // Each row added a gap of 10 after itself, so the last gap is swapped for the bottom margin. A
  // picture and one 22-high label give y = 44 + 120 + 32 = 196 and a height of 206.
  const double height = y + dma::kDialogMargin - 10;
  closeButton->setFrame(mirroredForLayoutDirection(
      platform::ui::Rect(dma::kDialogWidth - 44, 4, 40, 40), dma::kDialogWidth));
  modelView->setFrame(platform::ui::Rect(0, 0, dma::kDialogWidth, height));
  // Only the size changes; the origin stays where the presenting side put it.
  auto f = frame();
  f.size = {dma::kDialogWidth, height};
  setFrame(f);
}

void DeviceModelAlertView::assignWindowLevel() {
  if (auto* holder = window())
    holder->setWindowLevel(platform::ui::WindowLevel::alert + 1.2);
}

void DeviceModelAlertView::closeBtnAction() {
  platform::ui::MessagePresenter::shared().hide();
  // The callback is optional, and calling an empty std::function would throw.
  if (dismissButtonAction)
    dismissButtonAction();
}

}  // namespace vantaline
