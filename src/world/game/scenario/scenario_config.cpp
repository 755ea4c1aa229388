// scenario.dat: lines, comment blocks and the one level of INCLUDE; the
// keys themselves are applied by scenario_keys.cpp.
#include "world/game/scenario/scenario_config.h"

#include <cstring>
#include <string>

#include "framework/files/read_notes.h"
#include "framework/files/text_cursor.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "world/game/game.h"
#include "world/game/scenario/scenario_keys.h"

namespace {

// A line is kept up to this many characters; a key or value cannot use more.
constexpr size_t kLineKeep = 4 * (kConfigTextLimit + 1);

std::string DataSetPath(const CGame* game, const std::string& name) {
  return "DATA" + std::to_string(game->dataSet) + "\\" + name;
}

// The next line without its line end and the CRs before it; 0 at the end
// of the file. What goes beyond kLineKeep characters is passed over.
int ReadConfigLine(CTextCursor* file, std::string* line) {
  if (!file->ReadLine(line, kLineKeep)) return 0;
  while (!line->empty() && line->back() == '\r') line->pop_back();
  return 1;
}

std::string Bounded(const std::string& text, size_t start, size_t end = std::string::npos) {
  if (start >= text.size()) return std::string();
  size_t length = end == std::string::npos ? text.size() - start : end - start;
  return text.substr(start, length < size_t{kConfigTextLimit} ? length : size_t{kConfigTextLimit});
}

// The file name of an INCLUDE value and whether its warning is wanted.
std::string IncludeName(const std::string& value, int* warn) {
  *warn = 1;
  size_t first = value.find_first_not_of(' ');
  if (first == std::string::npos || value.compare(first, 7, "-NOWARN") != 0 ||
      (first + 7 < value.size() && value[first + 7] != ' '))
    return value;
  *warn = 0;
  size_t start = value.find_first_not_of(' ', first + 7);
  if (start == std::string::npos) return std::string();
  if (value[start] != '"') return value.substr(start);
  size_t close = value.find('"', start + 1);
  return value.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
}

class ConfigReader {
 public:
  explicit ConfigReader(CGame* game) : game_(game) {}

  void Read(CTextCursor* file, int included) {
    std::string line, key, value;
    size_t start = file->Position();
    // A key's word that is no word of its field is named at its line.
    CReadingPlace place([&] { return file->Where(start); });
    for (; ReadConfigLine(file, &line); start = file->Position()) {
      if (!SplitConfigLine(line, &key, &value)) continue;
      if (inBlock_) {
        if (key == "*/") inBlock_ = 0;
        continue;
      }
      if (key[0] == '#') continue;
      if (key == "/*") {
        inBlock_ = 1;
        continue;
      }
      if (key == "INCLUDE") {
        Include(value, included);
        continue;
      }
      const std::string where = file->Where(start);
      if (!ApplyScenarioKey(game_, key.c_str(), value.c_str(), where)) NoteUnknownKeyword(where, key.c_str());
    }
  }

 private:
  void Include(const std::string& value, int included) {
    int warn = 1;
    const std::string name = IncludeName(value, &warn);
    std::string path = DataSetPath(game_, name);
    if (included) {
      TDPrintLine("ERROR: Max 1 nested file exceeded; could not open %s", path.c_str());
      return;
    }
    // A name that leaves the data set, by its text or through a link, is not opened.
    CTextCursor file;
    if (!DataSetFilePath(game_->dataSet, name.c_str(), &path) || !file.OpenText(path.c_str())) {
      if (warn) TDPrintLine("WARNING: Could not open %s", path.c_str());
      return;
    }
    Read(&file, 1);
  }

  CGame* game_;
  int inBlock_ = 0;  // a "/*" block stays open across the include's end
};

}  // namespace

int SplitConfigLine(const std::string& line, std::string* key, std::string* value) {
  size_t keyEnd = line.find_first_of(" :");
  *key = Bounded(line, 0, keyEnd);
  value->clear();
  if (key->empty()) return 0;
  if (keyEnd == std::string::npos) return 1;
  if (line[keyEnd] == ' ') {  // the value keeps its leading blank
    *value = Bounded(line, keyEnd);
    return 1;
  }
  size_t start = line.find_first_not_of(' ', keyEnd + 1);
  if (start == std::string::npos) return 1;
  if (start > keyEnd + 1 && line[start] == '"') {
    // A quoted text ends at its closing quote; without one, at the line end.
    size_t close = line.find('"', start + 1);
    *value = Bounded(line, start + 1, close);
    return 1;
  }
  *value = Bounded(line, start);
  return 1;
}

int ReadConfigFile(CGame* game) {
  if (!game) return 0;
  CTextCursor file;
  if (!file.OpenText(DataSetPath(game, "scenario.dat").c_str()) &&
      !file.OpenText(DataSetPath(game, "scenario1.dat").c_str()))
    return 0;
  ConfigReader reader(game);
  reader.Read(&file, 0);
  return 1;
}
