// The request/response layer: numbering, padding, confirm matching, tries, late confirms and the
// stations that sent them, indications, and bodies from the wire that are too short or disagree with
// their length field.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "n2/crc32.h"
#include "n2/l2_layer.h"
#include "n2/late_answers.h"
#include "support/l2_scripted_peer.h"

namespace {

using testsupport::ScriptedPeer;

class L2LayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TL2Layer::SetTimeoutOverrideForTesting(0);
    layer.Set_Lower_Layer(&peer);
    peer.Set_Upper_Layer(&layer);
  }
  void TearDown() override { TL2Layer::SetTimeoutOverrideForTesting(-1); }

  struct Outcome {
    bool ok;
    size_t sends;
    TL2Layer::Status status;
    TRxPacket response;
  };

  // Runs one exchange; `answer` is called for each send with its index and the request's id.
  Outcome Exchange(uint16_t type, uint8_t mmv, std::vector<uint8_t> payload,
                   std::function<void(size_t send, uint8_t id)> answer) {
    size_t before = peer.sent_count();
    peer.on_send = [&](ScriptedPeer& p, const TTxPacket& tx) {
      uint8_t id = mmv == 1 ? ScriptedPeer::IdOfV1(tx) : ScriptedPeer::IdOfV2(tx);
      if (answer) answer(p.sent_count() - before - 1, id);
    };
    TTxPacket tx(type, ETHERTYPE_VENDOR_MM);
    tx.MMV(mmv);
    for (uint8_t b : payload) tx.Add_Body(b);
    layer.Transmit(tx);
    Outcome out;
    out.ok = layer.Get_Response_Message(out.response);
    out.sends = peer.sent_count() - before;
    out.status = layer.CurrentStatus();
    peer.on_send = nullptr;
    return out;
  }

  // One exchange answered properly at the first send.
  void ProperExchange() {
    Outcome o = Exchange(MMTYPE_APSTA_INFO_REQ, 2, {}, [&](size_t, uint8_t id) {
      peer.Deliver(ScriptedPeer::V2(MMTYPE_APSTA_INFO_REQ + 1, id, {0x42}));
    });
    ASSERT_TRUE(o.ok);
  }

  TL2Layer layer;
  ScriptedPeer peer;
};

TEST_F(L2LayerTest, FirstRequestCarriesMessageIdTwo) {
  EXPECT_EQ(layer.CurrentMessageId(), 2);
  ProperExchange();
  EXPECT_EQ(ScriptedPeer::IdOfV2(peer.sent()[0]), 2);
  EXPECT_EQ(layer.CurrentMessageId(), 3);
}

// Version 2: message id and payload are padded with zero bytes to 38 (the 60-byte minimum frame).
class L2LayerPaddingV2 : public L2LayerTest, public ::testing::WithParamInterface<int> {};

TEST_P(L2LayerPaddingV2, ZeroPadsUpTo38Bytes) {
  int payload_len = GetParam();
  std::vector<uint8_t> payload(payload_len, 0xAB);
  Exchange(MMTYPE_APSTA_INFO_REQ, 2, payload, nullptr);
  TTxPacket sent = peer.sent()[0];
  size_t n = payload_len + 1;
  ASSERT_EQ(sent.Stream().size(), std::max<size_t>(n, 38));
  for (size_t i = 1; i < n; ++i) EXPECT_EQ(sent.Stream()[i], 0xAB);
  for (size_t i = n; i < sent.Stream().size(); ++i) EXPECT_EQ(sent.Stream()[i], 0) << i;
}

INSTANTIATE_TEST_SUITE_P(Sizes, L2LayerPaddingV2, ::testing::Values(0, 9, 36, 37, 38, 100, 1400));

// Version 1: [L][id + payload][CRC-32][random padding]; the plaintext is the smallest multiple of 16
// that holds L + 6 bytes, plus 16.
struct V1Case {
  int payload_len;
  int padding;
  int plaintext;
};
void PrintTo(const V1Case& c, std::ostream* os) { *os << "payload" << c.payload_len; }

class L2LayerPaddingV1 : public L2LayerTest, public ::testing::WithParamInterface<V1Case> {};

TEST_P(L2LayerPaddingV1, LengthCrcAndPadding) {
  const V1Case& c = GetParam();
  std::vector<uint8_t> payload(c.payload_len);
  for (int i = 0; i < c.payload_len; ++i) payload[i] = static_cast<uint8_t>(i * 7);
  Exchange(MMTYPE_APSTA_INFO_REQ, 1, payload, nullptr);
  TTxPacket sent = peer.sent()[0];
  const TOctetStream& s = sent.Stream();
  ASSERT_EQ(s.size(), c.plaintext);
  uint16_t n = static_cast<uint16_t>(c.payload_len + 1);
  EXPECT_EQ(s.toTU16(0, 1), n);
  EXPECT_EQ(s[2], 2);  // message id
  EXPECT_EQ(s.toTU32(2 + n, 1), Crc32(s.ptr(2), n));
  EXPECT_EQ(c.plaintext - (2 + n + 4), c.padding);
  EXPECT_EQ(c.plaintext % 16, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, L2LayerPaddingV1,
                         ::testing::Values(V1Case{9, 16, 32},    // N = 10: N + 6 is 16
                                           V1Case{10, 31, 48},   // N = 11
                                           V1Case{0, 25, 32},    // N = 1
                                           V1Case{25, 16, 48},   // N = 26: N + 6 is 32
                                           V1Case{26, 31, 64})); // N = 27

TEST_F(L2LayerTest, EveryTrySendsTheSameBodyWithTheSameId) {
  Exchange(MMTYPE_APSTA_INFO_REQ, 2, {1, 2, 3}, nullptr);
  std::vector<TTxPacket> sent = peer.sent();
  ASSERT_EQ(sent.size(), 5u);
  for (const TTxPacket& tx : sent) EXPECT_EQ(tx.Stream(), sent[0].Stream());
}

// How each kind of answer to the first send ends the exchange.
struct MatchCase {
  const char* name;
  // What the peer sends back to send number 0 (it stays silent afterwards unless `then_proper`).
  std::function<std::vector<TRxPacket>(uint16_t type, uint8_t id)> answer;
  bool then_proper;  // answer the second send properly
  bool ok;
  size_t sends;
  TL2Layer::Status status;
  uint16_t response_type;
};

void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

std::string MatchName(const ::testing::TestParamInfo<MatchCase>& info) { return info.param.name; }

class L2LayerMatching : public L2LayerTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(L2LayerMatching, AnswerDecidesTheOutcome) {
  const MatchCase& c = GetParam();
  const uint16_t type = MMTYPE_APFW_GET_PARAM_REQ;  // two tries
  uint8_t first_id = layer.CurrentMessageId();
  Outcome o = Exchange(type, 2, {}, [&](size_t send, uint8_t id) {
    if (send == 0) {
      for (TRxPacket& rx : c.answer(type, id)) peer.Deliver(rx);
    } else if (c.then_proper) {
      peer.Deliver(ScriptedPeer::V2(type + 1, id, {0x99}));
    }
  });
  EXPECT_EQ(o.ok, c.ok);
  EXPECT_EQ(o.sends, c.sends);
  EXPECT_EQ(o.status, c.status);
  if (c.ok) {
    EXPECT_EQ(o.response.MMTYPE(), c.response_type);
    EXPECT_EQ(o.response.GetSrcMAC(), (tMacAddress{0x02, 0x11, 0x22, 0x33, 0x44, 0x55}));
  }
  // Resends repeat the id; the exchange then moves the id on by exactly one.
  for (const TTxPacket& tx : peer.sent()) EXPECT_EQ(ScriptedPeer::IdOfV2(tx), first_id);
  EXPECT_EQ(layer.CurrentMessageId(), static_cast<uint8_t>(first_id + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Table, L2LayerMatching,
    ::testing::Values(
        MatchCase{"Proper",
                  [](uint16_t t, uint8_t id) { return std::vector<TRxPacket>{ScriptedPeer::V2(t + 1, id)}; },
                  false, true, 1, TL2Layer::PROPERLY_CNF_RECV, 0xA05D},
        MatchCase{"PreviousIdIgnored",
                  [](uint16_t t, uint8_t id) {
                    return std::vector<TRxPacket>{ScriptedPeer::V2(t + 1, static_cast<uint8_t>(id - 1))};
                  },
                  false, false, 2, TL2Layer::TIME_OUT, 0},
        MatchCase{"PreviousIdThenProper",
                  [](uint16_t t, uint8_t id) {
                    return std::vector<TRxPacket>{ScriptedPeer::V2(t + 1, static_cast<uint8_t>(id - 1)),
                                                  ScriptedPeer::V2(t + 1, id)};
                  },
                  false, true, 1, TL2Layer::PROPERLY_CNF_RECV, 0xA05D},
        MatchCase{"UnrelatedIdResendsAtOnce",
                  [](uint16_t t, uint8_t id) {
                    return std::vector<TRxPacket>{ScriptedPeer::V2(t + 1, static_cast<uint8_t>(id + 7))};
                  },
                  true, true, 2, TL2Layer::PROPERLY_CNF_RECV, 0xA05D},
        MatchCase{"ErrorConfirmWithCurrentId",
                  [](uint16_t, uint8_t id) {
                    return std::vector<TRxPacket>{ScriptedPeer::V2(0xA069, id, {1, 2, 0x34, 0x12})};
                  },
                  false, true, 1, TL2Layer::ERRORCNF_RECV, 0xA069},
        MatchCase{"ErrorConfirmWithOtherIdIgnored",
                  [](uint16_t, uint8_t id) {
                    return std::vector<TRxPacket>{ScriptedPeer::V2(0xA069, static_cast<uint8_t>(id + 1))};
                  },
                  false, false, 2, TL2Layer::TIME_OUT, 0},
        MatchCase{"OtherConfirmTypeIgnored",
                  [](uint16_t t, uint8_t id) { return std::vector<TRxPacket>{ScriptedPeer::V2(t + 5, id)}; },
                  false, false, 2, TL2Layer::TIME_OUT, 0},
        MatchCase{"OwnRequestTypeIgnored",
                  [](uint16_t t, uint8_t id) { return std::vector<TRxPacket>{ScriptedPeer::V2(t, id)}; },
                  false, false, 2, TL2Layer::TIME_OUT, 0},
        MatchCase{"ReplyInTheOtherVersionIsIgnored",
                  [](uint16_t t, uint8_t id) {
                    return std::vector<TRxPacket>{ScriptedPeer::V1(t + 1, id, {0x42}),
                                                  ScriptedPeer::V1(0xA069, id, {1, 2, 0x34, 0x12}),
                                                  ScriptedPeer::V1(t + 1, id, {}, true)};
                  },
                  false, false, 2, TL2Layer::TIME_OUT, 0},
        MatchCase{"ReplyInAnUnknownVersionIsIgnored",
                  [](uint16_t t, uint8_t id) {
                    TRxPacket v0 = ScriptedPeer::V2(t + 1, id), v3 = ScriptedPeer::V2(0xA069, id);
                    v0.MMV(0);
                    v3.MMV(3);
                    return std::vector<TRxPacket>{v0, v3};
                  },
                  false, false, 2, TL2Layer::TIME_OUT, 0},
        MatchCase{"FirstAnswerWinsOverAFollowingStrayOne",
                  [](uint16_t t, uint8_t id) {
                    return std::vector<TRxPacket>{ScriptedPeer::V2(t + 1, id),
                                                  ScriptedPeer::V2(t + 1, static_cast<uint8_t>(id + 9))};
                  },
                  false, true, 1, TL2Layer::PROPERLY_CNF_RECV, 0xA05D}),
    MatchName);

// An encrypted exchange (a login, say) is answered only by a version-1 confirm that passed its CRC
// under the session key: a plain confirm or error confirm with the right id proves nothing about the
// password and ends nothing.
TEST_F(L2LayerTest, PlainRepliesNeverCompleteAnEncryptedExchange) {
  Outcome o = Exchange(MMTYPE_APL2C_AUTH_REQ, 1, {0x01}, [&](size_t send, uint8_t id) {
    peer.Deliver(ScriptedPeer::V2(MMTYPE_APL2C_AUTH_REQ + 1, id, {0x00}));
    peer.Deliver(ScriptedPeer::V2(0xA069, id, {1, 2, 0x34, 0x12}));
    if (send == 2) peer.Deliver(ScriptedPeer::V1(MMTYPE_APL2C_AUTH_REQ + 1, id, {0x00}));
  });
  EXPECT_TRUE(o.ok);
  EXPECT_EQ(o.sends, 3u);  // the plain replies were no answer: the third try got the real one
  EXPECT_EQ(o.status, TL2Layer::PROPERLY_CNF_RECV);
  EXPECT_EQ(o.response.MMTYPE(), MMTYPE_APL2C_AUTH_REQ + 1);
  EXPECT_EQ(o.response.MMV(), 1);
}

TEST_F(L2LayerTest, BadCrcOnAVersion1ConfirmResendsAtOnce) {
  uint8_t first_id = layer.CurrentMessageId();
  Outcome o = Exchange(MMTYPE_APSTA_INFO_REQ, 1, {}, [&](size_t send, uint8_t id) {
    peer.Deliver(ScriptedPeer::V1(MMTYPE_APSTA_INFO_REQ + 1, id, {5, 6}, /*bad_crc=*/send == 0));
  });
  EXPECT_TRUE(o.ok);
  EXPECT_EQ(o.sends, 2u);
  EXPECT_EQ(ScriptedPeer::IdOfV1(peer.sent()[1]), first_id);
  const uint8_t payload[] = {5, 6};
  EXPECT_EQ(o.response.Stream(), TOctetStream(payload, 2));
}

TEST_F(L2LayerTest, PreviousIdIsIgnoredAcrossTheWrapFrom255To0) {
  while (layer.CurrentMessageId() != 0) ProperExchange();
  Outcome o = Exchange(MMTYPE_APSTA_INFO_REQ, 2, {}, [&](size_t send, uint8_t id) {
    EXPECT_EQ(id, 0);
    if (send == 0) peer.Deliver(ScriptedPeer::V2(MMTYPE_APSTA_INFO_REQ + 1, 255));
  });
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.sends, 5u);  // never woken early: 255 counts as the previous id
  EXPECT_EQ(layer.CurrentMessageId(), 1);
}

// A confirm to an earlier exchange that ended unanswered (all its tries timed out, or it gave way) is
// late however many exchanges came since: ignored like one to the previous id. A request with a single
// try (a new station's first try, right after silent stations gave way) keeps its try and takes its
// own answer behind such a confirm.
TEST_F(L2LayerTest, LateConfirmsOfEarlierUnansweredExchangesCostNoTry) {
  for (const bool gaveWay : {false, true}) {
    SCOPED_TRACE(gaveWay ? "the earlier exchange gave way" : "the earlier exchange timed out");
    const uint8_t unanswered = layer.CurrentMessageId();
    {
      TTxPacket tx(MMTYPE_APL2C_AUTH_REQ, ETHERTYPE_VENDOR_MM);
      tx.MMV(2);
      tx.SetRetries(1);
      if (gaveWay) {
        tx.SetTimeout(10000);
        tx.SetGiveWay([] { return true; }, 0);
      }
      layer.Transmit(tx);
      EXPECT_EQ(tx.GaveWay(), gaveWay);
    }
    ProperExchange();  // one between: the unanswered id is no longer the previous one
    const size_t before = peer.sent_count();
    peer.on_send = [&](ScriptedPeer& p, const TTxPacket& tx) {
      p.Deliver(ScriptedPeer::V2(MMTYPE_APL2C_AUTH_REQ + 1, unanswered, {0x00}));
      p.Deliver(ScriptedPeer::V2(MMTYPE_APL2C_AUTH_REQ + 1, ScriptedPeer::IdOfV2(tx), {0x00}));
    };
    TTxPacket tx(MMTYPE_APL2C_AUTH_REQ, ETHERTYPE_VENDOR_MM);
    tx.MMV(2);
    tx.SetRetries(1);
    layer.Transmit(tx);
    peer.on_send = nullptr;
    TRxPacket rx;
    EXPECT_TRUE(layer.Get_Response_Message(rx));
    EXPECT_EQ(layer.CurrentStatus(), TL2Layer::PROPERLY_CNF_RECV);
    EXPECT_EQ(peer.sent_count() - before, 1u);  // not sent again for the late confirm
  }
  // Once its id is used again and answered, a confirm with it is no late answer any more but one of
  // an unrelated id: the request is sent again at once.
  const uint8_t first = 2;  // the first exchange above timed out
  while (layer.CurrentMessageId() != first) ProperExchange();
  ProperExchange();
  ProperExchange();
  const uint16_t type = MMTYPE_APFW_GET_PARAM_REQ;  // two tries
  Outcome o = Exchange(type, 2, {}, [&](size_t send, uint8_t id) {
    peer.Deliver(send == 0 ? ScriptedPeer::V2(type + 1, first) : ScriptedPeer::V2(type + 1, id));
  });
  EXPECT_TRUE(o.ok);
  EXPECT_EQ(o.sends, 2u);
}

// A confirm to the host's authentication that answers no exchange (it came between exchanges, or
// during another with the id of one that ended unanswered) names its station as one that answers,
// only late; asking forgets it. Other late confirms name nobody.
TEST_F(L2LayerTest, ALateAuthenticationConfirmNamesItsStation) {
  late_answers::Clear();
  const tMacAddress station = ScriptedPeer::V2(0, 0).GetSrcMAC();
  const uint8_t gaveWay = layer.CurrentMessageId();
  {
    TTxPacket tx(MMTYPE_APL2C_AUTH_REQ, ETHERTYPE_VENDOR_MM);
    tx.MMV(2);
    tx.SetRetries(1);
    tx.SetTimeout(10000);
    tx.SetGiveWay([] { return true; }, 0);
    layer.Transmit(tx);
    ASSERT_TRUE(tx.GaveWay());
  }
  peer.Deliver(ScriptedPeer::V2(MMTYPE_APL2C_AUTH_REQ + 1, gaveWay, {0x00}));
  EXPECT_TRUE(late_answers::Take(station.data()));
  EXPECT_FALSE(late_answers::Take(station.data()));

  Outcome o = Exchange(MMTYPE_APSTA_INFO_REQ, 2, {}, [&](size_t, uint8_t id) {
    peer.Deliver(ScriptedPeer::V2(MMTYPE_APL2C_AUTH_REQ + 1, gaveWay, {0x00}));
    peer.Deliver(ScriptedPeer::V2(MMTYPE_APSTA_INFO_REQ + 1, id, {0x42}));
  });
  EXPECT_TRUE(o.ok);
  EXPECT_TRUE(late_answers::Take(station.data()));

  peer.Deliver(ScriptedPeer::V2(MMTYPE_APSTA_INFO_REQ + 1, gaveWay, {0x42}));
  EXPECT_FALSE(late_answers::Take(station.data()));
}

// Confirms may come from made-up addresses: a flood keeps only the latest stations.
TEST(LateAnswers, AFloodKeepsTheLatestStationsOnly) {
  late_answers::Clear();
  auto mac = [](unsigned i) {
    return tMacAddress{0x02, 0, 0, 0, static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)};
  };
  const unsigned flood = late_answers::kLimit + 10;
  for (unsigned i = 0; i < flood; ++i) late_answers::Note(mac(i).data());
  late_answers::Note(mac(flood - 1).data());  // named again: still once
  for (unsigned i = 0; i < flood; ++i) EXPECT_EQ(late_answers::Take(mac(i).data()), i >= 10) << i;
  EXPECT_FALSE(late_answers::Take(mac(flood - 1).data()));
}

struct TriesCase {
  uint16_t type;
  size_t sends;
};
void PrintTo(const TriesCase& c, std::ostream* os) { *os << MMTypeName(c.type); }

class L2LayerTries : public L2LayerTest, public ::testing::WithParamInterface<TriesCase> {};

TEST_P(L2LayerTries, UnansweredRequestIsSentItsNumberOfTriesThenTimesOut) {
  uint8_t id = layer.CurrentMessageId();
  Outcome o = Exchange(GetParam().type, 2, {}, nullptr);
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.status, TL2Layer::TIME_OUT);
  EXPECT_EQ(o.sends, GetParam().sends);
  EXPECT_EQ(layer.CurrentMessageId(), static_cast<uint8_t>(id + 1));
  // The next request uses the next id.
  ProperExchange();
  EXPECT_EQ(ScriptedPeer::IdOfV2(peer.sent().back()), static_cast<uint8_t>(id + 1));
}

INSTANTIATE_TEST_SUITE_P(Table, L2LayerTries,
                         ::testing::Values(TriesCase{0xA04C, 5}, TriesCase{0xA05C, 2}, TriesCase{0xA010, 2},
                                           TriesCase{0xA09C, 1}, TriesCase{0xA050, 100},
                                           TriesCase{0xA088, 2}));

TEST_F(L2LayerTest, StrayConfirmOutsideAnExchangeIsDropped) {
  ProperExchange();
  uint8_t id = layer.CurrentMessageId();
  TRxPacket stray = ScriptedPeer::V2(MMTYPE_APSTA_INFO_REQ + 1, id, {0x77});
  peer.Deliver(stray);
  EXPECT_EQ(layer.CurrentMessageId(), id);
  TRxPacket rx;
  EXPECT_TRUE(layer.Get_Response_Message(rx));
  EXPECT_EQ(rx.Stream()[0], 0x42);  // still the answer of the exchange that ended
}

// Every truncation of a valid version-1 confirm: too short for its length field -> dropped (the
// request then runs out of tries); long enough (only padding cut) -> accepted.
TEST_F(L2LayerTest, EveryTruncationOfAVersion1ConfirmIsHandledCleanly) {
  const std::vector<uint8_t> payload = {1, 2, 3, 4, 5, 6, 7, 8};
  TRxPacket full = ScriptedPeer::V1(MMTYPE_APSTA_INFO_REQ + 1, 0, payload);
  const uint16_t L = static_cast<uint16_t>(payload.size() + 1);
  for (uint16_t n = 0; n <= full.Stream().size(); ++n) {
    Outcome o = Exchange(MMTYPE_APSTA_INFO_REQ, 1, {}, [&](size_t send, uint8_t id) {
      if (send != 0) return;
      TRxPacket cut = ScriptedPeer::V1(MMTYPE_APSTA_INFO_REQ + 1, id, payload);
      cut.Stream().pop_back(static_cast<uint16_t>(cut.Stream().size() - n));
      peer.Deliver(cut);
    });
    bool long_enough = n >= L + 6;
    EXPECT_EQ(o.ok, long_enough) << "truncated to " << n;
    if (long_enough) {
      EXPECT_EQ(o.response.Stream().size(), payload.size());
    }
  }
}

TEST_F(L2LayerTest, EveryTruncationOfAVersion2ConfirmIsHandledCleanly) {
  for (uint16_t n = 0; n <= 5; ++n) {
    Outcome o = Exchange(MMTYPE_APSTA_INFO_REQ, 2, {}, [&](size_t send, uint8_t id) {
      if (send != 0) return;
      TRxPacket cut = ScriptedPeer::V2(MMTYPE_APSTA_INFO_REQ + 1, id, {9, 9, 9, 9});
      cut.Stream().pop_back(static_cast<uint16_t>(cut.Stream().size() - n));
      peer.Deliver(cut);
    });
    EXPECT_EQ(o.ok, n >= 1) << n;  // the id alone is a confirm; the message parser judges the rest
  }
}

struct MalformedCase {
  const char* name;
  std::vector<uint8_t> stream;  // after the ethertype, as the encryption layer hands it up
};
void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class L2LayerMalformedV1 : public L2LayerTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(L2LayerMalformedV1, DroppedWithoutWakingTheSender) {
  Outcome o = Exchange(MMTYPE_APSTA_INFO_REQ, 1, {}, [&](size_t send, uint8_t) {
    if (send != 0) return;
    std::vector<uint8_t> bytes = {0x89, 0x12};
    bytes.insert(bytes.end(), GetParam().stream.begin(), GetParam().stream.end());
    TRxPacket rx(bytes.data(), static_cast<uint16_t>(bytes.size()), nullptr);
    rx.MMTYPE(MMTYPE_APSTA_INFO_REQ + 1);
    rx.MMV(1);
    peer.Deliver(rx);
  });
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.sends, 5u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, L2LayerMalformedV1,
    ::testing::Values(MalformedCase{"empty", {}},
                      MalformedCase{"length_field_cut", {0x05}},
                      MalformedCase{"length_zero", {0x00, 0x00, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                      MalformedCase{"length_past_the_end", {0xFF, 0xFF, 0x02, 0x01, 0x02, 0x03}},
                      MalformedCase{"length_one_short_of_crc", {0x01, 0x00, 0x02, 0x00, 0x00, 0x00}}),
    [](const ::testing::TestParamInfo<MalformedCase>& i) { return std::string(i.param.name); });

TEST_F(L2LayerTest, TypesOutsideTheAcceptedRangeAreDropped) {
  for (uint16_t type : {0x0000, 0x0013, 0xA0D8, 0xFFFF}) {
    TRxPacket rx = ScriptedPeer::V2(type, 2);
    peer.Deliver(rx);
  }
  TRxPacket untyped;
  peer.Deliver(untyped);
  EXPECT_EQ(layer.CurrentMessageId(), 2);
}

// --- indications --------------------------------------------------------------------------------

std::vector<std::string> g_calls;

void PlainA(const uint8_t* data, uint16_t len) {
  g_calls.push_back("A:" + std::string(data, data + len));
}
void PlainB(const uint8_t* data, uint16_t len) {
  g_calls.push_back("B:" + std::string(data, data + len));
}
void Rich(const uint8_t* data, uint16_t len, const uint8_t* mac) {
  g_calls.push_back("R:" + std::string(data, data + len) + "@" + std::to_string(mac[5]));
}

class L2LayerIndications : public L2LayerTest {
 protected:
  void SetUp() override {
    L2LayerTest::SetUp();
    g_calls.clear();
  }
  void TearDown() override {
    layer.Unsubscribe(PlainA);
    layer.Unsubscribe(PlainB);
    layer.UnsubscribeRich(Rich);
    L2LayerTest::TearDown();
  }
};

TEST_F(L2LayerIndications, ChannelMonitorIndicationReachesPlainAndRichSubscribersInOrder) {
  layer.Subscribe(PlainA, MMTYPE_APCHANNEL_MONITOR_IND);
  layer.SubscribeRich(Rich);
  layer.Subscribe(PlainB, MMTYPE_APCHANNEL_MONITOR_IND);
  layer.Subscribe(PlainA, MMTYPE_COREDUMP_IND);
  // [message id][one more byte][cells]: the first two bytes are removed.
  TRxPacket ind = ScriptedPeer::V2(MMTYPE_APCHANNEL_MONITOR_IND, 7, {'x', 'c', 'e', 'l', 'l'});
  peer.Deliver(ind);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A:cell", "R:cell@85", "B:cell"}));
}

// Indications come in either version; a frame in a version that does not exist reaches no one.
TEST_F(L2LayerIndications, IndicationsInEitherVersionAndNoneInAnUnknownOne) {
  layer.Subscribe(PlainA, MMTYPE_COREDUMP_IND);
  TRxPacket v1 = ScriptedPeer::V2(MMTYPE_COREDUMP_IND, '1');
  v1.MMV(1);
  peer.Deliver(v1);
  peer.Deliver(ScriptedPeer::V2(MMTYPE_COREDUMP_IND, '2'));
  for (uint8_t version : {0, 3, 0xFF}) {
    TRxPacket other = ScriptedPeer::V2(MMTYPE_COREDUMP_IND, 'x');
    other.MMV(version);
    peer.Deliver(other);
  }
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A:1", "A:2"}));
}

TEST_F(L2LayerIndications, CoreDumpIndicationKeepsItsWholeBody) {
  layer.Subscribe(PlainA, MMTYPE_COREDUMP_IND);
  TRxPacket ind = ScriptedPeer::V2(MMTYPE_COREDUMP_IND, 'd', {'u', 'm', 'p'});
  peer.Deliver(ind);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A:dump"}));
}

TEST_F(L2LayerIndications, AuthorizeIndicationIsCheckedThenDeliveredEvenWithABadCrc) {
  layer.Subscribe(PlainA, MMTYPE_APCM_AUTHORIZE_IND);
  peer.Deliver(ScriptedPeer::V1(MMTYPE_APCM_AUTHORIZE_IND, 9, {'o', 'k'}));
  peer.Deliver(ScriptedPeer::V1(MMTYPE_APCM_AUTHORIZE_IND, 9, {'b', 'd'}, /*bad_crc=*/true));
  peer.Deliver(ScriptedPeer::V2(MMTYPE_APCM_AUTHORIZE_IND, 9, {'v', '2'}));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A:ok", "A:bd", "A:v2"}));
}

TEST_F(L2LayerIndications, ShortChannelMonitorIndicationIsDropped) {
  layer.Subscribe(PlainA, MMTYPE_APCHANNEL_MONITOR_IND);
  TRxPacket ind = ScriptedPeer::V2(MMTYPE_APCHANNEL_MONITOR_IND, 7, {0x00});
  peer.Deliver(ind);  // two bytes: id and the extra byte, nothing after
  ind.Stream().pop_back(1);
  peer.Deliver(ind);  // one byte
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A:"}));
}

TEST_F(L2LayerIndications, UnsubscribeRemovesEveryEntryOfTheCallback) {
  layer.Subscribe(PlainA, MMTYPE_APCHANNEL_MONITOR_IND);
  layer.Subscribe(PlainA, MMTYPE_APCHANNEL_MONITOR_IND);
  layer.Subscribe(PlainB, MMTYPE_APCHANNEL_MONITOR_IND);
  layer.SubscribeRich(Rich);
  layer.Unsubscribe(PlainA);
  layer.Unsubscribe(nullptr);  // removes nothing, rich entries included
  peer.Deliver(ScriptedPeer::V2(MMTYPE_APCHANNEL_MONITOR_IND, 1, {0, 'z'}));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"B:z", "R:z@85"}));
  g_calls.clear();
  layer.UnsubscribeRich(Rich);
  peer.Deliver(ScriptedPeer::V2(MMTYPE_APCHANNEL_MONITOR_IND, 1, {0, 'z'}));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"B:z"}));
}

TL2Layer* g_self = nullptr;
void UnsubscribesItself(const uint8_t*, uint16_t) {
  g_calls.push_back("self");
  g_self->Unsubscribe(UnsubscribesItself);
  g_self->Unsubscribe(PlainB);
}

TEST_F(L2LayerIndications, CallbackMayUnsubscribeDuringTheNotification) {
  g_self = &layer;
  layer.Subscribe(UnsubscribesItself, MMTYPE_APCHANNEL_MONITOR_IND);
  layer.Subscribe(PlainB, MMTYPE_APCHANNEL_MONITOR_IND);
  layer.Subscribe(PlainA, MMTYPE_APCHANNEL_MONITOR_IND);
  peer.Deliver(ScriptedPeer::V2(MMTYPE_APCHANNEL_MONITOR_IND, 1, {0, 'q'}));
  peer.Deliver(ScriptedPeer::V2(MMTYPE_APCHANNEL_MONITOR_IND, 1, {0, 'r'}));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"self", "A:q", "A:r"}));
}

}  // namespace
