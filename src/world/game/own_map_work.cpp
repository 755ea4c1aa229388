#include "world/game/own_map_work.h"

#include <utility>

namespace {

// The open work, innermost first: each piece lives on its command's stack.
COwnMapWork* innermost = nullptr;

}  // namespace

COwnMapWork::COwnMapWork(CGame* game, std::function<int(CGame*)> work)
    : game_(game), work_(std::move(work)), outer_(innermost) {
  innermost = this;
}

COwnMapWork::~COwnMapWork() {
  // Commands end innermost first; a stray order is mended rather than broken.
  for (COwnMapWork** link = &innermost; *link; link = &(*link)->outer_) {
    if (*link == this) {
      *link = outer_;
      break;
    }
  }
}

int COwnMapWork::Finish() {
  if (done_) return 1;
  done_ = 1;
  return work_ ? work_(game_) : 1;
}

void FinishOwnMapWork(CGame* game) {
  for (COwnMapWork* work = innermost; work; work = work->outer_)
    if (work->game_ == game) work->Finish();
}
