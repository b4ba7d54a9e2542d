// APFW_UPGRADE (0xA050/0xA051): writes a file into the adapter's flash. A start request names the
// flash target, then the file follows in numbered blocks of 512 bytes; a shorter block ends it.
//
// Unlike every other message of this protocol, the 16-bit fields of this request and its confirm are
// big-endian on the wire.
#pragma once

#include <cstdint>

#include "n3/l2_message.h"

// Operations of the request.
constexpr uint32_t APFW_UPGRADE_OP_START = 2;  // data: the flash target's name
constexpr uint32_t APFW_UPGRADE_OP_DATA = 4;   // data: one block of the file

constexpr uint16_t kAPFW_UPGRADE_BlockSize = 512;
constexpr uint16_t kAPFW_UPGRADE_MaxData = 514;

// The request as the callers fill it (524 bytes, zero-filled before use).
struct tS_APFW_UPGRADE_REQ {
  uint8_t byte0;       // always 0
  uint16_t length;     // bytes of data, at most kAPFW_UPGRADE_MaxData
  uint32_t operation;  // APFW_UPGRADE_OP_*; only its low 16 bits go on the wire
  uint16_t block;      // block number, sent with data blocks only
  uint8_t data[kAPFW_UPGRADE_MaxData];
};
static_assert(sizeof(tS_APFW_UPGRADE_REQ) == 524, "upgrade request record is 524 bytes");

// Result codes of the confirm.
constexpr uint32_t kAPFW_UPGRADE_Success = 3;  // the adapter took the request
constexpr uint32_t kAPFW_UPGRADE_Failure = 5;  // any confirm with a text, and a confirm of bad format

// The text stored when the answer has the wrong type or is too short for its fields.
extern const char kAPFW_UPGRADE_WrongFormatText[];  // "wrong format packet received from PLC device"

struct tS_APFW_UPGRADE_CNF {
  uint8_t byte0;   // confirm byte 0
  uint32_t code;   // result code (kAPFW_UPGRADE_Success, or the adapter's error); 5 when a text came
  uint16_t value;  // confirm bytes 5-6
  char* text;      // NUL-terminated copy of the confirm's text, or null
};

struct tS_APFW_UPGRADE_Result {
  uint32_t status;  // L2_RESULT_*
  tS_APL2C_ERROR_CNF error_cnf;
  tS_APFW_UPGRADE_CNF cnf;
};

// Request body: byte 0, data length (16, BE), operation (16, BE), block number (16, BE) with data
// blocks only, then the data. A length above kAPFW_UPGRADE_MaxData is the caller's fault (assertion).
TTxPacket Build_APFW_UPGRADE_REQ(const tS_APFW_UPGRADE_REQ& request);

// Confirm: byte 0; text length (16, BE) at 1; result code (16, BE) at 3; a 16-bit BE value at 5; the
// text at 7. No answer gives status 0 and an error confirm status 2. Otherwise status 1: a confirm of
// type 0xA051 longer than 6 bytes gives its fields, with code 5 and a copy of the text when the text
// length is not 0; a text length that runs past the end of the confirm, a confirm of 6 bytes or fewer
// and an answer of another type give code 5 and kAPFW_UPGRADE_WrongFormatText.
void Parse_APFW_UPGRADE_CNF(bool answered, const TRxPacket& rx, tS_APFW_UPGRADE_Result* result);

void Exec_APFW_UPGRADE(const tS_APFW_UPGRADE_REQ& request, tS_APFW_UPGRADE_Result* result);

// Frees the text and clears the pointer.
void Free_APFW_UPGRADE_CNF(tS_APFW_UPGRADE_CNF* cnf);
