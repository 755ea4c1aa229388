/*
 * Loads plug-in libraries and passes command texts to them. A load goes through the path check,
 * the library's main routine and the lookup of its command function, and takes a slot only when
 * all three succeed. A command tries the slots in order until one answers. Init has to come first:
 * without slots, every load is refused and no command is answered.
 */
#include "script/plugins/plugin_manager.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "platform/files.h"
#include "platform/libraries.h"

namespace {

namespace fs = std::filesystem;

// The directory name at the head of a path, up to its first separator.
std::string HeadDirectory(const std::string& path, size_t* rest) {
  // For "DATA1\a.so" this gives "DATA1" and sets *rest to 6, the start of "a.so". Without a
  // separator the whole text is the head and *rest is its length.
  size_t separator = path.find_first_of("\\/");
  *rest = separator == std::string::npos ? path.size() : separator + 1;
  return path.substr(0, separator);
}

// A real path with every link resolved (a missing file's directory's
// links); empty when it cannot be had.
fs::path RealPath(const std::string& path) {
  std::error_code error;
  fs::path real = fs::weakly_canonical(fs::absolute(plat::MapPath(path.c_str()), error), error);
  return error ? fs::path() : real;
}

// Compares whole path parts, not characters, so /g/DATA10/a.so is not within /g/DATA1. The
// directory itself does not count either, as inner must have at least one part left over.
int IsWithin(const fs::path& inner, const fs::path& outer) {
  auto mismatch = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return mismatch.first == outer.end() && mismatch.second != inner.end();
}

// A plug-in's exported functions are called across a C boundary: nothing
// thrown may pass it in either direction.
int CallMain(PlugInMainFunction main) {
  try {
    return main();
  } catch (...) {
    return 0;
  }
}

const char* CallCommand(PlugInCommandFunction command, const char* text) {
  try {
    return command(text);
  } catch (...) {
    // A throw counts as no answer, so Command goes on to the next slot.
    return nullptr;
  }
}

}  // namespace

int IsPlugInPathInsideDataSet(const char* path, int dataSet) {
  if (!path) return 0;
  const std::string text(path);
  size_t rest = 0;
  const std::string dataDir = "DATA" + std::to_string(dataSet);
  if (!StrEqualNoCase(HeadDirectory(text, &rest).c_str(), dataDir.c_str(), 0)) return 0;
  // Refuses a path that names only the directory: both "DATA1" and "DATA1\" leave nothing after
  // the head.
  if (rest >= text.size() || !IsNameInsideDirectory(text.c_str() + rest)) return 0;
  const fs::path realDir = RealPath(dataDir);
  const fs::path realFile = RealPath(text);
  // The checks above look only at the text; this one compares the places on disk. A path that
  // could not be resolved is empty and is refused.
  return !realDir.empty() && !realFile.empty() && IsWithin(realFile, realDir);
}

void* PlugInLoad(const char* path, int dataSet) {
  const char* shown = path ? path : "";
  // Must come before LoadLibrary, since loading a library can already run its initialisers.
  if (!IsPlugInPathInsideDataSet(path, dataSet)) {
    TDPrintLine("ERROR (PlugInLoad): Plugin %s lies outside DATA%d, not loaded", shown, dataSet);
    return nullptr;
  }
  void* library = plat::LoadLibrary(path);
  if (!library) {
    TDPrintLine("ERROR (PlugInLoad): Failed to load plugin %s", shown);
    DebugMsg("%s", plat::LibraryError());
    return nullptr;
  }
  auto main = reinterpret_cast<PlugInMainFunction>(plat::GetSymbol(library, "APIPlugInMain"));
  if (!main) {
    TDPrintLine("ERROR (PlugInLoad): APIPlugInMain undefined");
    return nullptr;
  }
  if (!CallMain(main)) {
    TDPrintLine("ERROR (PlugInLoad): plugin main routine failed");
    return nullptr;
  }
  return library;
}

int CPlugInManager::Init(int slotCount) {
  // The trailing () sets every slot to null, which is how Load and Command recognise a free one. A
  // count of zero or less ends in the same failure as a lack of memory.
  slots_.reset(slotCount > 0 ? new (std::nothrow) PlugInCommandFunction[slotCount]() : nullptr);
  if (!slots_) {
    slotCount_ = 0;
    TDPrintLine("ERROR (CPlugInManager/Init): Failed to allocate command function array");
    return 0;
  }
  slotCount_ = slotCount;
  return 1;
}

int CPlugInManager::Load(const char* path, int dataSet) {
  int slot = 0;
  while (slot < slotCount_ && slots_[slot]) ++slot;
  // The slot is found before the library is loaded, so that with a full table no plug-in's main
  // routine runs for nothing.
  if (slot >= slotCount_) {
    TDPrintLine("ERROR (CPlugInManager/Load): Command list overrun");
    return 0;
  }
  void* library = PlugInLoad(path, dataSet);
  if (!library) return 0;
  auto command = reinterpret_cast<PlugInCommandFunction>(plat::GetSymbol(library, "APIPlugInCommand"));
  if (!command) {
    TDPrintLine("ERROR (CPlugInManager/Load): APIPlugInCommand undefined");
    return 0;
  }
  slots_[slot] = command;
  return 1;
}

int CPlugInManager::Command(const char* text, std::string* reply) const {
  const char* command = text ? text : "";
  for (int slot = 0; slot < slotCount_; ++slot) {
    if (!slots_[slot]) continue;
    const char* answer = CallCommand(slots_[slot], command);
    // An empty text is an answer too and ends the search; only null passes the command on.
    if (answer) {
      // The plug-in may reuse its buffer at its next call.
      if (reply) *reply = answer;
      return 1;
    }
  }
  return 0;
}
