// version.dat of a save directory: the save-format version it was written with.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/files/atomic_file.h"
#include "framework/files/data_file.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "gamedata/saves/save_area.h"
#include "platform/files.h"
#include "platform/system_errors.h"

namespace {

constexpr const char* kVersionFileName = "version.dat";

std::string VersionFilePath(const char* directory) {
  return std::string(directory ? directory : "") + "\\" + kVersionFileName;
}

// A version file holds a header and a line or two.
constexpr size_t kVersionFileLimit = 64u << 10;

// Text lines only: a control character other than a tab or a line end is
// what a damaged or foreign file holds.
bool IsVersionText(const std::string& bytes) {
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);  // narrow: a character of a text
    if (byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') return false;
  }
  return true;
}

// The file begins with the header line the writer writes.
bool HasHeaderLine(const std::string& bytes) {
  const size_t length = std::strlen(kDataFileHeader);
  return bytes.compare(0, length, kDataFileHeader) == 0 && bytes.size() > length &&
         (bytes[length] == '\n' || bytes[length] == '\r');
}

}  // namespace

int SaveVersionFile(const char* path, const char* version) {
  std::string text = std::string(kDataFileHeader) + "\n\n";
  if (version) text += std::string("MAIN: ") + version + "\n";
  CAtomicFile file;
  if (!file.Open(path)) {
    TDPrintLine("ERROR (SaveVersionFile): Could not open %s: %s", ShownSavePath(path ? path : "").c_str(),
                plat::ErrorText(plat::LastError()).c_str());
    return 0;
  }
  errno = 0;
  if (file.Finish(fwrite(text.data(), 1, text.size(), file.Get()) == text.size())) return 1;
  TDPrintLine("ERROR (SaveVersionFile): Could not write %s: %s", ShownSavePath(path).c_str(),
              plat::ErrorText(plat::LastError()).c_str());
  return 0;
}

int SaveDefaultVersionFile(uint16_t dataSet, const char* version) {
  return SaveVersionFile(FormatSaveFilePath(dataSet, kVersionFileName).c_str(), version);
}

int SaveDirVersionFile(const char* directory, const char* version) {
  return SaveVersionFile(VersionFilePath(directory).c_str(), version);
}

int LoadVersionFile(const char* directory, char** version) {
  const std::string path = VersionFilePath(directory);
  // Only an absent file leaves the version unset; one that is there reads,
  // or the save it belongs to is damaged.
  if (IsSaveFileAbsent(path.c_str())) return 1;
  std::string bytes;
  if (!plat::ReadFileBytes(path.c_str(), &bytes, kVersionFileLimit)) return ReportBadSaveFile(path.c_str(), nullptr);
  // The writer writes the header line and ends every line: an empty file,
  // one without the header or one cut inside a line (a version that lost
  // its last characters) is damage.
  if (bytes.empty()) return ReportBadSaveFile(path.c_str(), "empty");
  if (!IsVersionText(bytes) || !HasHeaderLine(bytes)) return ReportBadSaveFile(path.c_str(), "not a version file");
  if (bytes.back() != '\n') return ReportBadSaveFile(path.c_str(), "cut short inside its last line");
  CDataFile reader;
  if (!reader.OpenMemory(bytes.data(), bytes.size())) return ReportBadSaveFile(path.c_str(), nullptr);
  return LoadVersionFile(reader, version);
}

int LoadVersionFile(CDataFile& reader, char** version) {
  while (const char* keyword = reader.NextKeyword()) {
    if (strcmp(keyword, "MAIN:") == 0 && version) {
      const char* word = reader.ReadArg();
      if (word) {
        UpdateAllocString(version, word);
      } else {
        free(*version);
        *version = nullptr;
      }
    } else if (strcmp(keyword, "MAIN:") != 0) {
      reader.NotePassedOver(keyword);
    }
    reader.SkipLine();
  }
  return 1;
}
