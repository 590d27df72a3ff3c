// The record lists of an upload read as text: the stand-in keeps a received record as the part of
// the request's body that spells it, so a body whose records are spelled as the JSON writer
// writes them compactly needs no value of them at all. readUploadText() finds those parts and the
// key each record is stored under, and gives the rest of the body to be read as usual.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sim::standin {

// One record of a list: its text in the body and the key it is stored under ("<field>=<value>" of
// the first key field it holds as a text, a number or a bool), none when it holds none.
struct RecordText {
  std::string_view text;
  std::optional<std::string> key;
};

struct UploadText {
  // The body with each list read as text written as an empty list ("[]").
  std::string rest;
  // The lists read as text, by member name.
  std::map<std::string, std::vector<RecordText>, std::less<>> lists;
};

// The body's members named in `listNames` that are lists of objects, each object spelled as the
// compact JSON writer writes the value it reads as: plain ASCII strings without escapes, integers
// of at most 18 digits, no white space, no key twice in one object. None when the body holds no
// such list, when any list so named does not read so (a record spelled otherwise, an element
// that is no object), when a list is named twice or a member's name has an escape: the body is
// then read whole. Reading `rest` as JSON gives the body's value with those lists empty; each
// record's text reads back as a value that the writer writes as that same text.
std::optional<UploadText> readUploadText(std::string_view body,
                                         std::span<const char* const> listNames,
                                         std::span<const char* const> keyNames);

}  // namespace sim::standin
