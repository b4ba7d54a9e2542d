// Device management commands.
#include "core/transactions/DeviceManagementCommands.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/Sta.h"
#include "core/transactions/CommandWaits.h"
#include "main.h"
#include "n3/apcm_authorize.h"
#include "n3/apcm_set_key.h"
#include "n3/apcm_uke_cmd.h"
#include "n3/apfw_factory_reset.h"
#include "n3/apfw_hdr_cfg_param.h"
#include "n3/apfw_set_event.h"

namespace engine_app {

namespace {

// The status byte and semaphore that the authorisation shares with its indication callback, which
// the library calls on its queue thread with a plain function pointer.
struct AuthorizeIndication {
  // Guards count and status, which the library's queue thread writes and exec reads.
  std::mutex lock;
  std::condition_variable signalled;
  // Counts indications not yet taken by exec; exec zeroes it before subscribing and takes one
  // after a successful wait.
  unsigned count = 0;  // the semaphore
  uint8_t status = 1;
};

// One instance for the whole program, built on first use and shared by every AuthorizeCommand.
AuthorizeIndication& Indication() {
  static AuthorizeIndication s;
  return s;
}

void OnAuthorizeIndication(const uint8_t* data, uint16_t length) {
  // An empty indication neither changes the status nor wakes the waiter.
  if (!data || length == 0) return;
  AuthorizeIndication& ind = Indication();
  {
    std::lock_guard<std::mutex> g(ind.lock);
    // The status is overwritten, so after several indications the waiter sees the latest one.
    ind.status = data[0];
    ++ind.count;
  }
  ind.signalled.notify_all();
}

// Both K7 chip lines are treated alike for header offsets and the backup mark.
bool IsChipLineK7(uint32_t line) { return line == CHIP_LINE_K7 || line == CHIP_LINE_K7_1216; }

}  // namespace

// Authorisation ------------------------------------------------------------------------------------

AuthorizeCommand::AuthorizeCommand(Sta* station) : ICommand(station) {
  AuthorizeIndication& ind = Indication();
  std::lock_guard<std::mutex> g(ind.lock);
  // Only the status is reset here; exec zeroes the counter just before it subscribes.
  ind.status = 1;
}

tE_AUTHORIZE_CNF AuthorizeCommand::exec(const std::string& devicePassword, SecurityLevel level) {
  if (!m_station) return AUTHORIZE_CNF_FAILED;
  tS_APCM_AUTHORIZE_BASE_REQ base{};
  // A password of fewer than 16 or more than 64 characters has no key: nothing is sent.
  if (!l2driver_GenerateDAK(devicePassword.c_str(), base.key)) return AUTHORIZE_CNF_FAILED;
  AuthorizeIndication& ind = Indication();
  {
    std::lock_guard<std::mutex> g(ind.lock);
    // Zeroed before subscribing so an indication left from an earlier run cannot end this wait at
    // once, while one arriving after the request but before the wait still counts.
    ind.count = 0;
  }
  Suscribe_APCM_AUTHORIZE_IND(OnAuthorizeIndication);
  tS_APCM_AUTHORIZE_Result r{};
  Exec_APCM_AUTHORIZE_USING_CURRENT_AUTH_INFO(base, level, &r);  // the MAC stays six zero bytes
  tE_AUTHORIZE_CNF result = AUTHORIZE_CNF_FAILED;
  // Any status other than a confirm leaves the result AUTHORIZE_CNF_FAILED.
  if (r.status == L2_RESULT_CNF) {
    result = static_cast<tE_AUTHORIZE_CNF>(r.value);
    // Only AUTHORIZE_CNF_STARTED waits for an indication; every other confirm value is returned as
    // it is.
    if (r.value == AUTHORIZE_CNF_STARTED) {
      const auto deadline =
          std::chrono::steady_clock::now() + std::chrono::milliseconds(CommandWaits::authorize_indication_ms.load());
      // The predicate also covers an indication that came before this lock was taken, and spurious
      // wake-ups.
      std::unique_lock<std::mutex> lk(ind.lock);
      // When the deadline passes without an indication, the result stays AUTHORIZE_CNF_STARTED.
      if (ind.signalled.wait_until(lk, deadline, [&] { return ind.count > 0; })) {
        --ind.count;
        result = static_cast<tE_AUTHORIZE_CNF>(ind.status);
      }
    }
  }
  // Reached on every path that subscribed, whatever the result.
  Unsubscribe_APCM_AUTHORIZE_IND(OnAuthorizeIndication);
  return result;
}

// Network password -------------------------------------------------------------------------------

bool ChangeNetworkCommand::exec(const std::string& networkPassword, SecurityLevel level) {
  // An empty password is refused before any key is generated.
  if (!m_station || networkPassword.empty()) return false;
  tS_APCM_SET_KEY_USE_DEFAULT_NID_REQ request{};
  if (!l2driver_GenerateNMK(networkPassword.c_str(), request.nmk)) return false;
  request.security_level = level;
  tS_APCM_SET_KEY_Result r{};
  Exec_APCM_SET_KEY_USE_DEFAULT_NID(request, &r);
  // The adapter may leave the network at once and never answer: that counts as taken.
  if (r.status == L2_RESULT_NO_ANSWER) return true;
  // A confirm succeeds only with value 0 or 2; any other value or status gives false.
  return r.status == L2_RESULT_CNF && (r.value == 0 || r.value == 2);
}

// Passwords in flash -------------------------------------------------------------------------------

template <class T>
bool PasswordsCommand::Write(t_param param, const std::vector<T>& values) {
  // A fresh ParamCommand for each parameter; m_latest is a reference, so the caller's table must
  // outlive this command.
  ParamCommand command(m_latest, param, m_station);
  return command.set(values);
}

bool PasswordsCommand::ChangeFactoryDefaultDPW(const uint8_t* dak) {
  if (!m_station || !dak) return false;
  static const t_param kDak[4] = {plconfig_manufacturer_dak_1, plconfig_manufacturer_dak_2,
                                  plconfig_manufacturer_dak_3, plconfig_manufacturer_dak_4};
  for (int i = 0; i < 4; ++i) {
    const uint8_t* b = dak + 4 * i;
    // Big-endian packing: bytes 01 02 03 04 give the word 0x01020304.
    const uint32_t word = (static_cast<uint32_t>(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
    // A failure leaves the earlier words already written.
    if (!Write(kDak[i], std::vector<uint32_t>{word})) return false;
  }
  return true;
}

bool PasswordsCommand::ChangeFactoryDefaultNPW(const uint8_t* nmk, SecurityLevel level) {
  if (!m_station || !nmk) return false;
  // nmk must point at 16 readable bytes; only null is checked.
  if (!Write(plconfig_manufacturer_nmk, std::vector<uint8_t>(nmk, nmk + 16))) return false;
  uint8_t nid[NID::kSize];
  // The NID is derived from the same NMK and the level and written only after the NMK write
  // succeeded.
  l2driver_GenerateNID(nmk, level, nid);
  return Write(plconfig_manufacturer_nid, std::vector<uint8_t>(nid, nid + NID::kSize));
}

bool PasswordsCommand::ChangeCurrentNPW(const uint8_t* nmk, SecurityLevel level, NID& nidOut) {
  if (!m_station || !nmk) return false;
  if (!Write(plconfig_user_nmk, std::vector<uint8_t>(nmk, nmk + 16))) return false;
  uint8_t nid[NID::kSize];
  l2driver_GenerateNID(nmk, level, nid);
  // nidOut is set before the NID write, so it holds the derived NID even when that write fails.
  nidOut = NID(nid);
  return Write(plconfig_user_nid, std::vector<uint8_t>(nid, nid + NID::kSize));
}

// MAC address in the flash header --------------------------------------------------------------------

MACAddressCommand::MACAddressCommand(Sta* station) : ICommand(station), m_chipLine(GetChipInfo().chip_line) {}

// The slave flag wins over the chip line: a K7 chip with tr069Slave reads from 56, not 8.
uint32_t MACAddressCommand::ReadOffset(uint32_t chipLine, bool tr069Slave) {
  if (tr069Slave) return 56;
  if (IsChipLineK7(chipLine)) return 8;
  if (chipLine == CHIP_LINE_OLDER_0) return 16;
  return 20;
}

// The same offsets as the non-slave reads; the slave address is written by set_hvtk4 at 56.
uint32_t MACAddressCommand::WriteOffset(uint32_t chipLine) {
  if (chipLine == CHIP_LINE_OLDER_0) return 16;
  if (IsChipLineK7(chipLine)) return 8;
  return 20;
}

bool MACAddressCommand::OneStep(uint32_t chipLine, uint32_t fwVersion) {
  // Only the low 20 bits are compared: 0x00107C8A masks to 0x07C8A, which is 31882, so one write
  // is used.
  return (fwVersion & 0xFFFFF) > 31881 || IsChipLineK7(chipLine);
}

bool MACAddressCommand::get(uint8_t (&mac)[6], bool tr069Slave) {
  if (!m_station) return false;
  const uint32_t base = ReadOffset(m_chipLine, tr069Slave);
  uint8_t read[6];
  for (uint32_t i = 0; i < 6; ++i) {
    tS_APFW_HDR_CFG_PARAM_GET_Result r{};
    // One byte per request at base+i; only the low byte of the value is kept.
    Exec_APFW_HDR_CFG_PARAM_GET(base + i, 1, &r);
    // A failed read returns before mac is touched.
    if (r.status != L2_RESULT_CNF) return false;
    read[i] = static_cast<uint8_t>(r.value);
  }
  std::memcpy(mac, read, sizeof read);
  return true;
}

bool MACAddressCommand::Write(uint32_t base, const uint8_t (&mac)[6]) {
  if (!m_station) return false;
  // A multicast address (bit 0 of the first byte) can never be a station's own; neither can zero.
  static const uint8_t kZero[6] = {0, 0, 0, 0, 0, 0};
  // For example 01:00:5e:00:00:01 (bit 0 set) and 00:00:00:00:00:00 are both refused with no
  // request sent.
  if ((mac[0] & 0x01) || std::memcmp(mac, kZero, 6) == 0) return false;
  // In one step all six bytes go in a single request with has_bytes set.
  if (OneStep(m_chipLine, GetFWVersion())) {
    tS_APFW_HDR_CFG_PARAM_SET_REQ request{};
    request.offset = base;
    request.length = 6;
    request.has_bytes = 1;
    std::memcpy(request.bytes, mac, 6);
    tS_APFW_HDR_CFG_PARAM_SET_Result r{};
    Exec_APFW_HDR_CFG_PARAM_SET(request, &r);
    return r.status == L2_RESULT_CNF;
  }
  // Otherwise six one-byte writes; a failure part-way leaves the first bytes already changed.
  for (uint32_t i = 0; i < 6; ++i) {
    tS_APFW_HDR_CFG_PARAM_SET_REQ request{};
    request.offset = base + i;
    request.length = 1;
    request.value = mac[i];
    tS_APFW_HDR_CFG_PARAM_SET_Result r{};
    Exec_APFW_HDR_CFG_PARAM_SET(request, &r);
    if (r.status != L2_RESULT_CNF) return false;
  }
  return true;
}

bool MACAddressCommand::set(const uint8_t (&mac)[6]) { return Write(WriteOffset(m_chipLine), mac); }

// Writes at offset 56 on every chip line, where get reads when tr069Slave is true.
bool MACAddressCommand::set_hvtk4(const uint8_t (&mac)[6]) { return Write(56, mac); }

// Backup firmware mark --------------------------------------------------------------------------------

uint32_t BackupFWCommand::MarkOffset(uint32_t chipLine) { return chipLine == CHIP_LINE_OLDER_0 ? 36 : 40; }

// On the K7 lines both mark methods return false without traffic.
bool BackupFWCommand::Supported() const { return m_station && !IsChipLineK7(GetChipInfo().chip_line); }

bool BackupFWCommand::setIsPresent() {
  if (!Supported()) return false;
  tS_APFW_HDR_CFG_PARAM_SET_REQ request{};
  request.offset = MarkOffset(GetChipInfo().chip_line);
  request.length = 4;
  // A four-byte write of kPresentMark at offset 36 or 40.
  request.value = kPresentMark;
  tS_APFW_HDR_CFG_PARAM_SET_Result r{};
  Exec_APFW_HDR_CFG_PARAM_SET(request, &r);
  return r.status == L2_RESULT_CNF;
}

bool BackupFWCommand::isPresent(bool& present) {
  // Cleared first, so present is false on every failing path.
  present = false;
  if (!Supported()) return false;
  tS_APFW_HDR_CFG_PARAM_GET_Result r{};
  Exec_APFW_HDR_CFG_PARAM_GET(MarkOffset(GetChipInfo().chip_line), 4, &r);
  if (r.status != L2_RESULT_CNF) return false;
  // An erased mark (0xFFFFFFFF, 0xFFFFFF00) or anything else but the mark means absent.
  present = r.value == kPresentMark;
  // True means the read worked; present tells whether the mark was found.
  return true;
}

// Factory reset, simple connect, IP event -------------------------------------------------------------

bool FactoryResetCommand::exec() {
  if (!m_station) return false;
  tS_APFW_FACTORY_RESET_Result r{};
  Exec_APFW_FACTORY_RESET(1, &r);
  // Any other status counts as done.
  return r.status != L2_RESULT_NO_ANSWER && r.status != L2_RESULT_ERROR_CNF;
}

bool UKECommand::exec(tE_UKECmdAction action, tE_uke_cmd_status& status) {
  if (!m_station) return false;
  tS_APCM_UKE_CMD_Result r{};
  Exec_APCM_UKE_CMD(action, &r);
  if (r.status != L2_RESULT_CNF) return false;
  // status is set for any confirm, even a failing value, and left unchanged when no confirm came.
  status = r.value;
  return r.value == 0 || r.value == 3;
}

bool ApfwSetEventCommand::ParseIPv4(const std::string& text, uint8_t (&bytes)[4]) {
  // Four parts of one to three decimal digits, each 0 to 255, separated by single dots.
  uint8_t out[4] = {0, 0, 0, 0};
  size_t part = 0, digits = 0;
  unsigned value = 0;
  // The loop runs one step past the end and reads a virtual '.', so the last part is closed like
  // the others.
  for (size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : '.';
    if (c == '.') {
      // Empty parts ('1..2.3', a leading or trailing dot) and a fifth part are refused.
      if (digits == 0 || part >= 4) return false;
      out[part++] = static_cast<uint8_t>(value);
      digits = 0;
      value = 0;
    } else if (c >= '0' && c <= '9') {
      // Leading zeros count as digits: '001' gives 1, '0001' is refused.
      if (++digits > 3) return false;
      value = value * 10 + static_cast<unsigned>(c - '0');
      // Checked after each digit: '256' fails at its third digit.
      if (value > 255) return false;
    } else {
      return false;
    }
  }
  // '1.2.3' ends with three parts and is refused; bytes is untouched on any failure.
  if (part != 4) return false;
  std::memcpy(bytes, out, sizeof out);
  return true;
}

bool ApfwSetEventCommand::setIP(const std::string& ipv4Text) {
  if (!m_station) return false;
  uint8_t address[4];
  if (!ParseIPv4(ipv4Text, address)) return false;
  tS_APFW_SET_EVENT_REQ request{};
  request.event = 1;
  request.length = 4;
  std::memcpy(request.data, address, 4);
  tS_APFW_SET_EVENT_Result r{};
  Exec_APFW_SET_EVENT(request, &r);
  return r.status == L2_RESULT_CNF;
}

}  // namespace engine_app
