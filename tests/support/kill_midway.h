#pragma once
// Kills a saving process in the middle of its work, to show what a crash leaves on disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "runtime/core/log.h"

namespace testing_support {

// Runs `saveLoop` in a child process and kills it with SIGKILL `delay` microseconds after its first whole
// save. The loop calls `saved` after each save, and must keep saving until it is killed.
inline void KillMidway(const std::function<void(const std::function<void()>& saved)>& saveLoop, useconds_t delay) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    rt::Log::SetStderrEnabled(false);
    bool told = false;
    saveLoop([&] {
      if (!told && ::write(ready[1], "r", 1) == 1) told = true;
    });
    ::_exit(0);
  }
  ::close(ready[1]);
  char byte = 0;
  const bool started = ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  if (started) ::usleep(delay);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(started) << "the saving process stopped before its first save";
  ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ran out of work before it was killed";
}

}  // namespace testing_support
