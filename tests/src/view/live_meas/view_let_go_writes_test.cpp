// What the program's end says of the record files that stops let go, and which file systems a kill ends
// the waits of: each text names the file (or the recording stopped, when its name is not known), says
// what is waited for and what a further end signal would leave, and reads as the others do.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "LetGoWrites.h"

namespace {

using live_meas::EndLoss;
using live_meas::EndWait;
using live_meas::LetGoFailure;

// Each row gives EndWaitText the path, what the end waits for, and two flags. With kernelHolds set
// and listens set, the text adds that Ctrl+C does not end it sooner. With kernelHolds clear, it
// says what Ctrl+C again would leave behind. With listens clear, as in the last row, it says
// nothing of Ctrl+C.
TEST(LetGoTexts, WhatTheEndWaitsForAndWhatAFurtherSignalLeaves) {
  struct Case {
    EndWait what;
    bool kernelHolds, listens;
    const char* text;
  };
  // What a further Ctrl+C leaves depends on the wait. A record or a cut may leave the file ending
  // within a record and without the count. A count may leave the file without that count. A close
  // may leave it lacking what the disk had not confirmed.
  const Case cases[] = {
      {EndWait::kRecord, true, true,
       "The windows have gone; the program ends once the disk answers the write under way to the record file "
       "/r/a.seq, which its file system does not let be interrupted: Ctrl+C again does not end it sooner"},
      {EndWait::kRecord, false, true,
       "The windows have gone; the program ends once the disk answers the write under way to the record file "
       "/r/a.seq, which its file system does not let be interrupted. Ctrl+C again ends it at once, the file perhaps "
       "ending within a record, without the count of the records left out"},
      {EndWait::kCut, false, true,
       "The windows have gone; the program ends once the disk answers the cut of the record file /r/a.seq back to "
       "its last whole record, which its file system does not let be interrupted. Ctrl+C again ends it at once, the "
       "file perhaps ending within a record, without the count of the records left out"},
      {EndWait::kCount, false, true,
       "The windows have gone; the program ends once the disk answers the write of the count of the records left "
       "out at the end of the record file /r/a.seq, which its file system does not let be interrupted. Ctrl+C again "
       "ends it at once, the file perhaps without that count"},
      {EndWait::kClose, false, true,
       "The windows have gone; the program ends once the disk answers the close of the record file /r/a.seq, which "
       "its file system does not let be interrupted. Ctrl+C again ends it at once, the file perhaps lacking what its "
       "disk had not confirmed"},
      {EndWait::kClose, true, false,
       "The windows have gone; the program ends once the disk answers the close of the record file /r/a.seq, which "
       "its file system does not let be interrupted"},
  };
  // EndHeldText is the text for the case where nothing can end the program before the disk
  // answers.
  for (const Case& c : cases) EXPECT_EQ(live_meas::EndWaitText("/r/a.seq", c.what, c.kernelHolds, c.listens), c.text);
  EXPECT_EQ(live_meas::EndHeldText("/r/a.seq"),
            "Nothing can end the program before the disk answers the record file /r/a.seq: its file system holds "
            "the program until then");
}

// EndLossText chooses its clause by the kind of loss. When the path is empty, the file is named as
// "the record file of the recording stopped".
TEST(LetGoTexts, WhatTheEndLeavesAndWhatFailedNameTheFile) {
  struct Case {
    EndLoss loss;
    const char* text;
  };
  const Case losses[] = {
      {EndLoss::kCount,
       "The record file /r/a.seq lacks its last records and their count: its disk did not take them before the "
       "program ended"},
      {EndLoss::kWithinARecord,
       "The record file /r/a.seq may end within a record, and lacks its last records and their count: its disk did "
       "not take them before the program ended"},
      {EndLoss::kCountUnconfirmed,
       "The record file /r/a.seq lacks its last records, and may lack their count: its disk had not answered the "
       "write of the count when the program ended"},
      {EndLoss::kUnconfirmed,
       "The record file /r/a.seq may lack its last records: its file system had not answered the close of the file "
       "when the program ended"},
  };
  for (const Case& c : losses) EXPECT_EQ(live_meas::EndLossText("/r/a.seq", c.loss), c.text);
  EXPECT_EQ(live_meas::EndLossText("", EndLoss::kCount),
            "The record file of the recording stopped lacks its last records and their count: its disk did not take "
            "them before the program ended");

  // Each failure holds the file's path, the errno of the failed step and which step failed (a
  // write, a write that stopped within a record, or a close). LetGoFailureText turns that errno
  // into its system message.
  struct Failure {
    LetGoFailure failure;
    const char* text;
  };
  // The last row's error 0 is expected to read "Input/output error", the same as EIO's text, and
  // the empty path to be named as the recording stopped.
  const Failure failures[] = {
      {{"/r/a.seq", ENOSPC, LetGoFailure::kWrite},
       "The record file /r/a.seq lacks its last records: writing them after the recording stopped failed (No space "
       "left on device)"},
      {{"/r/a.seq", EIO, LetGoFailure::kWithinARecord},
       "The record file /r/a.seq may end within a record, and lacks its last records: writing them after the "
       "recording stopped failed (Input/output error)"},
      {{"/r/a.seq", EIO, LetGoFailure::kClose},
       "The record file /r/a.seq may lack its last records: closing it after the recording stopped failed "
       "(Input/output error)"},
      {{"", 0, LetGoFailure::kWrite},
       "The record file of the recording stopped lacks its last records: writing them after the recording stopped "
       "failed (Input/output error)"},
  };
  for (const Failure& f : failures) EXPECT_EQ(live_meas::LetGoFailureText(f.failure), f.text);
}

// Only the network file systems whose waits are killable: a further end signal ends the end's wait there.
// Elsewhere, a type the mount table does not name among them, the kernel holds the process until the disk
// answers.
TEST(LetGoWrites, AKillEndsTheWaitsOfNetworkFileSystemsOnly) {
  // Only these exact type names count. Names that merely look alike, such as "nfsd" and "nfs4x",
  // are refused, and so are the fuse types and an empty type.
  for (const char* type : {"nfs", "nfs4", "cifs", "smb3"}) EXPECT_TRUE(live_meas::KillEndsWaitsOn(type)) << type;
  for (const char* type : {"ext4", "xfs", "btrfs", "vfat", "tmpfs", "fuse", "fuse.sshfs", "fuseblk", "virtiofs",
                           "nfsd", "nfs4x", "", "?"})
    EXPECT_FALSE(live_meas::KillEndsWaitsOn(type)) << "'" << type << "'";
}

}  // namespace
