// The location section (LLIST:) of a map file. Locations come from the data
// set only, so their rows are read and never written.
#include <cstdlib>

#include "framework/files/data_file_readers.h"
#include "framework/files/read_notes.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/maps/object_list_rows.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/facing.h"

namespace object_list {
namespace {

// Reads the locations of a map into the list it is given. LoadSection runs the loop: an L: line
// goes to ReadObject, which builds a location, and the keywords after it are looked up in
// kLocationRows and applied to that location until the next L: line. Simple rows store straight
// into a byte or field, the others call a reader function. ListLoad carries state between lines:
// NEXT: reads the automatic ID counter and leaves a flag that the following L: line uses up, so
// the result depends on the order of the lines.
constexpr uint8_t kLinkTypeObject = 6;

using LRow = Row<CGLocation>;

uint8_t* State(CGLocation* l) { return &l->head.state; }
// ENTER, EXIT, CHECKTRIGGERS and VERIFYNM share this byte as the bits 1, 2, 4 and 8, whereas
// DOTRIGGERS and DOAUTOSAVE each fill a byte of their own.
uint8_t* Flags(CGLocation* l) { return &l->flags; }
uint8_t* DoTriggers(CGLocation* l) { return &l->doTriggers; }
uint8_t* DoAutosave(CGLocation* l) { return &l->doAutosave; }

// The first word of the rest of the line, or null.
const char* ReadWord(ListLoad* load) { return load->reader->ReadArg(); }

int ReadLinkType(ListLoad* load, CGLocation* l) {
  l->linkType = FitCode<uint8_t>(ParseActivation(ReadWord(load)));
  return 1;
}

int ReadObjectLink(ListLoad* load, CGLocation* l) {
  const char* rest = load->reader->ReadLine();
  long long map = 0, object = 0, facing = kFacingNone;
  const int got = ScanFields(rest, &map, &object, &facing);
  // The keyword fixes the link type itself, so no LTYPE: line is needed; an LTYPE: line further
  // down would replace it.
  l->linkType = kLinkTypeObject;
  if (got > 0) StoreCodeNoted(l->linkMap, map);
  if (got > 1) StoreCodeNoted(l->linkObject, object);
  // The facing is written even when the line leaves it out, replacing one taken from the L: line.
  // "OBJLINK: 3 17" sets linkMap to 3, linkObject to 17 and linkFacing to kFacingNone.
  StoreCodeNoted(l->linkFacing, got > 2 ? facing : static_cast<long long>(kFacingNone));
  return 1;
}

int ReadPositionType(ListLoad* load, CGLocation* l) {
  l->posType = FitCode<uint8_t>(ParsePositionType(ReadWord(load)));
  return 1;
}

int ReadDirectionType(ListLoad* load, CGLocation* l) {
  // Directions use the same words as positions, hence the same parser as POSTYPE:.
  l->dirType = FitCode<uint8_t>(ParsePositionType(ReadWord(load)));
  return 1;
}

// NEXT: 0 links to the ID the counter holds now, without advancing it; the
// location of the next object line starts switched off.
int ReadNext(ListLoad* load, CGLocation* l) {
  int value = 0;
  // Without a readable number value stays 0, so a bare NEXT: works like NEXT: 0.
  ReadValues(load->reader, 1, &value);
  // With the counter at 13, NEXT: 0 stores 13, and a following "L: 0" line is given that ID by
  // TakeID. If the next line names another ID instead, the link still holds 13.
  StoreCodeNoted(l->next, value ? value : load->autoID);
  // Set for an explicit ID as well as for 0.
  load->nextStartsOff = 1;
  return 1;
}

int ReadMessage(ListLoad* load, CGLocation* l) {
  // A second message replaces the first; the field must hold malloc memory or null.
  free(l->message);
  l->message = ReadQuotedString(load->reader->GetFile());
  return 1;
}

// Each row sets needsObject to 0, so a line before the first L: is ignored instead of failing the
// load. The kFlag rows add their bit to what is there, while LSTATEOFF replaces the whole state
// byte, including one set by NEXT:.
constexpr LRow kLocationRows[] = {
    {.keyword = "LTYPE:", .needsObject = 0, .read = ReadLinkType},
    {.keyword = "OBJLINK:", .needsObject = 0, .read = ReadObjectLink},
    {.keyword = "ENTER", .form = Form::kFlag, .needsObject = 0, .byte = Flags, .mask = 1},
    {.keyword = "EXIT", .form = Form::kFlag, .needsObject = 0, .byte = Flags, .mask = 2},
    {.keyword = "POSTYPE:", .needsObject = 0, .read = ReadPositionType},
    {.keyword = "DIRTYPE:", .needsObject = 0, .read = ReadDirectionType},
    {.keyword = "NEXT:", .needsObject = 0, .read = ReadNext},
    {.keyword = "LSTATEOFF", .form = Form::kSetByte, .needsObject = 0, .byte = State, .mask = 1},
    {.keyword = "LMESSAGE:", .needsObject = 0, .read = ReadMessage},
    {.keyword = "CSHIFT:",
     .form = Form::kValues,
     .needsObject = 0,
     .store = StoreField<FieldRule::kCode, &CGLocation::screenShift>},
    {.keyword = "DOTRIGGERS", .form = Form::kSetByte, .needsObject = 0, .byte = DoTriggers, .mask = 1},
    {.keyword = "DOAUTOSAVE", .form = Form::kSetByte, .needsObject = 0, .byte = DoAutosave, .mask = 1},
    {.keyword = "SCRIPT:",
     .form = Form::kValues,
     .needsObject = 0,
     .store = StoreField<FieldRule::kCode, &CGLocation::script>},
    {.keyword = "CHECKTRIGGERS", .form = Form::kFlag, .needsObject = 0, .byte = Flags, .mask = 4},
    {.keyword = "VERIFYNM", .form = Form::kFlag, .needsObject = 0, .byte = Flags, .mask = 8},
};

// Has no WriteObject, so only LoadSection can be instantiated with it, not SaveSection.
struct LocationKind {
  using Object = CGLocation;
  static constexpr const char* kObjectKeyword = "L:";
  static constexpr const char* kName = "location";
  static constexpr const auto& kRows = kLocationRows;

  // "id def x y; \"name\" map x y facing", numbers held to their fields; "<NULL>" is no name.
  static std::unique_ptr<CGLocation> ReadObject(ListLoad* load, int* id) {
    auto location = std::make_unique<CGLocation>();
    const char* rest = load->reader->ReadLine();
    long long v[4] = {}, link[4] = {};
    char name[kDataFileTextSize] = "";
    const char* cursor = rest;
    int got = ScanNotedFrom("L:", &cursor, 4, &v[0], &v[1], &v[2], &v[3]);
    // Stays -1 when the name was read but its closing quote is missing: sscanf then returns 1
    // without reaching %n.
    int used = -1;
    // The width 4095 leaves one byte for the terminator, so name needs at least 4096. The bracket
    // must match at least one character: an empty pair of quotes stops here with got at 4, and the
    // link numbers are not read.
    if (got == 4 && *cursor == ';' && sscanf(cursor + 1, " \"%4095[^\"]\"%n", name, &used) >= 1) {
      ++got;
      if (used >= 0) {
        // used counts from the character after the semicolon, and the 1 stands for the semicolon
        // itself.
        cursor += 1 + used;
        // got can now reach 9. For L: 4 210 12 9; "Gate" 7 30 31 it goes 4, 5, 8: the map and
        // position of the link are stored, and the facing becomes kFacingNone.
        got += ScanNotedFrom("L:", &cursor, 3, &link[0], &link[1], &link[2], &link[3]);
      }
    }
    *id = got > 0 ? ClampTo<int>(v[0]) : 0;
    if (got > 1) StoreCodeNoted(location->defID, v[1]);
    if (got > 2) StoreCodeNoted(location->head.x, v[2]);
    if (got > 3) StoreCodeNoted(location->head.y, v[3]);
    if (got > 4) location->name = AllocStringOrNull(name);
    if (got > 5) StoreCodeNoted(location->linkMap, link[0]);
    if (got > 6) StoreCodeNoted(location->linkX, link[1]);
    if (got > 7) StoreCodeNoted(location->linkY, link[2]);
    StoreCodeNoted(location->linkFacing, got > 8 ? link[3] : static_cast<long long>(kFacingNone));
    if (location->defID == 0) {
      TDPrintLine("ERROR: Must define type ID");
      return nullptr;
    }
    // The flag is used up by the first location built after NEXT:, before that location's own rows
    // are applied.
    if (load->nextStartsOff) {
      location->head.state = kObjectOffMap;
      load->nextStartsOff = 0;
    }
    return location;
  }

  static void SetID(CGLocation* location, uint16_t id) { location->head.id = id; }
  static bool Special(ListLoad*, const char*, CGLocation**) { return false; }
};

}  // namespace

// Returns 0 on failure, with the locations read so far left in the list. A repeated ID deletes the
// earlier location and takes its place.
int LoadLocationSection(ListLoad* load, CVPList* list) { return LoadSection<LocationKind>(load, list); }

}  // namespace object_list
