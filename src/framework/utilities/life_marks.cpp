#include "framework/utilities/life_marks.h"

#include <unordered_map>

#include "framework/utilities/map_context.h"

namespace {

// Every live marked object by address. The engine runs on one thread.
struct CLifeTable {
  std::unordered_map<const void*, uint64_t> serials;
  uint64_t nextSerial = 1;
};

// Kept to the very end of the process: objects of static lifetime may end after it.
CLifeTable& Table() {
  static CLifeTable* const table = new CLifeTable;
  return *table;
}

}  // namespace

uint64_t CarriedSerialOf(const void* object) {
  const CLifeTable& table = Table();
  const auto found = table.serials.find(object);
  return found == table.serials.end() ? 0 : found->second;
}

CLifeMark::CLifeMark(const void* owner) : owner_(owner) {
  CLifeTable& table = Table();
  table.serials[owner] = table.nextSerial++;
}

CLifeMark::~CLifeMark() { Table().serials.erase(owner_); }
