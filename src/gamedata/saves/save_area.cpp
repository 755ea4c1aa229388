#include "gamedata/saves/save_area.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/files/atomic_file.h"
#include "framework/files/combined_file.h"
#include "framework/files/data_file.h"
#include "framework/files/files.h"
#include "framework/files/text_cursor.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "platform/directory_lock.h"
#include "platform/files.h"
#include "platform/output_guard.h"
#include "platform/save_sync.h"
#include "platform/system_errors.h"

namespace {

constexpr const char* kSaveDir = "save";
constexpr const char* kDefaultSaveBase = "save\\Default";
constexpr const char* kPCFileName = "pc.dat";
constexpr const char* kGameStateName = "game.dat";
// Where a combined file is unpacked before it replaces the running game.
constexpr const char* kUnpackSuffix = ".load.tmp";
// Where an old save is converted before it is loaded.
constexpr const char* kConvertSuffix = ".conv.tmp";
// Where the replaced directory waits until the new one is in place.
constexpr const char* kAsideSuffix = ".old.tmp";
// Where a save of the running game is written before it replaces it.
constexpr const char* kStageSuffix = ".stage.tmp";
// What every directory of the save area that is not (yet) a save ends with.
constexpr const char* kTemporarySuffix = ".tmp";

// The files a save is made of: a fixed name, or a prefix, a number and a suffix.
struct SaveFileForm {
  const char* prefix;
  const char* suffix;
  int numbered;
};
constexpr SaveFileForm kSaveFileForms[] = {
    {"version.dat", "", 0}, {"save.dat", "", 0},  {"party.dat", "", 0},    {"pc.dat", "", 0},
    {"pc", ".dat", 1},      {"pcid", ".dat", 1},  {"map", ".dat", 1},      {"", ".map", 1},
    {"trigsave", ".dat", 1}, {"qmstack", ".dat", 1}, {"egsave", ".dat", 1},
};
// The longest name of the file system (bytes) takes the longest save name
// with a combined file's extension and the longest suffix of a temporary
// name beside it (a file writer's, a folder set aside or going).
// (".save.tmp", ".gone.tmp": nine bytes).
constexpr size_t kLongestFileName = 255;
static_assert(kLongestSaveName + sizeof ".cf" - 1 + sizeof ".gone.tmp" - 1 <= kLongestFileName);

// The numbers are map, list, slot and character numbers: 16 bits at most.
constexpr size_t kSaveFileDigits = 5;

// What a named save in either form may hold: the files of a save, no more
// of them than a scenario of many maps saves, and none larger than the
// largest file the game writes, the cells of the largest map (a square of
// kMaxDimension, two bytes a cell, after its header lines, whose numbers
// are at most five digits each). The writer keeps to these as the reader
// does: a save past them fails with its reason and is not written.
constexpr size_t kSaveArchiveFiles = 4096;
constexpr size_t kLargestCellFileBytes =
    sizeof "KESTRELVAN1987 B1 V1\n" + sizeof "99999 99999 2\n" + sizeof "<Data>\n" +
    static_cast<size_t>(kMaxDimension) * static_cast<size_t>(kMaxDimension) * 2;
constexpr size_t kSaveArchiveFileBytes = kLargestCellFileBytes;
constexpr size_t kSaveArchiveTotalBytes = 128u << 20;
// A save without a file is no save: refused, never loaded as a new game.
const CFUnpackBounds kSaveArchiveBounds{kSaveArchiveFiles, kSaveArchiveFileBytes, kSaveArchiveTotalBytes,
                                        IsSaveFileName, 0};

// The open stage: while open, the running game's directory of its data set
// names the stage.
struct CStageRedirect {
  int open = 0;
  uint16_t dataSet = 0;
  std::string directory;
};
CStageRedirect g_stage;

// The save the load directory (or the conversion's) was last filled from,
// as the player named it (save\<name>.cf, or the folder save\<name>): a file
// of the load is shown inside it, not in the directory that is gone after
// the load.
struct CLoadSource {
  uint16_t dataSet = 0;
  std::string shown;
};
CLoadSource g_loadSource;
CLoadSource g_convertSource;

std::string RunningSaveDir(uint16_t dataSet) { return kDefaultSaveBase + std::to_string(dataSet); }

void NoteSyncError() { plat::NoteLastError(errno != 0 ? errno : EIO); }

int EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return 0;  // narrow: a character of a text
  return 1;
}

int EndsWithNoCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && EqualNoCase(text.substr(text.size() - end.size()), end);
}

// A save's name without the combined file's extension (any letter case).
std::string_view SaveStem(std::string_view name) {
  return name.size() > 3 && EndsWithNoCase(name, ".cf") ? name.substr(0, name.size() - 3) : name;
}

// "<word><digits>", at least one digit, letter case ignored.
int IsNumberedName(std::string_view name, std::string_view word) {
  if (name.size() <= word.size() || !EqualNoCase(name.substr(0, word.size()), word)) return 0;
  for (char c : name.substr(word.size()))
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;  // narrow: a character of a text
  return 1;
}

// The saves root taken for this run once it exists: another game directory
// whose "save" is this one (a link, a bind mount) is another copy on the
// same saves. 1 held (or none there yet); else its error line and 0.
int HoldSaveDir() {
  if (plat::HoldsSaveDirectory() || !plat::IsDirectory(kSaveDir)) return 1;
  if (plat::LockSaveDirectory(plat::ToNative(kSaveDir))) return 1;
  if (plat::LastError() == EWOULDBLOCK)
    TDPrintLine("ERROR: The save area is in use by another copy of the game");
  else
    TDPrintLine("ERROR: Could not lock the save area: %s", plat::ErrorText(plat::LastError()).c_str());
  return 0;
}

// Deletes a directory when it exists. 1 when it is gone.
int ClearDir(const std::string& directory) {
  return !FileExists(directory.c_str()) || ADeleteDir(directory.c_str());
}

// Deletes what a file writer that was cut off left in the directory. 1 / 0.
int ClearTemporaryFiles(const std::string& directory) {
  std::vector<std::string> names;
  CDirIterator entries;
  if (!entries.Open(directory.c_str())) return 1;
  while (const char* name = entries.NextFile())
    if (EndsWithNoCase(name, GetAtomicFileSuffix())) names.push_back(name);
  int ok = 1;
  for (const std::string& name : names)
    if (!DeleteOneFile(JoinPath(directory.c_str(), name.c_str()).c_str())) ok = 0;
  return ok;
}

// The tree at from made again at to, each regular file a second name of the
// same file (a copy where the file system has no links), a symbolic link
// made again as it is. 1 / 0.
int LinkTree(const plat::NativePath& from, const plat::NativePath& to) {
  std::vector<plat::DirEntry> entries;
  if (!plat::ListDir(from, &entries) || !plat::MakeDir(to)) return 0;
  for (const plat::DirEntry& entry : entries) {
    const plat::NativePath source = plat::JoinNative(from, entry.name);
    const plat::NativePath target = plat::JoinNative(to, entry.name);
    if (entry.isDirectory) {
      if (!LinkTree(source, target)) return 0;
    } else if (EndsWithNoCase(entry.name, kTemporarySuffix)) {
      continue;  // what a cut-off writer left
    } else if (!plat::LinkFile(source, target) && (entry.isLink || !plat::CopyFile(source, target, 1))) {
      return 0;
    }
  }
  return 1;
}

// Where the file system cannot swap two directories: the one at `to` goes
// aside, `from` takes its place; when that fails, the old one is put back.
// 1 / 0 (after the caller's message).
int MoveAsideAndIn(const char* name, const char* from, const char* to, const std::string& aside) {
  if (!RenameFile(to, aside.c_str())) {
    TDPrintLine("ERROR (%s): Could not rename %s to %s: %s", name, to, aside.c_str(),
                plat::ErrorText(plat::LastError()).c_str());
    return 0;
  }
  if (!RenameFile(from, to)) {
    TDPrintLine("ERROR (%s): Could not rename %s to %s: %s", name, from, to,
                plat::ErrorText(plat::LastError()).c_str());
    const plat::CKeepLastError reason;
    RenameFile(aside.c_str(), to);
    return 0;
  }
  return 1;
}

}  // namespace

// ---- Paths ----------------------------------------------------------------------

const char* GetSaveDir() { return kSaveDir; }
const char* GetDefaultSaveBase() { return kDefaultSaveBase; }
const char* GetPCFileName() { return kPCFileName; }
std::string FormatPCFileName() { return kPCFileName; }

std::string FormatDefaultSaveDir(uint16_t dataSet) {
  if (g_stage.open && g_stage.dataSet == dataSet) return g_stage.directory;
  return RunningSaveDir(dataSet);
}

std::string FormatGameStatePath() { return std::string(kSaveDir) + "\\" + kGameStateName; }

std::string FormatBufferDir(uint16_t group) { return std::string(kSaveDir) + "\\Buffer" + std::to_string(group); }

std::string FormatSaveFilePath(uint16_t dataSet, const std::string& name) {
  return FormatDefaultSaveDir(dataSet) + "\\" + name;
}

std::string FormatSaveFilePath(uint16_t dataSet, const char* prefix, unsigned number, const char* suffix) {
  return FormatSaveFilePath(dataSet, std::string(prefix) + std::to_string(number) + suffix);
}

std::string FormatSaveMapPath(uint16_t dataSet, uint16_t mapID) { return FormatSaveFilePath(dataSet, "map", mapID, ".dat"); }

std::string FormatSaveQMStackPath(uint16_t dataSet, uint16_t mapID) {
  return FormatSaveFilePath(dataSet, "qmstack", mapID, ".dat");
}

std::string FormatSaveCellsPath(uint16_t dataSet, uint16_t mapID) { return FormatSaveFilePath(dataSet, "", mapID, ".map"); }

int IsSaveFileName(const char* name) {
  if (!name) return 0;
  const std::string_view text(name);
  for (const SaveFileForm& form : kSaveFileForms) {
    const std::string_view prefix(form.prefix), suffix(form.suffix);
    if (!form.numbered) {
      if (EqualNoCase(text, prefix)) return 1;
      continue;
    }
    if (text.size() <= prefix.size() + suffix.size() || !EqualNoCase(text.substr(0, prefix.size()), prefix) ||
        !EndsWithNoCase(text, suffix))
      continue;
    const std::string_view digits = text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
    if (digits.size() <= kSaveFileDigits && digits.find_first_not_of("0123456789") == std::string_view::npos) return 1;
  }
  return 0;
}

// ---- Save names -------------------------------------------------------------------

const char* GetSaveNameFault(const char* name) {
  if (!name || !name[0]) return "no name given";
  std::string_view text(name);
  if (text.find_first_not_of(" \t") == std::string_view::npos) return "it holds only blanks";
  if (text == "." || text == "..") return "not a name";
  // The file system takes names of 255 bytes; a save adds its extension and,
  // while it is written, a temporary suffix.
  static const std::string tooLong = "it is longer than " + std::to_string(kLongestSaveName) + " characters";
  if (text.size() > kLongestSaveName) return tooLong.c_str();
  for (char c : text) {
    auto code = static_cast<unsigned char>(c);  // narrow: a character of a text
    if (c == '\\' || c == '/') return "it holds a path separator";
    if (code < 32 || code == 127) return "it holds a control character";
  }
  if (text.size() >= 2 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0])))  // narrow: a character of a text
    return "it begins with a drive";
  if (IsNumberedName(text, "Default") || IsNumberedName(text, "Buffer") || EqualNoCase(text, kGameStateName) ||
      EndsWithNoCase(text, "-conv") || EndsWithNoCase(text, ".tmp"))
    return "the save area uses that name itself";
  return nullptr;
}

const char* GetSaveReplacementFault(const char* path) {
  if (!path || !path[0]) return "no name given";
  return GetSaveReplacementFault(plat::ToNative(path));
}

const char* GetSaveReplacementFault(const plat::NativePath& target) {
  if (target.text.empty()) return "no name given";
  const plat::NativePath root = plat::ToNative(kSaveDir);
  if (!plat::IsDirectory(root)) return nullptr;  // no save to replace
  const plat::NativePath parent = plat::ParentDirectory(target);
  if (plat::IsSameFile(target, root)) return "it is the save area";
  if (!plat::IsSameFile(parent, root)) return plat::IsInsideTree(parent, root) ? "it lies in a save" : nullptr;
  const size_t slash = target.text.find_last_of('/');
  const std::string name = slash == std::string::npos ? target.text : target.text.substr(slash + 1);
  if (IsNumberedName(name, "Default") || IsNumberedName(name, "Buffer") || EqualNoCase(name, kGameStateName) ||
      EndsWithNoCase(name, kTemporarySuffix))
    return "the save area uses that name itself";
  // A save is named with or without its extension, in any letter case: a
  // file under a save's name in either form would stand in its place where
  // the load looks, and a new name in a combined file's form would be
  // offered as a save.
  const std::string_view stem = SaveStem(name);
  std::vector<plat::DirEntry> entries;
  if (plat::ListDir(root, &entries)) {
    for (const plat::DirEntry& entry : entries) {
      const std::string_view entryStem = SaveStem(entry.name);
      if (!EqualNoCase(entryStem, stem)) continue;
      if (entryStem.size() != entry.name.size() || entry.isDirectory ||
          plat::IsDirectory(plat::JoinNative(root, entry.name)))
        return "a save has that name";
    }
  }
  if (stem.size() != name.size()) return "that is the name of a combined save";
  return nullptr;
}

int CheckNoSaveReplaced(const char* path, const char* caller) {
  return CheckNoSaveReplaced(plat::ToNative(path ? path : ""), caller, path ? path : "");
}

int CheckNoSaveReplaced(const plat::NativePath& path, const char* caller) {
  return CheckNoSaveReplaced(path, caller, path.text.c_str());
}

int CheckNoSaveReplaced(const plat::NativePath& path, const char* caller, const char* shown) {
  // A save's place is judged here; an input of the run (a file of a data
  // set, the configuration, the key script) or what is no plain file is
  // judged by the run's guard.
  std::string fault = path.text.empty() ? "no name given" : "";
  if (fault.empty())
    if (const char* saveFault = GetSaveReplacementFault(path)) fault = saveFault;
  if (fault.empty()) fault = plat::InputRefusal(path.text);
  if (fault.empty()) return 1;
  TDPrintLine("ERROR (%s): Will not write %s: %s", caller ? caller : "CheckNoSaveReplaced", shown, fault.c_str());
  return 0;
}

int CheckTypedNameReplacesNoSave(const char* path) {
  // The same judgement as CheckNoSaveReplaced, a save's place first and then
  // the run's inputs; only the words differ, since the player chose the name.
  const plat::NativePath target = plat::ToNative(path ? path : "");
  std::string fault = target.text.empty() ? "no name given" : "";
  if (fault.empty())
    if (const char* saveFault = GetSaveReplacementFault(target)) fault = saveFault;
  if (fault.empty()) fault = plat::InputRefusal(target.text);
  if (fault.empty()) return 1;
  TDPrintLine("Will not write %s: %s", path ? path : "", fault.c_str());
  return 0;
}

std::string TrimTypedFileName(const char* typed) {
  const std::string_view text(typed ? typed : "");
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::string(text);
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

int CheckSaveName(const char* name) {
  const char* fault = GetSaveNameFault(name);
  if (!fault) return 1;
  TDPrintLine("Invalid save name: %s", fault);
  return 0;
}

int CheckSaveAreaFileName(const char* name) {
  const char* fault = GetSaveNameFault(name);
  if (!fault) return 1;
  TDPrintLine("Invalid file name: %s", fault);
  return 0;
}

// ---- Directories ------------------------------------------------------------------

int VerifyCreateBaseDirs() {
  if (!FileExists(kSaveDir) && !MakeDir(kSaveDir)) {
    TDPrintLine("ERROR (VerifyCreateBaseDirs): Could not create save");
    return 0;
  }
  return HoldSaveDir();
}

int RecoverSaveArea() {
  int ok = 1;
  std::vector<std::string> directories;
  CDirIterator entries;
  if (!entries.Open(kSaveDir)) return 1;
  while (const char* name = entries.NextDir()) directories.push_back(name);
  if (!ClearTemporaryFiles(kSaveDir)) ok = 0;
  std::string_view aside(kAsideSuffix);
  for (const std::string& name : directories) {
    std::string path = JoinPath(kSaveDir, name.c_str());
    if (IsNumberedName(name, "Default") || IsNumberedName(name, "Buffer")) {
      if (!ClearTemporaryFiles(path)) ok = 0;
      continue;
    }
    if (!EndsWithNoCase(name, kTemporarySuffix)) continue;
    if (name.size() <= aside.size() || !EndsWithNoCase(name, aside)) {
      // A stage, or a save unpacked or copied for a load, that never took
      // the place of anything.
      if (!ADeleteDir(path.c_str())) {
        TDPrintLine("ERROR (RecoverSaveArea): Could not delete %s", path.c_str());
        ok = 0;
      }
      continue;
    }
    // A replacement cut off between its steps: the slot's old directory is
    // all there is of it, and it goes back; beside a slot it is only left over.
    std::string slot = path.substr(0, path.size() - aside.size());
    if (!FileExists(slot.c_str())) {
      if (RenameFile(path.c_str(), slot.c_str())) continue;
      TDPrintLine("ERROR (RecoverSaveArea): Could not rename %s to %s", path.c_str(), slot.c_str());
      ok = 0;
    } else if (!ADeleteDir(path.c_str())) {
      TDPrintLine("ERROR (RecoverSaveArea): Could not delete %s", path.c_str());
      ok = 0;
    }
  }
  return ok;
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
  if (!FileExists(from)) {
    plat::NoteLastError(ENOENT);
    TDPrintLine("ERROR (%s): Could not rename %s to %s: %s", name, from, to,
                plat::ErrorText(plat::LastError()).c_str());
    return 0;
  }
  if (!FileExists(to)) {
    if (RenameFile(from, to)) return 1;
    TDPrintLine("ERROR (%s): Could not rename %s to %s: %s", name, from, to,
                plat::ErrorText(plat::LastError()).c_str());
    return 0;
  }
  // One step: the slot holds the old directory or the new one at every
  // moment, and from then holds the old one.
  if (plat::ExchangePaths(from, to)) {
    plat::SyncPath(kSaveDir);
    if (!ADeleteDir(from))
      TDPrintLine("ERROR (%s): Could not delete %s: %s", name, from,
                  plat::ErrorText(plat::LastError()).c_str());
    return 1;
  }
  // A file system that cannot swap: the old directory goes aside first, and
  // the set-up of the save area puts it back if nothing took its place.
  std::string aside = std::string(to) + kAsideSuffix;
  if (!ClearDir(aside)) {
    TDPrintLine("ERROR (%s): Could not delete %s: %s", name, aside.c_str(), plat::ErrorText(plat::LastError()).c_str());
    return 0;
  }
  if (!MoveAsideAndIn(name, from, to, aside)) return 0;
  // The new directory is in place; an old copy that will not go only costs room.
  if (!ADeleteDir(aside.c_str()))
    TDPrintLine("ERROR (%s): Could not delete %s: %s", name, aside.c_str(),
                plat::ErrorText(plat::LastError()).c_str());
  return 1;
}

int SwapInSaveDir(const char* from, const char* to, const char* caller) {
  if (!from || !to) return 0;
  const char* name = caller ? caller : "SwapInSaveDir";
  const std::string aside = std::string(to) + kAsideSuffix;
  if (!ClearDir(aside)) {
    TDPrintLine("ERROR (%s): Could not delete %s: %s", name, aside.c_str(), plat::ErrorText(plat::LastError()).c_str());
    return 0;
  }
  if (!FileExists(to)) {
    if (RenameFile(from, to)) {
      plat::SyncPath(kSaveDir);
      return 1;
    }
    TDPrintLine("ERROR (%s): Could not rename %s to %s: %s", name, from, to,
                plat::ErrorText(plat::LastError()).c_str());
    return 0;
  }
  // One step, as ReplaceSaveDir: the slot holds the old directory or the new
  // one at every moment; the old one then goes aside under its kept name.
  if (plat::ExchangePaths(from, to)) {
    if (!RenameFile(from, aside.c_str()))
      TDPrintLine("ERROR (%s): Could not rename %s to %s: %s", name, from, aside.c_str(),
                  plat::ErrorText(plat::LastError()).c_str());
    plat::SyncPath(kSaveDir);
    return 1;
  }
  if (!MoveAsideAndIn(name, from, to, aside)) return 0;
  plat::SyncPath(kSaveDir);
  return 1;
}

int PutSaveDirBack(const char* to, const char* caller) {
  if (!to) return 0;
  const char* name = caller ? caller : "PutSaveDirBack";
  const std::string aside = std::string(to) + kAsideSuffix;
  if (!FileExists(aside.c_str())) return ClearDir(to);  // there was none: the slot is emptied
  if (!ClearDir(to)) {
    TDPrintLine("ERROR (%s): Could not delete %s: %s", name, to, plat::ErrorText(plat::LastError()).c_str());
    return 0;
  }
  if (!RenameFile(aside.c_str(), to)) {
    TDPrintLine("ERROR (%s): Could not rename %s to %s: %s", name, aside.c_str(), to,
                plat::ErrorText(plat::LastError()).c_str());
    return 0;
  }
  plat::SyncPath(kSaveDir);
  return 1;
}

int DropSaveDirAside(const char* to, const char* caller) {
  if (!to) return 0;
  const std::string aside = std::string(to) + kAsideSuffix;
  if (ClearDir(aside)) return 1;
  TDPrintLine("ERROR (%s): Could not delete %s", caller ? caller : "DropSaveDirAside", aside.c_str());
  return 0;
}

std::string FormatLoadDir(uint16_t dataSet) { return RunningSaveDir(dataSet) + kUnpackSuffix; }

int ClearLoadDir(uint16_t dataSet) { return ClearDir(FormatLoadDir(dataSet)); }

std::string FormatConvertDir(uint16_t dataSet) { return RunningSaveDir(dataSet) + kConvertSuffix; }

int ClearConvertDir(uint16_t dataSet) { return ClearDir(FormatConvertDir(dataSet)); }

// ---- One copy at a time ----------------------------------------------------------------

int LockSaveArea() {
  if (!plat::LockGameDirectory(plat::ToNative("."))) return 0;
  // The saves root is made now, so that it is held from the start: a copy
  // on another game directory that reaches it finds it taken. Where it
  // cannot be made, the first save says why.
  if (!plat::IsDirectory(kSaveDir)) MakeDir(kSaveDir);
  if (!plat::IsDirectory(kSaveDir) || plat::LockSaveDirectory(plat::ToNative(kSaveDir))) return 1;
  const plat::CKeepLastError reason;
  plat::UnlockGameDirectory();
  return 0;
}

void UnlockSaveArea() { plat::UnlockGameDirectory(); }

// ---- Reading a save -------------------------------------------------------------------

namespace {
// The part of path after directory, its backslash first; 0 when path lies
// outside directory (the directory itself gives an empty rest).
int PathUnder(const std::string& path, const std::string& directory, std::string* rest) {
  if (path == directory) return rest->clear(), 1;
  if (path.size() <= directory.size() || path.compare(0, directory.size(), directory) != 0 ||
      path[directory.size()] != '\\')
    return 0;
  *rest = path.substr(directory.size());
  return 1;
}
}  // namespace

std::string ShownSavePath(const std::string& path) {
  std::string rest;
  if (!g_loadSource.shown.empty() && PathUnder(path, FormatLoadDir(g_loadSource.dataSet), &rest))
    return g_loadSource.shown + rest;
  if (!g_convertSource.shown.empty() && PathUnder(path, FormatConvertDir(g_convertSource.dataSet), &rest))
    return g_convertSource.shown + rest;
  if (!g_stage.open) return path;
  const std::string& stage = g_stage.directory;
  if (path.size() > stage.size() && path.compare(0, stage.size(), stage) == 0 && path[stage.size()] == '\\')
    return RunningSaveDir(g_stage.dataSet) + path.substr(stage.size());
  return path == stage ? RunningSaveDir(g_stage.dataSet) : path;
}

// The notes of a reader name a save's file as the messages do: the save the
// player chose, not the load directory it is read from.
[[maybe_unused]] const int kReadersShowSavePaths = (CTextCursor::SetShownNameRule(&ShownSavePath), 1);

void ShowConvertedAs(uint16_t dataSet, const char* source) {
  g_convertSource = CLoadSource{dataSet, ShownSavePath(source ? source : "")};
}

int IsSaveFileAbsent(const char* path) {
  return path && plat::GetEntryKind(plat::ToNative(path)) == plat::EntryKind::kMissing;
}

int IsFileOfASave(const char* path) {
  if (!path || !path[0]) return 0;
  const plat::NativePath root = plat::ToNative(kSaveDir);
  const plat::NativePath parent = plat::ParentDirectory(plat::ToNative(path));
  return plat::IsDirectory(root) && !plat::IsSameFile(parent, root) && plat::IsInsideTree(parent, root);
}

int ReportBadSaveFile(const char* path, const char* why) {
  const std::string reason = why ? std::string(why) : plat::ErrorText(plat::LastError());
  TDPrintLine("ERROR: Could not load the saved game: %s: %s", ShownSavePath(path ? path : "").c_str(),
              reason.c_str());
  return 0;
}

int IsCutInsideALine(const CDataFile& reader) {
  const CTextCursor* text = reader.GetFile();
  return text && text->Remaining() > 0 && text->Here()[text->Remaining() - 1] != '\n';
}

// ---- The running save replaced as a whole -------------------------------------------

CSaveStage::~CSaveStage() { Drop(); }

namespace {
// The stage is where the save is made; the player knows only the save it
// will become, so the message names that, with the system's reason.
void ReportStageNotMade(const std::string& running) {
  const int error = plat::LastError();
  TDPrintLine("ERROR (SaveGame): Could not prepare the save of %s%s%s", ShownSavePath(running).c_str(),
              error ? ": " : "", error ? plat::ErrorText(error).c_str() : "");
}
}  // namespace

int CSaveStage::Begin(uint16_t dataSet) {
  Drop();
  if (g_stage.open && g_stage.dataSet == dataSet) {
    dataSet_ = dataSet;
    open_ = joined_ = 1;
    return 1;
  }
  if (g_stage.open) {
    plat::NoteLastError(EBUSY);  // a stage of another data set
    return 0;
  }
  if (!VerifyCreateBaseDirs()) return 0;
  const std::string running = RunningSaveDir(dataSet);
  const std::string stage = running + kStageSuffix;
  // Something other than a directory in the running save's place is not
  // replaced by a save.
  if (FileExists(running.c_str()) && !plat::IsDirectory(running.c_str())) {
    plat::NoteLastError(ENOTDIR);
    ReportStageNotMade(running);
    return 0;
  }
  if (!ClearDir(stage)) {
    ReportStageNotMade(running);
    return 0;
  }
  const int copied = plat::IsDirectory(running.c_str()) ? LinkTree(plat::ToNative(running.c_str()), plat::ToNative(stage.c_str()))
                                                        : MakeDir(stage.c_str());
  if (!copied) {
    ReportStageNotMade(running);
    const plat::CKeepLastError reason;
    ClearDir(stage);
    return 0;
  }
  return BeginWith(dataSet, stage);
}

int CSaveStage::BeginWith(uint16_t dataSet, const std::string& directory) {
  if (!joined_) Drop();
  if (g_stage.open || !plat::IsDirectory(directory.c_str())) return 0;
  directory_ = directory;
  dataSet_ = dataSet;
  open_ = 1;
  joined_ = 0;
  g_stage.open = 1;
  g_stage.dataSet = dataSet;
  g_stage.directory = directory;
  plat::DeferFileSyncs(1);
  return 1;
}

int CSaveStage::Commit(const char* caller) {
  if (!open_) return 0;
  if (joined_) {
    open_ = joined_ = 0;
    return 1;
  }
  open_ = 0;
  g_stage.open = 0;
  plat::DeferFileSyncs(0);
  const char* name = caller ? caller : "SaveGame";
  if (!plat::SyncFileSystemOf(directory_.c_str())) {
    NoteSyncError();
    TDPrintLine("ERROR (%s): Could not write %s to the disk", name, RunningSaveDir(dataSet_).c_str());
    const plat::CKeepLastError reason;
    ClearDir(directory_);
    return 0;
  }
  if (!ReplaceSaveDir(directory_.c_str(), RunningSaveDir(dataSet_).c_str(), name)) {
    const plat::CKeepLastError reason;
    ClearDir(directory_);
    return 0;
  }
  return 1;
}

void CSaveStage::Drop() {
  if (!open_) return;
  open_ = 0;
  if (joined_) {
    joined_ = 0;
    return;
  }
  g_stage.open = 0;
  plat::DeferFileSyncs(0);
  const plat::CKeepLastError reason;  // a stage dropped after a failed write
  ClearDir(directory_);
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

LoadSetup PromptSetupLoad(std::string* path, char** heldName, uint16_t dataSet) {
  g_loadSource = CLoadSource();
  std::string savePath;
  if (!PromptSaveName(&savePath, heldName)) return LoadSetup::kNone;
  if (path) *path = savePath;
  std::string archive;
  const char* extension = GetFileExtension(savePath.c_str() + strlen(kSaveDir) + 1);
  const int named = extension && EqualNoCase(extension, "cf");
  // Only a directory is a directory save; a plain file must be a combined
  // file. A plain file under the bare name (one made before such names were
  // refused) hides no combined save of that name.
  if (FileExists(savePath.c_str()) && (plat::IsDirectory(savePath.c_str()) || named || !FileExists((savePath + ".cf").c_str()))) {
    if (plat::IsDirectory(savePath.c_str())) {
      // The folder is the save the name loads; a combined file of the same
      // name, left by an older run, is named so that the player knows which
      // was taken and how to load the other.
      if (!named && FileExists((savePath + ".cf").c_str()))
        TDPrintLine("Two saves are named %s: loading the folder %s (enter %s.cf for the other)",
                    savePath.c_str() + strlen(kSaveDir) + 1, savePath.c_str(), savePath.c_str() + strlen(kSaveDir) + 1);
      // A folder of nothing is no save: refused here, as an archive of
      // nothing is, before the player is asked about its version.
      std::vector<plat::DirEntry> entries;
      if (plat::ListDir(plat::ToNative(savePath.c_str()), &entries) && entries.empty()) {
        TDPrintLine("ERROR (PromptSetupLoad): No file in %s", savePath.c_str());
        return LoadSetup::kNone;
      }
      // Copied into the load directory before it loads.
      g_loadSource = CLoadSource{dataSet, savePath};
      return LoadSetup::kSaveDirectory;
    }
    if (!named) {
      TDPrintLine("Invalid save, canceled");
      return LoadSetup::kNone;
    }
    archive = savePath;
  } else {
    archive = savePath + ".cf";
    if (!FileExists(archive.c_str())) {
      TDPrintLine("Invalid save, canceled");
      return LoadSetup::kNone;
    }
  }
  const LoadSetup unpacked = SetupLoadFromArchive(archive.c_str(), dataSet);
  if (unpacked == LoadSetup::kUnpacked) g_loadSource = CLoadSource{dataSet, archive};
  if (unpacked == LoadSetup::kUnpacked && path) *path = FormatLoadDir(dataSet);
  return unpacked;
}

// ---- Named saves in either form --------------------------------------------------------

namespace {

// Where a save of the name in the other form waits while it is deleted: a
// directory of the saves root ending in ".tmp" (and not ".old.tmp"), which
// the start's recovery deletes when a run is cut off.
constexpr const char* kGoneSuffix = ".gone.tmp";

// Why what stands at path may not go: it is, or holds, an input of the run.
std::string InputWithin(const plat::NativePath& path, int isDirectory) {
  if (!isDirectory) return plat::InputRefusal(path.text);
  std::vector<plat::DirEntry> entries;
  if (!plat::ListDir(path, &entries)) return "";
  for (const plat::DirEntry& entry : entries) {
    const std::string refusal = InputWithin(plat::JoinNative(path, entry.name), entry.isDirectory);
    if (!refusal.empty()) return refusal;
  }
  return "";
}

// Why the directory at path is no save a named save may replace, or empty:
// one that holds no file of a save (a folder of photos under a save's
// name), or anything besides them (a save's file beside a photo), is no
// save the load would take, and no save replaces it.
std::string NoSaveWithin(const plat::NativePath& path) {
  std::vector<plat::DirEntry> entries;
  if (!plat::ListDir(path, &entries)) return "a directory that is no save has that name";
  int saveFiles = 0;
  std::string foreign;
  for (const plat::DirEntry& entry : entries) {
    const int isDirectory = entry.isDirectory || plat::IsDirectory(plat::JoinNative(path, entry.name));
    if (!isDirectory && IsSaveFileName(entry.name.c_str())) ++saveFiles;
    else if (foreign.empty())
      foreign = std::string("a directory that holds ") + (isDirectory ? "a directory" : "a file") +
                " that is no part of a save, \"" + entry.name + "\", has that name";
  }
  return !saveFiles ? "a directory that is no save has that name" : foreign;
}

}  // namespace

NamedSaveSlot FindNamedSaveSlot(const char* target, int combined) {
  NamedSaveSlot slot;
  const std::string path = target ? target : "";
  const size_t separator = path.find_last_of('\\');
  const std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
  const std::string_view stem = SaveStem(name);
  // The entry a write at target replaces: the name as typed, or the entry
  // that differs from it only in letter case, which the file system reuses.
  const std::string written = plat::ToNative(path.c_str()).text;
  const std::string writtenName = written.substr(written.find_last_of('/') + 1);
  const plat::NativePath root = plat::ToNative(kSaveDir);
  std::vector<plat::DirEntry> entries;
  if (!plat::ListDir(root, &entries)) return slot;  // no saves root: no save there
  for (const plat::DirEntry& entry : entries) {
    const plat::NativePath at = plat::JoinNative(root, entry.name);
    const int isDirectory = entry.isDirectory || plat::IsDirectory(at);
    // A save of the name, as the load finds it: a directory under the bare
    // name, a combined file under the name with its extension.
    const int isSave = EqualNoCase(entry.name, isDirectory ? std::string(stem) : std::string(stem) + ".cf");
    const int inPlace = EqualNoCase(entry.name, name);
    if (!isSave && !inPlace) continue;
    std::string fault = InputWithin(at, isDirectory);
    if (fault.empty() && isSave && isDirectory) fault = NoSaveWithin(at);
    // What stands in the new save's place and is no save of its form (a
    // help file where a folder save would go) is not the player's save.
    if (fault.empty() && inPlace && isDirectory != !combined)
      fault = isSave ? "a save of the other form stands in its place"
                     : isDirectory ? "a directory that is no save has that name" : "a file that is no save has that name";
    if (!fault.empty()) {
      slot.fault = fault;
      return slot;
    }
    slot.exists = 1;
    if (!(inPlace && entry.name == writtenName)) slot.others.push_back(std::string(kSaveDir) + "\\" + entry.name);
  }
  return slot;
}

int RemoveOtherSaves(const std::vector<std::string>& others, const char* caller) {
  const char* name = caller ? caller : "RemoveOtherSaves";
  for (const std::string& other : others) {
    if (!plat::IsDirectory(other.c_str())) {
      if (DeleteOneFile(other.c_str())) continue;
      TDPrintLine("ERROR (%s): Could not delete %s: %s", name, other.c_str(),
                  plat::ErrorText(plat::LastError()).c_str());
      return 0;
    }
    // Out of the name's way in one step: a folder half deleted would still
    // be found under it.
    const std::string gone = other + kGoneSuffix;
    if (!ClearDir(gone) || !RenameFile(other.c_str(), gone.c_str())) {
      TDPrintLine("ERROR (%s): Could not delete %s: %s", name, other.c_str(),
                  plat::ErrorText(plat::LastError()).c_str());
      return 0;
    }
    plat::SyncPath(kSaveDir);
    if (!ADeleteDir(gone.c_str()))  // only room is lost; the next start deletes it
      TDPrintLine("ERROR (%s): Could not delete %s: %s", name, gone.c_str(),
                  plat::ErrorText(plat::LastError()).c_str());
  }
  return 1;
}

namespace {

// What a named save leaves out of the running save is said, once a file:
// the save the player loads back holds only what a save is made of.
void ReportLeftOut(const char* caller, const char* fromShown, const std::string& name, int isDirectory) {
  TDPrintLine("WARNING (%s): %s%s\\%s is no part of a save and is left out of it", caller,
              isDirectory ? "The directory " : "", fromShown, name.c_str());
}

}  // namespace

int PackSaveFiles(const char* directory, const char* archive, const char* shown, const char* caller) {
  std::vector<plat::DirEntry> entries;
  if (directory && plat::ListDir(plat::ToNative(directory), &entries)) {  // else the packer says why
    for (const plat::DirEntry& entry : entries) {
      const int isDirectory = entry.isDirectory || plat::IsDirectory(plat::JoinNative(plat::ToNative(directory), entry.name));
      if (isDirectory || !IsSaveFileName(entry.name.c_str()))
        ReportLeftOut(caller ? caller : "PackSaveFiles", shown ? shown : directory, entry.name, isDirectory);
    }
  }
  return CFCombineDirFiles(directory, archive, shown, &kSaveArchiveBounds);
}

int CopySaveFiles(const char* from, const char* to, SaveCopy how, const char* shown, const char* caller,
                  std::string* failure) {
  const char* name = caller ? caller : "CopySaveFiles";
  const char* fromShown = shown ? shown : from ? from : "";
  std::string ignored;
  std::string& why = failure ? *failure : ignored;
  why.clear();
  if (!from || !to) {
    why = "no directory given";
    return 0;
  }
  const plat::NativePath source = plat::ToNative(from), target = plat::ToNative(to);
  std::vector<plat::DirEntry> entries;
  if (!plat::ListDir(source, &entries)) {
    why = std::string("Could not read the directory ") + fromShown + ": " + plat::ErrorText(plat::LastError());
    return 0;
  }
  // Every entry is weighed before anything is copied, as an archive's are.
  std::vector<std::string> files;
  std::set<std::string> folded;
  size_t total = 0;
  for (const plat::DirEntry& entry : entries) {
    const plat::NativePath path = plat::JoinNative(source, entry.name);
    const int isDirectory = entry.isDirectory || plat::IsDirectory(path);
    const std::string inSource = std::string(fromShown) + "\\" + entry.name;
    if (isDirectory || !IsSaveFileName(entry.name.c_str())) {
      if (how == SaveCopy::kWrite) {
        ReportLeftOut(name, fromShown, entry.name, isDirectory);
        continue;
      }
      why = std::string("A ") + (isDirectory ? "directory" : "file") + " that is no part of a save, \"" + entry.name +
            "\", in " + fromShown;
      plat::NoteLastError(EINVAL);
      return 0;
    }
    // A file of a save is a plain file: a link may lead anywhere.
    if (plat::GetEntryKind(path) != plat::EntryKind::kFile) {
      why = "Not a regular file: " + inSource;
      plat::NoteLastError(plat::kErrorNotRegularFile);
      return 0;
    }
    // Nor is a name there twice in two letter cases, as a combined file's
    // unpack refuses it: which of the two is the save's file is no guess.
    if (!folded.insert(FoldedName(entry.name)).second) {
      why = "The file \"" + entry.name + "\" is in " + fromShown + " twice, in two letter cases";
      plat::NoteLastError(plat::kErrorNameTwice);
      return 0;
    }
    const long size = plat::FileSize(path);
    std::string refusal;
    if (size < 0) {
      why = "Could not get size of file: " + inSource + ": " + plat::ErrorText(plat::LastError());
      return 0;
    }
    if (files.size() >= kSaveArchiveFiles) refusal = "more than " + std::to_string(kSaveArchiveFiles) + " files";
    else if (static_cast<size_t>(size) > kSaveArchiveFileBytes)
      refusal = "the file \"" + entry.name + "\" is larger than " + std::to_string(kSaveArchiveFileBytes) + " bytes";
    else if (static_cast<size_t>(size) > kSaveArchiveTotalBytes - total)
      refusal = "the files hold more than " + std::to_string(kSaveArchiveTotalBytes) + " bytes in all";
    if (!refusal.empty()) {
      why = std::string(fromShown) + " holds what a save may not: " + refusal;
      plat::NoteLastError(EFBIG);
      return 0;
    }
    total += static_cast<size_t>(size);
    files.push_back(entry.name);
  }
  // A save holds files, as a combined one must: an empty folder is no save.
  if (files.empty() && how == SaveCopy::kRead) {
    why = std::string("No file in ") + fromShown;
    plat::NoteLastError(EINVAL);
    return 0;
  }
  plat::CSyncBatch batch;
  if (!plat::IsDirectory(target) && !plat::MakeDir(target)) {
    why = std::string("Could not create directory ") + to + ": " + plat::ErrorText(plat::LastError());
    return 0;
  }
  for (const std::string& file : files) {
    if (!plat::CopyFile(plat::JoinNative(source, file), plat::JoinNative(target, file), 0)) {
      why = std::string("Could not copy ") + fromShown + "\\" + file + ": " + plat::ErrorText(plat::LastError());
      return 0;
    }
  }
  if (!batch.Finish(to)) {
    NoteSyncError();
    why = std::string("Could not write ") + to + " to the disk: " + plat::ErrorText(plat::LastError());
    return 0;
  }
  return 1;
}

LoadSetup SetupLoadFromArchive(const char* archive, uint16_t dataSet) {
  // Unpacked aside first: the running game is replaced only by a complete save.
  std::string running = FormatDefaultSaveDir(dataSet);
  std::string unpacked = FormatLoadDir(dataSet);
  if (!ClearDir(unpacked)) {
    TDPrintLine("ERROR (PromptSetupLoad): Could not delete %s", unpacked.c_str());
    return LoadSetup::kNone;
  }
  // An archive without entries is refused by the unpack, naming it.
  if (!CFUncombineDirFiles(archive, unpacked.c_str(), running.c_str(), &kSaveArchiveBounds) ||
      !FileExists(unpacked.c_str())) {
    TDPrintLine("ERROR (PromptSetupLoad): Failed to uncombine %s to %s", archive, running.c_str());
    ClearDir(unpacked);
    return LoadSetup::kNone;
  }
  return LoadSetup::kUnpacked;
}
