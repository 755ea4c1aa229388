// Helpers for the save-file tests: a fresh working directory (the save area
// and the data sets are relative to it), console text collected from the
// headless text display, and files written and compared byte for byte.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/data_file_dir.h"
#include "framework/text_test_fixture.h"

class SaveFilesTest : public DataFileDirTest {
 protected:
  static void MakeDir(const std::string& path) { std::filesystem::create_directories(path); }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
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
