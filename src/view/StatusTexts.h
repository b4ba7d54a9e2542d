// The wording of every result the status bar reports: device actions, upgrades, authorisation and the
// simple-connect key exchange. Plain tables, so that they are checked without a display.
#pragma once

#include <string>

namespace status_texts {

// What to show for one result: the status text (nullopt-like: `write` false means "write nothing")
// and whether a failure box follows.
struct tS_StatusReport {
  bool write = false;
  std::string text;
  bool box = false;
};

// ITreeItemActionsHandler::ExitCode: 0 to 3; any other code writes nothing.
tS_StatusReport TreeActionReport(int code);
// upgrade_utils::tE_ExitCode: 0 to 24 (0, 2 and 15 without a box); any other code writes nothing.
tS_StatusReport UpgradeReport(int code);
// engine_app::tE_AUTHORIZE_CNF: 0 to 5; above that the empty text.
std::string AuthorizeText(int code);
// engine_app::tE_uke_cmd_status: 0 to 4; above that the empty text.
std::string UkeText(int code);

std::string AuthenticatedText(const std::string& mac);  // "Adapter <mac> authenticated"
std::string ConnectedText(const std::string& mac);      // "Adapter <mac> connected"
std::string DisconnectedText(const std::string& mac);   // "Adapter <mac> disconnected"

}  // namespace status_texts
