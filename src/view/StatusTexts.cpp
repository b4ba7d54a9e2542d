// The status-bar wording of every result code and the share of the bar each field gets.
#include "StatusTexts.h"

#include <algorithm>
#include <iterator>

namespace status_texts {

namespace {

// Indexed by the ExitCode value taken as int. TreeActionReport relies on entries 1 and 3 being the
// failures.
const char* const kTreeActionTexts[] = {
    "Operation done",                               // 0
    "Operation failed",                             // 1
    "Operation cancelled by the user",              // 2
    "Operation not supported by this device type",  // 3
};

// Indexed by the upgrade exit code. Entries 0 and 15 read the same, and together with 2 they are
// the ones UpgradeReport shows without a box.
const char* const kUpgradeTexts[] = {
    "Operation done",                                                                      // 0
    "Error: Cannot extract files from TVK package",                                        // 1
    "Operation cancelled by the user",                                                     // 2
    "Error: Cannot download a single binary image file to the adaptor",                    // 3
    "Error: TVK package is not correct for the adaptor",                                   // 4
    "Error: Cannot finish the upgrade process successfully",                               // 5
    "Error: Cannot connect to adaptor once restarted",                                     // 6
    "Error: Other adaptor was authenticated while downloading files to the first adaptor", // 7
    "Warning: Cannot upgrade this type of device with Corvanta",                           // 8
    "Warning: TR-069 entity it is not found.\nPlease try again.",                          // 9
    "Warning: Cannot read TR-069 settings.\nPlease try again.",                            // 10
    "Warning: Cannot read PLC settings.\nPlease try again.",                               // 11
    "Warning: Cannot connect to TR-069 entity.\nPlease try again.",                        // 12
    "Warning: Cannot upgrade this type of device through PLC interface",                   // 13
    "Error: Cannot invalidate flash before do the upgrade",                                // 14
    "Operation done",                                                                      // 15
    "Error: Cannot download mips_reset.bin file",                                          // 16
    "Error: Local upgrades are not allowed (UPGRADES_MANAGED param is set to 0)",          // 17
    "Error: Cannot read adaptor's chip version",                                           // 18
    "Error: Cannot read adaptor's paramconfig version",                                    // 19
    "Error: Adaptor's paramconfig version not supported by Corvanta",                      // 20
    "Error: Cannot read adaptor's parameter",                                              // 21
    "Error: Cannot update loaded paramconfig file",                                        // 22
    "Error: Cannot save modified paramconfig file",                                        // 23
    "Error: Files downloaded, but the adaptor could not be restarted",                     // 24
};

// Indexed by the authorization confirmation code; there are six entries, 0 to 5.
const char* const kAuthorizeTexts[] = {
    "Authorization Complete",  // 0
    "No Response",             // 1
    "Protocol Aborted",        // 2
    "Authorization Started",   // 3
    "Authorization Busy",      // 4
    "Authorization Failed",    // 5
};

// Indexed by the command status; entries 1 and 4 have the same wording.
const char* const kUkeTexts[] = {
    "Operation Success",  // 0
    "Operation Failed",   // 1
    "Operation Timeout",  // 2
    "Operation Ongoing",  // 3
    "Operation Failed",   // 4
};

// N is deduced from the table, so adding an entry widens the accepted range with no other change.
template <size_t N>
const char* Lookup(const char* const (&table)[N], int code) {
  // Negative codes are rejected before the cast to size_t, where -1 would turn into a huge value.
  // E.g. with N 4, codes 0 to 3 pass, while 4 and -1 give nullptr.
  if (code < 0 || static_cast<size_t>(code) >= N) return nullptr;
  return table[code];
}

}  // namespace

tS_StatusReport TreeActionReport(int code) {
  tS_StatusReport r;
  const char* text = Lookup(kTreeActionTexts, code);
  // An unknown code returns the default report: write and box false, text empty.
  if (!text) return r;
  r.write = true;
  r.text = text;
  // Only "failed" (1) and "not supported" (3) open a box; "done" and "cancelled" stay in the bar
  // only.
  r.box = code == 1 || code == 3;
  return r;
}

tS_StatusReport UpgradeReport(int code) {
  tS_StatusReport r;
  const char* text = Lookup(kUpgradeTexts, code);
  if (!text) return r;
  r.write = true;
  r.text = text;
  // Every upgrade result opens a box except done (0 and 15) and cancelled (2).
  r.box = code != 0 && code != 2 && code != 15;
  return r;
}

std::string AuthorizeText(int code) {
  const char* text = Lookup(kAuthorizeTexts, code);
  // Null becomes the empty string, since building a std::string from a null pointer is undefined.
  return text ? text : "";
}

std::string UkeText(int code) {
  const char* text = Lookup(kUkeTexts, code);
  return text ? text : "";
}

// The MAC text is inserted as given, with no check of its form.
std::string AuthenticatedText(const std::string& mac) { return "Adapter " + mac + " authenticated"; }
std::string ConnectedText(const std::string& mac) { return "Adapter " + mac + " connected"; }
std::string DisconnectedText(const std::string& mac) { return "Adapter " + mac + " disconnected"; }

int StatusFieldWidth(int total, int need0, int need1) {
  const int share = total / 3;
  // The status fits its third, so the 1:2 split stands.
  if (need0 <= share) return share;
  // Otherwise the status grows to what it needs, capped so the second field keeps need1, but never
  // below its third. E.g. total 900 (share 300): need0 500 with need1 200 gives min(500, 700) =
  // 500; need0 800 with need1 700 gives min(800, 200) = 200, raised to 300.
  return std::max(share, std::min(need0, total - need1));
}

}  // namespace status_texts
