// The adapter's QoS classification rules as one flash parameter: a block of 25-byte rule records
// (1300 bytes in one parameter form, 1000 in the other), packed, unpacked, split, read and written.
//
// Record layout (every byte no record writes is 0xFF):
//   0      0 for a used record; 0xFF a free one; 1 ends the walk when reading
//   1      low byte of the block size (0x14 for 1300, 0xE8 for 1000)
//   2      priority x 32 + 0x18 (priority in bits 5-7, bits 3-4 set)
//   3      0
//   4      rule count (at most 4)
//   5-8    rule identifiers, one byte each, 0xFF for unused places
//   9-24   the packed values of the rules, 0xFF for unused places
#pragma once

#include <cstdint>

// Which block and which parameter.
struct tS_l2driver_QoS_ParameterSel {
  uint32_t form;      // 0: the 1300-byte block; any other value: the 1000-byte block
  uint16_t param_id;  // the flash parameter that holds the block
};

constexpr unsigned kQoSMaxClassifiers = 4;
constexpr unsigned kQoSValueBytes = 16;
constexpr unsigned kQoSRecordSize = 25;
constexpr unsigned kQoSLargeBlock = 1300;  // 52 records
constexpr unsigned kQoSSmallBlock = 1000;  // 40 records
constexpr unsigned kQoSMaxRules = kQoSLargeBlock / kQoSRecordSize;
constexpr uint8_t kQoSClassifierDscp = 18;  // the one rule whose value is followed by a mask byte

// Return codes of the packers.
enum : int {
  QOS_NO_RULES = 0,       // count 0: nothing packed
  QOS_INVALID_RULES = 1,  // null rules, or rules the block cannot hold (nothing packed)
  QOS_DONE = 13,          // packed (and, for l2driver_SetQoSRules, written and confirmed)
  QOS_WRITE_FAILED = 14,  // packed but the adapter did not confirm the write
};

// The classifier rules of one QoS rule.
struct tS_QoSClassifierSet {
  uint8_t count;                      // at most 4
  uint32_t ids[kQoSMaxClassifiers];   // rule identifiers 0 to 25 (0xFF: unused place)
  uint8_t value_length;               // at most 16
  uint8_t values[kQoSValueBytes];     // the rules' values one after another
};

// One QoS rule in memory.
struct st_QoSRuleNoDiag {
  uint32_t priority;  // channel-access priority, 0 to 7
  tS_QoSClassifierSet classifier;
};

// One classifier rule split out of a set.
struct tS_QoSClassifierEntry {
  uint32_t id;
  uint8_t size;                         // value size of the identifier (0 for one above 25)
  uint8_t value[kQoSValueBytes + 1];    // zero-filled; the DSCP rule also gets its mask byte
};

// 1300 or 1000.
unsigned l2driver_QoSBlockSize(const tS_l2driver_QoS_ParameterSel& selector);
unsigned l2driver_QoSBlockRecords(const tS_l2driver_QoS_ParameterSel& selector);

// Packs the rules into block_out (which holds the selected block size): QOS_NO_RULES for count 0,
// QOS_INVALID_RULES (block untouched) for null rules or rules the block cannot hold: more rules than
// records, a rule count above 4, a value length above 16, a priority above 7 or a used identifier
// above 25. Otherwise the block is filled with 0xFF, one record per rule from the first, and QOS_DONE.
int l2driver_WriteDataNVRAM(const tS_l2driver_QoS_ParameterSel& selector, uint32_t count,
                            const st_QoSRuleNoDiag* rules, uint8_t* block_out);

// Unpacks a block of the selected size into at most `capacity` rules. Free records (0xFF) are
// skipped; a record starting with 1, a record whose byte 2 lacks bits 3 and 4, a rule count above 4,
// or more rules than `capacity` give false. True with the number of rules otherwise.
bool l2driver_ReadDataNVRAM(const tS_l2driver_QoS_ParameterSel& selector, const uint8_t* block,
                            uint32_t* count_out, st_QoSRuleNoDiag* rules_out, uint32_t capacity);

// Splits a set's packed values into one entry per identifier (entries_out holds four). Places whose
// identifier is 0xFF are skipped (their entry stays untouched); an identifier above 25 gets size 0.
// Values are never read beyond the 16 packed bytes.
void l2driver_ExtractClassifRule(const tS_QoSClassifierSet& classifier_set, tS_QoSClassifierEntry* entries_out);

// Packs the rules and writes the block as the selected parameter (items of one byte). Returns the
// packer's QOS_NO_RULES or QOS_INVALID_RULES as is (nothing sent), QOS_DONE when the adapter
// confirmed with value 0, QOS_WRITE_FAILED otherwise.
int l2driver_SetQoSRules(const tS_l2driver_QoS_ParameterSel& selector, uint32_t count, const st_QoSRuleNoDiag* rules);

// Writes a block of 0xFF; true when the adapter confirmed with value 0.
bool l2driver_ClearQoSRules(const tS_l2driver_QoS_ParameterSel& selector);

// Reads the parameter and unpacks it: false for null outputs, no confirm, an item count other than
// the block size, or a block that does not unpack.
bool l2driver_GetQoSRules(const tS_l2driver_QoS_ParameterSel& selector, uint32_t* count_out,
                          st_QoSRuleNoDiag* rules_out, uint32_t capacity);
