// The two self-contained discovery routines: broadcast the request on one host interface and collect
// the answers for a while, one node per adapter.
#include <pcap/pcap.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <thread>

#include "MACAddressUtils.h"
#include "l2driver_discovery.h"
#include "n2/iface_mac.h"
#include "n2/n2.h"

namespace {

// Bytes kept per captured frame; DiscoveryFrameFilter drops anything above 1518 bytes anyway.
constexpr int kSnapLen = 65536;
// Read time-out given to pcap_open_live. The capture is switched to non-blocking mode right after
// opening, so reads return at once whether or not a frame is ready.
constexpr int kReadTimeoutMs = 1;
// Pause before each read batch. The wait ends at the first check after timeout_ms, so it can run
// past timeout_ms by up to one pause. For example, 1000 ms ends after about 20 to 21 pauses.
constexpr int kBatchSleepMs = 50;
// Six two-digit hex pairs plus five colons. Input is cut to this length before the format check.
constexpr size_t kMacTextLen = 17;

// Writes the source MAC into bytes 6-11 of the request and sends it once. Null or empty text sends
// nothing. A failed send is only traced, and the caller still listens for the whole time-out.
void send_broadcast(pcap_t* capture, const char* mac_text, uint8_t* frame) {
  if (!mac_text || !*mac_text) return;
  ETHER_ATON(mac_text, frame + 6);
  if (pcap_sendpacket(capture, frame, static_cast<int>(kDiscoveryFrameSize)) != 0)
    L2_TRACE("%s(): pcap_sendpacket failed: %s", __func__, pcap_geterr(capture));
}

// Produces the same upper-case, colon-separated form that DeviceOfMac compares and the capture
// filter uses. The buffer holds 17 characters plus the NUL.
std::string MacText(const uint8_t mac[6]) {
  char text[18];
  std::snprintf(text, sizeof text, "%.2X:%.2X:%.2X:%.2X:%.2X:%.2X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
  return text;
}

// The capture device whose interface MAC text equals mac_text (upper case), or "".
std::string DeviceOfMac(const std::string& mac_text) {
  // If listing the devices fails, the result is "", which the caller reports as a missing
  // interface.
  char errbuf[PCAP_ERRBUF_SIZE];
  pcap_if_t* devices = nullptr;
  if (pcap_findalldevs(&devices, errbuf) != 0) return "";
  std::string found;
  // Stops at the first device whose address matches. Unnamed and loopback devices are never
  // compared.
  for (pcap_if_t* d = devices; d && found.empty(); d = d->next) {
    if (!d->name || (d->flags & PCAP_IF_LOOPBACK)) continue;
    uint8_t mac[6];
    if (GetInterfaceEthernetAddress(d->name, mac) && MacText(mac) == mac_text) found = d->name;
  }
  // The device list is freed on every path once pcap_findalldevs has succeeded.
  pcap_freealldevs(devices);
  return found;
}

// Broadcasts the request from mac_text on the device and collects the answers.
ts_tovik_node* Discover(const char* device, const std::string& mac_text, int timeout_ms) {
  char errbuf[PCAP_ERRBUF_SIZE] = "";
  // Promiscuous mode is off: the filter only keeps frames addressed to this interface's own MAC.
  pcap_t* capture = pcap_open_live(device, kSnapLen, 0, kReadTimeoutMs, errbuf);
  if (!capture) {
    L2_TRACE("%s(): pcap_open_live failed: %s", __func__, errbuf);
    return nullptr;
  }
  // Frames are read in batches of what is ready; a blocking read could wait past the time-out when
  // nobody answers.
  if (pcap_setnonblock(capture, 1, errbuf) != 0) {
    L2_TRACE("%s(): pcap_setnonblock failed: %s", __func__, errbuf);
    pcap_close(capture);
    return nullptr;
  }
  // Only confirms addressed to the sending interface, with the vendor ethertype, pass the kernel
  // filter. This needs mac_text in upper-case colon form.
  std::string filter = "ether dst " + mac_text + " and ether proto 0x8912";
  struct bpf_program program;
  if (pcap_compile(capture, &program, filter.c_str(), 1, PCAP_NETMASK_UNKNOWN) != 0) {
    L2_TRACE("%s(): pcap_compile failed!", __func__);
    pcap_close(capture);
    return nullptr;
  }
  if (pcap_setfilter(capture, &program) != 0) {
    L2_TRACE("%s(): pcap_setfilter failed!", __func__);
    pcap_freecode(&program);
    pcap_close(capture);
    return nullptr;
  }

  // The request carries the discovery constant current at this moment. The source MAC is filled in
  // by send_broadcast.
  uint8_t frame[kDiscoveryFrameSize];
  l2driver_init_discoverytxbuffer(frame, sizeof frame);
  send_broadcast(capture, mac_text.c_str(), frame);
  // The time-out counts from after the send.
  auto start = std::chrono::steady_clock::now();

  ts_tovik_node* head = nullptr;
  // Keeping a pointer to the last next field appends each node in constant time, in order of first
  // answer.
  ts_tovik_node** tail = &head;
  // Keys are Pack_MacAdd values, so an adapter that answers several times yields one node.
  std::set<uint64_t> seen;
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kBatchSleepMs));
    struct pcap_pkthdr* header;
    const u_char* data;
    // A return of 1 means one frame was read. In non-blocking mode, 0 (nothing ready) or a
    // negative value (error) ends the batch.
    while (pcap_next_ex(capture, &header, &data) == 1) {
      // Frames that are not discovery confirms give null and are dropped.
      ts_tovik_node* node = DiscoveryFrameFilter(data, header->caplen);
      if (!node) continue;
      if (!seen.insert(Pack_MacAdd(node->mac)).second) {  // a repeated answer
        l2driver_freediscoveryinfo(node);
        continue;
      }
      *tail = node;
      tail = &node->next;
    }
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // Checked after each batch is drained, so at least one batch is read even for a time-out of 0
    // or below.
    if (elapsed.count() > timeout_ms) break;
  }
  pcap_close(capture);
  pcap_freecode(&program);
  // The caller owns the list and frees it with l2driver_freediscoveryinfo.
  return head;
}

}  // namespace

ts_tovik_node* l2driver_discovery(const char* adapter_mac_text, int timeout_ms) {
  if (!adapter_mac_text) return nullptr;
  // Characters past the 17th are ignored, so the format check sees at most 17.
  std::string text(adapter_mac_text, strnlen(adapter_mac_text, kMacTextLen));
  // Upper case makes the text match MacText output, both in DeviceOfMac and in the capture filter.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!checkMacAddrFormat(text.c_str())) {
    L2_TRACE("%s(): checkMacAddrFormat failed!", __func__);
    return nullptr;
  }
  std::string device = DeviceOfMac(text);
  if (device.empty()) {
    L2_TRACE("%s(): interface doesn't exist!", __func__);
    return nullptr;
  }
  return Discover(device.c_str(), text, timeout_ms);
}

// The MAC is read from the named device itself, then turned into the text the filter needs.
ts_tovik_node* l2driver_discovery_eth(const char* device_name, int timeout_ms) {
  uint8_t mac[6];
  if (!device_name || !GetInterfaceEthernetAddress(device_name, mac)) {
    L2_TRACE("%s(): interface doesn't exist!", __func__);
    return nullptr;
  }
  return Discover(device_name, MacText(mac), timeout_ms);
}
