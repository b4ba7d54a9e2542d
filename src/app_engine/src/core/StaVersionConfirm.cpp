// Loading a station-information confirm into a station's versioning handler.
#include "core/STAVersionInfoHandler.h"
#include "n3/apsta_info.h"

namespace engine_app {

void STAVersionInfoHandler::SetVersioningInfo(const tS_APSTA_INFO_CNF& confirm) {
  tS_VersioningInfo r;
  for (int i = 0; i < 6; ++i) r.word[i] = confirm.word[i];
  r.word6 = confirm.word6;
  r.build_text_length = confirm.text_length;
  // A null text pointer is passed with length 0, so no bytes are read through it, while
  // build_text_length still keeps the confirm's length.
  r.build_text = BuildTextFromBytes(confirm.text, confirm.text ? confirm.text_length : 0);
  r.option_word0 = confirm.opt_word0;
  r.firmware_kind_word = confirm.opt_word1;
  r.option_word2 = confirm.opt_word2;
  r.option_byte0 = confirm.opt_byte0;
  r.option_byte1 = confirm.opt_byte1;
  // Hands the filled record to the overload that takes tS_VersioningInfo.
  SetVersioningInfo(r);
}

}  // namespace engine_app
