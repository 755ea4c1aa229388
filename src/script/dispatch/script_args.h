// CStringObject, one owned text.
#pragma once

#include <cstdint>
#include <string>

// One owned text, empty until set.
class CStringObject {
 public:
  // Stores a copy and gives it; a text already held prints
  // "ERROR (CStringObject::Alloc): Value already set" and gives null.
  const char* Alloc(const char* text);
  const char* Get() const { return held_ ? text_.c_str() : nullptr; }
  void Clear() {
    text_.clear();
    held_ = 0;
  }

 private:
  std::string text_;
  uint8_t held_ = 0;
};
