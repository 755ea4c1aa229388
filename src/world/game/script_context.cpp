/*
 * Names the kind a script object holds, using the variant's index into a table.
 */
#include "world/game/script_context.h"

#include <iterator>

namespace {
// In the order of CScriptObject::Value's alternatives.
constexpr const char* kKindNames[] = {"none",           "power",           "item",          "character",
                                      "vehicle",        "zoom map entry",  "circle iterator",
                                      "line iterator",  "party iterator",  "statement"};
// A kind added without its name stops the build here; two names swapped would not.
static_assert(std::size(kKindNames) == std::variant_size_v<CScriptObject::Value>);
}  // namespace

// A dead object gives "none", although value_ still has its old alternative.
const char* CScriptObject::KindName() const { return NameAt(IsLive() ? value_.index() : 0); }

const char* CScriptObject::NameAt(size_t index) {
  return index < std::size(kKindNames) ? kKindNames[index] : "unknown";
}
