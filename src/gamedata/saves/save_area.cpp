#include "gamedata/saves/save_area.h"

#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "framework/files/combined_file.h"
#include "framework/files/files.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"

namespace {

constexpr const char* kSaveDir = "save";
constexpr const char* kDefaultSaveBase = "save\\Default";
constexpr const char* kPCFileName = "pc.dat";
// Where a combined file is unpacked before it replaces the running game.
constexpr const char* kUnpackSuffix = ".load.tmp";
// Where the replaced directory waits until the new one is in place.
constexpr const char* kAsideSuffix = ".old.tmp";

int EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return 0;
  return 1;
}

int EndsWithNoCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && EqualNoCase(text.substr(text.size() - end.size()), end);
}

// "<word><digits>", at least one digit, letter case ignored.
int IsNumberedName(std::string_view name, std::string_view word) {
  if (name.size() <= word.size() || !EqualNoCase(name.substr(0, word.size()), word)) return 0;
  for (char c : name.substr(word.size()))
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
  return 1;
}

// Deletes a directory when it exists. 1 when it is gone.
int ClearDir(const std::string& directory) {
  return !FileExists(directory.c_str()) || ADeleteDir(directory.c_str());
}

}  // namespace

// ---- Paths ----------------------------------------------------------------------

const char* GetSaveDir() { return kSaveDir; }
const char* GetDefaultSaveBase() { return kDefaultSaveBase; }
const char* GetPCFileName() { return kPCFileName; }
std::string FormatPCFileName() { return kPCFileName; }

std::string FormatDefaultSaveDir(uint16_t dataSet) { return kDefaultSaveBase + std::to_string(dataSet); }

std::string FormatBufferDir(uint16_t group) { return std::string(kSaveDir) + "\\Buffer" + std::to_string(group); }

std::string FormatSaveMapPath(uint16_t dataSet, uint16_t mapID) {
  return FormatDefaultSaveDir(dataSet) + "\\map" + std::to_string(mapID) + ".dat";
}

std::string FormatSaveQMStackPath(uint16_t dataSet, uint16_t mapID) {
  return FormatDefaultSaveDir(dataSet) + "\\qmstack" + std::to_string(mapID) + ".dat";
}

// ---- Save names -------------------------------------------------------------------

const char* GetSaveNameFault(const char* name) {
  if (!name || !name[0]) return "no name given";
  std::string_view text(name);
  if (text == "." || text == "..") return "not a name";
  for (char c : text) {
    auto code = static_cast<unsigned char>(c);
    if (c == '\\' || c == '/') return "it holds a path separator";
    if (code < 32 || code == 127) return "it holds a control character";
  }
  if (text.size() >= 2 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0])))
    return "it begins with a drive";
  if (IsNumberedName(text, "Default") || IsNumberedName(text, "Buffer") || EqualNoCase(text, "game.dat") ||
      EndsWithNoCase(text, "-conv") || EndsWithNoCase(text, ".tmp"))
    return "the save area uses that name itself";
  return nullptr;
}

int CheckSaveName(const char* name) {
  const char* fault = GetSaveNameFault(name);
  if (!fault) return 1;
  TDPrintLine("Invalid save name: %s", fault);
  return 0;
}

// ---- Directories ------------------------------------------------------------------

int VerifyCreateBaseDirs() {
  if (FileExists(kSaveDir) || MakeDir(kSaveDir)) return 1;
  TDPrintLine("ERROR (VerifyCreateBaseDirs): Could not create save");
  return 0;
}

int CreateBufferDir(uint16_t group) { return MakeDir(FormatBufferDir(group).c_str()); }

int DeleteBufferDir(uint16_t group) {
  std::string directory = FormatBufferDir(group);
  if (ClearDir(directory)) return 1;
  TDPrintLine("ERROR (DeleteBufferDir): Could not delete %s", directory.c_str());
  return 0;
}

int ReplaceSaveDir(const char* from, const char* to, const char* caller) {
  if (!from || !to) return 0;
  const char* name = caller ? caller : "ReplaceSaveDir";
  std::string aside = std::string(to) + kAsideSuffix;
  int hadOld = FileExists(to);
  if (hadOld) {
    if (!ClearDir(aside)) {
      TDPrintLine("ERROR (%s): Could not delete %s", name, aside.c_str());
      return 0;
    }
    if (!RenameFile(to, aside.c_str())) {
      TDPrintLine("ERROR (%s): Could not rename %s to %s", name, to, aside.c_str());
      return 0;
    }
  }
  if (!RenameFile(from, to)) {
    TDPrintLine("ERROR (%s): Could not rename %s to %s", name, from, to);
    if (hadOld) RenameFile(aside.c_str(), to);
    return 0;
  }
  // The new directory is in place; an old copy that will not go only costs room.
  if (hadOld && !ADeleteDir(aside.c_str())) TDPrintLine("ERROR (%s): Could not delete %s", name, aside.c_str());
  return 1;
}

// ---- Prompts ------------------------------------------------------------------------

int PromptSaveName(std::string* path, char** heldName) {
  TDPrint("Please enter save name: ");
  char* typed = nullptr;
  if (!TDEditDefault(&typed, heldName ? *heldName : nullptr)) {
    TDPrintLine("Canceled");
    return 0;
  }
  std::string name = typed;  // the input buffer is shared
  if (!CheckSaveName(name.c_str())) return 0;
  if (heldName && !UpdateAllocString(heldName, name.c_str())) return 0;
  if (path) *path = std::string(kSaveDir) + "\\" + name;
  return 1;
}

int PromptSetupLoad(std::string* path, char** heldName, uint16_t dataSet) {
  std::string savePath;
  if (!PromptSaveName(&savePath, heldName)) return 0;
  if (path) *path = savePath;
  std::string archive;
  if (FileExists(savePath.c_str())) {
    const char* extension = GetFileExtension(savePath.c_str() + strlen(kSaveDir) + 1);
    if (!extension || strcmp(extension, "cf") != 0) return 1;
    archive = savePath;
  } else {
    archive = savePath + ".cf";
    if (!FileExists(archive.c_str())) {
      TDPrintLine("Invalid save, canceled");
      return 0;
    }
  }
  // Unpacked aside first: the running game is replaced only by a complete save.
  std::string running = FormatDefaultSaveDir(dataSet);
  std::string unpacked = running + kUnpackSuffix;
  if (!ClearDir(unpacked)) {
    TDPrintLine("ERROR (PromptSetupLoad): Could not delete %s", unpacked.c_str());
    return 0;
  }
  // An archive without entries makes no directory: nothing to load.
  if (!CFUncombineDirFiles(archive.c_str(), unpacked.c_str()) || !FileExists(unpacked.c_str())) {
    TDPrintLine("ERROR (PromptSetupLoad): Failed to uncombine %s to %s", archive.c_str(), running.c_str());
    ClearDir(unpacked);
    return 0;
  }
  if (!ReplaceSaveDir(unpacked.c_str(), running.c_str(), "PromptSetupLoad")) {
    ClearDir(unpacked);
    return 0;
  }
  return 2;
}
