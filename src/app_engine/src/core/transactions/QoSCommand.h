// QoSCommand: converts a list of QoS rules to the adapter's QoS rule block (the NVRAM block of
// 25-byte records kept in one byte parameter) and back. It touches no device: the caller reads or
// writes the block as an ordinary byte parameter.
#pragma once

#include <cstdint>
#include <vector>

#include "ParamDescriptorAttributes.h"
#include "core/transactions/QoSRule.h"
#include "l2driver_qos.h"

namespace engine_app {

// Which flash parameter holds a rule list.
struct tS_QoSConnectionDataParamInfo {
  bool split = false;                               // the list is spread over two parameters
  t_param first = connectionmgr_connection_data;    // the parameter the block is looked up by
  t_param second = connectionmgr_connection_data;   // the second half when split
  t_param_channel channel = PARAM_CHANNEL_NONE;     // parameter family
  uint32_t svnRevision = 0;                         // parameter-configuration revision
};

class QoSCommand {
 public:
  // Results of SerializeQoS.
  static constexpr int kRefused = QOS_INVALID_RULES;  // the block cannot hold the rules (nothing built)
  static constexpr int kDone = QOS_DONE;              // 13: the block was built
  static constexpr int kNoDescriptor = 14;            // the parameter has no descriptor
  static constexpr int kNoRules = 16;                 // no rules: the block is all 0xFF

  // Block form 1 (1000 bytes, 40 records) for family 2 above revision 7996, else form 0 (1300 bytes,
  // 52 records); the flash index of the first parameter's descriptor. False without a descriptor.
  static bool GetParameterSel(const tS_QoSConnectionDataParamInfo& info, tS_l2driver_QoS_ParameterSel& sel);
  // 1000 for form 1, 1300 otherwise.
  static unsigned GetParameterSize(const tS_l2driver_QoS_ParameterSel& sel);
  // Rules the block of that form holds: 40 or 52.
  static unsigned GetMaxRules(const tS_l2driver_QoS_ParameterSel& sel);

  // Without a descriptor kNoDescriptor, `block` untouched. Otherwise empties `block`, then builds it:
  // kDone, kNoRules (a block of 0xFF), or kRefused (block left empty) for more rules than the block
  // holds or a priority above 7.
  int SerializeQoS(const tS_QoSConnectionDataParamInfo& info, std::vector<TQoSRule>& rules,
                   std::vector<uint8_t>& block);
  // Appends one rule per used record, in block order; false, nothing appended, without a descriptor,
  // for a block that is not exactly the form's size, or for a record that does not decode (an unused
  // place among the rule count, an unknown identifier, values longer than the record holds).
  bool DeserializeQoS(const std::vector<uint8_t>& block, const tS_QoSConnectionDataParamInfo& info,
                      std::vector<TQoSRule>& rules);
};

}  // namespace engine_app
