// Walks a generated table and files each row in the descriptor registry.
#include "paramconfig_rows.h"

#include <stdexcept>
#include <string>

#include "ParamDescriptorFactory.h"

void paramconfigRegisterRows(t_param_channel channel, unsigned int svn, const ParamconfigRow* rows,
                             std::size_t count) {
  ParamDescriptorFactory* registry = ParamDescriptorFactory::getInstance();
  // One attributes object is reused for every row. The channel is set once, each other field is
  // overwritten per row, and name2 is cleared each time so no row inherits an earlier value.
  t_ParamDescriptorAttributes attrs;
  attrs.channel = channel;
  for (std::size_t i = 0; i < count; ++i) {
    const ParamconfigRow& row = rows[i];
    attrs.name = row.name;
    attrs.flashIndex = row.flashIndex;
    attrs.name2.clear();
    attrs.elementCount = row.count;
    // The row's size is cast without a check; only 1, 2 or 4 are expected.
    attrs.elementSize = static_cast<t_param_itemSize>(row.size);
    attrs.offset = row.offset;
    // The loop stops at the first refused row. The message names revision, channel and row, for
    // example "descriptor table of revision 3 channel 1: row 'x' refused by the registry".
    if (!registry->addParamDescriptorAttributes(row.param, svn, attrs)) {
      throw std::runtime_error("descriptor table of revision " + std::to_string(svn) + " channel " +
                               std::to_string(static_cast<int>(channel)) + ": row '" + row.name +
                               "' refused by the registry");
    }
  }
}
