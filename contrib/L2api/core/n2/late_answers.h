// Stations that answered the host's authentication after the exchange waiting for it had ended (the
// request gave way or timed out, or the session had moved on to another station): such a station does
// answer, only later than it was given. The engine asks for it, so as to try it again before stations
// that have not answered at all.
//
// Confirms can come from anything on the segment: the list is bounded, and a flood of confirms from
// made-up addresses only keeps the latest kLimit of them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace late_answers {

constexpr size_t kLimit = 256;

// A late confirm to the authentication came from that station.
void Note(const uint8_t mac[6]);
// Whether one came from that station since it was last asked; asking forgets it.
bool Take(const uint8_t mac[6]);
// Forgets every station (the library closes).
void Clear();

}  // namespace late_answers
