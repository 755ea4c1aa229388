// What follows a change of the scenario's sets (frames, tiles, sounds,
// creature and NPC definitions) made by a script or undone by the revert
// list: whatever refers into the sets is bound again to what they hold now.
#pragma once

class CGame;

// Creatures of the current map and of the maps held in memory bound again
// to their definitions by ID (RebindCreatureDefinitions), and the overhead
// display's cells to the frames and tiles of its sets. Only references
// change, so it is safe at any step of a map set-up. Null: nothing.
void AfterScenarioSetsChanged(CGame* game);

// The overhead display's cells take their frames and tile objects again
// from its sets, so that no cell shows a freed frame.
void RefreshOverheadCells(CGame* game);
