// The lines of the character file that carry a whole list: flags, morale,
// point-counter modifiers, resistances and the inventory line. Their lines
// are read whole from the file (no length limit: a long flag list must not
// be cut), leaving the line end for the caller's skip.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/files/read_notes.h"
#include "framework/files/data_count.h"
#include "framework/containers/counted_array.h"
#include "framework/files/data_file.h"
#include "framework/files/text_cursor.h"
#include "framework/text/text_console.h"
#include "framework/containers/vp_list.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/character/character.h"
#include "gamedata/saves/character_file.h"
#include "gamedata/character/inventory.h"
#include "gamedata/objects/item_entries.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/objects/objects.h"
#include "gamedata/character/pc_resistances.h"
#include "gamedata/character/point_counters.h"

namespace {

// Without a reader or an open file the line is empty. The loaders judge that differently: flags
// and morale fail for want of a count, modifiers and resistances take it as an empty list.
std::string ReadRestOfLine(CDataFile* reader) {
  CTextCursor* file = reader ? reader->GetFile() : nullptr;
  if (!file) return std::string();
  return std::string(file->TakeUntil("\n"));
}

// Words separated by blanks; a ";" is a word of its own wherever it stands,
// so that a value written right before it keeps its text.
std::vector<std::string> SplitWords(const std::string& line) {
  // "GR 1; PTS 5" becomes GR, 1, ;, PTS, 5.
  std::vector<std::string> words;
  std::string word;
  auto flush = [&] {
    // Runs of blanks leave the word empty, and empty words are not kept.
    if (!word.empty()) words.push_back(word);
    word.clear();
  };
  for (char c : line) {
    if (c == ' ' || c == '\t') {
      flush();
    } else if (c == ';') {
      flush();
      words.push_back(";");
    } else {
      word.push_back(c);
    }
  }
  // The last word has no separator after it to push it out.
  flush();
  return words;
}

// The word after index i as a number, entered into its field by the rule
// given; 0 when there is none.
template <FieldRule kRule, class T>
int NextNumber(const std::vector<std::string>& words, size_t* i, T* out) {
  // On success i moves onto the number, so the caller's own ++i steps past it; on failure i stays
  // on the keyword. A ";" counts as no number, so "GR ;" fails instead of reading into the next
  // piece.
  if (*i + 1 >= words.size() || words[*i + 1] == ";") return 0;
  int64_t value = 0;
  if (!ParseBoundedNumber(words[*i + 1].c_str(), INT64_MIN, INT64_MAX, &value)) return 0;
  ++*i;
  *out = FitByRule<kRule, T>(value);
  return 1;
}

// The word of a code, or its number when it has none.
std::string CodeWord(const char* name, int code) { return name ? name : std::to_string(code); }

}  // namespace

// ---- Flags -----------------------------------------------------------------------

int LoadCreateBListOpenFile(CDataFile* reader, CBList** slot) {
  // The list is built aside and takes the slot's place only at the end, so a return of 0 leaves
  // the old list there. A bad size fails the load, while a bad piece is reported and passed over.
  if (!reader || !slot) return 0;
  std::string line = ReadRestOfLine(reader);
  long long size = 0;
  int used = 0;
  auto list = std::make_unique<CBList>();
  // Flags are numbered by 16-bit values.
  const char* end = line.c_str();
  // used is how far the size reaches into the line, and 0 marks that no size was read. In " 20; 3
  // 1" it is 3, the index of the first semicolon.
  if (ScanFieldsFrom(&end, &size) == 1) used = static_cast<int>(end - line.c_str());
  // A count below 0 is named and read as none: the character keeps its
  // other lines. One past the limit is refused.
  if (used && size < 0 && size >= INT32_MIN) {
    (void)CheckCountRange("LoadCreateBListOpenFile", "FLAGS:", size, 0, kMaxIdListCount);
    size = 0;
  }
  if (used && !CheckCountLimit("LoadCreateBListOpenFile", "FLAGS:", size, kMaxIdListCount)) return 0;
  if (used == 0 || !list->Init(static_cast<int>(size))) {
    TDPrintLine("ERROR (LoadCreateBListOpenFile): Could not create list");
    return 0;
  }
  // The pieces after the size, each "<position> <value>" between semicolons.
  size_t at = static_cast<size_t>(used);
  while (at < line.size()) {
    size_t start = line.find_first_not_of(" ;", at);
    // A piece must be set off from what precedes it by a blank or semicolon: text stuck to the
    // size, as in "20x", ends the reading. So does a line with nothing but separators left.
    if (start == at || start == std::string::npos) break;
    size_t end = line.find(';', start);
    if (end == std::string::npos) end = line.size();
    std::string piece = line.substr(start, end - start);
    at = end;
    int64_t position = 0, value = 0;
    const char* rest = piece.c_str();
    // The position is held to 32 bits because it is cast to int below; the value may be any 64-bit
    // number, as FitCode brings it down to a byte.
    if (!ParseBoundedNumber(rest, INT32_MIN, INT32_MAX, &position, &rest) ||
        !ParseBoundedNumber(rest, INT64_MIN, INT64_MAX, &value)) {
      // The first number is parsed again so that the note can say whether one stands there at all
      // or only the second is lacking.
      const char* cursor = piece.c_str();
      int64_t first = 0;
      NoteScanStop("FLAGS:", piece.c_str(), ParseBoundedNumber(cursor, INT64_MIN, INT64_MAX, &first), 2);
      continue;
    }
    if (!list->Set(static_cast<int>(position), FitCode<uint8_t>(value)))
      TDPrintLine("ERROR (LoadCreateBListOpenFile): Could not load %d", static_cast<int>(position));
  }
  delete *slot;
  *slot = list.release();
  return 1;
}

// Only non-zero flags are written, after the size that lets the loader make the list at its full
// length. Size 20 with flag 3 set to 1 gives "FLAGS: 20; 3 1". A character without a list gets no
// line, which counts as success.
int SaveBListOpenFile(FILE* file, const CBList* list) {
  if (!file) return 0;
  if (!list) return 1;
  fprintf(file, "FLAGS: %d", list->GetSize());
  for (int position = 1; position <= list->GetSize(); ++position) {
    uint8_t value = 0;
    if (list->Get(position, &value) && value != 0) fprintf(file, "; %d %d", position, value);
  }
  fputs("\n", file);
  return 1;
}

// ---- Morale ----------------------------------------------------------------------

int LoadPCMoraleOpenFile(CDataFile* reader, CGPC* pc) {
  // The words are the total, the number of categories, then one value for each category. The
  // character is changed only after the last check, so a failed load keeps its old morale.
  if (!reader || !pc) return 0;
  std::vector<std::string> words = SplitWords(ReadRestOfLine(reader));
  int64_t total = 0, count = 0;
  if (words.size() < 2 || !ParseBoundedNumber(words[0].c_str(), INT64_MIN, INT64_MAX, &total) ||
      !ParseBoundedNumber(words[1].c_str(), INT64_MIN, INT64_MAX, &count) || count < 1) {
    // The notes tell apart the two ways the line can fall short: fewer than 2 words, or words that
    // are not numbers.
    if (words.size() < 2)
      NoteHere("MORALE: line too short: " + std::to_string(words.size()) + " of 2 values");
    else
      for (size_t i = 0; i < 2; ++i) NoteUnlessNumber(words[i].c_str());
    TDPrintLine("ERROR (LoadPCMoraleOpenFile): PC morale requires at least 1 category");
    return 0;
  }
  // Holds the count to the list limit before it sizes the array.
  if (!CheckCountRange("LoadPCMoraleOpenFile", "MORALE:", count, 0, kMaxIdListCount)) return 0;
  auto categories = std::make_unique<CCountedArray>();
  // values points into the array that categories owns, so it must not be freed by itself.
  auto* values = static_cast<int16_t*>(categories->Create(static_cast<int>(count), sizeof(int16_t)));
  if (!values) {
    TDPrintLine("ERROR (LoadPCMoraleOpenFile): Could not create categories list");
    return 0;
  }
  // Word i goes to values[i - 2], past the total and the count. In "12 2 5 7 9" the values 5 and 7
  // are stored and 9 is ignored, because the count is 2.
  for (size_t i = 2; i < words.size() && static_cast<int64_t>(i - 2) < count; ++i)
  {
    NoteUnlessNumber(words[i].c_str());
    values[i - 2] = FitAmount<int16_t>(ParseInt64(words[i].c_str()));
  }
  StoreClamped(pc->moraleTotal, total);
  delete pc->moraleCategories;
  pc->moraleCategories = categories.release();
  return 1;
}

// An array with no categories is refused because the loader takes no count below 1; a character
// with no array at all just gets no line.
int SavePCMoraleOpenFile(FILE* file, const CGPC* pc) {
  if (!file) return 0;
  if (!pc || !pc->moraleCategories) return 1;
  const CCountedArray* categories = pc->moraleCategories;
  if (categories->GetCount() <= 0) {
    TDPrintLine("ERROR (SavePCMoraleOpenFile): Categories list size invalid");
    return 0;
  }
  fprintf(file, "%s: %d %d", "MORALE", pc->moraleTotal, categories->GetCount());
  const auto* values = static_cast<const int16_t*>(categories->GetData());
  for (int i = 0; i < categories->GetCount(); ++i) fprintf(file, " %d", values[i]);
  fputs("\n", file);
  return 1;
}

// ---- Point-counter modifiers ---------------------------------------------------------

int LoadPCMListOpenFile(CDataFile* reader, CPointCounterModList** slot) {
  // Each piece between semicolons becomes one node, made when the piece's first word comes up. "GR
  // 1 PTS 5; GR 2" gives two nodes, the first with group 1 and 5 points, the second with group 2.
  // The slot's old list is replaced only when the whole line was good.
  if (!reader || !slot) return 0;
  std::vector<std::string> words = SplitWords(ReadRestOfLine(reader));
  auto list = std::make_unique<CPointCounterModList>();
  CPointCounterMod* last = nullptr;
  CPointCounterMod* node = nullptr;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == ";") {
      // Clearing node makes the next word start a new one. Two semicolons in a row therefore add
      // no empty node.
      node = nullptr;
      continue;
    }
    // last outlives the semicolon that clears node, so new nodes go in behind it and keep the
    // order of the line.
    if (!node && !(node = last = list->AddAfter(last))) return 0;
    if (word == "MT") {
      // The target goes to ParseModifierTarget as text, because the save writes its name when it
      // has one; that is why the missing-word test of NextNumber is repeated here.
      if (i + 1 >= words.size() || words[i + 1] == ";") {
        TDPrintLine("ERROR (LoadPCMListOpenFile MT): Missing parameter");
        return 0;
      }
      node->target = FitCode<uint8_t>(ParseModifierTarget(words[++i].c_str()));
    } else if (word == "GR") {
      if (!NextNumber<FieldRule::kCode>(words, &i, &node->group)) {
        TDPrintLine("ERROR (LoadPCMListOpenFile GR): Missing parameter");
        return 0;
      }
    } else if (word == "PTS") {
      if (!NextNumber<FieldRule::kAmount>(words, &i, &node->points)) {
        TDPrintLine("ERROR (LoadPCMListOpenFile PTS): Missing parameter");
        return 0;
      }
    } else if (word == "UM") {
      if (!NextNumber<FieldRule::kAmount>(words, &i, &node->useMax)) {
        TDPrintLine("ERROR (LoadPCMListOpenFile UM): Missing parameter");
        return 0;
      }
    } else {
      TDPrintLine("ERROR (LoadPCMListOpenFile MT): Invalid token: %s", word.c_str());
      return 0;
    }
  }
  delete *slot;
  *slot = list.release();
  return 1;
}

// Zero fields are left out, so a node with group 2 and 5 points is written as " GR 2 PTS 5". An
// empty list still gets its "POINTCM:" line and loads as an empty list, while no list writes
// nothing.
int SavePCMListOpenFile(FILE* file, const CPointCounterModList* list) {
  if (!file) return 0;
  if (!list) return 1;
  fputs("POINTCM:", file);
  for (const CPointCounterMod* node = list->GetHead(); node; node = node->next) {
    if (node != list->GetHead()) fputs(";", file);
    if (node->target) fprintf(file, " MT %s", CodeWord(ModifierTargetName(node->target), node->target).c_str());
    if (node->group) fprintf(file, " GR %d", node->group);
    if (node->points) fprintf(file, " PTS %d", node->points);
    if (node->useMax) fprintf(file, " UM %d", node->useMax);
    // A node of nothing but zeros still needs a word to be read back as a node.
    if (!node->target && !node->group && !node->points && !node->useMax) fputs(" PTS 0", file);
  }
  fputs("\n", file);
  return 1;
}

// ---- Resistances -------------------------------------------------------------------

namespace {

// Which value words a source takes. NONE and any other source not named
// take what is written for them: TR and PT.
int TakesWord(uint8_t kind, const std::string& word) {
  // A word refused here fails the whole resistance line. The same field goes by different words
  // under different sources: points are CRG for an item but PT for a pool, so PT under an item is
  // refused.
  if (word == "RI" || word == "CH" || word == "REF") return 1;
  if (kind == kResItem) return word == "I" || word == "REP" || word == "CRG";
  if (word == "TR" || word == "PT") return 1;
  if (kind == kResPointPool) return word == "UC";
  if (kind == kResPointDef) return word == "UPT";
  return 0;
}

// The value words other than REF: each reads a number into its field, held
// to the field, or prints its message when the number is missing.
struct ResValueWord {
  const char* word;
  // Takes the number at 64 bits and narrows it to the field, so one signature serves fields of
  // different widths.
  void (*store)(CGResEntry* node, int64_t value);
  const char* missing;
};

// IDs go in by the code rule, chance and points by the amount rule.
void StoreResistanceID(CGResEntry* node, int64_t value) { StoreCodeNoted(node->resistanceID, value); }
void StoreChance(CGResEntry* node, int64_t value) { StoreAmountNoted(node->chance, value); }
void StoreItemID(CGResEntry* node, int64_t value) { StoreCodeNoted(node->itemID, value); }
void StoreTrid(CGResEntry* node, int64_t value) { StoreCodeNoted(node->trid, value); }
void StorePoints(CGResEntry* node, int64_t value) { StoreAmountNoted(node->points, value); }

constexpr ResValueWord kResValueWords[] = {
    {"RI", StoreResistanceID, "ERROR (LoadPCResListOpenFile RI): Missing parameter"},
    {"CH", StoreChance, "ERROR (LoadPCResListOpenFile CH): Missing parameter"},
    {"I", StoreItemID, "ERROR (LoadPCResListOpenFile I): Missing parameter"},
    {"UC", StoreItemID, "ERROR (LoadPCResListOpenFile UC): Missing parameter"},
    {"REP", StoreTrid, "ERROR (LoadPCResListOpenFile REP): Missing parameter"},
    {"TR", StoreTrid, "ERROR (LoadPCResListOpenFile TR): Missing parameter"},
    {"CRG", StorePoints, "ERROR (LoadPCResListOpenFile CRG): Missing parameter"},
    {"UPT", StorePoints, "ERROR (LoadPCResListOpenFile UPT): Missing parameter"},
    {"PT", StorePoints, "ERROR (LoadPCResListOpenFile PT): Missing parameter"},
};

// The value word (one TakesWord lets through) into its field. 1 / 0 (after
// the word's message).
int ReadResValue(const std::vector<std::string>& words, size_t* i, CGResEntry* node, int* ref) {
  // Starts with i on the value word and leaves it on the number. ref is written only for REF, so
  // the caller must set it to 0 beforehand.
  const std::string& word = words[*i];
  if (word == "REF") {
    int position = 0;
    // Positions start at 1, which also keeps 0 free to mean that the entry had no reference.
    if (!NextNumber<FieldRule::kCode>(words, i, &position) || position < 1) {
      TDPrintLine("ERROR (LoadPCResListOpenFile REF): Missing or invalid parameter");
      return 0;
    }
    *ref = position;
    return 1;
  }
  for (const ResValueWord& value : kResValueWords) {
    if (word != value.word) continue;
    int64_t number = 0;
    // Read at full 64-bit width, since the row's store function does the narrowing.
    if (!NextNumber<FieldRule::kAmount>(words, i, &number)) {
      TDPrintLine("%s", value.missing);
      return 0;
    }
    value.store(node, number);
    return 1;
  }
  // Each word TakesWord admits is REF or has a row, so the loop returns first. A word without a
  // row would pass here with its number unread, and the caller would then refuse that number as an
  // invalid token.
  return 1;
}

}  // namespace

// The first word of each piece names the source and makes the node; the words after it fill its
// fields. Pool references are settled in a second step, and the slot keeps its old list unless
// both steps succeed.
int LoadPCResListOpenFile(CDataFile* reader, CGPCResList** slot) {
  if (!reader || !slot) return 0;
  std::vector<std::string> words = SplitWords(ReadRestOfLine(reader));
  auto list = std::make_unique<CGPCResList>();
  // References wait here until the line is read, because an entry may name a pool that stands
  // after it.
  std::vector<std::pair<CGResEntry*, int>> refs;  // node, 1-based position of its pool
  CGResEntry* last = nullptr;
  CGResEntry* node = nullptr;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == ";") {
      node = nullptr;
      continue;
    }
    if (!node) {
      if (!(node = last = list->AddAfter(last))) return 0;
      // The kind must be set before any value word, as TakesWord decides by it.
      node->kind = FitCode<uint8_t>(ParseResistSource(word.c_str()));
      continue;
    }
    if (!TakesWord(node->kind, word)) {
      TDPrintLine("ERROR (LoadPCResListOpenFile): Invalid token: %s", word.c_str());
      return 0;
    }
    int ref = 0;
    if (!ReadResValue(words, &i, node, &ref)) return 0;
    if (ref) refs.emplace_back(node, ref);
  }
  // A reference must name a pool of the same list.
  for (auto& [entry, position] : refs) {
    // The position may lie past the end of the list or on an entry that is not a pool; either
    // fails the load.
    CGResEntry* pool = list->GetAt(position);
    if (!pool || pool->kind != kResPointPool) {
      TDPrintLine("ERROR (LoadPCResListOpenFile REF): Missing or invalid parameter");
      return 0;
    }
    // Points to a node of the same list, so the list must keep that node for as long as the entry
    // refers to it.
    entry->pool = pool;
  }
  delete *slot;
  *slot = list.release();
  return 1;
}

// Writes each node as one piece in list order, which is what makes a node's index usable as its
// REF number. The words must stay within what TakesWord allows for the kind, or the line will not
// load again.
int SavePCResListOpenFile(FILE* file, const CGPCResList* list) {
  if (!file) return 0;
  if (!list) return 1;
  fputs("RESIST:", file);
  for (const CGResEntry* node = list->GetHead(); node; node = node->next) {
    if (node != list->GetHead()) fputs(";", file);
    int item = node->kind == kResItem;
    fprintf(file, " %s", CodeWord(ResistSourceName(node->kind), node->kind).c_str());
    if (node->resistanceID) fprintf(file, " RI %d", node->resistanceID);
    if (node->chance) fprintf(file, " CH %d", node->chance);
    // An item ID is written only for items and pools, the two kinds with a word for it.
    if (node->itemID && item) fprintf(file, " I %d", node->itemID);
    if (node->itemID && node->kind == kResPointPool) fprintf(file, " UC %d", node->itemID);
    if (node->trid) fprintf(file, item ? " REP %d" : " TR %d", node->trid);
    if (node->points) {
      // UPT needs both the kResPointDef kind and a pool. Without the pool the points go out as PT,
      // which the loader accepts for that kind and puts in the same field.
      const char* form = item ? " CRG %d" : (node->kind == kResPointDef && node->pool) ? " UPT %d" : " PT %d";
      fprintf(file, form, node->points);
    }
    // An index of 0 means there is no position to name, and no REF is written.
    if (int position = node->pool ? list->GetIndex(node->pool) : 0) fprintf(file, " REF %d", position);
  }
  fputs("\n", file);
  return 1;
}

// ---- Inventory ----------------------------------------------------------------------

int LoadInventoryOpenFile(CDataFile* reader, CGInventory* inventory, CLastItem* last, int minimum) {
  // Unlike the other loaders this one reads from the file step by step, as LoadInventoryEntry goes
  // on from where the capacity ended. The new list replaces the inventory's only after the entry
  // has loaded.
  if (!reader || !reader->GetFile() || !inventory || !last) return 0;
  CTextCursor* file = reader->GetFile();
  // The capacity must stand on this line.
  file->PassOver(" \t");
  // A line end or end of file here is refused before the count is read, so that no number is taken
  // from a later line.
  const int c = file->Peek();
  int capacity = 0;
  if (c == '\n' || c == EOF || !ReadCountLimited(file, "LoadInventoryOpenFile", "INV:", kMaxIdListCount, &capacity))
    return 0;
  // A file with capacity 40 and a minimum of 60 gives a list of 60; a larger capacity in the file
  // is kept.
  if (capacity < minimum) capacity = minimum;
  auto items = std::make_unique<CVPList>();
  if (!items->Init(capacity)) return 0;
  // Cleared before loading so that last cannot still name an item of an earlier line.
  last->item = nullptr;
  last->dropped = 0;
  if (!LoadInventoryEntry(reader, items.get(), last)) {
    // last may name an item of the list about to be freed, so it is cleared on this way out too.
    last->item = nullptr;
    FreeItemList(items.release());
    return 0;
  }
  FreeItemList(inventory->items);
  inventory->items = items.release();
  return 1;
}

// The number written is the list's capacity, not how many items it holds; empty positions are
// passed over.
int SaveInventoryOpenFile(FILE* file, const CVPList* items) {
  if (!file) return 0;
  if (!items) return 1;
  fprintf(file, "INV: %d", items->GetSize());
  // Stays 1 while the INV line still wants its line end. SaveInventoryEntry gets its address, and
  // the line is ended below if it is still set, as with an inventory holding no items.
  int pending = 1;
  for (int index = 0; index < items->GetSize(); ++index)
    if (const auto* item = static_cast<const CGItem*>(items->GetAt(index))) SaveInventoryEntry(&pending, file, item);
  if (pending) fputs("\n", file);
  // The stream's error mark stays set once raised, so this one test covers the writes above.
  return ferror(file) ? 0 : 1;
}
