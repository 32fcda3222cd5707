/*
 * Checks that analytics events reach an outbox file with one JSON object per line, in order,
 * without loss or repeats, whatever state the file is in. Events made before Initialize, or while
 * the file can't be written, stay pending and go out ahead of newer ones at the next append that
 * succeeds. The client is used through static calls, so the fixture points it at a fresh temporary
 * folder for each test. The tests then read the file back and compare it with the pending count,
 * the events kept in memory and the log.
 */
#include "runtime/services/analytics_client.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/core/log.h"
#include "runtime/storage/data_folder.h"
#include "support/temp_folder.h"
#include "support/test_world.h"

namespace rt {
namespace {

// Lets this process write files up to `bytes` long, as a nearly full disk would: the write that passes the
// limit is cut short.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::uintmax_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    // By default SIGXFSZ ends the process. Ignoring it makes an oversized write fail with an error
    // instead, and this has to be in place before the limit drops.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays as it was, because an unprivileged
    // process could not raise it again afterwards.
    const rlimit limit{static_cast<rlim_t>(bytes), old_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit is lifted before the old handler returns, so the signal's default action is never
    // in force under the small limit.
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  // A copy would put the limit and handler back a second time, possibly in the middle of another
  // scope.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

class AnalyticsClientTest : public ::testing::Test {
 protected:
  void SetUp() override { AnalyticsClient::SetOutboxPath(folder / "outbox.jsonl"); }
  // The data folder is global state that one of the tests sets, so it is reset after each of them.
  void TearDown() override { DataFolder::Set({}); }
  // Every line, each of which must be whole JSON.
  std::vector<nlohmann::json> Outbox() const {
    std::vector<nlohmann::json> out;
    // A file that doesn't exist yet just fails to open, and the result is an empty list.
    std::ifstream in(outbox());
    for (std::string line; std::getline(in, line);) {
      // The false turns parse exceptions off: a broken line comes back as a discarded value, which
      // the next check reports along with its text.
      out.push_back(nlohmann::json::parse(line, nullptr, false));
      EXPECT_FALSE(out.back().is_discarded()) << "a part line: " << line;
    }
    return out;
  }
  std::filesystem::path outbox() const { return folder / "outbox.jsonl"; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& line : Outbox()) names.push_back(line.value("name", ""));
    return names;
  }

  testing_support::TestWorld world;  // each test a new run of the program
  testing_support::TempFolder folder;
  MemoryLog log;
};

TEST_F(AnalyticsClientTest, EventsBeforeInitializeWaitAndReachTheOutboxInOrder) {
  AnalyticsClient::NewProgressionEvent(ProgressionStatus::Start, "Level_ 7");
  AnalyticsClient::NewDesignEvent("Level Start:Level3");
  EXPECT_TRUE(Outbox().empty());
  // Nothing is on disk before Initialize; both events are held in memory.
  EXPECT_EQ(AnalyticsClient::pendingCount(), 2u);

  AnalyticsClient::Initialize();
  AnalyticsClient::NewProgressionEvent(ProgressionStatus::Complete, "Level_ 7");
  AnalyticsClient::NewDesignEvent("Level Finished:Level3");
  AnalyticsClient::Initialize();  // a second start changes nothing

  auto lines = Outbox();
  ASSERT_EQ(lines.size(), 4u);
  const char* names[] = {"Level_ 7", "Level Start:Level3", "Level_ 7", "Level Finished:Level3"};
  for (size_t i = 0; i < lines.size(); ++i) {
    // Numbering starts at 1 and runs on across Initialize, so the two early events are 1 and 2.
    EXPECT_EQ(lines[i]["seq"], i + 1);
    EXPECT_EQ(lines[i]["name"], names[i]);
    EXPECT_EQ(lines[i]["type"], i % 2 == 0 ? "progression" : "design");
    EXPECT_TRUE(lines[i]["time"].is_string());
  }
  EXPECT_EQ(lines[0]["status"], "Start");
  EXPECT_EQ(lines[2]["status"], "Complete");
  // Design events leave the field out altogether rather than writing it empty.
  EXPECT_FALSE(lines[1].contains("status"));
  EXPECT_EQ(AnalyticsClient::events().size(), 4u);
  EXPECT_EQ(AnalyticsClient::pendingCount(), 0u);
}

TEST_F(AnalyticsClientTest, TheDefaultOutboxLivesInTheDataFolder) {
  // Clears the path given in SetUp, so the client falls back to its default file name inside the
  // data folder.
  AnalyticsClient::SetOutboxPath({});
  DataFolder::Set(folder / "data");
  AnalyticsClient::Initialize();
  AnalyticsClient::NewDesignEvent("Level Failed:Level2");
  std::ifstream in(folder / "data" / "analytics_outbox.jsonl");
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(nlohmann::json::parse(line)["name"], "Level Failed:Level2");
}

TEST_F(AnalyticsClientTest, AnOutboxThatCannotBeWrittenLosesNothing) {
  std::filesystem::create_directory(folder / "blocked");
  AnalyticsClient::SetOutboxPath(folder / "blocked");  // a folder, not a file
  AnalyticsClient::Initialize();
  AnalyticsClient::NewProgressionEvent(ProgressionStatus::Fail, "Level_ 3");
  AnalyticsClient::NewDesignEvent("Level Failed:Level3");
  EXPECT_EQ(AnalyticsClient::pendingCount(), 2u);
  // Two events failed to go out, but the trouble is reported once, not per event.
  EXPECT_EQ(log.Count("cannot be written"), 1);

  AnalyticsClient::SetOutboxPath(folder / "outbox.jsonl");
  // This append also carries the two waiting events, which must come before it in the file.
  AnalyticsClient::NewDesignEvent("after");
  auto lines = Outbox();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["status"], "Fail");
  EXPECT_EQ(lines[2]["name"], "after");
}

TEST_F(AnalyticsClientTest, NamesWithQuotesAndLineBreaksStayOneLine) {
  AnalyticsClient::Initialize();
  // A raw line break would split the record in two; JSON escaping keeps it on one line and parsing
  // restores it.
  AnalyticsClient::NewDesignEvent("Level Start:\"odd\"\nname");
  auto lines = Outbox();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["name"], "Level Start:\"odd\"\nname");
}

TEST_F(AnalyticsClientTest, ALongSessionKeepsOnlyTheLatestWrittenEventsInMemoryAndTheOutboxHasThemAll) {
  AnalyticsClient::Initialize();
  // Four times the cap, so old events have to be dropped from memory along the way.
  const int sent = static_cast<int>(AnalyticsClient::kKeptEvents) * 4;
  for (int i = 1; i <= sent; ++i) AnalyticsClient::NewDesignEvent("event " + std::to_string(i));
  const auto& kept = AnalyticsClient::events();
  EXPECT_LE(kept.size(), AnalyticsClient::kKeptEvents);
  // The lower bound leaves room for trimming in batches down to half the cap, instead of dropping
  // one event at a time.
  EXPECT_GE(kept.size(), AnalyticsClient::kKeptEvents / 2);
  EXPECT_EQ(kept.back().sequence, sent);
  EXPECT_EQ(kept.back().name, "event " + std::to_string(sent));
  auto lines = Outbox();
  ASSERT_EQ(lines.size(), static_cast<size_t>(sent));
  for (int i = 0; i < sent; ++i) EXPECT_EQ(lines[static_cast<size_t>(i)]["seq"], i + 1);
}

TEST_F(AnalyticsClientTest, AnAppendCutShortByAFullDiskLeavesNoPartLineAndSendsNoEventTwice) {
  AnalyticsClient::Initialize();
  AnalyticsClient::NewDesignEvent("first");
  const std::uintmax_t size = std::filesystem::file_size(outbox());
  {
    // The seq, type and name fields of "second" with the opening brace already fill 40 bytes, so
    // the line can't be completed within the limit.
    FileSizeLimit limit(size + 40);  // room for a part of the next line only
    AnalyticsClient::NewDesignEvent("second");
    AnalyticsClient::NewDesignEvent("third");
    EXPECT_EQ(AnalyticsClient::pendingCount(), 2u);
    EXPECT_EQ(std::filesystem::file_size(outbox()), size) << "the part of a line written is cut back off";
  }
  // The limit ended with the block above, so this append succeeds and takes "second" and "third"
  // with it.
  AnalyticsClient::NewDesignEvent("fourth");
  EXPECT_EQ(Names(), (std::vector<std::string>{"first", "second", "third", "fourth"}));
  const auto lines = Outbox();
  // Unbroken numbers show that the failed tries neither used up a sequence number nor wrote an
  // event twice.
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i]["seq"], i + 1);
  EXPECT_EQ(log.Count("cannot be written"), 1);
}

TEST_F(AnalyticsClientTest, APartLineLeftByAKilledRunIsCutOffBeforeTheNextAppend) {
  // The first record ends with a line break and the second stops inside a key. Appending straight
  // after it would join "next" to the fragment and spoil both.
  testing_support::WriteBytes(outbox(), "{\"seq\":1,\"type\":\"design\",\"name\":\"earlier\"}\n{\"seq\":2,\"ty");
  AnalyticsClient::Initialize();
  AnalyticsClient::NewDesignEvent("next");
  EXPECT_EQ(Names(), (std::vector<std::string>{"earlier", "next"}));
  // The cut is logged once, with the path of the outbox.
  EXPECT_EQ(log.Count(outbox().string()), 1);
}

TEST_F(AnalyticsClientTest, AnOutboxLinkedOutOfItsFolderIsKeptAsideAndNotWrittenThrough) {
  testing_support::TempFolder elsewhere;
  testing_support::WriteBytes(elsewhere / "notes.txt", "the player's own file\n");
  std::filesystem::create_symlink(elsewhere / "notes.txt", outbox());
  AnalyticsClient::Initialize();
  AnalyticsClient::NewDesignEvent("one");
  AnalyticsClient::NewDesignEvent("two");
  EXPECT_EQ(testing_support::ReadBytes(elsewhere / "notes.txt"), "the player's own file\n");
  // The link itself is renamed with a numbered suffix, and a regular file takes its place at the
  // outbox path.
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "outbox.jsonl.link-1"));
  EXPECT_FALSE(std::filesystem::is_symlink(outbox()));
  EXPECT_EQ(Names(), (std::vector<std::string>{"one", "two"}));
  // The log names the link's target once, though two events were sent.
  EXPECT_EQ(log.Count((elsewhere / "notes.txt").string()), 1);
}

}  // namespace
}  // namespace rt
