// ReadBeforeUseViewController: the read-before-use consent of the pulse-wave pairing flow, a title
// and a scrolling body ("[...]" passages bold, an empty line between paragraphs), closed with the
// close or the cross button. A plain screen (no analytics, no navigation bar): the pairing flow
// presents it over the full screen from the "Pairing" storyboard. The text box grows with its
// content up to 200 points less than the screen's height and scrolls beyond that.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "platform/ui/ViewController.h"

namespace vantaline {

class ReadBeforeUseViewController : public platform::ui::ViewController {
 public:
  static constexpr double reservedHeight = 200;

  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> detailLabel;
  std::shared_ptr<platform::ui::Button> closeButton;
  std::shared_ptr<platform::ui::Button> crossButton;
  std::shared_ptr<platform::ui::ScrollView> scrollView;
  std::shared_ptr<platform::ui::StackView> stackView;
  // The white card the title, the text and the buttons stand on.
  std::shared_ptr<platform::ui::View> cardView;
  double scrollViewHeightConstraint = 0;

  // The consent text as the HTML document the label reads.
  static std::string consentDocument(const std::string& localizedText);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void closeButtonEvent();
  void crossButtonEvent();
  void configureContent();
  void updateScrollViewHeight();

 private:
  void layoutContent();
};

void registerReadBeforeUseClasses();

}  // namespace vantaline
