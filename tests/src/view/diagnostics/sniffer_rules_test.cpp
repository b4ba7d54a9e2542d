// The sniffer request as the dialog's texts give it: the host MAC read as one hexadecimal number (its
// low 48 bits), the sniffer ID as a 32-bit strtol reads it, the mode as selected.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "SnifferWnd.h"

namespace {

using Mac6 = std::array<uint8_t, 6>;

TEST(SnifferRules, RequestsFromTexts) {
  struct Case {
    std::string mac, id;
    int mode;
    bool ok;
    Mac6 bytes;
    uint32_t value;
  };
  const Mac6 m = {0x00, 0x11, 0x22, 0xAA, 0xBB, 0xCC};
  const Case cases[] = {
      {"00:11:22:AA:bb:cc", "1", 0, true, m, 1},
      {"001122aabbcc", "1", 1, true, m, 1},
      {"5001122aabbcc", "1", 0, true, m, 1},      // 13 digits: the last 12
      {"7fff001122aabbcc", "1", 0, true, m, 1},   // 16 digits
      {"00:11:22:aa:bb:cc:", "7", 0, true, m, 7},
      {"12:zz", "7", 0, true, {0, 0, 0, 0, 0, 0x12}, 7},  // the leading digits only
      {"zz", "7", 0, true, {0, 0, 0, 0, 0, 0}, 7},
      {"00:11:22:AA:bb:cc", "12x", 0, true, m, 12},
      {"00:11:22:AA:bb:cc", " +42", 0, true, m, 42},
      {"00:11:22:AA:bb:cc", "-1", 0, true, m, 0xFFFFFFFFu},
      {"00:11:22:AA:bb:cc", "2147483647", 0, true, m, 0x7FFFFFFFu},
      {"00:11:22:AA:bb:cc", "99999999999", 0, true, m, 0x7FFFFFFFu},   // saturates as a 32-bit long
      {"00:11:22:AA:bb:cc", "-2147483648", 0, true, m, 0x80000000u},
      {"00:11:22:AA:bb:cc", "-99999999999", 0, true, m, 0x80000000u},
      {"00:11:22:AA:bb:cc", "x", 0, true, m, 0},
      {"00:11:22:AA:bb:cc", "", 0, false, {}, 0},
      {"", "1", 0, false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mac + " / " + c.id);
    engine_app::tS_SnifferRequest r;
    ASSERT_EQ(sniffer_rules::RequestFromTexts(c.mac, c.id, c.mode, r), c.ok);
    if (!c.ok) continue;
    Mac6 got;
    std::memcpy(got.data(), r.mac, 6);
    EXPECT_EQ(got, c.bytes);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.further, static_cast<uint32_t>(c.mode));
  }
}

}  // namespace
