// IMyCustomHelper: the base of the per-window helpers. Each parameter window edits a fixed set of
// parameters of the one parameter container; its helper adds them to the container at each load,
// moves values between container and window, and writes them into session scripts. Neither the
// container nor the window is owned.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CustomParamContainer.h"
#include "CustomWndImpl.h"
#include "core/transactions/QoSCommand.h"

class IMyCustomHelper {
 public:
  explicit IMyCustomHelper(CustomWndImpl* wnd = nullptr) : m_wnd(wnd) {}
  virtual ~IMyCustomHelper() = default;
  IMyCustomHelper(const IMyCustomHelper&) = delete;
  IMyCustomHelper& operator=(const IMyCustomHelper&) = delete;

  // Adds the helper's parameters to the container in list order; the result of the last addition.
  virtual bool AddParamsToContainer() = 0;
  // Clears the list and fills it with the parameters the helper writes into session scripts.
  virtual void GetParams(std::vector<t_param>& params) = 0;
  // Whether the helper accepts an image file: every file.
  virtual bool IsMyFlashType(const std::string& path);

  // A missing container or window is ignored (false).
  bool SetCustomParamContainer(CustomParamContainer* container);
  CustomParamContainer* GetCustomParamContainer() const { return m_container; }
  bool SetWnd(CustomWndImpl* wnd);
  CustomWndImpl* GetWnd() const { return m_wnd; }
  // Called by a window as it is destroyed: the helper no longer names it (another window bound since
  // is kept).
  void ForgetWnd(const CustomWndImpl* wnd) {
    if (m_wnd == wnd) m_wnd = nullptr;
  }
  bool IsInit() const { return m_container != nullptr; }

  // The container's AddParam; false without a container.
  bool AddParamToContainer(const t_param& param);

  // Loads the container from a TVK package, a parameter-configuration image or a full flash image (the
  // file must open for reading and be accepted by IsMyFlashType), then adds the helper's parameters.
  // The result is whether the container now holds an image; false without a container.
  bool LoadFromTVK(const std::string& path);
  bool LoadFromBin(const std::string& path);
  bool LoadFromCastelor(const std::string& path);
  // The same from a buffer read from the adapter (its size cut to 16 bits).
  bool LoadFromL2(const uint8_t* buffer, uint32_t size, const engine_app::tS_ChipInfo& chip);

  // Container to window when the image's revision is supported: the window's UpdateUI; otherwise
  // false and the window is not touched.
  bool UpdateView();
  // Window to container when the container holds an image: the window's GetUIValues.
  bool Save();
  // Writes a session script of the helper's list when the container holds an image; a failure says
  // why in `why`.
  bool SaveToScript(const std::string& path, std::string* why = nullptr);
  // Applies a session script when the file opens for reading and the container holds an image.
  bool LoadFromScript(const std::string& path);
  // Saves the container to a TVK package, an image file or the adapter.
  bool SaveToTVK(const std::string& path);
  bool SaveToBin(const std::string& path);
  bool SaveToL2();

  // Restarts the authenticated adapter through the restart helper the program installs (the
  // parameter model itself reaches no adapter); false when none is installed.
  bool Restart();
  using Restarter = std::function<bool()>;
  static void SetRestarter(Restarter restarter);

 protected:
  // Adds each parameter in order; the result of the last addition (false for an empty list).
  bool AddAll(const std::vector<t_param>& params);

 private:
  bool LoadFromFile(const tE_dataSource& source, const std::string& path);
  bool SaveToSource(const tE_dataSource& source, const std::string& path);

  CustomParamContainer* m_container = nullptr;
  CustomWndImpl* m_wnd = nullptr;
};

// A helper over a fixed list: the same list is added and written into scripts, unless a shorter
// script list is given.
class ListCustomHelper : public IMyCustomHelper {
 public:
  bool AddParamsToContainer() override { return AddAll(m_params); }
  void GetParams(std::vector<t_param>& params) override { params = m_scriptParams; }

 protected:
  ListCustomHelper(CustomWndImpl* wnd, std::vector<t_param> params, std::vector<t_param> scriptParams = {})
      : IMyCustomHelper(wnd), m_params(std::move(params)), m_scriptParams(std::move(scriptParams)) {
    if (m_scriptParams.empty()) m_scriptParams = m_params;
  }

 private:
  std::vector<t_param> m_params;
  std::vector<t_param> m_scriptParams;
};

#define CORVANTA_LIST_HELPER(Name)                                     \
  class Name : public ListCustomHelper {                               \
   public:                                                             \
    Name();                                                            \
    explicit Name(CustomWndImpl* wnd);                                 \
  };

CORVANTA_LIST_HELPER(CapsModesHelper)
CORVANTA_LIST_HELPER(ExtPhyLedHelper)
CORVANTA_LIST_HELPER(HardwareSettingsHelper)
CORVANTA_LIST_HELPER(IGMPHelper)
CORVANTA_LIST_HELPER(NetIsolationHelper)
CORVANTA_LIST_HELPER(PowerSavingHelper)
CORVANTA_LIST_HELPER(UserManufacIDHelper)
CORVANTA_LIST_HELPER(UserSettingsHelper)
CORVANTA_LIST_HELPER(WeakSisterHelper)
CORVANTA_LIST_HELPER(TR069MasterCFGHelper)

#undef CORVANTA_LIST_HELPER

// The helper of the LED and button window, with the record in which that window exchanges all its
// registers with the container.
class ButtonsHelper : public ListCustomHelper {
 public:
  ButtonsHelper();
  explicit ButtonsHelper(CustomWndImpl* wnd);

  // One register: whether the loaded image holds the parameter, and its first item (0 when not held).
  struct tS_Param {
    bool present = false;
    uint32_t value = 0;
  };

  // Which HomePlug AV version the image speaks, from tonemapboss_tx_mode: not in the image, 0 there,
  // anything else there.
  enum tE_hpav_ver : uint32_t {
    HPAV_VER_NOT_IN_IMAGE = 0,
    HPAV_VER_1 = 1,
    HPAV_VER_2 = 2,
  };

  // The LED and button registers, each named after its parameter, and two values derived from other
  // parameters. led_qty_output_sel2 holds led_qty_output_sel_2 of K3 images or its K7 replacement.
  struct tS_Regs {
    tS_Param led_control;
    tS_Param led_options;
    tS_Param led_timing;
    tS_Param led_output_sel;
    tS_Param led_qty_threshold;
    tS_Param led_qty_output_sel;
    tS_Param led_ctrl_power_aon;
    tS_Param led_ctrl_stdby_aon;
    tS_Param led_ctrl_poweronpairing_aon;
    tS_Param led_qty_threshold3;
    tS_Param led_timing_4;
    tS_Param led_timing_2;
    tS_Param led_gpio_map;
    tS_Param led_new_qty_threshold1;
    tS_Param led_new_qty_threshold2;
    tS_Param led_qty_output_sel2;
    tS_Param led_qty_threshold2;
    tS_Param led_timing_3;
    tS_Param board_options2;
    tS_Param button_control;
    tS_Param button_options;
    tS_Param button_input_sel;
    tS_Param button_sc_trig_time_set;
    tS_Param button_gen_encryp_key_fr_trig_time_set;
    tS_Param button_stdby_trig_time_set;
    tS_Param button_gpio_map;
    tS_Param avlnmgr_uke_control;
    tS_Param led_fr_ind_configured;
    tS_Param led_nmk_ind_configured;
    tS_Param led_dimming;
    tS_Param led_period_noconnect_ind;
    tS_Param led_ctrl_poweronfr_aon;
    // board_options2 holds bit 2 (LED4 mounted) set.
    bool led4_mounted = false;
    tE_hpav_ver hpav_ver = HPAV_VER_NOT_IN_IMAGE;
  };
};

class EthernetSettingsHelper : public ListCustomHelper {
 public:
  EthernetSettingsHelper();
  explicit EthernetSettingsHelper(CustomWndImpl* wnd);
  // Clears the software pause bit (0x20 of the first byte of flow_control_config) before a save.
  // False when the container lacks the parameter or the image does not support it; true otherwise,
  // whether or not anything was written.
  bool DisableSWPauseBIT();
};

class QoSCustomHelper : public ListCustomHelper {
 public:
  QoSCustomHelper();
  explicit QoSCustomHelper(CustomWndImpl* wnd);
  // Where the user's and the manufacturer's QoS rule blocks lie in the image; false for a channel
  // other than 0, 1 or 2 (and without a container).
  bool GetParamInfo(engine_app::tS_QoSConnectionDataParamInfo& user, engine_app::tS_QoSConnectionDataParamInfo& manufacturer);
  // The rule blocks agree with the rule levels and hold each special rule type at most once.
  bool ConsistencyCheck();

 private:
  void GetConnectionDataParamInfoPENSA(engine_app::tS_QoSConnectionDataParamInfo& user,
                                       engine_app::tS_QoSConnectionDataParamInfo& manufacturer);
  void GetConnectionDataParamInfoVYRA(engine_app::tS_QoSConnectionDataParamInfo& user,
                                      engine_app::tS_QoSConnectionDataParamInfo& manufacturer);
};
