// One parameter of the container's image: reads, writes to the image and to the adapter.
#include "CustomParam.h"

#include <cctype>
#include <cstdio>
#include <memory>

#include "IParamEngineBridge.h"
#include "IParamWrapper.h"
#include "ParamDescriptorLib.h"
#include "ParamWrapperPool.h"

CustomParam::CustomParam(const t_param& param, ParamFlash* image, IParamEngineBridge* bridge)
    : m_param(param), m_image(image), m_bridge(bridge) {}

// The family comes from the image's flash type; a type outside the registry's channels gives false
// and leaves channel untouched.
bool CustomParam::GetParamChannel(t_param_channel& channel) const {
  if (!m_image || !m_image->hasImage()) return false;
  const t_param_channel c = flashTypeChannel(m_image->getFlashType());
  if (!isRegistryChannel(c)) return false;
  channel = c;
  return true;
}

// The lookup is keyed by family, parameter and the image's revision, so one parameter can be
// supported in one image and unsupported in another.
bool CustomParam::GetParamInfo(t_ParamDescriptorAttributes& descriptor) const {
  t_param_channel channel;
  if (!GetParamChannel(channel)) return false;
  const unsigned revision = m_image->getSvnRev();
  return ParamDescriptorLibGetParamAttribs(channel, m_param, revision, descriptor);
}

bool CustomParam::IsSupported() const {
  t_ParamDescriptorAttributes d;
  return GetParamInfo(d);
}

std::string CustomParam::GetParamName() const {
  t_ParamDescriptorAttributes d;
  return GetParamInfo(d) ? d.name : std::string();
}

unsigned CustomParam::GetParamNumOfItems() const {
  t_ParamDescriptorAttributes d;
  return GetParamInfo(d) ? d.elementCount : 0u;
}

// A failed image write leaves the modified flag as it was.
bool CustomParam::SetValue(const std::vector<uint32_t>& items) {
  if (!m_image || !m_image->writeParameterValue(m_param, items)) return false;
  m_modified = true;
  return true;
}

// An empty recorded list writes nothing and only sets the flag; a failed write-back returns false
// and leaves the flag unchanged.
bool CustomParam::Restore(const std::vector<uint32_t>& items, bool modified) {
  if (!m_image) return false;
  if (!items.empty() && m_image->readParameterValue(m_param) != items && !m_image->writeParameterValue(m_param, items))
    return false;
  m_modified = modified;
  return true;
}

// Each item gets at least two hex digits, e.g. items 10 and 256 give "0A,100".
std::string CustomParam::GetValueTowxString() const {
  std::string text;
  const std::vector<uint32_t> items = m_image ? m_image->readParameterValue(m_param) : std::vector<uint32_t>();
  for (size_t i = 0; i < items.size(); ++i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2X", static_cast<unsigned>(items[i]));
    if (i) text += ',';
    text += buf;
  }
  return text;
}

// GetValue narrows the first item to T before the pool is asked, so the width of T chooses the
// option class; the wrapper is owned here and freed on return.
template <typename T>
std::string CustomParam::GetValueDescription(T& value, const t_param_channel& channel) const {
  if (!GetValue(value)) return std::string();
  std::unique_ptr<IParamWrapper> wrapper = ParamWrapperPool::GetInstance()->GetParamWrapper(m_param, value, channel);
  return wrapper ? wrapper->GetSummary() : std::string();
}

// These three widths are the only instantiations, matching the extern declarations in the header,
// so callers link against them without the template body.
template std::string CustomParam::GetValueDescription<uint8_t>(uint8_t&, const t_param_channel&) const;
template std::string CustomParam::GetValueDescription<uint16_t>(uint16_t&, const t_param_channel&) const;
template std::string CustomParam::GetValueDescription<uint32_t>(uint32_t&, const t_param_channel&) const;

uint32_t CustomParam::TransformToU32(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  // The prefix is skipped only when a character follows the '0', so a lone "0" is read as the
  // digit zero.
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) i += 2;
  uint64_t value = 0;
  for (; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); ++i) {
    const char c = text[i];
    // OR-ing with 0x20 lowers 'A' to 'F' onto 'a' to 'f', so either case gives 10 to 15.
    const unsigned digit = c <= '9' ? unsigned(c - '0') : unsigned((c | 0x20) - 'a' + 10);
    value = value * 16 + digit;
    if (value > 0xFFFFFFFFull) return 0xFFFFFFFFu;  // stays saturated whatever digits follow
  }
  return static_cast<uint32_t>(value);
}

namespace {

// Each item is narrowed to T; the scalar form sends only the first item, so the caller must pass a
// non-empty list.
template <typename T>
bool WriteWidth(IParamEngineBridge& bridge, const t_param& param, const std::vector<uint32_t>& items, bool scalar) {
  if (scalar) return bridge.SetParam(param, static_cast<T>(items.front()));
  std::vector<T> values;
  values.reserve(items.size());
  for (uint32_t v : items) values.push_back(static_cast<T>(v));
  return bridge.SetParam(param, values);
}

}  // namespace

bool CustomParam::SaveToAdaptor() {
  t_ParamDescriptorAttributes d;
  if (!GetParamInfo(d)) return true;  // nothing this image knows of: nothing to write
  const std::vector<uint32_t> items = m_image->readParameterValue(m_param);
  // An empty image value or a missing bridge fails instead of sending nothing.
  if (items.empty() || !m_bridge) return false;
  // An element count of 0 or 1 uses the single-value write.
  const bool scalar = d.elementCount <= 1;
  bool ok = false;
  switch (d.elementSize) {
    case PARAM_ITEM_SIZE_1:
      ok = WriteWidth<uint8_t>(*m_bridge, m_param, items, scalar);
      break;
    case PARAM_ITEM_SIZE_2:
      ok = WriteWidth<uint16_t>(*m_bridge, m_param, items, scalar);
      break;
    case PARAM_ITEM_SIZE_4:
      ok = WriteWidth<uint32_t>(*m_bridge, m_param, items, scalar);
      break;
    // Any other item size fails and leaves the modified flag set.
    default:
      return false;
  }
  if (ok) m_modified = false;
  return ok;
}

// Compared by value, not by image: parameters bound to different images match when their items are
// equal, and two parameters without an image both read an empty list and match.
bool CustomParam::operator==(const CustomParam& other) const {
  if (m_param != other.m_param) return false;
  const std::vector<uint32_t> a = m_image ? m_image->readParameterValue(m_param) : std::vector<uint32_t>();
  const std::vector<uint32_t> b = other.m_image ? other.m_image->readParameterValue(m_param) : std::vector<uint32_t>();
  return a == b;
}
