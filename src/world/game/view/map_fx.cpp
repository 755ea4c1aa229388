/*
 * Draws a short-lived effect over the current map view, holds it, then puts the view back. DoFX
 * picks by type and display: one cell, the whole overhead view, or the first-person image. The
 * cell and view effects paint pixels straight onto the display, the circles walk cells through
 * WalkCircle, and the tile overlays cycle frames through RunTileEffect. Cell and view effects
 * switch animation off while they show. Where nothing can be drawn, most paths play the sound and
 * still report success.
 */
#include "world/game/view/map_fx.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "display/first_person/first_person_display.h"
#include "display/maps/map.h"
#include "display/maps/pixel_ops.h"
#include "display/maps/tile.h"
#include "display/overhead/cell_effects.h"
#include "display/overhead/fx_records.h"
#include "display/overhead/map_display.h"
#include "display/overhead/tile_overlay.h"
#include "framework/app_shell.h"
#include "framework/files/image_array.h"
#include "framework/sound/sound_set.h"
#include "framework/sound/wave_sound.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/colour_ops.h"
#include "world/combat/area_iterators.h"
#include "world/game/game.h"
#include "world/game/game_sound.h"
#include "world/game/view/map_view.h"
#include "world/turns/line_of_sight.h"
#include "world/turns/terrain_beyond.h"

namespace {

// A function-local static is built at first use, so it can be used before other globals are set
// up. It starts empty, which NoteFX takes as nobody listening.
FXListener& Listener() {
  static FXListener listener;
  return listener;
}

constexpr unsigned kTileFrameDelay = 100;  // ms per frame of an effect tile
constexpr int kMaxTileCycles = 99;
// Counts the cells taken from the iterator, including those then skipped as off the map or out of
// sight.
constexpr int kMaxCircleCells = 255;
constexpr int kPlayKeep = 5;       // play on while the effect runs
constexpr int kCollectWhenDone = 6;

// One row of the cell effects of DoFX.
struct CCellFXType {
  uint16_t type;
  int pattern, kind;
  uint8_t red, green, blue;
};
// Type 0 is dealt with before this table is searched, and a type with no row, such as 1 or 9,
// becomes the whole view in negative. kFillDefault lets WorkCellImage choose the kind from the
// pattern; type 7 names its kind because a solid cell would otherwise keep its figure.
const CCellFXType kCellFXTypes[] = {
    {2, kCellFXCircle, kFillDefault, 255, 255, 255}, {3, kCellFXSolid, kFillDefault, 255, 255, 255},
    {4, kCellFXSolid, kFillDefault, 255, 0, 0},      {5, kCellFXSolid, kFillDefault, 0, 255, 0},
    {6, kCellFXSolid, kFillDefault, 0, 0, 255},      {7, kCellFXSolid, kFillCutOut, 255, 255, 255},
    {8, kCellFXBorder, kFillDefault, 255, 255, 255},
};

int IsOverhead(const CGame* game) { return game->displayType != kDisplayFirstPerson; }

// Keeps an effect on screen: for its sound when one is given and sound is on,
// else FXDELAY milliseconds with messages dispatched.
void HoldEffect(CGame* game, uint16_t sound) {
  // Noted before the sound, so a listener hears "HOLD" and then "SOUND n".
  NoteFX("HOLD");
  if (sound && game->soundOn) PlayFXSound(game, sound);
  else ASleep(game->fxDelay);
}

// The display's animation switch off for the life of the record, then back.
class CAnimationPause {
 public:
  // The constructor is the template, not the class, so one type serves both displays. The old
  // setting is read while restore_ is initialised, before the body switches animation off; the
  // other order would save 0.
  template <class Display>
  explicit CAnimationPause(Display* display)
      : restore_([display, on = display->GetAnimate()] { display->SetAnimate(on); }) {
    display->SetAnimate(0);
  }
  ~CAnimationPause() { restore_(); }
  // A copy would run the restore twice.
  CAnimationPause(const CAnimationPause&) = delete;
  CAnimationPause& operator=(const CAnimationPause&) = delete;

 private:
  std::function<void()> restore_;
};

// White where the source pixel is black, black where it is not.
void Negate(unsigned char* target, const unsigned char* source, size_t pixels, int bytes) {
  // Each pixel is read before it is written, so source and target may be the same buffer, as
  // DoFPViewFX has it. A fourth byte, where pixels have one, becomes 0.
  for (size_t i = 0; i < pixels; ++i) {
    const unsigned char value = IsBlackPixel(source + i * bytes, bytes) ? 255 : 0;
    for (int b = 0; b < bytes; ++b) target[i * bytes + b] = b < 3 ? value : 0;
  }
}

// The pixels of one frame of the display's frame set, or 0.
int MakeFrameImage(const CMDisplay* display, CBArray* image) {
  // The image gets the size and pixel depth of one display cell, which the pixel loops and
  // DrawCellImage count on.
  int width = 0, height = 0, bytes = 0;
  display->GetFrameSize(&width, &height, &bytes);
  if (!image->Create(width, height, bytes)) return 0;
  return image->Fill(0);
}

// The cell's pattern worked by its fill kind (DoCellFX steps 2 to 4).
int WorkCellImage(CBArray* work, const unsigned char* frame, int pattern, int kind, const unsigned char* colour) {
  // The frame must hold as many pixels of the same depth as the work image, and the colour must
  // hold one whole pixel.
  int width = 0, height = 0, bytes = 0;
  work->GetSize(&width, &height, &bytes);
  unsigned char* pixels = work->GetBuffer();
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  // This is the circle's own kind; the other two patterns replace it. A pattern that is neither
  // border nor solid is drawn as the circle.
  int ownKind = kFillCutOut;
  if (pattern == kCellFXBorder) {
    ownKind = kFillNone;
    // The border starts from the cell's own picture, so only the outermost pixels change.
    std::memcpy(pixels, frame, count * bytes);
    for (int x = 0; x < width; ++x) {
      work->SetCell(colour, x, 0);
      work->SetCell(colour, x, height - 1);
    }
    for (int y = 0; y < height; ++y) {
      work->SetCell(colour, 0, y);
      work->SetCell(colour, width - 1, y);
    }
  } else if (pattern == kCellFXSolid) {
    ownKind = kFillFigure;
    if (!work->FillPattern(colour, bytes)) return 0;
  } else if (!CBADrawCentredCircle(work)) {
    return 0;
  }
  if (kind == kFillDefault) kind = ownKind;
  // With kFillNone the pattern stays as drawn.
  if (kind != kFillFigure && kind != kFillCutOut) return 1;
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* source = frame + i * bytes;
    // Black counts as the cell's background, so the pattern shows through there. For type 4 (solid
    // red), a black source pixel stays red and any other is copied; for type 7 (solid white), any
    // other turns to 0.
    if (IsBlackPixel(source, bytes)) continue;
    if (kind == kFillFigure) std::memcpy(pixels + i * bytes, source, bytes);
    else std::memset(pixels + i * bytes, 0, bytes);
  }
  return 1;
}

// A cell past the map's edge is carried across a wrapping edge; 0 when it
// lies beyond the map.
int OntoMap(const CGame* game, int16_t* column, int16_t* row) {
  return GetTerrainBeyondShort(game, column, row, nullptr) == 0;
}

// Walks the circle of FXCircleIterator and FXCircleIteratorEx and hands each
// cell that passes to show(column, row); 1, or 0 after the error line.
template <class Show>
int WalkCircle(CGame* game, int column, int row, int radius, Show show) {
  auto iterator = std::make_unique<CCircleIterator>();
  // The rings start at 1, so the centre is not among the cells; callers draw it themselves when
  // asked.
  if (!iterator->Init(1, radius)) {
    TDPrintLine("ERROR (FXCircleIterator): Could not init iterator");
    return 0;
  }
  iterator->SetCentre(FitCode<int16_t>(column), FitCode<int16_t>(row));
  // Reaching the limit ends the walk as a success, with the remaining cells left out.
  for (int taken = 0; taken < kMaxCircleCells; ++taken) {
    int16_t x = 0, y = 0;
    const CircleStep result = iterator->Next(&x, &y);
    if (result == CircleStep::kDone) break;
    if (result != CircleStep::kCell) {
      TDPrintLine("ERROR (FXCircleIterator): Error in iterator");
      return 0;
    }
    // This may rewrite x and y to the cell across a wrapping edge, so it must come before the
    // sight check and show.
    if (!OntoMap(game, &x, &y)) continue;
    // Cells of ring 1 are shown without a sight check.
    if (iterator->GetRadius() > 1) {
      uint8_t sight = kSightClear;
      CheckLineOfSight(game, &sight, column, row, x, y);
      if (sight != kSightClear) continue;
    }
    // A 0 from show stops the walk at once; any message is left to show.
    if (!show(x, y)) return 0;
  }
  return 1;
}

// The effect stays up while PlayFXSound runs. With sound 0 that returns at once and the redraw
// follows directly.
int FinishCircle(CGame* game, uint16_t sound) {
  NoteFX("HOLD");
  PlayFXSound(game, sound);
  // The overhead redraw starts with CreateSTMap, which builds the screen tiles anew and so drops
  // the temporary ones.
  if (!game->RedrawAll()) {
    TDPrintLine("ERROR (FXCircleIterator): Could not redraw (restore without changes)");
    return 0;
  }
  return 1;
}

int ShowCircleTiles(CGame* game, int column, int row, int radius, int withCentre, uint16_t tile, uint16_t sound) {
  CMDisplay* display = game->overhead;
  if (!display) return 0;
  // The result of PutTileAtMapCell is dropped on purpose: a cell outside the view gives 0 there,
  // and that must not end the walk.
  auto put = [&](int x, int y) {
    PutTileAtMapCell(display, x, y, tile);
    return 1;
  };
  if (!WalkCircle(game, column, row, radius, put)) return 0;
  if (withCentre) put(column, row);
  // The display's own redraw is used because CGame::RedrawAll would rebuild the screen tiles and
  // lose the ones just put.
  if (!display->FullRedraw()) {
    TDPrintLine("ERROR (FXCircleIterator): Could not redraw (apply temporary changes)");
    return 0;
  }
  return FinishCircle(game, sound);
}

// The effect tile of a tile-overlay effect, its frame delay and mark spec.
struct CTileEffect {
  // Found in game->overheadTiles and not freed here.
  CTile* tile = nullptr;
  unsigned delay = kTileFrameDelay;
  CTileOLColour spec;
};

int PrepareTileEffect(CGame* game, uint16_t tileID, const CScriptPos* params, CTileEffect* effect) {
  effect->tile = game->overheadTiles ? game->overheadTiles->Find(tileID) : nullptr;
  if (!effect->tile || effect->tile->GetFrameCount() < 1) return 0;
  if (params) {
    // A negative delay keeps the default of 100 ms, while 0 is taken as given and means no wait
    // between frames.
    if (params->frameDelay >= 0) effect->delay = static_cast<unsigned>(params->frameDelay);
    effect->spec.red = params->red;
    effect->spec.green = params->green;
    effect->spec.blue = params->blue;
  }
  return 1;
}

// Cycles the frames of the effect tile through mark(spec): repeat cycles at
// least, and on while the kept sound still plays, at most 99. 1 / 0.
template <class Mark>
int CycleTileEffect(CTileEffect& effect, int repeat, CWaveSound* sound, Mark mark) {
  // The end is tested after the frames, so even a repeat of 0 shows one full cycle. A four-frame
  // tile at 100 ms with repeat 3 and no sound runs 12 frames, about 1.2 seconds; a repeat of 200
  // stops at 99 cycles.
  for (int cycle = 1; cycle <= kMaxTileCycles; ++cycle) {
    for (int frame = 0; frame < effect.tile->GetFrameCount(); ++frame) {
      if (!effect.tile->GetFrame(frame, &effect.spec.frameId)) return 0;
      if (!mark(effect.spec)) return 0;
      if (effect.delay) ASleep(effect.delay);
    }
    // The sound is first asked about once the repeats are done, then after each further cycle;
    // only an answer of 1 counts as finished.
    if (cycle >= repeat && (!sound || PlaySoundObject(sound, kCollectWhenDone) == 1)) return 1;
  }
  return 1;
}

// The kept sound of a tile-overlay effect, started; none for ID 0. 0 when
// the sound cannot be had or started.
int StartKeptSound(CGame* game, uint16_t soundID, CWaveSound** sound) {
  *sound = nullptr;
  if (!soundID) return 1;
  // Noted here because this sound does not go through PlayFXSound.
  NoteFX("SOUND " + std::to_string(soundID));
  *sound = GetSetSound(game->soundSet, soundID);
  return *sound && PlaySoundObject(*sound, kPlayKeep);
}

// Runs overlay, tile, sound and frames as a chain in which the first failure skips the rest, so a
// missing tile starts no sound. The mark callback decides where each frame is drawn.
template <class Mark>
int RunTileEffect(CGame* game, const char* name, uint16_t tile, int repeat, uint16_t soundID,
                  const CScriptPos* params, int oneFrameKeep, Mark mark) {
  CTileOL overlay;
  CTileEffect effect;
  CWaveSound* sound = nullptr;
  int ok = overlay.Init(game->overhead) && PrepareTileEffect(game, tile, params, &effect);
  // TileOLFX allows this and TileOLFXMulti does not; a tile with several frames leaves keep unset.
  if (ok && oneFrameKeep && effect.tile->GetFrameCount() == 1) effect.spec.keep = 1;
  ok = ok && StartKeptSound(game, soundID, &sound);
  ok = ok && CycleTileEffect(effect, repeat, sound, [&](const CTileOLColour& spec) { return mark(overlay, spec); });
  // Runs after a failure too, so a half-finished effect does not leave its overlay behind.
  overlay.Remove();
  if (!ok) TDPrintLine("ERROR (%s)", name);
  return ok;
}

}  // namespace

// Replaces the previous listener; an empty function switches the notes off.
void SetFXListener(FXListener listener) { Listener() = std::move(listener); }

void NoteFX(const std::string& note) {
  if (Listener()) Listener()(note);
}

int PlayFXSound(CGame* game, uint16_t sound) {
  // No game or sound 0 counts as success and leaves no note.
  if (!game || !sound) return 1;
  NoteFX("SOUND " + std::to_string(sound));
  return PlaySoundID(game, sound, 0);
}

int DoFX(CGame* game, uint16_t type, uint16_t sound, int column, int row) {
  if (!game) return 0;
  // Noted before the dispatch, whichever view is shown. DoFX with type 4 and sound 0 at 5, 6 gives
  // "FX 4 0 at 5 6", then "HOLD" if the cell is on view.
  NoteFX("FX " + std::to_string(type) + " " + std::to_string(sound) + " at " + std::to_string(column) + " " +
         std::to_string(row));
  if (type == 0) return PlayFXSound(game, sound);
  // The first-person view has no use for the cell or the type from here on.
  if (!IsOverhead(game)) return DoFPViewFX(game, sound);
  for (const CCellFXType& cell : kCellFXTypes)
    if (cell.type == type)
      return DoCellFX(game, cell.pattern, sound, column, row, cell.kind, cell.red, cell.green, cell.blue);
  return DoViewFX(game, 1, sound);
}

// Uses the party's map cell as it stands at the call.
int DoFXAtParty(CGame* game, uint16_t type, uint16_t sound) {
  if (!game) return 0;
  return DoFX(game, type, sound, game->partyColumn, game->partyRow);
}

// The type is ignored. With the display off the caller gets the sound's own result, where
// DoFPViewFX would answer 1.
int DoFPFX(CGame* game, uint16_t, uint16_t sound) {
  if (!game) return 0;
  if (!sound) return 1;
  if (!game->displayActive) return PlayFXSound(game, sound);
  return DoFPViewFX(game, sound);
}

int DoCellFX(CGame* game, int pattern, uint16_t sound, int column, int row, int kind, int red, int green,
             int blue) {
  if (!game) return 0;
  CMDisplay* display = game->overhead;
  int screenColumn = 0, screenRow = 0;
  // With nothing to show there is no hold, so without a sound this returns at once.
  if (!game->displayActive || !display || !display->MapToScreen(&screenColumn, &screenRow, column, row)) {
    PlayFXSound(game, sound);
    return 1;
  }
  CBArray work;
  if (!MakeFrameImage(display, &work)) return 0;
  // The picture now in the cell serves both as source for the pattern and as what is drawn back
  // afterwards.
  const unsigned char* frame = display->GetCellFrame(screenColumn, screenRow);
  if (!frame) frame = display->GetBlankFrame();
  int width = 0, height = 0, bytes = 0;
  work.GetSize(&width, &height, &bytes);
  const std::vector<unsigned char> colour = ColourCell(bytes, red, green, blue);
  // Every failure comes before the first draw, so a 0 leaves the screen as it was.
  if (!frame || !WorkCellImage(&work, frame, pattern, kind, colour.data())) return 0;
  // The hold can dispatch messages, and an animation step in that time could paint over the
  // effect.
  CAnimationPause pause(display);
  display->DrawCellImage(work.GetBuffer(), screenColumn, screenRow);
  HoldEffect(game, sound);
  // One cell is restored by drawing its old picture again, with no full redraw.
  display->DrawCellImage(frame, screenColumn, screenRow);
  return 1;
}

// The pattern number is unused. One work image is refilled for each cell in turn, and RedrawAll
// restores them together.
int DoViewFX(CGame* game, int, uint16_t sound) {
  if (!game) return 0;
  CMDisplay* display = game->overhead;
  if (!game->displayActive || !display) {
    PlayFXSound(game, sound);
    return 1;
  }
  CBArray work;
  if (!MakeFrameImage(display, &work)) return 0;
  int width = 0, height = 0, bytes = 0, columns = 0, rows = 0;
  work.GetSize(&width, &height, &bytes);
  display->GetSize(&columns, &rows);
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  CAnimationPause pause(display);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const unsigned char* frame = display->GetCellFrame(c, r);
      if (!frame) frame = display->GetBlankFrame();
      if (!frame) continue;
      Negate(work.GetBuffer(), frame, pixels, bytes);
      display->DrawCellImage(work.GetBuffer(), c, r);
    }
  HoldEffect(game, sound);
  // The pause ends after the return value is worked out, so the redraw still runs with animation
  // off.
  return game->RedrawAll();
}

int DoFPViewFX(CGame* game, uint16_t sound) {
  if (!game) return 0;
  if (!sound) return 1;
  CMVDisplay* view = game->firstPerson;
  if (!game->displayActive || !view || !view->GetImage()) {
    PlayFXSound(game, sound);
    return 1;
  }
  CBArray* image = view->GetImage();
  int width = 0, height = 0, bytes = 0;
  image->GetSize(&width, &height, &bytes);
  // The negative overwrites the view's own image, so the old pixels are gone and only a fresh
  // redraw brings them back.
  Negate(image->GetBuffer(), image->GetBuffer(), static_cast<size_t>(width) * static_cast<size_t>(height), bytes);
  CAnimationPause pause(view);
  view->Display();
  HoldEffect(game, sound);
  return game->RedrawAll();
}

int TileOLFX(CGame* game, int column, int row, uint16_t tile, int repeat, uint16_t sound, const CScriptPos* params) {
  if (!game || !game->overhead) return 0;
  int screenColumn = 0, screenRow = 0;
  // A cell outside the view is no error: the call returns 1 without animation or sound. The screen
  // cell is worked out once and kept for the whole run.
  if (!game->overhead->MapToScreen(&screenColumn, &screenRow, column, row)) return 1;
  return RunTileEffect(game, "TileOLFX", tile, repeat, sound, params, 1,
                       [&](CTileOL& overlay, const CTileOLColour& spec) {
                         return overlay.DrawCell(screenColumn, screenRow, kMarkTileFrame, &spec);
                       });
}

int TileOLFXMulti(CGame* game, uint16_t tile, int repeat, uint16_t sound, const CScriptPos* params) {
  if (!game || !game->overhead) return 0;
  // Counted once before the run and handed to every DrawAll; a count of 0 is refused.
  const int frames = CountDisplayFrames(game->overhead);
  if (frames == 0) {
    TDPrintLine("ERROR (TileOLFXMulti)");
    return 0;
  }
  const uint8_t skipEmpty = params ? params->skipEmpty : 0;
  return RunTileEffect(game, "TileOLFXMulti", tile, repeat, sound, params, 0,
                       [&](CTileOL& overlay, const CTileOLColour& spec) {
                         // The spec belongs to the running cycle and is read-only here, so
                         // skipEmpty goes into a copy.
                         CTileOLColour all = spec;
                         all.skipEmpty = skipEmpty;
                         return overlay.DrawAll(kMarkTileFrame, frames, &all);
                       });
}

namespace {

// The circles are drawn on the overhead view only; elsewhere, or with the map
// display off, they are their sound alone.
int CircleCannotShow(CGame* game, uint16_t sound) {
  // This test also plays the sound when it answers 1, so call it once per effect and stop there.
  if (game->displayActive && game->overhead && IsOverhead(game)) return 0;
  PlayFXSound(game, sound);
  return 1;
}

}  // namespace

int FXCircleIterator(CGame* game, int column, int row, int radius, int withCentre, uint16_t tile, uint16_t sound) {
  if (!game) return 0;
  if (CircleCannotShow(game, sound)) return 1;
  return ShowCircleTiles(game, column, row, radius, withCentre, tile, sound);
}

int FXCircleIteratorEx(CGame* game, int column, int row, int radius, int withCentre, const CFXColour* definition) {
  if (!game) return 0;
  if (!definition) {
    TDPrintLine("ERROR (FXCircleIterator): FX definition param missing");
    return 0;
  }
  // Checked before the kind, so both kinds fall back to the sound alone.
  if (CircleCannotShow(game, definition->soundId)) return 1;
  // Kind 1 is the cell effect below; any other kind uses tileOrFrame as a tile ID, where the cell
  // effect takes it as a frame ID.
  if (definition->kind != 1)
    return ShowCircleTiles(game, column, row, radius, withCentre, definition->tileOrFrame, definition->soundId);
  CMDisplay* display = game->overhead;
  auto effect = std::make_unique<CCellFX>();
  if (!display || !effect->Init(display)) {
    TDPrintLine("ERROR (FXCircleIterator): Could not init standard FX object");
    return 0;
  }
  effect->SetMode(definition->mode);
  effect->SetColour(definition->red, definition->green, definition->blue);
  effect->SetFrameID(definition->tileOrFrame);
  effect->SetPostMode(definition->finishingPass);
  auto apply = [&](int x, int y) {
    int screenColumn = 0, screenRow = 0;
    // A map cell outside the view is passed over as a success, so the walk goes on.
    if (!display->MapToScreen(&screenColumn, &screenRow, x, y)) return 1;
    if (effect->Apply(screenColumn, screenRow)) return 1;
    TDPrintLine("ERROR (FXCircleIterator): Error in draw function for pos %d %d", screenColumn, screenRow);
    return 0;
  };
  int ok = WalkCircle(game, column, row, radius, apply);
  if (ok && withCentre) ok = apply(column, row);
  ok = ok && FinishCircle(game, definition->soundId);
  // Once Init has succeeded, Restore runs whether or not the walk or the redraw failed; after a
  // failed walk FinishCircle is skipped and no redraw is made here.
  effect->Restore();
  return ok;
}
