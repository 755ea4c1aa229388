/*
 * Turns references into handle texts and back through one list of entries. Add numbers an entry
 * and returns its text, Find and Remove parse that text with ParseHandle and search by number, and
 * ForgetEngine drops entries by their engine pointer, which is compared but never followed here.
 */
#include "script/commands/scriptval_refs.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <cstdlib>


namespace {

constexpr char kHandlePrefix[] = "REF:";
constexpr size_t kHandlePrefixLength = sizeof kHandlePrefix - 1;

// The number of a handle text: the prefix and decimal digits only.
int ParseHandle(const char* text, uint32_t* number) {
  if (!text || std::string_view(text).substr(0, kHandlePrefixLength) != kHandlePrefix) return 0;
  const char* digits = text + kHandlePrefixLength;
  // strtoull would itself accept leading spaces or a sign, so "REF: 5" and "REF:-1" are turned
  // away here.
  if (*digits < '0' || *digits > '9') return 0;
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = strtoull(digits, &end, 10);
  if (*end != '\0' || errno == ERANGE || value > UINT32_MAX) return 0;
  *number = static_cast<uint32_t>(value);
  return 1;
}

}  // namespace

std::string CScriptRefTable::Add(const CScriptEngine* engine, const CScriptRef& ref) {
  // Number 0 is kept for no reference. After 4294967295 the counter wraps to 0 and stays there, so
  // later calls return "REF:0" instead of reusing a number.
  if (ref.IsNone() || nextNumber_ == 0) return std::string(kHandlePrefix) + "0";
  const uint32_t number = nextNumber_++;
  entries_.push_back({number, engine, ref});
  return kHandlePrefix + std::to_string(number);
}

int CScriptRefTable::Find(const char* text, CScriptRef* ref) const {
  uint32_t number = 0;
  if (!ref || !ParseHandle(text, &number)) return 0;
  if (number == 0) {
    *ref = CScriptRef();
    return 1;
  }
  for (const Entry& entry : entries_) {
    if (entry.number != number) continue;
    if (entry.ref.IsNone()) return 0;  // its object is gone
    *ref = entry.ref;
    return 1;
  }
  return 0;
}

void CScriptRefTable::Remove(const std::string& text) {
  uint32_t number = 0;
  if (!ParseHandle(text.c_str(), &number)) return;
  std::erase_if(entries_, [number](const Entry& entry) { return entry.number == number; });
}

void CScriptRefTable::ForgetEngine(const CScriptEngine* engine) {
  std::erase_if(entries_, [engine](const Entry& entry) { return entry.engine == engine; });
}

