// What the user is told about the host interfaces at start: the status-bar text for interfaces left
// out, the status-bar text and message box for an interface named on the command line that the host
// does not have, and the hint that no interface is enabled yet (as on a first start), which names the
// menu item that enables one.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/StationRecords.h"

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

// Discovery runs on no interface: says so and names the item that enables one.
std::string NoneEnabledStatusText();

// True when the engine lists interfaces but discovery runs on none of them.
bool NoneEnabled(const std::vector<engine_app::tS_NetworkAdapter>& listed);

// The status-bar text once the engine runs (an interface name that is missing is reported apart):
// the hint when no listed interface is enabled, else the interfaces left out; empty for nothing to say.
std::string StartStatusText(const std::vector<engine_app::tS_NetworkAdapter>& listed,
                            const std::vector<Skipped>& skipped);

// After the user chose the interfaces: the hint while none is enabled; once one is, a hint still shown
// is cleared. True with the new text when the status bar must change; false leaves `shown` as it is.
bool StatusTextAfterChoice(const std::vector<engine_app::tS_NetworkAdapter>& listed, const std::string& shown,
                           std::string* text);

}  // namespace interface_report
