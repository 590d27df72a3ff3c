// InsightCollectionViewCell: one page of the insights screen: the card's icon and its message as
// HTML in a web view (white Lato-Bold 15 on the page's own background). Each configure(with:)
// makes a fresh web view; prepareForReuse() takes the previous one out, so a reused card never
// shows two pages. The message's own markup renders; the profile name that replaces
// "%username%" is escaped, so a name is always shown as text. A tapped link never opens inside
// the card: its address (none for a link without one) goes to openInsights, whose owner decides.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "insights/InsightsViewModel.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/WebView.h"

namespace platform::ui {
class ImageView;
}

namespace vantaline {

class InsightCollectionViewCell : public platform::ui::CollectionViewCell,
                                  public platform::ui::WebViewNavigationDelegate {
 public:
  // The page template: the font's name three times, its size ("%f"), then the text.
  static const std::string& htmlTemplate();
  // The message with the signed-in user's distance words, name and time-of-day greeting.
  static std::string personalizedText(const std::string& message);

  InsightCollectionViewCell();

  std::shared_ptr<platform::ui::ImageView> insightIconImageView;
  std::shared_ptr<platform::ui::View> insightsDetailWebContainerView;
  std::shared_ptr<platform::ui::WebView> insightDetails;
  std::optional<InsightCellViewModel> cellModel;
  std::function<void(const std::optional<std::string>&)> openInsights;

  void configure(const InsightCellViewModel& model);
  void prepareForReuse() override;
  void layoutSubviews() override;

  bool decidePolicyForNavigation(platform::ui::WebView& webView,
                                 const std::string& url,
                                 platform::ui::NavigationType type) override;
  void didFinishNavigation(platform::ui::WebView& webView) override;

 private:
  void setUpWebView();
};

}  // namespace vantaline
