#include "platform/graphics/Font.h"

#include "platform/graphics/CairoBridge.h"

namespace platform::graphics {

const std::string& Font::name() const {
  return face_->name;
}

const std::string& Font::postScriptName() const {
  return face_->postScriptName;
}

const std::string& Font::familyName() const {
  return face_->family;
}

double Font::ascender() const {
  return bridge::lineMetrics(*this).ascent;
}

double Font::descender() const {
  return -bridge::lineMetrics(*this).descent;
}

double Font::leading() const {
  return bridge::lineMetrics(*this).leading;
}

double Font::lineHeight() const {
  return bridge::lineMetrics(*this).height();
}

}  // namespace platform::graphics
