// Fuzz target over the GUI's readers of outside text: the stored "EnableAdapters" list and "FullMenus"
// switch, hexadecimal and MAC texts, and UTF-8 text conversion (whatever converts must come back byte
// for byte).
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "DeploymentRules.h"
#include "utils.h"
#include "wxMacAddr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  std::vector<uint8_t> indices;
  if (deployment::ParseEnabledAdapters(text, indices)) {
    // Every index came from one ';'-ended token.
    size_t tokens = 0;
    for (char c : text) tokens += c == ';';
    if (indices.size() != tokens) std::abort();
  }

  if (deployment::ParseFullMenus(text)) {
    // Only "1" or "true" in some case, with blanks or tabs around it, turns the full menus on.
    std::string word;
    for (char c : text)
      if (c != ' ' && c != '\t') word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (word != "1" && word != "true") std::abort();
  }

  uint8_t buffer[6];
  utils::ToBuf(buffer, utils::HexTextToLongLong(text));

  wxMacAddr mac(text);
  uint8_t bytes[6];
  mac.GetValue(bytes);
  std::string back;
  utils::ConvertMACAddress(bytes, back);
  if (back.size() != 17) std::abort();

  wxString wide = utils::towxString(text);
  if (!wide.empty() && utils::tostdString(wide) != text) std::abort();
  utils::ToLongLong(wide);
  return 0;
}
