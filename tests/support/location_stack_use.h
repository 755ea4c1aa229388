// How a use of a location changes the return stack, read from a map's list
// as its file gives it (the definition looked up by ID, not bound), the way
// a use reads it: the location's link type, else its definition's
// activation, else a plain link. ENTER and ENTERBORDER, or the enter flag of
// the location or of its definition, put the cell it is used from on the
// stack; EXIT or the exit flag lead to the stack's top.
#pragma once

#include "framework/containers/vp_list.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "world/locations/use_location.h"

struct LocationStackUse {
  bool pushes = false;
  bool exits = false;
};

inline LocationStackUse StackUseOf(const CGLocation& location, CVPList* locationDefs) {
  const int id = location.defID;
  const auto* def = locationDefs && id >= 1 && id <= locationDefs->GetSize()
                        ? static_cast<const CGLocationDef*>(locationDefs->GetAt(id - 1))
                        : nullptr;
  const int type = location.linkType ? location.linkType : def && def->activation ? def->activation : kLinkNormal;
  LocationStackUse use;
  use.pushes = type == kLinkEnter || type == kLinkEnterBorder || (location.flags & kLocationEnter) ||
               (def && (def->locationFlags & kLocationDefEnter));
  use.exits = type == kLinkExit || (location.flags & kLocationExit);
  return use;
}
