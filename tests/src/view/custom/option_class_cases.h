// Case tables shared by the option-class tests: one row per flag (its bit, read and written both
// ways), per field setter (start value, call, value left) and per field getter (value, call, result).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "CustomParamContainer.h"

namespace optioncases {

// The rows hold their calls as plain function pointers (the tables give capture-less lambdas): a
// std::function per row would cost each row's lambda its own set of template instantiations and code.

// A one-bit flag of a 16- or 32-bit option class. `inverted` flags are on while the bit is clear.
struct FlagRow {
  const char* what;
  int width;
  uint8_t bit;
  bool inverted;
  bool (*get)(uint32_t);            // the getter over a value
  uint32_t (*set)(uint32_t, bool);  // the value left by the setter over a start value
};

// Setting the flag over 0 sets its bit alone; clearing it over all ones clears its bit alone; the
// getter reads its bit alone.
inline void CheckFlag(const FlagRow& r) {
  const uint32_t all = r.width == 32 ? 0xFFFFFFFFu : 0xFFFFu;
  const uint32_t mask = 1u << r.bit;
  EXPECT_EQ(r.set(0, !r.inverted), mask) << r.what;
  EXPECT_EQ(r.set(all, r.inverted), all & ~mask) << r.what;
  EXPECT_EQ(r.set(0, r.inverted), 0u) << r.what;
  EXPECT_EQ(r.get(mask), !r.inverted) << r.what;
  EXPECT_EQ(r.get(all & ~mask), r.inverted) << r.what;
}

struct ValueCase {
  const char* what;
  uint32_t (*run)();
  uint32_t expected;
};

struct TextCase {
  const char* what;
  std::string (*run)();
  const char* expected;
};

inline std::string CaseName(size_t index) { return "case" + std::to_string(index); }

// Names the instances of a case table by their place in it: case0, case1, ...
struct ByIndex {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return CaseName(info.index);
  }
};

// The value a parameter holds in the container, as the type T; a parameter it cannot read fails.
template <typename T>
T Stored(CustomParamContainer& c, t_param p) {
  T v = 0;
  EXPECT_TRUE(c.GetParamValue(p, v)) << p;
  return v;
}

// Cases print as what they test (in failure messages and test listings).
inline void PrintTo(const FlagRow& r, std::ostream* os) { *os << r.what; }
inline void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.what; }
inline void PrintTo(const TextCase& c, std::ostream* os) { *os << c.what; }

}  // namespace optioncases

// A flag row of Class over Type: `get` and `set` are the accessor names; EnumT is the type the setter
// takes (bool for plain flags).
#define OC_FLAG(Class, Type, get, set, bit)                                                        \
  optioncases::FlagRow {                                                                           \
    #Class "::" #get " bit " #bit, static_cast<int>(sizeof(Type) * 8), bit, false,                 \
        [](uint32_t v) { return static_cast<bool>(Class(static_cast<Type>(v)).get()); },           \
        [](uint32_t v, bool f) {                                                                   \
          Class w(static_cast<Type>(v));                                                           \
          w.set(f);                                                                                \
          return static_cast<uint32_t>(w.getParam());                                              \
        }                                                                                          \
  }
#define OC_FLAG_INV(Class, Type, get, set, bit)                                                    \
  optioncases::FlagRow {                                                                           \
    #Class "::" #get " bit " #bit " inverted", static_cast<int>(sizeof(Type) * 8), bit, true,      \
        [](uint32_t v) { return static_cast<bool>(Class(static_cast<Type>(v)).get()); },           \
        [](uint32_t v, bool f) {                                                                   \
          Class w(static_cast<Type>(v));                                                           \
          w.set(f);                                                                                \
          return static_cast<uint32_t>(w.getParam());                                              \
        }                                                                                          \
  }
// A flag whose setter takes an enumeration (any non-zero value sets the bit).
#define OC_FLAG_ENUM(Class, Type, get, set, EnumT, bit)                                            \
  optioncases::FlagRow {                                                                           \
    #Class "::" #get " bit " #bit, static_cast<int>(sizeof(Type) * 8), bit, false,                 \
        [](uint32_t v) { return Class(static_cast<Type>(v)).get() != 0; },                         \
        [](uint32_t v, bool f) {                                                                   \
          Class w(static_cast<Type>(v));                                                           \
          w.set(static_cast<EnumT>(f ? 1 : 0));                                                    \
          return static_cast<uint32_t>(w.getParam());                                              \
        }                                                                                          \
  }
// A flag addressed by an argument (a LED, a button, an option number).
#define OC_FLAG_ARG(Class, Type, get, set, arg, bit)                                               \
  optioncases::FlagRow {                                                                           \
    #Class "::" #get "(" #arg ") bit " #bit, static_cast<int>(sizeof(Type) * 8), bit, false,       \
        [](uint32_t v) { return static_cast<bool>(Class(static_cast<Type>(v)).get(arg)); },        \
        [](uint32_t v, bool f) {                                                                   \
          Class w(static_cast<Type>(v));                                                           \
          w.set(arg, f);                                                                           \
          return static_cast<uint32_t>(w.getParam());                                              \
        }                                                                                          \
  }
// The value a setter leaves: Class over start, then call.
#define OC_SET(Class, Type, start, call, expected)                                                 \
  optioncases::ValueCase {                                                                         \
    #Class "(" #start ")." #call,                                                                  \
        [] {                                                                                       \
          Class w(static_cast<Type>(start));                                                       \
          w.call;                                                                                  \
          return static_cast<uint32_t>(w.getParam());                                              \
        },                                                                                         \
        expected                                                                                   \
  }
// What a getter reads: Class over value, then call.
#define OC_GET(Class, Type, value, call, expected)                                                 \
  optioncases::ValueCase {                                                                         \
    #Class "(" #value ")." #call, [] { return static_cast<uint32_t>(Class(static_cast<Type>(value)).call); }, \
        expected                                                                                   \
  }
// The summary of Class over value.
#define OC_SUMMARY(Class, Type, value, expected) \
  optioncases::TextCase { #Class "(" #value ")", [] { return Class(static_cast<Type>(value)).GetSummary(); }, expected }
