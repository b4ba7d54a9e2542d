// What the status bar says about the host interfaces: the hint while discovery runs on none of them
// (a first start), which gives way to the interfaces left out once one is enabled, and how the hint
// follows the user's choice in "Network Interfaces...".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InterfaceReport.h"

namespace {

using interface_report::Skipped;

// Builds adapters named eth0, eth1 and so on, with 1-based indexes and the given enabled flags.
std::vector<engine_app::tS_NetworkAdapter> Listed(const std::vector<bool>& enabled) {
  std::vector<engine_app::tS_NetworkAdapter> listed;
  for (size_t i = 0; i < enabled.size(); ++i) {
    engine_app::tS_NetworkAdapter a;
    a.device_name = "eth" + std::to_string(i);
    a.index = static_cast<uint8_t>(i + 1);
    a.enabled = enabled[i];
    listed.push_back(a);
  }
  return listed;
}

TEST(InterfaceReport, TheHintNamesTheMenuItemThatEnablesAnInterface) {
  const std::string hint = interface_report::NoneEnabledStatusText();
  EXPECT_NE(hint.find("No network interface enabled"), std::string::npos) << hint;
  EXPECT_NE(hint.find("Tool Settings > Network Interfaces..."), std::string::npos) << hint;
}

// The hint wins whenever at least one interface is listed and none is enabled, even if another was
// left out. With nothing listed there is nothing to enable, so only the skipped interfaces are
// reported.
TEST(InterfaceReport, StartTextTable) {
  const std::string hint = interface_report::NoneEnabledStatusText();
  const std::vector<Skipped> none;
  const std::vector<Skipped> one = {{"wlan0", "no capture"}};
  struct Case {
    const char* what;
    std::vector<bool> enabled;
    std::vector<Skipped> skipped;
    std::string text;
  };
  const Case cases[] = {
      {"first start: nothing enabled", {false, false}, none, hint},
      {"nothing enabled outweighs an interface left out", {false}, one, hint},
      {"one enabled, nothing left out", {false, true}, none, ""},
      {"one enabled, one left out", {true}, one, "Interface wlan0 not used: no capture"},
      // No interface the engine could use: nothing to enable, only what was left out.
      {"no interface listed", {}, one, "Interface wlan0 not used: no capture"},
      {"no interface at all", {}, none, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(interface_report::StartStatusText(Listed(c.enabled), c.skipped), c.text) << c.what;
}

// StatusTextAfterChoice returns whether the status text should change and writes the new text only
// in that case.
TEST(InterfaceReport, AfterTheChoiceTheHintFollowsWhetherAnyInterfaceIsEnabled) {
  const std::string hint = interface_report::NoneEnabledStatusText();
  struct Case {
    const char* what;
    std::vector<bool> enabled;
    std::string shown;
    bool change;
    std::string text;
  };
  const Case cases[] = {
      {"hint shown, one enabled now: cleared", {false, true}, hint, true, ""},
      {"hint shown, still none: stays", {false, false}, hint, false, ""},
      {"another text, none enabled now: the hint", {false}, "New adaptor '02:5e:00:00:00:01' discovered", true, hint},
      {"empty, none enabled now: the hint", {false}, "", true, hint},
      {"another text, one enabled: left alone", {true}, "Adaptor connected", false, ""},
      {"no interface listed: left alone", {}, "", false, ""},
  };
  for (const Case& c : cases) {
    // A marker value that shows the text was not written when no change is reported.
    std::string text = "untouched";
    EXPECT_EQ(interface_report::StatusTextAfterChoice(Listed(c.enabled), c.shown, &text), c.change) << c.what;
    EXPECT_EQ(text, c.change ? c.text : "untouched") << c.what;
  }
}

TEST(InterfaceReport, TheMissingInterfaceBoxPointsToTheInterfacesWindow) {
  // The message quotes the interface name exactly as given.
  const std::string text = interface_report::MissingMessage("eht0");
  EXPECT_NE(text.find("no network interface named \"eht0\""), std::string::npos) << text;
  EXPECT_NE(text.find("Network Interfaces..."), std::string::npos) << text;
}

}  // namespace
