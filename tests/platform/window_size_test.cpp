// The main window's size is bounded, and a picture that cannot be had means
// no window, never an abort.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/framebuffer.h"
#include "platform/startup.h"
#include "platform/window_events.h"
#include "support/address_sanitizer.h"

namespace {

int64_t PlainProc(plat::WindowId window, unsigned message, uint64_t wParam, int64_t lParam) {
  return plat::DefWindowProc(window, message, wParam, lParam);
}

int StartHeadless(int screenWidth, int screenHeight) {
  LaunchOptions options;
  options.headless = 1;
  options.keyScript = "wait 3600000\n";
  options.screenWidth = screenWidth;
  options.screenHeight = screenHeight;
  // Gives 1 only when both steps succeed; the class is not registered if Init fails.
  return plat::Init(&options) && plat::RegisterWindowClass("SIZE", PlainProc, 0);
}

TEST(WindowSizeTest, ASizeBeyondWhatCanBeShownIsCut) {
  struct Case {
    const char* name;
    int fullScreen, width, height, screenWidth, screenHeight;
    int wantWidth, wantHeight;
  } cases[] = {
      {"WINDOWSIZE 100000 100000", 0, 100000, 100000, 1024, 768, 8192, 8192},
      {"RELWINDOWSIZE 40 40", 0, 40960, 30720, 1024, 768, 8192, 8192},
      {"one side only", 0, 300, 20000, 1024, 768, 300, 8192},
      {"at the bound", 0, 8192, 100, 1024, 768, 8192, 100},
      {"full screen on a huge screen", 1, 10, 10, 50000, 600, 8192, 600},
  };
  // Each side is cut on its own: 300 x 20000 becomes 300 x 8192. Full screen takes the screen's
  // size in place of the asked 10 x 10, and 50000 x 600 is then cut to 8192 x 600.
  for (const Case& c : cases) {
    ASSERT_EQ(StartHeadless(c.screenWidth, c.screenHeight), 1) << c.name;
    plat::WindowId window = 0;
    ASSERT_EQ(plat::CreateWindow("SIZE", "size", c.fullScreen, c.width, c.height, &window), 1) << c.name;
    int width = 0, height = 0;
    ASSERT_EQ(plat::GetClientSize(window, &width, &height), 1) << c.name;
    EXPECT_EQ(width, c.wantWidth) << c.name;
    EXPECT_EQ(height, c.wantHeight) << c.name;
    int pictureWidth = 0, pictureHeight = 0;
    EXPECT_NE(plat::Framebuffer(&pictureWidth, &pictureHeight), nullptr) << c.name;
    EXPECT_EQ(pictureWidth, c.wantWidth) << c.name;
    EXPECT_EQ(pictureHeight, c.wantHeight) << c.name;
    // Each case needs its own screen size, so the platform is shut down before the next Init.
    plat::Shutdown();
  }
}

// The address-space limit below would starve the sanitizers' own shadow
// memory; under them the child is this program started again, its allocator
// told to refuse what the limit would.
#ifdef TQ_ASAN
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
// Marks the program started again, so that the test runs the check there instead of forking once
// more.
constexpr const char* kChildVariable = "TQ_WINDOW_SIZE_CHILD";

// The first number in statm is the whole address space in pages; 5000 pages of 4096 bytes give
// 20480000. Returns -1 when it cannot be read.
long MappedBytes() {
  FILE* file = fopen("/proc/self/statm", "r");
  long pages = 0;
  if (!file) return -1;
  if (fscanf(file, "%ld", &pages) != 1) pages = -1;
  fclose(file);
  return pages < 0 ? -1 : pages * sysconf(_SC_PAGESIZE);
}

// Where no picture of 8192 x 8192 can be had: the window is refused, and a
// small one can still be made.
int RefusedWithoutMemory() {
  // The result becomes the child's exit status: 10 to 12 mean the setup failed, 1 to 4 name the
  // check that failed, 0 is success.
  if (!StartHeadless(1024, 768)) return 10;
  if (!kSanitized) {
    long mapped = MappedBytes();
    if (mapped < 0) return 11;
    rlimit limit;
    // Measured after startup, so only 128 MiB remain for what follows. At 4 bytes a pixel, 8192 x
    // 8192 would take 256 MiB. The hard limit drops too, which is why this runs in a child
    // process.
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(mapped) + (128l << 20);
    if (setrlimit(RLIMIT_AS, &limit) != 0) return 12;
  }
  plat::WindowId window = 0;
  if (plat::CreateWindow("SIZE", "size", 0, 8192, 8192, &window)) return 1;
  // A refused window must leave no picture behind.
  if (plat::Framebuffer(nullptr, nullptr)) return 2;
  if (!plat::CreateWindow("SIZE", "size", 0, 200, 100, &window)) return 3;
  int width = 0, height = 0;
  if (!plat::Framebuffer(&width, &height) || width != 200 || height != 100) return 4;
  plat::Shutdown();
  return 0;
}

TEST(WindowSizeTest, APictureThatCannotBeHadGivesNoWindow) {
  if (getenv(kChildVariable)) _exit(RefusedWithoutMemory());
  // Otherwise the child would inherit buffered text and could print it a second time.
  fflush(nullptr);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!kSanitized) _exit(RefusedWithoutMemory());
    setenv(kChildVariable, "1", 1);
    // The sanitizer reads its options at program start, hence the exec below. A refused allocation
    // must return null here, not end the process.
    setenv("ASAN_OPTIONS", "detect_leaks=0:allocator_may_return_null=1:max_allocation_size_mb=128", 1);
    // With sharding left on, the single filtered test could fall to another shard; the child would
    // then run nothing and exit with 0, which looks like success.
    unsetenv("GTEST_TOTAL_SHARDS");
    unsetenv("GTEST_SHARD_INDEX");
    execl("/proc/self/exe", "tests_platform", "--gtest_filter=WindowSizeTest.APictureThatCannotBeHadGivesNoWindow",
          static_cast<char*>(nullptr));
    // Reached only when execl fails.
    _exit(13);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // An abort in the child shows up as a signal, apart from the numbered failures.
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
