// QoS rules: classifier sets packed as the adapter's rule record holds them, with every add checked
// against the four rule places and the 16 value bytes before anything is stored.
#include "core/transactions/QoSRule.h"

#include <cstring>

#include "l2driver_classifier.h"
#include "l2driver_qos.h"

namespace engine_app {

class TClassifierRuleSetImpl {
 public:
  uint8_t count = 0;
  uint8_t ids[TClassifierRuleSet::kMaxRules] = {0xFF, 0xFF, 0xFF, 0xFF};
  uint8_t length = 0;
  uint8_t values[TClassifierRuleSet::kMaxValueBytes] = {};

  static bool Known(uint8_t id) { return id <= L2DRIVER_CLASSIFIER_MAX_RULE; }
  static uint8_t Size(uint8_t id) { return Known(id) ? l2driver_classifier_size(id) : 0; }

  // Value bytes of rules 0 to i-1 (mask bytes not counted).
  unsigned Start(uint8_t i) const {
    unsigned at = 0;
    for (uint8_t k = 0; k < i && k < count; ++k) at += Size(ids[k]);
    return at;
  }
  // The last rule is a DSCP rule whose mask byte follows the values.
  bool HasMask() const {
    return count > 0 && ids[count - 1] == kQoSClassifierDscp && length == Start(count) + 1;
  }

  // Appends the rule when there is a place and room; the value bytes (and the mask) follow.
  int Add(uint8_t id, const uint8_t* value, unsigned size, const uint8_t* mask) {
    if (count >= TClassifierRuleSet::kMaxRules) return TClassifierRuleSet::ADD_FULL;
    // Rule: only known identifiers, each with exactly its own value size.
    if (!Known(id) || size != Size(id)) return TClassifierRuleSet::ADD_REFUSED;
    // Rule: a mask byte only after the DSCP rule's value, and nothing after that mask (the record
    // keeps the mask right behind the values, where a later value would be read in its place).
    if ((mask && id != kQoSClassifierDscp) || HasMask()) return TClassifierRuleSet::ADD_REFUSED;
    const unsigned need = size + (mask ? 1u : 0u);
    if (length + need > TClassifierRuleSet::kMaxValueBytes) return TClassifierRuleSet::ADD_REFUSED;
    ids[count++] = id;
    std::memcpy(values + length, value, size);
    length = static_cast<uint8_t>(length + size);
    if (mask) values[length++] = *mask;
    return TClassifierRuleSet::ADD_OK;
  }
};

TClassifierRuleSet::TClassifierRuleSet() : m_impl(new TClassifierRuleSetImpl()) {}
TClassifierRuleSet::TClassifierRuleSet(const TClassifierRuleSet& other)
    : m_impl(new TClassifierRuleSetImpl(*other.m_impl)) {}
TClassifierRuleSet& TClassifierRuleSet::operator=(const TClassifierRuleSet& other) {
  if (this != &other) *m_impl = *other.m_impl;
  return *this;
}
TClassifierRuleSet::~TClassifierRuleSet() = default;

int TClassifierRuleSet::AddNumberRule(ClassifRuleId id, uint32_t value) {
  const unsigned size = TClassifierRuleSetImpl::Size(id);
  if (m_impl->count >= kMaxRules) return ADD_FULL;
  if (size < 1 || size > 4) return ADD_REFUSED;
  uint8_t bytes[4];
  for (unsigned i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * (size - 1 - i)));
  return m_impl->Add(id, bytes, size, nullptr);
}

int TClassifierRuleSet::AddNumberRule(ClassifRuleId id, uint8_t value, uint8_t mask) {
  // The default mask (0xFC) and 0xFF match as no mask at all and are kept as none: the rule record
  // cannot tell 0xFF from filler, and a rule read back from the adapter must equal the one written.
  if (id == kQoSClassifierDscp && (mask == kDefaultDSCPMask || mask == 0xFF)) return m_impl->Add(id, &value, 1, nullptr);
  return m_impl->Add(id, &value, 1, &mask);
}

int TClassifierRuleSet::AddEthAddrRule(ClassifRuleId id, const uint8_t (&address)[6]) {
  if (m_impl->count >= kMaxRules) return ADD_FULL;
  if (id > L2DRIVER_CLASSIFIER_MAX_RULE || l2driver_classifier_type(id) != CLASSIFIER_VALUE_MAC) return ADD_REFUSED;
  return m_impl->Add(id, address, 6, nullptr);
}

int TClassifierRuleSet::AddIPAddrRule(ClassifRuleId id, const uint8_t* address, int length) {
  if (m_impl->count >= kMaxRules) return ADD_FULL;
  if (!address || id > L2DRIVER_CLASSIFIER_MAX_RULE) return ADD_REFUSED;
  const uint8_t type = l2driver_classifier_type(id);
  if (!(type == CLASSIFIER_VALUE_IPV4 || type == CLASSIFIER_VALUE_IPV6) || length < 0) return ADD_REFUSED;
  return m_impl->Add(id, address, static_cast<unsigned>(length), nullptr);
}

int TClassifierRuleSet::AddRawBytesRule(ClassifRuleId id, const uint8_t* bytes) {
  if (m_impl->count >= kMaxRules) return ADD_FULL;
  if (!bytes || id > L2DRIVER_CLASSIFIER_MAX_RULE) return ADD_REFUSED;
  const unsigned size = TClassifierRuleSetImpl::Size(id);
  // The DSCP rule's second byte is its mask unless it is filler (0xFF) or the default mask (0xFC).
  const bool mask = id == kQoSClassifierDscp && bytes[1] != 0xFF && bytes[1] != kDefaultDSCPMask;
  return m_impl->Add(id, bytes, size, mask ? &bytes[1] : nullptr);
}

uint8_t TClassifierRuleSet::GetNumOfRules() const { return m_impl->count; }

TClassifierRuleSet::ClassifRuleId TClassifierRuleSet::GetRule(uint8_t i) const {
  return i < m_impl->count ? static_cast<ClassifRuleId>(m_impl->ids[i]) : CLASSIF_RULE_NONE;
}

bool TClassifierRuleSet::GetValue(uint8_t i, uint32_t& value) const {
  if (i >= m_impl->count) return false;
  const unsigned size = TClassifierRuleSetImpl::Size(m_impl->ids[i]);
  if (size < 1 || size > 4) return false;
  const unsigned at = m_impl->Start(i);
  uint32_t v = 0;
  for (unsigned k = 0; k < size; ++k) v = (v << 8) | m_impl->values[at + k];
  value = v;
  return true;
}

namespace {

template <size_t N>
bool CopyValue(const TClassifierRuleSetImpl& s, uint8_t i, uint8_t (&out)[N]) {
  if (i >= s.count || TClassifierRuleSetImpl::Size(s.ids[i]) != N) return false;
  std::memcpy(out, s.values + s.Start(i), N);
  return true;
}

}  // namespace

bool TClassifierRuleSet::GetValue(uint8_t i, uint8_t (&value)[6]) const { return CopyValue(*m_impl, i, value); }
bool TClassifierRuleSet::GetValue(uint8_t i, uint8_t (&value)[16]) const { return CopyValue(*m_impl, i, value); }
bool TClassifierRuleSet::GetValue(uint8_t i, uint8_t (&value)[4]) const { return CopyValue(*m_impl, i, value); }

void TClassifierRuleSet::GetValue(uint8_t* buffer, uint8_t& length) const {
  length = m_impl->length;
  if (buffer && length) std::memcpy(buffer, m_impl->values, length);
}

uint8_t TClassifierRuleSet::GetRuleType(uint8_t i) const {
  if (i >= m_impl->count || !TClassifierRuleSetImpl::Known(m_impl->ids[i])) return 0;
  return l2driver_classifier_type(m_impl->ids[i]);
}

void TClassifierRuleSet::GetDSCPMask(uint8_t i, uint8_t& mask) const {
  mask = kDefaultDSCPMask;
  if (i + 1 == m_impl->count && m_impl->HasMask()) mask = m_impl->values[m_impl->length - 1];
}

uint8_t TClassifierRuleSet::GetValueLength() const { return m_impl->length; }

bool TClassifierRuleSet::isEqualValue(const TClassifierRuleSet& other) const {
  return m_impl->length == other.m_impl->length &&
         std::memcmp(m_impl->values, other.m_impl->values, m_impl->length) == 0;
}

bool TClassifierRuleSet::isEqualDSCPMask(uint8_t i, const TClassifierRuleSet& other) const {
  uint8_t a = 0, b = 0;
  GetDSCPMask(i, a);
  other.GetDSCPMask(i, b);
  return a == b;
}

bool TClassifierRuleSet::operator==(const TClassifierRuleSet& other) const {
  if (m_impl->count != other.m_impl->count) return false;
  for (uint8_t i = 0; i < m_impl->count; ++i) {
    if (GetRule(i) != other.GetRule(i) || GetRuleType(i) != other.GetRuleType(i)) return false;
    if (GetRule(i) == CLASSIF_RULE_DSCP_IPv4 && !isEqualDSCPMask(i, other)) return false;
  }
  return isEqualValue(other);
}

// Rules -------------------------------------------------------------------------------------------

class TQoSRuleImpl {
 public:
  TQoSRule::CAP priority = TQoSRule::CAP_0;
  TClassifierRuleSet set;
};

TQoSRule::TQoSRule() : m_impl(new TQoSRuleImpl()) {}
TQoSRule::TQoSRule(const TQoSRule& other) : m_impl(new TQoSRuleImpl(*other.m_impl)) {}
TQoSRule& TQoSRule::operator=(const TQoSRule& other) {
  if (this != &other) *m_impl = *other.m_impl;
  return *this;
}
TQoSRule::~TQoSRule() = default;

void TQoSRule::SetPriority(CAP priority) { m_impl->priority = priority; }
TQoSRule::CAP TQoSRule::GetPriority() const { return m_impl->priority; }
void TQoSRule::SetClassifierRuleSet(const TClassifierRuleSet& set) { m_impl->set = set; }
void TQoSRule::GetClassifierRuleSet(TClassifierRuleSet& set) const { set = m_impl->set; }

bool TQoSRule::operator==(const TQoSRule& other) const {
  return m_impl->priority == other.m_impl->priority && m_impl->set == other.m_impl->set;
}

}  // namespace engine_app
