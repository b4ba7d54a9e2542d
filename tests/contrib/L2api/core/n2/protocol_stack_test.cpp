// TProtocolStack: where each placement puts a layer, and which layer sends and receives.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "n2/protocol_stack.h"

namespace {

// Each layer call appends name.tx or name.rx here; Order clears it before each of its two passes.
std::vector<std::string> g_trace;

// Test layer that records its name, passes transmits to its lower layer and receives to its upper
// layer, and stops where the link is null.
class NamedLayer : public IProtocolLayer {
 public:
  explicit NamedLayer(std::string name) : m_name(std::move(name)) {}
  void Transmit(TTxPacket& tx) override {
    g_trace.push_back(m_name + ".tx");
    if (Get_Lower_Layer()) Get_Lower_Layer()->Transmit(tx);
  }
  void Handle_Receive(TRxPacket& rx) override {
    g_trace.push_back(m_name + ".rx");
    if (Get_Upper_Layer()) Get_Upper_Layer()->Handle_Receive(rx);
  }

 private:
  std::string m_name;
};

// Names from top to bottom, checking the links both ways.
std::vector<std::string> Order(TProtocolStack& s) {
  // Handle_Transmit enters at the top and walks down; Handle_Receive enters at the bottom and
  // walks up. Reversing the receive trace and cutting the three-character suffix must give the
  // same list, or one direction of some link was set wrong.
  g_trace.clear();
  TTxPacket tx(0xA04C, 0x8912);
  s.Handle_Transmit(tx);
  std::vector<std::string> down = g_trace;
  g_trace.clear();
  TRxPacket rx;
  s.Handle_Receive(rx);
  std::vector<std::string> up(g_trace.rbegin(), g_trace.rend());
  for (auto& d : down) d = d.substr(0, d.size() - 3);
  for (auto& u : up) u = u.substr(0, u.size() - 3);
  EXPECT_EQ(down, up);
  return down;
}

// ON_TOP with no reference stacks a layer on the current top, and BELOW or ABOVE insert next to
// the reference. Placing a layer below the bottom or above the top moves Bottom() or Top() to it.
TEST(ProtocolStack, PlacementsLinkLayersInBothDirections) {
  TProtocolStack s;
  NamedLayer raw("raw"), frag("frag"), crypt("crypt"), req("req"), mon("mon"), under("under");
  s.Add_Layer(&raw, TProtocolStack::ON_TOP, nullptr);
  s.Add_Layer(&frag, TProtocolStack::ON_TOP, nullptr);
  s.Add_Layer(&req, TProtocolStack::ON_TOP, nullptr);
  EXPECT_EQ(Order(s), (std::vector<std::string>{"req", "frag", "raw"}));
  s.Add_Layer(&crypt, TProtocolStack::BELOW, &req);
  EXPECT_EQ(Order(s), (std::vector<std::string>{"req", "crypt", "frag", "raw"}));
  s.Add_Layer(&mon, TProtocolStack::ABOVE, &frag);
  EXPECT_EQ(Order(s), (std::vector<std::string>{"req", "crypt", "mon", "frag", "raw"}));
  s.Add_Layer(&under, TProtocolStack::BELOW, &raw);
  EXPECT_EQ(s.Bottom(), &under);
  NamedLayer top("top");
  s.Add_Layer(&top, TProtocolStack::ABOVE, &req);
  EXPECT_EQ(s.Top(), &top);
  EXPECT_EQ(Order(s), (std::vector<std::string>{"top", "req", "crypt", "mon", "frag", "raw", "under"}));
}

// Each misuse runs in a child process, and each must exit with code 1: sending or receiving
// through an empty stack, a reference passed with ON_TOP, ABOVE without a reference, and the
// placement value 3.
TEST(ProtocolStackDeathTest, MisuseEndsTheProcess) {
  NamedLayer a("a"), b("b");
  EXPECT_EXIT(
      {
        TProtocolStack s;
        TTxPacket tx;
        s.Handle_Transmit(tx);
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(
      {
        TProtocolStack s;
        TRxPacket rx;
        s.Handle_Receive(rx);
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(
      {
        TProtocolStack s;
        s.Add_Layer(&a, TProtocolStack::ON_TOP, &b);
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(
      {
        TProtocolStack s;
        s.Add_Layer(&a, TProtocolStack::ON_TOP, nullptr);
        s.Add_Layer(&b, TProtocolStack::ABOVE, nullptr);
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(
      {
        TProtocolStack s;
        s.Add_Layer(&a, TProtocolStack::ON_TOP, nullptr);
        s.Add_Layer(&b, 3, nullptr);
      },
      ::testing::ExitedWithCode(1), "");
}

// GetInstance hands back the same object on every call, and calling Destroy twice in a row must
// not fail.
TEST(ProtocolStack, SingletonComesAndGoes) {
  TProtocolStack* s = TProtocolStack::GetInstance();
  EXPECT_EQ(TProtocolStack::GetInstance(), s);
  TProtocolStack::Destroy();
  TProtocolStack::Destroy();
}

}  // namespace
