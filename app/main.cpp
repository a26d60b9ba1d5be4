// The program's entry: its command line (app/command_line.h), then its one application object,
// run by the platform on the X11 display when there is one. A command line that is refused ends
// the program before any window opens.
#include "app/command_line.h"
#include "app/veltra.h"
#include "platform/x11_display.h"

#include <cstdio>
#include <string>
#include <vector>

CVeltraApp theApp;

int main(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!line.Error.empty()) {
    std::fprintf(stderr, "veltra: %s\n%s", line.Error.c_str(), kCommandLineUsage);
    return 2;
  }
  if (line.HelpAsked) {
    std::fputs(kCommandLineUsage, stdout);
    return 0;
  }
  theApp.UseLinkSettings(line.Link);
  // The main window's template has no caption: the task bar and the window manager show this.
  platform::SetDesktopName(L"Veltra DSP tuner");
  platform::ChooseDisplay();
  return platform::RunApp();
}
