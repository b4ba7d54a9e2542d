// SniffSession: the capture session of one host Ethernet interface.
#include "n2/sniff_session.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "MACAddressUtils.h"
#include "n2/late_answers.h"
#include "n2/n2.h"
#include "n2/pcap_wrapper.h"

namespace {

std::atomic<int> g_reopenIntervalMs{1000};
// How long the capture thread sleeps in poll at most; it is woken at once for frames and for stop.
constexpr int kPollSliceMs = 500;

}  // namespace

void SniffSession::SetReopenIntervalForTesting(int milliseconds) {
  g_reopenIntervalMs = milliseconds < 0 ? 1000 : milliseconds;
}

SniffSession::SniffSession(const char* adapter_name, const char* mac_text)
    : m_name(adapter_name ? adapter_name : "") {
  ETHER_ATON(mac_text, m_host.data());
}

SniffSession::~SniffSession() {
  if (m_threadStarted) {
    m_stop = true;
    Wake();
    m_thread.join();
  }
  {
    std::lock_guard<std::mutex> lock(m_handleMutex);
    CloseCaptureLocked();
  }
  if (m_wakeFd >= 0) ::close(m_wakeFd);
}

bool SniffSession::OpenCapture(std::string* error) {
  std::lock_guard<std::mutex> lock(m_handleMutex);
  if (m_handle) return true;
  m_handle = pcapwrapper_OpenCapture(m_name.c_str(), error);
  if (!m_handle) return false;
  std::string why;
  if (!pcapwrapper_SetFilter(m_handle, &m_program, &why))
    L2_TRACE("%s: %s; every frame is checked by the frame filter alone", m_name.c_str(), why.c_str());
  return true;
}

void SniffSession::SetCaptureFilter() {
  std::lock_guard<std::mutex> lock(m_handleMutex);
  if (!m_handle) return;
  pcapwrapper_CloseCapture(nullptr, &m_program);
  std::string why;
  if (!pcapwrapper_SetFilter(m_handle, &m_program, &why)) L2_TRACE("%s: %s", m_name.c_str(), why.c_str());
}

void SniffSession::CloseCaptureLocked() {
  pcapwrapper_CloseCapture(m_handle, &m_program);
  m_handle = nullptr;
}

void SniffSession::CloseCapture() {
  if (m_threadStarted) {
    // The thread may be waiting on the handle's descriptor: let it close the handle itself.
    m_closeRequested = true;
    Wake();
    return;
  }
  std::lock_guard<std::mutex> lock(m_handleMutex);
  CloseCaptureLocked();
}

bool SniffSession::HasCapture() {
  std::lock_guard<std::mutex> lock(m_handleMutex);
  return m_handle != nullptr;
}

void SniffSession::Wake() {
  if (m_wakeFd < 0) return;
  uint64_t one = 1;
  ssize_t n = ::write(m_wakeFd, &one, sizeof one);
  (void)n;  // the counter only saturates; a wake-up is never lost
}

// Sleeps until woken (stop or close request) or the time has passed; true when woken.
bool SniffSession::WaitForWake(int milliseconds) {
  struct pollfd pfd = {m_wakeFd, POLLIN, 0};
  int rc = ::poll(&pfd, 1, milliseconds);
  if (rc > 0) {
    uint64_t count;
    ssize_t n = ::read(m_wakeFd, &count, sizeof count);
    (void)n;
    return true;
  }
  return false;
}

bool SniffSession::StartThread() {
  if (m_threadStarted) return true;
  if (m_wakeFd < 0) {
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wakeFd < 0) {
      L2_TRACE("%s: eventfd: %s", m_name.c_str(), std::strerror(errno));
      return false;
    }
  }
  try {
    m_thread = std::thread(&SniffSession::ThreadMain, this);
  } catch (const std::system_error& e) {
    L2_TRACE("%s: starting the capture thread failed: %s", m_name.c_str(), e.what());
    return false;
  }
  m_threadStarted = true;
  return true;
}

void SniffSession::ThreadMain() {
  while (!m_stop) {
    if (m_closeRequested.exchange(false)) {
      MarkAsInvalid();
      std::lock_guard<std::mutex> lock(m_handleMutex);
      CloseCaptureLocked();
    }
    int fd = -1;
    {
      std::lock_guard<std::mutex> lock(m_handleMutex);
      if (m_handle) fd = pcap_get_selectable_fd(m_handle);
    }
    if (fd < 0) {
      // No capture (broken, or closed on request): try to reopen it every interval.
      std::string why;
      {
        std::lock_guard<std::mutex> lock(m_handleMutex);
        if (!m_handle) {
          m_handle = pcapwrapper_OpenCapture(m_name.c_str(), &why);
          if (m_handle && !pcapwrapper_SetFilter(m_handle, &m_program, &why))
            L2_TRACE("%s: %s", m_name.c_str(), why.c_str());
        }
        if (m_handle) fd = pcap_get_selectable_fd(m_handle);
      }
      if (fd >= 0) {
        L2_TRACE("%s: capture reopened", m_name.c_str());
        MarkAsValid();
        continue;
      }
      L2_TRACE("%s: %s", m_name.c_str(), why.c_str());
      WaitForWake(g_reopenIntervalMs.load());
      continue;
    }

    // Only this thread closes the handle while the thread runs, so its descriptor stays valid here.
    struct pollfd pfds[2] = {{fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    int rc = ::poll(pfds, 2, kPollSliceMs);
    if (rc < 0 && errno != EINTR) {
      L2_TRACE("%s: poll: %s", m_name.c_str(), std::strerror(errno));
      WaitForWake(10);
      continue;
    }
    if (pfds[1].revents & POLLIN) {
      uint64_t count;
      ssize_t n = ::read(m_wakeFd, &count, sizeof count);
      (void)n;
    }
    if (m_stop) break;
    if (rc <= 0 || pfds[0].revents == 0) continue;

    int result;
    {
      // The dispatch runs the frame filter and copies passing frames into the fragmentation
      // layer's queue; it never waits for protocol work, so senders are held up only briefly.
      std::lock_guard<std::mutex> lock(m_handleMutex);
      std::string why;
      if (pfds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
        // A non-blocking capture does not notice by itself that its interface went down or away.
        int err = 0;
        socklen_t len = sizeof err;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
        result = PCAP_ERROR;
        why = err ? std::strerror(err) : "the capture descriptor failed";
      } else {
        result = pcap_dispatch(m_handle, -1, &SniffSession::PcapCallback, reinterpret_cast<u_char*>(this));
        if (result == PCAP_ERROR) why = pcap_geterr(m_handle);
      }
      if (result == PCAP_ERROR) {
        // No send may use the handle until it is reopened.
        MarkAsInvalid();
        ++m_captureErrors;
        L2_TRACE("%s: capture error: %s", m_name.c_str(), why.c_str());
        CloseCaptureLocked();
      }
    }
    if (result == PCAP_ERROR) WaitForWake(g_reopenIntervalMs.load());
  }
}

void SniffSession::PcapCallback(u_char* user, const struct pcap_pkthdr* header, const u_char* bytes) {
  reinterpret_cast<SniffSession*>(user)->OnFrame(header, bytes);
}

tS_SessionFilter SniffSession::FilterSnapshot() const {
  tS_SessionFilter f;
  std::lock_guard<std::mutex> lock(m_stateMutex);
  f.enabled = m_enabled.load();
  f.host = m_host;
  f.station = m_station;
  return f;
}

void SniffSession::OnFrame(const struct pcap_pkthdr* header, const uint8_t* bytes) {
  uint32_t caplen = header->caplen;
  // A frame cut short by the capture is never passed on as if it were whole.
  if (header->len > caplen) caplen = kMaxCapturedFrame + 1;
  const tS_SessionFilter filter = FilterSnapshot();
  tE_FrameVerdict verdict = packet_handler(filter, bytes, caplen);
  if (verdict != FRAME_PASS) {
    ++m_framesFiltered;
    // The session moved on before this station's answer came: it answers, only slower.
    const bool elsewhere = verdict == FRAME_WRONG_SOURCE || verdict == FRAME_SESSION_DISABLED;
    if (elsewhere && IsAuthConfirmToHost(filter, bytes, caplen)) late_answers::Note(bytes + kEthSrcOffset);
    return;
  }
  ++m_framesPassed;
  if (!m_receiver) return;
  // From the ethertype on; the packet keeps the frame's source MAC.
  TRxPacket rx(bytes + kEthTypeOffset, static_cast<uint16_t>(caplen - kEthTypeOffset), bytes + kEthSrcOffset);
  m_receiver->Handle_Receive(rx);
}

void SniffSession::Enable(const char* station_mac_text) {
  if (!StartThread()) return;
  UpdateSTAMACAddress(station_mac_text);
  InitializeSenderBuffer();
  std::lock_guard<std::mutex> lock(m_stateMutex);
  m_enabled = true;
}

void SniffSession::Disable() {
  std::lock_guard<std::mutex> lock(m_stateMutex);
  m_enabled = false;
}

void SniffSession::UpdateSTAMACAddress(const char* text) {
  tMacAddress mac{};
  ETHER_ATON(text, mac.data());
  std::lock_guard<std::mutex> lock(m_stateMutex);
  m_station = mac;
}

void SniffSession::InitializeSenderBuffer() {
  tMacAddress host, station;
  {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    host = m_host;
    station = m_station;
  }
  std::lock_guard<std::mutex> lock(m_handleMutex);
  std::memset(m_sendBuffer, 0, sizeof m_sendBuffer);
  std::memcpy(m_sendBuffer + kEthDstOffset, station.data(), 6);
  std::memcpy(m_sendBuffer + kEthSrcOffset, host.data(), 6);
}

void SniffSession::GetHLEAddr(uint8_t* out) const {
  if (!out) return;
  std::lock_guard<std::mutex> lock(m_stateMutex);
  std::memcpy(out, m_host.data(), 6);
}

tMacAddress SniffSession::GetSTAAddr() const {
  std::lock_guard<std::mutex> lock(m_stateMutex);
  return m_station;
}

bool SniffSession::MACAddrMatchesSTAAddr(const uint8_t* mac) const {
  if (!mac) return false;
  std::lock_guard<std::mutex> lock(m_stateMutex);
  return std::memcmp(mac, m_station.data(), 6) == 0;
}

bool SniffSession::MACAddrMatchesHLEAddr(const uint8_t* mac) const {
  if (!mac) return false;
  std::lock_guard<std::mutex> lock(m_stateMutex);
  return std::memcmp(mac, m_host.data(), 6) == 0;
}

bool SniffSession::Transmit(TTxPacket& tx) {
  if (!m_valid || !m_enabled) {
    L2_TRACE("%s: request dropped: session %s", m_name.c_str(), m_valid ? "not enabled" : "not valid");
    return false;
  }
  const TOctetStream& s = tx.Stream();
  uint16_t n = s.size();
  if (n < kMinSendStream || n > kMaxSendStream) {
    L2_TRACE("%s: request dropped: %u bytes is outside %u to %u", m_name.c_str(), n, kMinSendStream,
             kMaxSendStream);
    return false;
  }
  std::lock_guard<std::mutex> lock(m_handleMutex);
  if (!m_handle || !m_valid) {
    L2_TRACE("%s: request dropped: no capture", m_name.c_str());
    return false;
  }
  bool hpav = tx.MTYPE() == ETHERTYPE_HPAV_MM;
  m_sendBuffer[kEthTypeOffset] = hpav ? 0x88 : 0x89;
  m_sendBuffer[kEthTypeOffset + 1] = hpav ? 0xE1 : 0x12;
  std::memcpy(m_sendBuffer + kEthHeaderLen, s.ptr(0), n);
  m_sendBuffer[kEthHeaderLen] = tx.MMV();
  if (pcap_sendpacket(m_handle, m_sendBuffer, n + kEthHeaderLen) != 0) {
    L2_TRACE("%s: send failed: %s", m_name.c_str(), pcap_geterr(m_handle));
    return false;
  }
  return true;
}
