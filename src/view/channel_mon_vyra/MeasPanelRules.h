// The rules of the K7 Measurements panel and of the grids of registered measurements that need no
// display: the per-type tables, the typed-MAC and report-period checks, the grid texts, which controls
// are enabled, and the registering, re-registering and unregistering runs over IMeasVyraServices.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "IMeasVyraServices.h"
#include "meas_data.h"

namespace meas_vyra {

// Message texts and captions of the registration windows.
extern const char* const kCaptionRegistering;    // "Registering measure"
extern const char* const kCaptionUnregistering;  // "Unregistering measure"
extern const char* const kMsgNotManaged;
extern const char* const kMsgBadPeriod;
extern const char* const kMsgRemoteNotFound;
extern const char* const kMsgNotRegistered;
extern const char* const kMsgNotAuthenticated;
extern const char* const kMsgNotUnregistered;
// "Could not authenticate " + mac + " adapter.\nPlease try again."
std::string CouldNotAuthenticateText(const std::string& mac);

// The remote MAC of registrations that name no peer (FFT, data, amplitude map).
extern const char* const kNoPeerMac;

// The firmware request code a registration of that type carries (types 0 to 22; 0 outside).
chmon::DatadumpMeasureType RequestCode(int32_t type);
// The type's text in the grids: "Not supported" for the types the panel does not offer and for 23,
// empty above 23 and below 0.
std::string GridTypeText(int32_t type);

// What selecting a panel entry does to the other controls.
enum class IntervalBoxes { kKept, kAllCheckedDisabled };
enum class AltPathsBox { kEnabled, kUncheckedDisabled };
enum class PeerCombo { kEnabled, kDisabled, kByFieldRefresh };

// One entry of the panel's radio box.
struct PanelEntry {
  const char* label;
  chmon::ChannelMeasureType type;
  unsigned period;  // the period text set on selection; 0: left as it is and the field disabled
  IntervalBoxes intervals;
  AltPathsBox altPaths;
  PeerCombo peer;
  bool noPeer;  // the remote MAC is kNoPeerMac; the peer controls are not used
};

constexpr int kPanelEntryCount = 17;
// The entry at that radio-box position, or null.
const PanelEntry* PanelEntryAt(int selection);
// The radio box's labels in order.
std::vector<std::string> PanelEntryLabels();
bool IsSnifferEntry(const PanelEntry* entry);

// A typed MAC: 17 characters, ":" at 2, 5, 8, 11 and 14, a hexadecimal digit everywhere else.
bool isValidMACAddressFormat(const std::string& text);
// MAC texts are kept and sent in lower case: records carry lower-case texts that viewers compare as
// they are.
std::string LowerMacText(const std::string& text);

// The period field read as a decimal number (leading blanks skipped, a text that does not start with a
// digit counts as 0, reading stops at the first other character) and cut to the 16 bits it is sent in.
// False when the cut value is below 100 ms, the panel's least period: "99", "abc", "65536" and "65600"
// are refused, "100" is 100 and "65636" is 100.
bool ReportPeriodFromText(const std::string& text, uint16_t& period);

// The five cells of a grid row: target, remote ("-" for FFT, data, amplitude map), type text, interval
// mask "(b0 b1 ... b7)" or "-", path 2 "yes"/"no" or "-".
std::array<std::string, 5> GridRowTexts(const VyraRegistration& registration);
// "(%d %d %d %d %d %d %d %d)", bit 0 first.
std::string IntervalMaskText(uint8_t mask);

// The controls that the field refresh decides.
struct FieldState {
  bool registerEnabled = false;
  bool comboEnabled = false;
  bool typedMacEnabled = false;
  std::vector<std::string> comboItems;
  int comboSelection = -1;  // -1: none
};
// The field refresh for the selected entry and the typed-MAC text (asks the services for the visible
// stations or the host adapters only where the entry needs them). A null entry keeps everything off.
FieldState RefreshFields(const PanelEntry* entry, const std::string& typedMac, IMeasVyraServices& services);

// The panel's one-second tick.
enum class TickAction { kNothing, kDisablePeerAndRegister, kRefreshFields };
TickAction TimerTick(bool panelShown, const std::string& authDeviceText, bool comboEnabled, bool comboEmpty,
                     IMeasVyraServices& services);

// What the user set in the panel when pressing the register button.
struct RegisterInput {
  int selection = 0;
  uint8_t ownMask = 0xFF;  // the interval boxes
  std::string periodText;
  std::string typedMac;
  std::string comboText;
  bool altPaths = false;
};
struct RegisterResult {
  bool clearPeriod = false;  // the period was refused: the field is emptied
  bool rebuildGrid = false;  // a registration reached the manager
};
// The register button: checks, sends the requests (with the companions), keeps the mask sent and
// hands the registration to the manager; every failure is one message box.
RegisterResult RegisterFromPanel(IMeasVyraServices& services, const RegisterInput& input);

// The registration request of one type to the authenticated station, then its companions (SNR: the
// codes of types 12, 19 and 20; PRCD Rx: the code of type 13), stopping at the first result that is not
// 1; the result of the last request sent. A remote MAC text that does not parse sends nothing and gives 2.
int SendRegistration(IMeasVyraServices& services, const std::string& remoteMac, chmon::ChannelMeasureType type,
                     uint8_t intervalMask, uint16_t reportPeriod);
// The same for the unregistration request (the sniffer's is its own form).
int SendUnregistration(IMeasVyraServices& services, const std::string& remoteMac, chmon::ChannelMeasureType type);
// The sniffer form: the HLE host's MAC, sniffer ID 111, operation mode 1.
int SendSnifferRequest(IMeasVyraServices& services, const std::string& hostMac, bool enable);

// Sends the registration of every row again (rows index `copy`, in the grid's order), logging in to
// each row's adapter and back to the starting one at the end.
void ReRegisterRows(IMeasVyraServices& services, const std::vector<int>& rows,
                    const std::vector<VyraRegistration>& copy);
// Unregisters the rows' measurements, removes them from the manager and sends the code again for the
// registrations of that code left on that adapter, once per peer they measure (with their masks ORed
// and their shortest period), never for the removed row's peer alone; logs in as ReRegisterRows does.
void UnregisterRows(IMeasVyraServices& services, const std::vector<int>& rows,
                    const std::vector<VyraRegistration>& copy);

}  // namespace meas_vyra
