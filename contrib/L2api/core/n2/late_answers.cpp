// The stations whose authentication confirm came late.
#include "n2/late_answers.h"

#include <algorithm>
#include <array>
#include <deque>
#include <mutex>

namespace late_answers {
namespace {

// Serialises Note, Take and Clear over g_stations.
std::mutex g_lock;
std::deque<std::array<uint8_t, 6>> g_stations;  // oldest first, each once

// Stations are compared as 6-byte values, so equal addresses match whichever buffer they came
// from.
std::array<uint8_t, 6> Key(const uint8_t mac[6]) {
  std::array<uint8_t, 6> k;
  std::copy(mac, mac + 6, k.begin());
  return k;
}

}  // namespace

void Note(const uint8_t mac[6]) {
  if (!mac) return;
  const std::array<uint8_t, 6> k = Key(mac);
  std::lock_guard<std::mutex> lock(g_lock);
  // A station noted again keeps its place in age order and is not moved to the newest end.
  if (std::find(g_stations.begin(), g_stations.end(), k) != g_stations.end()) return;
  // When kLimit stations are held, the oldest is dropped to make room.
  if (g_stations.size() >= kLimit) g_stations.pop_front();
  g_stations.push_back(k);
}

// True only once per noted station, since the entry is erased when found.
bool Take(const uint8_t mac[6]) {
  if (!mac) return false;
  const std::array<uint8_t, 6> k = Key(mac);
  std::lock_guard<std::mutex> lock(g_lock);
  const auto it = std::find(g_stations.begin(), g_stations.end(), k);
  if (it == g_stations.end()) return false;
  g_stations.erase(it);
  return true;
}

void Clear() {
  std::lock_guard<std::mutex> lock(g_lock);
  g_stations.clear();
}

}  // namespace late_answers
