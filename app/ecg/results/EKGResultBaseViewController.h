// EKGResultBaseViewController: the base of the ECG result screens. It holds the recording's view
// model, puts the maker's logo into the navigation bar, and 0.2 s after loading asks whether the
// signed-in user made the recording; each answer is stored on the recording at once.
#pragma once

#include <functional>
#include <memory>

#include "ecg/recording/EKGRecordingViewModel.h"
#include "ecg/symptoms/EKGRecordingAssociatesTypes.h"
#include "screen/EKGBaseViewController.h"
#include "ui/CustomAlertView.h"

namespace vantaline {

class EKGResultBaseViewController : public EKGBaseViewController,
                                    public CustomAlertViewActionDelegate {
 public:
  std::shared_ptr<EKGRecordingViewModel> viewModel;

  void viewDidLoad() override;
  // The guest-user dialog.
  void confirmUserPrompt();
  void showNavigationLogo();

  // The subclasses answer the dialog.
  void positiveButtonActionInView(CustomAlertView&) override {}
  void destructiveButtonActionInView(CustomAlertView&) override {}

  // The dialog last shown, while it is shown, for its owner and for tests.
  std::shared_ptr<CustomAlertView> guestUserAlert() const { return guestUserAlert_.lock(); }

  // Changes the stored recording of the view model's record in one write: the change, then
  // syncTimestamp 0 and updatedTimestamp now; the view model's copy follows. The stored record's
  // other fields (voice note, metaData, ...) stay as stored. False without a record, when none
  // is stored, or when the database cannot be opened or written (logged).
  bool changeStoredRecord(const std::function<void(EKGRecord&)>& change);
  // The guest answer, stored even when it equals the stored value.
  bool storeGuestUser(bool guest);

 protected:
  // What both result screens do alike.
  static void trackAction(const std::string& action, const char* screen);
  // The analytics action of a menu option.
  static const char* menuAction(EKGRecordingAssociatesTypes option);
  // The algorithm findings, pushed on the navigation controller.
  void showAlgorithmInfo();
  // The kit's trace view has inverted and redrawn the trace: the recording's evaluation takes the
  // opposite flag, stored at once, with its analytics action. Nothing without an evaluation.
  void storeInvertedTrace();
  // The option editor of the kind for the recording, in its own flow presented full screen.
  void openOptionEditor(EKGRecordingAssociatesTypes option, const std::string& recordUUID);
  // Opens the recording's learn-more link, when there is one.
  void openLearnMoreLink();

 private:
  // The overlay keeps the dialog while it is shown; the dialog keeps this screen as its delegate.
  std::weak_ptr<CustomAlertView> guestUserAlert_;
};

}  // namespace vantaline
