// The dspsim program as a process: its options, its ready line, serving TCP, its dump at exit.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Starts the program with the arguments; its standard output is readable from out_fd.
struct Process {
  // Stays -1 when the pipes or the fork fail, and goes back to -1 once Wait() has collected the
  // child.
  pid_t Pid = -1;
  int OutFd = -1;
  // The end the test writes to; what goes in here arrives on the child's standard input.
  int InFd = -1;

  explicit Process(std::vector<std::string> args) {
    // execv passes the argument list as it is, so the program's own path has to be put in front as
    // argv[0].
    args.insert(args.begin(), DSPSIM_PROGRAM);
    int out[2];
    int in[2];
    if (::pipe(out) != 0 || ::pipe(in) != 0) return;
    Pid = ::fork();
    if (Pid == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::dup2(in[0], STDIN_FILENO);
      // The pointers lead into the strings of args, which must stay unchanged until execv has
      // taken them. execv finds the end of the list by the null pointer.
      std::vector<char*> argv;
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    ::close(in[0]);
    OutFd = out[0];
    InFd = in[1];
  }

  ~Process() {
    // A collected child has Pid -1, and kill(-1) would signal every process the user may signal,
    // so the check must stay. A child still running, as after a failed assertion, is ended here
    // and reaped so that no zombie remains.
    if (Pid > 0) {
      ::kill(Pid, SIGKILL);
      ::waitpid(Pid, nullptr, 0);
    }
    ::close(OutFd);
    ::close(InFd);
  }

  // One line of standard output; empty at its end or after a generous wait.
  std::string ReadLine() {
    std::string line;
    char c;
    while (true) {
      // The ten seconds count anew for each byte, not for the whole line. On a timeout or at the
      // end of the output, the part of the line read so far is returned. Reading single bytes
      // leaves the following line in the pipe for the next call.
      pollfd fd = {OutFd, POLLIN, 0};
      if (::poll(&fd, 1, 10000) != 1 || ::read(OutFd, &c, 1) != 1) return line;
      if (c == '\n') return line;
      line.push_back(c);
    }
  }

  // Everything up to the end of standard output.
  std::string ReadAll() {
    std::string text;
    char buffer[1024];
    for (;;) {
      pollfd fd = {OutFd, POLLIN, 0};
      if (::poll(&fd, 1, 10000) != 1) return text;
      // Zero comes once no process holds the write end open. That is why the constructor closes
      // the parent's copy of out[1]; with it open, this loop would end by the timeout.
      const ssize_t n = ::read(OutFd, buffer, sizeof buffer);
      if (n <= 0) return text;
      text.append(buffer, static_cast<size_t>(n));
    }
  }

  // Blocks without a time limit until the child ends. The result is its exit status, or -1 when a
  // signal killed it, so a test that expects 0 also rules out death by signal.
  int Wait() {
    int status = 0;
    ::waitpid(Pid, &status, 0);
    Pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST(Program, HelpListsItsOptions) {
  Process program({"--help"});
  // Reading to the end before Wait() keeps the child from blocking on a full pipe while the test
  // waits for it to exit.
  const std::string text = program.ReadAll();
  for (const char* option : {"--tcp-port", "--device-id", "--media-version", "--log", "--dump", "--state",
                             "--fault", "--frame-gap-ms", "--alt-inputs", "--help"}) {
    EXPECT_NE(text.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(program.Wait(), 0);
}

TEST(Program, RefusesBadOptions) {
  // In turn: a port above 65535, a device id of 15 characters, an unknown fault action, an unknown
  // option, and an option without its value.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--tcp-port", "70000"},
                                             {"--device-id", "FIFTEEN-LETTERS"},
                                             {"--fault", "explode"},
                                             {"--bogus"},
                                             {"--log"}}) {
    Process program(args);
    // A program that could not be started would give 127 from the constructor's child branch, so 2
    // shows that the program itself refused.
    EXPECT_EQ(program.Wait(), 2) << args[0];
  }
}

TEST(Program, ServesTcpAndDumpsItsStateWhenStopped) {
  const std::filesystem::path dump =
      std::filesystem::temp_directory_path() / ("dspsim-dump-" + std::to_string(::getpid()) + ".json");
  // Port 0 lets the system pick a free port, so the test has to learn the number from the ready
  // line. Reading that line also holds back the connection until the program says it is ready.
  Process program({"--tcp-port", "0", "--device-id", "RZA-10", "--dump", dump.string()});
  const std::string ready = program.ReadLine();
  ASSERT_EQ(ready.rfind("dspsim ready", 0), 0u) << ready;
  const size_t colon = ready.find("127.0.0.1:");
  ASSERT_NE(colon, std::string::npos);
  const int port = std::stoi(ready.substr(colon + 10));

  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Sync byte, payload length, payload, then the sum of the payload: 0x10 + 0x05 = 0x15 here, and
  // 0x01 + 0x8A = 0x8B in the poll below.
  const uint8_t source[] = {0x5A, 0x02, 0x10, 0x05, 0x15};
  const uint8_t pollFrame[] = {0x5A, 0x02, 0x01, 0x8A, 0x8B};
  ASSERT_EQ(::send(fd, source, sizeof source, 0), ssize_t(sizeof source));
  ASSERT_EQ(::send(fd, pollFrame, sizeof pollFrame, 0), ssize_t(sizeof pollFrame));
  uint8_t reply[3] = {};
  pollfd pfd = {fd, POLLIN, 0};
  ASSERT_EQ(::poll(&pfd, 1, 10000), 1);
  // The poll went out after the source command, so its reply shows that the source was already
  // taken before the program is stopped.
  ASSERT_EQ(::recv(fd, reply, sizeof reply, MSG_WAITALL), 3);
  EXPECT_EQ(reply[0], 0xA5);
  EXPECT_EQ(reply[2], 0x01);
  ::close(fd);

  ASSERT_EQ(::kill(program.Pid, SIGTERM), 0);
  // The dump is written as the program ends, so the file may be read only after this wait. Status
  // 0 also means that SIGTERM led to an orderly exit.
  EXPECT_EQ(program.Wait(), 0);
  std::stringstream json;
  json << std::ifstream(dump).rdbuf();
  EXPECT_NE(json.str().find("\"model_code\": 3"), std::string::npos) << json.str();
  EXPECT_NE(json.str().find("\"input_source\": 5"), std::string::npos);
  std::filesystem::remove(dump);
}

TEST(Program, AnswersControlCommandsOnItsInput) {
  Process program({"--tcp-port", "0"});
  ASSERT_EQ(program.ReadLine().rfind("dspsim ready", 0), 0u);
  // The bad line comes second: its error line shows that the program still reads its input after a
  // command it accepted.
  const std::string commands = "fault drop cmd=04 index=3\nbogus\n";
  ASSERT_EQ(::write(program.InFd, commands.data(), commands.size()), ssize_t(commands.size()));
  EXPECT_EQ(program.ReadLine().rfind("armed drop cmd=04 index=3", 0), 0u);
  EXPECT_EQ(program.ReadLine().rfind("error: unknown command", 0), 0u);
}

}  // namespace
