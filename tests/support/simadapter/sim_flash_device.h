// Simulated adapters of a given chip family and firmware revision. Each station reports its chip
// identification word and the revision of its parameter image in its station information, and keeps
// the flash parameters of that revision's layout (flash index, item size, item count) the way the
// firmware does: a read of a flash index the layout lacks gets an error confirm; a write whose item
// size or count differs from the layout is refused with result byte 1 and changes nothing.
//
// Usage: AddDevice() each station (also added to the adapter with its device password), then
// Install() the answers on the adapter, optionally guarded by a SimWireMonitor. The object must
// outlive the adapter's capture.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/simadapter/sim_adapter.h"
#include "support/simadapter/sim_wire_monitor.h"

namespace simadapter {

// One flash parameter slot of a layout.
struct FlashSlot {
  uint16_t index = 0;     // the flash index the parameter messages carry
  uint8_t item_size = 1;  // 1, 2 or 4 bytes
  uint16_t count = 1;
};

// What one simulated adapter is.
struct DeviceProfile {
  uint32_t chip_word = 0;  // versioning word 0: chip identification
  uint32_t hardware_word = 0x00000100;  // versioning word 1: the board's hardware version
  uint32_t revision = 0;   // versioning word 5: revision of the parameter image
  uint32_t firmware = 0x00050403;  // versioning word 2
  std::string build_text = "SIMFLASH";  // kBuildTextDual, kBuildTextMini: other firmware images
  // The first two optional words: the firmware release (major, minor, patch in bits 16-23, 8-15 and
  // 0-7) and the firmware kind (low four bits 2: with diagnostics; 0: the build text decides).
  uint32_t release_word = 0;
  uint32_t kind_word = 0;
  std::vector<FlashSlot> layout;
};

// Chip identification words: K3 (older chip, low byte 1), K7 (HVTK7A, 590 under the K7 mask).
constexpr uint32_t kChipWordK3 = 0x00000001;
// HVTK3A: an older chip of code 3, of the chip line whose core, logs and memory the diagnostics read.
constexpr uint32_t kChipWordK3A = 0x00000003;
constexpr uint32_t kChipWordK7 = 0x017F024E;
constexpr uint32_t kChipWordK7B = 0x017F024F;  // HVTK7B, 591 under the K7 mask
// The TR-069 entity of a TR-069 board: an older chip of code 7.
constexpr uint32_t kChipWordTR069Entity = 0x00000007;

// Build texts: dual-image firmware carries "_DUAL"; the mini (backup) firmware names itself.
constexpr const char* kBuildTextDual = "SIMFLASH_DUAL";
constexpr const char* kBuildTextMini = "SIMFLASH MiniFW";

// Hardware version words (versioning word 1): a K7 board with external memory, the power-line
// adapter of a TR-069 board, and of the TR-069 boards whose flash is not invalidated before an upgrade.
constexpr uint32_t kHwWordK7ExtMem = 0x80000002;
constexpr uint32_t kHwWordTR069Board = 0x80000612;
constexpr uint32_t kHwWordTR069BoardSU32 = 0x80000617;

class SimFlashDevices {
 public:
  static constexpr uint16_t kAuth = 0xA000, kNewSta = 0xA014, kRestart = 0xA020, kNwInfo = 0xA028,
                            kNwStats = 0xA02C, kBrgInfo = 0xA03C, kStationInfo = 0xA04C, kSetParam = 0xA058,
                            kGetParam = 0xA05C, kGetDebug = 0xA060;

  // Adds the station to the adapter and gives it the profile; every item starts as a value of its
  // own (the low bytes of index x 7 + item number), so reads show which slot answered.
  void AddDevice(SimAdapter& adapter, const Mac& mac, const std::string& device_password, const DeviceProfile& p) {
    adapter.AddStation(mac, device_password);
    std::lock_guard<std::mutex> lock(m_mutex);
    Device& d = m_devices[mac];
    d.profile = p;
    d.values.clear();
    for (const FlashSlot& s : p.layout) {
      Bytes raw;
      for (unsigned i = 0; i < s.count; ++i) {
        uint32_t v = (static_cast<uint32_t>(s.index) * 7u + i) & (s.item_size == 4 ? 0xFFFFFFFFu : s.item_size == 2 ? 0xFFFFu : 0xFFu);
        for (unsigned b = 0; b < s.item_size; ++b) raw.push_back(static_cast<uint8_t>(v >> (8 * b)));
      }
      d.values[s.index] = raw;
    }
  }

  // Changes a station's profile after AddDevice (its stored values stay); read by its next station
  // information answer.
  void EditProfile(const Mac& mac, const std::function<void(DeviceProfile&)>& edit) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto d = m_devices.find(mac);
    if (d != m_devices.end()) edit(d->second.profile);
  }

  // The stored items of a flash index (little-endian, item_size bytes each); false when the layout
  // has no such index.
  bool Stored(const Mac& mac, uint16_t index, Bytes* raw) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto d = m_devices.find(mac);
    if (d == m_devices.end()) return false;
    auto v = d->second.values.find(index);
    if (v == d->second.values.end()) return false;
    *raw = v->second;
    return true;
  }
  // Presets the stored bytes of a flash index, of any size (a value its layout slot cannot hold is
  // answered as it is, so a test can also show what a reader does with it); false when the station or
  // the index is unknown.
  bool Preset(const Mac& mac, uint16_t index, const Bytes& raw) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto d = m_devices.find(mac);
    if (d == m_devices.end() || !Slot(d->second, index)) return false;
    d->second.values[index] = raw;
    return true;
  }
  // The same, every byte of the slot set to `fill` (0xFF: erased flash).
  bool PresetFill(const Mac& mac, uint16_t index, uint8_t fill) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto d = m_devices.find(mac);
    const FlashSlot* s = d == m_devices.end() ? nullptr : Slot(d->second, index);
    if (!s) return false;
    d->second.values[index].assign(size_t(s->count) * s->item_size, fill);
    return true;
  }
  // Every stored slot of a station by flash index (empty for an unknown station).
  std::map<uint16_t, Bytes> Snapshot(const Mac& mac) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto d = m_devices.find(mac);
    return d == m_devices.end() ? std::map<uint16_t, Bytes>() : d->second.values;
  }
  // Writes taken, and writes refused, by one station.
  size_t Writes(const Mac& mac) const { return Count(mac, &Device::writes); }
  size_t RefusedWrites(const Mac& mac) const { return Count(mac, &Device::refused); }

  // The answer to parameter reads, for a test that wraps it in a handler of its own.
  Handler ParamReads() {
    return [this](Station& st, const Request& q, Reply& r) { return GetParam(st, q, r); };
  }
  // The same for parameter writes.
  Handler ParamWrites() {
    return [this](Station& st, const Request& q, Reply& r) { return SetParam(st, q, r); };
  }

  // Answers every message the engine's sessions, queries and parameter commands use.
  void Install(SimAdapter& adapter, SimWireMonitor* monitor = nullptr) {
    auto put = [&](uint16_t type, Handler h) {
      if (monitor)
        monitor->Install(adapter, type, std::move(h));
      else
        adapter.SetHandler(type, std::move(h));
    };
    put(kAuth, [](Station&, const Request&, Reply& r) {
      r.payload = {};
      return true;
    });
    put(kStationInfo, [this](Station& st, const Request&, Reply& r) { return StationInfo(st, r); });
    put(kGetParam, ParamReads());
    put(kSetParam, ParamWrites());
    put(kRestart, [](Station&, const Request&, Reply& r) {
      r.payload = {0};
      return true;
    });
    put(kNwInfo, [](Station&, const Request&, Reply& r) {
      r.payload = {0};  // no networks
      return true;
    });
    put(kNwStats, [](Station&, const Request&, Reply& r) {
      r.payload = {0};  // no stations
      return true;
    });
    put(kNewSta, [](Station&, const Request&, Reply& r) {
      r.payload = {0};
      return true;
    });
    put(kBrgInfo, [](Station&, const Request&, Reply& r) {
      r.payload = {1, 0, 0};
      return true;
    });
    // Temperature 41, tracker status 1, measured and exact periods.
    put(kGetDebug, [](Station&, const Request&, Reply& r) {
      r.payload = {12, 0, 41, 0, 0, 1, 0x10, 0, 0, 0, 0x20, 0, 0, 0, 0, 0};
      return true;
    });
  }

 private:
  struct Device {
    DeviceProfile profile;
    std::map<uint16_t, Bytes> values;
    size_t writes = 0, refused = 0;
  };

  size_t Count(const Mac& mac, size_t Device::*field) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto d = m_devices.find(mac);
    return d == m_devices.end() ? 0 : d->second.*field;
  }
  static void Le16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  }
  static void Le32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  static void Error(Reply& reply, uint16_t code) {
    reply.type = kErrorConfirm;
    reply.payload = {0, 0, static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8)};
  }
  const FlashSlot* Slot(const Device& d, uint16_t index) const {
    for (const FlashSlot& s : d.profile.layout)
      if (s.index == index) return &s;
    return nullptr;
  }

  // Six words (0 chip, 1 hardware, 2 firmware, 5 revision), no identifier pairs, the uptime, the build
  // text, three optional words (release, kind, 0) and two optional bytes.
  bool StationInfo(Station& st, Reply& reply) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto d = m_devices.find(st.mac);
    if (d == m_devices.end()) return false;
    const DeviceProfile& p = d->second.profile;
    Bytes& b = reply.payload;
    b.clear();
    const uint32_t words[6] = {p.chip_word, p.hardware_word, p.firmware, 0, 0, p.revision};
    for (uint32_t w : words) Le32(b, w);
    b.push_back(0);
    Le32(b, st.UptimeSeconds());
    b.push_back(static_cast<uint8_t>(p.build_text.size()));
    b.insert(b.end(), p.build_text.begin(), p.build_text.end());
    Le32(b, p.release_word);
    Le32(b, p.kind_word);
    Le32(b, 0);
    b.push_back(0);
    b.push_back(0);
    return true;
  }

  bool GetParam(Station& st, const Request& req, Reply& reply) {
    if (req.payload.size() < 2) {
      Error(reply, 2);
      return true;
    }
    const uint16_t index = static_cast<uint16_t>(req.payload[0] | (req.payload[1] << 8));
    std::lock_guard<std::mutex> lock(m_mutex);
    auto d = m_devices.find(st.mac);
    const FlashSlot* s = d == m_devices.end() ? nullptr : Slot(d->second, index);
    if (!s) {
      Error(reply, 3);  // no such parameter in this firmware
      return true;
    }
    reply.payload = {s->item_size};
    Le16(reply.payload, s->count);
    const Bytes& raw = d->second.values[index];
    reply.payload.insert(reply.payload.end(), raw.begin(), raw.end());
    return true;
  }

  // Head (id, item size, count) and count items of the stated size; a version-2 payload arrives
  // zero-padded, so only what the head declares is read.
  bool SetParam(Station& st, const Request& req, Reply& reply) {
    const Bytes& p = req.payload;
    reply.payload = {1};
    std::lock_guard<std::mutex> lock(m_mutex);
    auto d = m_devices.find(st.mac);
    if (d == m_devices.end()) return true;
    if (p.size() < 5) {
      ++d->second.refused;
      return true;
    }
    const uint16_t index = static_cast<uint16_t>(p[0] | (p[1] << 8));
    const uint8_t size = p[2];
    const uint16_t count = static_cast<uint16_t>(p[3] | (p[4] << 8));
    const FlashSlot* s = Slot(d->second, index);
    const size_t len = size_t(count) * size;
    if (!s || s->item_size != size || s->count != count || p.size() - 5 < len ||
        (req.mmv == 1 && p.size() - 5 != len)) {
      ++d->second.refused;
      return true;
    }
    d->second.values[index].assign(p.begin() + 5, p.begin() + 5 + static_cast<long>(len));
    ++d->second.writes;
    reply.payload = {0};
    return true;
  }

  mutable std::mutex m_mutex;
  std::map<Mac, Device> m_devices;
};

}  // namespace simadapter
