// The wording of every result the status bar reports: device actions, upgrades, authorisation and the
// simple-connect key exchange, and how the bar's two fields share its width. Plain tables and
// arithmetic, so that they are checked without a display.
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

// The width of the first field (the status) of a bar `total` pixels wide whose two fields need `need0`
// and `need1` pixels for their texts (0 for an empty one); the second field (the customisation source)
// gets the rest. The fields share the bar 1:2 (the first gets total / 3); a status wider than its share
// takes what it needs from the second field, as far as that field keeps what its own text needs, so
// that a sentence such as the first start's hint is read whole while no customisation is shown.
int StatusFieldWidth(int total, int need0, int need1);

}  // namespace status_texts
