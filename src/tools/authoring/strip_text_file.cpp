// Stripping one text data file, and every .dat file of a directory.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "framework/files/atomic_file.h"
#include "framework/files/files.h"
#include "framework/files/text_cursor.h"
#include "framework/text/text_console.h"
#include "gamedata/saves/save_area.h"
#include "platform/files.h"
#include "platform/system_errors.h"
#include "tools/authoring/strip_tool.h"

namespace {

// The bytes up to the next line feed (not taken). 0 at the end of the file
// with nothing read.
int ReadLineText(CTextCursor* file, std::string* text) {
  text->assign(file->TakeUntil("\n"));
  return file->Peek() != EOF || !text->empty();
}

// Takes the line feeds that follow; 1 when at least one was there.
int TakeLineFeeds(CTextCursor* file) { return file->PassOver("\n") > 0; }

int StartsWith(const std::string& line, const char* prefix) { return line.compare(0, strlen(prefix), prefix) == 0; }

// Writes the lines that are neither comments, nor inside comment blocks,
// nor empty. Line ends become single line feeds; a run of them is one, so
// empty lines (a file's first ones too) disappear.
int StripStream(CTextCursor* in, FILE* out) {
  std::string line;
  bool inBlock = false;
  while (ReadLineText(in, &line)) {
    if (TakeLineFeeds(in)) {
      if (!line.empty() && line.back() == '\r') line.back() = '\n';
      else line.push_back('\n');
    }
    if (line.empty() || line == "\n" || line == "\r") continue;
    if (StartsWith(line, "*/")) {
      inBlock = false;
      continue;
    }
    if (inBlock || StartsWith(line, "#")) continue;
    if (StartsWith(line, "/*")) {
      inBlock = true;
      continue;
    }
    if (fwrite(line.data(), 1, line.size(), out) != line.size()) return 0;
  }
  return 1;
}

int StripNative(const plat::NativePath& source, const plat::NativePath& destination) {
  if (plat::IsSameFile(source, destination)) {
    TDPrintLine("ERROR (StripTextFile): Source and destination are the same file: %s", source.text.c_str());
    return 0;
  }
  std::string bytes;
  if (!plat::ReadFileBytes(source, &bytes, plat::kTextFileLimit)) {
    if (plat::LastError() == plat::kErrorNotRegularFile)
      TDPrintLine("ERROR (StripTextFile): Not a regular file: %s", source.text.c_str());
    else
      TDPrintLine("ERROR (StripTextFile): Could not open file: %s", source.text.c_str());
    return 0;
  }
  if (!CheckNoSaveReplaced(destination, "StripTextFile")) return 0;
  CAtomicFile out;  // a strip that fails leaves the destination as it was
  if (!out.Open(destination)) {
    TDPrintLine("ERROR (StripTextFile): Could not open file: %s", destination.text.c_str());
    return 0;
  }
  CTextCursor in;
  in.SetBytes(std::move(bytes));
  if (!StripStream(&in, out.Get()) || !out.Commit()) {
    TDPrintLine("ERROR (StripTextFile): Could not write file: %s", destination.text.c_str());
    return 0;
  }
  return 1;
}

// The extension after the last dot of a name, "" for none.
std::string Extension(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

}  // namespace

int StripTextFile(const char* source, const char* destination) {
  return StripNative(plat::ToNative(source ? source : ""), plat::ToNative(destination ? destination : ""));
}

int StripTextFileDir(const char* sourceDirectory, const char* destinationDirectory, int* count) {
  int stripped = 0;
  if (count) *count = 0;
  CDirIterator files;
  if (!files.Open(sourceDirectory)) {
    TDPrintLine("ERROR (StripTextFileDir): Directory does not exist: %s", sourceDirectory ? sourceDirectory : "");
    return 0;
  }
  // A name the tool cannot give on (a backslash in it) fails the strip before
  // anything is written, as a copy or a pack does, instead of being left out.
  if (files.PassedOver()) {
    TDPrintLine("ERROR (StripTextFileDir): A name that cannot be stripped is in %s", sourceDirectory);
    return 0;
  }
  const plat::NativePath destination = plat::ToNative(destinationDirectory ? destinationDirectory : "");
  while (const char* name = files.NextFile()) {
    const std::string fileName = name;
    TDPrintLineRaw(fileName.c_str());
    if (Extension(fileName) != "dat") continue;
    if (!StripNative(files.GetPath(), plat::JoinNative(destination, fileName))) return 0;
    if (count) *count = ++stripped;
  }
  return 1;
}
