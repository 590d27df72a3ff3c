// KVQEcgPreviewViewController: a ready-made screen previewing one recording: an optional header
// from the delegate, the kit's result view of the recording (trace, determination, description,
// the delegate's footer) and the kit's logo as title. The user can invert the trace, read about
// the determination on the web and open the explanation of all determinations. Done and Cancel
// buttons, custom bar items and views come from the delegate, which also learns when the
// record's inversion changes (and at load when the record was already inverted). The screen
// works on its own copy of the record. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "../interface/KVQEcgRecord.h"
#include "../ui/KVQNavigation.h"
#include "RecordingResultView.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ViewController.h"

namespace ritmova {

class KVQEcgPreviewViewController;

// Every method is optional: a delegate that does not implement a question answers nullopt.
class KVQEcgPreviewDelegate {
 public:
  using Screen = KVQEcgPreviewViewController;
  using Item = std::shared_ptr<platform::ui::BarButtonItem>;
  virtual ~KVQEcgPreviewDelegate() = default;
  virtual std::optional<bool> supportLandscapeModeForEcgPreviewViewController(Screen&) {
    return std::nullopt;
  }
  virtual std::shared_ptr<platform::ui::View> headerViewForEcgPreviewViewController(Screen&) {
    return nullptr;
  }
  virtual std::shared_ptr<platform::ui::View> footerViewForEcgPreviewViewController(Screen&) {
    return nullptr;
  }
  virtual std::optional<Item> rightItemViewForEcgPreviewViewController(Screen&) {
    return std::nullopt;
  }
  virtual std::optional<Item> leftItemViewForEcgPreviewViewController(Screen&) {
    return std::nullopt;
  }
  virtual std::optional<bool> showDoneButtonInEcgPreviewViewController(Screen&) {
    return std::nullopt;
  }
  virtual std::optional<bool> showCancelButtonInEcgPreviewViewController(Screen&) {
    return std::nullopt;
  }
  virtual void ecgPreviewViewControllerDidFinishWithRecord(Screen&,
                                                           const std::shared_ptr<KVQEcgRecord>&) {}
  virtual void ecgPreviewViewControllerDidCancelWithRecord(Screen&,
                                                           const std::shared_ptr<KVQEcgRecord>&) {}
  virtual void ecgPreviewViewControllerDidInvertRecord(Screen&,
                                                       const std::shared_ptr<KVQEcgRecord>&) {}
};

class KVQEcgPreviewViewController : public platform::ui::ViewController,
                                    public ZQEcgRecordingResultViewDelegate {
 public:
  // initWithRecord:; nullptr (after an assertion report) for no record.
  static std::shared_ptr<KVQEcgPreviewViewController> create(
      const std::shared_ptr<KVQEcgRecord>& record);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  platform::ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() override;
  platform::ui::InterfaceOrientationMask supportedInterfaceOrientations() override;

  bool showDoneButton();
  bool showCancelButton();
  void doneButtonPressed();
  void cancelButtonPressed();
  std::shared_ptr<platform::ui::View> getHeaderView();
  std::shared_ptr<platform::ui::View> getFooterView();
  void setupHeaderView();
  void setupEcgView();
  static std::optional<std::string> learnMoreURLForDetermination(const std::string& determination);

  // From the result view.
  std::shared_ptr<platform::ui::View> footerForRecordingResultView(RecordingResultView&) override;
  void recordingResultViewDidPressInvertEcgButton() override;
  void recordingResultViewDidPressAlgorithmInfoButton() override;
  void recordingResultViewDidPressLearnAboutDetermination(
      const std::string& determination) override;

  std::shared_ptr<KVQEcgRecord> record() const { return record_; }
  void setRecord(const std::shared_ptr<KVQEcgRecord>& r) { record_ = r ? r->copy() : nullptr; }
  std::weak_ptr<KVQEcgPreviewDelegate> delegate;
  std::shared_ptr<RecordingResultView> recordingResultView;
  std::shared_ptr<platform::ui::View> headerView;
  std::optional<std::string> algorithmDetermination;
  std::string recordingSource;
  bool supportsLandscape = false;
  bool saveRecordingEnabled = true;
  bool initialViewDidAppear = true;

 private:
  KVQEcgPreviewViewController() = default;
  std::shared_ptr<KVQEcgRecord> record_;
};

}  // namespace ritmova
