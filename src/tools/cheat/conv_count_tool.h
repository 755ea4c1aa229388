// The conversation-count tool of the cheat menu (C O): how many creatures of
// the current map use each NPC definition that has talk content, shown and
// kept per map in "Tool-ConvCount\map<id>.txt" in the game directory, and
// the total over every kept map in "Tool-ConvCount\total.txt".
#pragma once

#include <cstdint>

class CVPList;

inline constexpr const char* kConvCountDir = "Tool-ConvCount";

// The counts of the creature list shown, and saved for a map id not 0. 1; 0
// with the message for no list or a failed count.
int ConvCountCreatureList(CVPList* creatures, uint16_t mapID);
// Every "map*" file of the directory added up and shown; saved with save set.
// 1 (also for a missing directory); 0 when a file cannot be added.
int ConvCountTotal(int save);
// The tool's menu (one key). 1.
int ConvCountTool(CVPList* creatures, uint16_t mapID);
