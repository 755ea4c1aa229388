// What an author writes and no reader can read is named on standard error
// with its file and line, and costs only its own line: every reader of the
// demo's data files, each given a real copy of its file with one mistaken
// line of a kind (a keyword no reader knows, a word where a number stands, a
// line too short for its entry, a word that is no word of its field, a
// number past its field), names it so and reads the rest of the file as it
// reads the file without the mistake. The copy of the file as it is reads
// without a word.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/demo_data_dir.h"
#include "display/maps/map.h"
#include "display/first_person/first_person_display.h"
#include "display/first_person/vframe.h"
#include "display/first_person/vtile.h"
#include "display/maps/tile.h"
#include "framework/containers/array_set.h"
#include "framework/containers/counted_array.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/containers/vpt_list.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/definitions/objdefs_file.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/maps/object_list_file.h"
#include "gamedata/maps/trigger_list.h"
#include "gamedata/objects/objects.h"
#include "gamedata/saves/character_file.h"
#include "gamedata/scripts/script_file.h"
#include "gamedata/scripts/script_lines.h"
#include "gamedata/stores/stores.h"
#include "gamedata/tables/classes.h"
#include "gamedata/tables/complex_spells.h"
#include "gamedata/tables/effects.h"
#include "gamedata/tables/encounter_table.h"
#include "gamedata/tables/resistance_groups.h"
#include "gamedata/tables/space_objects.h"
#include "gamedata/tables/terrain_file.h"
#include "gamedata/tables/terrain_groups.h"
#include "gamedata/tables/treasure.h"
#include "gamedata/tables/treasure_ex.h"
#include "support/temp_dir.h"
#include "ui/game_ui.h"
#include "ui/keymap.h"
#include "world/game/game.h"
#include "world/game/scenario/scenario_config.h"
#include "world/zoom/dyn_map_defs.h"
#include "world/zoom/egroup_file.h"
#include "world/zoom/zoom_map_defs.h"

namespace {

namespace fs = std::filesystem;

// One mistaken line: it goes in before the first line that begins with the
// anchor, or in that line's place.
struct Mistake {
  // Goes only into the trace beside the mistaken line, so that a failing check tells which mistake
  // was in the file. No check depends on its words, and the later tests leave it empty.
  const char* kind;
  // Matched as a plain prefix from the first character of a line, and the first match in the file
  // wins. A space at the end matters: "C: 1 " passes by a line that begins with "C: 10", where "C:
  // 1" would take it.
  const char* anchor;
  // Written without a line end, since Joined adds one. Its quotes and spacing go into the file
  // just as they stand here.
  std::string line;
  // False puts the line in and moves the anchor's line and those after it down by one. True writes
  // over the anchor's line, so the number of lines stays and the values of the old line are gone
  // from the file.
  bool replaces = false;
  // Looked for as plain text in the captured output. The empty default is found in any text, so a
  // mistake that leaves it out is held to the place alone.
  const char* named = "";  // a part of the message beside the place
  // Chooses the loosest of the three checks on the result: the reader may then make less than it
  // makes of the file as it is, down to nothing, but not more.
  bool refusesItsEntry = false;  // the reader's rule refuses the entry the line is in
  // Used where a number is too big for an int: the message has to quote 4294967297 as the file has
  // it, and not 2147483647, the largest 32-bit int, which a value cut to the int's range would
  // show. Null means there is nothing to look for.
  const char* notSaid = nullptr;  // a message the mistake must not give (a number never written)
};

// A reader over a file of DATA1: what it made of the file, as a number that
// falls when a line after the mistake is lost.
struct ReaderCase {
  // The bare name. It serves to copy the file into DATA1, to write the changed text and to build
  // the place looked for in the messages, so its letter case has to be that of the data set.
  const char* file;
  // Opens its file by a path relative to the current directory, so it can run only once DATA1 has
  // been filled. It is called once for the file as it is and once more for each mistake, and so
  // must free what it loads and keep nothing between calls.
  std::function<int()> read;
  // Each is tried alone on the original text; they do not add up. The list is empty where a test
  // brings its own mistake.
  std::vector<Mistake> mistakes;
  bool wholeDataSet = false;  // the reader needs the other files too (the maps)
};

// A missing list gives -1 and an empty one 0. Both fail the check that the file as it is gives
// more than 0.
int Used(const CVPList* list) { return list ? list->CountUsed() : -1; }

// Slots count from 0 here. Each comparison adds 1 for a filled slot and 0 for a hole, so an entry
// that was refused lowers the sum even when the list keeps its size.
int UsedSlots(const CVPIList* list) {
  if (!list) return -1;
  int used = 0;
  for (int slot = 0; slot < list->GetSize(); ++slot) used += list->GetAt(slot) != nullptr;
  return used;
}

// The same count for a list whose positions run from 1 up to and including GetSize(). Taking the
// loop of the other overload would ask for position 0 and leave out the last one.
int UsedSlots(const CVPTList* list) {
  if (!list) return -1;
  int used = 0;
  for (int position = 1; position <= list->GetSize(); ++position) used += list->GetAt(position) != nullptr;
  return used;
}

// The table behind the first test. A file stands here more than once when several loaders read it:
// objdefs.dat has a row each for 'C', 'I', 'V' and 'L', because a mistake in a creature line has
// to be tried with the loader that reads creatures. The number a row returns has to suit the
// test's checks: above 0 for the file as it is, and with its last two digits unharmed by what a
// replaced line may rightly lose.
std::vector<ReaderCase> Readers() {
  return {
      {"scenario.dat",
       [] {
         CGame game;
         ReadConfigFile(&game);
         // The party size in the thousands does not touch the last two digits, so a replaced line
         // is judged by the start map alone. A line put in is judged by the whole number: after
         // "PARTY: four" the true PARTY line that follows must still set the size.
         return game.partySize * 1000 + game.startMap;
       },
       {{"unknown keyword", "PARTY", "PARTTY: 4", false, "PARTTY passed over"},
        {"word where a number stands", "PARTY", "PARTY: four", false, "four is not a number"},
        {"word that is no word of its field", "PARTY", "AIATTACKTYPE: ZOM", false, "ZOM is no word"},
        {"word that is no win condition", "WIN:", "WIN: FLAGG 3", true, "FLAGG is no win condition"},
        {"word where a decimal stands", "CCABMULT:", "CCABMULT: one", true, "one is not a number"},
        {"number past its field", "RETREATCHECKBASEXP:", "RETREATCHECKBASEXP: 99999999999", true,
         "99999999999 is past the range"},
        {"short pair", "LIGHTRATE:", "LIGHTRATE: 1", true, "LIGHTRATE line too short: 1 of 2"}}},
      {"classes.dat",
       [] {
         CVPIList* list = LoadCreateClassList("DATA1\\classes.dat", nullptr);
         // Counted before the list is freed. The loaders below keep to the same order: load,
         // count, free, return the number.
         const int used = UsedSlots(list);
         FreeClassList(list);
         return used;
       },
       {{"unknown keyword", "BCSTATS:", "ATTRIBB: 2 0 1 0 0 0", false, "ATTRIBB: passed over"},
        {"word where a number stands", "BCSTATS:", "ATTRIB: 2 O 1 0 0 0", false, "O is not a number"},
        {"word where a number stands in the head", "C: 1 ", "C: 1 Fighter zero 100", true, "zero is not a number"},
        {"word where a number stands in a list", "BCSTATS:", "ITEMTYPES: 2 1 x", false, "x is not a number"},
        {"short head", "C: 1 ", "C: 1", true, "C: line too short"},
        {"word where the list's count stands", "LIST:", "LIST: three", true, "three is not a number", true},
        {"number past its field as an amount", "PLAC:", "PLAC: 99999999999", true, "99999999999 is past the range"}}},
      {"stores.dat",
       [] {
         // Starts as null because the loader hands the list back through the pointer. If it stays
         // null, UsedSlots gives -1 and the loop over the goods does not run.
         CVPTList* stores = nullptr;
         LoadStoreDefsFile(&stores, "DATA1\\stores.dat");
         const int used = UsedSlots(stores);
         int entries = 0;
         // Goods are added up for ordinary stores only, since the cast to CGStore holds for that
         // type alone. The type is asked before the entry is cast, and an empty position is
         // skipped.
         for (int position = 1; stores && position <= stores->GetSize(); ++position)
           if (stores->GetTypeAt(position) == kStoreOrdinary && stores->GetAt(position))
             entries += static_cast<const CGStore*>(stores->GetAt(position))->count;
         FreeStoreDefs(stores);
         // Stores stand in the thousands and goods below them: 2 stores with 7 goods give 2007.
         // For a replaced line the test compares the 7, so goods lost after a mistaken store head
         // are noticed.
         return used * 1000 + entries;
       },
       {{"unknown keyword", "E:", "EE: ITEM 3 5 1 \"Torch\" \"x\"", false, "EE: passed over"},
        {"word where a number stands", "E:", "E: ITEM 3 five 1 \"Torch\" \"x\"", false, "five is not a number"},
        {"short line", "E:", "E: ITEM 3", false, "E: line too short"},
        {"word where a number stands in a store's head", "STORE:", "STORE: 1 5 cheap", true, "cheap is not a number"},
        {"word where a number stands in a repair store's head", "REPSTORE:", "REPSTORE: 2 three", true,
         "three is not a number"},
        {"word where the list's count stands", "LIST:", "LIST: two", true, "two is not a number", true},
        {"list's count past its limit", "LIST:", "LIST: 99999999999", true, "99999999999 is past the range", true},
        // A good of no kind would take the price and give nothing.
        {"word that is no word of its field", "E: ITEM 3 ", "E: ITM 3 5 1 \"Torch\" \"x\"", true, "ITM is no word", true},
        {"good of a kind that is none", "E: ITEM 3 ", "E: 0 3 5 1 \"Torch\" \"x\"", true, "refused: no kind of good",
         true},
        {"number past its field as a code", "E: ITEM 3 ", "E: ITEM 70000 5 1 \"Torch\" \"x\"", true,
         "70000 is past the range"},
        {"number past its field as an amount", "E: ITEM 3 ", "E: ITEM 3 99999999999 1 \"Torch\" \"x\"", true,
         "99999999999 is past the range"},
        {"number past its field as a switch", "PROMPT:", "PROMPT: 1 1 300", true, "300 is past the range"},
        {"number past its field as a price", "REPSTORE:", "REPSTORE: 2 99999999999", true, "99999999999 is past the range"},
        {"number past its field as a percent", "MINP:", "MINP: 99999999999", true, "99999999999 is past the range",
         false, "2147483647"},
        {"default credit flag past its byte", "STORE: 1 ", "DEF-USECREDIT: 300", false, "300 is past the range"},
        {"word where the default credit flag stands", "STORE: 1 ", "DEF-USECREDIT: x", false, "x is not a number"},
        {"percent past its byte, held", "SELL:", "SELL: 300", true, "300 is past the range"},
        {"percent past its 16 bits, held", "MAXP:", "MAXP: 70000", true, "70000 is past the range"}}},
      {"effects.dat",
       [] {
         CVPList* table = nullptr;
         LoadEffectTable(&table, "DATA1\\effects.dat", 1);
         // Only the number of effects is taken. A damage line that lost a value leaves it as it
         // was, while an effect that was dropped lowers it.
         const int used = Used(table);
         FreeEffectTable(table);
         return used;
       },
       {{"unknown keyword", "MESSAGE:", "MESAGE: \"x\"", false, "MESAGE: passed over"},
        {"word where a number stands", "DAMAGE: 2 4", "DAMAGE: 2 four 0", true, "four is not a number"},
        {"short line", "DAMAGE: 2 4", "DAMAGE:", true, "line too short"},
        {"word where an effect's ID stands", "DEF: 3 ", "DEF: three POWER", true, "three is not a number", true},
        {"word where the list's count stands", "LIST:", "LIST: many", true, "many is not a number", true},
        {"list's count past its limit", "LIST:", "LIST: 99999999999", true, "99999999999 is past the range", true}}},
      {"cspells.dat",
       [] {
         std::unique_ptr<CGCSpellList> list(LoadCSpellList(1));
         int read = 0;
         // Asks for the IDs 1 to 64 one by one and counts those the list knows. A spell with a
         // higher ID would not be counted, so the range has to grow with the demo's spells.
         // Without a list the loop ends at once and gives 0.
         for (int id = 1; list && id <= 64; ++id) read += list->Get(id) != nullptr;
         return read;
       },
       {{"unknown keyword", "REFID:", "REFIDD: 1", false, "REFIDD: passed over"},
        {"word where the ID stands", "SPELL: 1 ", "SPELL: one \"Mend\"", true, "one is not a number", true},
        {"empty line", "SP: 3", "SP:", true, "SP: line too short: 0 of 1", true},
        {"list's count past its limit", "LIST:", "LIST: 99999999999", true, "99999999999 is past the range", true}}},
      {"egroup1.dat",
       [] {
         int entries = 0;
         // Each call looks up one group, and a group that is not found comes back null and adds
         // nothing. Going over the numbers 1 to 8 shows that a mistake in one group leaves the
         // entries of the others in place.
         for (uint16_t group = 1; group <= 8; ++group)
           if (auto made = LoadEGroup(1, 1, group, 0)) entries += static_cast<int>(made->entries.size());
         return entries;
       },
       {{"unknown keyword", "S:", "SS: S- 30 16 1", false, "SS: passed over"},
        {"word where a number stands", "S:", "S: S- thirty 16 1", false, "thirty is not a number", true},
        {"short line", "S:", "S: S- 30", false, "S: line too short", true},
        {"word that is no word of its field", "S:", "S: SS 30 16 1", false, "SS is no encounter-group entry type",
         true},
        {"word where a group's count stands", "GROUP: 1 ", "GROUP: 1 three", true, "three is not a number", true},
        {"group's count below 0", "GROUP: 1 ", "GROUP: 1 -1", true, "-1 is past the range", true},
        {"group's count past its limit", "GROUP: 1 ", "GROUP: 1 99999999999", true, "99999999999 is past the range",
         true}}},
      {"enctab1.dat",
       [] {
         CGEncTable* table = nullptr;
         LoadEncTable(&table, "DATA1\\enctab1.dat");
         // The count is taken while the table is alive, with -1 when none was made. The delete
         // that follows is right in either case, since deleting a null pointer does nothing.
         const int entries = table ? table->GetEntryCount() : -1;
         delete table;
         return entries;
       },
       {{"unknown keyword", "AGRO:", "AGROO: 8", false, "AGROO: passed over"},
        {"word where a number stands in the head", "ENCTABLE:", "ENCTABLE: 4 8 thirty 3", true,
         "thirty is not a number"},
        {"short head", "ENCTABLE:", "ENCTABLE: 4 8", true, "ENCTABLE: line too short"},
        {"word where a number stands", "ENC: 20", "ENC: fifty CREATURE 1", false, "fifty is not a number"},
        {"short line", "ENC: 20", "ENC: 50", false, "ENC: line too short"},
        {"word that is no word of its field", "ENC: 20", "ENC: 5 CREATRE 1", false, "CREATRE is no word"},
        {"number past its field as a code", "ENC: 20", "ENC: 5 100042 1", false, "100042 is past the range"},
        {"word where a number stands in a byte", "AGRO:", "AGRO: eight", true, "eight is not a number"}}},
      {"zoommapdef0.dat",
       [] {
         auto table = LoadZoomMapDefs(1, 0);
         // Counts entries and not their values: a definition or map number past its field is
         // named, but its entry still has to be there. The table frees itself when the function
         // returns.
         return table ? static_cast<int>(table->entries.size()) : -1;
       },
       {{"unknown keyword", "MAP:", "MAPP: 5", false, "MAPP: passed over"},
        {"word where the count stands", "DEFS:", "DEFS: two", true, "two is not a number", true},
        {"definition past its field as a code", "EDEF:", "EDEF: 65551", true, "65551 is past the range"},
        {"map past its field as a code", "DEDEF:", "DEDEF: 65537", true, "65537 is past the range"}}},
      {"dynmapdef0.dat",
       [] {
         auto defs = LoadDynamicMapDefs(1, 0);
         // Here too the number of entries is the measure, so a height or tile that does not read
         // may change its entry but must not cost the entries that follow.
         return defs ? static_cast<int>(defs->entries.size()) : -1;
       },
       {{"unknown keyword", "E:", "TILLE: 19", false, "TILLE: passed over"},
        {"word where a number stands", "DTYPE:", "DTYPE: two", true, "two is not a number"},
        {"short line", "DTYPE:", "DTYPE:", true, "DTYPE: line too short"},
        {"word where the height stands", "DEFS:", "DEFS: 6 12 x", true, "x is not a number"},
        {"tile past its field as a code", "TILE: 24", "TILE: 65555", true, "65555 is past the range"},
        {"floor past its field as a code", "FLOOR:", "FLOOR: 65555", true, "65555 is past the range"},
        {"width past its limit", "DEFS:", "DEFS: 6 99999 10", true, "99999 is past the range", true}}},
      {"Terrain.dat",
       [] {
         CVPIList* list = LoadTerrainDefs("DATA1\\Terrain.dat");
         const int used = UsedSlots(list);
         // Ownership passes to the freeing function through the unique_ptr made here, so the raw
         // pointer must not be used after this line. That is why the slots are counted above.
         FreeCountedArrayIList(std::unique_ptr<CVPIList>(list));
         return used;
       },
       {{"unknown keyword", "TG: 1003", "TGG: 1003 5 103 104", false, "TGG: passed over"},
        {"word where a number stands", "TG: 1000", "TG: 1000 5 1O1 102", true, "1O1 is not a number"},
        // A group line without its group or terrains refuses the file.
        {"word where the group stands", "TG: 1000", "TG: ten 5 101", false, "ten is not a number", true},
        {"short line", "TG: 1000", "TG: 1009", false, "TG: line too short", true},
        {"empty line", "TG: 1000", "TG:", false, "TG: line too short: 0 of 2", true},
        {"number past its field as a code", "TG: 1002", "TG: 1002 5 101 102 70000", true, "70000 is past the range"}}},
      {"TerrainInfo.dat",
       [] {
         std::unique_ptr<CGTerrainGroupList> list(LoadTerrainGroupInfo(1));
         // The list's own count serves as the measure. The unique_ptr frees the list on return, so
         // no freeing call is needed here.
         return list ? list->count : -1;
       },
       {{"unknown keyword", "T: 1001", "EE: 101 1", false, "EE: passed over"},
        {"word where a number stands", "E: 101 1", "E: 1O1 1", true, "O1 is not a number"}}},
      {"space.dat",
       [] {
         CVPList* list = LoadSpaceList("DATA1\\space.dat");
         // A line put in may add an entry, as an entry with a word for its place can still stand
         // with that field's default. The test therefore takes one more than before as well as the
         // same number.
         const int used = Used(list);
         FreeSpaceList(list);
         return used;
       },
       {{"unknown keyword", "E: 9", "EE: 9 0 9 2 \"Shard\" 0", false, "EE: passed over"},
        {"word where a number stands", "E: 9", "E: 9 0 nine 2 \"Shard\" 0", false, "nine is not a number"},
        {"short line", "E: 9", "E: 9 0", false, "E: line too short"},
        {"word where the ID stands", "E: 9", "E: 9 0 9 2 \"Shard\" none", true, "none is not a number"}}},
      {"resistance.dat",
       [] {
         CVPList* list = LoadResistanceList("DATA1\\resistance.dat");
         // A value that does not read refuses the whole list, and this is then -1 or a smaller
         // count. The rows for such values are marked as refusing their entry, so the test asks
         // only that the number does not rise.
         const int used = Used(list);
         FreeCountedArrayList(std::unique_ptr<CVPList>(list));
         return used;
       },
       {{"unknown keyword", "RG: 2", "IMUNE: 3 4", false, "IMUNE: passed over"},
        // A value that does not read refuses the list, by the list's rule.
        {"word where a number stands in a list", "IMMUNE:", "IMMUNE: 3 four", true, "four is not a number", true},
        {"number past its field", "E: 4 50", "E: 4 500", true, "500 is past the range of a percent", true},
        {"group's size past its limit", "RG: 1 ", "RG: 1 99999999", true, "99999999 is past the range", true},
        {"group's size past an int", "RG: 1 ", "RG: 1 4294967297", true, "4294967297 is past the range", true,
         "2147483647"},
        {"group's size below 1", "RG: 1 ", "RG: 1 -1", true, "-1 is past the range", true}}},
      {"keymap.dat",
       [] {
         KeyDefListPtr list = LoadKeymap("DATA1\\keymap.dat");
         // The smart pointer frees the keymap on return. A size of -1 stands for no keymap at all,
         // which sets it apart from one without keys.
         return list ? list->GetSize() : -1;
       },
       {{"unknown keyword", "T TALK", "TT TALK", false, "TT passed over"},
        {"word that is no word of its field", "T TALK", "T TAALK", true, "TAALK is no key command"},
        {"word that is no modifier", "G GET S", "G GET SHIFT", true, "SHIFT is no key modifier"},
        {"short line", "T TALK", "T", false, "key line too short", true}}},
      {"main.cfg",
       [] {
         CGameUI ui;
         // A configuration that was not read gives -1. In C++ -1 % 100 is still -1, so the check
         // on the last two digits fails for it as it should, unless the mistake is marked as
         // refusing its entry.
         if (!ui.ReadConfig(nullptr)) return -1;
         const CUIConfig& config = ui.Config();
         // Four settings in one sum, so that a change in one of them alone moves it. Lines put in
         // are held to the whole sum, replaced lines only to its last two digits.
         return config.windowWidth + config.tdBuffer + config.timerPeriod + config.sbColumns;
       },
       {{"unknown keyword", "SCALE:", "SCAEL: 1", false, "SCAEL passed over"},
        {"word where a number stands", "WINDOWSIZE:", "WINDOWSIZE: 960 tall", true, "tall is not a number"},
        {"short line", "SBSIZE:", "SBSIZE: 20", true, "SBSIZE line too short"},
        {"word that is no word of its field", "WINDOW:", "WINDOW: WINDOWED", true, "WINDOWED is no window mode"},
        {"number past its field", "SCREENSIZE:", "SCREENSIZE: 19 99999999999", true, "99999999999 is past the range"},
        {"number past the screen's bound", "SCREENSIZE:", "SCREENSIZE: 19 1000", true, "1000 is past the range"},
        {"a ring of no lines", "TDBUFFER:", "TDBUFFER: 0", true, "0 is past the range of TDBUFFER"},
        {"number past its field as a rate", "OHANIMFREQ:", "OHANIMFREQ: 99999999999", true, "99999999999 is past the range"},
        {"a ring of fewer than no lines", "FSBUFFER:", "FSBUFFER: -5", true, "-5 is past the range of FSBUFFER"}}},
      {"pc.dat",
       [] {
         auto pc = std::make_unique<CGPC>();
         // The character is set up before the file is read into it, so a field whose line was lost
         // holds a start value and not chance memory.
         pc->InitNew(0);
         if (!LoadPC(pc.get(), "DATA1\\pc.dat", nullptr)) return -1;
         int sum = 0;
         // The attributes stand for the whole character. Most of the mistakes are in other lines,
         // such as HP, BDEF, FLAGS and INV, so this sum must come out the same after them.
         for (int16_t value : pc->attributes) sum += value;
         return sum;
       },
       {{"unknown keyword", "ATTRIB:", "HPP: 30 30", false, "HPP: passed over"},
        {"word where a number stands", "HP:", "HP: 30 thirty", true, "thirty is not a number"},
        {"short line", "HP:", "HP: 30", true, "HP: line too short"},
        {"word that is no word of its field", "BDEF:", "BDEF: 1 WALKK", true, "WALKK is no word"},
        {"word where a number stands in a flag", "FLAGS:", "FLAGS: 64; 3 x", true, "x is not a number"},
        {"word where a number stands in an item entry", "INV:", "INV: 11; 1 1 thirty; 2 2 10", true,
         "thirty is not a number"},
        {"flag list's count past its limit", "FLAGS:", "FLAGS: 65600", true, "65600 is past the range", true},
        {"flag list's count below 0", "FLAGS:", "FLAGS: -1", true, "-1 is past the range", true}}},
      {"objdefs.dat",
       [] {
         CVPList* creatures = nullptr;
         LoadCreateDefs(&creatures, 'C', 1);
         // Begins with the number of creatures, to which the loop adds the hit points of the
         // creature with ID 8 times 100. With 9 creatures and 12 hit points that is 1209; if the
         // word "twelve" leaves 0 hit points it is 9. The last two digits are 9 in both cases, so
         // the check passes, and it fails when a creature after the Elder is lost.
         int read = Used(creatures);
         // The Elder's hit points; the creature after the Elder is read as well.
         for (int position = 1; creatures && position <= creatures->GetSize(); ++position)
           if (const auto* def = static_cast<const CGCreatureDef*>(creatures->GetAt(position)))
             read += def->head.id == 8 ? def->hpMax * 100 : 0;
         FreeCreatureDefList(creatures);
         return read;
       },
       {{"word where a number stands", "C: 8 ", "C: 8 \"Elder\" 104 0 104 STATIC twelve 30 0 1 2 0 0 0", true,
         "twelve is not a number"},
        {"word that is no word of its field", "C: 8 ", "C: 8 \"Elder\" 104 0 104 STATIK 12 30 0 1 2 0 0 0", true,
         "STATIK is no word"},
        {"number past its field", "C: 8 ", "C: 8 \"Elder\" 104 0 104 STATIC 100042 30 0 1 2 0 0 0", true,
         "100042 is past the range"},
        {"number past its field as a signed amount", "C: 1 ", "C: 1 \"Wolf\" 105 0 103 HOSTILE 8 99999 10 1 4 0 10 1",
         true, "99999 is past the range"},
        {"empty head", "C: 4 ", "C:", true, "entry line too short", true}}},
      {"objdefs.dat",
       [] {
         CVPList* items = nullptr;
         LoadCreateDefs(&items, 'I', 1);
         // The weight of item 2 is added as it is, without a factor. A default below the true
         // weight therefore lowers the whole number, which is why this row's mistake is marked as
         // refusing its entry and held only to not rising.
         int read = Used(items);
         for (int position = 1; items && position <= items->GetSize(); ++position)
           if (const auto* def = static_cast<const CGItemDef*>(items->GetAt(position)))
             read += def->head.id == 2 ? def->weight : 0;
         FreeItemDefList(items);
         return read;
       },
       // The weight keeps its default.
       {{"word where the weight stands", "I: 2 ", "I: 2 \"Food Ration\" 126 FOOD heavy", true, "heavy is not a number",
         true}}},
      {"objdefs.dat",
       [] {
         CVPList* vehicles = nullptr;
         LoadCreateDefs(&vehicles, 'V', 1);
         // Speed is not part of the number. What is checked is that the vehicle with the unread
         // speed, and those after it, are still in the list.
         const int read = Used(vehicles);
         FreeVehicleDefList(vehicles);
         return read;
       },
       // The speed keeps its default.
       {{"word where the speed stands", "V: 1 ", "V: 1 \"Rowing Boat\" 110 0 WATER fast 0", true,
         "fast is not a number"}}},
      {"objdefs.dat",
       [] {
         CVPList* locations = nullptr;
         LoadCreateDefs(&locations, 'L', 1);
         // The mark with code 256 keeps its entry and so leaves this count alone, while the head
         // that is too short loses its entry and may lower it.
         const int read = Used(locations);
         FreeLocationDefList(locations);
         return read;
       },
       {{"number past a byte code, its low byte kept", "L: 6 ", "L: 6 \"Trap Mark\" 129 SIGN ENTER 256", true,
         "256 is past the range"},
        {"short head", "L: 1 ", "L: 1 \"Brookholm\" 12", true, "entry line too short", true}}},
      {"map1.dat",
       [] {
         CVPList* list = nullptr;
         LoadObjectList(&list, 'L', "DATA1\\map1.dat");
         // Starts from the number of locations; each one whose linkY is 14 adds 100. A link that
         // lost the 14 takes 100 away and leaves the last two digits as the count, so only the
         // loss of a location is held against the reader.
         int read = Used(list);
         for (int position = 1; list && position <= list->GetSize(); ++position)
           if (const auto* location = static_cast<const CGLocation*>(list->GetAt(position)))
             read += location->linkY == 14 ? 100 : 0;
         FreeLocationList(list);
         return read;
       },
       {{"word where the link's number stands", "L: 2 ", "L: 2 2 36 16; \"<NULL>\" 3 1 fourteen 0", true,
         "fourteen is not a number"},
        {"number past its field as a code", "L: 2 ", "L: 2 2 36 70000; \"<NULL>\" 3 1 14 0", true,
         "70000 is past the range"},
        {"short link", "L: 2 ", "L: 2 2 36 16; \"<NULL>\" 3", true, "L: line too short"}}},
      {"TILESET.dat",
       [] {
         CTileSet* tiles = nullptr;
         if (!LoadCreateTS(&tiles, "DATA1", "")) return -1;
         // Find answers an ID it does not know with a stand-by tile and not with null. Asking for
         // 65535, which the demo's set is taken not to use, gets hold of that tile for the
         // comparison below.
         const CTile* fallback = tiles->Find(65535);
         int found = 0;
         // An ID counts as found when its tile is another one than the stand-by. Comparing with
         // null would count all 1999 IDs whatever the file holds.
         for (int id = 1; id < 2000; ++id) found += tiles->Find(static_cast<uint16_t>(id)) != fallback;
         delete tiles;
         return found;
       },
       {{"unknown keyword", "T: 3 ", "TT: 3 3 ; UNBLOCKED 102 0 \"hills\"", false, "TT: passed over"},
        {"word where a number stands", "T: 3 ", "T: 3 1O8 ; UNBLOCKED 102 0 \"hills\"", true,
         "1O8 is not a number"},
        {"short line", "T: 3 ", "T: 3 3 ; UNBLOCKED", true, "T: line too short"},
        {"word that is no word of its field", "T: 3 ", "T: 3 3 ; UNBLOKED 102 0 \"hills\"", true, "UNBLOKED is no word"},
        {"word where the tile's ID stands", "T: 3 ", "T: three 3 ; UNBLOCKED 102 0 \"hills\"", true,
         "three is not a number", true},
        {"tile's value past its field", "T: 3 ", "T: 3 3 ; UNBLOCKED 102 70000 \"hills\"", true,
         "70000 is past the range"},
        {"tile set's count past its limit", "TS:", "TS: 1 99999999 0", true, "99999999 is past the range", true},
        {"tile set's count past an int", "TS:", "TS: 1 4294967456", true, "4294967456 is past the range", true,
         "2147483647"},
        {"tile set's count below 0", "TS:", "TS: 1 -1 0", true, "-1 is past the range", true},
}},
      {"TILESET.dat",
       [] {
         CBArraySet* frames = nullptr;
         if (!LoadCreateFS(&frames, "DATA1", "")) return -1;
         int found = 0;
         for (int id = 1; id < 2000; ++id) {
           // GetById needs a place to put the frame's address, but only its return value is
           // counted. The address belongs to the set, so nothing is freed here.
           void* buffer = nullptr;
           found += frames->GetById(static_cast<int16_t>(id), &buffer) != 0;
         }
         delete frames;
         return found;
       },
       {{"word where a frame stands", "F: 1 ", "F: one", false, "one is not a number"},
        {"word where a frame range's end stands", "F: 1 ", "F: 1 twenty-five", true, "twenty-five is not a number",
         true},
        {"word where a number stands in the head", "FS:", "FS: 1 32 32 four 160", true, "four is not a number", true},
        {"short head", "FS:", "FS: 1 32 32 4", true, "FS: line too short: 4 of 5", true},
        {"frame set's count below 0", "FS:", "FS: 1 32 32 4 -1", true, "-1 is past the range", true},
        {"frame set's count past its limit", "FS:", "FS: 1 32 32 4 99999999", true, "99999999 is past the range",
         true}},
       true},
      {"treasure.dat",
       [] {
         CVPList* list = nullptr;
         // Hands the list back through the pointer, as the other loaders of this shape do.
         // Starting from null makes sure that a load which gave nothing is counted as -1.
         LoadTreasureDefs(&list, "DATA1\\treasure.dat");
         const int used = Used(list);
         FreeTreasureList(list);
         return used;
       },
       {{"unknown keyword", "TABLE: 2", "TABEL: 2 2", false, "TABEL: passed over"},
        {"word where a number stands", "E: 50 0 1 1 6 0", "E: 50 0 1 1 six 0", true, "six is not a number"},
        {"short line", "E: 50 0 1 1 6 0", "E: 50 0 1", true, "E: line too short"},
        {"word where the list's count stands", "LIST:", "LIST: five", true, "five is not a number", true},
        {"empty entry", "E: 50 0 1 1 6 0", "E:", true, "E: line too short: 0 of 6", true},
        {"list's count past its limit", "LIST:", "LIST: 99999999999", true, "99999999999 is past the range", true}}},
      {"treasureex.dat",
       [] {
         CVPList* list = LoadTreasureExDefs("DATA1\\treasureex.dat");
         // Tables are counted and not their entries, so an E line that is too short must leave the
         // number alone, while a table head without a proper ID may cost its table.
         const int used = Used(list);
         FreeTreasureExList(list);
         return used;
       },
       {{"unknown keyword", "TABLE: 2", "TABEL: 2 2 IND", false, "TABEL: passed over"},
        {"word where a number stands", "E: 50 1 1 6 0", "E: 50 1 1 six 0", true, "six is not a number"},
        {"short line", "E: 50 1 1 6 0", "E: 50 1", true, "E: line too short: 2 of 5"},
        {"word where a table's ID stands", "TABLE: 3 ", "TABLE: three 2 IND", true, "three is not a number", true},
        {"empty table head", "TABLE: 3 ", "TABLE:", true, "TABLE: line too short: 0 of 2", true},
        {"table's ID past its field", "TABLE: 3 ", "TABLE: 70000 2 IND", true, "70000 is past the range", true}}},
      {"VTSET.dat",
       [] {
         CVPIList* set = LoadCreateVTileSet("DATA1", "VTSET.dat");
         // One value that does not read makes the loader give up the set, and then this is -1. A
         // distance of 300 is different: it is named and held to its byte, and the tiles must all
         // be there.
         const int used = UsedSlots(set);
         FreeVTileSet(set);
         return used;
       },
       // A value that does not read refuses the set, by the set's rule.
       {{"unknown keyword", "T: 19", "TT: 19 7 1 BLOCKED BLOCKED 0 \"stone wall\"", false, "TT: passed over"},
        {"word where a number stands", "P: 0 ", "P: 0 ten", true, "ten is not a number", true},
        {"short line", "P: 0 ", "P: 0", true, "P: line too short", true},
        {"set's count past its limit", "TS:", "TS: 99999999", true, "99999999 is past the range", true},
        {"row past the tile's table", "P: 0 ", "P: 256 10", true, "256 is past the tile's frame table", true},
        {"condition count past its limit", "CDEF:", "CDEF: 99999999 POS", true, "99999999 is past the range", true},
        {"condition count past an int", "CDEF:", "CDEF: 4294967297 POS", true, "4294967297 is past the range", true,
         "2147483647"},
        {"distance past its byte, held", "C: 7 POS 0 DIS 0", "C: 7 POS 0 DIS 300", true, "300 is past the range"}}},
      {"VFSET.dat",
       [] {
         CVPIList* set = LoadCreateVFrameSet("DATA1", "VFSET.dat");
         // Counts the frames. The unknown word COLOUR goes in before the first frame and must cost
         // nothing, while a bad value inside a frame may cost the set.
         const int used = UsedSlots(set);
         FreeVFrameSet(set);
         return used;
       },
       {{"unknown keyword", "F: 1 ", "COLOUR 26 22 20", false, "COLOUR passed over"},
        {"word where a number stands", "COLOR 26 22 20", "COLOR 26 22 twenty", true, "twenty is not a number", true},
        {"short line", "BOX 0 127", "BOX 0 127 255", true, "BOX line too short", true},
        {"set's count past its limit", "FS:", "FS: 99999999", true, "99999999 is past the range", true}}},
      {"VConfig.dat",
       [] {
         CMVDisplay display;
         // The loader's own result is the number, so this row checks whether the configuration was
         // accepted and not what its fields hold. It has to be above 0 for the file as it is.
         return LoadCVMDisplayConfig(&display, 1);
       },
       {{"unknown keyword", "ROWS:", "ROWZ: 6", false, "ROWZ: passed over"},
        {"word where a number stands", "SIDE:", "SIDE: 64 thirty-two", true, "thirty-two is not a number", true},
        {"short line", "ROWS:", "ROWS:", true, "ROWS: line too short", true},
        {"number past its field", "ROWS:", "ROWS: 99999999999", true, "99999999999 is past the range", true}}},
      {"map1.dat",
       [] {
         CVPList* list = nullptr;
         LoadObjectList(&list, 'C', "DATA1\\map1.dat");
         // A creature whose place or code did not read still counts. The line with ID 70000 is put
         // in before the first creature, and its refusal must not move the ones after it.
         const int used = Used(list);
         FreeCreatureList(list);
         return used;
       },
       {{"word where a number stands", "C: 1 ", "C: 1 1 twenty 7; 0 0 HOSTILE", true, "twenty is not a number"},
        {"short line", "C: 1 ", "C: 1 1 20", true, "C: line too short"},
        {"word that is no word of its field", "C: 1 ", "C: 1 1 20 7; 0 0 HOSTLE", true, "HOSTLE is no word"},
        {"number past its field as a code", "C: 1 ", "C: 1 1 20 70000; 0 0 HOSTILE", true, "70000 is past the range"},
        {"ID past the list's", "C: 1 ", "C: 70000 1 20 7; 0 0 HOSTILE", false, "70000 is past the range of the list's IDs"},
        {"number past its field as an amount", "C: 1 ", "C: 1 1 20 7; 99999 0 HOSTILE", true,
         "99999 is past the range"},
        {"list's count past its limit", "CLIST:", "CLIST: 99999999", true, "99999999 is past the range", true}}},
      {"map1.dat",
       [] {
         auto data = LoadMapGameDat("DATA1\\map1.dat", 1);
         // Trigger list in the thousands, wind in the tens, save in the ones. A wind of 261 keeps
         // its low byte, 261 - 256 = 5, and so gives 50 plus the save value in the last two
         // digits; a wind turned into 0 or its default would show there when smaller.
         return data ? data->triggerList * 1000 + data->wind * 10 + data->save : -1;
       },
       // The field keeps its default.
       {{"word where a number stands", "TRIGGERLIST:", "TRIGGERLIST: one", true, "one is not a number", true},
        {"word where a number stands in a byte", "WIND:", "WIND: five", true, "five is not a number", true},
        {"number past a byte code, its low byte kept", "WIND:", "WIND: 261", true, "261 is past the range"},
        {"short line", "SAVE:", "SAVE:", true, "SAVE: line too short", true}}},
      {"triglist1.dat",
       [] {
         CVPIList* list = LoadTriggerList("DATA1\\triglist1.dat", 1, nullptr, nullptr);
         // Triggers are counted, not their positions. A P line that is too short or out of range
         // may lose its position, but the trigger it belongs to has to stay.
         const int used = UsedSlots(list);
         FreeTriggerList(list);
         return used;
       },
       {{"unknown keyword", "T: 2 ", "TT: 2 0 1", false, "TT: passed over"},
        {"word where a number stands", "T: 2 ", "T: 2 O 1", true, "O is not a number"},
        {"word where the list's count stands", "LIST:", "LIST: many", true, "many is not a number", true},
        {"short position", "P: 10 ", "P: 10", true, "P: line too short: 1 of 2"},
        {"position past its field", "P: 10 ", "P: 10 70000", true, "70000 is past the range"},
        {"word where a number stands in a position", "P: 10 ", "P: 10 fifteen", true, "fifteen is not a number"},
        {"list's count past its limit", "LIST:", "LIST: 99999999", true, "99999999 is past the range", true}}},
      {"MAPSET.dat",
       [] {
         CGMap* map = nullptr;
         // The last argument picks the map, here 2, to go with the mistakes in the line "M: 2".
         // The loader's result is returned unchanged, so the question is whether the map still
         // loads.
         const int loaded = LoadCreateMapMS(&map, 1, 2);
         delete map;
         return loaded;
       },
       {{"unknown keyword", "M: 2", "N: 2 town", false, "N: passed over"},
        {"word where a number stands", "M: 2", "M: 2 brookholm; 12 16 O", true, "O is not a number"}},
       true},
      {"MAPSET.dat",
       [] {
         CGMap* map = nullptr;
         // Map 1 this time, since these mistakes are in its border lines. A word that is not
         // understood in a border may cost that setting, but the map must load as before.
         const int loaded = LoadCreateMapMS(&map, 1, 1);
         delete map;
         return loaded;
       },
       {{"word that is no border side", "B: N NE", "B: N NE NW S SE SQ; FILL 4", true, "SQ is no border side"},
        {"word that is no look beyond", "B: E W", "B: E W; WRAPP; WRAP", true, "WRAPP is no look beyond"},
        {"word that is no crossing", "B: E W", "B: E W; WRAP; WRAPP", true, "WRAPP is no crossing"},
        {"word where the fill tile stands", "B: N NE", "B: N NE NW S SE SW; FILL four", true, "four is not a number"},
        {"word that is no up or down border", "UDB: D", "UDB: Q", true, "Q is no up or down border"},
        {"word where the map stands", "UDBMAP: 3", "UDBMAP: three", true, "three is not a number"},
        {"number past its field as a code", "UDBMAP: 3", "UDBMAP: 70000", true, "70000 is past the range"},
        {"short line", "UDBSTART: 36", "UDBSTART: 36", true, "UDBSTART: line too short: 1 of 2"}},
       true},
  };
}

// The line ends are dropped, and a text that ends in a line end gives no empty line after it.
// "a\nb\n" and "a\nb" both give two lines, so the line numbers counted here are those a reader of
// the file counts.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Puts a line end after each line, the last one too, even where the file had none. A text with at
// least one line is therefore not empty, which lets WithMistake use the empty string to say that
// the anchor was not found.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The file with the mistake; *line gets the mistake's line number. Empty
// when the anchor is not in the file.
std::string WithMistake(const std::string& text, const Mistake& mistake, int* line) {
  std::vector<std::string> lines = LinesOf(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    // A search backwards from position 0 can match at the start only, so this asks whether the
    // line begins with the anchor without looking through the rest of it.
    if (lines[i].rfind(mistake.anchor, 0) != 0) continue;
    if (mistake.replaces)
      lines[i] = mistake.line;
    else
      lines.insert(lines.begin() + static_cast<long>(i), mistake.line);
    *line = static_cast<int>(i) + 1;
    // Leaves at the first match. In both cases the mistake now stands at index i, so its number is
    // i + 1: an anchor on the fourth line gives 4 whether its line was replaced or moved down to
    // the fifth.
    return Joined(lines);
  }
  // The line number is left as the caller set it. The callers start it at 0, which is the number
  // of no line.
  return std::string();
}

// What the reader made and what it said on standard error (the console's
// own texts go to standard output, and are left aside).
int ReadCapturing(const ReaderCase& reader, std::string* said) {
  // Capturing has to begin before the read, and both streams are taken so that the console's texts
  // do not mix with the test's own output.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int made = reader.read();
  *said = testing::internal::GetCapturedStderr();
  // Called for its effect: it ends the capture of standard output. Without it the next
  // CaptureStdout would stop the test program, as googletest allows one capture of a stream at a
  // time.
  testing::internal::GetCapturedStdout();
  return made;
}

// Each reader first reads the unchanged file, which gives the number the mistakes are measured
// against. Then each mistake is written into the file, read and checked for its message and its
// cost, and the original is put back.
TEST(UnreadLines, EveryReaderNamesEachKindOfMistakeWithItsFileAndLine) {
  // A fatal failure inside a helper ends only the helper. This wrapper ends the test as well, so
  // that it does not go on without the demo's files.
  ASSERT_NO_FATAL_FAILURE(demo_test::RequireSourceRoot());
  for (const ReaderCase& reader : Readers()) {
    SCOPED_TRACE(reader.file);
    // Made anew for each reader. The copy below reports an error when its target is already there,
    // and files such as objdefs.dat come up for several readers.
    TempDir dir;
    if (reader.wholeDataSet) {
      ASSERT_NO_FATAL_FAILURE(demo_test::CopyDataSetFiles());
    } else {
      // Just the one file is copied, so a reader that needs a second one fails on the unchanged
      // file at once and has to be marked with wholeDataSet.
      fs::create_directory("DATA1");
      fs::copy_file(demo_test::DataSetDir() / reader.file, fs::path("DATA1") / reader.file);
    }
    const fs::path path = fs::path("DATA1") / reader.file;
    // Kept in memory for the whole round: each mistake starts from this text, and it is what goes
    // back into the file.
    const std::string original = demo_test::ReadBytes(path);
    std::string said;
    const int expected = ReadCapturing(reader, &said);
    // Guards the checks below. With 0 or -1 here, a reader that reads nothing could pass them for
    // any mistake.
    EXPECT_GT(expected, 0);
    EXPECT_EQ(said, "") << "the demo's file as it is";
    for (const Mistake& mistake : reader.mistakes) {
      SCOPED_TRACE(std::string(mistake.kind) + ": " + mistake.line);
      int line = 0;
      const std::string text = WithMistake(original, mistake, &line);
      // Stops the test when the demo's file has changed and the anchor is gone. Going on would
      // write an empty file and blame the reader for it.
      ASSERT_FALSE(text.empty()) << "no line begins with " << mistake.anchor;
      WriteBytes(path.string(), text);
      // The number is then held to one of three checks. A refused entry may lower it. After a
      // replaced line only the last two digits must not fall, as the rows keep what such a line
      // may lose in the hundreds or above. After a line put in, the whole number must be the same
      // or one higher: 5 may become 6, not 4.
      const int made = ReadCapturing(reader, &said);
      const std::string place = std::string("DATA1/") + reader.file + " line " + std::to_string(line) + ": ";
      EXPECT_NE(said.find(place), std::string::npos) << said;
      // Looked for apart from the place, so a message may have words of its own between the two.
      EXPECT_NE(said.find(mistake.named), std::string::npos) << said;
      // The pointer is tested first because searching for a null pointer is undefined.
      if (mistake.notSaid) { EXPECT_EQ(said.find(mistake.notSaid), std::string::npos) << said; }
      // Only the mistaken line is lost: a replaced entry may lose its values,
      // nothing else; an entry line put in may stand with its fields' defaults.
      if (mistake.refusesItsEntry)
        EXPECT_LE(made, expected) << "the entry is refused by its reader's rule";
      else if (mistake.replaces)
        EXPECT_GE(made % 100, expected % 100) << "what was read after the line";
      else
        EXPECT_TRUE(made == expected || made == expected + 1) << made << " read, " << expected << " without the line";
      // Puts the file back before the next mistake, so that no message of this one can turn up
      // there and the next number is compared with a file that is otherwise whole.
      WriteBytes(path.string(), original);
    }
  }
}

// A mistake is named once, where it stands, however often its reader reads
// the line: a store's head, a creature line whose later values read again
// where the first stopped, a keyword before egroup1.dat's first group or
// inside a group, which every group's lookup reads past, and a border's fill
// tile, whose word is not read again as the border's crossing.
TEST(UnreadLines, EachMistakeIsNamedOnce) {
  ASSERT_NO_FATAL_FAILURE(demo_test::RequireSourceRoot());
  // Opens and reads the same file for eight lookups in one run. A reader that named a mistake at
  // each lookup would say it up to eight times, which is what the two egroup1.dat cases watch for.
  auto eachGroup = [] {
    int entries = 0;
    for (uint16_t group = 1; group <= 8; ++group)
      if (auto made = LoadEGroup(1, 1, group, 0)) entries += static_cast<int>(made->entries.size());
    return entries;
  };
  // Each case pairs a reader with one mistake. The readers carry an empty list of mistakes and
  // mostly return 0, since this test looks at what was said and not at what was made.
  const struct {
    ReaderCase reader;
    Mistake mistake;
    const char* notSaid = nullptr;  // a second message the mistake must not give
  } kCases[] = {
      {{"stores.dat", [] {
          CVPTList* stores = nullptr;
          LoadStoreDefsFile(&stores, "DATA1\\stores.dat");
          FreeStoreDefs(stores);
          return 0;
        }, {}},
       {"", "STORE: 1 ", "STORE: 1 five 1.0", true, "five is not a number"}},
      {{"objdefs.dat", [] {
          CVPList* creatures = nullptr;
          LoadCreateDefs(&creatures, 'C', 1);
          FreeCreatureDefList(creatures);
          return 0;
        }, {}},
       {"", "C: 8 ", "C: 8 \"Elder\" 104 0 104 STATIC twelve 30 0 1 2 0 0 0", true, "twelve is not a number"}},
      {{"egroup1.dat", eachGroup, {}}, {"", "GROUP: 1 ", "GROUPP: 1 3", false, "GROUPP: passed over"}},
      {{"egroup1.dat", eachGroup, {}}, {"", "S:", "SS: S- 30 16 1", false, "SS: passed over"}},
      {{"MAPSET.dat", [] {
          CGMap* map = nullptr;
          LoadCreateMapMS(&map, 1, 1);
          delete map;
          return 0;
        }, {}},
       {"", "B: N NE", "B: N NE NW S SE SW; FILL four", true, "four is not a number"},
       "four is no crossing"},
      {{"cspells.dat", [] {
          // The unknown line is "FOO: 1 2 3", and its message may come only once, for FOO:. A
          // reader that went on to take the next word for a keyword would say "1 passed over",
          // which must not appear.
          std::unique_ptr<CGCSpellList> list(LoadCSpellList(1));
          return 0;
        }, {}},
       {"", "SP:", "FOO: 1 2 3", false, "FOO: passed over"}, "1 passed over"},
      {{"treasureex.dat", [] {
          // The list goes straight to its freeing function, as only the messages of the load
          // matter here.
          FreeTreasureExList(LoadTreasureExDefs("DATA1\\treasureex.dat"));
          return 0;
        }, {}},
       {"", "E:", "FOO: 1 2 3", false, "FOO: passed over"}, "1 passed over"},
      {{"objdefs.dat", [] {
          // The head "C:" has nothing after it, so the creature is refused. No message may speak
          // of LOOK:, so a refused head must not lead to complaints about such a line as well.
          CVPList* creatures = nullptr;
          LoadCreateDefs(&creatures, 'C', 1);
          FreeCreatureDefList(creatures);
          return 0;
        }, {}},
       {"", "C: 4 ", "C:", true, "entry line too short"}, "LOOK:"},
      {{"objdefs.dat", [] {
          CVPList* creatures = nullptr;
          LoadCreateDefs(&creatures, 'C', 1);
          FreeCreatureDefList(creatures);
          return 0;
        }, {}},
       {"", "C: 4 ", "C: 4", true, "entry line too short"}, "LOOK:"},
      {{"objdefs.dat", [] {
          // The same rule for a location whose head breaks off after its third value: one message
          // for the head and none that speaks of LOOK:.
          CVPList* locations = nullptr;
          LoadCreateDefs(&locations, 'L', 1);
          FreeLocationDefList(locations);
          return 0;
        }, {}},
       {"", "L: 1 ", "L: 1 \"Brookholm\" 12", true, "entry line too short"}, "LOOK:"},
  };
  for (const auto& [reader, mistake, notSaid] : kCases) {
    SCOPED_TRACE(mistake.line);
    TempDir dir;
    // The whole data set is copied for each case, whatever the reader's wholeDataSet says, because
    // the MAPSET.dat case needs more than its own file.
    ASSERT_NO_FATAL_FAILURE(demo_test::CopyDataSetFiles());
    // Read from the source and not from the copy. Each case has its own directory, so nothing has
    // to be put back afterwards.
    const std::string original = demo_test::ReadBytes(demo_test::DataSetDir() / reader.file);
    int line = 0;
    const std::string text = WithMistake(original, mistake, &line);
    ASSERT_FALSE(text.empty());
    WriteBytes(std::string("DATA1/") + reader.file, text);
    std::string said;
    ReadCapturing(reader, &said);
    // Place and message are joined here, so the message has to follow the place directly. This is
    // stricter than the first test, and it makes the count below one of whole messages.
    const std::string named = std::string("DATA1/") + reader.file + " line " + std::to_string(line) + ": " + mistake.named;
    const size_t first = said.find(named);
    EXPECT_NE(first, std::string::npos) << said;
    // Searches on from one character after the first find, so a second copy of the message fails.
    // When there was no first find, npos + 1 wraps round to 0, the search runs over the whole text
    // and finds nothing again, and only the check above fails.
    EXPECT_EQ(said.find(named, first + 1), std::string::npos) << said;
    if (notSaid) { EXPECT_EQ(said.find(notSaid), std::string::npos) << said; }
  }
}

// A list's count short of its entries names each entry past it at the
// entry's own line.
TEST(UnreadLines, EntriesPastTheirListsCountAreNamedAtTheirLines) {
  ASSERT_NO_FATAL_FAILURE(demo_test::RequireSourceRoot());
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(demo_test::CopyDataSetFiles());
  const std::string original = demo_test::ReadBytes(demo_test::DataSetDir() / "objdefs.dat");
  int line = 0;
  // The count is written over, so the entries keep their line numbers. The mistake's text to look
  // for is left out, since only the changed file and the line of the count are wanted.
  const std::string text = WithMistake(original, {"", "LLIST:", "LLIST: 2", true}, &line);
  ASSERT_FALSE(text.empty());
  WriteBytes("DATA1/objdefs.dat", text);
  int third = 0;
  // Called for the line number alone; the text it returns is dropped. It searches the changed
  // text, so the number is the one the loader will meet.
  WithMistake(text, {"", "L: 3 ", "", true}, &third);
  // Also catches a missing entry: third would still be 0 and could not be greater than the line of
  // the count. Being greater shows that the entry comes after LLIST.
  ASSERT_GT(third, line);
  const ReaderCase reader{"objdefs.dat", [] {
                            CVPList* locations = nullptr;
                            LoadCreateDefs(&locations, 'L', 1);
                            const int read = Used(locations);
                            FreeLocationDefList(locations);
                            return read;
                          }, {}};
  std::string said;
  // Exactly the two entries the count allows are kept. The third is neither stored nor does it
  // make the loader throw the list away.
  EXPECT_EQ(ReadCapturing(reader, &said), 2);
  // The place is the line of entry 3 and not that of the count, though the count is what was
  // changed. An author is led to the entry that would be lost.
  EXPECT_NE(said.find("DATA1/objdefs.dat line " + std::to_string(third) + ": 3 is past the range of the list's IDs"),
            std::string::npos)
      << said;
}

// A script's statements keep where they were written, so that an error at
// run time names the file, the file's line and the tag beside the message;
// the loader's own errors and a line without a tag name their place too.
TEST(UnreadLines, ScriptStatementsKeepTheirPlace) {
  // Needs none of the demo's files, so there is no check for the source tree: the scripts are
  // written out in full below, which fixes their line numbers.
  TempDir dir;
  fs::create_directory("DATA1");
  WriteBytes("DATA1/script7.dat",
             "KESTRELVAN1987 DATA V1\n"
             "SCRIPT: 3\n"
             "# a comment\n"
             "10 Message \"one\"\n"
             "\n"
             "60 GOTO 65\n"
             "GOTOO 65\n"
             "70 Message \"two\"\n");
  std::string said;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  CVPIList* script = LoadNumberedScript(1, 7);
  said = testing::internal::GetCapturedStderr();
  testing::internal::GetCapturedStdout();
  // Has to stop the test, since the script is used through this pointer from here on.
  ASSERT_NE(script, nullptr);
  EXPECT_NE(said.find("DATA1/script7.dat line 7: GOTOO passed over"), std::string::npos) << said;
  // The statements 10, 60 and 70. The GOTOO line was passed over and takes up no slot, so the
  // three that are left meet the count of 3. This too must stop the test, as slots 1 and 2 are
  // read next.
  ASSERT_EQ(script->GetSize(), 3);
  EXPECT_EQ(static_cast<const CScriptLine*>(script->GetAt(1))->Place(), "DATA1/script7.dat line 6");
  // The third statement directly follows GOTO in the list but stands two lines further down in the
  // file, so a place worked out from the slot would be wrong.
  EXPECT_EQ(static_cast<const CScriptLine*>(script->GetAt(2))->Place(), "DATA1/script7.dat line 8");
  FreeScript(script);

  WriteBytes("DATA1/script8.dat", "SCRIPT: 1\n10 Message \"one\"\n20 Message \"two\"\n");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // The loader gives back no script at all, not one cut to the first statement, so there is
  // nothing to free.
  EXPECT_EQ(LoadNumberedScript(1, 8), nullptr);
  said = testing::internal::GetCapturedStderr();
  // Standard output is kept this time, because the loader prints its error there as well as on
  // standard error.
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("ERROR (SCRIPT LOADER): Too few lines (1)"), std::string::npos) << printed;
  // The two streams carry the same error, but the place is asked for only here. The 1 in brackets
  // is the count the file gave.
  EXPECT_NE(said.find("DATA1/script8.dat line 3: ERROR (SCRIPT LOADER): Too few lines (1)"), std::string::npos)
      << said;

  // A word where the count stands.
  WriteBytes("DATA1/script9.dat", "SCRIPT: nine\n10 Message \"one\"\n");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // A count that is no number leaves the loader without a size for the script, and it returns null
  // here even though a good statement follows.
  EXPECT_EQ(LoadNumberedScript(1, 9), nullptr);
  said = testing::internal::GetCapturedStderr();
  testing::internal::GetCapturedStdout();
  EXPECT_NE(said.find("DATA1/script9.dat line 1: nine is not a number"), std::string::npos) << said;
}

}  // namespace
