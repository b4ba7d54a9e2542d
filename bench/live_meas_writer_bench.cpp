// The record file's writer thread on a disk that keeps up: records of the sizes the channel monitor
// gives (a BLER record of some 42 KB, a data record of some 380 KB, a small one of some 4 KB) appended
// as fast as the writer takes them, then the recording stopped. The writer writes a record in pieces as
// large as the disk's pace allows (at most 16 KiB), so that the program's end can give up a write let go
// by a stop between two of them; this is what those pieces cost where the disk is fast. Disks (`disk`): a
// regular file in the temporary folder (the page cache, 0), a regular file on a disk served by the
// process through /dev/fuse that answers every write at once (1: each write call a round trip to the
// serving thread; needs root and /dev/fuse, else skipped), and a pipe that a thread reads as fast as it
// can (2: a record file that is a FIFO). Counters:
//   mb_per_s             what the records take in the file, over the time from the first Append until
//                        Stop returned
//   write_calls_per_mib  the write system calls of the writer's thread, per MiB written
//   records              records written
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "MeasRecordWriter.h"
#include "support/held_disk.h"
#include "support/test_paths.h"

namespace {

using Clock = std::chrono::steady_clock;

// The write system calls made so far by each thread of this process.
std::map<std::string, long long> WriteCallsByThread() {
  std::map<std::string, long long> calls;
  DIR* tasks = ::opendir("/proc/self/task");
  if (!tasks) return calls;
  while (const dirent* task = ::readdir(tasks)) {
    if (task->d_name[0] == '.') continue;
    std::ifstream io(std::string("/proc/self/task/") + task->d_name + "/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
      if (key == "syscw:") calls[task->d_name] = value;
  }
  ::closedir(tasks);
  return calls;
}

// The write calls of the threads started since `before` was taken (the writer's own, not those of the
// threads that serve the disk).
long long WriteCallsSince(const std::map<std::string, long long>& before) {
  long long calls = 0;
  for (const auto& thread : WriteCallsByThread())
    if (before.find(thread.first) == before.end()) calls += thread.second;
  return calls;
}

live_meas::Record Sized(size_t points, int i) {
  auto r = std::make_shared<chmon::tS_MeasData>();
  r->family = chmon::kFamilyVyra;
  r->type = chmon::DATA_CURVE_MEASURE;
  r->auth_node = "02:5e:00:00:00:01";
  r->MC = "00:00:00:00:00:00";
  r->rx_gain = i;
  r->values.assign(points, {1.8, -3.0});
  return r;
}

void BM_RecordWriterOntoAFastDisk(benchmark::State& state) {
  const bool fuse = state.range(0) == 1;
  const bool pipe = state.range(0) == 2;
  const size_t points = static_cast<size_t>(state.range(1));
  const int records = static_cast<int>(state.range(2));
  std::unique_ptr<testsupport::HeldDisk> held;
  std::unique_ptr<testsupport::ScratchDir> scratch;
  std::string path;
  if (fuse) {
    held = std::make_unique<testsupport::HeldDisk>();
    if (!held->ok()) {
      state.SkipWithError(("no disk of the test's own: " + held->why()).c_str());
      return;
    }
    path = held->file("record.seq");
  } else if (!pipe) {
    scratch = std::make_unique<testsupport::ScratchDir>();
    path = scratch->file("record.seq");
  }
  double bytes = 0, seconds = 0, calls = 0, written = 0;
  for (auto _ : state) {
    // The pipe's reader: what it read, once the writing end is closed.
    std::thread reader;
    size_t piped = 0;
    FILE* file = nullptr;
    if (pipe) {
      int ends[2];
      if (::pipe2(ends, O_CLOEXEC) != 0) {
        state.SkipWithError("cannot make the pipe");
        return;
      }
      reader = std::thread([fd = ends[0], &piped] {
        char block[65536];
        for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;) piped += static_cast<size_t>(n);
        ::close(fd);
      });
      file = ::fdopen(ends[1], "w");
    } else {
      file = std::fopen(path.c_str(), "w");
    }
    if (!file) {
      state.SkipWithError("cannot open the record file");
      return;
    }
    const std::map<std::string, long long> before = WriteCallsByThread();
    live_meas::MeasRecordWriter writer;
    writer.Start(file, {});
    const auto from = Clock::now();
    for (int i = 0; i < records; ++i) writer.Append(Sized(points, i), "10:00:00; 03/05/21");
    writer.Stop();
    seconds += std::chrono::duration<double>(Clock::now() - from).count();
    calls += static_cast<double>(WriteCallsSince(before));
    written += static_cast<double>(writer.GetCounts().written);
    std::fclose(file);
    if (pipe) {
      reader.join();
      bytes += static_cast<double>(piped);
      continue;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) bytes += static_cast<double>(st.st_size);
  }
  state.counters["mb_per_s"] = seconds > 0 ? bytes / seconds / 1e6 : 0;
  state.counters["write_calls_per_mib"] = bytes > 0 ? calls / (bytes / (1 << 20)) : 0;
  state.counters["records"] = written;
}
BENCHMARK(BM_RecordWriterOntoAFastDisk)
    ->ArgNames({"disk", "points", "records"})
    ->Args({0, 200, 2000})
    ->Args({0, 2000, 500})
    ->Args({0, 19000, 50})
    ->Args({1, 200, 2000})
    ->Args({1, 2000, 500})
    ->Args({1, 19000, 50})
    ->Args({2, 200, 2000})
    ->Args({2, 2000, 500})
    ->Args({2, 19000, 50})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
