// The object lists of map files: every kind and keyword read, written back
// byte for byte, automatic IDs and the reader's rules.
#include "gamedata/maps/object_list_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "framework/containers/vp_list.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/container.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/treasure_ex.h"
#include "gamedata/save_files_support.h"

namespace {

// Every keyword the writer writes, in its order, as it writes them.
const char* const kCreatureSection =
    "CLIST: 8\n"
    "C: 1 5 3 4; 20 7 5\n"
    "CSTATEOFF\n"
    "ANCHOR: 2 3\n"
    "AIDIST: 4\n"
    "AIDIR: 2\n"
    "DELAY: 3\n"
    "CONDITION: 1 2 3 4\n"
    "POISON: 5\n"
    "SLEEP: 6 7\n"
    "GROUPID: 8\n"
    "TARGETGROUP: 9\n"
    "CREDIT: -10\n"
    "ATTACKTARGET: 1 0 1 0\n"
    "DEFENDER\n"
    "AGROLOS\n"
    "PEACEFUL\n"
    "NOGROUPREWARDS\n"
    "TEMPDEF\n"
    "TEMPREPDEF\n"
    "MET\n"
    "SAVESPC\n"
    "C: 2 6 -1 -1; 0 0 6\n"
    "RETREAT: 40\n"
    "END\n";
// The first END closes the inventory opened by INV, after which AMMO and NAME belong to the
// vehicle again; the second END closes the list. Tests compare this text byte for byte, so a new
// keyword must go where the writer puts it.
const char* const kVehicleSection =
    "VLIST: 4\n"
    "V: 1 3 10 11 50\n"
    "VDEFENDER: 2\n"
    "INV: 1500; 1 4 2; 2 5 1\n"
    "CHARGES: 3\n"
    "INVEX: 3 6 1\n"
    "END\n"
    "AMMO: 7\n"
    "NAME: \"Sea Wolf\"\n"
    "V: 2 3 -1 -1 0\n"
    "END\n";
// Item 1 is plain, and the others carry one attachment each: a treasure table, a vehicle and a
// container. A vehicle inside an item is named with VNAME, not NAME. The blocks of TRTAB and INV
// need their own END, while the vehicle's lines simply run on until the next item.
const char* const kItemSection =
    "ILIST: 6\n"
    "I: 1 9 2 3; 5 2\n"
    "ISTATEOFF\n"
    "IREFTYPE: KEY\n"
    "IREFID: 12\n"
    "IREFID2: 13\n"
    "SECCHECK\n"
    "USED\n"
    "LOOKSCRIPT\n"
    "IDEFENDER: 1\n"
    "BPARAM: 4\n"
    "I: 2 10 -1 -1; 1 0\n"
    "TRTAB: 2 SELECT\n"
    "E: 50 4 1 6 0\n"
    "S: 25 7 0 0 0\n"
    "END\n"
    "I: 3 11 0 0; 1 0\n"
    "V: 0 3 -1 -1 20\n"
    "VNAME: \"Skiff\"\n"
    "I: 4 12 0 0; 70000 -3\n"
    "INV: 0\n"
    "END\n"
    "END\n";

class ObjectListTest : public SaveFilesTest {
 protected:
  // Returns a list the caller must release with the function for its kind, or null if the load
  // failed. A test that wants a failure passes 0 as expected. The text always goes to
  // DATA1/map1.dat, replacing that of the previous call.
  CVPList* Load(char kind, const std::string& text, int expected = 1) {
    Write("DATA1/map1.dat", text);
    CVPList* list = nullptr;
    EXPECT_EQ(LoadObjectListDataMap(&list, kind, 1, 1), expected) << kind;
    return list;
  }
  // Loads one kind's section and writes it back alone.
  std::string RoundTrip(char kind, const std::string& text) {
    CVPList* list = Load(kind, text);
    // This has to come first: it starts the file with its header line, and SaveObjectList then
    // adds its section behind what is there.
    EXPECT_EQ(CreateOLSaveFile("out.dat"), 1);
    EXPECT_EQ(SaveObjectList("out.dat", list, kind), 1);
    Free(kind, list);
    // Only the header line is removed, 23 bytes with its line feed. The list's own first line and
    // END stay in the result, so expected texts must include them.
    return ReadBytes("out.dat").substr(std::string("KESTRELVAN1987 DATA V1\n").size());
  }
  // The list does not tell its kind here, so the caller must pass the letter it was loaded with.
  // Another letter would hand the objects to the wrong release function, and an unknown one would
  // release nothing.
  static void Free(char kind, CVPList* list) {
    if (kind == 'C') FreeCreatureList(list);
    if (kind == 'L') FreeLocationList(list);
    if (kind == 'V') FreeVehicleList(list);
    if (kind == 'I') FreeItemList(list);
  }
  // IDs count from 1 and slots from 0, so creature 2 is in slot 1. The cast is not checked at run
  // time; use this only on a creature list.
  static const CGCreature* Creature(const CVPList* list, int id) {
    return static_cast<const CGCreature*>(list->GetAt(id - 1));
  }
};

TEST_F(ObjectListTest, EveryKeywordSurvivesAReadAndWrite) {
  const std::string file = std::string("KESTRELVAN1987 DATA V1\n") + kCreatureSection + kVehicleSection + kItemSection;
  MakeDir("save/Default1");
  Write("DATA1/map1.dat", file);
  CVPList* lists[3] = {};
  const char kinds[] = {'C', 'V', 'I'};
  // Created once, before the loop: a second call between the sections would start the file anew,
  // and the final comparison needs all three behind one header.
  ASSERT_EQ(CreateOLSaveFile("save\\Default1\\map1.dat"), 1);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(LoadObjectListDataMap(&lists[i], kinds[i], 1, 1), 1) << kinds[i];
    // The sections are added in the order of kinds, which therefore has to match the order in
    // which the file text was joined above.
    EXPECT_EQ(SaveObjectListSaveMap(lists[i], kinds[i], 1, 1), 1);
  }
  EXPECT_EQ(ReadBytes("save/Default1/map1.dat"), file);
  // The sections may stand in any order: each load finds its own.
  for (int i = 0; i < 3; ++i) {
    CVPList* again = nullptr;
    EXPECT_EQ(LoadObjectListSaveMap(&again, kinds[i], 1, 1), SavedListLoad::kLoaded);
    Free(kinds[i], again);
    Free(kinds[i], lists[i]);
  }
}

TEST_F(ObjectListTest, FieldsOfTheRichObjects) {
  CVPList* creatures = Load('C', kCreatureSection);
  ASSERT_NE(creatures, nullptr);
  const CGCreature* c = Creature(creatures, 1);
  ASSERT_NE(c, nullptr);
  // The object line gives ID, definition and position before the semicolon, then hit points, NPC
  // and AI mode. The state of 1 comes from the CSTATEOFF line.
  EXPECT_EQ(c->head.state, 1);
  EXPECT_EQ(c->defID, 5);
  EXPECT_EQ(c->hp, 20);
  EXPECT_EQ(c->npcID, 7);
  EXPECT_EQ(c->aiMode, 5);
  EXPECT_EQ(c->credit, -10);
  // Two of the four columns are 1, yet three bits are set (1 + 2 + 8 = 11), so the field is not a
  // plain copy of the columns.
  EXPECT_EQ(c->attackTargets, 1 | 2 | 8);
  // Compared as a whole, so the remaining flag words must not leak into this field; PEACEFUL, for
  // one, is kept in flags2.
  EXPECT_EQ(c->flags1, kCreatureFlagDefender | kCreatureFlagAgroLOS);
  EXPECT_EQ(Creature(creatures, 2)->head.x, -1);
  FreeCreatureList(creatures);

  CVPList* items = Load('I', kItemSection);
  ASSERT_NE(items, nullptr);
  const auto* item4 = static_cast<const CGItem*>(items->GetAt(3));
  EXPECT_EQ(item4->quantity, 70000);  // whole, as it was written
  EXPECT_EQ(item4->charges, -3);
  // INV: 0 followed at once by END still makes a container, so an empty one survives and is not
  // mistaken for an item without any.
  ASSERT_NE(item4->GetContainer(), nullptr);
  const auto* item3 = static_cast<const CGItem*>(items->GetAt(2));
  ASSERT_NE(item3->GetVehicle(), nullptr);
  EXPECT_STREQ(item3->GetVehicle()->name, "Skiff");
  const auto* item2 = static_cast<const CGItem*>(items->GetAt(1));
  ASSERT_NE(item2->GetTreasureTable(), nullptr);
  EXPECT_EQ(item2->GetTreasureTable()->type, kTreasureTableSelect);
  FreeItemList(items);
}

// A number past its field is held at the field's edge, on the object lines
// and the keyword lines alike; nothing wraps into a small or opposite value.
// Each number enters its field as the line reads it ("%hu" or "%hd"): a
// value that fits the field as signed or unsigned keeps its bits (65535 is a
// coordinate of -1, -1 a byte of 255), a byte keeps the low byte of what was
// read, and a value that fits neither is held at the field's edge.
TEST_F(ObjectListTest, NumbersEnterTheirFieldAsTheLineReadsThem) {
  // Creature 1 gets numbers beyond its fields, while creature 2 gets 65535 three times, to show
  // that the same number is a valid -1 as a coordinate but too large as an amount of hit points.
  CVPList* creatures = Load('C',
                            "CLIST: 2\nC: 1 5 70000 -40000; 99999 -1 5\nANCHOR: 40000 -99999999999\nSLEEP: 300 -1\n"
                            "POISON: 256\nCONDITION: -1 255 256 1\nC: 2 5 65535 65535; 65535 7 5\n");
  ASSERT_NE(creatures, nullptr);
  const CGCreature* c = Creature(creatures, 1);
  ASSERT_NE(c, nullptr);
  // 70000 fits 16 bits neither signed nor unsigned, so it is held at the edge. The anchor's 40000
  // does fit unsigned, so its bits are kept and read as 40000 - 65536 = -25536.
  EXPECT_EQ(c->head.x, 32767);
  EXPECT_EQ(c->head.y, -32768);
  EXPECT_EQ(c->hp, 32767);
  EXPECT_EQ(c->npcID, 65535);
  EXPECT_EQ(c->anchorX, -25536);
  EXPECT_EQ(c->anchorY, -32768);
  EXPECT_EQ(c->sleep[0], 255);  // amounts: held to their bytes
  EXPECT_EQ(c->sleep[1], 0);
  EXPECT_EQ(c->poison, 255);
  // CONDITION fills arms, legs, poisoned and asleep in this order. Its -1 is held at 0, and the
  // third value keeps 256 whole, so that field is wider than the byte POISON fills.
  EXPECT_EQ(c->armsParalysed, 0);
  EXPECT_EQ(c->legsParalysed, 255);
  EXPECT_EQ(c->poisoned, 256);
  EXPECT_EQ(c->asleep, 1);
  c = Creature(creatures, 2);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->head.x, -1);  // "not placed", as the writer wrote it
  EXPECT_EQ(c->head.y, -1);
  EXPECT_EQ(c->hp, 32767);  // an amount: held, never -1
  FreeCreatureList(creatures);

  CVPList* items = Load('I', "ILIST: 2\nI: 1 9 70000 -70000; 99999999999 70000\nI: 2 9 -1 -1; -99999999999 -40000\n");
  ASSERT_NE(items, nullptr);
  const auto* item = static_cast<const CGItem*>(items->GetAt(0));
  EXPECT_EQ(item->x, 32767);
  EXPECT_EQ(item->y, -32768);
  // The quantity has 32 bits and the charges 16, so 99999999999 and 70000 on the same line stop at
  // different edges.
  EXPECT_EQ(item->quantity, INT32_MAX);
  EXPECT_EQ(item->charges, 32767);
  item = static_cast<const CGItem*>(items->GetAt(1));
  EXPECT_EQ(item->x, -1);
  EXPECT_EQ(item->quantity, INT32_MIN);
  EXPECT_EQ(item->charges, -32768);
  FreeItemList(items);

  CVPList* locations = Load('L',
                            "LLIST: 3\nL: 1 2 40000 -40000; \"<NULL>\" 70000 40000 -40000 300\n"
                            "L: 2 2 5 5; \"<NULL>\" 3 65535 -1 -1\nL: 3 2 5 6; \"<NULL>\" 0 0 0 0\nOBJLINK: 4 9 -1\n");
  ASSERT_NE(locations, nullptr);
  const auto* location = static_cast<const CGLocation*>(locations->GetAt(0));
  ASSERT_NE(location, nullptr);
  EXPECT_EQ(location->head.x, -25536);
  EXPECT_EQ(location->head.y, -32768);
  EXPECT_EQ(location->linkMap, 65535);
  EXPECT_EQ(location->linkX, -25536);
  EXPECT_EQ(location->linkY, -32768);
  // The facing is a byte that keeps the low part of what was read: 300 - 256 = 44. In the same way
  // -1 becomes 255, which stands for keeping the party's facing.
  EXPECT_EQ(location->linkFacing, 44);
  // A link written -1 keeps the party's own position and facing.
  location = static_cast<const CGLocation*>(locations->GetAt(1));
  ASSERT_NE(location, nullptr);
  EXPECT_EQ(location->linkX, -1);
  EXPECT_EQ(location->linkY, -1);
  EXPECT_EQ(location->linkFacing, 255);
  location = static_cast<const CGLocation*>(locations->GetAt(2));
  ASSERT_NE(location, nullptr);
  EXPECT_EQ(location->linkMap, 4);
  EXPECT_EQ(location->linkObject, 9);
  EXPECT_EQ(location->linkFacing, 255);
  FreeLocationList(locations);

  // Past 64 bits each number still reads whole and is held; the line's own
  // shape ("; " after the fourth number, the quoted name) is kept as before.
  constexpr const char* kHuge = "99999999999999999999999";
  creatures = Load('C', std::string("CLIST: 2\nC: 1 5 0 0; ") + kHuge + " -" + kHuge + " 5\nC: 2 5 1 1 ; 9 9\n");
  ASSERT_NE(creatures, nullptr);
  c = Creature(creatures, 1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->hp, 32767);
  // A number far below zero is held at the unsigned field's lower edge, 0, whereas the plain -1
  // further up kept its bits and became 65535.
  EXPECT_EQ(c->npcID, 0);
  const CGCreature* unread = Creature(creatures, 2);  // a blank before ";" ends the line
  ASSERT_NE(unread, nullptr);
  EXPECT_EQ(unread->npcID, 0);
  FreeCreatureList(creatures);

  items = Load('I', std::string("ILIST: 2\nI: 1 9 0 0; -") + kHuge + "\nI: 2 9 0 0 ; 7\n");
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(static_cast<const CGItem*>(items->GetAt(0))->quantity, INT32_MIN);
  EXPECT_EQ(static_cast<const CGItem*>(items->GetAt(1))->quantity, 1);  // not read: the default
  FreeItemList(items);

  locations = Load('L', std::string("LLIST: 3\nL: 1 2 0 0; \"Inn\" ") + kHuge + " 1 2 -" + kHuge +
                            "\nL: 2 2 0 0; \"Open 5 6\nL: 3 2 0 0\nOBJLINK: " + kHuge + " 70000 -1\n");
  ASSERT_NE(locations, nullptr);
  location = static_cast<const CGLocation*>(locations->GetAt(0));
  ASSERT_NE(location, nullptr);
  EXPECT_STREQ(location->name, "Inn");
  EXPECT_EQ(location->linkMap, 65535);
  EXPECT_EQ(location->linkFacing, 0);
  location = static_cast<const CGLocation*>(locations->GetAt(1));  // no closing quote: no link read
  ASSERT_NE(location, nullptr);
  // Without a closing quote the name runs to the end of the line and takes the numbers with it,
  // which leaves the link at its defaults, map 0 and facing 255.
  EXPECT_STREQ(location->name, "Open 5 6");
  EXPECT_EQ(location->linkMap, 0);
  EXPECT_EQ(location->linkFacing, 255);
  location = static_cast<const CGLocation*>(locations->GetAt(2));
  ASSERT_NE(location, nullptr);
  EXPECT_EQ(location->linkMap, 65535);
  EXPECT_EQ(location->linkObject, 65535);
  EXPECT_EQ(location->linkFacing, 255);  // -1: keep the facing
  FreeLocationList(locations);

  testing::internal::CaptureStdout();
  // The capacity is held at the largest signed 64-bit number and then refused, so the message
  // shows that number and not the one in the file. No list comes back, so there is nothing to
  // free.
  EXPECT_EQ(Load('I', std::string("ILIST: ") + kHuge + "\nI: 1 9 0 0\n", 0), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("9223372036854775807"), std::string::npos);
}

// A vehicle's name comes back whole whatever it holds; a quote in it is
// written escaped, and a name written before the escape reads as it did.
TEST_F(ObjectListTest, VehicleNamesSurviveAWriteAndRead) {
  struct Case {
    const char* name;
    const char* written;
  };
  // Only quotes are escaped; a backslash is never doubled. So a name that ends in a backslash is
  // written with backslash and quote at the end of the line, and the reader must take that last
  // quote as the closing one. In the last case the name's own backslash stands before the one
  // added for the quote, and just the second is dropped on reading.
  const Case cases[] = {
      {"Sea Wolf", "NAME: \"Sea Wolf\""},
      {"Evil\" INV: 5", "NAME: \"Evil\\\" INV: 5\""},
      {"\"", "NAME: \"\\\"\""},
      {"back\\", "NAME: \"back\\\""},
      {"a\\\"b", "NAME: \"a\\\\\"b\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CVPList* list = Load('V', "VLIST: 2\nV: 1 3 10 11 50\nEND\n");
    ASSERT_NE(list, nullptr);
    auto* vehicle = static_cast<CGVehicle*>(list->GetAt(0));
    ASSERT_NE(vehicle, nullptr);
    // The name is set in memory and not through the file text, so the writer is tested with the
    // exact characters before the reader sees its escapes.
    ASSERT_EQ(UpdateAllocString(&vehicle->name, c.name), 1);
    ASSERT_EQ(CreateOLSaveFile("out.dat"), 1);
    ASSERT_EQ(SaveObjectList("out.dat", list, 'V'), 1);
    FreeVehicleList(list);
    const std::string written = ReadBytes("out.dat");
    // The line feed in the search makes sure that nothing follows the closing quote.
    EXPECT_NE(written.find(std::string(c.written) + "\n"), std::string::npos) << written;
    CVPList* again = nullptr;
    ASSERT_EQ(LoadObjectList(&again, 'V', "out.dat"), 1);
    const auto* back = static_cast<const CGVehicle*>(again->GetAt(0));
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->name, c.name);
    EXPECT_EQ(back->hp, 50);
    FreeVehicleList(again);
  }
}

TEST_F(ObjectListTest, LocationsAreReadWithEveryKeyword) {
  CVPList* list = Load('L',
                       "# the data set's locations\n"
                       "LLIST:\n"
                       "/*\nL: 9 9 9 9; \"hidden\"\n*/\n"
                       "L: 1 2 3 4; \"Inn\" 5 6 7 8\n"
                       "LTYPE: EXIT\nENTER\nEXIT\nPOSTYPE: OFFSET\nDIRTYPE: MAP\nLMESSAGE: \"Welcome in\"\n"
                       "CSHIFT: 3\nDOTRIGGERS\nDOAUTOSAVE\nSCRIPT: 9\nCHECKTRIGGERS\nVERIFYNM\nLSTATEOFF\nUNKNOWN: 5\n"
                       "L: 0 2 0 0; \"<NULL>\" 1 2 3\n"
                       "OBJLINK: 4 5\n"
                       "END\n");
  ASSERT_NE(list, nullptr);
  // LLIST without a number gives a capacity of 64. Location 9 stands inside a block comment and
  // must not appear, which the count of 2 at the end confirms.
  EXPECT_EQ(list->GetSize(), 64);
  const auto* inn = static_cast<const CGLocation*>(list->GetAt(0));
  ASSERT_NE(inn, nullptr);
  EXPECT_STREQ(inn->name, "Inn");
  EXPECT_EQ(inn->linkMap, 5);
  EXPECT_EQ(inn->linkX, 6);
  EXPECT_EQ(inn->linkY, 7);
  EXPECT_EQ(inn->linkFacing, 8);
  EXPECT_EQ(inn->linkType, 3);
  // The bits come from bare keywords and add up on one field. DOTRIGGERS and DOAUTOSAVE are bare
  // as well but have fields of their own.
  EXPECT_EQ(inn->flags, 1 | 2 | 4 | 8);
  // The words OFFSET and MAP are stored as numbers, as EXIT is for the link type.
  EXPECT_EQ(inn->posType, 2);
  EXPECT_EQ(inn->dirType, 4);
  EXPECT_STREQ(inn->message, "Welcome in");
  EXPECT_EQ(inn->screenShift, 3);
  EXPECT_EQ(inn->doTriggers, 1);
  EXPECT_EQ(inn->doAutosave, 1);
  EXPECT_EQ(inn->script, 9);
  EXPECT_EQ(inn->head.state, 1);
  const auto* second = static_cast<const CGLocation*>(list->GetAt(1));
  ASSERT_NE(second, nullptr);
  // The text <NULL> in quotes means no name at all, so the pointer is null and does not point to
  // that text.
  EXPECT_EQ(second->name, nullptr);
  EXPECT_EQ(second->linkType, 6);
  // OBJLINK replaces map 1 of the location's own line with 4. Neither line gives a facing, so it
  // stays at 255.
  EXPECT_EQ(second->linkMap, 4);
  EXPECT_EQ(second->linkObject, 5);
  EXPECT_EQ(second->linkFacing, 255);
  EXPECT_EQ(list->CountUsed(), 2);
  FreeLocationList(list);
}

TEST_F(ObjectListTest, AutomaticIDs) {
  CVPList* list = Load('I',
                       "ILIST: 30\n"
                       "I: 0 1 0 0\nI: 0 1 0 0\nI: 10 1 0 0\nI: 0 1 0 0\nI: 4 1 0 0\nI: 0 1 0 0\n"
                       "AUTOID: 20\nI: 0 1 0 0\n");
  ASSERT_NE(list, nullptr);
  // The expected IDs, in file order. The counter starts at 1 and gives 1 and 2; the explicit 10
  // moves it to 11; the explicit 4 does not pull it back, so 12 follows; AUTOID then sets it to
  // 20.
  for (int id : {1, 2, 10, 11, 4, 12, 20}) {
    const auto* item = static_cast<const CGItem*>(list->GetAt(id - 1));
    ASSERT_NE(item, nullptr) << id;
    EXPECT_EQ(item->id, id);
    EXPECT_EQ(item->quantity, 1);  // not given
  }
  EXPECT_EQ(list->CountUsed(), 7);
  FreeItemList(list);

  // IDs are 16-bit: a counter set past them gives only refused IDs.
  testing::internal::CaptureStdout();
  // The huge AUTOID is held at 65536 and stays there, so two items are refused with the same
  // number. AUTOID: -4 gives 0, which is no valid ID either. The explicit 2147483647 is refused
  // but still pushes the counter back to 65536 for the last item.
  list = Load('I', "ILIST: 10\nAUTOID: 99999999999\nI: 0 1 0 0\nI: 0 1 0 0\nAUTOID: -4\nI: 0 1 0 0\n"
                   "I: 2147483647 1 0 0\nI: 0 1 0 0\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR (LoadObjectList): Could not load item 65536\n"
            "ERROR (LoadObjectList): Could not load item 65536\n"
            "ERROR (LoadObjectList): Could not load item 0\n"
            "ERROR (LoadObjectList): Could not load item 2147483647\n"
            "ERROR (LoadObjectList): Could not load item 65536\n");
  ASSERT_NE(list, nullptr);
  // Refused objects do not fail the load: the list comes back empty and must still be freed.
  EXPECT_EQ(list->CountUsed(), 0);
  FreeItemList(list);

  // NEXT: 0 links to the counter's ID; the next location takes it and starts off.
  list = Load('L', "LLIST: 10\nL: 4 1 0 0\nNEXT: 0\nL: 0 1 0 0\n");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(static_cast<const CGLocation*>(list->GetAt(3))->next, 5);
  const auto* linked = static_cast<const CGLocation*>(list->GetAt(4));
  ASSERT_NE(linked, nullptr);
  EXPECT_EQ(linked->head.state, 1);
  FreeLocationList(list);
}

TEST_F(ObjectListTest, WrittenFormsOfReadOnlyAndConditionalKeywords) {
  // In mode 3 the writer gives an ANCHOR line even when none was read, and drops RETREAT; in mode
  // 6 it is the other way round. AGRO and ATTACKSALL are only read: they come back as AIDIST and
  // ATTACKTARGET.
  EXPECT_EQ(RoundTrip('C',
                      "CLIST: 3\n"
                      "C: 1 2 0 0; 5 0 3\nAGRO: 5\nATTACKSALL: 1\nRETREAT: 9\nSLEEP: 4 4\n"
                      "C: 2 2 0 0; 5 0 6\nRETREAT: 9\nANCHOR: 1 1\n"),
            "CLIST: 3\n"
            "C: 1 2 0 0; 5 0 3\nANCHOR: -1 -1\nAIDIST: 5\nATTACKTARGET: 0 1 0 0\n"
            "C: 2 2 0 0; 5 0 6\nRETREAT: 9\n"
            "END\n");
  // Missing charges are written as 0. ITREASURE is only read too, its 8 coming back as IREFID, and
  // the later IREFTYPE decides the type. That type stays a number here, while the KEY of the item
  // section is written as a word.
  EXPECT_EQ(RoundTrip('I', "ILIST: 2\nI: 1 2 0 0; 3\nITREASURE: 8\nIREFTYPE: 7\n"),
            "ILIST: 2\nI: 1 2 0 0; 3 0\nIREFTYPE: 7\nIREFID: 8\nEND\n");
}

TEST_F(ObjectListTest, TheDefaultCreature) {
  // Between DEFAULT: ON and the first creature the keywords fill a template that later creatures
  // start from. Creature 2 shows that its own AIDIST: 7 overrides the template's 3. After DEFAULT:
  // DEL creature 3 starts from zero again. Without the template, PEACEFUL before any creature
  // would fail the load.
  CVPList* list = Load('C',
                       "CLIST: 5\n"
                       "DEFAULT: ON\nPEACEFUL\nAIDIST: 3\n"
                       "C: 1 4 1 1\n"
                       "C: 2 4 1 1; 9 0 HOSTILE\nAIDIST: 7\n"
                       "DEFAULT: DEL\nMET\n"
                       "C: 3 4 1 1\n");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Creature(list, 1)->flags2, kCreaturePeaceful);
  EXPECT_EQ(Creature(list, 1)->aiDist, 3);
  EXPECT_EQ(Creature(list, 2)->aiDist, 7);
  EXPECT_EQ(Creature(list, 2)->aiMode, 3);
  EXPECT_EQ(Creature(list, 2)->hp, 9);
  EXPECT_EQ(Creature(list, 3)->flags2, 0);
  EXPECT_EQ(Creature(list, 3)->aiDist, 0);
  FreeCreatureList(list);
}

TEST_F(ObjectListTest, ReaderRulesAndFailures) {
  testing::internal::CaptureStdout();
  // An ID beyond the capacity is reported and left out; the rest loads.
  CVPList* list = Load('C', "CLIST: 2\nC: 5 1 0 0\nPEACEFUL\nC: 2 1 0 0\n");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->CountUsed(), 1);
  // The PEACEFUL after the refused creature 5 must be lost with it and not land on creature 2.
  EXPECT_EQ(Creature(list, 2)->flags2, 0);
  FreeCreatureList(list);
  // A reference already in use keeps its type.
  list = Load('I', "ILIST: 2\nI: 1 2 0 0\nCONKEY: 3\nTRAP: 7\n");
  ASSERT_NE(list, nullptr);
  // CONKEY claims the reference with type 2 and the value 3. The TRAP after it is reported and
  // skipped, so both values stay and the load still succeeds.
  EXPECT_EQ(static_cast<const CGItem*>(list->GetAt(0))->refType, 2);
  EXPECT_EQ(static_cast<const CGItem*>(list->GetAt(0))->refID2, 3);
  FreeItemList(list);
  // Keywords before the first object: some are ignored, others fail the load.
  list = Load('I', "ILIST: 2\nIREFID: 3\nISTATEOFF\nI: 1 2 0 0\n");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(static_cast<const CGItem*>(list->GetAt(0))->refID, 0);
  FreeItemList(list);
  list = Load('L', "LLIST: 2\nLTYPE: EXIT\nL: 1 2 0 0\n");
  FreeLocationList(list);
  std::string shown = testing::internal::GetCapturedStdout();
  EXPECT_NE(shown.find("ERROR (LoadObjectList): Could not load creature 5\n"), std::string::npos);
  EXPECT_NE(shown.find("ERROR (LoadObjectList/TRAP): Reference field in use (KEY)\n"), std::string::npos);

  testing::internal::CaptureStdout();
  struct Failing {
    char kind;
    const char* text;
  };
  // In order: three keywords before any object, a creature without a type, a vehicle name on an
  // item that has no vehicle, a second attachment (TRTAB after INV), a vehicle without a type, and
  // a file that lacks the wanted section.
  const Failing failing[] = {
      {'I', "ILIST: 2\nSECCHECK\nI: 1 2 0 0\n"},
      {'C', "CLIST: 2\nPEACEFUL\n"},
      {'V', "VLIST: 2\nAMMO: 3\n"},
      {'C', "CLIST: 2\nC: 1 0 0 0\n"},
      {'I', "ILIST: 2\nI: 1 2 0 0\nVNAME: \"x\"\n"},
      {'I', "ILIST: 2\nI: 1 2 0 0\nINV: 3\nEND\nTRTAB: 1\nE: 1 1 0 0 0\nEND\n"},
      {'V', "VLIST: 2\nV: 1 0 0 0 0\n"},
      {'C', "ILIST: 2\n"},
  };
  // The pointer starts at a known list and not at null, so the check proves that a failed load
  // never writes to it; a null start could not tell that from a reset.
  CVPList sentinel;
  for (const Failing& f : failing) {
    CVPList* untouched = &sentinel;
    Write("DATA1/map1.dat", f.text);
    EXPECT_EQ(LoadObjectListDataMap(&untouched, f.kind, 1, 1), 0) << f.text;
    EXPECT_EQ(untouched, &sentinel);
  }
  shown = testing::internal::GetCapturedStdout();
  EXPECT_NE(shown.find("ERROR: Must define type ID"), std::string::npos);
  EXPECT_NE(shown.find("ERROR (LoadObjectList): Object reference already in use"), std::string::npos);
}

TEST_F(ObjectListTest, NamedListsMayNotLeaveTheDataSet) {
  testing::internal::CaptureStdout();
  CVPList* list = nullptr;
  EXPECT_EQ(LoadObjectListDataNamed(&list, 'C', 1, "..\\..\\secret"), 0);
  EXPECT_EQ(LoadObjectListDataNamed(&list, 'C', 1, "C:\\x"), 0);
  EXPECT_EQ(list, nullptr);
  // The message is checked as well, since the return value alone does not say that the name itself
  // was the reason.
  EXPECT_NE(testing::internal::GetCapturedStdout().find("ERROR (LoadObjectListDataNamed): Invalid map data name: "),
            std::string::npos);
}

TEST_F(ObjectListTest, ListLineAndSaving) {
  CVPList* list = Load('C', "CLIST:\n");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetSize(), 64);
  EXPECT_EQ(list->CountUsed(), 0);
  // The capacity is written, not the number of objects.
  ASSERT_EQ(CreateOLSaveFile("out.dat"), 1);
  EXPECT_EQ(SaveObjectList("out.dat", list, 'C'), 1);
  // A null list counts as success and adds nothing, which is why the file below holds the creature
  // section alone.
  EXPECT_EQ(SaveObjectList("out.dat", nullptr, 'V'), 1);
  EXPECT_EQ(ReadBytes("out.dat"), "KESTRELVAN1987 DATA V1\nCLIST: 64\nEND\n");
  FreeCreatureList(list);
  EXPECT_EQ(Load('C', "ILIST: 3\n", 0), nullptr);
  MakeDir("save/Buffer2");
  // The buffer file needs its header before a list is added, and its directory must exist already.
  // The first number picks the directory, Buffer2, and the second the map.
  ASSERT_EQ(CreateOLSaveFileBuffer(2, 5), 1);
  list = Load('I', "ILIST: 3\nI: 2 8 1 1; 4 0\nEND\n");
  EXPECT_EQ(SaveObjectListBufferMap(list, 'I', 2, 5), 1);
  FreeItemList(list);
  list = nullptr;
  ASSERT_EQ(LoadObjectListBufferMap(&list, 'I', 2, 5), SavedListLoad::kLoaded);
  EXPECT_EQ(list->CountUsed(), 1);
  FreeItemList(list);
  testing::internal::CaptureStdout();
  // The same unusable path is tried twice. Without a list it is never opened; with one the save
  // returns 0. The exact match of the output below proves that only the second call printed
  // something.
  EXPECT_EQ(SaveObjectList("no/dir/x.dat", nullptr, 'I'), 1);  // no list: nothing to write
  list = Load('I', "ILIST: 1\n");
  EXPECT_EQ(SaveObjectList("no/dir/x.dat", list, 'I'), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR (SaveObjectList): Could not open file: no/dir/x.dat: No such file or directory\n");
  FreeItemList(list);
}

// Only a save file that is absent lets the caller take its next source (the
// scenario's list); one that is there and cannot give the list fails.
TEST_F(ObjectListTest, ASavedListIsLoadedAbsentOrFailed) {
  struct Case {
    const char* name;
    const char* text;  // null: no file
    SavedListLoad result;
  };
  const Case cases[] = {
      {"no file", nullptr, SavedListLoad::kAbsent},
      {"the kind's list", "KESTRELVAN1987 DATA V1\nILIST: 3\nI: 2 8 1 1; 4 0\nEND\n", SavedListLoad::kLoaded},
      {"another kind's list only", "KESTRELVAN1987 DATA V1\nCLIST: 3\nEND\n", SavedListLoad::kFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's file, so that a case without text really finds none. Removing a
    // file that does not exist is no error for the library.
    std::filesystem::remove("saved.dat");
    if (c.text) Write("saved.dat", c.text);
    CVPList* list = nullptr;
    testing::internal::CaptureStdout();
    EXPECT_EQ(LoadSavedObjectList(&list, 'I', "saved.dat"), c.result);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(list != nullptr, c.result == SavedListLoad::kLoaded);
    // Ties the message to the failure in both directions: an absent file must stay silent, because
    // the caller then goes on to its next source.
    EXPECT_EQ(printed.find("ERROR") != std::string::npos, c.result == SavedListLoad::kFailed) << printed;
    // The list is still null after the absent and the failed case, so the release function has to
    // accept null.
    FreeItemList(list);
  }
}

}  // namespace
