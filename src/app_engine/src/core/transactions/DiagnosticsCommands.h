// Diagnostics commands that run for the authenticated station under the transactions mutex: debug
// reads (memory words, counters, logs, GPIO registers, the debug status block), the traffic
// generator, channel-monitor requests and the sniffer, and the station's core-dump preparation.
#pragma once

#include <cstdint>
#include <vector>

#include "core/transactions/ICommand.h"
#include "n3/apchannel_monitor.h"
#include "n3/apcm_sta_coredump.h"
#include "n3/apfw_get_debug.h"
#include "interface/StaActionsTypes.h"

namespace engine_app {

class DebugCommand : public ICommand {
 public:
  using ICommand::ICommand;
  // One word at the address (its two low bits cleared); true only when exactly one word came back.
  bool readMem(uint32_t address, uint32_t& word);
  // `count` little-endian words appended; false (nothing appended) when the block holds fewer.
  bool readMem(uint32_t address, uint32_t count, std::vector<uint32_t>& words);
  // The block's little-endian words appended.
  bool readCounters(uint8_t selector, std::vector<uint32_t>& words);
  // The block's big-endian words appended.
  bool readLogs(std::vector<uint32_t>& words);
  // Reads the bank's register, clears or sets the mask bits and writes it back.
  bool AccessGPIOPinData(uint16_t mask, bool clear, tE_HalgpioBank bank);

  // The 257-byte debug requests (all zero but the bytes named).
  static tS_APFW_GET_DEBUG_REQ MemoryRequest(uint32_t address, uint32_t count);
  static tS_APFW_GET_DEBUG_REQ CountersRequest(uint8_t selector);
  static tS_APFW_GET_DEBUG_REQ GPIOReadRequest(tE_HalgpioBank bank);
  static tS_APFW_GET_DEBUG_REQ GPIOWriteRequest(tE_HalgpioBank bank, uint32_t value);
  static tS_APFW_GET_DEBUG_REQ LogsRequest();
  static tS_APFW_GET_DEBUG_REQ StatusRequest();

 private:
  // Runs the request; on status 1 hands the data block to `take` before it is freed.
  template <class Take>
  bool Run(const tS_APFW_GET_DEBUG_REQ& request, Take take);
};

class GetDebugStatusCommand : public ICommand {
 public:
  using ICommand::ICommand;
  // The status request; true when the confirm status is 1. The caller frees the result's data.
  bool exec(tS_APFW_GET_DEBUG_Result* result);
  // The same; every data byte appended.
  bool exec(std::vector<uint8_t>& data);
};

class LoopbackTrafficCommand : public ICommand {
 public:
  using ICommand::ICommand;
  // Refuses a duration of 60,001 to 65,534 and a direction of 2 or more without traffic; true when
  // the confirm's answer code is not zero.
  bool Start(const tS_TrafficGeneratorRequest& request);
  bool GetCounters(tS_TrafficGeneratorCounters& counters);
};

class ChannelMonitorCommand : public ICommand {
 public:
  using ICommand::ICommand;
  // Sends the register or unregister request unchanged; always true, the result tells the outcome.
  bool exec(const tS_APCHANNEL_MONITOR_REQ& request, tS_APCHANNEL_MONITOR_Result* result);
  bool EnableSniffer(const tS_SnifferRequest& request);
  bool DisableSniffer(const tS_SnifferRequest& request);

 private:
  bool Sniffer(uint8_t action, const tS_SnifferRequest& request);
};

class ActivateCoreDumpCommand : public ICommand {
 public:
  using ICommand::ICommand;
  // The station core-dump message; with `wait`, 5 s more for the station to get ready.
  bool exec(tS_APCM_STA_COREDUMP_Result& result, bool wait);
};

}  // namespace engine_app
