/*
 * Loads the irregular-heartbeat pop-up from its nib, fills it with the caller's texts and image,
 * and turns its three button actions into two outcomes. create() sets the frame and runs setup(),
 * which throws if an outlet is missing, so configure() can use the outlets unchecked. The positive
 * button leads to goToSivaro(); the negative and the close button share skip().
 */
#include "vitals/bloodpressure/afib/IrregularHeartbeatDetectedAlertView.h"

#include <stdexcept>

#include "platform/dispatch/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/ViewExtensions.h"
#include "ui/WhileAlive.h"

namespace vantaline {

IrregularHeartbeatDetectedAlertView::IrregularHeartbeatDetectedAlertView() {
  declareOutlet("titleMessageLabel", titleMessageLabel);
  declareOutlet("topMessageLabel", topMessageLabel);
  declareOutlet("topImageView", topImageView);
  declareOutlet("positiveButton", positiveButton);
  declareOutlet("negativeButton", negativeButton);
  declareAction("positiveButtonAction:", [this](platform::Object*) { goToSivaro(); });
  declareAction("negativeButtonAction:", [this](platform::Object*) { skip(); });
  declareAction("closeButtonAction:", [this](platform::Object*) { skip(); });
}

std::shared_ptr<IrregularHeartbeatDetectedAlertView> IrregularHeartbeatDetectedAlertView::create() {
  auto view = std::make_shared<IrregularHeartbeatDetectedAlertView>();
  view->setFrame({0, 0, 320, 440});
  view->setup();
  return view;
}

void IrregularHeartbeatDetectedAlertView::setup() {
  auto content = loadViewFromNib(*this, "IrregularHeartbeatDetectedAlertView");
  if (!content || !titleMessageLabel || !topMessageLabel || !topImageView || !positiveButton ||
      !negativeButton)
    throw std::logic_error("IrregularHeartbeatDetectedAlertView: the nib lacks an outlet");
  content->setFrame(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  popupConfig = modalPopupConfig();
}

void IrregularHeartbeatDetectedAlertView::configure(
    const std::optional<std::string>& title,
    const std::optional<std::string>& message,
    const std::optional<platform::graphics::Image>& image,
    const std::string& positiveTitle,
    const std::string& negativeTitle) {
  // A missing text is written as an empty one, so a second configure() does not leave the earlier
  // title or message standing.
  titleMessageLabel->setText(title.value_or(""));
  topMessageLabel->setText(message.value_or(""));
  topImageView->setImage(image);
  positiveButton->setTitle(positiveTitle);
  negativeButton->setTitle(negativeTitle);
}

void IrregularHeartbeatDetectedAlertView::goToSivaro() {
  // Hidden before the request, so the pop-up does not stay up while the answer is awaited, and it
  // goes even without a delegate.
  platform::ui::MessagePresenter::shared().hide();
  if (!delegate)
    return;
  // The completion is built on a weak pointer, so a request still under way does not itself keep
  // the delegate alive.
  std::weak_ptr<IrregularHeartbeatDetectedAlertViewActionDelegate> weak = delegate;
  delegate->requestSivaroSession(
      callWhileAlive(weak, &IrregularHeartbeatDetectedAlertViewActionDelegate::openSivaro));
}

void IrregularHeartbeatDetectedAlertView::skip() {
  // Only this path stores the time; going to the partner app leaves the last skip time as it was.
  if (delegate)
    platform::UserDefaults::standard()->setObject(platform::Value(platform::Clock::now()),
                                                  lastSkipTimeKey);
  platform::ui::MessagePresenter::shared().hide();
}

}  // namespace vantaline
