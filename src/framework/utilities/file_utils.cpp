// Checked file opening and path helpers; every access goes through the
// platform, which maps backslashes and letter case.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "platform/files.h"

FILE* OpenFileChecked(const char* path, const char* mode) {
  if (!path || !path[0] || !mode) return nullptr;
  return plat::OpenFile(path, mode);
}

int FileExists(const char* path) {
  if (!path || !path[0]) return 0;
  return plat::FileExists(path) ? 1 : 0;
}

int GetFileLength(long* size, const char* path) {
  if (!size) return 0;
  return GetOpenFileLength(size, OpenFileChecked(path, "rb"));
}

int GetOpenFileLength(long* size, FILE* file) {
  if (!size || !file) {
    if (file) fclose(file);
    return 0;
  }
  int ok = fseek(file, 0, SEEK_END) == 0;
  long position = ok ? ftell(file) : -1;
  fclose(file);
  if (position < 0) return 0;
  *size = position;
  return 1;
}

void MakePath(char* out, const char* name, const char* directory, int outSize) {
  if (!out || outSize <= 0) return;
  if (!name) name = "";
  if (strchr(name, '\\')) {
    CopyBounded(out, name, outSize);
    return;
  }
  snprintf(out, static_cast<size_t>(outSize), "%s\\%s", directory ? directory : "", name);
}

const char* GetFileExtension(const char* name) {
  if (!name) return nullptr;
  const char* dot = strrchr(name, '.');
  return dot ? dot + 1 : nullptr;
}

void StripExtension(char* out, const char* name, int size) {
  if (!out || size <= 0) return;
  if (!name) {
    out[0] = 0;
    return;
  }
  const char* dot = strrchr(name, '.');
  if (dot)
    CopyUntil(out, name, dot, size);
  else
    CopyBounded(out, name, size);
}

int IsNameInsideDirectory(const char* name, NameDepth depth) {
  if (!name || !name[0]) return 0;
  if (name[0] == '\\' || name[0] == '/') return 0;
  if (name[1] == ':') return 0;  // a drive
  const char* part = name;
  for (const char* p = name;; ++p) {
    if (*p == '\\' || *p == '/' || *p == '\0') {
      if (depth == NameDepth::kOneEntry && *p != '\0') return 0;
      size_t length = static_cast<size_t>(p - part);
      if (length == 1 && part[0] == '.') return 0;
      if (length == 2 && part[0] == '.' && part[1] == '.') return 0;
      if (*p == '\0') break;
      part = p + 1;
    }
  }
  return 1;
}

int DataSetFilePath(int dataSet, const char* name, std::string* path) {
  if (!path || !IsNameInsideDirectory(name, NameDepth::kSubfolders)) return 0;
  const std::string directory = "DATA" + std::to_string(dataSet);
  std::string joined = directory + "\\" + name;
  // A link in the data set may lead only to another of its own entries: what
  // the data names is read from the data set and from nowhere else.
  // An entry of the data set's own folder that is no link lies inside it
  // without a look further (a script is looked up on every turn).
  const plat::NativePath native = plat::ToNative(joined.c_str());
  const plat::EntryKind kind = plat::GetEntryKind(native);
  const int ownEntry = kind != plat::EntryKind::kLink && !strpbrk(name, "\\/");
  if (kind != plat::EntryKind::kMissing && !ownEntry &&
      !plat::IsInsideTree(native, plat::ToNative(directory.c_str()))) {
    TDPrintLine("ERROR (DataSetFilePath): %s lies outside %s, not read", joined.c_str(), directory.c_str());
    return 0;
  }
  *path = std::move(joined);
  return 1;
}
