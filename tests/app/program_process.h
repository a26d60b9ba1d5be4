// The program itself (app/veltra) started as a process of its own with a command line and a home
// of its own, headless (no DISPLAY) or on the X display a test names; its standard error is
// readable.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

class Program {
 public:
  explicit Program(std::vector<std::string> args, const std::string& display = {}) {
    Home =
        std::filesystem::temp_directory_path() / ("veltra-program-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(Home);
    args.insert(args.begin(), VELTRA_PROGRAM);
    int err[2];
    if (::pipe(err) != 0) return;
    Pid = ::fork();
    if (Pid == 0) {
      ::dup2(err[1], STDERR_FILENO);
      if (display.empty())
        ::unsetenv("DISPLAY");
      else
        ::setenv("DISPLAY", display.c_str(), 1);
      ::setenv("HOME", Home.c_str(), 1);
      ::setenv("XDG_CONFIG_HOME", (Home / "config").c_str(), 1);
      std::vector<char*> argv;
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(err[1]);
    ErrFd = err[0];
  }
  ~Program() {
    if (Pid > 0) {
      ::kill(Pid, SIGKILL);
      ::waitpid(Pid, nullptr, 0);
    }
    if (ErrFd >= 0) ::close(ErrFd);
    std::filesystem::remove_all(Home);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The exit code once the program has ended by itself (-1: it did not end within `patience`, or
  // it ended by a signal).
  int Wait(std::chrono::milliseconds patience = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(Pid, &status, WNOHANG) == Pid) {
        Pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }

  // What the program wrote to its standard error, up to its end.
  std::string Errors() {
    std::string text;
    char buffer[1024];
    for (;;) {
      pollfd fd = {ErrFd, POLLIN, 0};
      if (::poll(&fd, 1, 10000) != 1) return text;
      const ssize_t n = ::read(ErrFd, buffer, sizeof buffer);
      if (n <= 0) return text;
      text.append(buffer, static_cast<size_t>(n));
    }
  }

  bool Running() const { return Pid > 0 && ::kill(Pid, 0) == 0; }
  pid_t Id() const { return Pid; }

 private:
  pid_t Pid = -1;
  int ErrFd = -1;
  std::filesystem::path Home;
};
