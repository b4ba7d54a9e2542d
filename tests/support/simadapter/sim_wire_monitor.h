// Watches the requests that reach one or several simulated adapters at once: two transactions that
// overlap on the wire (a request that arrives while the answer to the previous one is still due) and
// requests that a test-given check refuses (for example one that reaches another station than the
// one the engine holds authenticated).
//
// Overlaps can only be seen while an answer is outstanding, so the monitor delays every answer it
// guards by a few milliseconds (the adapter's delay fault): a host that waits for each answer before
// its next request never trips it, one that sends in between does.
//
// Usage: one monitor for all adapters of a test; Install() each request type with its handler.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "support/simadapter/sim_adapter.h"

namespace simadapter {

class SimWireMonitor {
 public:
  // Returns an empty text when the request is fine, else what is wrong with it.
  using Check = std::function<std::string(const Station& station, const Request& request)>;

  explicit SimWireMonitor(int answer_delay_ms) : m_delay(answer_delay_ms) {}

  void SetCheck(Check check) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_check = std::move(check);
  }

  // The handler, with the overlap test and the check run before it.
  Handler Guard(Handler inner) {
    return [this, inner](Station& st, const Request& req, Reply& reply) {
      const auto now = std::chrono::steady_clock::now();
      Check check;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_requests;
        if (now < m_busyUntil) {
          ++m_overlaps;
          m_problems.push_back("overlap: " + Describe(st, req) + " arrived while " + m_busyWith + " was unanswered");
        }
        check = m_check;
      }
      if (check) {
        std::string why = check(st, req);
        if (!why.empty()) {
          std::lock_guard<std::mutex> lock(m_mutex);
          ++m_refused;
          m_problems.push_back(Describe(st, req) + ": " + why);
        }
      }
      bool answer = inner && inner(st, req, reply);
      if (answer) {
        // The adapter sends the answer no earlier than m_delay after the handler returns.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_busyUntil = now + std::chrono::milliseconds(m_delay);
        m_busyWith = Describe(st, req);
      }
      return answer;
    };
  }

  // Guards the handler of one request type on the adapter and delays its answers.
  void Install(SimAdapter& adapter, uint16_t type, Handler inner) {
    Faults f;
    f.delay_ms = m_delay;
    adapter.SetFaults(type, f);
    adapter.SetHandler(type, Guard(std::move(inner)));
  }

  size_t Requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
  }
  size_t Overlaps() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_overlaps;
  }
  size_t Refused() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_refused;
  }
  std::vector<std::string> Problems() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_problems;
  }

  static std::string Describe(const Station& st, const Request& req) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "0x%04X v%u id %u to ", req.type, req.mmv, req.msgid);
    return buf + MacText(st.mac);
  }

 private:
  const int m_delay;
  mutable std::mutex m_mutex;
  Check m_check;
  std::chrono::steady_clock::time_point m_busyUntil{};
  std::string m_busyWith;
  size_t m_requests = 0, m_overlaps = 0, m_refused = 0;
  std::vector<std::string> m_problems;
};

}  // namespace simadapter
