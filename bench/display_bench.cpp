// The two map views of the demo data set drawn as the game draws them (from
// main.cfg and the data set's frame sizes), beside copies of the same bytes
// and SDL's own scaling. Each row checks afterwards that its picture holds
// what it should. BENCH_GAME_DIR names the game directory that holds DATA1
// (bench/run.sh sets it).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "bench_support.h"
#include "display/first_person/first_person_display.h"
#include "display/maps/map.h"
#include "display/overhead/map_display.h"
#include "display/maps/tile.h"
#include "display/first_person/vframe.h"
#include "display/first_person/vtile.h"
#include "framework/app_shell.h"
#include "framework/containers/array_set.h"
#include "framework/containers/vpi_list.h"
#include "platform/framebuffer.h"
#include "ui/game_ui.h"

namespace {

constexpr int kDataSet = 1;
constexpr uint16_t kDungeonMap = 3;  // the demo's first-person map

// The main window as main.cfg sizes it, in the game directory.
struct DemoGame {
  DemoGame() : config(ReadDemoConfig()), window(getenv("BENCH_GAME_DIR"), config.windowWidth, config.windowHeight) {}
  static CUIConfig ReadDemoConfig() {
    const char* dir = getenv("BENCH_GAME_DIR");
    if (dir && chdir(dir) != 0) return CUIConfig{};
    CGameUI ui;
    CUIConfig read;
    if (ui.ReadConfig(nullptr)) {
      CUIConfig& got = ui.Config();
      read.windowWidth = got.windowWidth, read.windowHeight = got.windowHeight;
      read.screenPosX = got.screenPosX, read.screenPosY = got.screenPosY;
      read.screenSizeX = got.screenSizeX, read.screenSizeY = got.screenSizeY;
      read.scale = got.scale, read.fpScale = got.fpScale ? got.fpScale : got.scale, read.fsDraw = got.fsDraw;
      read.dataSet = 0;  // marks a configuration that was read
    }
    return read;
  }
  int Ready() const { return window.ok && config.dataSet == 0; }
  CUIConfig config;
  BenchWindow window;
};

const uint32_t* Screen(int* width, int* height) { return plat::Framebuffer(width, height); }

// The start map's view as the game draws it: the area, scale and drawing mode
// of main.cfg, the frame size of the data set's frame set.
struct OverheadView {
  CTileSet* tiles = nullptr;
  CBArraySet* frames = nullptr;
  CGMap* map = nullptr;
  CMDisplay display;
  int frameWidth = 0, frameHeight = 0;
  int Load(const CUIConfig& config) {
    if (!LoadScenarioFSTS(&tiles, &frames, kDataSet, "") || !LoadCreateMapMS(&map, kDataSet, 1)) return 0;
    display.SetTileSet(tiles, frames);
    display.GetFrameSize(&frameWidth, &frameHeight, nullptr);
    return display.SetArea(config.screenPosX, config.screenPosY, config.screenSizeX, config.screenSizeY,
                           config.scale) &&
           display.SetTileSet(tiles, frames) && (!config.fsDraw || display.SetFSBMode(1)) && display.SetMap(map);
  }
  // What the game's redraw does: the screen tile map from the map, then the frames.
  int Redraw() { return display.CreateSTMap() && display.FullRedraw(); }
  ~OverheadView() {
    delete map;
    delete tiles;
    delete frames;
  }
};

// Every cell on screen shows its frame (bottom-up, at the display's scale),
// and the view holds more than one kind of frame.
int OverheadPictureIsRight(const OverheadView& view) {
  int width = 0, height = 0, columns = 0, rows = 0, x0 = 0, y0 = 0;
  const uint32_t* screen = Screen(&width, &height);
  view.display.GetSize(&columns, &rows);
  view.display.GetScreenPos(&x0, &y0);
  const int scale = view.display.GetScale(), fw = view.frameWidth, fh = view.frameHeight;
  std::set<const unsigned char*> kinds;
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < columns; ++col) {
      const auto* frame = reinterpret_cast<const uint32_t*>(view.display.GetCellFrame(col, row));
      if (!frame) return 0;
      kinds.insert(reinterpret_cast<const unsigned char*>(frame));
      for (int py = 0; py < fh * scale; ++py)
        for (int px = 0; px < fw * scale; ++px) {
          int x = x0 + col * fw * scale + px, y = y0 + row * fh * scale + py;
          if (x >= width || y >= height) continue;
          if (screen[static_cast<size_t>(y) * width + x] != frame[(fh - 1 - py / scale) * fw + px / scale]) return 0;
        }
    }
  return kinds.size() > 1;
}

void BM_OverheadFullRedraw(benchmark::State& state) {
  DemoGame game;
  OverheadView view;
  if (!game.Ready() || !view.Load(game.config) || !view.Redraw()) {
    state.SkipWithError("the demo's map or tile set did not load");
    return;
  }
  for (auto _ : state) view.Redraw();
  if (!OverheadPictureIsRight(view)) state.SkipWithError("the picture is not the view's frames");
  int columns = 0, rows = 0;
  view.display.GetSize(&columns, &rows);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * columns * rows * view.frameWidth *
                          view.frameHeight * view.display.GetScale() * view.display.GetScale() * 4);
}
BENCHMARK(BM_OverheadFullRedraw);

// The bytes the redraw puts on screen, at the configured size.
size_t OverheadScreenBytes(const CUIConfig& config, int frameWidth, int frameHeight) {
  return static_cast<size_t>(config.screenSizeX) * config.screenSizeY * frameWidth * frameHeight * config.scale *
         config.scale * 4;
}

void MemcpyLoop(benchmark::State& state, size_t bytes) {
  std::vector<uint32_t> from(bytes / 4, 0x336699), to(from.size());
  for (auto _ : state) {
    memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_OverheadRedrawMemcpy(benchmark::State& state) {
  DemoGame game;
  OverheadView view;
  if (!game.Ready() || !view.Load(game.config)) {
    state.SkipWithError("the demo's map or tile set did not load");
    return;
  }
  MemcpyLoop(state, OverheadScreenBytes(game.config, view.frameWidth, view.frameHeight));
}
BENCHMARK(BM_OverheadRedrawMemcpy);

uint32_t& Pixel(SDL_Surface* surface, int x, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<char*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch)[x];
}

// SDL scaling the finished picture (the redraw's own, at one pixel a pixel)
// into a window-sized surface; afterwards the window must show what the
// redraw put on screen.
void BM_OverheadRedrawSdlBlit(benchmark::State& state) {
  DemoGame game;
  OverheadView view;
  if (!game.Ready() || !view.Load(game.config) || !view.Redraw() || !OverheadPictureIsRight(view)) {
    state.SkipWithError("the demo's map or tile set did not load");
    return;
  }
  const CUIConfig& c = game.config;
  const int scale = view.display.GetScale();
  int columns = 0, rows = 0, x0 = 0, y0 = 0, screenWidth = 0, screenHeight = 0;
  view.display.GetSize(&columns, &rows);
  view.display.GetScreenPos(&x0, &y0);
  const uint32_t* screen = Screen(&screenWidth, &screenHeight);
  // The part of the view inside the window, as the redraw clips it.
  const int shownWidth = std::min(columns * view.frameWidth * scale, screenWidth - x0);
  const int shownHeight = std::min(rows * view.frameHeight * scale, screenHeight - y0);
  const int width = shownWidth / scale, height = shownHeight / scale;
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, c.windowWidth, c.windowHeight, 32, SDL_PIXELFORMAT_RGB888);
  if (!picture || !window || width <= 0 || height <= 0) {
    state.SkipWithError("no SDL surfaces");
  } else {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        Pixel(picture, x, y) = screen[static_cast<size_t>(y0 + y * scale) * screenWidth + x0 + x * scale];
    SDL_Rect target = {x0, y0, width * scale, height * scale};
    for (auto _ : state) SDL_BlitScaled(picture, nullptr, window, &target);
    int same = 1;
    for (int y = 0; y < height * scale && same; ++y)
      for (int x = 0; x < width * scale && same; ++x)
        same = (Pixel(window, x0 + x, y0 + y) & 0xFFFFFF) ==
               (screen[static_cast<size_t>(y0 + y) * screenWidth + x0 + x] & 0xFFFFFF);
    if (!same) state.SkipWithError("the window does not show the redraw's picture");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * width * height * scale * scale * 4);
  }
  SDL_FreeSurface(picture);
  SDL_FreeSurface(window);
}
BENCHMARK(BM_OverheadRedrawSdlBlit);

// The dungeon's view from its start, placed and scaled as the game places it.
struct FirstPersonView {
  CVPIList* vtiles = nullptr;
  CVPIList* vframes = nullptr;
  CGMap* map = nullptr;
  CMVDisplay display;
  int Load(const CUIConfig& config) {
    if (!LoadVFSetVTSet(&vtiles, &vframes, kDataSet) || !LoadCreateMapMS(&map, kDataSet, kDungeonMap) ||
        !LoadCVMDisplayConfig(&display, kDataSet))
      return 0;
    return display.SetArea(config.screenPosX, config.screenPosY, config.fpScale) &&
           display.SetTileSet(vtiles, vframes) && display.SetMap(map);
  }
  ~FirstPersonView() {
    delete map;
    FreeVTileSet(vtiles);
    FreeVFrameSet(vframes);
  }
};

// The walls are drawn (a good part of the image is not the ceiling and floor
// alone), and the window shows the image at its scale.
int FirstPersonPictureIsRight(FirstPersonView& view, int scale) {
  CBArray* image = view.display.GetImage();
  if (!image) return 0;
  int width = 0, height = 0, x0 = 0, y0 = 0, screenWidth = 0, screenHeight = 0;
  image->GetSize(&width, &height, nullptr);
  const auto* rendered = reinterpret_cast<const uint32_t*>(image->GetBuffer());
  std::vector<uint32_t> walls(rendered, rendered + static_cast<size_t>(width) * height);
  view.display.GetScreenPos(&x0, &y0);
  const uint32_t* screen = Screen(&screenWidth, &screenHeight);
  for (int y = 0; y < height * scale; ++y)
    for (int x = 0; x < width * scale; ++x) {
      if (x0 + x >= screenWidth || y0 + y >= screenHeight) continue;
      if (screen[static_cast<size_t>(y0 + y) * screenWidth + x0 + x] !=
          walls[static_cast<size_t>(height - 1 - y / scale) * width + x / scale])
        return 0;
    }
  if (!view.display.DrawBackground()) return 0;
  size_t differ = 0;
  for (size_t i = 0; i < walls.size(); ++i) differ += walls[i] != rendered[i];
  return differ * 5 > walls.size();
}

void BM_FirstPersonRender(benchmark::State& state) {
  DemoGame game;
  FirstPersonView view;
  if (!game.Ready() || !view.Load(game.config) || !view.display.FullRedraw()) {
    state.SkipWithError("the demo's dungeon did not load");
    return;
  }
  for (auto _ : state) view.display.FullRedraw();
  if (!FirstPersonPictureIsRight(view, game.config.fpScale)) state.SkipWithError("the walls are not drawn");
}
BENCHMARK(BM_FirstPersonRender);

// The walls, ceiling and floor drawn into the image, without putting it on screen.
void BM_FirstPersonRenderImage(benchmark::State& state) {
  DemoGame game;
  FirstPersonView view;
  if (!game.Ready() || !view.Load(game.config) || !view.display.FullRedraw()) {
    state.SkipWithError("the demo's dungeon did not load");
    return;
  }
  for (auto _ : state) view.display.Render();
  view.display.Display();
  if (!FirstPersonPictureIsRight(view, game.config.fpScale)) state.SkipWithError("the walls are not drawn");
}
BENCHMARK(BM_FirstPersonRenderImage);

// The bytes the first-person display puts on screen: the image at its scale.
void BM_FirstPersonMemcpy(benchmark::State& state) {
  DemoGame game;
  FirstPersonView view;
  int width = 0, height = 0;
  if (game.Ready() && view.Load(game.config)) view.display.GetSize(&width, &height);
  if (width <= 0 || height <= 0) {
    state.SkipWithError("the demo's dungeon did not load");
    return;
  }
  const size_t scale = static_cast<size_t>(game.config.fpScale);
  MemcpyLoop(state, static_cast<size_t>(width) * height * 4 * scale * scale);
}
BENCHMARK(BM_FirstPersonMemcpy);

}  // namespace
