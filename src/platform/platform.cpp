// Start and end of the platform, and the services that go straight to the
// chosen backend.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/clipboard.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/framebuffer.h"
#include "platform/libraries.h"
#include "platform/message_box.h"
#include "platform/output_guard.h"
#include "platform/startup.h"
#include "platform/run_end.h"
#include "platform/system_errors.h"
#include "platform/timers.h"

namespace plat {
namespace {

std::unique_ptr<Backend> g_backend;
int g_headless = 0;
int g_checkState = 0;
int g_gameDirectoryNamed = 0;
std::string g_screenshotPath;

}  // namespace

Backend* CurrentBackend() { return g_backend.get(); }

int Init(const LaunchOptions* options) {
  if (g_backend) Shutdown();
  g_screenshotPath.clear();
  LaunchOptions defaults;
  const LaunchOptions& chosen = options ? *options : defaults;
  // A write past the file-size limit (ulimit -f) fails with EFBIG, which
  // the writer reports, instead of ending the program unsaid.
  signal(SIGXFSZ, SIG_IGN);
  // An output that would replace what is no plain file (a device, a pipe,
  // a directory, also through a link) is refused before anything is written.
  const std::pair<const char*, const char*> outputs[] = {
      {"transcript", chosen.transcriptPath}, {"screenshot", chosen.screenshotPath}, {"stats", chosen.statsPath}};
  for (const auto& [what, path] : outputs) {
    const std::string refusal = path ? OutputRefusal(path) : std::string();
    if (!refusal.empty()) {
      fprintf(stderr, "tarquell: will not write the %s %s: %s\n", what, path, refusal.c_str());
      return 0;
    }
  }
  g_headless = chosen.headless ? 1 : 0;
  g_checkState = chosen.checkState ? 1 : 0;
  g_gameDirectoryNamed = chosen.gameDirectoryNamed ? 1 : 0;
  g_backend = g_headless ? MakeHeadlessBackend() : MakeSdlBackend();
  if (!g_backend || !g_backend->Start(chosen)) {
    g_backend.reset();
    return 0;
  }
  QueueReset();
  // A transcript or a screenshot asked for that cannot be made is refused
  // before the run, which would otherwise end with nothing to show.
  if (!TranscriptOpen(chosen.transcriptPath)) {
    fprintf(stderr, "tarquell: cannot create the transcript %s: %s\n", chosen.transcriptPath,
            ErrorText(errno).c_str());
    Shutdown();
    return 0;
  }
  g_screenshotPath = chosen.screenshotPath ? chosen.screenshotPath : "";
  if (!g_screenshotPath.empty() && !CanReplaceFile(NativePath{g_screenshotPath})) {
    fprintf(stderr, "tarquell: cannot create the screenshot %s: %s\n", g_screenshotPath.c_str(),
            ErrorText(errno).c_str());
    g_screenshotPath.clear();
    Shutdown();
    return 0;
  }
  return 1;
}

int Shutdown() {
  if (!g_backend) return 1;
  int ok = 1;
  if (!g_screenshotPath.empty() && !SaveScreenshot(g_screenshotPath.c_str())) {
    fprintf(stderr, "tarquell: could not write the screenshot %s: %s\n", g_screenshotPath.c_str(),
            ErrorText(errno).c_str());
    ok = 0;
  }
  g_screenshotPath.clear();
  if (!TranscriptClose()) ok = 0;
  FontsShutdown();
  FramebufferFree();
  QueueReset();
  g_backend.reset();
  return ok;
}

int IsHeadless() { return g_headless; }

int RunEndChecksAsked() { return g_checkState; }

int GameDirectoryNamed() { return g_gameDirectoryNamed; }

int HeadlessAppendScript(const char* text) { return g_backend && text ? g_backend->AppendScript(text) : 0; }

void Sleep(unsigned milliseconds) {
  if (g_backend) g_backend->Sleep(milliseconds);
}

unsigned CloseCheckSlice() { return g_backend ? g_backend->CloseCheckSlice() : 100; }

uint64_t TickCount() { return g_backend ? g_backend->Now() : 0; }

void GetLocalTime(LocalTime* out) {
  if (!out) return;
  *out = LocalTime{};
  if (g_backend) g_backend->LocalTimeAt(out);
}

int MessageBox(const char* text, const char* title) {
  if (!g_backend) {
    fprintf(stderr, "%s: %s\n", title ? title : "", text ? text : "");
    return 1;
  }
  return g_backend->MessageBox(text ? text : "", title ? title : "");
}

int GetClipboardText(std::string* out) {
  if (!out || !g_backend) return 0;
  out->clear();
  return g_backend->GetClipboard(out) && !out->empty() ? 1 : 0;
}

int SetClipboardText(const char* text, int length) {
  if (!text || !g_backend || length < 0) return 0;
  return g_backend->SetClipboard(std::string(text, static_cast<size_t>(length)));
}

int WaveDeviceCount() { return g_backend ? g_backend->WaveDeviceCount() : 0; }

WaveDevice WaveOpen(const WaveFormat& format, WaveDoneCallback callback, void* context) {
  return g_backend ? g_backend->WaveOpen(format, callback, context) : 0;
}

int WaveWrite(WaveDevice device, WaveBuffer* buffer) {
  return g_backend && buffer ? g_backend->WaveWrite(device, buffer) : 0;
}

int WaveReset(WaveDevice device) { return g_backend ? g_backend->WaveReset(device) : 0; }

int WaveClose(WaveDevice device) { return g_backend ? g_backend->WaveClose(device) : 0; }

std::vector<PlayedSound> PlayedSounds() { return g_backend ? g_backend->PlayedSounds() : std::vector<PlayedSound>{}; }

namespace {

std::string g_libraryError;  // dlerror() of the last failed LoadLibrary

// dlopen searches only the system's paths for a library's dependencies; a
// dependency it cannot find that lies beside the library is loaded from there
// first, and the library tried again.
void* OpenWithOwnDirectory(const std::string& path, int depth) {
  std::string directory = path.substr(0, path.rfind('/'));
  for (int attempt = 0; attempt < 32; ++attempt) {
    // Global symbols, so that what the library loads later resolves the
    // engine's and this library's exports.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (library) return library;
    const char* error = dlerror();
    std::string reason = error ? error : "";
    if (depth == 0) g_libraryError = reason;
    size_t end = reason.find(": cannot open shared object file");
    if (end == std::string::npos || depth > 8) break;
    size_t start = reason.rfind(": ", end == 0 ? 0 : end - 1);
    std::string missing = reason.substr(start == std::string::npos ? 0 : start + 2,
                                        end - (start == std::string::npos ? 0 : start + 2));
    std::string beside = directory + "/" + missing;
    if (missing.empty() || missing.find('/') != std::string::npos || access(beside.c_str(), F_OK) != 0 ||
        !OpenWithOwnDirectory(beside, depth + 1))
      break;
  }
  return nullptr;
}

}  // namespace

void* LoadLibrary(const char* path) {
  if (!path) return nullptr;
  std::string mapped = MapPath(path);
  if (mapped.find('/') == std::string::npos) mapped = "./" + mapped;
  g_libraryError.clear();
  void* library = OpenWithOwnDirectory(mapped, 0);
  if (!library) errno = ENOENT;
  return library;
}

const char* LibraryError() { return g_libraryError.c_str(); }

void* GetSymbol(void* library, const char* name) {
  return library && name ? dlsym(library, name) : nullptr;
}

}  // namespace plat
