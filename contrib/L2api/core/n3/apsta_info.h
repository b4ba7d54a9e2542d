// APSTA_INFO (0xA04C/0xA04D): the station's versioning information.
#pragma once

#include <cstdint>

#include "n3/l2_message.h"

// One identifier/value pair of the confirm's list.
struct tS_APSTA_INFO_Entry {
  tS_APSTA_INFO_Entry* next;
  uint8_t id;
  uint32_t value;
};

// Confirm layout (little-endian): six 32-bit words; a count n and n pairs {id (8), value (32)}; a
// 32-bit word; a text length m and m text bytes; optionally two 32-bit words and then a third;
// optionally two bytes.
struct tS_APSTA_INFO_CNF {
  uint32_t word[6];  // word 0 chip identification, word 2 firmware version, word 5 parameter NVM version
  uint8_t count;
  tS_APSTA_INFO_Entry* list;
  uint32_t word6;  // the word after the list
  uint8_t text_length;
  // The build text: exactly the received bytes, no terminator of its own; the buffer holds at least
  // four bytes (cleared) and one zero byte after the text. Null when text_length is 0.
  uint8_t* text;
  uint32_t opt_word0;  // optional words, 0 when absent
  uint32_t opt_word1;  // the firmware kind word
  uint32_t opt_word2;
  uint8_t opt_byte0;  // optional bytes, 0 when absent
  uint8_t opt_byte1;
};

struct tS_APSTA_INFO_Result {
  uint32_t status;  // L2_RESULT_*
  tS_APL2C_ERROR_CNF error_cnf;
  tS_APSTA_INFO_CNF cnf;
};

// Empty request body.
TTxPacket Build_APSTA_INFO_REQ();

// The confirm must be longer than 25 bytes and hold every pair and the whole text it announces.
void Parse_APSTA_INFO_CNF(bool answered, const TRxPacket& rx, uint8_t mmv, tS_APSTA_INFO_Result* result);

void Exec_APSTA_INFO(tS_APSTA_INFO_Result* result);

// Frees the list and the text, and sets their counts to 0.
void Free_APSTA_INFO_CNF(tS_APSTA_INFO_CNF* cnf);
