// DSLInterferenceHelper: the parameter logic of the "DSL Interference" window. It works on the
// window's own container: fills it with the whole image read from the authenticated adapter, writes
// the FW 3.1.6 map or keeps the adapter's, the power back-off defaults, the secondary-path flags and
// the automatic back-off, and computes the TX gain and the secondary-path gain. Display-free; every
// value is a K7 parameter.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "IMyCustomHelper.h"

class IEngineWrapper;

class DSLInterferenceHelper : public IMyCustomHelper {
 public:
  // The engine facade the image is read through (not owned; null: Init fails).
  explicit DSLInterferenceHelper(IEngineWrapper* engine = nullptr, CustomWndImpl* wnd = nullptr)
      : IMyCustomHelper(wnd), m_engine(engine) {}

  // The seven parameters, in this order: amplitude map, back-off mode, minimum and maximum, regulation
  // options, TX gain, secondary-path gain.
  static const std::vector<t_param>& Params();
  bool AddParamsToContainer() override;
  void GetParams(std::vector<t_param>& params) override;

  // Unloads the container, then reads the authenticated adapter's chip information and whole image
  // and loads it (which adds the seven parameters). False, container empty, on any failure. The
  // progress, when given, hears how many of the image's parameters are read, around each read.
  bool Init(const std::function<void(unsigned done, unsigned total)>& progress = nullptr);
  // The defaults, the FW 3.1.6 map, then the window's refresh (its result).
  bool LoadFW316AMAP();
  // The defaults over the adapter's own map, then the window's refresh.
  void LoadAdaptorAMAP();
  // Applies a session script to the loaded container (no refresh); false before any load.
  bool LoadScriptAMAP(const std::string& path, std::string* why = nullptr);

  // 222 = 2, 223 = 0, 224 = 0, 285 = 0, stopping at the first refused write.
  bool SetDefaultParams();
  // 223 = 0, then 224 = 60.
  bool EnableAutoPowerBackOff();
  // Bit 3 (DS1, DS2, DS3) or bit 4 (US1, US2) of cenelec_regulation_options set.
  bool SetDS1DS2DS32ndPathAttenuation();
  bool SetUS1US22ndPathAttenuation();
  // dsp_reference_rms_tdmult from the map now in the container; false, nothing written, when the map is
  // missing, unsupported or short, or its sum allows no gain.
  bool AdjustTXGain();
  // The secondary-path field of dsp_lb_tdmult_factor_mimo for the attenuation.
  bool AdjustTXGain2ndPath(double attenuation_dB);

  static bool SumAMAP(const std::vector<uint8_t>& map, double& sum);
  static bool SumAMAP(const uint8_t* map, double& sum);  // a 160-byte buffer

 private:
  bool SetFlag(uint8_t flag);

  IEngineWrapper* m_engine;
};
