// Texts about host interfaces the engine could not use, or does not use yet.
#include "InterfaceReport.h"

#include <algorithm>

namespace interface_report {

// Each pair is (device name, reason). For example, [("eth0","down"),("wlan0","no rights")] gives
// "2 interfaces not used: eth0 (down), wlan0 (no rights)".
std::string SkippedStatusText(const std::vector<Skipped>& skipped) {
  if (skipped.empty()) return std::string();
  if (skipped.size() == 1) return "Interface " + skipped[0].first + " not used: " + skipped[0].second;
  std::string text = std::to_string(skipped.size()) + " interfaces not used: ";
  for (size_t i = 0; i < skipped.size(); ++i) {
    if (i) text += ", ";
    text += skipped[i].first + " (" + skipped[i].second + ")";
  }
  return text;
}

std::string MissingStatusText(const std::string& name) { return "No network interface named \"" + name + "\""; }

std::string MissingCaption() { return "Unknown network interface"; }

std::string MissingMessage(const std::string& name) {
  return "This computer has no network interface named \"" + name +
         "\", so no adapter can be found.\n\nStart Corvanta with the name of an existing interface, or without "
         "a name to choose among all of them with Tool Settings > Network Interfaces...";
}

std::string NoneEnabledStatusText() {
  return "No network interface enabled: enable one with Tool Settings > Network Interfaces...";
}

// An empty list gives false, so an engine that lists nothing yet never triggers the hint.
bool NoneEnabled(const std::vector<engine_app::tS_NetworkAdapter>& listed) {
  return !listed.empty() &&
         std::none_of(listed.begin(), listed.end(), [](const engine_app::tS_NetworkAdapter& a) { return a.enabled; });
}

std::string StartStatusText(const std::vector<engine_app::tS_NetworkAdapter>& listed,
                            const std::vector<Skipped>& skipped) {
  // The hint takes priority: while nothing is enabled, the list of skipped interfaces is not
  // shown.
  if (NoneEnabled(listed)) return NoneEnabledStatusText();
  return SkippedStatusText(skipped);
}

// Traced cases: none enabled and an empty status bar gives true with the hint. One enabled while
// the hint is shown gives true with "", which clears it. One enabled while other text is shown
// gives false. None enabled while the hint is already shown gives false.
bool StatusTextAfterChoice(const std::vector<engine_app::tS_NetworkAdapter>& listed, const std::string& shown,
                           std::string* text) {
  const std::string hint = NoneEnabledStatusText();
  std::string wanted;
  if (NoneEnabled(listed))
    wanted = hint;
  else if (shown != hint)
    return false;  // someone else's text: left alone
  if (wanted == shown) return false;
  if (text) *text = wanted;
  return true;
}

}  // namespace interface_report
