// Texts about host interfaces the engine could not use.
#include "InterfaceReport.h"

namespace interface_report {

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
         "a name to use all of them.";
}

}  // namespace interface_report
