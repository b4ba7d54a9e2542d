// Whole received Ethernet frames up the protocol stack: the capture sessions' frame filter (and its test
// for confirms to the host's authentication), the fragmentation layer (header, OUI, reassembly under a
// clock the input drives), the channel-monitor cell layer and the request/response layer, with requests
// (short and fragmented) in flight.
//
// Input: [session flags] then records [ctl][len lo][len hi][len frame bytes].
//   session flags bit 0: the session is enabled.
//   ctl bits 0-2: seconds the clock advances before the frame; bit 3: address the frame to the host;
//   bit 4: make it come from the station; bit 5: a request is in flight when the frame arrives (its
//   type is the frame's type less one); bit 6: that request's body is long enough to be fragmented.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "n2/channel_mon_fragment_layer.h"
#include "n2/fragmentation_layer.h"
#include "n2/l2_layer.h"
#include "n2/packet_handler.h"

namespace {

int64_t g_now = 0;
size_t g_sink = 0;

void OnIndication(const uint8_t* data, uint16_t length) {
  for (uint16_t i = 0; i < length; ++i) g_sink += data[i];
}
void OnRich(const uint8_t* data, uint16_t length, const uint8_t* mac) {
  g_sink += length ? data[length - 1] : 0;
  g_sink += mac[5];
}

struct Stack;

// The wire below the fragmentation layer: keeps what is sent and delivers the frames queued for the
// request in flight, through the frame filter, as a peer that answers at once would.
class FuzzWire : public IProtocolLayer {
 public:
  explicit FuzzWire(Stack* stack) : m_stack(stack) {}
  std::vector<std::vector<uint8_t>> pending;
  void Transmit(TTxPacket& tx) override;
  void Handle_Receive(TRxPacket&) override {}

 private:
  Stack* m_stack;
};

struct Stack {
  tS_SessionFilter filter;
  TL2Layer l2;
  TChannelMonFragmentLayer cells;
  TFragmentationLayer frag;
  FuzzWire wire;

  static TFragmentationLayer::Options Options() {
    TFragmentationLayer::Options o;
    o.clock = [] { return g_now; };
    o.queue_capacity = 64;
    o.start_thread = false;
    return o;
  }
  Stack() : frag(Options()), wire(this) {
    wire.Set_Upper_Layer(&frag);
    frag.Set_Lower_Layer(&wire);
    frag.Set_Upper_Layer(&cells);
    cells.Set_Lower_Layer(&frag);
    cells.Set_Upper_Layer(&l2);
    l2.Set_Lower_Layer(&cells);
  }

  void Frame(const std::vector<uint8_t>& f) {
    tE_FrameVerdict v = packet_handler(filter, f.data(), static_cast<uint32_t>(f.size()));
    g_sink += FrameVerdictName(v)[0];
    // A confirm to the host's authentication is a whole vendor frame addressed to the host.
    if (IsAuthConfirmToHost(filter, f.data(), static_cast<uint32_t>(f.size())) &&
        (v == FRAME_TOO_SHORT || v == FRAME_TOO_LONG || v == FRAME_NOT_VENDOR || v == FRAME_WRONG_DESTINATION))
      std::abort();
    if (v != FRAME_PASS) return;
    TRxPacket rx(f.data() + kEthTypeOffset, static_cast<uint16_t>(f.size() - kEthTypeOffset),
                 f.data() + kEthSrcOffset);
    frag.Handle_Receive(rx);
    frag.ProcessPending();
  }
};

void FuzzWire::Transmit(TTxPacket& tx) {
  const TOctetStream& s = tx.Stream();
  g_sink += s.size() ? s[s.size() - 1] : 0;
  std::vector<std::vector<uint8_t>> now;
  now.swap(pending);
  for (const auto& f : now) m_stack->Frame(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool init = [] {
    TL2Layer::SetTimeoutOverrideForTesting(0);
    return true;
  }();
  (void)init;
  if (size < 1) return 0;
  g_now = 0;
  Stack stack;
  stack.filter.enabled = data[0] & 1;
  stack.filter.host = {0x02, 0, 0, 0, 0, 0x01};
  stack.filter.station = {0x02, 0, 0, 0, 0, 0xB1};
  stack.l2.Subscribe(OnIndication, MMTYPE_APCM_AUTHORIZE_IND);
  stack.l2.Subscribe(OnIndication, MMTYPE_COREDUMP_IND);
  stack.l2.SubscribeRich(OnRich);

  size_t pos = 1;
  while (pos + 3 <= size) {
    uint8_t ctl = data[pos];
    size_t len = static_cast<size_t>(data[pos + 1] | (data[pos + 2] << 8));
    pos += 3;
    if (len > size - pos) len = size - pos;
    if (len > 2000) len = 2000;
    std::vector<uint8_t> f(data + pos, data + pos + len);
    pos += len;
    g_now += 1000 * (ctl & 7);
    if ((ctl & 0x08) && f.size() >= 6) std::memcpy(f.data(), stack.filter.host.data(), 6);
    if ((ctl & 0x10) && f.size() >= 12) std::memcpy(f.data() + 6, stack.filter.station.data(), 6);
    if ((ctl & 0x20) && f.size() >= 17) {
      uint16_t type = static_cast<uint16_t>(f[15] | (f[16] << 8));
      stack.wire.pending.push_back(f);
      TTxPacket tx(static_cast<uint16_t>(type - 1), ETHERTYPE_VENDOR_MM);
      tx.MMV(f[14] == 1 ? 1 : 2);
      uint16_t body = (ctl & 0x40) ? 3000 : 20;
      for (uint16_t i = 0; i < body; ++i) tx.Add_Body(static_cast<uint8_t>(i));
      stack.l2.Transmit(tx);
      TRxPacket response;
      if (stack.l2.Get_Response_Message(response)) g_sink += response.Stream().size();
    } else {
      stack.Frame(f);
    }
  }
  g_sink += stack.frag.PendingReassemblies() + stack.frag.MalformedDropped() +
            stack.frag.FragmentsDiscarded() + stack.frag.QueueDropped();
  stack.l2.Unsubscribe(OnIndication);
  stack.l2.UnsubscribeRich(OnRich);
  return 0;
}
