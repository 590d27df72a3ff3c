// KVQAlgorithmDeterminationsViewController: the screen that explains every determination of the
// analysis: a title, one finding per determination ("'Normal': Indicates ..."), and the
// disclaimer, which sits at the bottom edge when the content is shorter than the screen. Only
// the words "Learn how to record a good quality EKG." are a link; it opens the kit's clean-signal
// help page in the in-app browser. Landscape only when the presenter supports it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

namespace ritmova {

class KVQAlgorithmDeterminationsView : public platform::ui::View,
                                       public platform::ui::TextViewDelegate {
 public:
  static std::shared_ptr<KVQAlgorithmDeterminationsView> create();
  static std::shared_ptr<platform::ui::TextView> algorithmLabelWithTitle(
      const std::string& title,
      const std::string& description);
  bool shouldInteractWithURL(platform::ui::TextView&,
                             const std::string& url,
                             platform::ui::TextRange) override;
  void layoutSubviews() override;

  std::shared_ptr<platform::ui::ScrollView> scrollView;
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::TextView> normalLabel, bradyLabel, tachyLabel, afibLabel,
      unclassifiedLabel, unreadableLabel, tooShortLabel, noAnalysisLabel;
  // The eight findings above, in display order.
  std::vector<std::shared_ptr<platform::ui::TextView>> findingLabels;
  std::shared_ptr<platform::ui::Label> disclaimerLabel;
  // The look of a link: teal in the body font; while pressed, teal darkened by a fifth.
  static platform::graphics::TextAttributes linkAttributes();
  static platform::graphics::TextAttributes activeLinkAttributes();

 private:
  KVQAlgorithmDeterminationsView() = default;
};

class KVQAlgorithmDeterminationsViewController : public platform::ui::ViewController {
 public:
  explicit KVQAlgorithmDeterminationsViewController(bool supportsLandscape)
      : supportsLandscape_(supportsLandscape) {}
  void loadView() override;
  void viewWillAppear(bool animated) override;
  platform::ui::InterfaceOrientationMask supportedInterfaceOrientations() override;
  platform::ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() override;
  bool supportsLandscape() const { return supportsLandscape_; }
  const std::shared_ptr<KVQAlgorithmDeterminationsView>& determinationsView() const {
    return view_;
  }

 private:
  bool supportsLandscape_ = false;
  std::shared_ptr<KVQAlgorithmDeterminationsView> view_;
};

}  // namespace ritmova
