// stores.dat: every keyword into its member, the lines passed over, the
// failures that leave a game without stores, bounded texts, and a written
// list read back to the same list.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/containers/vp_list.h"
#include "framework/containers/vpt_list.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/records_support.h"
#include "gamedata/stores/stores.h"
#include "support/temp_dir.h"

namespace {

// Makes a null text comparable as a string, so a missing text can be told from an empty one.
std::string Text(const char* text) { return text ? text : "<none>"; }

// Releases a loaded list, with its stores, through FreeStoreDefs when the test's handle goes away.
struct StoresFree {
  void operator()(CVPTList* list) const { FreeStoreDefs(list); }
};
using Stores = std::unique_ptr<CVPTList, StoresFree>;

// Reads the bytes as stores.dat; the list, or none when the load failed.
Stores Load(const std::string& bytes, std::string* printed = nullptr) {
  // The path is relative, and each test creates its TempDir before it calls Load.
  WriteBytes("stores.dat", bytes);
  CVPTList* list = nullptr;
  std::string out = CaptureOutput([&] {
    // On failure the list must still be null, so the handle returned below is empty and nothing is
    // left to free.
    if (!LoadStoreDefsFile(&list, "stores.dat")) {
      EXPECT_EQ(list, nullptr);
    }
  });
  if (printed) *printed = out;
  return Stores(list);
}

// The list holds both kinds of store as untyped pointers, so the cast is made only after the type
// stored with the slot matches. An empty handle or a store of the other kind gives null, which
// lets a test ask for either kind at any ID it uses.
const CGStore* StoreAt(const Stores& list, int id) {
  return list && list->GetTypeAt(id) == kStoreOrdinary ? static_cast<const CGStore*>(list->GetAt(id)) : nullptr;
}
// The same check for the repair kind; asking both helpers about one ID tells which kind stands
// there.
const CGRepStore* RepairAt(const Stores& list, int id) {
  return list && list->GetTypeAt(id) == kStoreRepair ? static_cast<const CGRepStore*>(list->GetAt(id)) : nullptr;
}

// A store header opens a store, and the lines below it apply to that store until the next header.
// USEPRICEMOD: is understood by both kinds, whereas PRICEMOD: belongs to repair stores and E: to
// ordinary ones. ID 2 is left without a store on purpose. The goods' kind is written once as a
// word and once as a number.
const char kFullFile[] =
    "KESTRELVAN1987 DATA V1\n"
    "# a comment\n"
    "LIST: 3\n"
    "DEF-USECREDIT: 1\n"
    "STORE: 1 4 1.5\n"
    "E: ITEM 3 5 1 \"Torch\" \"Here.\"\n"
    "E: 2 0 7 20 \"Rest\" \"<NULL>\"\n"
    "USEPRICEMOD: 0\n"
    "PROMPT: 0 1\n"
    "MPROMPT: \"Pick:\"\n"
    "VPROMPT: \"%s for %d (%d)? \"\n"
    "EMESSAGE: \"Bye\"\n"
    "YMESSAGE: \"Sold!\"\n"
    "NMESSAGE: \"Pity.\"\n"
    "LHEADER: \"Wares:\"\n"
    "CLASS: 2 \"Fighters only.\"\n"
    "RACE: 3\n"
    "SELL: 50\n"
    "SELLHEADER: \"We buy:\"\n"
    "PRICEMOD: 9\n"  // a repair store's word: passed over here
    "REPSTORE: 3 4\n"
    "USEPRICEMOD: 1\n"
    "PRICEMOD: 0.75\n"
    "TYPES: 2 5 9\n"
    "MAXP: 80\n"
    "MINP: 20\n"
    "HEADERM: \"Boats:\"\n"
    "PROMPTM: \"Which one? \"\n"
    "VERIFYM: \"%d gold? \"\n"
    "YESM: \"Mended\"\n"
    "NOM: \"No\"\n"
    "NONEM: \"Nothing\"\n"
    "INVALIDM: \"Bad\"\n"
    "NODAMAGEM: \"Fine\"\n"
    "PARTIALM: \"Some for %d? \"\n"
    "E: ITEM 1 1 1 \"x\" \"y\"\n";  // an ordinary store's word: passed over here

// Values in the file differ from the defaults where possible, so a keyword that fails to reach its
// member shows up.
TEST(StoresFile, EveryKeywordReachesItsMember) {
  TempDir dir;
  std::string printed;
  Stores list = Load(kFullFile, &printed);
  ASSERT_TRUE(list);
  // Lines that belong to the other kind of store are passed over without a message.
  EXPECT_EQ(printed, "");
  ASSERT_EQ(list->GetSize(), 3);
  // LIST: 3 makes room for IDs 1 to 3, and an ID that no header names stays null.
  EXPECT_EQ(list->GetAt(2), nullptr);

  const CGStore* store = StoreAt(list, 1);
  ASSERT_NE(store, nullptr);
  // The capacity comes from the header, while the count follows the E: lines read, here 2 of 4.
  EXPECT_EQ(store->capacity, 4);
  ASSERT_EQ(store->count, 2);
  EXPECT_FLOAT_EQ(store->pricing.priceModifier, 1.5f);
  EXPECT_EQ(store->pricing.usePriceFactor, 0);
  EXPECT_EQ(store->useCredit, 1);  // from DEF-USECREDIT
  // PROMPT: 0 1 sets the menu and then the verify flag; its third value is absent.
  EXPECT_EQ(store->menu, 0);
  EXPECT_EQ(store->verify, 1);
  EXPECT_EQ(store->quantity, 0);  // not given: stays
  // Entries are numbered from 1, not from 0.
  const CGStoreEntry* torch = store->GetEntry(1);
  ASSERT_NE(torch, nullptr);
  EXPECT_EQ(torch->kind, 1);
  EXPECT_EQ(torch->id, 3);
  EXPECT_EQ(torch->price, 5);
  EXPECT_EQ(torch->amount, 1);
  EXPECT_EQ(Text(torch->name), "Torch");
  EXPECT_EQ(Text(torch->message), "Here.");
  const CGStoreEntry* rest = store->GetEntry(2);
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(rest->kind, 2);  // XHP as its number
  EXPECT_EQ(rest->amount, 20);
  // The quoted word <NULL> in the file stands for no text at all.
  EXPECT_EQ(Text(rest->message), "<none>");
  EXPECT_EQ(Text(store->menuPrompt), "Pick:");
  EXPECT_EQ(Text(store->verifyPrompt), "%s for %d (%d)? ");
  EXPECT_EQ(Text(store->exitMessage), "Bye");
  EXPECT_EQ(Text(store->boughtMessage), "Sold!");
  EXPECT_EQ(Text(store->declinedMessage), "Pity.");
  EXPECT_EQ(Text(store->listHeader), "Wares:");
  EXPECT_EQ(store->classLimit, 2);
  EXPECT_EQ(Text(store->classRefusal), "Fighters only.");
  EXPECT_EQ(store->raceLimit, 3);
  // RACE: was given without a text, so the limit is set but there is no refusal message.
  EXPECT_EQ(Text(store->raceRefusal), "<none>");
  EXPECT_EQ(store->sellPercent, 50);
  EXPECT_EQ(Text(store->sellHeader), "We buy:");

  const CGRepStore* repair = RepairAt(list, 3);
  ASSERT_NE(repair, nullptr);
  EXPECT_EQ(repair->pricePerHP, 4);
  EXPECT_EQ(repair->pricing.usePriceFactor, 1);
  EXPECT_FLOAT_EQ(repair->pricing.priceModifier, 0.75f);
  ASSERT_NE(repair->types, nullptr);
  // The first number of TYPES: 2 5 9 is the count, so the list holds 5 and 9.
  EXPECT_EQ(repair->types->GetCount(), 2);
  EXPECT_EQ(repair->types->Contains(9), 1);
  EXPECT_EQ(repair->maxPercent, 80);
  EXPECT_EQ(repair->minPercent, 20);
  EXPECT_EQ(Text(repair->headerMessage), "Boats:");
  EXPECT_EQ(Text(repair->choicePrompt), "Which one? ");
  EXPECT_EQ(Text(repair->costPrompt), "%d gold? ");
  EXPECT_EQ(Text(repair->doneMessage), "Mended");
  EXPECT_EQ(Text(repair->noMessage), "No");
  EXPECT_EQ(Text(repair->nothingMessage), "Nothing");
  EXPECT_EQ(Text(repair->invalidMessage), "Bad");
  EXPECT_EQ(Text(repair->undamagedMessage), "Fine");
  EXPECT_EQ(Text(repair->partialPrompt), "Some for %d? ");
}

// A capacity of 0 and a repair price of 0 are accepted. Without a DEF-USECREDIT: line credit is
// off, and without TYPES: the pointer is null rather than an empty list, so code that reads types
// has to allow for null.
TEST(StoresFile, DefaultsOfAStoreWithoutLines) {
  TempDir dir;
  Stores list = Load("LIST: 2\nSTORE: 2 0\nREPSTORE: 1 0\n");
  const CGStore* store = StoreAt(list, 2);
  ASSERT_NE(store, nullptr);
  EXPECT_FLOAT_EQ(store->pricing.priceModifier, 1.0f);
  EXPECT_EQ(store->pricing.usePriceFactor, 1);
  EXPECT_EQ(store->menu, 1);
  EXPECT_EQ(store->verify, 1);
  EXPECT_EQ(store->quantity, 0);
  EXPECT_EQ(store->useCredit, 0);
  EXPECT_EQ(store->sellPercent, 0);
  const CGRepStore* repair = RepairAt(list, 1);
  ASSERT_NE(repair, nullptr);
  EXPECT_EQ(repair->types, nullptr);
  EXPECT_FLOAT_EQ(repair->pricing.priceModifier, 1.0f);
}

// Each of these errors discards the whole list, even when an earlier part of the file was good.
// IDs run from 1 to the LIST: count, and a store line needs a header above it. Numbers past 32
// bits are held at the nearest limit, so store 4294967297 is reported as 2147483647 instead of
// wrapping round to 1.
TEST(StoresFile, BrokenFilesLeaveNoStores) {
  struct {
    const char* file;
    const char* printed;
  } cases[] = {
      {"STORE: 1 2\n", "ERROR (LoadStoreDefsFile): STORE: or REPSTORE: before LIST:\n"},
      {"LIST: 2\nE: ITEM 1 1 1 \"a\" \"b\"\n", "ERROR (LoadStoreDefsFile): Store line before the first STORE:\n"},
      {"LIST: 2\nSELL: 5\n", "ERROR (LoadStoreDefsFile): Store line before the first STORE:\n"},
      {"LIST: 2\nSTORE: 3 1\n", "ERROR (LoadStoreDefsFile): Store 3 out of range (1 to 2)\n"},
      {"LIST: 2\nREPSTORE: 0 1\n", "ERROR (LoadStoreDefsFile): Store 0 out of range (1 to 2)\n"},
      {"LIST: 2\nSTORE: 1 1\nE: 1 1 1 1\nE: 1 2 1 1\n",
       "ERROR (LoadStoreDefsFile): More E: lines than the store's capacity\n"},
      {"LIST: 2\nSTORE: 1 -1\n", "ERROR (LoadStoreDefsFile): Could not create store 1 of -1 entries\n"},
      {"LIST: 2\nSTORE: 1 99999999\n", "ERROR (LoadStoreDefsFile): Could not create store 1 of 99999999 entries\n"},
      // Held to 32 bits: past them a capacity is refused, where 4294967297 once made a store of 1.
      {"LIST: 2\nSTORE: 1 4294967297\n",
       "ERROR (LoadStoreDefsFile): Could not create store 1 of 2147483647 entries\n"},
      {"LIST: 2\nSTORE: 4294967297 1\n", "ERROR (LoadStoreDefsFile): Store 2147483647 out of range (1 to 2)\n"},
      {"LIST: 2\nREPSTORE: -4294967295 1\n",
       "ERROR (LoadStoreDefsFile): Store -2147483648 out of range (1 to 2)\n"},
      {"LIST: 1\nREPSTORE: 1 1\nTYPES: 0\n",
       "ERROR (LoadCreateBListExOpenFile): Size out of range (0)\nERROR (LoadStoreDefsFile): Could not read TYPES:\n"},
      // The count stays on its line: the next line is not taken for it.
      {"LIST: 1\nREPSTORE: 1 1\nTYPES:\n2 1 2\n", "ERROR (LoadStoreDefsFile): Could not read TYPES:\n"},
      {"LIST: 70000\n", "ERROR (LoadStoreDefsFile): LIST: count 70000 is above the limit of 65535\n"},
      {"# nothing\n", "ERROR (LoadStoreDefsFile): No LIST: line\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.file);
    // A directory per row keeps one row's stores.dat from being seen by the next.
    TempDir dir;
    std::string printed;
    // Besides the empty handle seen here, Load itself checks that the loader left its output
    // pointer null.
    EXPECT_FALSE(Load(row.file, &printed));
    EXPECT_EQ(printed, row.printed);
  }
}

// These errors are milder than those of a broken file: the bad E: line is dropped or the modifier
// falls back to 1.0, and the store stays. The first row shows both sides, as the line with amount
// 0 is refused and the next one is still read, leaving one entry.
TEST(StoresFile, AnEntryOfNoUnitsOrANegativePriceAndAModifierOfNoneOrLessAreRefused) {
  struct Row {
    const char* file;
    const char* printed;
    // Entries left on store 1 once the refused lines are gone.
    int entries;
    // The price modifier expected in the end, 1.0 where the file's value was refused.
    float modifier;
  };
  // A missing amount reads as 0, so E: ITEM 3 5 is refused like a written 0. Attributes run from 0
  // to 5 here, while flags begin at 1.
  const Row rows[] = {
      {"LIST: 1\nSTORE: 1 2\nE: ITEM 3 5 0 \"Torch\" \"x\"\nE: ITEM 3 5 1 \"Torch\" \"x\"\n",
       "ERROR (LoadStoreDefsFile): E: line with amount 0 refused\n", 1, 1.0f},
      {"LIST: 1\nSTORE: 1 2\nE: ITEM 3 5\n", "ERROR (LoadStoreDefsFile): E: line with amount 0 refused\n", 0, 1.0f},
      {"LIST: 1\nSTORE: 1 2\nE: ITEM 3 5 -2 \"Torch\" \"x\"\n",
       "ERROR (LoadStoreDefsFile): E: line with amount -2 refused\n", 0, 1.0f},
      {"LIST: 1\nSTORE: 1 2\nE: ITEM 3 5 -2147483648\n",
       "ERROR (LoadStoreDefsFile): E: line with amount -2147483648 refused\n", 0, 1.0f},
      {"LIST: 1\nSTORE: 1 2\nE: ITEM 3 -1 1\n", "ERROR (LoadStoreDefsFile): E: line with price -1 refused\n", 0,
       1.0f},
      // Only an item's amount is a lot size: an attribute's is a signed change.
      {"LIST: 1\nSTORE: 1 2\nE: ATTRIB 0 1 -1 \"Humbling\" \"x\"\n", "", 1, 1.0f},
      {"LIST: 1\nSTORE: 1 2\nE: XHP 0 1 -5\n", "", 1, 1.0f},
      {"LIST: 1\nSTORE: 1 2\nE: ATTRIB 0 -1 1\n", "ERROR (LoadStoreDefsFile): E: line with price -1 refused\n", 0,
       1.0f},
      {"LIST: 1\nSTORE: 1 2\nE: ITEM 3 2147483647 2147483647\n", "", 1, 1.0f},
      // A good of no kind, or of a kind past ATTRIB, would take the price and
      // give nothing; an attribute or a flag no character has fails at the
      // purchase.
      {"LIST: 1\nSTORE: 1 2\nE: 0 3 5 1 \"Torch\" \"x\"\n",
       "ERROR (LoadStoreDefsFile): E: line of kind 0 refused: no kind of good\n", 0, 1.0f},
      {"LIST: 1\nSTORE: 1 2\nE: ITME 3 5 1\n",
       "ERROR (LoadStoreDefsFile): E: line of kind ITME refused: no kind of good\n", 0, 1.0f},
      {"LIST: 1\nSTORE: 1 2\nE: 6 3 5 1\n", "ERROR (LoadStoreDefsFile): E: line of kind 6 refused: no kind of good\n",
       0, 1.0f},
      {"LIST: 1\nSTORE: 1 2\nE: 3 1 5 1\n", "", 1, 1.0f},
      {"LIST: 1\nSTORE: 1 2\nE: ATTRIB 9 1 1\n", "ERROR (LoadStoreDefsFile): E: ATTRIB 9 refused: no attribute\n", 0,
       1.0f},
      {"LIST: 1\nSTORE: 1 2\nE: ATTRIB 5 1 1\n", "", 1, 1.0f},
      {"LIST: 1\nSTORE: 1 2\nE: FLAG 0 1 1\n", "ERROR (LoadStoreDefsFile): E: FLAG 0 refused: flags count from 1\n",
       0, 1.0f},
      {"LIST: 1\nSTORE: 1 2\nE: FLAG 1 1 1\n", "", 1, 1.0f},
      // Past 32 bits the amount and the price do not wrap to a small or a
      // negative number: they are held at the edge, and judged there.
      {"LIST: 1\nSTORE: 1 2\nE: ITEM 3 5 -4294967295\n",
       "ERROR (LoadStoreDefsFile): E: line with amount -2147483648 refused\n", 0, 1.0f},
      {"LIST: 1\nSTORE: 1 2\nE: ITEM 3 -4294967295 1\n",
       "ERROR (LoadStoreDefsFile): E: line with price -2147483648 refused\n", 0, 1.0f},
      {"LIST: 1\nSTORE: 1 2\nE: ITEM 3 4294967297 4294967297\n", "", 1, 1.0f},
      {"LIST: 1\nSTORE: 1 2 0\n", "ERROR (LoadStoreDefsFile): STORE: price modifier 0 out of range, 1.0 used\n", 0,
       1.0f},
      {"LIST: 1\nSTORE: 1 2 -0.5\n",
       "ERROR (LoadStoreDefsFile): STORE: price modifier -0.5 out of range, 1.0 used\n", 0, 1.0f},
      {"LIST: 1\nSTORE: 1 2 nan\n", "ERROR (LoadStoreDefsFile): STORE: price modifier nan out of range, 1.0 used\n",
       0, 1.0f},
      {"LIST: 1\nSTORE: 1 2 0.5\n", "", 0, 0.5f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    TempDir dir;
    std::string printed;
    Stores list = Load(row.file, &printed);
    const CGStore* store = StoreAt(list, 1);
    // The store must exist in every row, also where its one line was refused.
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(printed, row.printed);
    EXPECT_EQ(store->count, row.entries);
    EXPECT_FLOAT_EQ(store->pricing.priceModifier, row.modifier);
  }
  {
    TempDir dir;
    Stores list = Load("LIST: 1\nSTORE: 1 2\nE: ITEM 70000 4294967297 4294967297\nPROMPT: 300 -1\n");
    const CGStore* store = StoreAt(list, 1);
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(store->count, 1);
    // The ID is held at the 16-bit limit: 70000 becomes 65535 and does not wrap to 4464.
    EXPECT_EQ(store->GetEntry(1)->id, 65535);
    EXPECT_EQ(store->GetEntry(1)->price, INT32_MAX);
    EXPECT_EQ(store->GetEntry(1)->amount, INT32_MAX);
    // PROMPT: values are cut instead of held: 300 - 256 = 44, and -1 becomes 255.
    EXPECT_EQ(store->menu, 44);  // bytes keep the low byte
    EXPECT_EQ(store->verify, 255);
  }
  TempDir dir;
  std::string printed;
  // Repair stores take their modifier from a PRICEMOD: line, and it is judged by the same rule as
  // the one in a STORE: header.
  Stores list = Load("LIST: 1\nREPSTORE: 1 3\nPRICEMOD: 0\n", &printed);
  ASSERT_NE(RepairAt(list, 1), nullptr);
  EXPECT_EQ(printed, "ERROR (LoadStoreDefsFile): PRICEMOD: price modifier 0 out of range, 1.0 used\n");
  EXPECT_FLOAT_EQ(RepairAt(list, 1)->pricing.priceModifier, 1.0f);
}

// The fresh directory holds no stores file. The call returns 0 and leaves the list null, and
// nothing may appear in the captured output.
TEST(StoresFile, AMissingFileIsNotedOnlyInTheDebugOutput) {
  TempDir dir;
  CVPTList* list = nullptr;
  std::string printed = CaptureOutput([&] { EXPECT_EQ(LoadStoreDefs(&list, 1), 0); });
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(printed, "");
}

// An unclosed quote ends with its line, so EMESSAGE: does not swallow the YMESSAGE: below it. The
// two overlong lines are followed by others that must still be recognised, which fails if the
// unread rest of a line is taken for a new one.
TEST(StoresFile, TextsStayOnTheirLineAndWithinTheTextBuffer) {
  TempDir dir;
  const std::string huge(20000, 'x');
  Stores list = Load("LIST: 1\nSTORE: 1 2\nEMESSAGE: \"unclosed\nYMESSAGE: \"" + huge + "\"\nE: ITEM 1 2 3 \"" +
                     huge + "\" \"tail\"\nLHEADER: \"after\"\n");
  const CGStore* store = StoreAt(list, 1);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(Text(store->exitMessage), "unclosed");
  // A line is read up to the text buffer; the rest of it is passed over.
  const std::string boughtMessage = Text(store->boughtMessage);
  // The exact length is left open; the text has to stay below 4096 characters and consist of
  // nothing but the x's from its own line.
  EXPECT_LT(boughtMessage.size(), 4096u);
  EXPECT_EQ(boughtMessage, std::string(boughtMessage.size(), 'x'));
  ASSERT_EQ(store->count, 1);
  // Price and amount stand before the overlong name, so cutting the line leaves them intact.
  EXPECT_EQ(store->GetEntry(1)->price, 2);
  EXPECT_EQ(store->GetEntry(1)->amount, 3);
  // Reading this header correctly shows that the rest of the long E: line was skipped.
  EXPECT_EQ(Text(store->listHeader), "after");
}

// The second header puts a store of the other kind at ID 1, so the slot's type has to change along
// with its pointer.
TEST(StoresFile, ALaterStoreOfTheSameIDReplacesTheEarlierOne) {
  TempDir dir;
  Stores list = Load("LIST: 1\nSTORE: 1 1\nE: 1 1 1 1\nREPSTORE: 1 9\n");
  EXPECT_EQ(StoreAt(list, 1), nullptr);
  ASSERT_NE(RepairAt(list, 1), nullptr);
  EXPECT_EQ(RepairAt(list, 1)->pricePerHP, 9);
}

// Loads, saves, loads the saved file and saves again. The two written files are compared with each
// other and not with the source text, because that holds a comment and passed-over lines which the
// list does not keep.
TEST(StoresFile, AWrittenListReadsBackTheSame) {
  TempDir dir;
  Stores first = Load(kFullFile);
  ASSERT_TRUE(first);
  ASSERT_EQ(SaveStoreDefsFile(first.get(), "written.dat"), 1);
  CVPTList* again = nullptr;
  ASSERT_EQ(LoadStoreDefsFile(&again, "written.dat"), 1);
  // Takes ownership of the raw pointer at once, so a failed ASSERT further down does not leak the
  // list.
  Stores second(again);
  ASSERT_EQ(SaveStoreDefsFile(second.get(), "again.dat"), 1);
  EXPECT_EQ(ReadBytes("written.dat"), ReadBytes("again.dat"));

  // Equal files alone would not reveal a member that the first save had already lost, so some
  // values are checked against the original text as well.
  const CGStore* store = StoreAt(second, 1);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->useCredit, 1);
  EXPECT_EQ(store->capacity, 4);
  EXPECT_EQ(store->count, 2);
  EXPECT_EQ(Text(store->GetEntry(2)->name), "Rest");
  EXPECT_EQ(Text(store->classRefusal), "Fighters only.");
  EXPECT_EQ(store->raceLimit, 3);
  const CGRepStore* repair = RepairAt(second, 3);
  ASSERT_NE(repair, nullptr);
  EXPECT_FLOAT_EQ(repair->pricing.priceModifier, 0.75f);
  EXPECT_EQ(repair->types->GetCount(), 2);
  EXPECT_EQ(Text(repair->partialPrompt), "Some for %d? ");
}

}  // namespace

// Goods the scenario does not define are named with the line of stores.dat
// and taken off their store; the others keep their order.
TEST(StoresFile, GoodsOfNoDefinitionAreRefusedWithTheirLine) {
  // The goods are checked in a separate step after loading, because it needs the scenario's item
  // and vehicle lists. The load itself accepts ID 99.
  TempDir dir;
  Stores list = Load(
      "LIST: 1\nSTORE: 1 5\nE: ITEM 3 5 1 \"Torch\" \"x\"\nE: ITEM 99 5 1 \"Ghost\" \"x\"\nE: VEHICLE 99 1 1 \"Cart\" "
      "\"x\"\nE: VEHICLE 1 1 1 \"Boat\" \"x\"\nE: XHP 99 1 5 \"Blessing\" \"x\"\n");
  ASSERT_NE(StoreAt(list, 1), nullptr);
  // The address of a plain int fills the slots: items has ID 3 defined and vehicles has ID 1. ID
  // 99 lies beyond the size of both lists.
  int marker = 0;
  CVPList items, vehicles;
  ASSERT_EQ(items.Init(5), 1);
  ASSERT_EQ(vehicles.Init(2), 1);
  ASSERT_EQ(items.Set(3, &marker), 1);
  ASSERT_EQ(vehicles.Set(1, &marker), 1);
  const std::string printed = CaptureOutput([&] { RefuseUndefinedGoods(list.get(), &items, &vehicles); });
  EXPECT_EQ(printed,
            "ERROR (LoadStoreDefsFile): E: ITEM 99 names no definition of the scenario, refused\n"
            "ERROR (LoadStoreDefsFile): E: VEHICLE 99 names no definition of the scenario, refused\n");
  const CGStore* store = StoreAt(list, 1);
  // Two of the five goods are taken off and the rest close up, so Boat moves from entry 4 to 2.
  // Blessing stays although its number is 99 too, since an XHP entry names no definition.
  ASSERT_EQ(store->count, 3);
  EXPECT_EQ(Text(store->GetEntry(1)->name), "Torch");
  EXPECT_EQ(Text(store->GetEntry(2)->name), "Boat");
  EXPECT_EQ(Text(store->GetEntry(3)->name), "Blessing");
  EXPECT_EQ(store->GetEntry(4), nullptr);
  EXPECT_EQ(store->GetEntry(2)->where, "stores.dat line 6");
}
