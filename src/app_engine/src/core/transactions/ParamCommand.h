// ParamCommand: reads and writes one flash parameter of a station by its t_param name, located through
// the descriptor of the station's parameter family and parameter-configuration revision; also writes
// raw parameters by flash index.
#pragma once

#include <cstdint>
#include <vector>

#include "ParamDescriptorAttributes.h"
#include "core/transactions/ICommand.h"

namespace engine_app {

// Why a parameter command failed (the last failure of its command object).
enum tE_ParamCommandError : uint8_t {
  PARAM_OK = 0,
  PARAM_NO_STATION,            // the command was made without a station
  PARAM_VERSIONS_UNKNOWN,      // the station's versioning was never read: its family is not known
  PARAM_NO_FAMILY,             // the station's family has no descriptor tables
  PARAM_NOT_IN_ADAPTER_TABLE,  // the adapter's revision has a table, and it lacks the parameter
  PARAM_NO_DESCRIPTOR,         // no table of the family describes the parameter
  PARAM_WRONG_WIDTH,           // the value width differs from the descriptor's element size
  PARAM_WRONG_LENGTH,          // the values do not match the descriptor's element count
  PARAM_TOO_LONG,              // a raw write longer than one message carries, or empty
  PARAM_NO_ANSWER,             // confirm status 0
  PARAM_ERROR_CONFIRM,         // confirm status 2
  PARAM_UNEXPECTED,            // confirm status 3
  PARAM_SIZE_MISMATCH,         // the confirm's element size differs from the width read
  PARAM_COUNT_MISMATCH,        // the confirm's element count differs from the descriptor's
  PARAM_REFUSED,               // the adapter answered the write with a non-zero result byte
};

// "ok", "no station", ... (one text per error), or "Unknown (%u)".
const char* ParamCommandErrorName(tE_ParamCommandError error);

class ParamCommand : public ICommand {
 public:
  // The revisions the descriptor registry knows, per parameter family 0, 1 and 2: the latest one and
  // every revision that has a table of its own. Read once when the transactions manager is made.
  struct t_latestParamConfigs {
    uint32_t latest[kParamChannelCount] = {0, 0, 0};
    std::vector<uint32_t> supported[kParamChannelCount];  // ascending

    static t_latestParamConfigs FromRegistry();
    // True when the family has a table for exactly that revision.
    bool HasTable(uint32_t channel, uint32_t revision) const;
  };

  ParamCommand(const t_latestParamConfigs& latest, Sta* station);  // raw writes
  ParamCommand(const t_latestParamConfigs& latest, const t_param& param, Sta* station);

  // The descriptor's flash index and element count; false when no descriptor applies (see Lookup).
  bool GetParamInfo(uint16_t& flashIndex, uint16_t& count);
  // The whole descriptor that applies to the station; false as GetParamInfo.
  bool GetDescriptor(t_ParamDescriptorAttributes& out);

  // Read with element size 1, 2 or 4; the values are appended. False, the vector unchanged, when no
  // descriptor applies, the confirm is not status 1 or disagrees with the descriptor.
  bool get(std::vector<uint8_t>& values);
  bool get(std::vector<uint16_t>& values);
  bool get(std::vector<uint32_t>& values);

  // Write; true when the adapter confirmed with result byte 0. The byte variant needs exactly the
  // descriptor's count of values; the wider ones send the first count values and need at least that
  // many. A variant whose width is not the descriptor's element size is refused without traffic.
  bool set(const std::vector<uint8_t>& values);
  bool set(const std::vector<uint16_t>& values);
  bool set(const std::vector<uint32_t>& values);

  // Writes the bytes as a parameter of element size 1 and count = number of bytes, with no
  // descriptor. An empty write, or one longer than one message carries, is refused without traffic.
  bool setParamRaw(uint16_t flashIndex, const std::vector<uint8_t>& bytes);

  tE_ParamCommandError LastError() const { return m_error; }
  t_param_channel Channel() const { return m_channel; }

 private:
  // Descriptor of (family, parameter, adapter's revision). When the family has no table at all for
  // that revision, the descriptor of the family's latest revision serves instead. When the adapter's
  // own table lacks the parameter, the lookup fails: under the latest table the same flash index can
  // name another parameter of the adapter's layout.
  bool Lookup(t_ParamDescriptorAttributes& out);
  template <class T>
  bool Read(std::vector<T>& values, unsigned width);
  template <class T>
  bool Write(const std::vector<T>& values, unsigned width);
  bool Fail(tE_ParamCommandError error) {
    m_error = error;
    return false;
  }

  const t_latestParamConfigs& m_latest;
  const t_param m_param;
  const bool m_hasParam;
  t_param_channel m_channel;
  tS_ChipInfo m_chip;
  uint32_t m_revision;
  tE_ParamCommandError m_error = PARAM_OK;
};

}  // namespace engine_app
