// AfibLearnMoreViewController: the web page that explains atrial fibrillation (storyboard
// "HeartEducation"). Every appearance starts over: the page view returns to the first page of its
// history and loads the region's learn-more address afresh, or shows the offline alert when the
// network is unreachable. Tapped links open in the same page view; Back walks the pages back to
// the learn-more page before it leaves the screen. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "screen/BaseViewController.h"
#include "ui/CustomWebView.h"
#include "vitals/bloodpressure/afib/AfibLearnMoreViewModel.h"

namespace vantaline {

class AfibLearnMoreViewController : public BaseViewController, public CustomWebViewDelegate {
 public:
  std::shared_ptr<CustomWebView> afibLearnMoreWebView;
  AfibLearnMoreViewModel viewModel;
  // The learn-more address last loaded as the main page.
  std::optional<std::string> mainURL;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void backAction() override;

  void didStartLoadWithWebView(CustomWebView&) override {}
  void didFinishLoadWithWebView(CustomWebView&) override {}
  void didFailWithErrorWithError(const platform::Error&, CustomWebView&) override {}
  void didClickOnUrl(const std::optional<std::string>& url) override { openLink(url); }

  void loadLearnMorePage();
  void loadMainPage(const std::string& url);
  void openLink(const std::optional<std::string>& url);

 private:
  void showOfflineAlert();
};

}  // namespace vantaline
