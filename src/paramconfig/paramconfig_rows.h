// Constant row form of the generated descriptor tables and the routine that registers them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ParamDescriptorAttributes.h"

// One parameter of one table, as the generator writes it.
struct ParamconfigRow {
  t_param param;
  const char* name;          // the parameter's t_param name
  std::uint16_t flashIndex;  // the adapter's number for the parameter
  std::uint16_t count;       // number of items
  std::uint8_t size;         // bytes per item: 1, 2 or 4
  std::uint32_t offset;      // byte offset of the first item, image header included
};

// Registers every row under (channel, svn) with ParamDescriptorFactory::getInstance(), in
// row order. Throws std::runtime_error when the registry refuses a row, so that a table is
// never left half registered.
void paramconfigRegisterRows(t_param_channel channel, unsigned int svn, const ParamconfigRow* rows,
                             std::size_t count);
