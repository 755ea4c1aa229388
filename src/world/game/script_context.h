// The script context: what the starters of scripts and the script commands
// leave for each other in the game object (the CGame "Scripts" block holds
// the members). Here are the kinds those members take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>

#include "framework/utilities/life_marks.h"

class CScriptLine;
struct CGCreaturePower;
struct CGItem;
struct CGPC;
struct CGVehicle;
// Built with the zoom maps, the area iterators and the party commands.
struct CZMEntryInfo;
class CCircleIterator;
class CSLineIterator;
struct CPartyIterator;

// Why the running script was started (the game's script type).
inline constexpr uint8_t kScriptTypeNone = 0;
inline constexpr uint8_t kScriptTypeConv = 1;
inline constexpr uint8_t kScriptTypeTrigger = 2;
inline constexpr uint8_t kScriptTypeStart = 3;
inline constexpr uint8_t kScriptTypeExit = 4;
inline constexpr uint8_t kScriptTypeUse = 5;
inline constexpr uint8_t kScriptTypeLook = 6;
inline constexpr uint8_t kScriptTypeRenc = 7;
inline constexpr uint8_t kScriptTypePower = 8;

// Bits of the game's script flags.
inline constexpr uint8_t kScriptFlagTeleported = 8;  // Teleport moved the party to another map

// The script object: one object a command or a starter leaves for later
// commands. It is never owned here. It carries its kind, so a command that
// expects one kind and finds another can refuse instead of misreading it,
// and a live reference to it (framework/utilities/life_marks.h): once the
// object is freed, or another made in its place, or the party has left the
// map it was set on, it holds nothing.
class CScriptObject {
 public:
  using Value = std::variant<std::monostate, CGCreaturePower*, CGItem*, CGPC*, CGVehicle*, CZMEntryInfo*,
                             CCircleIterator*, CSLineIterator*, CPartyIterator*, CScriptLine*>;

  void Clear() {
    value_ = std::monostate{};
    live_.Clear();
  }
  template <class T>
  void Set(T* object) {
    if (!object) return Clear();
    value_ = object;
    live_.Set(object);
  }
  int IsNone() const { return std::holds_alternative<std::monostate>(value_) || !IsLive(); }
  template <class T>
  int Holds() const {
    return std::holds_alternative<T*>(value_) && IsLive();
  }
  // The object when it is of that kind and lives, else null.
  template <class T>
  T* Get() const {
    T* const* object = std::get_if<T*>(&value_);
    return object && IsLive() ? *object : nullptr;
  }
  // "none", "power", "item", "character", "vehicle", "zoom map entry",
  // "circle iterator", "line iterator", "party iterator", "statement".
  const char* KindName() const;
  template <class T>
  static const char* KindNameOf() {
    return NameAt(Value(std::in_place_type<T*>, nullptr).index());
  }

 private:
  static const char* NameAt(size_t index);
  // Kinds without a life mark are never freed while a script runs; every
  // kind is held only in the map context it was set in (life_marks.h).
  int IsLive() const { return std::holds_alternative<std::monostate>(value_) || live_.Get(); }
  Value value_;
  CLiveRef<const void> live_;
};
