/*
 * Counts how many creatures on a map use each NPC definition with something to say, and adds up
 * the counts saved for several maps. A map's count goes from the creature list into a result list
 * and from there to the screen and, if wanted, to a file of its own. The total is built from those
 * files alone, so a map counts towards it only after its count has been saved.
 */
#include "tools/cheat/conv_count_tool.h"

#include <cstring>
#include <string>

#include "framework/containers/vp_list.h"
#include "framework/files/files.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "tools/cheat/conv_count_list.h"

namespace {

// Talk text, a conversation script, a store, or something to give.
int HasTalkContent(const CGNPCDef* npc) {
  return npc && ((npc->talk && npc->talk[0]) || npc->convScript != 0 || npc->store != 0 || npc->give != nullptr);
}

int MakeCountDir() {
  if (FileExists(kConvCountDir)) return 1;
  return MakeDir(kConvCountDir);
}

}  // namespace

int ConvCountCreatureList(CVPList* creatures, uint16_t mapID) {
  TDPrintLine("Conv list:");
  if (!creatures) {
    TDPrintLine("ERROR(ConvCountCreatureList): Missing param(s)");
    return 0;
  }
  CGConvCountResultList list;
  // One pair per creature is enough, as each adds at most one new id. An empty creature list fails
  // here, since Init refuses a size below 1.
  if (!list.Init(creatures->GetSize())) return 0;
  int smallest = 0, largest = 0;
  for (int position = 1; position <= creatures->GetSize(); ++position) {
    const auto* creature = static_cast<const CGCreature*>(creatures->GetAt(position - 1));
    if (!creature || !HasTalkContent(creature->npc)) continue;
    const uint16_t id = creature->npc->head.id;
    if (id == 0) continue;  // 0 marks a free pair; such a definition cannot be counted
    CGConvCountPair* pair = list.FindOrAdd(id);
    if (!pair) return 0;
    ++pair->count;
    // Id 0 was skipped above, so a smallest of 0 can stand for nothing counted yet. The two bounds
    // later limit the range of ids that is printed.
    if (smallest == 0 || id < smallest) smallest = id;
    if (id > largest) largest = id;
  }
  if (smallest == 0) return 1;
  std::string path;
  // Map id 0 asks for display only; map 12 would be written to map12.txt.
  if (mapID != 0) {
    if (!MakeCountDir()) {
      TDPrintLine("ERROR(ConvCountCreatureList): Could not create missing directory Tool-ConvCount");
      return 1;
    }
    path = JoinPath(kConvCountDir, ("map" + std::to_string(mapID) + ".txt").c_str());
  }
  OutputCGConvCountResultList(&list, path.empty() ? nullptr : path.c_str(), smallest, largest, 1);
  return 1;
}

int ConvCountTotal(int save) {
  CDirIterator directory;
  CGConvCountResultList total;
  int smallest = 0, largest = 0;
  if (directory.Open(kConvCountDir)) {
    for (const char* name = directory.NextFile(); name; name = directory.NextFile()) {
      // The prefix picks the per-map files and passes over total.txt in the same folder, which
      // would otherwise be added into the next total. If map3.txt holds "12: 2" and map7.txt "12:
      // 5", the total for id 12 is 7.
      if (strncmp(name, "map", 3) != 0) continue;
      const std::string fileName = name;  // the listing's buffer changes with the next entry
      TDPrintLine("%s", fileName.c_str());
      const std::string path = JoinPath(kConvCountDir, fileName.c_str());
      if (!TotalAccumConvCountFile(&total, path.c_str(), &smallest, &largest)) return 0;
    }
  }
  if (smallest == 0) return 1;
  std::string path;
  if (save) path = JoinPath(kConvCountDir, "total.txt");
  OutputCGConvCountResultList(&total, path.empty() ? nullptr : path.c_str(), smallest, largest, 1);
  return 1;
}

int ConvCountTool(CVPList* creatures, uint16_t mapID) {
  TDPrintLine("*** Conv Count Tool ***");
  TDPrintLine("1: Current map and display");
  TDPrintLine("2: Current map, display, and save");
  TDPrintLine("3: Total and display");
  TDPrintLine("4: Total, display, and save");
  TDPrint("Which? ");
  const int key = TDGetKeyEcho();
  TDNewLine();
  switch (key) {
    // Passing 0 in place of the map's id is what keeps this choice from writing a file.
    case '1': ConvCountCreatureList(creatures, 0); break;
    case '2': ConvCountCreatureList(creatures, mapID); break;
    case '3': ConvCountTotal(0); break;
    case '4': ConvCountTotal(1); break;
    default: TDPrintLine("None"); break;
  }
  return 1;
}
