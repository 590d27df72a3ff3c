/*
 * Finds picture names in C++ text by scanning characters, without a real parser, and in resource
 * trees by walking their keys. collectImageReferences visits the folders and feeds each file to
 * the code scanner or to the resource walker; both append to a flat list in which duplicates stay.
 * The code scanner first blanks the comments, then cuts out the text of arguments and assignments,
 * and addNames decides whether that text yields plain names or one pattern. The small scanners all
 * step over literals through literalEnd, so that brackets, commas and semicolons inside quotes do
 * not count.
 */
#include "ImageReferences.h"

#include <cctype>
#include <string_view>

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"

namespace vantaline::images {

// A key has to equal what withoutBlanks makes of the argument, quotes included. If the expression
// in the code is reworded, its key here must change with it.
const std::map<std::string, std::vector<std::string>> kImagePatterns{
    // The ECG kit's own pictures, looked up inside its bundle (kvq_imageNamed).
    {"\"RitmovaKitAssets.bundle/\"+name",
     {"RitmovaKitAssets.bundle/Back_blue", "RitmovaKitAssets.bundle/Back_green",
      "RitmovaKitAssets.bundle/Back_white", "RitmovaKitAssets.bundle/Close_blue",
      "RitmovaKitAssets.bundle/Close_green", "RitmovaKitAssets.bundle/Close_white",
      "RitmovaKitAssets.bundle/Dropdown", "RitmovaKitAssets.bundle/collapse_teal"}},
};

namespace {

// A letter, then letters, digits and "_@.-", in parts joined by single slashes.
bool isPictureName(const std::string& text) {
  // The first character must be a letter, which also refuses the empty text. The cast is needed
  // because isalpha is undefined for negative char values.
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0])) || text.back() == '/')
    return false;
  for (size_t i = 1; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // A slash passes only if the character before it is not one: "kit.bundle/Back@2x" is accepted,
    // "kit//Back" is not. Blanks and '%' fail, which keeps sentences and format strings out.
    bool allowed = std::isalnum(c) || c == '_' || c == '@' || c == '.' || c == '-' ||
                   (c == '/' && text[i - 1] != '/');
    if (!allowed)
      return false;
  }
  return true;
}

// The source with comments blanked out; string and character literals kept.
std::string withoutComments(std::string_view source) {
  // Blanking in place keeps the length and the line breaks, so words on either side of a comment
  // do not run together.
  std::string out(source);
  for (size_t i = 0; i < out.size(); ++i) {
    char c = out[i];
    // Literals are stepped over so that a "//" inside quotes does not start a comment. A backslash
    // skips the next character, so an escaped quote does not end the literal.
    if (c == '"' || c == '\'') {
      for (++i; i < out.size() && out[i] != c; ++i)
        if (out[i] == '\\')
          ++i;
    } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '/') {
      for (; i < out.size() && out[i] != '\n'; ++i)
        out[i] = ' ';
    } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '*') {
      // A block comment that is never closed runs to the end of the text.
      size_t end = out.find("*/", i + 2);
      end = end == std::string::npos ? out.size() : end + 2;
      for (; i < end; ++i)
        if (out[i] != '\n')
          out[i] = ' ';
      // i stands one past the comment and the outer loop adds one more; without this step back, a
      // quote directly after the comment would be missed.
      --i;
    }
  }
  return out;
}

// The end of the literal that starts at open (the index of its closing quote).
size_t literalEnd(const std::string& text, size_t open) {
  // An unclosed literal gives an index at or past the end of the text, which ends the callers'
  // loops.
  size_t i = open + 1;
  for (; i < text.size() && text[i] != text[open]; ++i)
    if (text[i] == '\\')
      ++i;
  return i;
}

// The text of the argument at index of the call whose parenthesis opens at open.
std::string argumentText(const std::string& text, size_t open, int index) {
  // Depth becomes 1 at the opening parenthesis, and only commas at that depth part the arguments.
  // In (f(a, b), c) the argument at index 1 is " c", blank included, because the comma inside f
  // lies at depth 2. The result is empty if there are too few arguments or the call never closes.
  int depth = 0, argument = 0;
  size_t start = open + 1;
  for (size_t i = open; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"' || c == '\'') {
      i = literalEnd(text, i);
    } else if (c == '(' || c == '{' || c == '[') {
      ++depth;
    } else if (c == ')' || c == '}' || c == ']') {
      if (--depth == 0)
        return argument == index ? text.substr(start, i - start) : std::string();
    } else if (c == ',' && depth == 1) {
      if (argument == index)
        return text.substr(start, i - start);
      ++argument;
      start = i + 1;
    }
  }
  return {};
}

// The texts come without their quotes, with escapes left as they are written.
std::vector<std::string> literalsIn(const std::string& text) {
  std::vector<std::string> found;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '"') {
      size_t end = literalEnd(text, i);
      found.push_back(text.substr(i + 1, end - i - 1));
      i = end;
    }
  return found;
}

// Line breaks and spacing in the source must not change a pattern's key; blanks inside literals go
// as well.
std::string withoutBlanks(const std::string& text) {
  std::string out;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c)))
      out += c;
  return out;
}

// The expression on ? "A" : "B" gives two names, and "KV" + model + "Device" gives one pattern. A
// lone variable has no literal and gives nothing.
void addNames(const std::string& expression,
              const std::string& where,
              std::vector<ImageReference>& found) {
  auto literals = literalsIn(expression);
  // A literal joined to something else builds the name at run time.
  bool built = false;
  // Only a plus sign outside quotes counts, so the literal "a+b" is not taken for a joined name.
  for (size_t i = 0; i < expression.size(); ++i)
    if (expression[i] == '"')
      i = literalEnd(expression, i);
    else if (expression[i] == '+')
      built = true;
  if (built && !literals.empty()) {
    found.push_back({withoutBlanks(expression), where, true});
    return;
  }
  for (const auto& literal : literals)
    if (isPictureName(literal))
      found.push_back({literal, where, false});
}

bool isPictureKey(const std::string& key) {
  if (key == "image" || key == "icon")
    return true;
  // The character before the ending must be lower case, so "menuImage" counts and "Image" alone
  // does not. "ImageSelected" needs its own place because such a key does not end in "Image".
  for (std::string_view ending : {"Image", "ImageSelected", "Icon"})
    if (key.size() > ending.size() && key.ends_with(ending) &&
        std::islower(static_cast<unsigned char>(key[key.size() - ending.size() - 1])))
      return true;
  return false;
}

// List items inherit the key of their list, so {"dayImage": ["a", "b"]} gives both names, while
// the children of a dictionary are judged by their own keys.
void walkResource(const platform::Value& value,
                  const std::string& key,
                  const std::string& where,
                  std::vector<ImageReference>& found) {
  if (const platform::Dictionary* entries = value.asDictionary()) {
    for (const auto& [name, child] : *entries)
      if (name != "outlets")
        walkResource(child, name, where, found);
  } else if (const platform::Array* items = value.asArray()) {
    for (const auto& child : *items)
      walkResource(child, key, where, found);
  } else if (value.isString() && isPictureKey(key) && isPictureName(value.stringValue())) {
    found.push_back({value.stringValue(), where, false});
  }
}

}  // namespace

std::vector<ImageReference> imageReferencesInCode(std::string_view source,
                                                  const std::string& where) {
  // Working on the blanked copy keeps calls that are commented out from being counted.
  const std::string text = withoutComments(source);
  std::vector<ImageReference> found;
  // Calls: the name, blanks, then the opening parenthesis.
  static const std::pair<const char*, int> calls[] = {{"imageNamed", 0},
                                                      {"regionOrAppImage", 0},
                                                      {"localizedImage", 0},
                                                      {"AppIconsManager::shared().image", 0},
                                                      {"imageAttributedString", 2}};
  auto isWordCharacter = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  };
  auto skipBlanks = [&](size_t i) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
      ++i;
    return i;
  };
  for (const auto& [function, index] : calls) {
    const std::string name = function;
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
      // The name must not continue a longer word: in kvq_imageNamed the underscore before it rules
      // the match out.
      if (at > 0 && isWordCharacter(text[at - 1]))
        continue;
      size_t open = skipBlanks(at + name.size());
      // A longer name such as imageNamedLike fails here, as no parenthesis follows the match. A
      // declaration does pass, but without a literal among its parameters it adds nothing.
      if (open < text.size() && text[open] == '(')
        addNames(argumentText(text, open, index), where, found);
    }
  }
  // Assignments to a name ending in "ImageName" or "imageName" (not comparisons).
  for (size_t at = text.find("mageName"); at != std::string::npos;
       at = text.find("mageName", at + 1)) {
    // The search leaves the first letter out so that one pass finds both spellings, and the letter
    // is checked here. What stands before it is free, so menuImageName matches.
    if (at == 0 || (text[at - 1] != 'i' && text[at - 1] != 'I'))
      continue;
    size_t end = at + 8;
    // The next character must end the word, which also keeps imageNamed calls out of this pass.
    if (end < text.size() && isWordCharacter(text[end]))
      continue;
    size_t equals = skipBlanks(end);
    if (equals + 1 >= text.size() || text[equals] != '=' || text[equals + 1] == '=')
      continue;
    // The assigned text runs to the first semicolon outside quotes, so a ternary is taken whole.
    size_t stop = equals + 1;
    for (; stop < text.size() && text[stop] != ';'; ++stop)
      if (text[stop] == '"')
        stop = literalEnd(text, stop);
    addNames(text.substr(equals + 1, stop - equals - 1), where, found);
  }
  return found;
}

std::vector<ImageReference> imageReferencesInResource(const platform::Value& root,
                                                      const std::string& where) {
  std::vector<ImageReference> found;
  // The root has no key of its own; the empty one given here is not a picture key.
  walkResource(root, "", where, found);
  return found;
}

std::vector<ImageReference> collectImageReferences(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::vector<ImageReference> found;
  // The marker cannot clash with a real name, since isPictureName refuses '<'.
  auto unreadable = [&](const fs::path& file) {
    found.push_back({"<unreadable>", fs::relative(file, root).generic_string(), false});
  };
  std::error_code ec;
  for (const char* folder : {"app", "libs"}) {
    for (auto it = fs::recursive_directory_iterator(root / folder, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (ec)
        break;
      const fs::path& path = it->path();
      // A folder named tests is skipped at any depth. The recursion has to be switched off before
      // the iterator moves on, or it would already have gone in.
      if (it->is_directory() && path.filename() == "tests") {
        it.disable_recursion_pending();
        continue;
      }
      if (path.extension() != ".cpp" && path.extension() != ".h")
        continue;
      auto text = platform::files::readText(path);
      if (!text) {
        unreadable(path);
        continue;
      }
      auto names = imageReferencesInCode(*text, fs::relative(path, root).generic_string());
      found.insert(found.end(), names.begin(), names.end());
    }
  }
  const fs::path resources = root / "resources";
  for (auto it = fs::recursive_directory_iterator(resources, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec)
      break;
    const fs::path& path = it->path();
    std::string name = path.filename().string();
    if (it->is_directory() && (name == "ecg-forests" || name == "DeviceDefinitionFile" ||
                               name == "memoryMapJson" || path.extension() == ".lproj")) {
      it.disable_recursion_pending();
      continue;
    }
    std::string ext = path.extension().string();
    // Result needs something to hold at first; each branch that goes on replaces this null value.
    platform::Result<platform::Value> value = platform::Value();
    if (ext == ".plist") {
      // Property lists have their own parser, while storyboards and nibs are read as JSON like the
      // .json files. One in any other form is reported as unreadable.
      value = platform::PropertyList::parseFile(path);
    } else if (ext == ".json" || ext == ".storyboard" || ext == ".nib") {
      auto text = platform::files::readText(path);
      value = text ? platform::Json::parse(*text)
                   : platform::Result<platform::Value>(platform::fail(text.error()));
    } else {
      continue;
    }
    if (!value) {
      unreadable(path);
      continue;
    }
    auto names = imageReferencesInResource(*value, fs::relative(path, root).generic_string());
    found.insert(found.end(), names.begin(), names.end());
  }
  return found;
}

}  // namespace vantaline::images
