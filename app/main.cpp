// The program's entry: its one application object, run by the platform on the X11
// display when there is one. The program reads no command line.
#include "app/veltra.h"
#include "platform/x11_display.h"

CVeltraApp theApp;

int main() {
  platform::ChooseDisplay();
  return platform::RunApp();
}
