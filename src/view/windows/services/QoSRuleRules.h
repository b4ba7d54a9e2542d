// Rules of the QoS rule windows that need no display: a rule shown as a grid row and grid rows read
// back into rules, the checks a rule list passes before it is packed, which parameters hold the rule
// blocks of an image, and the rule the Add dialog composes from what the user chose and typed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ParamDescriptorAttributes.h"
#include "core/transactions/QoSCommand.h"
#include "qos_utils.h"

class CustomParamContainer;

namespace qos_rules {

// Packs and unpacks rule blocks (the engine's station handler does it; tests may hand in their own).
struct QoSBlockCodec {
  // 13 built, 14 no descriptor, 16 no rules (block all 0xFF), other values refused.
  std::function<int(const engine_app::tS_QoSConnectionDataParamInfo&, std::vector<engine_app::TQoSRule>&,
                    std::vector<uint8_t>&)>
      serialize;
  // 1 decoded.
  std::function<int(const std::vector<uint8_t>&, const engine_app::tS_QoSConnectionDataParamInfo&,
                    std::vector<engine_app::TQoSRule>&)>
      deserialize;
  // Through the running engine's station handler (engine_app::Engine::Current()); without an engine
  // nothing packs or unpacks.
  static QoSBlockCodec FromCurrentEngine();
};

// One grid row: the CAP, Type and Value texts, and whether the value may be typed.
struct QoSGridRow {
  std::string cap;
  std::string type;
  std::string value;
  bool valueReadOnly = false;
  // The same texts.
  bool operator==(const QoSGridRow& other) const {
    return cap == other.cap && type == other.type && value == other.value;
  }
};

// The row that shows a rule. A rule of no or several classifiers shows its CAP alone.
QoSGridRow RuleToRow(const engine_app::TQoSRule& rule);
// The protocol text of a stored IPv4 protocol number.
std::string ProtocolText(uint32_t number);

// Rows back into rules, in row order; on the first row that does not read, false with the message
// to show (the rules before it stay in `rules`). A number beyond its field is refused ("Cannot parse
// entered value"), unless the row's type and value are those of a row in `stored` (the rows as the
// image holds them): a value the user did not type is read as it is stored.
bool RowsToRules(const std::vector<QoSGridRow>& rows, std::vector<engine_app::TQoSRule>& rules, std::string& message,
                 const std::vector<QoSGridRow>& stored = {});
// The CAP of a CAP text: "0", "1", "2" as they read, anything else 3.
engine_app::TQoSRule::CAP CapOfText(const std::string& text);

// Uniqueness of the special types, then the per-level quotas; false with the message to show.
bool CheckRules(const qos_utils::qos_rule_levels_t& quotas, std::vector<engine_app::TQoSRule>& rules,
                std::string& message);

// Rules a block of that selection holds: 40 in a 1000-byte block (family 2 above revision 7996),
// else 52.
unsigned RulesInBlock(const engine_app::tS_QoSConnectionDataParamInfo& info);

// Where the rule blocks of an image are.
class QoSBlockParams {
 public:
  enum { LEVEL_USER = 0, LEVEL_MANUFACTURER = 1 };
  // 1 manufacturer block in 247; 2 manufacturer block split over 327 and 312; 0 none.
  static int ManufacturerSupport(t_param_channel channel, uint32_t revision);
  // The parameter selection of the level; false for a family other than 0 and 2.
  static bool Selection(CustomParamContainer* container, int level, engine_app::tS_QoSConnectionDataParamInfo& info);
  // The user and manufacturer blocks as the image holds them; false for a family other than 0 and 2.
  static bool ReadBlocks(CustomParamContainer* container, std::vector<uint8_t>& user, std::vector<uint8_t>& manufacturer);
  // Writes a packed block for the level. A split block is written only when its size is the two
  // parameters' sizes together.
  static void WriteBlock(CustomParamContainer* container, int level, const std::vector<uint8_t>& block);
};

// The Add QoS rule dialog's choices.
class QoSAddRuleRules {
 public:
  // How a refusal is shown.
  enum Box {
    BOX_NONE,
    BOX_FAILED,        // the status bar's failure box: empty caption, warning icon
    BOX_WARNING,       // caption "Warning", OK, centred, no parent
    BOX_WARNING_OVER,  // caption "Warning", warning icon, over the dialog
  };
  struct Outcome {
    bool created = false;
    engine_app::TQoSRule rule;
    std::string message;
    Box box = BOX_NONE;
  };
  // What the value controls show for a type.
  struct ValueControls {
    bool textEnabled = true;
    bool listEnabled = false;
    std::vector<std::string> listItems;
    int listSelection = -1;
  };

  static constexpr int IPv4_PROT_SELECT_MANUALLY = 4;

  // The type list: every name in id order; for K7 without the IPv4 and IPv6 multicast and the
  // unicast address.
  static std::vector<std::string> TypeNames(bool isK7);
  static ValueControls ControlsFor(qos_utils::ClassifRuleId id);
  // The rule of "OK": CAP index, type name, typed text, value-list selection (-1 none). A number
  // beyond its field is refused with "Must enter a correct value".
  static Outcome Compose(int cap, const std::string& typeName, const std::string& text, int listSelection);
};

// The forced constant QoS rule (parameter 138): low byte the MII interface 0 to 2, or 0x0F when the
// rule is disabled; high byte its priority 0 to 3.
struct ForcedRuleView {
  int mii = 3;             // radio item: 0 to 2 "MII 0" to "MII 2", 3 "Disabled"
  int priority = -1;       // radio item to select; -1 leaves the box as it is
  bool priorityEnabled = false;
};
ForcedRuleView ShowForcedRule(uint16_t value);
// The value saved: 0x000F for "Disabled" (whatever priority shows), else interface + 256 x priority.
uint16_t ForcedRuleValue(int mii, int priority);

// The matching order (parameter 97): byte i is the rule level matched in position i + 1. The five
// list selections of five bytes (-1: a byte above 4 selects nothing); none for another length.
bool ShowMatchingOrder(const std::vector<uint8_t>& bytes, int (&selections)[5]);
// The bytes saved: the five selections, 0xFF for a list without one.
std::vector<uint8_t> MatchingOrderValue(const int (&selections)[5]);

}  // namespace qos_rules
