// A UI test runs in a fresh temporary game directory, so that
// "DATA<n>\main.cfg" and "save\game.dat" resolve inside it.
#pragma once

#include "support/temp_dir.h"

class UITestDir : public TempDir {
 public:
  static void Write(const std::string& path, const std::string& bytes) { WriteBytes(path, bytes); }
  static std::string Read(const std::string& path) { return ReadBytes(path); }
};
