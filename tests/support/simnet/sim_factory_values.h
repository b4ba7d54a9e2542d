// What an adapter of the program's simulated network keeps in flash fresh from the factory. Every
// parameter of its revision's layout starts as zero bytes; the factory table (factory_values.tsv beside
// this file, built into the program as text) gives the values a firmware family ships with (names,
// IGMP, power saving, LED and button timings, the EN50561-1 notch settings and the others the
// parameter windows show); the station's own values (its name, its device password's DAK, its network)
// are laid over them by the network that makes the station. The QoS settings are those of
// sim_factory_flash.h. Where the slots lie comes from the descriptor tables of the adapter's family and
// revision; a parameter the revision lacks is left out.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ParamDescriptorLib.h"
#include "sim_factory_values_tsv.h"
#include "support/simadapter/sim_flash_device.h"
#include "support/simnet/sim_factory_flash.h"

namespace simnet {

// The firmware revisions the simulated network's K3 and K7 adapters run (revisions of the descriptor
// tables), and for which the try-out packages are made.
constexpr uint32_t kSimK3Revision = 33994;
constexpr uint32_t kSimK7Revision = 12538;

// One line of the factory table: the families it applies to, the parameter and its value, either a
// text (zero-padded to the parameter's length) or items (numbers, the items left over zero).
struct FactoryValue {
  std::string families;  // "k3", "k4", "k7" or "*", or several joined by ","
  t_param param{};
  bool text = false;
  std::string chars;
  std::vector<uint32_t> items;
  int line = 0;
};

// The family name of a parameter channel in the table.
inline const char* FactoryFamily(t_param_channel channel) {
  switch (channel) {
    case PARAM_CHANNEL_K3: return "k3";
    case PARAM_CHANNEL_K4_TR069: return "k4";
    case PARAM_CHANNEL_K7: return "k7";
    default: return "";
  }
}

inline bool FactoryAppliesTo(const FactoryValue& v, t_param_channel channel) {
  std::stringstream list(v.families);
  std::string one;
  while (std::getline(list, one, ','))
    if (one == "*" || one == FactoryFamily(channel)) return true;
  return false;
}

// Reads the table: "family<TAB>parameter<TAB>value", '#' starting a comment, blank lines skipped. A
// value is "text:" and the characters, or numbers separated by blanks (decimal or 0x hexadecimal; n*c
// stands for c items of n). A line that breaks a rule throws, naming the line.
inline std::vector<FactoryValue> ParseFactoryValues(const std::string& tsv) {
  std::vector<FactoryValue> out;
  std::istringstream in(tsv);
  std::string line;
  int number = 0;
  const auto fail = [&](const std::string& why) {
    throw std::runtime_error("factory_values.tsv:" + std::to_string(number) + ": " + why);
  };
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const size_t tab1 = line.find('\t'), tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string::npos) fail("three fields separated by tabs expected");
    FactoryValue v;
    v.line = number;
    v.families = line.substr(0, tab1);
    const std::string name = line.substr(tab1 + 1, tab2 - tab1 - 1), value = line.substr(tab2 + 1);
    bool known = false;
    for (const t_param_name_entry& e : kParamNames)
      if (name == e.name) {
        v.param = e.value;
        known = true;
      }
    if (!known) fail("no parameter named " + name);
    if (value.compare(0, 5, "text:") == 0) {
      v.text = true;
      v.chars = value.substr(5);
      for (unsigned char c : v.chars)
        if (c < 0x20 || c > 0x7E) fail("a text of printable ASCII characters expected");
    } else {
      std::istringstream items(value);
      std::string token;
      while (items >> token) {
        const size_t star = token.find('*');
        size_t used = 0;
        unsigned long long n = 0, times = 1;
        try {
          n = std::stoull(token.substr(0, star), &used, 0);
          if (used != (star == std::string::npos ? token.size() : star)) fail("not a number: " + token);
          if (star != std::string::npos) times = std::stoull(token.substr(star + 1), &used, 10);
        } catch (const std::logic_error&) {
          fail("not a number: " + token);
        }
        if (n > 0xFFFFFFFFull || times == 0 || times > 4096) fail("out of range: " + token);
        v.items.insert(v.items.end(), static_cast<size_t>(times), static_cast<uint32_t>(n));
      }
      if (v.items.empty()) fail("no value");
    }
    out.push_back(v);
  }
  return out;
}

inline const std::vector<FactoryValue>& FactoryValues() {
  static const std::vector<FactoryValue> values = ParseFactoryValues(kFactoryValuesTsv);
  return values;
}

// The slot bytes of one value, items least significant byte first; throws when the value does not fit
// the parameter's slot in that revision.
inline simadapter::Bytes FactorySlotBytes(const FactoryValue& v, const t_ParamDescriptorAttributes& d) {
  const size_t size = static_cast<size_t>(d.elementSize), count = static_cast<size_t>(d.elementCount);
  simadapter::Bytes raw(size * count, 0);
  const std::string where = "factory_values.tsv:" + std::to_string(v.line) + ": ";
  if (v.text) {
    if (size != 1 || v.chars.size() > count) throw std::runtime_error(where + "the text does not fit its slot");
    std::memcpy(raw.data(), v.chars.data(), v.chars.size());
    return raw;
  }
  if (v.items.size() > count) throw std::runtime_error(where + "more items than the slot holds");
  for (size_t i = 0; i < v.items.size(); ++i) {
    if (size < 4 && (v.items[i] >> (8 * size)) != 0) throw std::runtime_error(where + "an item wider than the slot's items");
    for (size_t b = 0; b < size; ++b) raw[i * size + b] = static_cast<uint8_t>(v.items[i] >> (8 * b));
  }
  return raw;
}

// Every slot of a family's revision as the factory leaves it, by flash index: the table's values over
// zero bytes, and the QoS slots of sim_factory_flash.h.
inline std::map<uint16_t, simadapter::Bytes> FactoryFlash(t_param_channel channel, uint32_t revision) {
  std::map<uint16_t, simadapter::Bytes> flash;
  const auto slot = [&](t_param p, t_ParamDescriptorAttributes& d) {
    return ParamDescriptorLibGetParamAttribs(channel, p, revision, d);
  };
  for (t_param p : ParamDescriptorLibGetParamOrderedByFlashIndex(channel, revision)) {
    t_ParamDescriptorAttributes d;
    if (slot(p, d)) flash[static_cast<uint16_t>(d.flashIndex)].assign(size_t(d.elementCount) * d.elementSize, 0);
  }
  for (const FactoryValue& v : FactoryValues()) {
    t_ParamDescriptorAttributes d;
    if (FactoryAppliesTo(v, channel) && slot(v.param, d)) flash[static_cast<uint16_t>(d.flashIndex)] = FactorySlotBytes(v, d);
  }
  for (const auto& qos : FactoryQoSSlots(channel, revision)) flash[qos.first] = qos.second;
  return flash;
}

// Lays a value over a flash image: a text zero-padded to the slot, or items least significant byte
// first; false when the revision lacks the parameter or the value does not fit.
inline bool FactorySet(std::map<uint16_t, simadapter::Bytes>& flash, t_param_channel channel, uint32_t revision,
                       t_param p, const FactoryValue& v) {
  t_ParamDescriptorAttributes d;
  if (!ParamDescriptorLibGetParamAttribs(channel, p, revision, d)) return false;
  try {
    flash[static_cast<uint16_t>(d.flashIndex)] = FactorySlotBytes(v, d);
  } catch (const std::runtime_error&) {
    return false;
  }
  return true;
}
inline bool FactorySetText(std::map<uint16_t, simadapter::Bytes>& flash, t_param_channel channel, uint32_t revision,
                           t_param p, const std::string& text) {
  FactoryValue v;
  v.text = true;
  v.chars = text;
  return FactorySet(flash, channel, revision, p, v);
}
inline bool FactorySetItems(std::map<uint16_t, simadapter::Bytes>& flash, t_param_channel channel, uint32_t revision,
                            t_param p, const std::vector<uint32_t>& items) {
  FactoryValue v;
  v.items = items;
  return FactorySet(flash, channel, revision, p, v);
}

// Gives a station that flash; false when the station is unknown to `devices` or a slot is not in its
// layout.
inline bool PresetFlash(simadapter::SimFlashDevices& devices, const simadapter::Mac& mac,
                        const std::map<uint16_t, simadapter::Bytes>& flash) {
  bool known = true;
  for (const auto& slot : flash) known = devices.Preset(mac, slot.first, slot.second) && known;
  return known;
}

}  // namespace simnet
