// How much memory a long offscreen run of the game holds: starts `shapetown --offscreen` on the
// city for N minutes of game time (the fixed frame time: 60 frames a second) with a throw-away
// data folder, samples its resident memory every second, and reports the peak (the kernel's
// own count at exit) and the resident memory at each tenth of the run.
//
//   st_memory_bench [MINUTES] [-- extra shapetown options]     (default 10 minutes)
//
//   offscreen 10 min: peak 142 MB (1210 s of wall time); resident by tenths of the run: 118 126 ... MB
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

/// The process's resident memory in kB, from /proc (0 once it is gone).
long resident_kb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const double minutes = argc > 1 && std::string(argv[1]) != "--" ? std::atof(argv[1]) : 10.0;
    if (!(minutes > 0)) {
        std::fprintf(stderr, "usage: st_memory_bench [MINUTES] [-- shapetown options]\n");
        return 2;
    }
    const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                       ("shapetown-memory-bench-" + std::to_string(getpid()));
    std::vector<std::string> args = {ST_SHAPETOWN_EXE, "--offscreen", "--lang", "en", "--seconds",
                                     std::to_string(minutes * 60.0), "--data-dir", data.string()};
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--")
            for (int j = i + 1; j < argc; ++j) args.emplace_back(argv[j]);
    std::vector<char*> child_argv;
    for (std::string& a : args) child_argv.push_back(a.data());
    child_argv.push_back(nullptr);

    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("st_memory_bench: fork");
        return 1;
    }
    if (pid == 0) {
        execv(child_argv[0], child_argv.data());
        std::perror("st_memory_bench: exec");
        _exit(127);
    }
    // The game's progress is not visible from outside: the samples are reported by tenths of the
    // run's wall time.
    std::vector<long> samples;
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) break;
        samples.push_back(resident_kb(pid));
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    const double wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::filesystem::remove_all(data);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "st_memory_bench: shapetown did not finish cleanly (status %d)\n", status);
        return 1;
    }
    std::printf("offscreen %g min: peak %ld MB (%.0f s of wall time); resident by tenths of the run:", minutes,
                usage.ru_maxrss / 1024, wall_s);
    for (int tenth = 1; tenth <= 10 && !samples.empty(); ++tenth) {
        const size_t at = std::min(samples.size() - 1, samples.size() * static_cast<size_t>(tenth) / 10);
        std::printf(" %ld", samples[at] / 1024);
    }
    std::printf(" MB\n");
    return 0;
}
