// Discovery replies from anybody on the segment into the engine's discovery manager: the input is cut
// into frames (a length byte, an interface byte, a clock step, the frame), each handed to the manager
// as a capture thread would, with passes of the discovery thread between them on an injected clock.
// The tail of the input is also read as a MAC text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/DiscoveryManager.h"
#include "core/MacAddr.h"
#include "main.h"

namespace {

class Sink : public engine_app::MibManagerNotifInterface {
 public:
  void PLCStationHasBeenConnected(engine_app::TSTovikNodeWrapper& n) override { Touch(n); }
  void PLCStationDiscoveredIntfHasBeenUpdated(engine_app::TSTovikNodeWrapper& n) override { Touch(n); }
  void PLCStationHasBeenDisconnected(engine_app::TSTovikNodeWrapper& n) override { Touch(n); }
  void PLCStationHFIDHasBeenUpdated(engine_app::TSTovikNodeWrapper& n) override { Touch(n); }
  void PLCStationMMVHasBeenUpdated(engine_app::TSTovikNodeWrapper& n) override { Touch(n); }
  size_t touched = 0;

 private:
  void Touch(engine_app::TSTovikNodeWrapper& n) {
    uint8_t mac[6];
    n.GetMACAddress(mac);
    touched += n.GetHFID().size() + n.GetPcapMACAddress().size() + n.GetIntf() + n.GetMMV() + mac[5];
  }
};

class Quiet : public engine_app::ISnifferThread {
 public:
  using ISnifferThread::ISnifferThread;
  bool Init(std::string*) override { return true; }
  void Start() override {}
  bool SendDiscoveryPacket() override { return true; }
  void Enable(const bool& on) override { m_enabled = on; }
};

char* Dup(const char* s) {
  char* p = static_cast<char*>(std::malloc(std::strlen(s) + 1));
  std::strcpy(p, s);
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Sink sink;
  int64_t now = 100;
  engine_app::DiscoveryManager::Options o;
  o.list_interfaces = [] {
    net_dev* d = static_cast<net_dev*>(std::calloc(1, sizeof(net_dev)));
    d->index = 1;
    d->name = Dup("fz0");
    d->description = Dup("fuzz");
    d->mac = Dup("02:00:00:00:AA:01");
    return d;
  };
  o.make_thread = [](const net_dev* a, engine_app::FrameSink) -> std::unique_ptr<engine_app::ISnifferThread> {
    return std::make_unique<Quiet>(a);
  };
  o.clock = [&now] { return now; };
  o.sleeper = [&now](int) { ++now; };
  o.delivery = engine_app::DiscoveryManagerDataHandler::Delivery::kSynchronous;
  o.max_nodes = 64;
  o.start_discovery_thread = false;
  engine_app::DiscoveryManager dm(nullptr, o);
  dm.Init(&sink);
  const uint8_t host[6] = {0x02, 0, 0, 0, 0xAA, 0x01};
  dm.EnableAdapter(host, true);

  size_t pos = 0;
  while (size - pos >= 3) {
    size_t len = data[pos];
    const uint8_t index = data[pos + 1] & 0x03;
    const uint8_t step = data[pos + 2];
    pos += 3;
    if (len > size - pos) len = size - pos;
    // A copy of exactly the frame's bytes, so reading past it is caught.
    std::unique_ptr<uint8_t[]> frame(new uint8_t[len ? len : 1]);
    if (len) std::memcpy(frame.get(), data + pos, len);
    dm.GotPacket(index, frame.get(), static_cast<unsigned>(len));
    pos += len;
    if (step & 0x80) dm.Suspend(step & 0x40);
    for (int i = 0; i < (step & 0x07); ++i) dm.Thread()->RunOnce();
    if (step & 0x08) dm.ConfigureWaitTimeBeforeMarkANodeAsDisconnected(step & 0x30);
  }
  engine_app::MacAddr m(std::string(reinterpret_cast<const char*>(data + pos), size - pos));
  uint8_t out[6];
  m.Get(out);
  return static_cast<int>((sink.touched + out[0] + m.GetKey() + m.GetStrValue().size()) & 0);
}
