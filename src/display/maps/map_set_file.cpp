// The map-set file DATA<n>\MAPSET.dat: sections opened by M: lines, of which
// only the requested map's lines take effect.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "display/first_person/line_scan.h"
#include "display/maps/map.h"
#include "framework/files/data_file_readers.h"
#include "framework/files/read_notes.h"
#include "framework/files/text_cursor.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "gamedata/saves/save_area.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/app_shell.h"
#include "platform/files.h"

namespace {

// What the reader does after a keyword: skip the rest of the line, read the
// line's next word as a keyword (after an error), fail the load, or end it.
enum class [[nodiscard]] Next { kSkipLine, kNextWord, kFail, kEnd };

constexpr int kWordSize = 256;
constexpr int kTextSize = 4096;

struct SideName {
  const char* word;
  int slot;
};
constexpr SideName kSides[] = {{"N", kBorderN},   {"NE", kBorderNE}, {"E", kBorderE}, {"SE", kBorderSE},
                               {"S", kBorderS},   {"SW", kBorderSW}, {"W", kBorderW}, {"NW", kBorderNW}};

struct WordCode {
  const char* word;
  uint8_t code;
};
constexpr WordCode kLookBeyondWords[] = {{"FILL", kLookFill}, {"WRAP", kLookWrap}, {"ECHO", kLookEcho}};
constexpr WordCode kActionWords[] = {
    {"WRAP", kCrossWrap}, {"EXIT", kCrossExit}, {"LINK", kCrossLink}, {"LINKWRAP", kCrossLinkWrap}};

template <size_t N>
uint8_t CodeOf(const WordCode (&table)[N], const char* word) {
  for (const WordCode& entry : table)
    if (std::strcmp(entry.word, word) == 0) return entry.code;
  return 0;
}
template <size_t N>
bool KnowsWord(const WordCode (&table)[N], const char* word) {
  for (const WordCode& entry : table)
    if (std::strcmp(entry.word, word) == 0) return true;
  return false;
}

// A border made by a DRB: line: its slot, step and facing by side letter.
struct DoorSide {
  char letter;
  int slot;
  int16_t dx, dy;
  uint8_t facing;
};
constexpr DoorSide kDoorSides[] = {
    {'N', kBorderN, 0, -1, 0}, {'E', kBorderE, 1, 0, 1}, {'S', kBorderS, 0, 1, 2}, {'W', kBorderW, -1, 0, 3}};

// "%*[ ]%[^<stops>]": a blank or more, then a field.
int BlankThenField(CLineScan& scan, const char* stops, char* out, int size) {
  return scan.Skip(" ") && scan.Take(stops, out, size);
}

class MapSetReader {
 public:
  MapSetReader(CTextCursor* file, int dataSet, uint16_t mapId, CGMap* map)
      : file_(file), dataSet_(dataSet), mapId_(mapId), map_(map) {
    snprintf(name_, sizeof name_, "%d", mapId);
  }
  ~MapSetReader() { FreeOrphans(); }

  // 1 when the map was read, 0 when the load fails.
  int Run();
  // The load failed on the map's saved cells, which are there but damaged:
  // no other source may stand in for them.
  bool SavedCellsRefused() const { return savedRefused_; }

 private:
  using Handler = Next (MapSetReader::*)(CLineScan&);
  struct Keyword {
    const char* word;
    Handler handle;
  };
  static const Keyword kKeywords[];

  Next ReadLineWords(CLineScan& scan);
  int LoadUnlistedMap();
  void FreeOrphans();
  int NeedBorder(const char* keyword);
  int NeedUDBorder(const char* keyword);
  CGBorder* NewBorder(const char* keyword);
  CGUDBorder* NewUDBorder();

  Next Map(CLineScan& scan);
  Next Border(CLineScan& scan);
  int ReadCrossing(const char* parameters, CGBorder* border);
  void ReadUDTarget(CLineScan& scan, CGUDBorder* border, const char* keyword);
  // What cannot be read of the line being read, named with its file and line.
  void Note(const std::string& what) const { NoteUnreadLine(file_->Where(lineStart_), what); }
  // A number the scan did not read as a name: the one past its field, the
  // word where it stands, or the line's end after got of wanted values.
  CLineScan::Named Noted(CLineScan& scan, CLineScan::Named named, const char* keyword, int got, int wanted) const;
  Next BorderStart(CLineScan& scan);
  Next BorderMessage(CLineScan& scan);
  Next FirstPerson(CLineScan& scan);
  Next AltStart(CLineScan& scan);
  Next CollisionShift(CLineScan& scan);
  Next Door(CLineScan& scan);
  Next DoorFlags(CLineScan& scan);
  Next DoTriggers(CLineScan& scan);
  Next FirstTurn(CLineScan& scan);
  Next GameData(CLineScan& scan);
  Next UDBorder(CLineScan& scan);
  Next UDMap(CLineScan& scan);
  Next UDStart(CLineScan& scan);
  Next UDExit(CLineScan& scan);
  Next UDBuffering(CLineScan& scan);
  Next UDGate(CLineScan& scan);
  Next Template(CLineScan& scan);

  CTextCursor* file_;
  int dataSet_;
  uint16_t mapId_;
  CGMap* map_;
  char name_[kWordSize];
  size_t lineStart_ = 0;  // of the line being read, for the messages
  // Lines before the first M: belong to map 0; after an M: whose ID names
  // nothing (kNoSection), to no map.
  static constexpr int kNoSection = -1;
  int section_ = 0;
  bool found_ = false;
  bool savedRefused_ = false;
  CGBorder* border_ = nullptr;
  CGUDBorder* udBorder_ = nullptr;
  // Every record made, so that those left in no slot are freed at the end.
  std::vector<CGBorder*> madeBorders_;
  std::vector<CGUDBorder*> madeUDBorders_;
};

const MapSetReader::Keyword MapSetReader::kKeywords[] = {
    {"B:", &MapSetReader::Border},
    {"BSTART:", &MapSetReader::BorderStart},
    {"BMESSAGE:", &MapSetReader::BorderMessage},
    {"FP", &MapSetReader::FirstPerson},
    {"ALTSTART:", &MapSetReader::AltStart},
    {"BCSHIFT:", &MapSetReader::CollisionShift},
    {"DR", &MapSetReader::DoorFlags},
    {"DRB:", &MapSetReader::Door},
    {"DOTRIGGERS", &MapSetReader::DoTriggers},
    {"CRFIRSTTURN", &MapSetReader::FirstTurn},
    {"GAMEDAT:", &MapSetReader::GameData},
    {"UDB:", &MapSetReader::UDBorder},
    {"UDBMAP:", &MapSetReader::UDMap},
    {"UDBSTART:", &MapSetReader::UDStart},
    {"UDBEXIT", &MapSetReader::UDExit},
    {"UDCBUFFERING", &MapSetReader::UDBuffering},
    {"UDBG:", &MapSetReader::UDGate},
    {"TEMPLATE:", &MapSetReader::Template},
};

int MapSetReader::Run() {
  std::string line;
  for (lineStart_ = file_->Position(); file_->ReadLine(&line); lineStart_ = file_->Position()) {
    CLineScan scan(line.c_str());
    Next next = ReadLineWords(scan);
    if (next == Next::kFail) return 0;
    if (next == Next::kEnd) return 1;
  }
  return found_ ? 1 : LoadUnlistedMap();
}

Next MapSetReader::ReadLineWords(CLineScan& scan) {
  char word[kWordSize];
  while (scan.Word(word, sizeof word)) {
    Next next = Next::kSkipLine;
    if (std::strcmp(word, "M:") == 0) {
      next = Map(scan);
    } else {
      const Keyword* known = nullptr;
      for (const Keyword& keyword : kKeywords)
        if (std::strcmp(keyword.word, word) == 0) known = &keyword;
      if (known && section_ == mapId_) {
        next = (this->*known->handle)(scan);
      } else if (!known && word[0] != '#' && std::strncmp(word, kDataFileHeader, std::strlen(word)) != 0) {
        // Named in whichever map's lines it stands, so that a misspelt M: is found.
        NoteUnknownKeyword(file_->Where(lineStart_), word);
      }
    }
    if (next != Next::kNextWord) return next;
  }
  return Next::kSkipLine;
}

int MapSetReader::LoadUnlistedMap() {
  char path[512];
  snprintf(path, sizeof path, "DATA%d\\%s.map", dataSet_, name_);
  if (LoadMapCells(map_->GetArray(), path)) return 1;
  TDPrintLine("ERROR (LoadCreateMapMS): Could not load %s", path);
  NoteUnreadLine(file_->ShownName(),
                 "no M: line for map " + std::string(name_) + ", so " + path + " was tried");
  return 0;
}

void MapSetReader::FreeOrphans() {
  auto inSlot = [this](const CGBorder* border) {
    for (const CGBorder* slot : map_->borders)
      if (slot == border) return true;
    return false;
  };
  for (CGBorder* border : madeBorders_)
    if (!inSlot(border)) delete border;
  for (CGUDBorder* border : madeUDBorders_)
    if (border != map_->upBorder && border != map_->downBorder) delete border;
  madeBorders_.clear();
  madeUDBorders_.clear();
}

int MapSetReader::NeedBorder(const char* keyword) {
  if (border_) return 1;
  TDPrintLine("ERROR (LoadCreateMapMS, %s): Can't set border entry; border not defined", keyword);
  return 0;
}

int MapSetReader::NeedUDBorder(const char* keyword) {
  if (udBorder_) return 1;
  TDPrintLine("ERROR (LoadCreateMapMS, %s): Can't set UD border entry; border not defined", keyword);
  return 0;
}

CGBorder* MapSetReader::NewBorder(const char* keyword) {
  auto* border = new (std::nothrow) CGBorder;
  if (!border) {
    TDPrintLine("ERROR (LoadCreateMapMS, %s): Could not create border object", keyword);
    return nullptr;
  }
  madeBorders_.push_back(border);
  return border;
}

CGUDBorder* MapSetReader::NewUDBorder() {
  auto* border = new (std::nothrow) CGUDBorder;
  if (!border) {
    TDPrintLine("ERROR (LoadCreateMapMS, UDB): Could not create border object");
    return nullptr;
  }
  madeUDBorders_.push_back(border);
  return border;
}

// M: id [name] [start x, start y, facing]
Next MapSetReader::Map(CLineScan& scan) {
  uint16_t id = 0;
  const CLineScan::Named named = scan.Name(&id);
  if (named == CLineScan::Named::kNone) {
    TDPrintLine("ERROR (LoadCreateMapMS, M): Missing map ID");
    return Next::kNextWord;
  }
  if (found_) return Next::kEnd;
  if (named == CLineScan::Named::kRefused) {
    TDPrintLine("ERROR (LoadCreateMapMS, M): Invalid map ID %s", scan.RefusedText());
    section_ = kNoSection;
    return Next::kSkipLine;
  }
  section_ = id;
  if (id != mapId_) return Next::kSkipLine;
  found_ = true;

  BlankThenField(scan, " ;", name_, sizeof name_);
  // A start past a position's field is no start: the map keeps its own.
  using Named = CLineScan::Named;
  if (scan.Skip(" ;") && scan.Name(&map_->startX) == Named::kRead) {
    // The last field read: refused (out of its range) or absent, it keeps the
    // map's own value, and nothing read after it depends on it.
    if (scan.Skip(" ") && scan.Name(&map_->startY) == Named::kRead && scan.Skip(" ")) (void)scan.Name(&map_->startFacing);
  }
  // A start value that is no number (a facing of O) is named; the map keeps its own.
  scan.Skip(" ");
  if (*scan.Rest() && *scan.Rest() != ';') {
    const std::string rest = scan.Rest();
    NoteUnreadLine(file_->Where(lineStart_), rest.substr(0, rest.find(' ')) + " is not a number");
  }

  char path[512];
  snprintf(path, sizeof path, "DATA%d\\%s.map", dataSet_, name_);
  switch (LoadSavedMapCells(map_->GetArray(), dataSet_, mapId_, path)) {
    case SavedCells::kLoaded: return Next::kSkipLine;
    case SavedCells::kRefused: savedRefused_ = true; return Next::kFail;
    case SavedCells::kAbsent: break;
  }
  if (LoadMapCells(map_->GetArray(), path)) return Next::kSkipLine;
  TDPrintLine("ERROR (LoadCreateMapMS, M): Could not load %s", path);
  NoteUnreadLine(file_->Where(lineStart_), std::string("map ") + std::to_string(mapId_) + " named \"" + name_ +
                                               "\": could not load " + path);
  return Next::kFail;
}

// B: sides... ; look-beyond [fill tile] ; action [parameters]
Next MapSetReader::Border(CLineScan& scan) {
  CGBorder* border = NewBorder("B");
  if (!border) return Next::kFail;
  border_ = border;
  border->startX = map_->startX;
  border->startY = map_->startY;

  int errors = 0;
  char word[kWordSize];
  while (BlankThenField(scan, " ;", word, sizeof word)) {
    int slot = -1;
    for (const SideName& side : kSides)
      if (std::strcmp(side.word, word) == 0) slot = side.slot;
    if (std::strcmp(word, "ALL") == 0) {
      for (CGBorder*& each : map_->borders) each = border;
    } else if (slot >= 0) {
      map_->borders[slot] = border;
    } else {
      TDPrintLine("ERROR (LoadCreateMapMS, B): Invalid border %s", word);
      Note(std::string(word) + " is no border side");
      ++errors;
    }
  }

  if (scan.Skip(" ;") && scan.Take(" ;", word, sizeof word)) {
    border->lookBeyond = CodeOf(kLookBeyondWords, word);
    if (!KnowsWord(kLookBeyondWords, word)) Note(std::string(word) + " is no look beyond a border");
    if (border->lookBeyond == kLookFill) {
      const CLineScan::Named named = Noted(scan, scan.Name(&border->fillTile), "B: FILL", 0, 1);
      if (named == CLineScan::Named::kNone) {
        // The word named in the tile's place is no crossing either.
        char unread[kWordSize];
        (void)scan.Skip(" ");
        (void)scan.Take(" ;", unread, sizeof unread);
      }
      if (named == CLineScan::Named::kRefused) {
        TDPrintLine("ERROR (LoadCreateMapMS, B): Invalid tile ID %s", scan.RefusedText());
        ++errors;
      }
    }
  }
  if (scan.Skip(" ;") && scan.Take(" ;", word, sizeof word)) {
    border->action = CodeOf(kActionWords, word);
    if (!KnowsWord(kActionWords, word)) Note(std::string(word) + " is no crossing of a border");
    char parameters[kWordSize] = "";
    if (border->action >= kCrossExit) scan.Take(";", parameters, sizeof parameters);
    if (!ReadCrossing(parameters, border)) ++errors;
  }
  return errors ? Next::kNextWord : Next::kSkipLine;
}

// The target map, x, y and facing of a crossing, each a name (a position as
// the formats write it, 65535 for -1). One that names nothing blocks the
// border: a crossing into a map or a place that is none never begins.
int MapSetReader::ReadCrossing(const char* parameters, CGBorder* border) {
  using Named = CLineScan::Named;
  CLineScan values(parameters);
  const char* refused = nullptr;
  auto name = [&](auto* field) {
    if (refused) return false;
    const Named named = values.Name(field);
    if (named == Named::kRefused) refused = values.RefusedText();
    return named == Named::kRead;
  };
  if (border->action == kCrossLink) {
    if (name(&border->targetMap) && name(&border->x) && name(&border->y)) name(&border->facing);
  } else if (border->action == kCrossExit || border->action == kCrossLinkWrap) {
    if (name(&border->targetMap) && name(&border->x) && name(&border->y) && border->action == kCrossExit)
      name(&border->facing);
  }
  if (!refused) return 1;
  TDPrintLine("ERROR (LoadCreateMapMS, B): Invalid crossing value %s", refused);
  Note(std::string(refused) + " is past the range of its field");
  border->action = kCrossBlocked;
  return 0;
}

// An up/down border's target map; one that names nothing leaves none.
void MapSetReader::ReadUDTarget(CLineScan& scan, CGUDBorder* border, const char* keyword) {
  if (Noted(scan, scan.Name(&border->targetMap), keyword, 0, 1) == CLineScan::Named::kRefused)
    TDPrintLine("ERROR (LoadCreateMapMS, %s): Invalid map ID %s", keyword, scan.RefusedText());
}

CLineScan::Named MapSetReader::Noted(CLineScan& scan, CLineScan::Named named, const char* keyword, int got,
                                     int wanted) const {
  if (named == CLineScan::Named::kRefused) {
    Note(std::string(scan.RefusedText()) + " is past the range of its field");
  } else if (named == CLineScan::Named::kNone) {
    const char* rest = scan.Rest();
    while (*rest == ' ' || *rest == '\t' || *rest == ';') ++rest;
    size_t length = 0;
    while (rest[length] && rest[length] != ' ' && rest[length] != '\t' && rest[length] != ';' && rest[length] != '\r')
      ++length;
    if (length > 0)
      Note(std::string(rest, length) + " is not a number");
    else
      Note(std::string(keyword) + " line too short: " + std::to_string(got) + " of " + std::to_string(wanted) +
           " values");
  }
  return named;
}

Next MapSetReader::BorderStart(CLineScan& scan) {
  if (!NeedBorder("BSTART")) return Next::kNextWord;
  // The line's last field: refused or absent, it keeps the border's own value.
  using Named = CLineScan::Named;
  if (Noted(scan, scan.Name(&border_->startX), "BSTART:", 0, 2) == Named::kRead)
    (void)Noted(scan, scan.Name(&border_->startY), "BSTART:", 1, 2);
  return Next::kSkipLine;
}

// A double-quoted text; "<NULL>", an empty or a missing text give none.
Next MapSetReader::BorderMessage(CLineScan& scan) {
  if (!NeedBorder("BMESSAGE")) return Next::kNextWord;
  char text[kTextSize];
  char* message = nullptr;
  if (scan.Skip(" ") && scan.Peek() == '"') {
    scan.SkipOne();
    if (scan.Take("\"", text, sizeof text)) message = AllocStringOrNull(text);
  }
  std::free(border_->message);
  border_->message = message;
  return Next::kSkipLine;
}

Next MapSetReader::FirstPerson(CLineScan&) {
  map_->displayType = kDisplayFirstPerson;
  return Next::kSkipLine;
}

// x, y and an optional facing; only what is given changes.
Next MapSetReader::AltStart(CLineScan& scan) {
  using Named = CLineScan::Named;
  if (Noted(scan, scan.Name(&map_->altStartX), "ALTSTART:", 0, 2) == Named::kRead && scan.Skip(" ") &&
      Noted(scan, scan.Name(&map_->altStartY), "ALTSTART:", 1, 2) == Named::kRead && scan.Skip(" ")) {
    // A negative facing keeps the one before.
    int facing = 0;
    if (scan.Int(&facing) && facing >= 0) FitName(facing, &map_->altStartFacing);
  }
  return Next::kSkipLine;
}

Next MapSetReader::CollisionShift(CLineScan& scan) {
  char word[kWordSize];
  uint8_t value = 0;
  if (!BlankThenField(scan, " ", word, sizeof word)) {
    TDPrintLine("ERROR (LoadCreateMapMS, BCSHIFT): Missing parameter");
    return Next::kSkipLine;
  }
  if (std::strcmp(word, "ALL") == 0) {
    char number[kWordSize];
    if (!BlankThenField(scan, " ", number, sizeof number) || !CLineScan(number).Fit(&value)) {
      TDPrintLine("ERROR (LoadCreateMapMS, BCSHIFT ALL): Missing parameter");
      return Next::kSkipLine;
    }
    map_->allBorderShift = value;
    return Next::kSkipLine;
  }
  if (!NeedBorder("BCSHIFT")) return Next::kNextWord;
  CLineScan(word).Fit(&border_->shift);
  return Next::kSkipLine;
}

Next MapSetReader::DoorFlags(CLineScan&) {
  map_->flags |= kMapLockView | kMapGroupRetreat;
  return Next::kSkipLine;
}

// DRB: side letter, start x, start y: an EXIT border on one side.
Next MapSetReader::Door(CLineScan& scan) {
  CLineScan rest(scan.Rest());
  char letter = ' ';
  int16_t x = 0, y = 0;
  // The line's last field: refused or absent, y stays 0, as for a line without it.
  if (rest.Skip(" ") && rest.Char(&letter) && Noted(rest, rest.Name(&x), "DRB:", 1, 3) == CLineScan::Named::kRead)
    (void)Noted(rest, rest.Name(&y), "DRB:", 2, 3);
  CGBorder* border = NewBorder("DRB");
  if (!border) return Next::kFail;
  border_ = border;
  const DoorSide* side = nullptr;
  for (const DoorSide& each : kDoorSides)
    if (each.letter == letter) side = &each;
  if (!side) {
    TDPrintLine("ERROR (LoadCreateMapMS, DRB): Invalid border %c", letter);
    Note(std::string(1, letter) + " is no border side (N, E, S or W)");
    border_ = nullptr;  // left in no slot, freed at the end
    return Next::kSkipLine;
  }
  border->action = kCrossExit;
  border->flags = kBorderDoTriggers;
  border->startX = x;
  border->startY = y;
  border->x = side->dx;
  border->y = side->dy;
  border->facing = side->facing;
  map_->borders[side->slot] = border;
  return Next::kSkipLine;
}

Next MapSetReader::DoTriggers(CLineScan&) {
  if (!NeedBorder("DOTRIGGERS")) return Next::kNextWord;
  border_->flags |= kBorderDoTriggers;
  return Next::kSkipLine;
}

Next MapSetReader::FirstTurn(CLineScan&) {
  if (!NeedBorder("CRFIRSTTURN")) return Next::kNextWord;
  border_->flags |= kBorderCrFirstTurn;
  return Next::kSkipLine;
}

Next MapSetReader::GameData(CLineScan& scan) {
  char word[kTextSize];
  std::free(map_->gameDataName);
  map_->gameDataName = BlankThenField(scan, " ", word, sizeof word) ? AllocString(word) : nullptr;
  return Next::kSkipLine;
}

Next MapSetReader::UDBorder(CLineScan& scan) {
  CGUDBorder* border = NewUDBorder();
  if (!border) return Next::kFail;
  udBorder_ = border;
  int errors = 0;
  char word[kWordSize];
  while (BlankThenField(scan, " ", word, sizeof word)) {
    if (std::strcmp(word, "U") == 0) {
      map_->upBorder = border;
    } else if (std::strcmp(word, "D") == 0) {
      map_->downBorder = border;
    } else {
      TDPrintLine("ERROR (LoadCreateMapMS, UDB): Invalid UD border %s", word);
      Note(std::string(word) + " is no up or down border (U or D)");
      ++errors;
    }
  }
  return errors ? Next::kNextWord : Next::kSkipLine;
}

Next MapSetReader::UDMap(CLineScan& scan) {
  if (!NeedUDBorder("UDBMAP")) return Next::kNextWord;
  ReadUDTarget(scan, udBorder_, "UDBMAP");
  return Next::kSkipLine;
}

Next MapSetReader::UDStart(CLineScan& scan) {
  if (!NeedUDBorder("UDBSTART")) return Next::kNextWord;
  // The line's last field: refused or absent, it keeps the border's own value.
  using Named = CLineScan::Named;
  if (Noted(scan, scan.Name(&udBorder_->startX), "UDBSTART:", 0, 2) == Named::kRead)
    (void)Noted(scan, scan.Name(&udBorder_->startY), "UDBSTART:", 1, 2);
  return Next::kSkipLine;
}

Next MapSetReader::UDExit(CLineScan&) {
  if (!NeedUDBorder("UDBEXIT")) return Next::kNextWord;
  udBorder_->exit = 1;
  return Next::kSkipLine;
}

Next MapSetReader::UDBuffering(CLineScan&) {
  if (!NeedUDBorder("UDCBUFFERING")) return Next::kNextWord;
  udBorder_->buffering = 1;
  return Next::kSkipLine;
}

// UDBG: U or D, then EXIT or a target map.
Next MapSetReader::UDGate(CLineScan& scan) {
  const char* line = scan.Rest();
  CLineScan rest(line);
  char letter = 0;
  char word[9] = "";
  if (rest.Skip(" ") && rest.Char(&letter)) rest.Word(word, sizeof word);
  CGUDBorder* border = NewUDBorder();
  if (!border) return Next::kFail;
  udBorder_ = border;
  if (letter == 'U') {
    map_->upBorder = border;
  } else if (letter == 'D') {
    map_->downBorder = border;
  } else {
    TDPrintLine("ERROR (LoadCreateMapMS, UDB): Invalid UD border %s", line);
    Note(std::string(1, letter) + " is no up or down border (U or D)");
  }
  if (std::strcmp(word, "EXIT") == 0) {
    border->exit = 1;
  } else {
    CLineScan target(word);
    ReadUDTarget(target, border, "UDBG");
  }
  return Next::kSkipLine;
}

// TEMPLATE: name: the non-zero cells of DATA<n>\<name>.map replace the map's.
Next MapSetReader::Template(CLineScan& scan) {
  char name[kWordSize];
  if (!BlankThenField(scan, " ", name, sizeof name)) {
    TDPrintLine("ERROR (LoadCreateMapMS, TEMPLATE): Missing file param");
    return Next::kNextWord;
  }
  char path[512];
  snprintf(path, sizeof path, "DATA%d\\%s.map", dataSet_, name);
  CBArray overlay;
  if (!overlay.Load(path)) {
    TDPrintLine("ERROR (LoadCreateMapMS, TEMPLATE): Could not load %s", name);
    return Next::kNextWord;
  }
  int width = 0, height = 0, bytes = 0, mapWidth = 0, mapHeight = 0, mapBytes = 0;
  overlay.GetSize(&width, &height, &bytes);
  CBArray* cells = map_->GetArray();
  cells->GetSize(&mapWidth, &mapHeight, &mapBytes);
  if (width != mapWidth || height != mapHeight || bytes != mapBytes || !cells->GetBuffer()) {
    TDPrintLine("ERROR (LoadCreateMapMS, TEMPLATE): Template dims %d %d %d do not match %d %d %d", width,
                height, bytes, mapWidth, mapHeight, mapBytes);
    return Next::kNextWord;
  }
  const unsigned char key[2] = {0, 0};
  if (!cells->CopyOpaque(overlay.GetBuffer(), key)) {
    TDPrintLine("ERROR (LoadCreateMapMS, TEMPLATE): Can't apply transparency map %s", name);
    return Next::kNextWord;
  }
  return Next::kSkipLine;
}

}  // namespace

SavedCells LoadSavedMapCells(CBArray* cells, int dataSet, uint16_t mapId, const char* ownCells) {
  const std::string saved = FormatSaveCellsPath(FitCode<uint16_t>(dataSet), mapId);
  CBArray read;
  if (LoadMapCells(&read, saved.c_str())) {
    CBArray own;
    int width = 0, height = 0, ownWidth = 0, ownHeight = 0, bytesPerCell = 0;
    read.GetSize(&width, &height, &bytesPerCell);
    // The data set's cells that cannot be read are no measure: their own
    // reader says so where it needs them.
    if (ownCells && own.Load(ownCells)) {
      own.GetSize(&ownWidth, &ownHeight, &bytesPerCell);
      if (width != ownWidth || height != ownHeight) {
        ReportBadSaveFile(saved.c_str(), (std::to_string(width) + " x " + std::to_string(height) +
                                          " cells, not the map's own " + std::to_string(ownWidth) + " x " +
                                          std::to_string(ownHeight))
                                             .c_str());
        return SavedCells::kRefused;
      }
    }
    if (cells) *cells = std::move(read);
    return SavedCells::kLoaded;
  }
  // Only saved cells that are absent give way to the data set's: damaged
  // ones fail the load, naming the file, and the player's changes stay.
  const std::string reason = GetLastErrorMessage();  // the reader's, before a look at the file
  if (IsSaveFileAbsent(saved.c_str())) return SavedCells::kAbsent;
  if (plat::GetEntryKind(plat::ToNative(saved.c_str())) != plat::EntryKind::kFile) {
    ReportBadSaveFile(saved.c_str(), "not a file of cells");
    return SavedCells::kRefused;
  }
  const char* why = reason.c_str();
  constexpr const char* kReaderPrefix = "CBArray::Load: ";
  if (std::strncmp(why, kReaderPrefix, std::strlen(kReaderPrefix)) == 0) why += std::strlen(kReaderPrefix);
  ReportBadSaveFile(saved.c_str(), (std::string("damaged cells (") + why + ")").c_str());
  return SavedCells::kRefused;
}

int LoadCreateMapMS(CGMap** out, int dataSet, uint16_t mapId, int* savedRefused) {
  if (savedRefused) *savedRefused = 0;
  if (!out) return 0;
  char path[512];
  snprintf(path, sizeof path, "DATA%d\\MAPSET.dat", dataSet);
  CTextCursor file;
  if (!file.OpenText(path)) {
    DebugMsg("WARNING: Could not open file: %s", path);
    return 0;
  }

  std::unique_ptr<CGMap> map(new (std::nothrow) CGMap);
  if (!map) {
    TDPrintLine("ERROR (LoadCreateMapMS): Could not create map object");
    return 0;
  }
  map->id = mapId;
  if (!map->CreateArray()) {
    TDPrintLine("ERROR (LoadCreateMapMS): Could not create array object");
    return 0;
  }
  int ok;
  {
    MapSetReader reader(&file, dataSet, mapId, map.get());
    ok = reader.Run();
    if (!ok && savedRefused && reader.SavedCellsRefused()) *savedRefused = 1;
  }
  if (!ok) return 0;
  *out = map.release();
  return 1;
}
