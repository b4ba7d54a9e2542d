// The upgrade driver against a scripted adapter behind the message functions' test exchange: how
// confirms become error codes and texts, refused files, shares of a file, the flash invalidation, the
// upgrade test and package upgrades that fail part-way (nothing may stay behind in the temporary
// folder).
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "l2driver_upgrade.h"
#include "support/tar_builder.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;
using testsupport::ScratchDir;
using testsupport::TarBuilder;

namespace {

using Bytes = std::vector<uint8_t>;

// One request as the scripted adapter saw it.
struct Req {
  uint16_t op;
  uint16_t block;  // data blocks only
  Bytes data;
  std::string Text() const { return std::string(data.begin(), data.end()); }
};

// What the adapter answers: nothing, a confirm (code, text), an error confirm.
struct Answer {
  enum Kind { None, Confirm, ErrorCnf } kind = Confirm;
  uint16_t code = 3;
  std::string text;
};

std::vector<Req> g_log;
std::function<Answer(const Req&, size_t index)> g_script;

bool FakeExchange(TTxPacket& tx, TRxPacket& rx) {
  const TOctetStream& s = tx.Stream();
  EXPECT_EQ(tx.MMTYPE(), 0xA050);
  Req r{};
  r.op = static_cast<uint16_t>((s[3] << 8) | s[4]);
  uint16_t len = static_cast<uint16_t>((s[1] << 8) | s[2]);
  uint16_t at = 5;
  if (r.op == 4) {
    r.block = static_cast<uint16_t>((s[5] << 8) | s[6]);
    at = 7;
  }
  EXPECT_EQ(s.size(), at + len);
  r.data.assign(s.ptr(at), s.ptr(at) + len);
  g_log.push_back(r);
  Answer a = g_script ? g_script(r, g_log.size() - 1) : Answer{};
  Bytes raw = {0x89, 0x12};
  if (a.kind == Answer::None) return false;
  if (a.kind == Answer::ErrorCnf) {
    raw.insert(raw.end(), {0, 1, 0x22, 0x11});
    rx = TRxPacket(raw.data(), static_cast<uint16_t>(raw.size()), nullptr);
    rx.MMTYPE(0xA069);
    return true;
  }
  uint16_t tl = static_cast<uint16_t>(a.text.size());
  raw.insert(raw.end(), {0, uint8_t(tl >> 8), uint8_t(tl), uint8_t(a.code >> 8), uint8_t(a.code), 0, 0});
  raw.insert(raw.end(), a.text.begin(), a.text.end());
  rx = TRxPacket(raw.data(), static_cast<uint16_t>(raw.size()), nullptr);
  rx.MMTYPE(0xA051);
  return true;
}

class UpgradeDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    g_script = nullptr;
    L2SetExchangeForTesting(&FakeExchange, 2);
    fs::create_directories(scratch.file("tmp"));
    ::setenv("TMPDIR", scratch.file("tmp").c_str(), 1);
  }
  void TearDown() override {
    L2SetExchangeForTesting(nullptr, 2);
    ::unsetenv("TMPDIR");
    // Whatever happened, no extracted member and no temporary folder stays behind.
    EXPECT_TRUE(fs::is_empty(scratch.file("tmp")));
  }
  std::string File(const std::string& name, const std::string& data) {
    std::string p = scratch.file(name);
    std::ofstream(p, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
    return p;
  }
  // The data requests of the log as "block:length".
  static std::vector<std::string> Blocks() {
    std::vector<std::string> out;
    for (const Req& r : g_log)
      out.push_back(r.op == 2 ? "start:" + r.Text() : std::to_string(r.block) + ":" + std::to_string(r.data.size()));
    return out;
  }
  tS_UpgradeErrorInfo err{};
  ScratchDir scratch;
};

std::string Pattern(size_t n, unsigned seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + seed) & 0xFF);
  return s;
}

// Built by a function rather than nested braces: gcc 12 takes the braced form's strings for
// uninitialised (-Wmaybe-uninitialized) in a Release build.
Answer MakeAnswer(Answer::Kind kind, uint16_t code, const std::string& text) {
  Answer a;
  a.kind = kind;
  a.code = code;
  a.text = text;
  return a;
}

TEST_F(UpgradeDriver, ConfirmsBecomeCodesAndTexts) {
  struct Case {
    const char* what;
    Answer answer;
    bool ok;
    int32_t code;
    std::string text;
  };
  const std::string t79(79, 'e'), t80(80, 'e');
  const Case cases[] = {
      {"code 3, no text", MakeAnswer(Answer::Confirm, 3, ""), true, 0, ""},
      {"code 3 with a text", MakeAnswer(Answer::Confirm, 3, "flash busy"), false, 5, "flash busy"},
      {"adapter code, no text", MakeAnswer(Answer::Confirm, 9, ""), false, 9, ""},
      {"text of 79", MakeAnswer(Answer::Confirm, 3, t79), false, 5, t79},
      {"text of 80", MakeAnswer(Answer::Confirm, 3, t80), false, 5, ""},
      {"no answer", MakeAnswer(Answer::None, 0, ""), false, -1, "Link is down"},
      {"error confirm", MakeAnswer(Answer::ErrorCnf, 0, ""), false, -2, "APL2C_ERROR.CNF arrived"},
  };
  std::string path = File("img.bin", Pattern(100, 1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_log.clear();
    g_script = [&](const Req&, size_t) { return c.answer; };
    std::memset(&err, 0x55, sizeof err);
    EXPECT_EQ(l2driver_upgrade(path.c_str(), UPGRADE_TYPE_BINIMAGE, &err), c.ok);
    EXPECT_EQ(err.code, c.code);
    EXPECT_EQ(std::string(err.text), c.text);
    EXPECT_EQ(g_log.size(), c.ok ? 2u : 1u);  // a failed start sends nothing more
  }
}

// A request the library refuses before sending is no silent adapter: the upgrade says so instead of
// "Link is down", and nothing goes out.
TEST_F(UpgradeDriver, RequestRefusedBeforeSendingIsNotALinkDown) {
  tS_APFW_UPGRADE_REQ request{};
  request.operation = 4;
  request.length = kAPFW_UPGRADE_MaxData + 1;
  std::memset(&err, 0x55, sizeof err);
  EXPECT_FALSE(Handle_response(request, &err, 1));
  EXPECT_EQ(err.code, UPGRADE_ERR_NOT_SENT);
  EXPECT_STREQ(err.text, "Request not sent");
  EXPECT_NE(err.code, UPGRADE_ERR_LINK_DOWN);
  EXPECT_TRUE(g_log.empty());
}

TEST_F(UpgradeDriver, FileProblemsSendNothing) {
  std::string ok = File("ok.bin", "x");
  const struct {
    const char* what;
    std::string path;
    uint32_t type;
  } cases[] = {
      {"unknown type 14", ok, 14},
      {"missing file", scratch.file("missing.bin"), UPGRADE_TYPE_BINIMAGE},
      {"a folder", scratch.path(), UPGRADE_TYPE_BINIMAGE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_log.clear();
    EXPECT_FALSE(l2driver_upgrade(c.path.c_str(), c.type, &err));
    EXPECT_EQ(err.code, 1);
    EXPECT_STREQ(err.text, "File not found");
    EXPECT_TRUE(g_log.empty());
  }
}

TEST_F(UpgradeDriver, BlockNumbersMustFitSixteenBits) {
  // 65534 whole blocks and a closing block numbered 65535 fit; one more whole block does not.
  std::string fits = scratch.file("fits.bin"), over = scratch.file("over.bin");
  fs::resize_file(File("fits.bin", ""), 65534u * 512u + 511u);
  fs::resize_file(File("over.bin", ""), 65535u * 512u);
  g_script = [](const Req& r, size_t) { return Answer{Answer::Confirm, uint16_t(r.op == 2 ? 3 : 7), ""}; };
  EXPECT_FALSE(l2driver_upgrade(over.c_str(), UPGRADE_TYPE_RAW, &err));
  EXPECT_EQ(err.code, 1);
  EXPECT_TRUE(g_log.empty());
  EXPECT_FALSE(l2driver_upgrade(fits.c_str(), UPGRADE_TYPE_RAW, &err));
  EXPECT_EQ(err.code, 7);  // it was sent: the adapter refused block 1
}

TEST_F(UpgradeDriver, SharesOfAFile) {
  std::string f2100 = File("f2100.bin", Pattern(2100, 3));
  struct Case {
    int percent;
    bool ok;
    std::vector<std::string> blocks;
  };
  const Case cases[] = {
      {100, true, {"start:raw", "1:512", "2:512", "3:512", "4:512", "5:52"}},
      {50, true, {"start:raw", "1:512", "2:512", "3:52"}},
      {1, true, {"start:raw", "1:52"}},
      {0, false, {"start:raw", "1:512", "2:512", "3:512", "4:512"}},
      {150, true, {"start:raw", "1:512", "2:512", "3:512", "4:512", "5:52"}},  // never past the end
      {-5, false, {"start:raw", "1:512", "2:512", "3:512", "4:512"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    g_log.clear();
    EXPECT_EQ(l2driver_upgrade_internal(f2100.c_str(), UPGRADE_TYPE_RAW, &err, c.percent), c.ok);
    EXPECT_EQ(Blocks(), c.blocks);
  }
  // The closing block of a partial send holds the bytes just after the last whole block sent.
  g_log.clear();
  l2driver_upgrade_internal(f2100.c_str(), UPGRADE_TYPE_RAW, &err, 50);
  EXPECT_EQ(g_log.back().Text(), Pattern(2100, 3).substr(1024, 52));
}

TEST_F(UpgradeDriver, AFailedBlockEndsTheUpgrade) {
  std::string f = File("f.bin", Pattern(2048, 4));
  g_script = [](const Req& r, size_t) { return r.block == 2 ? Answer{Answer::None, 0, ""} : Answer{}; };
  EXPECT_FALSE(l2driver_upgrade(f.c_str(), UPGRADE_TYPE_MICROCODE, &err));
  EXPECT_EQ(Blocks(), (std::vector<std::string>{"start:microcode", "1:512", "2:512"}));
  EXPECT_EQ(err.code, -1);
}

TEST_F(UpgradeDriver, FlashInvalidation) {
  // Start (result not looked at), block 1 with the header pattern, block 1 again with 100 zero bytes.
  g_script = [](const Req& r, size_t) { return r.op == 2 ? Answer{Answer::Confirm, 7, ""} : Answer{}; };
  EXPECT_TRUE(l2driver_upgrade_send_bad_pkt());
  ASSERT_EQ(Blocks(), (std::vector<std::string>{"start:binimage", "1:512", "1:100"}));
  EXPECT_EQ(0, std::memcmp(g_log[1].data.data(), kInvalidImageHeader, 16));
  EXPECT_EQ(Bytes(g_log[1].data.begin() + 16, g_log[1].data.end()), Bytes(512 - 16, 0));
  EXPECT_EQ(g_log[2].data, Bytes(100, 0));

  // The start's failure on the link leaves a negative code: false, though the blocks were taken.
  g_log.clear();
  g_script = [](const Req& r, size_t) { return r.op == 2 ? Answer{Answer::None, 0, ""} : Answer{}; };
  EXPECT_FALSE(l2driver_upgrade_send_bad_pkt());
  EXPECT_EQ(g_log.size(), 3u);

  // A refused block 1 sends no second block.
  g_log.clear();
  g_script = [](const Req& r, size_t) { return r.op == 4 ? Answer{Answer::ErrorCnf, 0, ""} : Answer{}; };
  EXPECT_FALSE(l2driver_upgrade_send_bad_pkt());
  EXPECT_EQ(g_log.size(), 2u);

  // Vyra: a 32-byte pattern, and a failed start stops at once.
  g_log.clear();
  g_script = nullptr;
  EXPECT_TRUE(l2driver_upgrade_send_bad_pkt_vyra());
  ASSERT_EQ(Blocks(), (std::vector<std::string>{"start:binimage", "1:512", "1:100"}));
  EXPECT_EQ(0, std::memcmp(g_log[1].data.data(), kInvalidImageHeaderVyra, 32));
  EXPECT_EQ(Bytes(g_log[1].data.begin() + 32, g_log[1].data.end()), Bytes(512 - 32, 0));
  g_log.clear();
  g_script = [](const Req& r, size_t) { return r.op == 2 ? Answer{Answer::Confirm, 7, ""} : Answer{}; };
  EXPECT_FALSE(l2driver_upgrade_send_bad_pkt_vyra());
  EXPECT_EQ(g_log.size(), 1u);
}

TEST_F(UpgradeDriver, MemberTypes) {
  const struct {
    const char* name;
    int type;
  } cases[] = {
      {"x_tr069sslcpecert.pem", 11}, {"tr069ssl.cfg", 9},       {"k7_paramconfig.bin", 1},
      {"mc_bin_upgrade.bin", 3},     {"tr069cfg.bin", 8},       {"tr069bcfg.bin", 10},
      {"pensa_tr069slave_no_diag.bin", 7}, {"pensa_tr069slave_xtra_diag_fw_upgrade.bin", 7},
      {"fw_upgrade_k7.bin", 0},      {"fw_upgrade_tr069slave.bin", -1}, {"hw_version.txt", -1},
      {"paramconfig_fw_upgrade.bin", 1},  // first match wins
      {"fw_upgrade_dir/hw_version.txt", -1},  // a folder's name does not type the file
      {"pkg/fw_upgrade.bin", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(getFileTypeFromFilename(c.name), c.type) << c.name;
  EXPECT_EQ(getFileTypeFromFilename(nullptr), -1);
}

TEST_F(UpgradeDriver, PackageFailingPartWayLeavesNothing) {
  std::string pkg = File("p.tvk", TarBuilder()
                                      .Add("paramconfig.bin", Pattern(600, 1))
                                      .Add("mc_bin_upgrade.bin", Pattern(100, 2))
                                      .Add("fw_upgrade.bin", Pattern(700, 3))
                                      .Finish());
  g_script = [](const Req& r, size_t) {
    return r.op == 2 && r.Text() == "microcode" ? Answer{Answer::Confirm, 3, "no room"} : Answer{};
  };
  EXPECT_FALSE(l2driver_upgrade_tvk(pkg.c_str(), &err));
  EXPECT_EQ(err.code, 5);
  EXPECT_STREQ(err.text, "no room");
  EXPECT_EQ(Blocks(), (std::vector<std::string>{"start:paramconfig00", "1:512", "2:88", "start:microcode"}));
}

TEST_F(UpgradeDriver, PackageErrors) {
  EXPECT_FALSE(l2driver_upgrade_tvk(scratch.file("none.tvk").c_str(), &err));
  EXPECT_EQ(err.code, -4);
  EXPECT_STREQ(err.text, "Cannot open tvk file");
  std::string junk = File("junk.tvk", Pattern(3000, 9));
  EXPECT_FALSE(l2driver_upgrade_tvk(junk.c_str(), &err));
  EXPECT_EQ(err.code, -4);
  EXPECT_STREQ(err.text, "Cannot read tvk file");
  // A member with a bad header after good ones: nothing at all is sent.
  std::string bad = TarBuilder().Add("paramconfig.bin", "p").Add("fw_upgrade.bin", "f").Finish();
  bad[1024 + 3] ^= 0x10;
  EXPECT_FALSE(l2driver_upgrade_tvk(File("bad.tvk", bad).c_str(), &err));
  EXPECT_STREQ(err.text, "Cannot read tvk file");
  EXPECT_TRUE(g_log.empty());
}

// A package in which no member is recognised flashed nothing: it fails without traffic, with a text
// that names the package (cut to the record's 79 characters when the name is long).
TEST_F(UpgradeDriver, PackageWithNothingRecognisedFails) {
  std::string none = TarBuilder()
                         .Add("hw_version.txt", "hw")
                         .Add("fw_upgrade_tr069slave.bin", "never sent")
                         .Add("readme", "")
                         .Finish();
  EXPECT_FALSE(l2driver_upgrade_tvk(File("empty_pkg.tvk", none).c_str(), &err));
  EXPECT_EQ(err.code, UPGRADE_ERR_TVK);
  EXPECT_STREQ(err.text, "No upgrade file in tvk file empty_pkg.tvk");
  EXPECT_TRUE(g_log.empty());

  std::string long_name(120, 'n');
  EXPECT_FALSE(l2driver_upgrade_tvk(File(long_name + ".tvk", none).c_str(), &err));
  EXPECT_EQ(err.code, UPGRADE_ERR_TVK);
  EXPECT_EQ(std::strlen(err.text), sizeof err.text - 1);
  EXPECT_EQ(std::string(err.text).substr(0, 34), "No upgrade file in tvk file nnnnnn");
  EXPECT_TRUE(g_log.empty());
}

TEST_F(UpgradeDriver, UpgradeTestSendsOneMemberPartly) {
  std::string pkg = File("t.tvk", TarBuilder()
                                      .Add("fw_upgrade.bin", Pattern(2048, 3))
                                      .Add("paramconfig.bin", Pattern(1024, 1))
                                      .Finish());
  EXPECT_TRUE(l2driver_upgrade_test_tvk(pkg.c_str(), UPGRADE_TYPE_BINIMAGE, 50, &err));
  EXPECT_EQ(Blocks(), (std::vector<std::string>{"start:binimage", "1:512", "1:100",                 // invalidation
                                                "start:paramconfig00", "1:512", "2:512", "3:0",     // whole
                                                "start:binimage", "1:512", "2:512", "3:0"}));       // half
  g_log.clear();
  EXPECT_FALSE(l2driver_upgrade_test_tvk_vyra(pkg.c_str(), UPGRADE_TYPE_PARAMCONFIG, 0, &err));
  EXPECT_EQ(Blocks(), (std::vector<std::string>{"start:binimage", "1:512", "1:100", "start:paramconfig00", "1:512",
                                                "2:512"}));
  EXPECT_EQ(0, std::memcmp(g_log[1].data.data(), kInvalidImageHeaderVyra, 32));
}

}  // namespace
