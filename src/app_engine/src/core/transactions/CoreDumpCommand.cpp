// CoreDumpCommand: the core-dump capture and its file.
#include "core/transactions/CoreDumpCommand.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/transactions/CommandWaits.h"
#include "core/transactions/L2SessionCommand.h"
#include "ParamFlash.h"
#include "main.h"
#include "n3/coredump.h"

namespace engine_app {

namespace {

enum : int { kOutOfOrder = 1, kCollecting = 2 };

// What the indication callback (a plain function pointer, called on the library's queue thread)
// shares with the command: the next expected sequence number, the state and the live command's slots.
struct CaptureState {
  std::mutex lock;
  unsigned expected = 0;
  int state = kCollecting;
  void* slots = nullptr;  // the live command's slot array, null when none collects
};

CaptureState& Capture() {
  static CaptureState s;
  return s;
}

}  // namespace

CoreDumpCommand::CoreDumpCommand(const uint8_t (&hostAdapterMac)[6], const std::string& fileName)
    : m_fileName(fileName), m_slots(kSlots) {
  std::memcpy(m_host, hostAdapterMac, sizeof m_host);
  CaptureState& c = Capture();
  std::lock_guard<std::mutex> g(c.lock);
  c.expected = 0;
  c.state = kCollecting;
  c.slots = m_slots.data();
}

CoreDumpCommand::~CoreDumpCommand() {
  CaptureState& c = Capture();
  std::lock_guard<std::mutex> g(c.lock);
  if (c.slots == m_slots.data()) c.slots = nullptr;
}

void CoreDumpCommand::OnIndication(const uint8_t* data, uint16_t length) {
  // Bytes 1 and 2 carry the sequence number; without them there is nothing to place.
  if (!data || length < 3) return;
  CaptureState& c = Capture();
  std::lock_guard<std::mutex> g(c.lock);
  if (c.state != kCollecting || !c.slots) return;
  const unsigned sequence = (static_cast<unsigned>(data[1]) << 8) | data[2];
  // A slot holds 1,500 bytes and there are 1,000 slots: anything beyond is dropped (and the next
  // indication then arrives out of order, so no file with a gap is written).
  if (sequence >= kSlots || length > kSlotBytes) return;
  if (sequence == c.expected) {
    c.expected = sequence + 1;
  } else {
    c.state = kOutOfOrder;
  }
  Slot& slot = static_cast<Slot*>(c.slots)[sequence];
  slot.assign(data, data + length);
}

int CoreDumpCommand::exec() {
  char station[] = "ff:ff:ff:ff:ff:ff";
  char host[18];
  std::snprintf(host, sizeof host, "%.2x:%.2x:%.2x:%.2x:%.2x:%.2x", m_host[0], m_host[1], m_host[2], m_host[3],
                m_host[4], m_host[5]);
  if (!l2driver_open_by_MAC(host, station, kFactoryLoginPhrase)) return COREDUMP_NO_SESSION;
  Suscribe_COREDUMP_IND(&CoreDumpCommand::OnIndication);
  uint32_t sent = 0;
  Exec_COREDUMP(&sent);
  CommandSleep(CommandWaits::coredump_capture_ms.load());
  Unsubscribe_COREDUMP_IND(&CoreDumpCommand::OnIndication);
  return Finish();
}

int CoreDumpCommand::Finish() {
  unsigned expected;
  int state;
  {
    CaptureState& c = Capture();
    std::lock_guard<std::mutex> g(c.lock);
    expected = c.expected;
    state = c.state;
    if (c.slots == m_slots.data()) c.slots = nullptr;  // nothing more is stored
  }
  if (expected == 0) return COREDUMP_NOTHING_RECEIVED;
  if (state == kOutOfOrder) return COREDUMP_OUT_OF_ORDER;

  // The whole file is made before the target is touched; the shared writer then puts it in place
  // (beside and renamed, or in place for a pipe, a device or a file with other names) and says why
  // when it cannot. A GUI that waits for the capture with its busy window up has the writer write on a
  // worker thread meanwhile, the window repainting (a pipe's reader may take up to the writer's deadline).
  std::vector<uint8_t> file(kFileHead, 0);
  for (size_t i = 0; i < m_slots.size() && !m_slots[i].empty(); ++i) {
    const Slot& s = m_slots[i];
    // Bytes 7 and 8 give the data length; the data never reaches past the indication that carried it.
    size_t declared = s.size() >= kDataOffset ? (static_cast<size_t>(s[7]) << 8) | s[8] : 0;
    const size_t available = s.size() > kDataOffset ? s.size() - kDataOffset : 0;
    if (declared > available) {
      ++m_clipped;
      declared = available;
    }
    if (declared) file.insert(file.end(), s.begin() + kDataOffset, s.begin() + kDataOffset + declared);
  }
  m_writeFailure.clear();
  return ParamFlashWriteFile(m_fileName, file, &m_writeFailure) ? COREDUMP_FILE_WRITTEN : COREDUMP_FILE_NOT_CREATED;
}

}  // namespace engine_app
