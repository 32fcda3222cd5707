/*
 * Forks and executes the game with its stdout on a pipe, and gathers the output in out_.
 * WaitForLine and Wait both append to that buffer, so text read by one stays available to the
 * other. Once Wait has reaped the child, pid_ is -1: Kill then does nothing and Wait returns the
 * stored status.
 */
#include "reliability/game_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace testing_support {

GameProcess::GameProcess(const std::vector<std::string>& args, const std::string& errFile) {
  std::vector<std::string> argv{SLINGSHOT_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back("--assets");
  argv.push_back(std::string(SLINGSHOT_SOURCE_DIR) + "/assets");
  std::vector<char*> raw;
  // These pointers reach into the strings of argv, so argv must be complete before this loop and
  // outlive the execv call.
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  int out[2];
  if (::pipe(out) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    const int err = ::open(errFile.empty() ? "/dev/null" : errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0) ::dup2(err, STDERR_FILENO);
    ::execv(raw[0], raw.data());
    ::_exit(127);
  }
  ::close(out[1]);
  // With the parent's write end closed, read reports the end once the child's side closes; an open
  // copy would keep it waiting.
  fd_ = out[0];
}

// Kills first, so that a game still running cannot block the wait.
GameProcess::~GameProcess() {
  if (pid_ > 0) {
    Kill();
    Wait();
  }
  if (fd_ >= 0) ::close(fd_);
}

bool GameProcess::WaitForLine(const std::string& prefix) {
  for (;;) {
    // A line counts only once its newline has arrived; a partial one stays unscanned until the
    // next read completes it.
    for (size_t end; (end = out_.find('\n', scanned_)) != std::string::npos; scanned_ = end + 1)
      if (out_.compare(scanned_, prefix.size(), prefix) == 0) {
        scanned_ = end + 1;
        return true;
      }
    char buffer[4096];
    const ssize_t got = fd_ >= 0 ? ::read(fd_, buffer, sizeof buffer) : 0;
    if (got <= 0) return false;
    out_.append(buffer, static_cast<size_t>(got));
  }
}

void GameProcess::Kill() {
  if (pid_ > 0) ::kill(pid_, SIGKILL);
}

int GameProcess::Wait() {
  if (pid_ <= 0) return status_;
  // Drained before waitpid: a child blocked on a full pipe would never exit.
  char buffer[4096];
  ssize_t got;
  while (fd_ >= 0 && (got = ::read(fd_, buffer, sizeof buffer)) > 0) out_.append(buffer, static_cast<size_t>(got));
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  // Exit code 3 gives 3, SIGKILL gives -9.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? -WTERMSIG(status) : -1;
  return status_;
}

int CountFromEnv(const char* name, int fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  // Text without a leading number gives 0 and so falls back, as do "0" and "-5".
  const int n = std::atoi(text);
  return n > 0 ? n : fallback;
}

}  // namespace testing_support
