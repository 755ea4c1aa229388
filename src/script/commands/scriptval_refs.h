// ScriptVal's references and the handles that stand for them in script text.
//
// A script keeps an object for a later statement by writing it into a Def
// line. The text written is a handle, "REF:<n>", that the program hands out
// and looks up again; it is never an address. A handle holds only while the
// engine that made it runs: when that run (or turn-script portion) ends its
// handles are forgotten, and numbers are never given twice, so a handle
// kept in text beyond its run, or made up, finds nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/utilities/life_marks.h"
#include "world/game/script_context.h"

class CScriptEngine;
struct CGCreature;

// What ScriptVal's reference register holds: the script object's kinds, or
// a creature; nothing when both are empty. Both know when their object is
// gone (framework/utilities/life_marks.h), so a handle to an object freed
// since it was made finds nothing, as a made-up handle does.
struct CScriptRef {
  CScriptObject object;
  CLiveRef<CGCreature> creature;
  int IsNone() const { return !creature.Get() && object.IsNone(); }
};

class CScriptRefTable {
 public:
  // The handle text for the reference, made on the engine; "REF:0" for none.
  std::string Add(const CScriptEngine* engine, const CScriptRef& ref);
  // The reference a handle text stands for. 0 for a text that is no live handle.
  int Find(const char* text, CScriptRef* ref) const;
  void Remove(const std::string& text);
  // Every handle the engine made.
  void ForgetEngine(const CScriptEngine* engine);
  size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    uint32_t number;
    const CScriptEngine* engine;
    CScriptRef ref;
  };
  std::vector<Entry> entries_;
  uint32_t nextNumber_ = 1;
};

