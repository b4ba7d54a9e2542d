// The GUI's error log: record layout in view.log, the receiver of fatal errors, the 256-byte message
// buffer under texts that do not fit, and the log before Init.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_paths.h"
#include "wxAppErrorHandler.h"

namespace {

// Holds the arguments of the latest receiver call. calls counts every call, so a test can tell one
// call from none or two.
struct Received {
  std::string file;
  long line = 0;
  std::string message;
  int calls = 0;
};

class Receiver : public IErrorHandler {
 public:
  void OnErrorFatal(const char* file, long line, const char* message) override {
    got.file = file;
    got.line = line;
    got.message = message;
    ++got.calls;
  }
  Received got;
};

// std::getline drops the empty piece after a final line feed, so "a\n" gives one line and
// "a\n\nb\n" gives three.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// TearDown releases the singleton, so each test's GetInstance starts uninitialised, as the first
// test checks with bIsInit.
class ViewErrorLogTest : public testing::Test {
 protected:
  void TearDown() override { wxAppErrorHandler::ReleaseInstance(); }
  std::string Log() const { return testsupport::ReadFile(dir.file("view.log")); }
  testsupport::ScratchDir dir;
  Receiver receiver;
};

// The stamp "[hh:mm:ss] " is 11 characters long, which is why the tests compare substr(11).
const std::regex kStamp(R"(^\[\d\d:\d\d:\d\d\] )");

TEST_F(ViewErrorLogTest, FatalErrorWritesHeaderAndMessageThenCallsReceiver) {
  wxAppErrorHandler* log = wxAppErrorHandler::GetInstance();
  EXPECT_FALSE(log->bIsInit());
  log->Init(dir.path(), &receiver);
  EXPECT_TRUE(log->bIsInit());
  EXPECT_EQ(log->GetLogPath(), dir.path() + "/view.log");

  log->fatalError("frame.cpp", 1234, "cannot open %s (%d)", "engine", 5);

  std::vector<std::string> lines = Lines(Log());
  ASSERT_EQ(lines.size(), 3u);  // the header's own line feed leaves an empty line behind it
  EXPECT_TRUE(std::regex_search(lines[0], kStamp));
  EXPECT_EQ(lines[0].substr(11), "<FATAL_ERROR> file: 'frame.cpp' line: '1234'");
  EXPECT_EQ(lines[1], "");
  EXPECT_TRUE(std::regex_search(lines[2], kStamp));
  EXPECT_EQ(lines[2].substr(11), "cannot open engine (5)");
  EXPECT_EQ(receiver.got.calls, 1);
  EXPECT_EQ(receiver.got.file, "frame.cpp");
  EXPECT_EQ(receiver.got.line, 1234);
  EXPECT_EQ(receiver.got.message, "cannot open engine (5)");
}

TEST_F(ViewErrorLogTest, FailedAssertionLogsHeaderAndHandsItToTheReceiver) {
  wxAppErrorHandler* log = wxAppErrorHandler::GetInstance();
  log->Init(dir.path(), &receiver);
  // A holding condition writes nothing and calls nobody. Only the false one below produces a
  // record.
  log->assertion("a.cpp", 7, true);
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(receiver.got.calls, 0);

  log->assertion("a.cpp", 7, false);
  std::vector<std::string> lines = Lines(Log());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(11), "<ASSERT> file: 'a.cpp' line: '7'");
  EXPECT_EQ(receiver.got.calls, 1);
  // For an assertion the receiver gets the header itself, trailing line feed included, as the
  // message.
  EXPECT_EQ(receiver.got.message, "<ASSERT> file: 'a.cpp' line: '7'\n");
  // message adds no line here: the count stays at the header and its empty line.
  log->message("nothing %d", 1);
  EXPECT_EQ(Lines(Log()).size(), 2u);
}

TEST_F(ViewErrorLogTest, TextsLongerThanTheBufferAreCut) {
  wxAppErrorHandler* log = wxAppErrorHandler::GetInstance();
  log->Init(dir.path(), &receiver);
  const std::string longName(1000, 'f');
  const std::string longText(5000, 'x');
  log->fatalError(longName.c_str(), 1, "%s", longText.c_str());
  std::vector<std::string> lines = Lines(Log());
  ASSERT_EQ(lines.size(), 2u);  // the cut header lost its line feed
  // kMessageBufferSize counts the terminating null, so a text keeps kMessageBufferSize - 1
  // characters. With 256 that is 255, so each line is 11 + 255 = 266 characters long.
  EXPECT_EQ(lines[0].size(), 11 + wxAppErrorHandler::kMessageBufferSize - 1);
  EXPECT_EQ(lines[1].size(), 11 + wxAppErrorHandler::kMessageBufferSize - 1);
  EXPECT_EQ(receiver.got.message, std::string(wxAppErrorHandler::kMessageBufferSize - 1, 'x'));

  // The assertion header is cut the same way when a 1000-character file name makes it too long.
  log->assertion(longName.c_str(), 2, false);
  EXPECT_EQ(receiver.got.message.size(), wxAppErrorHandler::kMessageBufferSize - 1);
}

TEST_F(ViewErrorLogTest, BeforeInitNothingIsWrittenAndNobodyIsCalled) {
  wxAppErrorHandler* log = wxAppErrorHandler::GetInstance();
  // Before Init there is no log path, so both records are dropped.
  log->fatalError("x.cpp", 1, "lost");
  log->assertion("x.cpp", 2, false);
  EXPECT_EQ(Log(), "");
  EXPECT_TRUE(log->GetLogPath().empty());
}

TEST_F(ViewErrorLogTest, UnwritableLogLosesTheRecordButStillCallsTheReceiver) {
  wxAppErrorHandler* log = wxAppErrorHandler::GetInstance();
  // The folder does not exist, so view.log cannot be created, yet the receiver is still called
  // with the message.
  log->Init(dir.file("no-such-folder"), &receiver);
  log->fatalError("y.cpp", 3, "still reported");
  EXPECT_EQ(receiver.got.calls, 1);
  EXPECT_EQ(receiver.got.message, "still reported");
}

TEST_F(ViewErrorLogTest, EmptyProgramFolderGivesTheRootLogPath) {
  wxAppErrorHandler* log = wxAppErrorHandler::GetInstance();
  // The log path is the folder plus "/view.log", so an empty folder yields "/view.log". A null
  // receiver is accepted.
  log->Init("", nullptr);
  EXPECT_EQ(log->GetLogPath(), "/view.log");
}

TEST_F(ViewErrorLogTest, ReceiverMayLogAgainWithoutDeadlock) {
  struct Relogger : IErrorHandler {
    int depth = 0;
    void OnErrorFatal(const char*, long, const char*) override {
      // The depth guard lets exactly one nested fatalError run from inside the receiver, while the
      // outer call is still inside its receiver call.
      if (++depth == 1) wxAppErrorHandler::GetInstance()->fatalError("inner.cpp", 9, "second");
    }
  } relogger;
  wxAppErrorHandler* log = wxAppErrorHandler::GetInstance();
  log->Init(dir.path(), &relogger);
  log->fatalError("outer.cpp", 8, "first");
  EXPECT_EQ(relogger.depth, 2);
  // Two records of three lines each: the header, the empty line after it, and the message.
  EXPECT_EQ(Lines(Log()).size(), 6u);
}

}  // namespace
