// The command line as a user meets it: usage errors, a scene that cannot load, stopping by signal, outcome lines.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "e2e/game_run.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunGame;
using Clock = std::chrono::steady_clock;

struct Child {
  pid_t pid = -1;
  fs::path out, err;
};

// Starts the game in the background, its output going to files of `folder`.
Child Start(const testing_support::TempFolder& folder, const std::string& args, const std::string& assets = testing_support::AssetsDir()) {
  Child c;
  c.out = folder / "out.txt";
  c.err = folder / "err.txt";
  const std::string command = "exec " + std::string(SLINGSHOT_BINARY) + " " + args + " --assets " + assets + " >" + c.out.string() + " 2>" + c.err.string();
  c.pid = fork();
  if (c.pid == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return c;
}

// The exit status, or -1 when the child was still running after `limit` (it is then killed).
int Wait(Child& c, std::chrono::seconds limit) {
  const auto until = Clock::now() + limit;
  int status = 0;
  while (Clock::now() < until) {
    if (waitpid(c.pid, &status, WNOHANG) == c.pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(c.pid, SIGKILL);
  waitpid(c.pid, &status, 0);
  return -1;
}

TEST(CommandLine, UsageErrorsExitWithTwoAndHelpTellsExitCodesKeysAndTheDataFolder) {
  EXPECT_EQ(RunGame("play --headless --at 2").status, 2) << "--at without --screenshot";
  EXPECT_EQ(RunGame("play --headless --verbose --frames 1 --data-dir /nonexistent-dir-for-usage --at x").status, 2);
  const testing_support::Run help = RunGame("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* text : {"exit status", "130", "143", "data folder", "store.sqlite", "analytics_outbox.jsonl",
                           "space", "--verbose"})
    EXPECT_NE(help.out.find(text), std::string::npos) << text;
}

TEST(CommandLine, ALevelThatCannotLoadEndsHeadlessPlayWithOneAndTheLoadersMessage) {
  // The shipped assets with a broken first level in front of the loop.
  testing_support::TempFolder folder;
  const fs::path assets = folder / "assets";
  fs::copy(testing_support::AssetsDir(), assets, fs::copy_options::recursive);
  testing_support::WriteBytes(assets / "scenes" / "broken.json", R"({"name": "Broken", "objects": [{"name": 5}]})");
  testing_support::WriteBytes(assets / "build_list.json",
                          R"({"scenes": ["scenes/boot.json", "scenes/broken.json", "scenes/level02.json"]})");
  Child game = Start(folder, "play --headless --data-dir " + (folder / "data").string(), assets.string());
  EXPECT_EQ(Wait(game, std::chrono::seconds(60)), 1);
  const std::string err = testing_support::ReadBytes(game.err);
  EXPECT_NE(err.find("broken.json"), std::string::npos) << err;
  EXPECT_NE(err.find("/objects/0/name"), std::string::npos) << err;
}

TEST(CommandLine, SigtermAndSigintEndHeadlessPlayPromptlyAndSaveTheProgress) {
  for (const int signal : {SIGTERM, SIGINT}) {
    testing_support::TempFolder folder;
    Child game = Start(folder, "play --headless --levels 1000 --data-dir " + (folder / "data").string());
    // Wait for the first level's line: the game is well into its run.
    const auto until = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < until && testing_support::ReadBytes(game.out).find("level 1 ") == std::string::npos)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_NE(testing_support::ReadBytes(game.out).find("level 1 "), std::string::npos);
    const auto sent = Clock::now();
    kill(game.pid, signal);
    EXPECT_EQ(Wait(game, std::chrono::seconds(10)), 128 + signal);
    EXPECT_LT(Clock::now() - sent, std::chrono::seconds(5));
    EXPECT_TRUE(fs::exists(folder / "data" / "store.sqlite"));
    // A second run goes on past the level the first one cleared.
    const testing_support::Run next = RunGame("play --headless --levels 1 --data-dir " + (folder / "data").string());
    EXPECT_EQ(next.status, 0);
    EXPECT_EQ(next.out.find("build 1 "), std::string::npos) << next.out;
  }
}

TEST(CommandLine, ReplayPrintsItsOutcomeLineWithTheBotsThatLanded) {
  const testing_support::Run run = RunGame("replay --scene " + testing_support::SceneFile("level01.json") + " --autopilot --seconds 20");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("cleared"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("bots landed 0"), std::string::npos) << run.out;
  // With the trace on stdout, the line goes to stderr and the trace stays clean JSON.
  const testing_support::Run traced = RunGame("replay --scene " + testing_support::SceneFile("level01.json") + " --autopilot --seconds 20 --trace -");
  EXPECT_EQ(traced.out.find("bots landed"), std::string::npos);
  ASSERT_FALSE(traced.Kind("outcome").empty());
  EXPECT_GT(traced.Kind("outcome")[0]["botsLanded"].get<int>(), 0);
}

TEST(CommandLine, AReplayWithoutADataFolderNeitherReadsNorChangesThePlayersProgress) {
  testing_support::TempFolder folder;
  const fs::path xdg = folder / "xdg";
  const fs::path store = xdg / "slingshot" / "store.sqlite";
  const char* before = std::getenv("XDG_DATA_HOME");
  const std::string saved = before ? before : "";
  setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  const std::string replay = "replay --scene " + testing_support::SceneFile("level02.json") + " --autopilot --seconds 20 --trace -";
  // The player has progress of their own: level 2 cleared once.
  ASSERT_EQ(RunGame(replay + " --data-dir " + (xdg / "slingshot").string()).status, 0);
  ASSERT_TRUE(fs::exists(store));
  const std::string progress = testing_support::ReadBytes(store);
  const testing_support::Run first = RunGame(replay);
  const testing_support::Run second = RunGame(replay);
  const testing_support::Run fresh = RunGame(replay + " --data-dir " + (folder / "fresh").string());
  if (before) setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(first.status, 0);
  EXPECT_FALSE(first.Kind("outcome").empty());
  // Every run the same trace, that of a fresh store, and the player's store as it was.
  EXPECT_EQ(first.out, second.out);
  EXPECT_EQ(first.out, fresh.out);
  EXPECT_EQ(testing_support::ReadBytes(store), progress);
}

}  // namespace

namespace {

// A pull on level 1 with or without the start tap first; the trace says whether the slingshot let go.
bool Released(bool tapPlayFirst) {
  testing_support::TempFolder folder;
  std::string events = tapPlayFirst ? R"({"time": 0.5, "type": "button", "path": "Canvas Start/Overlay/Start Button"},)"
                                    : "";
  events += R"({"time": 4.0, "type": "down", "x": 540, "y": 900},
               {"time": 4.1, "type": "move", "x": 540, "y": 800},
               {"time": 4.2, "type": "move", "x": 540, "y": 700},
               {"time": 4.3, "type": "up", "x": 540, "y": 700})";
  testing_support::WriteBytes(folder / "pull.json", R"({"events": [)" + events + "]}");
  const testing_support::Run run = RunGame("replay --scene " + testing_support::SceneFile("level01.json") + " --input " +
                               (folder / "pull.json").string() + " --seconds 6 --trace -");
  for (const nlohmann::json& e : run.Kind("event"))
    if (e.value("name", "") == "OnReleasingSlingShot") return true;
  return false;
}

TEST(StartScreen, ADragBeforePlayLaunchesNothingAndTheSameDragAfterPlayLaunches) {
  EXPECT_FALSE(Released(false)) << "the start overlay takes the pointer until PLAY";
  EXPECT_TRUE(Released(true));
}

}  // namespace
