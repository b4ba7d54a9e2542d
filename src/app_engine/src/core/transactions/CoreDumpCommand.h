// CoreDumpCommand: captures a K7 adapter's core dump. The library's session is pointed at the
// broadcast station on one host adapter, the core-dump request is sent, and the dump arrives as
// numbered indications from whatever adapter answers. The file is 512 KiB of zeros followed by the
// data of every indication, in sequence order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine_app {

class CoreDumpCommand {
 public:
  // Results of exec.
  enum Result {
    COREDUMP_FILE_WRITTEN = 1,
    COREDUMP_NO_SESSION = 2,
    COREDUMP_NOTHING_RECEIVED = 3,
    COREDUMP_OUT_OF_ORDER = 4,
    COREDUMP_FILE_NOT_CREATED = 5,
  };
  static constexpr size_t kSlots = 1000;
  static constexpr size_t kSlotBytes = 1500;     // indication bytes a slot keeps
  static constexpr size_t kFileHead = 0x80000;   // zero bytes before the data
  static constexpr size_t kDataOffset = 9;       // indication byte where the data starts

  // Resets the program-wide sequence counter and state and allocates the slots.
  CoreDumpCommand(const uint8_t (&hostAdapterMac)[6], const std::string& fileName);
  ~CoreDumpCommand();
  CoreDumpCommand(const CoreDumpCommand&) = delete;
  CoreDumpCommand& operator=(const CoreDumpCommand&) = delete;

  // Opens the broadcast session, subscribes, sends the request, collects for 15 s, unsubscribes and
  // writes the file. The caller moves the session back to its station afterwards.
  int exec();

  // The indication callback's work on the live command's slots (also reached by tests and the fuzz
  // target without a network). Indications shorter than the sequence field, with a sequence number of
  // 1,000 or more, or longer than a slot are dropped.
  static void OnIndication(const uint8_t* data, uint16_t length);
  // Steps 5 and 6 once collecting is over: the result, and the file when the dump is whole.
  int Finish();
  // Indications whose declared data length ran past their own end (the data was cut to what came).
  unsigned ClippedIndications() const { return m_clipped; }
  // After COREDUMP_FILE_NOT_CREATED: why ("cannot write <path>: <reason>"); empty otherwise.
  const std::string& WriteFailure() const { return m_writeFailure; }

 private:
  // One slot per sequence number, holding the indication's bytes (at most kSlotBytes); empty until
  // one came. A slot takes memory only for what arrived: setting up 1,000 fixed 1,500-byte slots
  // for every capture cost more than a whole capture of a short dump.
  typedef std::vector<uint8_t> Slot;
  uint8_t m_host[6];
  std::string m_fileName;
  std::vector<Slot> m_slots;
  unsigned m_clipped = 0;
  std::string m_writeFailure;
};

}  // namespace engine_app
