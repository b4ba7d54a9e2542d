// Fuzz target over the parameter container's loads: the first byte picks the source (a TVK package,
// a parameter-configuration image, a full flash image, an adapter buffer of a K3 or a K7 adapter) or
// the hexadecimal text reader; the rest is the file, the buffer or the text. After a load every
// accessor runs: parameters added, read, changed and written back through an option class, their
// summaries, a save to an image file and the package rebuilt.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CustomParamContainer.h"
#include "param_container_fuzz_support.h"
#include "BoardOptions2.h"
#include "ParamFlash.h"

namespace {

const std::string& Folder() {
  static const std::string folder = MakeFuzzFolder("/tmp/custom_container_fuzz_XXXXXX");
  return folder;
}

void Exercise(CustomParamContainer& box) {
  const t_param params[] = {board_options, board_options2, board_options3, hardware_code, statinfo_user_sta_hfid,
                            led_control, dynamicpwrctrl_mode, bridgefw_igmp_snooping, user_options};
  for (t_param p : params) box.AddParam(p);
  for (t_param p : params) {
    uint32_t v = 0;
    if (box.GetParamValue(p, v)) box.SetParamValue(p, v + 1);
    std::string text;
    box.GetParamValue(p, text);
    box.SetParamValue(p, std::string("fuzz"));
    std::vector<uint8_t> list;
    box.GetParamValue(p, list);
    if (!list.empty()) list[0] ^= 1;
    box.SetParamValue(p, list);
    if (CustomParam* cp = box.GetCustomParam(p)) {
      (void)cp->GetValueTowxString();
      (void)cp->GetParamName();
      uint8_t v8 = 0;
      uint16_t v16 = 0;
      uint32_t v32 = 0;
      (void)cp->GetValueDescription(v8, box.GetFlashChannel());
      (void)cp->GetValueDescription(v16, box.GetFlashChannel());
      (void)cp->GetValueDescription(v32, box.GetFlashChannel());
    }
  }
  BoardOptions2 options(&box);
  options.DisableDAK(!options.IsDAKDisabled());
  options.Update(&box);
  (void)box.GetHardwareCode();
  (void)box.GetNumParamsModified();
  (void)box.GetFlashSVNRev();
  (void)box.IsFlashSVNRevisionSupported();
  int count = 0;
  box.SaveContentToAdaptor(count);
  box.SaveContent(DATA_SOURCE_PARAMCONFIG, Folder() + "/saved.bin");
  box.SaveToTVK(Folder() + "/saved.tvk");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t mode = data[0] % 6;
  const uint8_t* body = data + 1;
  const size_t length = size - 1;
  if (mode == 5) {
    (void)CustomParam::TransformToU32(std::string(reinterpret_cast<const char*>(body), length));
    return 0;
  }
  FuzzParamBridge bridge;
  bridge.accept_u32 = false;
  CustomParamContainer box(&bridge);
  if (mode == 3 || mode == 4) {
    bridge.line = mode == 3 ? engine_app::CHIP_LINE_OLDER_0 : engine_app::CHIP_LINE_K7;
    if (!box.Load(DATA_SOURCE_ADAPTER, body, static_cast<uint32_t>(length), engine_app::tS_ChipInfo())) std::abort();
  } else {
    const std::string path = Folder() + "/input.bin";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (length) std::fwrite(body, 1, length, f);
    std::fclose(f);
    const tE_dataSource source = mode == 0 ? DATA_SOURCE_TVK : mode == 1 ? DATA_SOURCE_PARAMCONFIG : DATA_SOURCE_FULL_FLASH;
    const bool loaded = box.Load(source, path);
    // A failed load leaves the container empty, with nothing extracted.
    if (!loaded && (box.IsInit() || !box.GetExtractedFiles().empty())) std::abort();
  }
  if (box.IsInit()) Exercise(box);
  box.Unload();
  return 0;
}
