// The rig of the page tests of the "Leds and Buttons" window: a window filled from a sealed K3 or K7
// image, its page helpers and controls, and what a save wrote back.
#pragma once

#include <gtest/gtest.h>

#include <wx/ctrlsub.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ButtonWnds.h"
#include "IMyCustomHelper.h"
#include "ParamDescriptorLib.h"
#include "src/view/windows/settings/settings_test_support.h"

namespace ledbuttontest {

inline bool Holds(t_param_channel channel, uint32_t revision, t_param param) {
  t_ParamDescriptorAttributes a;
  return ParamDescriptorLibGetParamAttribs(channel, param, revision, a);
}

// The first K7 revision whose descriptor table holds every parameter of `with` and none of `without`.
inline uint32_t K7Revision(std::vector<t_param> with, std::vector<t_param> without = {}) {
  for (unsigned rev : ParamDescriptorLibGetSupportedSVNRevisions(PARAM_CHANNEL_K7)) {
    bool fits = true;
    for (t_param p : with) fits = fits && Holds(PARAM_CHANNEL_K7, rev, p);
    for (t_param p : without) fits = fits && !Holds(PARAM_CHANNEL_K7, rev, p);
    if (fits) return rev;
  }
  return 0;
}

// A window filled from a sealed image of the kind and revision, the registers preset first.
struct Opened {
  Opened(t_flash_type kind, uint32_t revision, const std::function<void(CustomParamContainer&)>& preset = nullptr) {
    loaded = revision != 0 && settingstest::LoadInto(container, helper, kind, revision);
    if (!loaded) return;
    // Every LED and button on "DISABLED" unless the test says otherwise: the fixture's values share GPIOs.
    for (t_param map : {led_gpio_map, button_gpio_map})
      if (container.IsParamSupportedInTheFlash(map)) container.SetParamValue(map, 0u);
    if (preset) preset(container);
    window = std::make_unique<ButtonWnds>(nullptr, &helper);
    filled = helper.UpdateView();
  }
  template <typename Page>
  Page* page(LedButtonPages::tE_Tab tab) {
    const auto it = window->GetTabHelpers().find(tab);
    return it == window->GetTabHelpers().end() ? nullptr : dynamic_cast<Page*>(it->second);
  }
  template <typename Control>
  Control* ctl(long id) {
    auto* c = dynamic_cast<Control*>(window->FindPageControl(id));
    EXPECT_NE(c, nullptr) << "no control " << id;
    return c;
  }
  // What OK does after the overlap question: check every page, then collect and write.
  bool Save() { return window->IntegrityCheck() && window->GetUIValues(&container); }
  uint32_t Value(t_param p) {
    uint32_t v = 0;
    EXPECT_TRUE(container.GetParamValue(p, v)) << p;
    return v;
  }
  static std::vector<std::string> Items(wxItemContainerImmutable* c) {
    std::vector<std::string> out;
    for (unsigned i = 0; i < c->GetCount(); ++i) out.push_back(std::string(c->GetString(i).utf8_str()));
    return out;
  }

  CustomParamContainer container;
  ButtonsHelper helper;
  std::unique_ptr<ButtonWnds> window;
  bool loaded = false, filled = false;
};

inline void Set(CustomParamContainer& c, t_param p, uint32_t v) { ASSERT_TRUE(c.SetParamValue(p, v)) << p; }
inline void SetBits(CustomParamContainer& c, t_param p, uint32_t mask, uint32_t bits) {
  uint32_t v = 0;
  ASSERT_TRUE(c.GetParamValue(p, v)) << p;
  Set(c, p, (v & ~mask) | bits);
}
inline uint32_t Field(uint32_t v, int shift, int width) { return (v >> shift) & ((1u << width) - 1u); }

// The other pages as the finished window will have them for the registers these pages share: they set
// no bit, so what a save writes is what these pages own (a bit no page owns is saved as 0).
class NeutralPage : public BtnLedTabBase {
 public:
  bool IntegrityCheck() override { return true; }
};

}  // namespace ledbuttontest
