// The rules of the deployment manager that need neither a window nor the engine: the program-folder
// search, the "EnableAdapters" settings text and the "FullMenus" edition switch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/StationRecords.h"

namespace deployment {

// The program folder, the first of: the environment variable `variable` when set and not empty; the
// folder of an absolute start path; the folder of working folder + "/" + start path when that file
// exists; the folder of the first match of the start path in the folders of PATH; "".
std::string FindAppPath(const std::string& startPath, const std::string& workingFolder, const std::string& variable,
                        const std::string& appName);

// Each enabled interface's index followed by ';', in the given order ("" when none is enabled).
std::string FormatEnabledAdapters(const std::vector<engine_app::tS_NetworkAdapter>& adapters);

// The "EnableAdapters" text to save at shutdown: the interfaces the engine lists are saved as enabled
// or not by their flag; every index of the saved text that the engine does not list (it was started
// for one named interface, or could not open that interface's capture) is kept as it was. Ascending
// index order, each index once. A malformed saved text keeps nothing of it.
std::string MergeEnabledAdapters(const std::string& savedText, const std::vector<engine_app::tS_NetworkAdapter>& listed);

// The indices of a stored "EnableAdapters" text, each the low byte of a base-10 number ended by ';'.
// False, and nothing in `indices`, when a token is not a number (an empty token included); characters
// after the last ';' are ignored.
bool ParseEnabledAdapters(const std::string& text, std::vector<uint8_t>& indices);

// The "FullMenus" settings value: "1" or "true" (any case, blanks around it ignored) turns the full
// menus on; any other text, or none, leaves the default edition.
bool ParseFullMenus(const std::string& text);

}  // namespace deployment
