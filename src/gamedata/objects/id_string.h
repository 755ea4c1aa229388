// CIDString: a 16-bit ID (or kind) with an owned text. Lists of them hold
// the save-conversion commands and the class list's names; one carries the
// character file's load options.
#pragma once

#include <cstdint>

class CIDString {
 public:
  CIDString() = default;
  ~CIDString();
  CIDString(const CIDString&) = delete;
  CIDString& operator=(const CIDString&) = delete;

  uint16_t GetID() const { return id_; }
  void SetID(uint16_t id) { id_ = id; }
  // Null when there is no text.
  const char* GetText() const { return text_; }
  // Replaces the text by a heap copy; null removes it. 0 when the copy cannot be made.
  int SetText(const char* text);

 private:
  uint16_t id_ = 0;
  char* text_ = nullptr;  // malloc'd
};
