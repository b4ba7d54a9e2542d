// The core's error log: record format, the first fatal error ending its writing, reports to the
// notifier, and engine.log shared with the engine's log without either losing records.
#include "error_handler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <thread>
#include <vector>

#include "support/test_paths.h"

namespace {

using testing::HasSubstr;

// One OnErrorFatal call, stored as received.
struct FatalReport {
  std::string file;
  long line;
  std::string text;
};

// Stores every fatal report and ignores measurements.
class ReportingNotifier : public chmon::INotifier {
 public:
  void ChannelMeasureRecv(const chmon::tS_MeasData&) override {}
  void OnErrorFatal(const char* file, long line, const char* text) override { reports.push_back({file, line, text}); }
  std::vector<FatalReport> reports;
};

class ChmonErrorLog : public ::testing::Test {
 protected:
  // The log path points into a fresh scratch directory before the test body calls GetInstance.
  // TearDown destroys the instance, so the next test starts with a new one.
  void SetUp() override { chmon::ErrorHandler::SetLogPathForTesting(Path()); }
  void TearDown() override { chmon::ErrorHandler::Destroy(); }
  std::string Path() const { return m_dir.file("engine.log"); }
  testsupport::ScratchDir m_dir;
};

// The first fatal error writes a header record and then the formatted text, after which the log
// closes. The second call is still passed to the notifier.
TEST_F(ChmonErrorLog, FatalErrorWritesTwoRecordsAndThenNothing) {
  chmon::ErrorHandler* log = chmon::ErrorHandler::GetInstance();
  ReportingNotifier notifier;
  log->Init(&notifier);
  log->fatalError("meas_handler.cpp", 42, "<%s::%s> ret: %d", "MeasHandler", "sem_wait", -1);
  log->fatalError("meas_handler.cpp", 43, "lost");
  EXPECT_FALSE(log->IsOpen());
  std::string content = testsupport::ReadFile(Path());
  // Each record starts with a bracketed hh:mm:ss time, and the header record is followed by a
  // blank line. The second call's "lost" must not appear anywhere.
  EXPECT_TRUE(std::regex_match(content, std::regex("\\[\\d\\d:\\d\\d:\\d\\d\\] <FATAL_ERROR> file: 'meas_handler.cpp' "
                                                   "line: '42'\n\n\\[\\d\\d:\\d\\d:\\d\\d\\] <MeasHandler::sem_wait> "
                                                   "ret: -1\n")))
      << content;
  ASSERT_EQ(2u, notifier.reports.size());  // reported every time, logged only the first time
  EXPECT_EQ("meas_handler.cpp", notifier.reports[0].file);
  EXPECT_EQ(42, notifier.reports[0].line);
  EXPECT_EQ("<MeasHandler::sem_wait> ret: -1", notifier.reports[0].text);
}

TEST_F(ChmonErrorLog, FailedAssertionIsLoggedPassingOneIsNot) {
  chmon::ErrorHandler* log = chmon::ErrorHandler::GetInstance();
  // An assertion that holds writes nothing to the file.
  log->assertion("monitor.cpp", 7, true);
  EXPECT_EQ("", testsupport::ReadFile(Path()));
  log->assertion("monitor.cpp", 8, false);
  EXPECT_THAT(testsupport::ReadFile(Path()), HasSubstr("] <ASSERT> file: 'monitor.cpp' line: '8'\n\n"));
}

TEST_F(ChmonErrorLog, LongTextIsCutToTheBuffer) {
  // Of 1000 characters passed in, exactly 255 reach the file.
  chmon::ErrorHandler::GetInstance()->fatalError("f", 1, "%s", std::string(1000, 'x').c_str());
  std::string content = testsupport::ReadFile(Path());
  EXPECT_THAT(content, HasSubstr("] " + std::string(255, 'x') + "\n"));
  EXPECT_THAT(content, testing::Not(HasSubstr(std::string(256, 'x'))));
}

TEST_F(ChmonErrorLog, HexTextHasNoLeadingZerosOrSeparators) {
  const uint8_t bytes[] = {0x0A, 0xFF, 0x00, 0x10};
  // Each byte becomes uppercase hex with no padding: 0x0A gives "A", 0xFF gives "FF", 0x00 gives
  // "0" and 0x10 gives "10", which together make "AFF010".
  EXPECT_EQ("AFF010", chmon::ErrorHandler::ToHex(bytes, sizeof bytes));
}

TEST_F(ChmonErrorLog, EngineRecordsSurviveTheCoresLogAndItsFatalError) {
  // The engine opens engine.log first and writes a record.
  std::shared_ptr<chmon::SharedLogFile> engine = chmon::SharedLogFile::Open(Path());
  ASSERT_NE(nullptr, engine);
  ASSERT_TRUE(engine->Write("engine started\n"));
  // The core's log opens it second and must not empty it; its fatal error does not close it for
  // the engine.
  chmon::ErrorHandler::GetInstance()->fatalError("x.cpp", 1, "core failed");
  ASSERT_TRUE(engine->Write("engine still logging\n"));
  std::string content = testsupport::ReadFile(Path());
  // Position 0 means the engine's first record still starts the file; opening it for the core did
  // not truncate it.
  EXPECT_EQ(0u, content.find("engine started\n"));
  EXPECT_THAT(content, HasSubstr("] core failed\n"));
  // The engine's later write follows the core's record directly, so the core's fatal error left
  // the file open for the engine.
  EXPECT_THAT(content, HasSubstr("core failed\nengine still logging\n"));
}

TEST_F(ChmonErrorLog, ReopeningInTheSameProcessAppends) {
  {
    // This handle is released at the end of the block. Opening the path again appends rather than
    // truncating.
    std::shared_ptr<chmon::SharedLogFile> first = chmon::SharedLogFile::Open(Path());
    ASSERT_TRUE(first->Write("one\n"));
  }
  std::shared_ptr<chmon::SharedLogFile> second = chmon::SharedLogFile::Open(Path());
  ASSERT_TRUE(second->Write("two\n"));
  EXPECT_EQ("one\ntwo\n", testsupport::ReadFile(Path()));
}

TEST_F(ChmonErrorLog, RecordsFromManyThreadsArriveWhole) {
  std::shared_ptr<chmon::SharedLogFile> engine = chmon::SharedLogFile::Open(Path());
  std::shared_ptr<chmon::SharedLogFile> core = chmon::SharedLogFile::Open(Path());
  // Two Opens of the same path return the same shared object, so both callers write through one
  // stream under one lock.
  EXPECT_EQ(engine, core);  // one stream, one lock
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // Odd-numbered threads write through engine and even-numbered ones through core. Each writes
    // 200 records of 100 repeated letters, with its own letter per thread.
    threads.emplace_back([t, log = t % 2 ? engine : core] {
      for (int i = 0; i < 200; ++i) log->Write("thread " + std::to_string(t) + " record " + std::string(100, 'a' + t) + "\n");
    });
  }
  for (std::thread& t : threads) t.join();
  std::string content = testsupport::ReadFile(Path());
  size_t lines = 0;
  std::regex whole("thread (\\d) record (a{100}|b{100}|c{100}|d{100})");
  // Every line must match the pattern as a whole, and there must be 4 × 200 = 800 lines. A torn or
  // interleaved write would break either the match or the count.
  for (size_t start = 0; start < content.size();) {
    size_t nl = content.find('\n', start);
    ASSERT_NE(std::string::npos, nl);
    EXPECT_TRUE(std::regex_match(content.substr(start, nl - start), whole));
    ++lines;
    start = nl + 1;
  }
  EXPECT_EQ(800u, lines);
}

}  // namespace
