// corvanta_simnet: runs the program against simulated adapters. It enters a private network
// namespace (as root, or as a user where unprivileged user namespaces are allowed), makes the
// program's simulated network (the local adapter behind the Ethernet port, K3 and K7 adapters, a K4
// TR-069 board and a version-1 adapter whose device password is "Sim-V1-Secret-Key", see
// sim_program_network.h, with the channel monitors that answer measurements and the sniffer) and two
// more veth pairs with a simulated adapter and its plain stations behind each (members of the same
// power-line network, so the tree shows them all), enables the host ends in a private settings file,
// and runs the program there with the given arguments (./scripts/try-simulated.sh passes --full-menus);
// the program sees only these interfaces. The try-out firmware packages (tryout-k3.tvk, tryout-k7.tvk,
// made by the build) and the sample inputs of Read Memory and Read Memory Blocks are copied into the
// run's home folder, where the upgrade's and the diagnostics' file dialogs start.
// Ctrl+C, SIGTERM and SIGHUP (its terminal closed) are passed on to the program, which then shuts down
// in order; the simulated network goes only after it has ended. Started with SIGHUP ignored (nohup),
// both keep ignoring it.
// Once every station that the program identifies on its own has been asked for its station
// information, it prints how long after the first discovery broadcast that was (or, after a minute,
// which stations are still waiting).
//
//   corvanta_simnet [--stations N] <program> [program arguments]      N: 1 to 32 stations behind each extra pair
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/netns.h"
#include "support/simnet/sim_identification.h"
#include "support/simnet/sim_network_rig.h"
#include "support/simnet/sim_program_network.h"

namespace {
volatile sig_atomic_t g_child = 0;

void PassOn(int sig) {
  if (g_child > 0) ::kill(g_child, sig);
}

constexpr unsigned long kMaxStations = 32;

int Usage() {
  std::fprintf(stderr, "usage: corvanta_simnet [--stations N] <program> [program arguments]\n");
  return 2;
}

// Reports how quickly the program identified the stations, from a thread of its own while the program runs.
void ReportIdentification(const simnet::IdentificationWatch& watch, const std::atomic<bool>& stop) {
  using namespace std::chrono;
  const auto giveUp = steady_clock::now() + minutes(1);
  while (!stop) {
    const auto result = watch.Check();
    const auto first = watch.FirstBroadcast();
    if (first != steady_clock::time_point{} && result.pending.empty()) {
      std::printf("corvanta_simnet: all %zu stations identified %.2f s after the first discovery broadcast\n",
                  result.stations, duration<double>(result.last - first).count());
      std::fflush(stdout);
      return;
    }
    if (steady_clock::now() > giveUp) {
      std::printf("corvanta_simnet: %zu of %zu stations not identified a minute after the start:", result.pending.size(),
                  result.stations);
      for (const auto& m : result.pending) std::printf(" %s", simnet::SimNetworkRig::MacText(m).c_str());
      std::printf("\n");
      std::fflush(stdout);
      return;
    }
    std::this_thread::sleep_for(milliseconds(50));
  }
}
}  // namespace

int main(int argc, char** argv) {
  size_t perSegment = 3;
  int first = 1;
  if (argc > 1 && std::strcmp(argv[1], "--stations") == 0) {
    char* end = nullptr;
    const unsigned long n = argc > 2 ? std::strtoul(argv[2], &end, 10) : 0;
    if (argc < 3 || end == argv[2] || *end || n < 1 || n > kMaxStations) {
      std::fprintf(stderr, "corvanta_simnet: --stations takes a number from 1 to %lu (the stations behind each of the two extra interfaces)\n",
                   kMaxStations);
      return 2;
    }
    perSegment = n;
    first = 3;
  }
  if (first >= argc) return Usage();

  std::string why;
  if (!testsupport::EnterPrivateNetns(&why)) {
    std::fprintf(stderr, "corvanta_simnet: no private network namespace: %s\n", why.c_str());
    return 1;
  }
  // One power-line network: the program's adapters and the stations behind the two more pairs, so
  // that the adapter logged in lists them all and the tree shows every one.
  const std::vector<simnet::Mac> extra = simnet::SimNetworkRig::StationMacs(2, perSegment);
  simnet::ProgramNetwork program;
  if (!program.Start("simp", &why, extra) || !program.StartChannelMonitors(&why)) {
    std::fprintf(stderr, "corvanta_simnet: the simulated network did not start: %s\n", why.c_str());
    return 1;
  }
  simnet::SimNetworkRig rig;
  const simnet::SimNetworkRig::SharedNetwork shared{simnet::ProgramNetwork::Nid(), simnet::ProgramNetwork::Stations()};
  if (!rig.Start("sim", 2, perSegment, &why, &shared)) {
    std::fprintf(stderr, "corvanta_simnet: the simulated adapters did not start: %s\n", why.c_str());
    return 1;
  }
  // Their PHY rates move from one answer to the next, as those of the program's network do.
  for (const auto& segment : rig.segments()) segment->network->SetRatesMove(true);

  // A private home for this run: settings (with the host ends enabled), the single-instance lock and
  // the program folder (view.log) and the working folder (engine.log, layer-2 logs).
  char tmpl[] = "/tmp/corvanta_simnet.XXXXXX";
  const char* home = ::mkdtemp(tmpl);
  if (!home) {
    std::perror("corvanta_simnet: mkdtemp");
    return 1;
  }
  const std::string config = std::string(home) + "/config";
  ::mkdir(config.c_str(), 0700);
  ::mkdir((config + "/Halvetic").c_str(), 0700);
  {
    std::ofstream settings(config + "/Halvetic/Corvanta.conf");
    settings << "EnableAdapters=" << program.EnableAdaptersText() << rig.EnableAdaptersText() << "\n";
  }
  ::chmod((config + "/Halvetic/Corvanta.conf").c_str(), 0600);
  // The try-out packages and the diagnostics' sample inputs beside the settings: the upgrade's and the
  // diagnostics' file dialogs open in the home folder.
  const std::pair<const char*, const char*> tryout[] = {{CORVANTA_TRYOUT_PACKAGES, "tryout-k3.tvk"},
                                                         {CORVANTA_TRYOUT_PACKAGES, "tryout-k7.tvk"},
                                                         {CORVANTA_TRYOUT_SAMPLES, "tryout-read-memory.txt"},
                                                         {CORVANTA_TRYOUT_SAMPLES, "tryout-memory-blocks.txt"}};
  for (const auto& file : tryout) {
    std::ifstream in(std::string(file.first) + "/" + file.second, std::ios::binary);
    std::ofstream out(std::string(home) + "/" + file.second, std::ios::binary);
    out << in.rdbuf();
    if (!in || !out) std::fprintf(stderr, "corvanta_simnet: the try-out file %s could not be copied\n", file.second);
  }

  std::printf("corvanta_simnet: the simulated network behind %s (local adapter %s, version-1 adapter %s, whose "
              "device password is \"%s\")\n",
              program.host().c_str(), simnet::SimNetworkRig::MacText(simnet::ProgramNetwork::Local()).c_str(),
              simnet::SimNetworkRig::MacText(simnet::ProgramNetwork::Version1()).c_str(),
              simnet::ProgramNetwork::kVersion1Password);
  std::printf("corvanta_simnet: device passwords (\"Authorize\" takes any of them):");
  for (const auto& m : simnet::ProgramNetwork::Stations())
    std::printf(" %s %s", simnet::SimNetworkRig::MacText(m).c_str(), simnet::ProgramNetwork::DevicePassword(m).c_str());
  std::printf("\ncorvanta_simnet: try-out firmware packages tryout-k3.tvk and tryout-k7.tvk, and the input files "
              "tryout-read-memory.txt (Read Memory) and tryout-memory-blocks.txt (Read Memory Blocks) in %s\n",
              home);
  std::printf("corvanta_simnet: simulated adapters behind");
  for (const auto& seg : rig.segments()) {
    std::printf(" %s (", seg->host.c_str());
    for (size_t i = 0; i < seg->stations.size(); ++i)
      std::printf("%s%s", i ? " " : "", simnet::SimNetworkRig::MacText(seg->stations[i]).c_str());
    std::printf(")");
  }
  std::printf("\ncorvanta_simnet: logs and settings of this run in %s\n", home);
  std::fflush(stdout);

  struct sigaction sa {};
  sa.sa_handler = PassOn;
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);
  // A closed terminal must not end this process first: the program would find its adapters gone and
  // wait for them. An ignored SIGHUP is left so, and the program inherits it ignored, as it expects.
  struct sigaction hangUp {};
  if (::sigaction(SIGHUP, nullptr, &hangUp) != 0 || hangUp.sa_handler != SIG_IGN) ::sigaction(SIGHUP, &sa, nullptr);

  const pid_t pid = ::fork();
  if (pid < 0) {
    std::perror("corvanta_simnet: fork");
    return 1;
  }
  if (pid == 0) {
    ::setenv("HOME", home, 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("MYAPPDIR", home, 1);
    if (::chdir(home) != 0) _exit(127);
    std::vector<char*> args(argv + first, argv + argc);
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    std::perror("corvanta_simnet: exec");
    _exit(127);
  }
  g_child = pid;
  simnet::IdentificationWatch watch;
  watch.Add(program.sim(), program.discovery(), simnet::ProgramNetwork::IdentifiedOnDiscovery());
  for (const auto& seg : rig.segments()) watch.Add(*seg->sim, *seg->discovery, seg->stations);
  std::atomic<bool> stopWatch{false};
  std::thread watcher([&] { ReportIdentification(watch, stopWatch); });
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  stopWatch = true;
  watcher.join();
  rig.Stop();
  program.Stop();
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
