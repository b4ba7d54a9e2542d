// Fuzz target over session scripts: the first byte picks a K3 or a K7 image (an adapter buffer of a
// known revision), the rest is the script file. The script is applied to a container holding
// parameters of every shape (single items of each width, short and long lists), read back by name,
// and the lines a save would write are written and applied once more.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CustomParamContainer.h"
#include "param_container_fuzz_support.h"
#include "SessionScript.h"

namespace {

const std::string& Folder() {
  static const std::string folder = MakeFuzzFolder("/tmp/session_script_fuzz_XXXXXX");
  return folder;
}

// An adapter buffer whose header carries a revision the descriptor tables know.
std::vector<uint8_t> Buffer(bool k7) {
  std::vector<uint8_t> b(8192, 0x5A);
  if (k7) {
    const uint32_t rev = 12538;
    for (int i = 0; i < 4; ++i) b[16 + i] = static_cast<uint8_t>(rev >> (8 * i));
  } else {
    const uint32_t rev = 33994;
    for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(rev >> (24 - 8 * i));
  }
  return b;
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool k7 = data[0] & 1;
  FuzzParamBridge bridge;
  bridge.line = k7 ? engine_app::CHIP_LINE_K7 : engine_app::CHIP_LINE_OLDER_1;
  CustomParamContainer box(&bridge);
  const std::vector<uint8_t> buffer = Buffer(k7);
  if (!box.Load(DATA_SOURCE_ADAPTER, buffer.data(), static_cast<uint32_t>(buffer.size()), engine_app::tS_ChipInfo()))
    return 0;
  const t_param params[] = {bridgefw_igmp_snooping, hardware_code, led_control, dsp_lb_tdmult_factor,
                            classifier_rules_matching_order, plconfig_alternate_mgmt_oui, flow_control_config,
                            tonemapboss_lb_amap, statinfo_user_sta_hfid, pbo_rx_linearity_table};
  for (t_param p : params) box.AddParam(p);

  const std::string script = Folder() + "/input.xml";
  WriteFile(script, data + 1, size - 1);
  box.ApplyXML(script);
  std::string value;
  CustomParamContainer::GetParamValueFromXML(script, "HARDWARE_CODE", value);

  // The lines a save would write (the file itself is written without the save's flush to disk, which
  // would dominate the run time), applied once more: a script the container wrote must apply.
  SessionScriptFile lines(Folder() + "/again.xml");
  lines.AddLine("<session>");
  // Each parameter's lines kept only when it could be written (the container's save would fail
  // otherwise, so no such script is ever written).
  for (t_param p : params) {
    CustomParam* cp = box.GetCustomParam(p);
    SessionScriptFile one(lines.GetPath());
    if (!cp || !cp->SaveToXML(one)) continue;
    for (const std::string& line : one.GetLines()) lines.AddLine(line);
  }
  lines.AddLine("</session>");
  const std::string text = lines.Text();
  WriteFile(lines.GetPath(), reinterpret_cast<const uint8_t*>(text.data()), text.size());
  std::string why;
  if (!box.ApplyXML(lines.GetPath(), &why)) {
    std::fprintf(stderr, "a script the container wrote was refused: %s\n", why.c_str());
    std::abort();
  }
  return 0;
}
