// CustomParam: one parameter of the container's image that some window works on, with its modified
// flag, typed reads of its items, its write to the image and to the adapter.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "ParamDescriptorAttributes.h"
#include "ParamFlash.h"

class IParamEngineBridge;
class SessionScriptFile;
class SessionScriptIndex;
namespace tinyxml2 {
class XMLDocument;
}

class CustomParam {
 public:
  // Bound to the image (not owned); writes to the adapter go through the bridge (not owned, may be
  // null: the write then fails).
  CustomParam(const t_param& param, ParamFlash* image, IParamEngineBridge* bridge = nullptr);

  t_param GetParameter() const { return m_param; }
  // Set by a successful write of a new value to the image, cleared by a write to the adapter.
  bool IsAdaptorModified() const { return m_modified; }

  // The image's family: 0 for kinds 0 and 1, 1 for 2 to 5, 2 for 6 and 7; false without an image.
  bool GetParamChannel(t_param_channel& channel) const;
  // The descriptor of the parameter for the image's family and revision; false when there is none.
  bool GetParamInfo(t_ParamDescriptorAttributes& descriptor) const;
  bool IsSupported() const;
  // The descriptor's name, empty when unsupported.
  std::string GetParamName() const;
  // The descriptor's element count, 0 when unsupported.
  unsigned GetParamNumOfItems() const;

  // The first item converted to T; false (value untouched) when the image gives no item.
  template <typename T>
  bool GetValue(T& value) const {
    static_assert(std::is_integral<T>::value, "an integer type");
    const std::vector<uint32_t> items = m_image ? m_image->readParameterValue(m_param) : std::vector<uint32_t>();
    if (items.empty()) return false;
    value = static_cast<T>(items.front());
    return true;
  }
  // Every item converted to T, appended to the list (which is not cleared first); false when the
  // image gives no item.
  template <typename T>
  bool GetValue(std::vector<T>& values) const {
    static_assert(std::is_integral<T>::value, "an integer type");
    const std::vector<uint32_t> items = m_image ? m_image->readParameterValue(m_param) : std::vector<uint32_t>();
    for (uint32_t item : items) values.push_back(static_cast<T>(item));
    return !items.empty();
  }

  // Writes the items to the image; on success sets the modified flag. Returns the write's result.
  bool SetValue(const std::vector<uint32_t>& items);
  // Puts back a value and modified flag recorded earlier (a cancelled window's changes undone): the
  // items are written only where they differ, and the flag is set as recorded, not by the write.
  // False when the items could not be written back.
  bool Restore(const std::vector<uint32_t>& items, bool modified);

  // The items as upper-case hexadecimal ("%.2X" each), separated by "," without blanks. The text is
  // ASCII, ready for a wxString.
  std::string GetValueTowxString() const;

  // Reads the parameter's first item at the width of T into value and returns the summary of the
  // option class that names its bits, for the given family; empty when the parameter has no value or
  // no option class at that width.
  template <typename T>
  std::string GetValueDescription(T& value, const t_param_channel& channel) const;

  // The text read as a hexadecimal number: leading blanks skipped, an optional "0x", digits up to the
  // first other character; no digits give 0, a number beyond 32 bits gives 0xFFFFFFFF.
  static uint32_t TransformToU32(const std::string& text);

  // Writes the value to the adapter through the bridge with the scalar or list write of its item
  // width; on success clears the modified flag. Without a descriptor: true, nothing written.
  bool SaveToAdaptor();

  // Adds the parameter's lines to a session script: "<param>", "<id>", "<value>", the summary comment
  // of a single item with an option class, "</param>". False, adding nothing, when unsupported; false
  // after the "<param>" and "<id>" lines when the item width is not 1, 2 or 4 bytes or when the image
  // does not hold the whole value (it is never written as invented zeros or an empty list).
  bool SaveToXML(SessionScriptFile& file) const;
  // Applies the script's value for this parameter: the first "param" whose last "id" is the name in
  // upper or in lower case, its last "value" read as hexadecimal (a list split at ","). Written even
  // when equal, which flags the parameter. Nothing happens when unsupported, when no entry names it,
  // or when a list holds fewer items than the parameter (the container checks FitsXML first).
  bool ApplyXML(const tinyxml2::XMLDocument& document);  // true when it set the value
  // The same through the script's entries indexed once (the container applies every parameter so).
  bool ApplyXML(const SessionScriptIndex& script);
  // Whether the script's value for this parameter fits it: a single item is one hexadecimal number
  // (blanks around it and a leading "0x" allowed) within the item width; a list holds exactly the
  // parameter's count of such numbers (an empty field between two commas is 0, a trailing comma adds
  // nothing). True when unsupported or when no entry names it. False with `why` naming the value.
  bool FitsXML(const tinyxml2::XMLDocument& document, std::string& why) const;
  bool FitsXML(const SessionScriptIndex& script, std::string& why) const;

  // Same parameter and the same items.
  bool operator==(const CustomParam& other) const;

 private:
  t_param m_param;
  ParamFlash* m_image;
  IParamEngineBridge* m_bridge;
  bool m_modified = false;
};

extern template std::string CustomParam::GetValueDescription<uint8_t>(uint8_t&, const t_param_channel&) const;
extern template std::string CustomParam::GetValueDescription<uint16_t>(uint16_t&, const t_param_channel&) const;
extern template std::string CustomParam::GetValueDescription<uint32_t>(uint32_t&, const t_param_channel&) const;
