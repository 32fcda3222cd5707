#pragma once
// The game executable as a child process that a test can wait on, read from and kill.
#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

class GameProcess {
 public:
  // Starts the executable with `args` (the assets folder is passed along); stdout is read through a pipe.
  // stderr goes to `errFile` when one is named, else it is dropped.
  explicit GameProcess(const std::vector<std::string>& args, const std::string& errFile = "");
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // Reads stdout until a line starting with `prefix` came (true) or the output ended (false).
  bool WaitForLine(const std::string& prefix);
  void Kill();
  // Reads the rest of stdout and waits: the exit status, or -signal when killed.
  int Wait();
  const std::string& out() const { return out_; }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string out_;
  size_t scanned_ = 0;
  int status_ = 0;
};

// Environment variable as a count, else `fallback` (long runs set e.g. SLINGSHOT_CRASH_KILLS=1000).
int CountFromEnv(const char* name, int fallback);

}  // namespace testing_support
