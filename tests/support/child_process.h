// Running a piece of a test in a forked child: to put a limit on it that
// must not reach the test program, or to kill it at a chosen moment.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

// Forks; the child runs body and ends with its result as exit status (no
// destructors, no leak report). The child's pid, or -1.
inline pid_t StartChild(const std::function<int()>& body) {
  fflush(stdout);
  fflush(stderr);
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  return pid;
}

// The exit status of a child, or -1 when it did not exit by itself.
inline int WaitChild(pid_t pid) {
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline int RunInChild(const std::function<int()>& body) { return WaitChild(StartChild(body)); }

// body in a child that may write files of at most bytes: a longer write
// fails with EFBIG, as on a full disk.
inline int RunWithFileSizeLimit(rlim_t bytes, const std::function<int()>& body) {
  return RunInChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {bytes, bytes};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 99;
    return body();
  });
}

// body in a child that is ended after seconds: a call that would wait for
// ever (a FIFO opened or read) ends the child, never the test. What the child
// printed is flushed, for a capture of the output. Its result, or -1.
inline int RunInChildWithin(unsigned seconds, const std::function<int()>& body) {
  return RunInChild([&] {
    alarm(seconds);
    const int result = body();
    fflush(stdout);
    fflush(stderr);
    return result;
  });
}

// In the test program itself: writes above the size limit fail (SIGXFSZ
// ignored) while it lives, as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};
