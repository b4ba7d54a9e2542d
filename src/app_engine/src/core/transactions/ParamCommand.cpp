// ParamCommand: descriptor lookup, parameter reads and writes.
#include "core/transactions/ParamCommand.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "ParamDescriptorLib.h"
#include "core/Sta.h"
#include "n3/apfw_get_param.h"
#include "n3/apfw_set_param.h"

namespace engine_app {

namespace {

struct ErrorName {
  tE_ParamCommandError error;
  const char* text;
};

// Sorted by value.
constexpr ErrorName kErrorNames[] = {
    {PARAM_OK, "ok"},
    {PARAM_NO_STATION, "no station"},
    {PARAM_VERSIONS_UNKNOWN, "the adapter's versions are not known"},
    {PARAM_NO_FAMILY, "no parameter tables for the adapter's chip"},
    {PARAM_NOT_IN_ADAPTER_TABLE, "the adapter's revision has no such parameter"},
    {PARAM_NO_DESCRIPTOR, "no descriptor for the parameter"},
    {PARAM_WRONG_WIDTH, "value width differs from the parameter's element size"},
    {PARAM_WRONG_LENGTH, "value count differs from the parameter's element count"},
    {PARAM_TOO_LONG, "raw write empty or longer than one message"},
    {PARAM_NO_ANSWER, "no answer"},
    {PARAM_ERROR_CONFIRM, "error confirm"},
    {PARAM_UNEXPECTED, "unexpected answer"},
    {PARAM_SIZE_MISMATCH, "confirm element size differs"},
    {PARAM_COUNT_MISMATCH, "confirm element count differs"},
    {PARAM_REFUSED, "the adapter refused the write"},
};

// Maps a non-confirm status to an error. Callers check for status 1 before calling, and any status
// not named here falls to PARAM_UNEXPECTED.
tE_ParamCommandError FromStatus(uint32_t status) {
  switch (status) {
    case L2_RESULT_NO_ANSWER:
      return PARAM_NO_ANSWER;
    case L2_RESULT_ERROR_CNF:
      return PARAM_ERROR_CONFIRM;
    case L2_RESULT_NOT_SENT:  // the library refused it before it left: it fits no message
      return PARAM_TOO_LONG;
    default:
      return PARAM_UNEXPECTED;
  }
}

// The pointer type picks the overload, so Write's values.data() always goes out with the matching
// item width of 1, 2 or 4.
void SetItems(uint16_t id, uint16_t count, const uint8_t* v, tS_APFW_SET_PARAM_Result* r) {
  Exec_APFW_SET_U8_PARAM(id, 1, count, v, r);
}
void SetItems(uint16_t id, uint16_t count, const uint16_t* v, tS_APFW_SET_PARAM_Result* r) {
  Exec_APFW_SET_U16_PARAM(id, 2, count, v, r);
}
void SetItems(uint16_t id, uint16_t count, const uint32_t* v, tS_APFW_SET_PARAM_Result* r) {
  Exec_APFW_SET_U32_PARAM(id, 4, count, v, r);
}

}  // namespace

const char* ParamCommandErrorName(tE_ParamCommandError error) {
  for (const ErrorName& e : kErrorNames)
    if (e.error == error) return e.text;
  // A value outside the table is formatted into a per-thread buffer, so 20 gives "Unknown (20)".
  // The next such call on the same thread overwrites that buffer.
  static thread_local char buf[32];
  std::snprintf(buf, sizeof buf, "Unknown (%u)", static_cast<unsigned>(error));
  return buf;
}

ParamCommand::t_latestParamConfigs ParamCommand::t_latestParamConfigs::FromRegistry() {
  t_latestParamConfigs c;
  for (int ch = 0; ch < kParamChannelCount; ++ch) {
    const t_param_channel channel = static_cast<t_param_channel>(ch);
    c.latest[ch] = ParamDescriptorLibGetLatestSVNRevision(channel);
    std::vector<unsigned int> revs = ParamDescriptorLibGetSupportedSVNRevisions(channel);
    c.supported[ch].assign(revs.begin(), revs.end());
    // The list is sorted so that HasTable can binary-search it.
    std::sort(c.supported[ch].begin(), c.supported[ch].end());
  }
  return c;
}

bool ParamCommand::t_latestParamConfigs::HasTable(uint32_t channel, uint32_t revision) const {
  if (channel >= static_cast<uint32_t>(kParamChannelCount)) return false;
  // A family index at or past kParamChannelCount is refused before the array is indexed.
  return std::binary_search(supported[channel].begin(), supported[channel].end(), revision);
}

ParamCommand::ParamCommand(const t_latestParamConfigs& latest, Sta* station)
    : ICommand(station), m_latest(latest), m_param(static_cast<t_param>(0)), m_hasParam(false) {
  // Channel, chip and revision are taken once, here. A later change to the station's versioning is
  // not seen by this command.
  m_channel = static_cast<t_param_channel>(GetChannel());
  m_chip = GetChipInfo();
  m_revision = GetParamConfigNVMversion();
}

ParamCommand::ParamCommand(const t_latestParamConfigs& latest, const t_param& param, Sta* station)
    : ICommand(station), m_latest(latest), m_param(param), m_hasParam(true) {
  m_channel = static_cast<t_param_channel>(GetChannel());
  m_chip = GetChipInfo();
  m_revision = GetParamConfigNVMversion();
}

bool ParamCommand::Lookup(t_ParamDescriptorAttributes& out) {
  // The checks run in this order, so a command without a station reports PARAM_NO_STATION even
  // when it also has no parameter.
  if (!m_station) return Fail(PARAM_NO_STATION);
  if (!m_hasParam) return Fail(PARAM_NO_DESCRIPTOR);
  // Until its versions were read, a station counts as chip family 0 with revision 0, which would put
  // the K3 layout on any adapter; nothing is looked up for it.
  if (m_chip.chip_line == CHIP_LINE_UNKNOWN) return Fail(PARAM_VERSIONS_UNKNOWN);
  if (!isRegistryChannel(m_channel)) return Fail(PARAM_NO_FAMILY);

  t_ParamDescriptorAttributes d;
  const unsigned int own = m_revision;
  // The adapter's own revision is tried first, and its descriptor wins whenever it exists.
  if (ParamDescriptorLibGetParamAttribs(m_channel, m_param, own, d)) {
    out = d;
    return true;
  }
  // The adapter's revision has a table, and that table lacks the parameter: refused. The latest
  // table may give the same flash index to another parameter of the adapter's layout.
  if (m_latest.HasTable(static_cast<uint32_t>(m_channel), own)) return Fail(PARAM_NOT_IN_ADAPTER_TABLE);
  // A revision with no table at all is served with the layout of the family's latest revision.
  const unsigned int latest = m_latest.latest[m_channel];
  // For example, revision 120 with no table and latest 150 gives the descriptor of 150. A latest
  // of 0 means the registry named none, and that step is skipped.
  if (latest != 0 && ParamDescriptorLibGetParamAttribs(m_channel, m_param, latest, d)) {
    out = d;
    return true;
  }
  return Fail(PARAM_NO_DESCRIPTOR);
}

bool ParamCommand::GetDescriptor(t_ParamDescriptorAttributes& out) {
  t_ParamDescriptorAttributes d;
  if (!Lookup(d)) return false;
  out = d;
  // Lookup only ever sets errors, so success must clear any earlier failure here.
  m_error = PARAM_OK;
  return true;
}

bool ParamCommand::GetParamInfo(uint16_t& flashIndex, uint16_t& count) {
  t_ParamDescriptorAttributes d;
  if (!GetDescriptor(d)) return false;
  flashIndex = d.flashIndex;
  count = d.elementCount;
  return true;
}

template <class T>
bool ParamCommand::Read(std::vector<T>& values, unsigned width) {
  t_ParamDescriptorAttributes d;
  if (!Lookup(d)) return false;

  tS_APFW_GET_PARAM_Result r{};
  Exec_APFW_GET_PARAM(d.flashIndex, &r);
  bool ok = false;
  // The checks go from status to width to count. Values are appended only when all three agree,
  // one per confirmed item, each converted to T.
  if (r.status != L2_RESULT_CNF) {
    Fail(FromStatus(r.status));
  } else if (r.cnf.item_size != width) {
    Fail(PARAM_SIZE_MISMATCH);
  } else if (r.cnf.count != d.elementCount || (r.cnf.count != 0 && !r.cnf.values)) {
    Fail(PARAM_COUNT_MISMATCH);
  } else {
    values.reserve(values.size() + r.cnf.count);
    for (uint16_t i = 0; i < r.cnf.count; ++i) values.push_back(static_cast<T>(r.cnf.values[i]));
    m_error = PARAM_OK;
    ok = true;
  }
  // The confirm is freed on every path, including the failing ones.
  Free_APFW_GET_PARAM_CNF(&r.cnf);
  return ok;
}

template <class T>
bool ParamCommand::Write(const std::vector<T>& values, unsigned width) {
  t_ParamDescriptorAttributes d;
  if (!Lookup(d)) return false;
  // A write of another width would put items of the wrong size into the adapter's flash.
  if (static_cast<unsigned>(d.elementSize) != width) return Fail(PARAM_WRONG_WIDTH);
  // A descriptor with zero elements is refused here, as raw writes are, so a write of no items is
  // never sent.
  if (d.elementCount == 0) return Fail(PARAM_NO_DESCRIPTOR);
  // For example, with a count of 4 a byte vector must hold exactly 4 values, while a uint16_t
  // vector of 6 passes and only its first 4 are sent.
  if (width == 1 ? values.size() != d.elementCount : values.size() < d.elementCount)
    return Fail(PARAM_WRONG_LENGTH);

  tS_APFW_SET_PARAM_Result r{};
  SetItems(d.flashIndex, d.elementCount, values.data(), &r);
  if (r.status != L2_RESULT_CNF) return Fail(FromStatus(r.status));
  if (r.value != 0) return Fail(PARAM_REFUSED);
  // From here on m_station is non-null, since Lookup succeeded, so the production-test hook below
  // may call it.
  m_error = PARAM_OK;
  // The refresh reads the production-test value again once it was written.
  if (width == 1 && m_param == prod_test) m_station->ProdTestHasBeenChanged();
  return true;
}

// Each overload fixes the width from its element type, so the width checked against the descriptor
// and the confirm always matches T.
bool ParamCommand::get(std::vector<uint8_t>& values) { return Read(values, 1); }
bool ParamCommand::get(std::vector<uint16_t>& values) { return Read(values, 2); }
bool ParamCommand::get(std::vector<uint32_t>& values) { return Read(values, 4); }
bool ParamCommand::set(const std::vector<uint8_t>& values) { return Write(values, 1); }
bool ParamCommand::set(const std::vector<uint16_t>& values) { return Write(values, 2); }
bool ParamCommand::set(const std::vector<uint32_t>& values) { return Write(values, 4); }

bool ParamCommand::setParamRaw(uint16_t flashIndex, const std::vector<uint8_t>& bytes) {
  // No Lookup runs, so a raw write needs neither known versions nor a parameter name, only a
  // station.
  if (!m_station) return Fail(PARAM_NO_STATION);
  // The library ends the process on a write of no items; a count past one message would not fit.
  if (bytes.empty() || bytes.size() > MaxSetParamItems(1)) return Fail(PARAM_TOO_LONG);
  tS_APFW_SET_PARAM_Result r{};
  Exec_APFW_SET_U8_PARAM(flashIndex, 1, static_cast<uint16_t>(bytes.size()), bytes.data(), &r);
  if (r.status != L2_RESULT_CNF) return Fail(FromStatus(r.status));
  if (r.value != 0) return Fail(PARAM_REFUSED);
  m_error = PARAM_OK;
  return true;
}

}  // namespace engine_app
