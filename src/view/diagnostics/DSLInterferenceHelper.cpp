// The DSL-interference window's parameter logic on its own container.
#include "DSLInterferenceHelper.h"

#include "CustomParam.h"
#include "DSLInterferenceRules.h"
#include "EngineDumpBridge.h"
#include "IEngineWrapper.h"
#include "ParamConfigDumper.h"

// Pins the parameter numbers that the header's defaults rely on (pbo_tx_op_mode 222, for example),
// so renumbering any of them stops the build.
static_assert(tonemapboss_lb_amap == 18 && pbo_tx_op_mode == 222 && pbo_tx_min == 223 && pbo_tx_max == 224 &&
                  cenelec_regulation_options == 285 && dsp_reference_rms_tdmult == 234 &&
                  dsp_lb_tdmult_factor_mimo == 231,
              "the parameters the tool writes");

namespace {
constexpr size_t kImageBytes = 4096;  // the buffer an adapter's image is rebuilt in
constexpr uint8_t kFlagDS = 0x08;     // 10 dB secondary-path attenuation in DS1, DS2 and DS3
constexpr uint8_t kFlagUS = 0x10;     // the same in US1 and US2
}  // namespace

const std::vector<t_param>& DSLInterferenceHelper::Params() {
  // Built once on the first call, in the order the header documents.
  static const std::vector<t_param> params = {
      tonemapboss_lb_amap,      pbo_tx_op_mode,           pbo_tx_min, pbo_tx_max, cenelec_regulation_options,
      dsp_reference_rms_tdmult, dsp_lb_tdmult_factor_mimo};
  return params;
}

bool DSLInterferenceHelper::AddParamsToContainer() { return AddAll(Params()); }

void DSLInterferenceHelper::GetParams(std::vector<t_param>& params) { params = Params(); }

bool DSLInterferenceHelper::Init(const std::function<void(unsigned done, unsigned total)>& progress) {
  CustomParamContainer* container = GetCustomParamContainer();
  if (!container) return false;
  // Unloading first means any later failure leaves the container empty rather than holding an
  // earlier image.
  if (container->IsInit()) container->Unload();
  if (!m_engine) return false;
  engine_app::tS_ChipInfo chip{};
  if (!m_engine->GetChipType(chip)) return false;
  // The image is dumped into a fixed buffer of kImageBytes. A reported length beyond it is
  // refused, so LoadFromL2 never reads past the buffer.
  std::vector<uint8_t> buffer(kImageBytes, 0);
  unsigned int length = 0;
  EngineDumpBridge engineDump(*m_engine);
  // ProgressDumpBridge wraps the engine's dump so that the progress callback hears each parameter
  // read.
  ProgressDumpBridge dump(engineDump, progress);
  if (!dumpParamsFromAdaptor(&dump, buffer.data(), length) || length > buffer.size()) return false;
  return LoadFromL2(buffer.data(), length, chip);
}

bool DSLInterferenceHelper::SetDefaultParams() {
  CustomParamContainer* c = GetCustomParamContainer();
  if (!c) return false;
  return c->SetParamValue(pbo_tx_op_mode, 2) && c->SetParamValue(pbo_tx_min, 0) && c->SetParamValue(pbo_tx_max, 0) &&
         c->SetParamValue(cenelec_regulation_options, static_cast<unsigned char>(0));
}

bool DSLInterferenceHelper::LoadFW316AMAP() {
  // The defaults' result is ignored: the map is still written and the refresh still runs, and its
  // result is returned.
  SetDefaultParams();
  if (CustomParamContainer* c = GetCustomParamContainer())
    c->SetParamValue(tonemapboss_lb_amap, dsl_rules::FW316Amap());
  return UpdateView();
}

void DSLInterferenceHelper::LoadAdaptorAMAP() {
  // Only the defaults change here; the map loaded from the adapter stays as it was.
  SetDefaultParams();
  UpdateView();
}

bool DSLInterferenceHelper::LoadScriptAMAP(const std::string& path, std::string* why) {
  CustomParamContainer* c = GetCustomParamContainer();
  if (!c || !c->IsInit()) return false;
  // Returns ApplyXML's result; no view refresh follows.
  return c->ApplyXML(path, why);
}

bool DSLInterferenceHelper::EnableAutoPowerBackOff() {
  CustomParamContainer* c = GetCustomParamContainer();
  if (!c || !c->SetParamValue(pbo_tx_min, 0)) return false;
  return c->SetParamValue(pbo_tx_max, 60);
}

// Read-modify-write, so the other bits of the options survive: options 0x01 with kFlagDS becomes
// 0x09. A flag is only ever set here, never cleared.
bool DSLInterferenceHelper::SetFlag(uint8_t flag) {
  CustomParamContainer* c = GetCustomParamContainer();
  unsigned char options = 0;
  if (!c || !c->GetParamValue(cenelec_regulation_options, options)) return false;
  return c->SetParamValue(cenelec_regulation_options, static_cast<unsigned char>(options | flag));
}

bool DSLInterferenceHelper::SetDS1DS2DS32ndPathAttenuation() { return SetFlag(kFlagDS); }
bool DSLInterferenceHelper::SetUS1US22ndPathAttenuation() { return SetFlag(kFlagUS); }

bool DSLInterferenceHelper::AdjustTXGain() {
  CustomParamContainer* c = GetCustomParamContainer();
  if (!c) return false;
  const CustomParam* param = c->GetCustomParam(tonemapboss_lb_amap);
  std::vector<uint8_t> map;
  // An absent or unsupported map leaves the vector empty, which SumAMAP rejects.
  if (param && param->IsSupported()) param->GetValue(map);
  double sum = 0;
  uint8_t gain = 0;
  // A missing or short map is never summed past its end: no gain is written for it.
  if (!SumAMAP(map, sum) || !dsl_rules::TxGainForSum(sum, gain)) return false;
  return c->SetParamValue(dsp_reference_rms_tdmult, static_cast<unsigned char>(gain));
}

bool DSLInterferenceHelper::AdjustTXGain2ndPath(double attenuation_dB) {
  CustomParamContainer* c = GetCustomParamContainer();
  // A parameter the flash does not support is neither read nor written.
  if (!c || !c->IsParamSupportedInTheFlash(dsp_lb_tdmult_factor_mimo)) return false;
  unsigned int value = 0;
  // The current value is read so that SecondPathValue keeps every bit outside its field.
  if (!c->GetParamValue(dsp_lb_tdmult_factor_mimo, value)) return false;
  return c->SetParamValue(dsp_lb_tdmult_factor_mimo, dsl_rules::SecondPathValue(attenuation_dB, value));
}

bool DSLInterferenceHelper::SumAMAP(const std::vector<uint8_t>& map, double& sum) {
  return dsl_rules::SumAMAP(map, sum);
}

bool DSLInterferenceHelper::SumAMAP(const uint8_t* map, double& sum) {
  // A null pointer is passed on with size 0, so the sum fails instead of dereferencing it.
  return dsl_rules::SumAMAP(map, map ? dsl_rules::kAmapBytes : 0, sum);
}
