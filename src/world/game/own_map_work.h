// Work a command began on an object of the current map and must finish on
// that map: the removal of a creature killed or fled, the chest taken by a
// get, a trigger fired. A command whose end decides the work (a use's
// charge and guards, a chest opened by its own script, a talk's meeting)
// only notes at the leaving where the map is kept, and writes its end there
// once its script has ended (map_memory.h, saved_map_edit.h).
//
// Between the beginning and the end a script, a trigger, a power or a death
// may run and take the party to another map. Leaving the current map
// (LeaveMap, a battle's entry) then does every piece of work still open
// while the map is still current, before it is saved or buffered, so its
// save or buffer never keeps what the command already decided. What the
// command would still do to the party, the screen or the map the party is
// on now is the command's to stop (map_context.h).
#pragma once

#include <functional>

class CGame;

class COwnMapWork {
 public:
  // The work waits from here; it is done by Finish() or by the map's
  // leaving, whichever comes first, and never twice.
  COwnMapWork(CGame* game, std::function<int(CGame*)> work);
  // Gone from the waiting work; what was not done is not done.
  ~COwnMapWork();
  COwnMapWork(const COwnMapWork&) = delete;
  COwnMapWork& operator=(const COwnMapWork&) = delete;

  // The work now, unless it was done already: its result, 1 when done before.
  int Finish();
  // Done at the map's leaving (or by Finish).
  int IsDone() const { return done_; }

 private:
  friend void FinishOwnMapWork(CGame* game);
  CGame* game_;
  std::function<int(CGame*)> work_;
  int done_ = 0;
  COwnMapWork* outer_;
};

// Every piece of open work begun on the current map done, innermost first:
// the current map is about to be left.
void FinishOwnMapWork(CGame* game);
