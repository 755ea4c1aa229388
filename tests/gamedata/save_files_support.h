// Helpers for the save-file tests: a fresh working directory (the save area
// and the data sets are relative to it), console text collected from the
// headless text display, and files written and compared byte for byte.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "framework/text_test_fixture.h"
#include "support/temp_dir.h"

class SaveFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = std::make_unique<TempDir>(); }
  void TearDown() override { dir_.reset(); }
  static void Write(const std::string& path, const std::string& bytes) { WriteBytes(path, bytes); }
  static void MakeDir(const std::string& path) { std::filesystem::create_directories(path); }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
  // Every file below the directory with its bytes, in name order: two equal
  // texts are the same tree byte for byte.
  static std::string TreeBytes(const std::string& directory) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory))
      if (entry.is_regular_file())
        files[std::filesystem::relative(entry.path(), directory).string()] = ReadBytes(entry.path().string());
    std::string text;
    for (const auto& [name, bytes] : files) text += name + ":\n" + bytes + "\n";
    return text;
  }

 private:
  std::unique_ptr<TempDir> dir_;
};

// Every ring line of the display, each ended by a line feed (trailing blanks cut).
inline std::string ConsoleText(const CTextDisplay& display) {
  std::string text;
  for (int line = 0; line < display.GetRingLines(); ++line) {
    std::string shown = RingLine(display, line);
    if (!shown.empty()) text += shown + "\n";
  }
  return text;
}
