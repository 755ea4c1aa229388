// stores.dat, read and written through one keyword table.
//
//   LIST: <count>                    the store list; before every store
//   DEF-USECREDIT: <0|1>             credit flag of the stores that follow
//   STORE: <id> <capacity> [<modifier>]   an ordinary store; its lines follow
//   REPSTORE: <id> <price per HP>    a repair store; its lines follow
//
// Each line's first word is its keyword, compared exactly; a word that is
// no keyword of the current section passes the line over (the header line,
// "#" comments). Texts are double-quoted, "<NULL>" for none, and end at the
// line's end when the closing quote is missing.
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "framework/containers/vpt_list.h"
#include "framework/files/atomic_file.h"
#include "framework/files/data_count.h"
#include "framework/files/data_file_readers.h"
#include "framework/files/read_notes.h"
#include "framework/files/text_cursor.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/member_pointer.h"
#include "framework/utilities/utilities.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/stores/stores.h"
#include "gamedata/tables/classes.h"

namespace {


struct StoreListFree {
  void operator()(CVPTList* list) const { FreeStoreDefs(list); }
};
using StoreListPtr = std::unique_ptr<CVPTList, StoreListFree>;

enum class Section : uint8_t { kAny, kStore, kRepair };

struct StoreLoad {
  StoreListPtr list;
  uint8_t defaultCredit = 0;  // DEF-USECREDIT
  Section section = Section::kStore;
  CGStore* store = nullptr;
  CGRepStore* repair = nullptr;
};

// The place of the line being read, so that the loader's errors name it
// beside their own text; empty outside a load.
std::string g_storeWhere;

// The console's error text, and the same named with the line's place.
void StoreError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void StoreError(const char* format, ...) {
  char text[kDataFileTextSize];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  TDPrintLine("ERROR (LoadStoreDefsFile): %s", text);
  if (!g_storeWhere.empty()) NoteUnreadLine(g_storeWhere, text);
}

int LoadError(const char* text) {
  StoreError("%s", text);
  return 0;
}

// A number where one stands, as written (held only at the 64-bit edges): one
// that is not is named, and gives 0. Its field's rule is the caller's, which
// names a number past the field once, as the author wrote it.
int64_t StoreNumber(const char* rest) {
  int64_t value = 0;
  const int read = ParseBoundedNumber(rest, INT64_MIN, INT64_MAX, &value);
  if (!read && !g_storeWhere.empty()) NoteNumbersUnread(g_storeWhere, "", rest, 0, 1);
  return read ? value : 0;
}

// An amount for a field of type Field: one past its range is named and held.
template <class Field>
Field StoreFieldAmount(const char* rest) {
  const int64_t value = StoreNumber(rest);
  if (ClampTo<Field>(value) != value && !g_storeWhere.empty()) NotePastField(g_storeWhere, value, nullptr);
  return ClampTo<Field>(value);
}

// A head's leading numbers: one that is not there, or a word in its place, is named.
void NoteHeadNumbers(const char* keyword, const char* rest, int wanted) {
  if (g_storeWhere.empty()) return;
  const char* cursor = rest ? rest : "";
  int got = 0;
  int64_t value = 0;
  while (got < wanted && ParseBoundedNumber(cursor, INT64_MIN, INT64_MAX, &value, &cursor)) ++got;
  NoteNumbersUnread(g_storeWhere, keyword, rest ? rest : "", got, wanted);
}

// ---- Values on the rest of a line ---------------------------------------------

// A quoted text after blanks, as a heap copy; null for none or "<NULL>".
char* QuotedText(const char** cursor) {
  const char* at = *cursor;
  while (*at == ' ' || *at == '\t') ++at;
  if (*at != '"') return nullptr;
  const char* start = at + 1;
  const char* end = strchr(start, '"');
  if (!end) end = start + strlen(start);
  *cursor = *end ? end + 1 : end;
  if (end == start) return nullptr;
  return AllocStringOrNull(std::string(start, end).c_str());
}

// The text as the reader takes it back: quoted, "<NULL>" for none. A text
// holding a quote or a line end cannot be written.
int AppendQuoted(std::string* out, const char* text) {
  if (!text) {
    *out += "\"<NULL>\"";
    return 1;
  }
  if (strpbrk(text, "\"\n")) return 0;
  *out += '"';
  *out += text;
  *out += '"';
  return 1;
}

void Appendf(std::string* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Appendf(std::string* out, const char* format, ...) {
  char line[128];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof line, format, args);
  va_end(args);
  *out += line;
}

// ---- The keyword table -------------------------------------------------------------

template <class Record>
Record* Current(StoreLoad& load);
template <>
CGStore* Current<CGStore>(StoreLoad& load) {
  return load.store;
}
template <>
CGRepStore* Current<CGRepStore>(StoreLoad& load) {
  return load.repair;
}

// A store's own line before any store ends the load.
template <class Record>
Record* Target(StoreLoad& load) {
  Record* record = Current<Record>(load);
  if (!record) LoadError("Store line before the first STORE:");
  return record;
}

template <auto Member>
int ReadText(StoreLoad& load, const char* rest) {
  auto* record = Target<MemberRecord<Member>>(load);
  if (!record) return 0;
  const char* cursor = rest ? rest : "";
  char* text = QuotedText(&cursor);
  free(record->*Member);
  record->*Member = text;
  return 1;
}

template <auto Member>
int WriteText(std::string* out, const char* keyword, const void* object) {
  using Record = MemberRecord<Member>;
  const char* text = static_cast<const Record*>(object)->*Member;
  if (!text) return 1;
  *out += keyword;
  *out += ' ';
  if (!AppendQuoted(out, text)) return 0;
  *out += '\n';
  return 1;
}

// An amount of the rest of the line (a percent, a count of part payments),
// held to its field's range; one held is named.
template <auto Member>
int ReadNumber(StoreLoad& load, const char* rest) {
  auto* record = Target<MemberRecord<Member>>(load);
  if (!record) return 0;
  StoreAmount(record->*Member, StoreFieldAmount<MemberField<Member>>(rest));
  return 1;
}

template <auto Member>
int WriteNumber(std::string* out, const char* keyword, const void* object) {
  using Record = MemberRecord<Member>;
  Appendf(out, "%s %d\n", keyword, static_cast<int>(static_cast<const Record*>(object)->*Member));
  return 1;
}

template <class Record>
int ReadUsePriceFactor(StoreLoad& load, const char* rest) {
  Record* record = Target<Record>(load);
  if (!record) return 0;
  record->pricing.usePriceFactor = FitCode<uint8_t>(StoreNumber(rest));
  return 1;
}

template <class Record>
int WriteUsePriceFactor(std::string* out, const char* keyword, const void* object) {
  Appendf(out, "%s %d\n", keyword, static_cast<const Record*>(object)->pricing.usePriceFactor);
  return 1;
}

// Prices are divided by the modifier when the store buys back, so one of 0
// or below (or no number at all) is refused and the store keeps 1.0.
float CheckedModifier(float modifier, const char* keyword) {
  if (std::isfinite(modifier) && modifier > 0.0f) return modifier;
  StoreError("%s price modifier %g out of range, 1.0 used", keyword, static_cast<double>(modifier));
  return 1.0f;
}

int ReadPriceModifier(StoreLoad& load, const char* rest) {
  load.repair->pricing.priceModifier = CheckedModifier(rest ? strtof(rest, nullptr) : 0.0f, "PRICEMOD:");
  return 1;
}

int WritePriceModifier(std::string* out, const char* keyword, const void* object) {
  Appendf(out, "%s %.9g\n", keyword, static_cast<double>(static_cast<const CGRepStore*>(object)->pricing.priceModifier));
  return 1;
}

// kind word (or its number), ID, price, amount, name, purchase message.
int ReadEntry(StoreLoad& load, const char* rest) {
  CGStore* store = Target<CGStore>(load);
  if (!store) return 0;
  char kind[kDataFileTokenSize] = "";
  int used = 0;
  int read = rest && sscanf(rest, "%511s%n", kind, &used) == 1;
  // The numbers are read whole and held to their fields.
  const char* cursor = read ? rest + used : "";
  int64_t numbers[3] = {};
  while (read >= 1 && read < 4 && ParseBoundedNumber(cursor, INT64_MIN, INT64_MAX, &numbers[read - 1], &cursor)) ++read;
  if (read < 4 && !g_storeWhere.empty()) NoteNumbersUnread(g_storeWhere, "E:", cursor, read, 4);
  uint16_t id = 0;
  int price = 0, amount = 0;
  StoreCodeNoted(id, numbers[0]);
  StoreAmountNoted(price, numbers[1]);
  StoreAmountNoted(amount, numbers[2]);
  // Selling divides what is held by an item's amount, and a purchase of 0 or
  // fewer items takes the price and gives nothing: such an ITEM line is
  // refused, the load goes on. Another kind's amount is a signed change (an
  // ATTRIB of -1 lowers the attribute by 1). A negative price would pay the
  // buyer, for any kind.
  const uint16_t entryKind = FitCode<uint16_t>(kind[0] ? ParseOfferType(kind) : 0);
  // A good of no kind (0, or a word that is none) would take the price and
  // give nothing, and one of a kind past ATTRIB, or an attribute or flag no
  // character has, fails at the purchase: each is refused here.
  if (entryKind < ParseOfferType("ITEM") || entryKind > ParseOfferType("ATTRIB")) {
    StoreError("E: line of kind %s refused: no kind of good", kind[0] ? kind : "(none)");
    return 1;
  }
  if (entryKind == ParseOfferType("ATTRIB") && (id & 0xFF) > kAttrCharisma) {
    StoreError("E: ATTRIB %d refused: no attribute", id);
    return 1;
  }
  if (entryKind == ParseOfferType("FLAG") && id == 0) {
    StoreError("E: FLAG 0 refused: flags count from 1");
    return 1;
  }
  if (amount < 1 && entryKind == ParseOfferType("ITEM")) {
    StoreError("E: line with amount %d refused", amount);
    return 1;
  }
  if (price < 0) {
    StoreError("E: line with price %d refused", price);
    return 1;
  }
  CGStoreEntry* entry = store->AddEntry();
  if (!entry) return LoadError("More E: lines than the store's capacity");
  if (read == 4) {
    entry->name = QuotedText(&cursor);
    entry->message = QuotedText(&cursor);
  }
  entry->kind = entryKind;
  entry->id = id;
  entry->price = price;
  entry->amount = amount;
  entry->where = g_storeWhere;
  return 1;
}

int WriteEntries(std::string* out, const char* keyword, const void* object) {
  const auto* store = static_cast<const CGStore*>(object);
  for (int slot = 1; slot <= store->count; ++slot) {
    const CGStoreEntry* entry = store->GetEntry(slot);
    if (!entry) continue;
    Appendf(out, "%s %d %d %d %d ", keyword, entry->kind, entry->id, entry->price, entry->amount);
    if (!AppendQuoted(out, entry->name)) return 0;
    *out += ' ';
    if (!AppendQuoted(out, entry->message)) return 0;
    *out += '\n';
  }
  return 1;
}

// The menu, verify and quantity switches; those not given stay.
int ReadPrompt(StoreLoad& load, const char* rest) {
  CGStore* store = Target<CGStore>(load);
  if (!store) return 0;
  ScanNoted("PROMPT:", rest, 3, AsCode(&store->menu), AsCode(&store->verify), AsCode(&store->quantity));
  return 1;
}

int WritePrompt(std::string* out, const char* keyword, const void* object) {
  const auto* store = static_cast<const CGStore*>(object);
  Appendf(out, "%s %d %d %d\n", keyword, store->menu, store->verify, store->quantity);
  return 1;
}

// A class or race limit and its refusal.
template <auto Limit, auto Refusal>
int ReadLimit(StoreLoad& load, const char* rest) {
  CGStore* store = Target<CGStore>(load);
  if (!store) return 0;
  uint16_t id = 0;
  const char* cursor = rest ? rest : "";
  int64_t value = 0;
  if (rest && ParseBoundedNumber(rest, INT64_MIN, INT64_MAX, &value, &cursor)) StoreCodeNoted(id, value);
  else cursor = "";
  store->*Limit = id;
  free(store->*Refusal);
  store->*Refusal = QuotedText(&cursor);
  return 1;
}

template <auto Limit, auto Refusal>
int WriteLimit(std::string* out, const char* keyword, const void* object) {
  const auto* store = static_cast<const CGStore*>(object);
  if (store->*Limit == 0 && !(store->*Refusal)) return 1;
  Appendf(out, "%s %d ", keyword, store->*Limit);
  if (!AppendQuoted(out, store->*Refusal)) return 0;
  *out += '\n';
  return 1;
}

// The list reader of byte lists reads the line's own text only.
int ReadTypes(StoreLoad& load, const char* rest) {
  std::string line = rest ? rest : "";
  if (line.empty()) return LoadError("Could not read TYPES:");
  CTextCursor text;
  text.SetBytes(line);
  CBListEx* types = nullptr;
  const int read = LoadCreateBListExOpenFile(&text, &types);
  if (!read) return LoadError("Could not read TYPES:");
  delete load.repair->types;
  load.repair->types = types;
  return 1;
}

int WriteTypes(std::string* out, const char* keyword, const void* object) {
  const CBListEx* types = static_cast<const CGRepStore*>(object)->types;
  if (!types || types->GetCount() < 1) return 1;
  Appendf(out, "%s %d", keyword, types->GetCount());
  for (int i = 0; i < types->GetCount(); ++i) Appendf(out, " %d", types->GetData()[i]);
  *out += '\n';
  return 1;
}

struct StoreKeyword {
  const char* keyword;
  Section section;
  int (*read)(StoreLoad& load, const char* rest);
  int (*write)(std::string* out, const char* keyword, const void* record);
};

// The lines of one store, in the order they are written.
constexpr StoreKeyword kStoreKeywords[] = {
    {"USEPRICEMOD:", Section::kStore, ReadUsePriceFactor<CGStore>, WriteUsePriceFactor<CGStore>},
    {"PROMPT:", Section::kStore, ReadPrompt, WritePrompt},
    {"MPROMPT:", Section::kStore, ReadText<&CGStore::menuPrompt>, WriteText<&CGStore::menuPrompt>},
    {"VPROMPT:", Section::kStore, ReadText<&CGStore::verifyPrompt>, WriteText<&CGStore::verifyPrompt>},
    {"EMESSAGE:", Section::kStore, ReadText<&CGStore::exitMessage>, WriteText<&CGStore::exitMessage>},
    {"YMESSAGE:", Section::kStore, ReadText<&CGStore::boughtMessage>, WriteText<&CGStore::boughtMessage>},
    {"NMESSAGE:", Section::kStore, ReadText<&CGStore::declinedMessage>, WriteText<&CGStore::declinedMessage>},
    {"LHEADER:", Section::kStore, ReadText<&CGStore::listHeader>, WriteText<&CGStore::listHeader>},
    {"USECREDIT:", Section::kStore, ReadNumber<&CGStore::useCredit>, WriteNumber<&CGStore::useCredit>},
    {"CLASS:", Section::kStore, ReadLimit<&CGStore::classLimit, &CGStore::classRefusal>,
     WriteLimit<&CGStore::classLimit, &CGStore::classRefusal>},
    {"RACE:", Section::kStore, ReadLimit<&CGStore::raceLimit, &CGStore::raceRefusal>,
     WriteLimit<&CGStore::raceLimit, &CGStore::raceRefusal>},
    {"SELL:", Section::kStore, ReadNumber<&CGStore::sellPercent>, WriteNumber<&CGStore::sellPercent>},
    {"SELLHEADER:", Section::kStore, ReadText<&CGStore::sellHeader>, WriteText<&CGStore::sellHeader>},
    {"E:", Section::kStore, ReadEntry, WriteEntries},

    {"USEPRICEMOD:", Section::kRepair, ReadUsePriceFactor<CGRepStore>, WriteUsePriceFactor<CGRepStore>},
    {"PRICEMOD:", Section::kRepair, ReadPriceModifier, WritePriceModifier},
    {"TYPES:", Section::kRepair, ReadTypes, WriteTypes},
    {"MAXP:", Section::kRepair, ReadNumber<&CGRepStore::maxPercent>, WriteNumber<&CGRepStore::maxPercent>},
    {"MINP:", Section::kRepair, ReadNumber<&CGRepStore::minPercent>, WriteNumber<&CGRepStore::minPercent>},
    {"HEADERM:", Section::kRepair, ReadText<&CGRepStore::headerMessage>, WriteText<&CGRepStore::headerMessage>},
    {"PROMPTM:", Section::kRepair, ReadText<&CGRepStore::choicePrompt>, WriteText<&CGRepStore::choicePrompt>},
    {"VERIFYM:", Section::kRepair, ReadText<&CGRepStore::costPrompt>, WriteText<&CGRepStore::costPrompt>},
    {"YESM:", Section::kRepair, ReadText<&CGRepStore::doneMessage>, WriteText<&CGRepStore::doneMessage>},
    {"NOM:", Section::kRepair, ReadText<&CGRepStore::noMessage>, WriteText<&CGRepStore::noMessage>},
    {"NONEM:", Section::kRepair, ReadText<&CGRepStore::nothingMessage>, WriteText<&CGRepStore::nothingMessage>},
    {"INVALIDM:", Section::kRepair, ReadText<&CGRepStore::invalidMessage>, WriteText<&CGRepStore::invalidMessage>},
    {"NODAMAGEM:", Section::kRepair, ReadText<&CGRepStore::undamagedMessage>,
     WriteText<&CGRepStore::undamagedMessage>},
    {"PARTIALM:", Section::kRepair, ReadText<&CGRepStore::partialPrompt>, WriteText<&CGRepStore::partialPrompt>},
};

// ---- The lines that shape the list -------------------------------------------------

int ReadList(StoreLoad& load, const char* rest) {
  NoteHeadNumbers("LIST:", rest, 1);
  const int64_t count = ParseInt64(rest);
  if (!CheckCountRange("LoadStoreDefsFile", "LIST:", count, 0, kMaxIdListCount)) {
    return 0;
  }
  // A second LIST: starts the list anew, as its stores would be lost anyway.
  StoreListPtr list(new (std::nothrow) CVPTList());
  if (!list || !list->Init(static_cast<int>(count))) return LoadError("Could not create store list");
  load.list = std::move(list);
  load.store = nullptr;
  load.repair = nullptr;
  load.section = Section::kStore;
  return 1;
}

int ReadDefaultCredit(StoreLoad& load, const char* rest) {
  load.defaultCredit = StoreFieldAmount<uint8_t>(rest);
  return 1;
}

// The slot of a new store; a store read before under the same ID goes.
int TakeSlot(StoreLoad& load, int64_t id) {
  if (!load.list) return LoadError("STORE: or REPSTORE: before LIST:");
  if (id < 1 || id > load.list->GetSize()) {
    StoreError("Store %ld out of range (1 to %d)", id, load.list->GetSize());
    return 0;
  }
  const int position = static_cast<int>(id);
  if (load.list->GetTypeAt(position) == kStoreRepair)
    delete static_cast<CGRepStore*>(load.list->GetAt(position));
  else
    delete static_cast<CGStore*>(load.list->GetAt(position));
  load.list->SetAt(position, nullptr, kStoreOrdinary);
  return position;
}

int ReadStore(StoreLoad& load, const char* rest) {
  int64_t id = 0, capacity = 0;
  float modifier = 1.0f;
  const char* end = nullptr;
  NoteHeadNumbers("STORE:", rest, 2);
  if (rest) {
    // Held to 32 bits: a capacity past them is refused, never wrapped small.
    // A word where the ID or capacity stands is named above, once: the
    // modifier is looked for only after both.
    const bool head = ParseBoundedNumber(rest, INT32_MIN, INT32_MAX, &id, &end) &&
                      ParseBoundedNumber(end, INT32_MIN, INT32_MAX, &capacity, &end);
    if (head && sscanf(end, "%f", &modifier) != 1) {
      modifier = 1.0f;
      char word[64] = "";
      if (sscanf(end, "%63s", word) == 1 && !g_storeWhere.empty())
        NoteUnreadLine(g_storeWhere, std::string(word) + " is not a number");
    }
  }
  const int position = TakeSlot(load, id);
  if (!position) return 0;
  std::unique_ptr<CGStore> store(new (std::nothrow) CGStore());
  if (!store || !store->Init(static_cast<int>(capacity))) {
    StoreError("Could not create store %ld of %ld entries", id, capacity);
    return 0;
  }
  store->pricing.priceModifier = CheckedModifier(modifier, "STORE:");
  store->useCredit = load.defaultCredit;
  load.store = store.get();
  load.repair = nullptr;
  load.section = Section::kStore;
  load.list->SetAt(position, store.release(), kStoreOrdinary);
  return 1;
}

int ReadRepairStore(StoreLoad& load, const char* rest) {
  int64_t id = 0;
  int64_t price = 0;
  const char* end = nullptr;
  NoteHeadNumbers("REPSTORE:", rest, 2);
  if (rest) {
    ParseBoundedNumber(rest, INT32_MIN, INT32_MAX, &id, &end);
    ParseBoundedNumber(end, INT64_MIN, INT64_MAX, &price);
  }
  const int position = TakeSlot(load, id);
  if (!position) return 0;
  std::unique_ptr<CGRepStore> repair(new (std::nothrow) CGRepStore());
  if (!repair) return LoadError("Could not create repair store");
  StoreAmountNoted(repair->pricePerHP, price);
  load.repair = repair.get();
  load.store = nullptr;
  load.section = Section::kRepair;
  load.list->SetAt(position, repair.release(), kStoreRepair);
  return 1;
}

constexpr StoreKeyword kListKeywords[] = {
    {"LIST:", Section::kAny, ReadList, nullptr},
    {"DEF-USECREDIT:", Section::kAny, ReadDefaultCredit, nullptr},
    {"STORE:", Section::kAny, ReadStore, nullptr},
    {"REPSTORE:", Section::kAny, ReadRepairStore, nullptr},
};

const StoreKeyword* FindKeyword(const char* word, Section section) {
  for (const StoreKeyword& row : kListKeywords)
    if (strcmp(row.keyword, word) == 0) return &row;
  for (const StoreKeyword& row : kStoreKeywords)
    if (row.section == section && strcmp(row.keyword, word) == 0) return &row;
  return nullptr;
}

int WriteStoreLines(std::string* out, const void* record, Section section) {
  for (const StoreKeyword& row : kStoreKeywords)
    if (row.section == section && !row.write(out, row.keyword, record)) return 0;
  return 1;
}

}  // namespace

int LoadStoreDefsFile(CVPTList** stores, const char* path) {
  if (!stores) return 0;
  DebugMsg("Loading store definitions");
  CTextCursor file;
  if (!file.OpenText(path)) {
    DebugMsg("WARNING: Could not open file: %s", path ? path : "");
    return 0;
  }
  StoreLoad load;
  char word[kDataFileTokenSize];
  struct PlaceEnd {
    ~PlaceEnd() { g_storeWhere.clear(); }
  } placeEnd;
  // The word tables name a word that is no word of its field here.
  CReadingPlace place([] { return g_storeWhere; });
  while (file.ScanWord(word, kDataFileTokenSize)) {
    g_storeWhere = file.Where();
    const StoreKeyword* row = FindKeyword(word, load.section);
    if (!row) {
      // A word of the other kind of store is passed over where it stands.
      // Comment lines and the header line are no author's keyword either.
      if (word[0] != '#' && strncmp(word, kDataFileHeader, strlen(word)) != 0 &&
          !FindKeyword(word, load.section == Section::kStore ? Section::kRepair : Section::kStore))
        NoteUnknownKeyword(g_storeWhere, word);
      SkipRestOfLine(&file);
      continue;
    }
    // The line's own text: a value never reaches into the next line.
    const char* text = ReadLineText(&file);
    std::string rest = text ? text : "";
    SkipRestOfLine(&file);
    if (!row->read(load, rest.c_str())) return 0;
  }
  g_storeWhere = file.ShownName();
  if (!load.list) return LoadError("No LIST: line");
  *stores = load.list.release();
  return 1;
}

int LoadStoreDefs(CVPTList** stores, int dataSet) {
  std::string path;
  if (!DataSetFilePath(dataSet, "stores.dat", &path)) return 0;
  return LoadStoreDefsFile(stores, path.c_str());
}

int SaveStoreDefsFile(const CVPTList* stores, const char* path) {
  if (!stores) return 0;
  std::string out = std::string(kDataFileHeader) + "\n";
  Appendf(&out, "LIST: %d\n", stores->GetSize());
  for (int position = 1; position <= stores->GetSize(); ++position) {
    const void* record = stores->GetAt(position);
    if (!record) continue;
    if (stores->GetTypeAt(position) == kStoreRepair) {
      Appendf(&out, "REPSTORE: %d %d\n", position, static_cast<const CGRepStore*>(record)->pricePerHP);
      if (!WriteStoreLines(&out, record, Section::kRepair)) return 0;
    } else {
      const auto* store = static_cast<const CGStore*>(record);
      Appendf(&out, "STORE: %d %d %.9g\n", position, store->capacity, static_cast<double>(store->pricing.priceModifier));
      if (!WriteStoreLines(&out, record, Section::kStore)) return 0;
    }
  }
  // A line the reader would cut could not be read back as it was written.
  for (size_t start = 0, end = 0; start < out.size(); start = end + 1) {
    end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    if (end - start >= static_cast<size_t>(kDataFileTextSize)) {
      TDPrintLine("ERROR (SaveStoreDefsFile): Line too long to be read back");
      return 0;
    }
  }
  if (!WriteFileAtomically(path, out)) {
    TDPrintLine("ERROR (SaveStoreDefsFile): Could not write %s", path ? path : "");
    return 0;
  }
  return 1;
}
