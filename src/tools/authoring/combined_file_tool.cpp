// The combined file tool: the framework's combined-file operations by hand,
// on a source and a destination the author types in (empty = not set).
#include <string>
#include <vector>

#include "framework/app_shell.h"
#include "framework/files/combined_file.h"
#include "framework/files/files.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "gamedata/saves/save_area.h"
#include "platform/files.h"
#include "platform/key_codes.h"
#include "tools/authoring/auto_pause_off.h"
#include "tools/authoring/authoring_tools.h"

namespace {

struct CombineValues {
  std::string source, destination;
};

void PrintMenu() {
  static const char* const kLines[] = {
      "*** Combined File Tool ***",
      "ESC: Exit",
      "S: Set source",
      "D: Set destination",
      "C: Combine for single directory",
      "U: Uncombine for single directory",
      "A: Combine for all subdirs",
      "V: Verify combined files for all subdirs",
      "X: Uncombine combined files for all subdirs",
      "Z: Show current values",
      "1: Compare files",
      "2: Compare directories",
  };
  for (const char* line : kLines) TDPrintLine("%s", line);
}

// A text and a key to go on.
void Result(const char* text) {
  TDPrintLine("%s", text);
  PressAnyKey();
}

std::string AskLine(const char* question) {
  TDPrintLine("%s", question);
  const char* line = TDInputString(kConsoleLineLimit);
  return line ? line : "";
}

// The title, both paths and the question; 1 for yes.
int Confirm(const char* title, const std::string& source, const std::string& destination) {
  TDPrintLine("%s", title);
  TDPrintLine("Source: %s", source.c_str());
  TDPrintLine("Destination: %s", destination.c_str());
  TDPrint("Proceed? ");
  return AskYesNo();
}

// 1 same, 2 different, else the operation has reported its error.
void CompareResult(FileComparison outcome, const char* same, const char* differ) {
  if (outcome == FileComparison::kSame) Result(same);
  else if (outcome == FileComparison::kDifferent) Result(differ);
  else PressAnyKey();
}

// Two names of one place (another letter case, a trailing slash, a link)
// are the same as two equal texts.
int AreSame(const std::string& a, const std::string& b) {
  return a == b || plat::IsSameFile(plat::ToNative(a.c_str()), plat::ToNative(b.c_str()));
}

void CombineOne(CombineValues& v) {
  if (v.source.empty()) return Result("Please set a source");
  const std::string destination = v.destination.empty() ? v.source + ".cf" : v.destination;
  if (AreSame(destination, v.source)) return Result("ERROR: Source and destination must differ");
  if (!CheckNoSaveReplaced(destination.c_str(), "CombineFile")) {
    PressAnyKey();
    return;
  }
  if (Confirm("Create combined file", v.source, destination) &&
      CFCombineDirFiles(v.source.c_str(), destination.c_str()))
    TDPrintLine("Done");
  PressAnyKey();
}

int HasCFExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  return dot != std::string::npos && path.compare(dot + 1, std::string::npos, "cf") == 0;
}

// 1 when no file the archive's unpack into directory writes would replace
// a save or an input of the run (the key script, a data set's file); each
// refused is said, and a damaged archive says why.
int EntriesReplaceNoSave(const std::string& archive, const std::string& directory, const char* caller) {
  std::vector<std::string> names;
  if (!CFReadEntryNames(archive.c_str(), directory.c_str(), &names)) return 0;
  int ok = 1;
  for (const std::string& name : names)
    if (!CheckNoSaveReplaced((directory + "\\" + name).c_str(), caller)) ok = 0;
  return ok;
}

void UncombineOne(CombineValues& v) {
  if (v.source.empty()) return Result("Please set a source");
  if (HasCFExtension(v.source)) return Result("Please set a source without the extension");
  const std::string archive = v.source + ".cf";
  const std::string destination = v.destination.empty() ? v.source : v.destination;
  if (AreSame(destination, archive)) return Result("ERROR: Source and destination must differ");
  if (!CheckNoSaveReplaced(destination.c_str(), "UncombineFile") ||
      !EntriesReplaceNoSave(archive, destination, "UncombineFile")) {
    PressAnyKey();
    return;
  }
  // The checked unpacker: names and sizes are proved before a byte is written.
  if (Confirm("Uncombine file", archive, destination) &&
      CFUncombineDirFiles(archive.c_str(), destination.c_str()))
    return Result("Done");
  PressAnyKey();
}

// The all-subdirectory operations' defaults: the saves root, the archives beside it.
void SubdirDefaults(const CombineValues& v, std::string* source, std::string* destination) {
  *source = v.source.empty() ? "Save" : v.source;
  *destination = v.destination.empty() ? *source : v.destination;
}

// What a pack, unpack or verify of every subdirectory would make: an
// archive S.cf for each subdirectory S, a directory N for each archive N.cf,
// or the copy _TMP_S that S.cf is unpacked into to be compared with S.
enum class SubdirOutputs { kArchives, kDirectories, kVerifyCopies };

// 1 when none of those outputs would replace a save (each refused is said).
int OutputsReplaceNoSave(const std::string& source, const std::string& destination, SubdirOutputs outputs) {
  CDirIterator entries;
  if (!entries.Open(source.c_str())) return 1;  // the operation says so itself
  int ok = 1;
  const char* caller = outputs == SubdirOutputs::kArchives      ? "CFCombineAllSubDirs"
                       : outputs == SubdirOutputs::kDirectories ? "CFUncombineAllSubDirs"
                                                                : "CFVerifyAllSubDirs";
  for (;;) {
    const char* name = outputs == SubdirOutputs::kDirectories ? entries.NextFile() : entries.NextDir();
    if (!name) break;
    std::string output = name, archive;
    if (outputs == SubdirOutputs::kArchives) {
      output += ".cf";
    } else if (outputs == SubdirOutputs::kDirectories) {
      if (!HasCFExtension(output)) continue;
      output.resize(output.size() - 3);
      archive = source + "\\" + name;
    } else {
      output = std::string("_TMP_") + name;
      archive = destination + "\\" + name + ".cf";
      if (!FileExists(archive.c_str())) continue;  // the verify says so itself
    }
    const std::string target = destination + "\\" + output;
    if (!CheckNoSaveReplaced(target.c_str(), caller)) ok = 0;
    else if (!archive.empty() && !EntriesReplaceNoSave(archive, target, caller)) ok = 0;
  }
  return ok;
}

// A pack or unpack of every subdirectory: "Done", or a key after its error.
void RunForSubdirs(const CombineValues& v, const char* title, SubdirOutputs outputs,
                   int (*operation)(const char*, const char*)) {
  std::string source, destination;
  SubdirDefaults(v, &source, &destination);
  if (!OutputsReplaceNoSave(source, destination, outputs)) {
    PressAnyKey();
    return;
  }
  if (Confirm(title, source, destination) && operation(source.c_str(), destination.c_str())) return Result("Done");
  PressAnyKey();
}

void CombineAll(CombineValues& v) {
  RunForSubdirs(v, "Create combined file for each subdirectory", SubdirOutputs::kArchives, CFCombineAllSubDirs);
}
void UncombineAll(CombineValues& v) {
  RunForSubdirs(v, "Uncombined all files", SubdirOutputs::kDirectories, CFUncombineAllSubDirs);
}

void VerifyAll(CombineValues& v) {
  std::string source, destination;
  SubdirDefaults(v, &source, &destination);
  if (!OutputsReplaceNoSave(source, destination, SubdirOutputs::kVerifyCopies)) {
    PressAnyKey();
    return;
  }
  if (!Confirm("Verify combined file for each subdirectory", source, destination)) {
    PressAnyKey();
    return;
  }
  CompareResult(CFVerifyAllSubDirs(source.c_str(), destination.c_str()), "Files are the same", "Files differ");
}

void ShowValues(CombineValues& v) {
  TDPrintLine("Values:");
  if (v.source.empty()) TDPrintLine("Source: [NONE]");
  else TDPrintLine("Source: %s", v.source.c_str());
  if (v.destination.empty()) TDPrintLine("Dest: [NONE]");
  else TDPrintLine("Dest: %s", v.destination.c_str());
  PressAnyKey();
}

void ComparePair(const char* first, const char* second, FileComparison (*compare)(const char*, const char*), const char* same,
                 const char* differ) {
  const std::string a = AskLine(first);
  if (a.empty()) return;
  const std::string b = AskLine(second);
  if (b.empty()) return;
  CompareResult(compare(a.c_str(), b.c_str()), same, differ);
}

void SetSource(CombineValues& v) { v.source = AskLine("Source dir?"); }
void SetDestination(CombineValues& v) { v.destination = AskLine("Destination file?"); }
void CompareTwoFiles(CombineValues&) {
  ComparePair("File 1?", "File 2?", [](const char* a, const char* b) { return CompareFiles(a, b); },
              "Files are the same", "Files differ");
}
void CompareTwoDirs(CombineValues&) {
  ComparePair("Dir 1?", "Dir 2?", [](const char* a, const char* b) { return CompareDirs(a, b); },
              "Dirs are the same", "Dirs differ");
}

// Each starts on a new line; any other key shows the menu again.
const struct {
  int key;
  void (*run)(CombineValues& values);
} kKeys[] = {
    {'S', SetSource},  {'D', SetDestination}, {'C', CombineOne}, {'U', UncombineOne},      {'A', CombineAll},
    {'V', VerifyAll},  {'X', UncombineAll},   {'Z', ShowValues}, {'1', CompareTwoFiles}, {'2', CompareTwoDirs},
};

}  // namespace

void UICombinedFileTool() {
  CAutoPauseOff pauseOff;
  CombineValues values;
  for (;;) {
    PrintMenu();
    const int key = TDGetKey();
    if (IsQuitPosted() || key == VK_ESCAPE) return;
    for (const auto& entry : kKeys) {
      if (entry.key != key) continue;
      TDNewLine();
      entry.run(values);
      break;
    }
  }
}
