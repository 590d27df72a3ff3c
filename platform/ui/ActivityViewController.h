// ActivityViewController: the share sheet. Nothing is shared: it keeps the items it was given
// (texts and file addresses), the values set on it by key ("Subject"), the activities left out
// and where it is anchored as a popover, and a test plays the person's choice with finish(),
// which takes the sheet down and then calls the completion once.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AlertController.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

// Activity types a sheet can offer or leave out.
namespace ActivityType {
inline constexpr const char* addToReadingList = "addToReadingList";
inline constexpr const char* mail = "mail";
inline constexpr const char* message = "message";
inline constexpr const char* airDrop = "airDrop";
inline constexpr const char* print = "print";
inline constexpr const char* saveToFiles = "saveToFiles";
}  // namespace ActivityType

// One shared item: a text, or the address of a file ("file:///...").
struct ActivityItem {
  enum class Kind { text, url };
  Kind kind = Kind::text;
  std::string value;
  static ActivityItem text(std::string t) { return {Kind::text, std::move(t)}; }
  static ActivityItem url(std::string u) { return {Kind::url, std::move(u)}; }
  friend bool operator==(const ActivityItem&, const ActivityItem&) = default;
};

class ActivityViewController : public ViewController {
 public:
  ActivityViewController(std::vector<ActivityItem> activityItems,
                         std::vector<std::string> applicationActivities = {});

  const std::vector<ActivityItem>& activityItems() const { return items_; }
  const std::vector<std::string>& applicationActivities() const { return activities_; }
  std::vector<std::string> excludedActivityTypes;

  // Values the sheet reads by key (the mail subject under "Subject").
  void setValue(std::string value, const std::string& key) { values_[key] = std::move(value); }
  std::optional<std::string> valueForKey(const std::string& key) const;

  // Called once when the sheet finishes: the chosen activity (none when cancelled), and whether it
  // completed.
  using Completion = std::function<void(std::optional<std::string> activityType, bool completed)>;
  Completion completionWithItemsHandler;

  // Where the sheet points when shown as a popover (on a tablet): a rectangle in the source
  // view's coordinates and the directions its arrow may take (0: no arrow).
  struct PopoverAnchor {
    std::weak_ptr<View> sourceView;
    Rect sourceRect;
    unsigned permittedArrowDirections = PopoverArrowDirection::any;
  };
  std::optional<PopoverAnchor> popoverAnchor;

  // The person's choice: the sheet goes down, then the completion runs (once per sheet).
  void finish(std::optional<std::string> activityType, bool completed);
  bool isFinished() const { return finished_; }

  void loadView() override;

 private:
  std::vector<ActivityItem> items_;
  std::vector<std::string> activities_;
  std::map<std::string, std::string> values_;
  bool finished_ = false;
};

}  // namespace platform::ui
