// The strip tool's key loop: a path prefix, source and destination
// directories and an optional file, taken from DFStrip.cfg and typed in.
#include <string>

#include "framework/app_shell.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "platform/files.h"
#include "platform/key_codes.h"
#include "tools/authoring/auto_pause_off.h"
#include "tools/authoring/strip_config.h"
#include "tools/authoring/authoring_tools.h"
#include "tools/authoring/strip_tool.h"

namespace {

// The texts as typed. Both directories are kept without the prefix, which Strip puts in front at
// each run, so one changed prefix moves source and destination together. An empty file means the
// whole source directory.
struct StripValues {
  std::string prefix, source, destination, file;
};

void PrintMenu() {
  static const char* const kLines[] = {
      "*** Data File Strip Tool ***", "ESCAPE: Exit",           "RETURN: Strip",          "P: Set path prefix (optional)",
      "D: Set destination dir",       "S: Set source dir",      "F: Set file (optional)", "V: Display current values",
  };
  for (const char* line : kLines) TDPrintLine("%s", line);
}

// The two optional values are left out while empty; the directories are printed even when empty,
// so a missing one shows.
void PrintValues(const StripValues& v) {
  TDNewLine();
  TDPrintLine("Values:");
  if (!v.prefix.empty()) TDPrintLine("Pref: %s", v.prefix.c_str());
  TDPrintLine("SDir: %s", v.source.c_str());
  TDPrintLine("DDir: %s", v.destination.c_str());
  if (!v.file.empty()) TDPrintLine("File: %s", v.file.c_str());
  TDNewLine();
  TDPrintLine("(Press command, 'M' for menu, or ESCAPE to exit)");
}

// Builds both paths, checks them and asks before the first write; every refusal leaves the
// destination untouched.
void Strip(const StripValues& v) {
  TDNewLine();
  std::string source = v.prefix + v.source;
  // The prefix is joined without a separator, so it must bring its own slash: prefix "D:\\",
  // source "TXT" and file "a.dat" give "D:\\TXT\\a.dat".
  if (!v.file.empty()) source += "\\" + v.file;
  const std::string destination = v.prefix + v.destination;
  if (!FileExists(source.c_str())) {
    TDPrintLine("ERROR (UIDataFileStripTool): Source does not exist: %s", source.c_str());
    PressAnyKey();
    return;
  }
  // The destination directory has to be there already; it is not made here.
  if (!FileExists(destination.c_str())) {
    TDPrintLine("ERROR (UIDataFileStripTool): Destination does not exist: %s", destination.c_str());
    PressAnyKey();
    return;
  }
  TDPrintLine("Source: %s", source.c_str());
  TDPrintLine("Destination: %s", destination.c_str());
  // Two names of one directory or file (a trailing slash, another letter
  // case, a link) are the same place: the strip would empty its own source.
  if (source == destination || plat::IsSameFile(plat::ToNative(source.c_str()), plat::ToNative(destination.c_str()))) {
    TDPrintLine("ERROR (UIDataFileStripTool): Source and destination may not be the same");
    PressAnyKey();
    return;
  }
  TDPrint("Proceed? ");
  if (!AskYesNo()) return;
  if (!v.file.empty()) {
    // The destination is a directory in both modes, so a single file's name is added again to form
    // its output path.
    TDPrintLine(StripTextFile(source.c_str(), (destination + "\\" + v.file).c_str()) ? "Done" : "Failed");
  } else {
    int count = 0;
    if (StripTextFileDir(source.c_str(), destination.c_str(), &count)) TDPrintLine("Done (%d processed)", count);
    else TDPrintLine("Failed");
  }
  PressAnyKey();
}

// Ties a key to its question and to the member it fills, so one loop edits all four values and a
// new value needs only a row.
struct ValueKey {
  int key;
  const char* question;
  std::string StripValues::*value;
};
constexpr ValueKey kValueKeys[] = {
    {'P', "Path prefix? (include trailing slash)", &StripValues::prefix},
    {'D', "Destination dir?", &StripValues::destination},
    {'S', "Source dir?", &StripValues::source},
    {'F', "File?", &StripValues::file},
};

}  // namespace

void UIDataFileStripTool() {
  CAutoPauseOff pauseOff;
  StripValues values;
  CStripConfig config;
  // Only the two directories come from the file; prefix and file start empty, and without a
  // readable file everything does.
  if (LoadStripConfig("DFStrip.cfg", &config)) {
    values.source = config.sourceDirectory;
    values.destination = config.destinationDirectory;
  }
  PrintMenu();
  while (!IsQuitPosted()) {
    const int key = TDGetKey();
    // A quit can be posted while the key is awaited, so it is tested again before the key is acted
    // on.
    if (IsQuitPosted() || key == VK_ESCAPE) return;
    if (key == VK_RETURN) {
      Strip(values);
      PrintValues(values);
    } else if (key == 'V') {
      PrintValues(values);
    } else if (key == 'M') {
      PrintMenu();
    }
    for (const ValueKey& entry : kValueKeys) {
      if (entry.key != key) continue;
      TDNewLine();
      TDPrintLine("%s", entry.question);
      const char* line = TDInputString(kConsoleLineLimit);
      // An empty answer clears the value, the way back from one file to the whole directory. Null
      // becomes "" because a std::string must not be assigned a null pointer.
      values.*entry.value = line ? line : "";
      PrintValues(values);
    }
  }
}
