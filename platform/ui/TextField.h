// TextField: one line of editable text with a placeholder, keyboard type, secure entry, an
// optional input view (a picker instead of the keyboard) and a delegate that decides whether
// editing may begin or end, whether each change may happen and what the return key does.
// Typing goes through replaceCharacters(): the delegate sees every change before it happens, a
// refused change leaves the text as it was, and an accepted one sends editingChanged. The
// selection (a caret when empty) goes to the end when code sets the text and after the inserted
// text when a person's change is made; a person types and pastes over it. A field that edits with
// the keyboard (no input view) posts the keyboard's will-show and will-hide notifications
// (Keyboard.h) as it becomes and stops being the first responder.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Control.h"

namespace platform::ui {

class TextField;

class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
  virtual void textFieldDidBeginEditing(TextField&) {}
  virtual bool textFieldShouldEndEditing(TextField&) { return true; }
  virtual void textFieldDidEndEditing(TextField&) {}
  // `range` is in UTF-8 bytes of the current text.
  virtual bool textFieldShouldChangeCharactersIn(TextField&, TextRange, const std::string&) {
    return true;
  }
  virtual bool textFieldShouldReturn(TextField&) { return true; }
  virtual bool textFieldShouldClear(TextField&) { return true; }
};

// When an accessory of the field (its clear button) shows, as the platform numbers them.
enum class TextFieldViewMode { never = 0, whileEditing = 1, unlessEditing = 2, always = 3 };

enum class TextAutocorrectionType { default_ = 0, no = 1, yes = 2 };

// The frame the field draws itself, as the platform numbers them.
enum class TextBorderStyle { none = 0, line = 1, bezel = 2, roundedRect = 3 };

class TextField : public Control {
 public:
  // Inside a field that shows a frame (a border style, or a border on its layer) the text (or
  // placeholder) stands this far from the frame at each side, as the values of the app's framed
  // choice boxes do; a filled background is such a frame. A field without a frame draws its text
  // from its edges, in line with a label above it. A left or right view takes the room at its
  // side instead, the left one at the leading side (the right in a right-to-left field).
  static constexpr double framedTextInset = 12;

  TextField();
  explicit TextField(Rect frame);

  const std::string& text() const { return text_; }
  // Sets the text directly (no delegate call, no event), as code does.
  void setText(std::string text);
  // In UTF-8 bytes of the text; kept inside the text.
  TextRange selectedRange() const { return selection_; }
  void setSelectedRange(TextRange range);
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string p) {
    placeholder_ = std::move(p);
    setNeedsDisplayIfRetained();
  }
  std::optional<AttributedString> attributedPlaceholder;

  const Font& font() const { return font_; }
  void setFont(Font f) {
    font_ = std::move(f);
    setNeedsDisplayIfRetained();
  }
  Color textColor = Color::black();
  TextAlignment textAlignment = TextAlignment::natural;
  KeyboardType keyboardType = KeyboardType::default_;
  ReturnKeyType returnKeyType = ReturnKeyType::default_;
  bool isSecureTextEntry = false;
  TextAutocorrectionType autocorrectionType = TextAutocorrectionType::default_;
  TextBorderStyle borderStyle = TextBorderStyle::none;
  // The kind of content the keyboard may suggest ("one-time-code", ...); empty: none.
  std::string textContentType;
  std::shared_ptr<View> inputView;
  std::shared_ptr<View> inputAccessoryView;
  std::shared_ptr<View> leftView;
  std::shared_ptr<View> rightView;

  void setDelegate(std::weak_ptr<TextFieldDelegate> d) { delegate_ = std::move(d); }
  std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }

  bool isEditing() const { return editing_; }
  bool canBecomeFirstResponder() const override { return isEnabled(); }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;

  // A person's edit: asks the delegate, then changes the text and sends editingChanged. False
  // when the delegate refused (or the range is outside the text).
  bool replaceCharacters(TextRange range, const std::string& replacement);
  // The return key: asks the delegate, then sends editingDidEndOnExit.
  void pressReturn();
  // When the clear button shows; pressClearButton() is a person's tap on it: asks the delegate,
  // then empties the text and sends editingChanged. False when it is not shown (never, or
  // editing is not in the state its mode asks for) or the delegate refused.
  TextFieldViewMode clearButtonMode = TextFieldViewMode::never;
  bool pressClearButton();

  // Where the text or the placeholder is drawn: the bounds less the room of the left and right
  // views, or of the frame's insets where there is no view at that side.
  Rect textRect() const;

  Size intrinsicContentSize() const override;
  void draw(graphics::GraphicsContext& context, const Rect& rect) override;

 private:
  std::string text_;
  TextRange selection_;
  std::string placeholder_;
  Font font_;
  std::weak_ptr<TextFieldDelegate> delegate_;
  bool editing_ = false;
};

}  // namespace platform::ui
