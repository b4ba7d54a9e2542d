// Session scripts: writing the lines of parameters and of the whole container, and applying a script
// to the container's parameters.
#include "SessionScript.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>

#include "CustomParam.h"
#include "CustomParamContainer.h"
#include "ParamDescriptorLib.h"
#include "ParamFlash.h"
#include "files/meas_file_common.h"

std::string SessionScriptFile::Text() const {
  std::string text;
  for (const std::string& line : m_lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

namespace {

const char kRoot[] = "session";
const char kParam[] = "param";
const char kId[] = "id";
const char kValue[] = "value";

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

const char* TextOf(const tinyxml2::XMLElement* e) {
  const char* text = e ? e->GetText() : nullptr;
  return text ? text : "";
}

// The last child of the element with that name, or null.
const tinyxml2::XMLElement* LastChild(const tinyxml2::XMLElement* parent, const char* name) {
  return parent->LastChildElement(name);
}

std::string TooLarge(const std::string& size) {
  return std::string("Session scripts are limited to ") + kSessionScriptMaxSizeText + " (" +
         std::to_string(kSessionScriptMaxSize) + " bytes); this file has " + size + " bytes";
}

// Reads a script whole, refusing one larger than a script may be.
bool ReadScript(const std::string& path, std::vector<uint8_t>& bytes, std::string* why) {
  return ReadFileWithin(path, kSessionScriptMaxSize, bytes, why, TooLarge);
}

// Reads and parses a script (bounded in size); null when it cannot be read or parsed, or when its
// root is not a session.
const tinyxml2::XMLElement* LoadScript(const std::string& path, tinyxml2::XMLDocument& doc, std::string* why) {
  std::vector<uint8_t> bytes;
  if (!ReadScript(path, bytes, why)) return nullptr;
  // Scripts carry no attributes; an element with thousands would hold the parser for minutes.
  if (!chmon::measfile::XmlAttributesWithin(reinterpret_cast<const char*>(bytes.data()), bytes.size(),
                                             chmon::measfile::kMaxXmlAttributes)) {
    if (why) *why = "An element has more than 8 attributes: not a session script";
    return nullptr;
  }
  if (why) *why = "Not a session script";
  if (doc.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size()) != tinyxml2::XML_SUCCESS) return nullptr;
  const tinyxml2::XMLElement* root = doc.RootElement();
  if (!root || std::string(root->Name()) != kRoot) return nullptr;
  return root;
}

// The fields of a list value: split at every ","; an empty field between two commas is 0, a trailing
// comma adds nothing.
std::vector<uint32_t> ListItems(const std::string& text) {
  std::vector<uint32_t> items;
  size_t start = 0;
  while (start < text.size()) {
    const size_t comma = text.find(',', start);
    const size_t end = comma == std::string::npos ? text.size() : comma;
    items.push_back(CustomParam::TransformToU32(text.substr(start, end - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return items;
}

// One hexadecimal number within `max`: blanks around it and a leading "0x" allowed, at least one
// digit, nothing else.
bool StrictHex(const std::string& text, uint32_t max) {
  size_t i = 0;
  auto blank = [&](size_t k) { return text[k] == ' ' || text[k] == '\t' || text[k] == '\r' || text[k] == '\n'; };
  while (i < text.size() && blank(i)) ++i;
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) i += 2;
  uint64_t value = 0;
  size_t digits = 0;
  for (; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); ++i, ++digits) {
    const char c = text[i];
    value = value * 16 + (c <= '9' ? unsigned(c - '0') : unsigned((c | 0x20) - 'a' + 10));
    if (value > max) return false;
  }
  while (i < text.size() && blank(i)) ++i;
  return digits > 0 && i == text.size();
}

// A value text cut for a message: long hostile values stay readable.
std::string Shown(const std::string& text) {
  return text.size() <= 40 ? text : text.substr(0, 40) + "...";
}

template <typename T>
std::string Summary(const CustomParam& p, const t_param_channel& channel) {
  T value = 0;
  return p.GetValueDescription(value, channel);
}

}  // namespace

// --- the entries of a script

SessionScriptIndex::SessionScriptIndex(const tinyxml2::XMLDocument& document) {
  const tinyxml2::XMLElement* root = document.RootElement();
  if (!root) return;
  size_t position = 0;
  for (const tinyxml2::XMLElement* e = root->FirstChildElement(kParam); e; e = e->NextSiblingElement(kParam), ++position) {
    const tinyxml2::XMLElement* id = LastChild(e, kId);
    if (id) m_first.emplace(TextOf(id), Entry{position, e});  // a later entry of the same id is not the one
  }
}

const tinyxml2::XMLElement* SessionScriptIndex::Find(const std::string& name) const {
  const auto upper = m_first.find(Upper(name));
  const auto lower = m_first.find(Lower(name));
  if (upper == m_first.end()) return lower == m_first.end() ? nullptr : lower->second.element;
  if (lower == m_first.end()) return upper->second.element;
  // The name has both forms in the script: the one written first counts.
  return (upper->second.position < lower->second.position ? upper : lower)->second.element;
}

// --- one parameter

bool CustomParam::SaveToXML(SessionScriptFile& file) const {
  t_ParamDescriptorAttributes d;
  if (!GetParamInfo(d)) return false;
  file.AddLine("<param>");
  file.AddLine("<id>" + d.name + "</id>");
  if (d.elementSize != PARAM_ITEM_SIZE_1 && d.elementSize != PARAM_ITEM_SIZE_2 && d.elementSize != PARAM_ITEM_SIZE_4)
    return false;
  // A value the image does not hold whole (an image shorter than the parameter's place) is not
  // written as 00 or an empty list: such a script would carry invented data, and could not be applied.
  std::vector<uint32_t> items;
  GetValue(items);
  if (items.size() < std::max<uint32_t>(1, d.elementCount)) return false;
  t_param_channel channel = PARAM_CHANNEL_K3;
  GetParamChannel(channel);
  if (d.elementCount <= 1) {
    uint32_t value = 0;
    GetValue(value);
    char text[16];
    std::snprintf(text, sizeof text, "%.2X", static_cast<unsigned>(value));
    file.AddLine(std::string("<value>") + text + "</value>");
    std::string summary;
    switch (d.elementSize) {
      case PARAM_ITEM_SIZE_1:
        summary = Summary<uint8_t>(*this, channel);
        break;
      case PARAM_ITEM_SIZE_2:
        summary = Summary<uint16_t>(*this, channel);
        break;
      default:
        summary = Summary<uint32_t>(*this, channel);
        break;
    }
    if (!summary.empty()) file.AddLine("<!-- " + summary + " -->");
  } else {
    file.AddLine("<value>" + GetValueTowxString() + "</value>");
  }
  file.AddLine("</param>");
  return true;
}

bool CustomParam::ApplyXML(const tinyxml2::XMLDocument& document) { return ApplyXML(SessionScriptIndex(document)); }

bool CustomParam::ApplyXML(const SessionScriptIndex& script) {
  t_ParamDescriptorAttributes d;
  if (!GetParamInfo(d)) return false;
  const tinyxml2::XMLElement* match = script.Find(d.name);
  if (!match) return false;
  const std::string value = TextOf(LastChild(match, kValue));
  std::vector<uint32_t> items;
  if (d.elementCount <= 1) {
    items.push_back(TransformToU32(value));
  } else {
    items = ListItems(value);
    // A list shorter than the parameter is not its value: the parameter keeps what it holds. A longer
    // one gives its first items.
    if (items.size() < d.elementCount) return false;
    items.resize(d.elementCount);
  }
  return SetValue(items);  // flags the parameter even when the value is the same
}

bool CustomParam::FitsXML(const tinyxml2::XMLDocument& document, std::string& why) const {
  return FitsXML(SessionScriptIndex(document), why);
}

bool CustomParam::FitsXML(const SessionScriptIndex& script, std::string& why) const {
  t_ParamDescriptorAttributes d;
  if (!GetParamInfo(d)) return true;
  const tinyxml2::XMLElement* match = script.Find(d.name);
  if (!match) return true;
  const std::string value = TextOf(LastChild(match, kValue));
  const uint32_t max = d.elementSize == PARAM_ITEM_SIZE_1   ? 0xFFu
                       : d.elementSize == PARAM_ITEM_SIZE_2 ? 0xFFFFu
                                                            : 0xFFFFFFFFu;
  const unsigned bits = d.elementSize == PARAM_ITEM_SIZE_1 ? 8 : d.elementSize == PARAM_ITEM_SIZE_2 ? 16 : 32;
  const uint32_t count = d.elementCount <= 1 ? 1 : d.elementCount;
  auto refuse = [&](const std::string& detail) {
    why = "Value '" + Shown(value) + "' of " + d.name + " does not fit: " + detail;
    return false;
  };
  if (d.elementCount <= 1) {
    if (!StrictHex(value, max)) return refuse("one hexadecimal number of " + std::to_string(bits) + " bits expected");
    return true;
  }
  size_t items = 0;
  size_t start = 0;
  while (start < value.size()) {
    const size_t comma = value.find(',', start);
    const size_t end = comma == std::string::npos ? value.size() : comma;
    const std::string field = value.substr(start, end - start);
    if (++items > count) return refuse(std::to_string(count) + " items expected");
    if (!field.empty() && !StrictHex(field, max))
      return refuse("item " + std::to_string(items) + " '" + Shown(field) + "' is not a hexadecimal number of " +
                    std::to_string(bits) + " bits");
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (items != count) return refuse(std::to_string(count) + " items expected");
  return true;
}

// --- the container

std::unique_ptr<SessionScriptFile> CustomParamContainer::InitXMLFile(const std::string& path) {
  // Nothing reaches the disk before the script is closed: a file that is missing stays so until its
  // whole script is written, and one that cannot be written leaves no file behind; an existing one keeps
  // its content until then.
  auto file = std::make_unique<SessionScriptFile>(path);
  file->AddLine("<session>");
  return file;
}

bool CustomParamContainer::CloseXMLFile(std::unique_ptr<SessionScriptFile> file, std::string* why) {
  if (!file) {
    if (why) *why = "no script was started";
    return false;
  }
  file->AddLine("</session>");
  const std::string text = file->Text();
  return ParamFlashWriteFile(file->GetPath(), std::vector<uint8_t>(text.begin(), text.end()), why);
}

namespace {

// Why a parameter's lines could not go into a script.
std::string NotScriptable(const CustomParam& param) {
  return "the value of " + param.GetParamName() + " cannot be written in a script";
}

}  // namespace

bool CustomParamContainer::SaveContentToXML(const std::string& path, std::string* why) {
  if (!m_image) {
    if (why) *why = "no data is loaded";
    return false;
  }
  std::unique_ptr<SessionScriptFile> file = InitXMLFile(path);
  for (const auto& p : m_params) {
    if (!p->IsSupported()) continue;
    if (!p->SaveToXML(*file)) {
      if (why) *why = NotScriptable(*p);
      return false;
    }
  }
  if (!CloseXMLFile(std::move(file), why)) return false;
  m_modifiedCount = 0;
  return true;
}

bool CustomParamContainer::SaveContentToXML(const std::string& path, const std::vector<t_param>& params,
                                            std::string* why) {
  if (!m_image) {
    if (why) *why = "no data is loaded";
    return false;
  }
  std::unique_ptr<SessionScriptFile> file = InitXMLFile(path);
  std::string reason;
  for (const t_param& id : params) {
    CustomParam* p = GetCustomParam(id);
    if (!p) {
      t_ParamDescriptorAttributes d;
      const bool named = ParamDescriptorLibGetParamAttribs(GetFlashChannel(), id, GetFlashSVNRev(), d);
      reason = (named ? d.name : "parameter " + std::to_string(static_cast<int>(id))) + " is not in the loaded data";
      break;
    }
    if (!p->IsSupported()) continue;
    if (!p->SaveToXML(*file)) {
      reason = NotScriptable(*p);
      break;
    }
  }
  if (reason.empty() && CloseXMLFile(std::move(file), &reason)) return true;
  if (why) *why = reason;
  // The script is written whole or not at all: the user's older file of that name stays as it was, and
  // a missing one stays missing.
  return false;
}

bool CustomParamContainer::ApplyXML(const std::string& path, std::string* why) {
  if (!m_image) return false;
  tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  if (!LoadScript(path, doc, why)) return false;
  const SessionScriptIndex script(doc);
  // A value that does not fit would be applied as 0 or cut: the whole script is refused first.
  std::string reason;
  for (const auto& p : m_params) {
    if (!p->FitsXML(script, reason)) {
      if (why) *why = reason;
      return false;
    }
  }
  // Every value the script changed is a change of the container, whatever its source, so that
  // closing or loading other data asks before it is lost (an equal value is written and flagged, but
  // changes nothing).
  for (const auto& p : m_params) {
    std::vector<uint32_t> before, after;
    p->GetValue(before);
    if (!p->ApplyXML(script)) continue;
    p->GetValue(after);
    if (after != before) ++m_modifiedCount;
  }
  return true;
}

bool CustomParamContainer::GetParamValueFromXML(const std::string& path, const std::string& id, std::string& value) {
  tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  const tinyxml2::XMLElement* root = LoadScript(path, doc, nullptr);
  if (!root) return false;
  const std::string wanted = Lower(id);
  for (const tinyxml2::XMLElement* e = root->FirstChildElement(kParam); e; e = e->NextSiblingElement(kParam)) {
    if (Lower(TextOf(e->FirstChildElement(kId))) != wanted) continue;
    value = TextOf(e->FirstChildElement(kValue));
    return true;
  }
  return false;
}
