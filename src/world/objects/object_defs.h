// Definition look-ups the object-list operations share: a definition list
// holds each definition at the position of its ID.
#pragma once

#include <cstdint>

#include "framework/containers/vp_list.h"

template <class Def>
Def* DefinitionByID(const CVPList* definitions, uint16_t id) {
  return definitions && id >= 1 ? static_cast<Def*>(definitions->GetAt(id - 1)) : nullptr;
}

template <class Object>
Object* ObjectAt(const CVPList* list, int position) {
  return list && position >= 1 ? static_cast<Object*>(list->GetAt(position - 1)) : nullptr;
}
