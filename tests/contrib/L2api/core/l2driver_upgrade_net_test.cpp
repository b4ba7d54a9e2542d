// Firmware upgrades of a simulated adapter on a veth pair: the blocks it receives for whole and
// partial files, how its confirm codes and texts come back, and a TVK package made by GNU tar sent
// member by member, the firmware image last, leaving no file behind.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "l2driver_upgrade.h"
#include "main.h"
#include "support/netns.h"
#include "support/simadapter/sim_adapter.h"
#include "support/simadapter/sim_upgrade.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;
using simadapter::Bytes;
using simadapter::Mac;
using simadapter::UpgradeAnswer;
using simadapter::UpgradeRequest;
using testsupport::ScratchDir;

namespace {

const Mac kStation = {0x02, 0x5A, 0x00, 0x00, 0x00, 0x07};
const char* kStationText = "02:5a:00:00:00:07";
const char* kHostText = "02:00:00:00:ab:01";
const char* kPassword = "UPGRADE-STATION-PASSWORD";

std::string Pattern(size_t n, unsigned seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 13 + seed * 29 + (i >> 9)) & 0xFF);
  return s;
}

Bytes AsBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The blocks as the adapter took them, one per exchange: a request sent again because its answer came
// after the sender's time-out (a loaded machine) carries the message id of the first and counts once;
// the same block sent in an exchange of its own (a new message id) counts again.
std::vector<std::string> BlocksTaken(const simadapter::UpgradeExchange& upgrade) {
  std::vector<std::string> out;
  for (const UpgradeRequest& r : upgrade.Log())
    if (!r.repeat) out.push_back(r.Describe());
  return out;
}

class L2driverUpgrade : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    REQUIRE_PRIVATE_NETNS();
    pair_ = std::make_unique<testsupport::VethPair>("upg0", "upa0");
    testsupport::VethPair::SetMac("upg0", kHostText);
    sim_ = std::make_unique<simadapter::SimAdapter>("upa0");
    sim_->AddStation(kStation, kPassword);
    upgrade_.Install(*sim_);
    std::string why;
    ASSERT_TRUE(sim_->Start(&why)) << why;
    ASSERT_NE(l2driver_ini(), nullptr);
    l2driver_set_mmv(static_cast<uint8_t>(GetParam()));
    ASSERT_TRUE(l2driver_open_by_MAC(kHostText, kStationText, kPassword));
    fs::create_directories(scratch_.file("tmp"));
    ::setenv("TMPDIR", scratch_.file("tmp").c_str(), 1);
    started_ = true;
  }
  void TearDown() override {
    if (!started_) return;
    TL2Layer::SetTimeoutOverrideForTesting(-1);
    l2driver_close();
    l2driver_set_mmv(2);
    sim_.reset();
    pair_.reset();
    ::unsetenv("TMPDIR");
    EXPECT_TRUE(fs::is_empty(scratch_.file("tmp")));  // no temporary folder or member left
  }
  std::string File(const std::string& name, const std::string& data) {
    std::string p = scratch_.file(name);
    fs::create_directories(fs::path(p).parent_path());
    std::ofstream(p, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
    return p;
  }

  std::unique_ptr<testsupport::VethPair> pair_;
  std::unique_ptr<simadapter::SimAdapter> sim_;
  simadapter::UpgradeExchange upgrade_;
  ScratchDir scratch_;
  tS_UpgradeErrorInfo err_{};
  bool started_ = false;
};

TEST_P(L2driverUpgrade, BlockLogOfWholeAndPartialFiles) {
  const std::string f1024 = Pattern(1024, 1), f1000 = Pattern(1000, 2), f2048 = Pattern(2048, 3);
  const std::string p1024 = File("f1024.bin", f1024), p1000 = File("f1000.bin", f1000), p2048 = File("f2048.bin", f2048);
  struct Case {
    const char* what;
    std::function<bool()> run;
    std::vector<std::string> blocks;
    std::string target;  // of the file the adapter received whole ("" when none)
    std::string bytes;
    bool resent = false;  // a request reached the adapter again
  };
  const Case cases[] = {
      {"1024 bytes: two whole blocks and an empty closing block",
       [&] { return l2driver_upgrade(p1024.c_str(), UPGRADE_TYPE_BINIMAGE, &err_); },
       {"start:binimage", "1:512", "2:512", "3:0"}, "binimage", f1024},
      {"1000 bytes: a whole block and a closing block of 488",
       [&] { return l2driver_upgrade(p1000.c_str(), UPGRADE_TYPE_TR069_SSLCPECERT, &err_); },
       {"start:tr069_sslcpecert", "1:512", "2:488"}, "tr069_sslcpecert", f1000},
      {"old-firmware parameter file of 1024 bytes: no closing block",
       [&] { return l2driver_upgrade_paramconfig_oldFWversions(p1024.c_str(), &err_); },
       {"start:paramconfig00", "1:512", "2:512"}, "", ""},
      {"old-firmware parameter file of 1000 bytes",
       [&] { return l2driver_upgrade_paramconfig_oldFWversions(p1000.c_str(), &err_); },
       {"start:paramconfig00", "1:512", "2:488"}, "paramconfig00", f1000},
      {"half of 2048 bytes: two blocks and an empty block 3",
       [&] { return l2driver_upgrade_internal(p2048.c_str(), UPGRADE_TYPE_RAW, &err_, 50); },
       {"start:raw", "1:512", "2:512", "3:0"}, "raw", f2048.substr(0, 1024)},
      {"a start whose answer was lost, sent again after its time-out: one exchange",
       [&] {
         upgrade_.SetScript([](const UpgradeRequest& r) {
           UpgradeAnswer a;
           a.answer = r.operation != 2 || r.repeat;
           return a;
         });
         return l2driver_upgrade(p1000.c_str(), UPGRADE_TYPE_BINIMAGE, &err_);
       },
       {"start:binimage", "1:512", "2:488"}, "binimage", f1000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    upgrade_.SetScript(nullptr);
    upgrade_.Clear();
    EXPECT_TRUE(c.run());
    EXPECT_EQ(BlocksTaken(upgrade_), c.blocks);
    if (c.resent) { EXPECT_GT(upgrade_.Log().size(), c.blocks.size()); }
    auto files = upgrade_.Files();
    if (c.target.empty()) {
      EXPECT_TRUE(files.empty());
    } else {
      ASSERT_EQ(files.size(), 1u);
      EXPECT_EQ(files[0].target, c.target);
      EXPECT_EQ(files[0].bytes, AsBytes(c.bytes));
    }
    for (const UpgradeRequest& r : upgrade_.Log()) {
      EXPECT_TRUE(r.well_formed);
      EXPECT_EQ(r.mmv, GetParam());
      EXPECT_EQ(r.station, kStation);
    }
  }
}

// Built by a function rather than nested braces: gcc 12 takes the braced form's strings for
// uninitialised (-Wmaybe-uninitialized) in a Release build.
simadapter::UpgradeAnswer MakeStart(bool answer, uint16_t code, uint16_t value, const std::string& text) {
  simadapter::UpgradeAnswer a;
  a.answer = answer;
  a.code = code;
  a.value = value;
  a.text = text;
  return a;
}

TEST_P(L2driverUpgrade, ConfirmCodesAndTexts) {
  const std::string path = File("img.bin", Pattern(700, 4));
  const std::string t79(79, 't'), t80(80, 't');
  struct Case {
    const char* what;
    UpgradeAnswer start;  // the answer to the start request (blocks are taken)
    bool ok;
    int32_t code;
    std::string text;
  };
  const Case cases[] = {
      {"code 3 without a text is success", MakeStart(true, 3, 0, ""), true, 0, ""},
      {"code 3 with a text is failure 5", MakeStart(true, 3, 0, "image too large"), false, 5, "image too large"},
      {"the adapter's own code", MakeStart(true, 0x0102, 0x55AA, ""), false, 0x0102, ""},
      {"a text of 79 characters is kept", MakeStart(true, 9, 0, t79), false, 5, t79},
      {"a text of 80 characters is not", MakeStart(true, 9, 0, t80), false, 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    upgrade_.Clear();
    upgrade_.SetScript([&](const UpgradeRequest& r) { return r.operation == 2 ? c.start : UpgradeAnswer{}; });
    std::memset(&err_, 0x5A, sizeof err_);
    EXPECT_EQ(l2driver_upgrade(path.c_str(), UPGRADE_TYPE_SMALLBINIMAGE, &err_), c.ok);
    EXPECT_EQ(err_.code, c.code);
    EXPECT_EQ(std::string(err_.text), c.text);
    EXPECT_EQ(upgrade_.Log().size(), c.ok ? 3u : 1u);
  }
  upgrade_.SetScript(nullptr);

  // An error confirm in place of the start's confirm.
  upgrade_.Clear();
  simadapter::Faults faults;
  faults.error_confirm = true;
  faults.error_code = 0x0042;
  sim_->SetFaults(simadapter::kUpgradeReq, faults);
  EXPECT_FALSE(l2driver_upgrade(path.c_str(), UPGRADE_TYPE_RAW, &err_));
  EXPECT_EQ(err_.code, -2);
  EXPECT_STREQ(err_.text, "APL2C_ERROR.CNF arrived");

  // No answer: every try of the start request goes unanswered (tries shortened for the test).
  faults = simadapter::Faults();
  faults.drop = true;
  sim_->SetFaults(simadapter::kUpgradeReq, faults);
  TL2Layer::SetTimeoutOverrideForTesting(2);
  sim_->ClearLog();
  EXPECT_FALSE(l2driver_upgrade(path.c_str(), UPGRADE_TYPE_RAW, &err_));
  EXPECT_EQ(err_.code, -1);
  EXPECT_STREQ(err_.text, "Link is down");
  // The request's 100 tries; the adapter's capture may still be taking in the last ones.
  for (int i = 0; i < 200 && sim_->CountSeen(simadapter::kUpgradeReq) < 100u; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(sim_->CountSeen(simadapter::kUpgradeReq), 100u);
}

TEST_P(L2driverUpgrade, PackageMadeByGnuTarInOrderFirmwareLast) {
  // Members in archive order; the firmware image comes first in the archive but is sent last.
  const std::vector<std::pair<std::string, std::string>> members = {
      {"fw_upgrade_k7.bin", Pattern(1500, 10)},
      {"hw_version.txt", "hw:K7\nchip:HVTK7B\n"},
      {"paramconfig_k7.bin", Pattern(1024, 11)},
      {"certs/k4_tr069sslcpecert.pem", Pattern(4096, 12)},
      {"mc_bin_upgrade.bin", Pattern(300, 13)},
      {"fw_upgrade_tr069slave.bin", Pattern(200, 14)},  // never sent
  };
  std::string names;
  for (const auto& m : members) {
    File("src/" + m.first, m.second);
    names += " '" + m.first + "'";
  }
  // A link whose name would type it as firmware: skipped, never sent.
  fs::create_symlink("fw_upgrade_k7.bin", scratch_.file("src/fw_upgrade_link.bin"));
  names += " fw_upgrade_link.bin";
  const std::string pkg = scratch_.file("package.tvk");
  const std::string cmd = "tar --format=pax -cf '" + pkg + "' -C '" + scratch_.file("src") + "'" + names;
  ASSERT_EQ(std::system(cmd.c_str()), 0);

  // Run from a working folder of its own: nothing may be extracted there either.
  fs::create_directories(scratch_.file("cwd"));
  const fs::path old_cwd = fs::current_path();
  fs::current_path(scratch_.file("cwd"));
  bool ok = l2driver_upgrade_tvk(pkg.c_str(), &err_);
  fs::current_path(old_cwd);
  EXPECT_TRUE(ok) << err_.code << " " << err_.text;
  EXPECT_TRUE(fs::is_empty(scratch_.file("cwd")));

  auto files = upgrade_.Files();
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[0].target, "paramconfig00");
  EXPECT_EQ(files[0].bytes, AsBytes(members[2].second));
  EXPECT_EQ(files[1].target, "tr069_sslcpecert");
  EXPECT_EQ(files[1].bytes, AsBytes(members[3].second));
  EXPECT_EQ(files[2].target, "microcode");
  EXPECT_EQ(files[2].bytes, AsBytes(members[4].second));
  EXPECT_EQ(files[3].target, "binimage");
  EXPECT_EQ(files[3].bytes, AsBytes(members[0].second));
  // Four start requests and nothing else started.
  size_t starts = 0;
  for (const UpgradeRequest& r : upgrade_.Log()) starts += r.operation == 2 && !r.repeat;
  EXPECT_EQ(starts, 4u);
}

TEST_P(L2driverUpgrade, FlashInvalidation) {
  EXPECT_TRUE(l2driver_upgrade_send_bad_pkt_vyra());
  EXPECT_EQ(BlocksTaken(upgrade_), (std::vector<std::string>{"start:binimage", "1:512", "1:100"}));
  auto files = upgrade_.Files();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].bytes, Bytes(100, 0));  // the undefined bytes are zeros
}

INSTANTIATE_TEST_SUITE_P(Versions, L2driverUpgrade, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& p) { return "MMV" + std::to_string(p.param); });

}  // namespace
