// The simulated adapter's side of the firmware upgrade exchange (APFW_UPGRADE, 0xA050/0xA051).
//
// A start request names a flash target; numbered blocks of 512 bytes follow and a shorter block ends
// the file, which the adapter then keeps as written to that target. Every request received is kept in
// a block log. The 16-bit fields of this exchange are big-endian on the wire. The answer to each
// request is code 3 (taken) without a text unless a test scripts another one.
//
// Usage: make an UpgradeExchange that outlives the adapter's capture, then Install() it on the adapter.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "support/simadapter/sim_adapter.h"
#include "support/simadapter/sim_wire_monitor.h"

namespace simadapter {

constexpr uint16_t kUpgradeReq = 0xA050;

// One upgrade request as the adapter received it.
struct UpgradeRequest {
  Mac station{};
  uint8_t mmv = 0;
  uint16_t operation = 0;  // 2 start, 4 data block
  uint16_t block = 0;      // data blocks only
  Bytes data;              // the target name of a start request, or the block's bytes
  std::string target;      // the flash target being written (a start request's own), "" before any
  bool well_formed = true;
  uint8_t msgid = 0;       // the message id of the exchange: a request sent again keeps it
  // The host sent its previous request of this type again, same message id and bytes, as after a
  // time-out: the same exchange, not another request.
  bool repeat = false;

  // "start:binimage" or "<block>:<length>".
  std::string Describe() const {
    if (operation == 2) return "start:" + std::string(data.begin(), data.end());
    return std::to_string(block) + ":" + std::to_string(data.size());
  }
};

// How the adapter answers one request.
struct UpgradeAnswer {
  bool answer = true;   // false: no answer at all
  uint16_t code = 3;    // 3 taken; anything else is an error code
  uint16_t value = 0;   // confirm bytes 5-6
  std::string text;     // sent after the fields when not empty
};

class UpgradeExchange {
 public:
  // A file the adapter received whole: its flash target and bytes.
  struct File {
    std::string target;
    Bytes bytes;
  };

  // Registers the upgrade handler on the adapter.
  void Install(SimAdapter& adapter) {
    adapter.SetHandler(kUpgradeReq, [this](Station& st, const Request& req, Reply& reply) {
      return Handle(st, req, reply);
    });
  }
  // The same through a wire monitor, which fails the test when a request reaches another station.
  void Install(SimAdapter& adapter, SimWireMonitor& monitor) {
    monitor.Install(adapter, kUpgradeReq, [this](Station& st, const Request& req, Reply& reply) {
      return Handle(st, req, reply);
    });
  }

  // Decides the answer of each request (called after it is logged); none: code 3 and no text.
  // FailAt is the common script: an error code for one block of one target.
  void SetScript(std::function<UpgradeAnswer(const UpgradeRequest&)> script) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_script = std::move(script);
  }

  void FailAt(const std::string& target, uint16_t block, uint16_t code = 9) {
    SetScript([target, block, code](const UpgradeRequest& r) {
      UpgradeAnswer a;
      if (r.operation == 4 && r.target == target && r.block == block) a = UpgradeAnswer{true, code, 0, "scripted failure"};
      return a;
    });
  }

  std::vector<UpgradeRequest> Log() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_log;
  }
  // The log as Describe() texts.
  std::vector<std::string> Blocks() const {
    std::vector<std::string> out;
    for (const UpgradeRequest& r : Log()) out.push_back(r.Describe());
    return out;
  }
  std::vector<File> Files() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_files;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_log.clear();
    m_files.clear();
    m_target.clear();
    m_next = 0;
  }

  // The confirm payload: byte 0, text length (BE), code (BE), value (BE), text.
  static Bytes Confirm(const UpgradeAnswer& a) {
    Bytes p = {0, uint8_t(a.text.size() >> 8), uint8_t(a.text.size()), uint8_t(a.code >> 8), uint8_t(a.code),
               uint8_t(a.value >> 8), uint8_t(a.value)};
    p.insert(p.end(), a.text.begin(), a.text.end());
    return p;
  }

 private:
  static uint16_t Be16(const Bytes& b, size_t at) { return static_cast<uint16_t>((b[at] << 8) | b[at + 1]); }

  // Request: byte 0, data length (BE), operation (BE), block number (BE) with data blocks, data. A
  // version-2 request arrives zero-padded, so the length field says where the data ends.
  static UpgradeRequest Decode(const Station& st, const Request& req) {
    UpgradeRequest r;
    r.station = st.mac;
    r.mmv = req.mmv;
    r.msgid = req.msgid;
    r.repeat = req.repeat;
    const Bytes& p = req.payload;
    if (p.size() < 5) {
      r.well_formed = false;
      return r;
    }
    uint16_t length = Be16(p, 1);
    r.operation = Be16(p, 3);
    size_t at = 5;
    if (r.operation == 4) {
      if (p.size() < 7) {
        r.well_formed = false;
        return r;
      }
      r.block = Be16(p, 5);
      at = 7;
    }
    if (p.size() - at < length) {
      r.well_formed = false;
      return r;
    }
    r.data.assign(p.begin() + static_cast<long>(at), p.begin() + static_cast<long>(at + length));
    return r;
  }

  bool Handle(Station& st, const Request& req, Reply& reply) {
    UpgradeRequest r = Decode(st, req);
    std::lock_guard<std::mutex> lock(m_mutex);
    r.target = r.operation == 2 ? std::string(r.data.begin(), r.data.end()) : m_target;
    m_log.push_back(r);
    UpgradeAnswer a = m_script ? m_script(r) : UpgradeAnswer{};
    if (!a.answer) return false;
    if (a.code == 3 && a.text.empty()) {
      // What a real adapter would refuse on its own.
      if (!r.well_formed) a = UpgradeAnswer{true, 6, 0, "malformed upgrade request"};
      else if (r.operation == 2) Begin(std::string(r.data.begin(), r.data.end()));
      else if (r.operation != 4) a = UpgradeAnswer{true, 6, 0, "unknown operation"};
      else if (m_target.empty()) a = UpgradeAnswer{true, 7, 0, "no upgrade started"};
      else if (!Accept(r)) a = UpgradeAnswer{true, 8, 0, "block out of order"};
    }
    reply.payload = Confirm(a);
    return true;
  }

  void Begin(const std::string& target) {
    m_target = target;
    m_buffer.clear();
    m_next = 1;
  }

  // Block 1 starts the file again (a repeated first block overwrites it); otherwise blocks must follow
  // in order. A block shorter than 512 bytes ends the file.
  bool Accept(const UpgradeRequest& r) {
    if (r.block == 1) {
      m_buffer.clear();
    } else if (r.block != m_next) {
      return false;
    }
    m_buffer.insert(m_buffer.end(), r.data.begin(), r.data.end());
    m_next = static_cast<uint16_t>(r.block + 1);
    if (r.data.size() < 512) m_files.push_back(File{m_target, m_buffer});
    return true;
  }

  mutable std::mutex m_mutex;
  std::function<UpgradeAnswer(const UpgradeRequest&)> m_script;
  std::vector<UpgradeRequest> m_log;
  std::vector<File> m_files;
  std::string m_target;
  Bytes m_buffer;
  uint16_t m_next = 0;
};

}  // namespace simadapter
