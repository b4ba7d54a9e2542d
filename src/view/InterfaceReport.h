// What the user is told about the host interfaces the engine could not use at start: the status-bar
// text for interfaces left out, and the status-bar text and message box for an interface named on
// the command line that the host does not have.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace interface_report {

// One interface left out: its device name and the reason.
using Skipped = std::pair<std::string, std::string>;

// "Interface eth0 not used: <reason>" for one; "2 interfaces not used: eth0 (<reason>), eth1 (<reason>)"
// for several; empty for none.
std::string SkippedStatusText(const std::vector<Skipped>& skipped);

// No network interface of that name: the status-bar text and the message box's caption and text.
std::string MissingStatusText(const std::string& name);
std::string MissingCaption();
std::string MissingMessage(const std::string& name);

}  // namespace interface_report
