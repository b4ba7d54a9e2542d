// Arbitrary text as the Measurements panel's period field and typed MAC: the checks never let a period
// below 100 ms or a MAC that is not six two-digit hexadecimal fields reach the adapter.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "MeasPanelRules.h"

namespace {

bool IsMacOfSixBytes(const std::string& text) {
  if (text.size() != 17) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (i % 3 == 2 ? c != ':' : !hex) return false;
  }
  return true;
}

// Services that accept everything and check what would go on the wire.
class CheckingServices : public meas_vyra::IMeasVyraServices {
 public:
  uint16_t lastPeriod = 0;
  int RegisterChannelMeasureVyra(const uint8_t (&)[6], chmon::DatadumpMeasureType, uint8_t, uint16_t period) override {
    if (period < 100) __builtin_trap();
    lastPeriod = period;
    return 1;
  }
  int UnregisterChannelMeasure(const uint8_t (&)[6], chmon::DatadumpMeasureType) override { return 1; }
  int EnableSniffer(const engine_app::tS_SnifferRequest&) override { return 1; }
  int DisableSniffer(const engine_app::tS_SnifferRequest&) override { return 1; }
  bool GetAuthMacText(std::string& mac) override {
    mac = "00:b0:52:00:00:01";
    return true;
  }
  bool GetVisibleStations(std::vector<engine_app::tS_VisibleStation>&) override { return true; }
  void GetNetworkAdapters(std::vector<engine_app::tS_NetworkAdapter>&) override {}
  bool IsAuthenticated() override { return true; }
  bool GetAuthDevice(std::string& mac) override { return GetAuthMacText(mac); }
  int Authenticate(const std::string&) override { return 1; }
  void ShowMessage(const std::string&, const std::string&) override {}
  void GetRegisteredMeasures(std::vector<meas_vyra::VyraRegistration>& out) override { out = kept; }
  void Register(const meas_vyra::VyraRegistration& r) override {
    // Kept MAC texts are in lower case; those of measurements (the sniffer's host comes from the
    // program's own list) are the six-byte form.
    if (meas_vyra::LowerMacText(r.remoteMac) != r.remoteMac) __builtin_trap();
    if (r.type != chmon::SNIFFER_MEASURE && !IsMacOfSixBytes(r.remoteMac)) __builtin_trap();
    kept.push_back(r);
  }
  void UnRegister(const meas_vyra::VyraRegistration&) override {}
  uint8_t BuildAndGetNewReqIntervalMask(chmon::ChannelMeasureType, const std::string&) override { return 0; }
  uint8_t GetfwReqIntervalMask(chmon::ChannelMeasureType) override { return 0; }
  void SetfwReqIntervalMask(chmon::ChannelMeasureType, uint8_t) override {}
  std::vector<meas_vyra::VyraRegistration> kept;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string whole(reinterpret_cast<const char*>(data), size);
  uint16_t period = 0;
  if (meas_vyra::ReportPeriodFromText(whole, period) && period < 100) __builtin_trap();
  if (meas_vyra::isValidMACAddressFormat(whole) != IsMacOfSixBytes(whole)) __builtin_trap();

  // First line: the period field; second: the typed MAC; third: the list's text; the first byte picks
  // the entry and the interval boxes.
  std::vector<std::string> lines(3);
  size_t line = 0;
  for (size_t i = 1; i < size && line < 3; ++i) {
    if (data[i] == '\n') {
      ++line;
    } else {
      lines[line].push_back(static_cast<char>(data[i]));
    }
  }
  meas_vyra::RegisterInput input;
  input.selection = size ? data[0] % (meas_vyra::kPanelEntryCount + 1) : 0;
  input.ownMask = size ? data[0] : 0xFF;
  input.periodText = lines[0];
  input.typedMac = lines[1];
  input.comboText = lines[2];
  input.altPaths = size & 1;
  CheckingServices services;
  (void)meas_vyra::RegisterFromPanel(services, input);
  for (const auto& r : services.kept) {
    const auto cells = meas_vyra::GridRowTexts(r);
    if (cells[0].empty()) __builtin_trap();
  }
  return 0;
}
