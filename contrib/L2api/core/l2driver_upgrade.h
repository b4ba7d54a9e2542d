// The upgrade driver: writes files into an adapter's flash over the APFW_UPGRADE exchange: one file to
// one flash target, an old-firmware parameter file, every file of a TVK package, a flash invalidation,
// and an upgrade test that sends one file only partly.
//
// Each function runs its exchanges one after another on the calling thread; the caller serialises it
// with every other transaction of the library.
#pragma once

#include <cstdint>

#include "n3/apfw_upgrade.h"

// Kinds of file, each written to its own flash target.
enum tE_UpgradeType : uint32_t {
  UPGRADE_TYPE_BINIMAGE = 0,          // "binimage" (firmware image)
  UPGRADE_TYPE_PARAMCONFIG = 1,       // "paramconfig00"
  UPGRADE_TYPE_HEADERINFO = 2,        // "headerinfo00"
  UPGRADE_TYPE_MICROCODE = 3,         // "microcode"
  UPGRADE_TYPE_RALINKCFG = 4,         // "ralinkcfg"
  UPGRADE_TYPE_RALINKBIN = 5,         // "ralinkbin"
  UPGRADE_TYPE_SMALLBINIMAGE = 6,     // "smallbinimage"
  UPGRADE_TYPE_TR069_BINIMAGE = 7,    // "tr069_binimage"
  UPGRADE_TYPE_TR069_CFGIMAGE = 8,    // "tr069_cfgimage"
  UPGRADE_TYPE_TR069_SSLCFG = 9,      // "tr069_sslcfg"
  UPGRADE_TYPE_TR069B_CFGIMAGE = 10,  // "tr069b_cfgimage"
  UPGRADE_TYPE_TR069_SSLCPECERT = 11, // "tr069_sslcpecert"
  UPGRADE_TYPE_RAW = 12,              // "raw"
  UPGRADE_TYPE_NULLBINIMAGE = 13,     // "nullbinimage"
};
constexpr uint32_t kUpgradeTypeMax = UPGRADE_TYPE_NULLBINIMAGE;

// The flash target named in the start request; null above kUpgradeTypeMax.
const char* UpgradeTargetName(uint32_t type);

// Error codes of an upgrade. Any other value is the adapter's own result code.
constexpr int32_t UPGRADE_ERR_FILE = 1;        // "File not found": every problem with the file
constexpr int32_t UPGRADE_ERR_LINK_DOWN = -1;  // "Link is down": no answer
constexpr int32_t UPGRADE_ERR_ERROR_CNF = -2;  // "APL2C_ERROR.CNF arrived"
constexpr int32_t UPGRADE_ERR_UNDEF = -3;      // "UNDEF ERROR arrived": an unexpected answer
// "Cannot open tvk file" / "Cannot read tvk file" / "No upgrade file in tvk file <name>" (a package
// with no member this driver recognises)
constexpr int32_t UPGRADE_ERR_TVK = -4;
// "Request not sent": the library refused the request before it left; the adapter never saw it
constexpr int32_t UPGRADE_ERR_NOT_SENT = -5;

constexpr size_t kUpgradeErrorTextSize = 80;

// The first failure of an upgrade: its code and text (the adapter's text when it sent one of 79
// characters or fewer). Code 3 (success) is never stored.
struct tS_UpgradeErrorInfo {
  int32_t code;
  char text[kUpgradeErrorTextSize];
};

// Upgrades with more blocks than 16-bit block numbers can count are refused as a file problem.
constexpr uint32_t kUpgradeMaxBlocks = 0xFFFF;

// Runs one request and judges its confirm: status 1 with code 3 is success (true); any other outcome
// stores its code and text in error_info and returns false.
bool Handle_response(const tS_APFW_UPGRADE_REQ& request, tS_UpgradeErrorInfo* error_info,
                     uint16_t block_number);

// The start request (operation 2) with the target's name as data.
bool FwUpgradeStart(const char* target_name, tS_UpgradeErrorInfo* error_info);

// One block (operation 4) of at most 512 bytes.
bool FwSendBlockOfData(const uint8_t* data, uint16_t block_number, uint16_t length,
                       tS_UpgradeErrorInfo* error_info);

// Sends the file at path to the target of type. With percent 1 to 100 that share of the whole
// 512-byte blocks is sent, then a final shorter block (the remaining bytes, or an empty block); with
// percent 0 the whole blocks are sent and the upgrade ends with false, as an unfinished file.
bool l2driver_upgrade_internal(const char* path, uint32_t type, tS_UpgradeErrorInfo* error_info, int percent);

// One whole file to one target.
bool l2driver_upgrade(const char* path, uint32_t type, tS_UpgradeErrorInfo* error_info);

// The parameter file for adapters with old firmware: target "paramconfig00", and no closing empty block
// when the file is a whole number of blocks.
bool l2driver_upgrade_paramconfig_oldFWversions(const char* path, tS_UpgradeErrorInfo* error_info);

// Every recognised file of a TVK package, the firmware image last. The package is extracted into a
// private temporary folder that is removed afterwards.
bool l2driver_upgrade_tvk(const char* path, tS_UpgradeErrorInfo* error_info);

// Invalidates the adapter's flash image (the second form for Vyra-family adapters).
bool l2driver_upgrade_send_bad_pkt();
bool l2driver_upgrade_send_bad_pkt_vyra();

// An upgrade test: the flash is invalidated, then the package is sent with the member of the given
// type sent only to the given percent.
bool l2driver_upgrade_test_tvk(const char* path, uint32_t type, int percent, tS_UpgradeErrorInfo* error_info);
bool l2driver_upgrade_test_tvk_vyra(const char* path, uint32_t type, int percent,
                                    tS_UpgradeErrorInfo* error_info);

// The upgrade type of a package member from its name, or -1 when the member is not to be sent.
int getFileTypeFromFilename(const char* name);

// The image-header patterns that the flash invalidation writes at the start of block 1.
extern const uint8_t kInvalidImageHeader[16];
extern const uint8_t kInvalidImageHeaderVyra[32];
