// The platform's view and screen classes, declared for headers that name them only by pointer or
// reference; a source that uses one includes its own header.
#pragma once

namespace platform::ui {
class ActivityIndicatorView;
class BarButtonItem;
class Button;
class ClassRegistry;
class CollectionView;
class Control;
class DatePicker;
class GestureRecognizer;
class ImagePickerController;
class ImageView;
class Label;
class LayoutConstraint;
class MessageView;
class NavigationController;
class PickerView;
class ProgressView;
class RefreshControl;
class ScrollView;
class StackView;
class Switch;
class TableView;
class TableViewCell;
class TapGestureRecognizer;
class TextField;
class View;
class ViewController;
class Window;
class WindowScene;
}  // namespace platform::ui
