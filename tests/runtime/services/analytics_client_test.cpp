#include "runtime/services/analytics_client.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "runtime/core/log.h"
#include "runtime/storage/data_folder.h"
#include "support/temp_folder.h"

namespace rt {
namespace {

class AnalyticsClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AnalyticsClient::Reset();
    AnalyticsClient::SetOutboxPath(folder / "outbox.jsonl");
  }
  void TearDown() override {
    AnalyticsClient::Reset();
    DataFolder::Set({});
  }
  std::vector<nlohmann::json> Outbox() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(folder / "outbox.jsonl");
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }

  testing::TempFolder folder;
  MemoryLog log;
};

TEST_F(AnalyticsClientTest, EventsBeforeInitializeWaitAndReachTheOutboxInOrder) {
  AnalyticsClient::NewProgressionEvent(ProgressionStatus::Start, "Level_ 7");
  AnalyticsClient::NewDesignEvent("Level Start:Level3");
  EXPECT_TRUE(Outbox().empty());
  EXPECT_EQ(AnalyticsClient::pendingCount(), 2u);

  AnalyticsClient::Initialize();
  AnalyticsClient::NewProgressionEvent(ProgressionStatus::Complete, "Level_ 7");
  AnalyticsClient::NewDesignEvent("Level Finished:Level3");
  AnalyticsClient::Initialize();  // a second start changes nothing

  auto lines = Outbox();
  ASSERT_EQ(lines.size(), 4u);
  const char* names[] = {"Level_ 7", "Level Start:Level3", "Level_ 7", "Level Finished:Level3"};
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]["seq"], i + 1);
    EXPECT_EQ(lines[i]["name"], names[i]);
    EXPECT_EQ(lines[i]["type"], i % 2 == 0 ? "progression" : "design");
    EXPECT_TRUE(lines[i]["time"].is_string());
  }
  EXPECT_EQ(lines[0]["status"], "Start");
  EXPECT_EQ(lines[2]["status"], "Complete");
  EXPECT_FALSE(lines[1].contains("status"));
  EXPECT_EQ(AnalyticsClient::events().size(), 4u);
  EXPECT_EQ(AnalyticsClient::pendingCount(), 0u);
}

TEST_F(AnalyticsClientTest, TheDefaultOutboxLivesInTheDataFolder) {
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
  EXPECT_EQ(log.Count("cannot be written"), 1);

  AnalyticsClient::SetOutboxPath(folder / "outbox.jsonl");
  AnalyticsClient::NewDesignEvent("after");
  auto lines = Outbox();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["status"], "Fail");
  EXPECT_EQ(lines[2]["name"], "after");
}

TEST_F(AnalyticsClientTest, NamesWithQuotesAndLineBreaksStayOneLine) {
  AnalyticsClient::Initialize();
  AnalyticsClient::NewDesignEvent("Level Start:\"odd\"\nname");
  auto lines = Outbox();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["name"], "Level Start:\"odd\"\nname");
}

TEST_F(AnalyticsClientTest, ALongSessionKeepsOnlyTheLatestWrittenEventsInMemoryAndTheOutboxHasThemAll) {
  AnalyticsClient::Initialize();
  const int sent = static_cast<int>(AnalyticsClient::kKeptEvents) * 4;
  for (int i = 1; i <= sent; ++i) AnalyticsClient::NewDesignEvent("event " + std::to_string(i));
  const auto& kept = AnalyticsClient::events();
  EXPECT_LE(kept.size(), AnalyticsClient::kKeptEvents);
  EXPECT_GE(kept.size(), AnalyticsClient::kKeptEvents / 2);
  EXPECT_EQ(kept.back().sequence, sent);
  EXPECT_EQ(kept.back().name, "event " + std::to_string(sent));
  auto lines = Outbox();
  ASSERT_EQ(lines.size(), static_cast<size_t>(sent));
  for (int i = 0; i < sent; ++i) EXPECT_EQ(lines[static_cast<size_t>(i)]["seq"], i + 1);
}

}  // namespace
}  // namespace rt
