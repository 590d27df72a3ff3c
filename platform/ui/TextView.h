// TextView: scrollable, possibly editable text with links. A link is a range of the text with an
// address; a person's tap on a point of the text finds the character under it (the attributed
// text's own lookup, with the layout that draws it) and, when that character is in a link, asks the
// delegate whether to open it. Editing goes through the delegate's should-change, as in TextField.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"

namespace platform::ui {

class TextView;

class TextViewDelegate {
 public:
  virtual ~TextViewDelegate() = default;
  // False keeps the link from opening (the screen handled it).
  virtual bool shouldInteractWithURL(TextView&, const std::string& /*url*/, TextRange) {
    return true;
  }
  virtual bool shouldChangeTextIn(TextView&, TextRange, const std::string&) { return true; }
  virtual void textViewDidChange(TextView&) {}
  // The view became the first responder (it was not editing before).
  virtual void textViewDidBeginEditing(TextView&) {}
};

class TextView : public ScrollView {
 public:
  struct Link {
    TextRange range;  // UTF-8 bytes
    std::string url;
  };

  TextView();
  explicit TextView(Rect frame);

  const std::string& text() const { return text_; }
  void setText(std::string text);
  // The attributed text when one was set, else the text in the view's font and colour.
  AttributedString attributedText() const;
  void setAttributedText(std::optional<AttributedString> text);
  const Font& font() const { return font_; }
  void setFont(Font f) { font_ = std::move(f); }
  Color textColor = Color::black();
  TextAlignment textAlignment = TextAlignment::natural;
  EdgeInsets textContainerInset{8, 0, 8, 0};
  // The room at each side of a line inside the text container.
  double lineFragmentPadding = 5;
  bool isEditable = true;
  bool isSelectable = true;

  void addLink(TextRange range, std::string url);
  const std::vector<Link>& links() const { return links_; }
  void setDelegate(std::weak_ptr<TextViewDelegate> d) { delegate_ = std::move(d); }

  // The byte offset of the character drawn at `point` (view coordinates), or nullopt when the
  // point is outside the text.
  std::optional<size_t> characterIndexAt(Point point) const;
  // Where the character at `index` is drawn (its box's centre), for tests that tap on words.
  std::optional<Point> pointOfCharacter(size_t index) const;
  // A person's tap at `point`: the link under it, if any, goes to the delegate; answers the
  // address that was opened (recorded in openedURLs), or nullopt.
  std::optional<std::string> tapAt(Point point);
  const std::vector<std::string>& openedURLs() const { return opened_; }

  bool canBecomeFirstResponder() const override { return isEditable; }
  // Editing with the keyboard: posts its will-show and will-hide (Keyboard.h).
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  bool replaceCharacters(TextRange range, const std::string& replacement);

  void draw(graphics::GraphicsContext& context, const Rect& rect) override;

 private:
  Rect textRect() const;

  std::string text_;
  std::optional<AttributedString> attributed_;
  Font font_;
  std::vector<Link> links_;
  std::weak_ptr<TextViewDelegate> delegate_;
  std::vector<std::string> opened_;
};

}  // namespace platform::ui
