// What both consoles share: a line read after "> " with the previous text
// kept for "!!" and "e" (up to 512 characters).
#pragma once

#include <string>

inline constexpr size_t kConsoleTextLimit = 512;

class CConsoleHistory {
 public:
  // "> " and a line, preset with the previous text when the last entry was
  // "e". 0 for an empty line.
  int ReadLine(std::string* line);
  void Remember(const std::string& text) { previous_ = text.substr(0, kConsoleTextLimit); }
  void PresetNext() { preset_ = true; }
  const std::string& Previous() const { return previous_; }

 private:
  std::string previous_;
  bool preset_ = false;
};
