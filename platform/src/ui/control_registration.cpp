// Registers the standard control classes with the core's window classes, so that dialog
// templates and CreateWindowExW make them by name, and installs the framework's error box.
#include "button_proc.h"
#include "combo_proc.h"
#include "edit_proc.h"
#include "exception_report.h"
#include "list_proc.h"
#include "menu_popup.h"
#include "platform/button.h"
#include "platform/combobox.h"
#include "platform/edit.h"
#include "platform/progress.h"
#include "platform/slider.h"
#include "platform/static_ctrl.h"
#include "platform/ui_controls.h"
#include "progress_proc.h"
#include "static_proc.h"
#include "trackbar_proc.h"

#include <mutex>

namespace platform {
namespace {

template <typename Proc, typename Wrapper>
void Register(const wchar_t* name, UINT style) {
  WindowClassInfo info;
  info.Name = name;
  info.Style = style;
  info.MakeProc = [](HWND) -> std::unique_ptr<ClassProc> { return std::make_unique<Proc>(); };
  info.MakeWrapper = []() -> CWnd* { return new Wrapper; };
  RegisterWindowClass(std::move(info));
}

}  // namespace

void RegisterStandardControls() {
  static std::once_flag once;
  std::call_once(once, [] {
    Register<ui::EditProc, CEdit>(WC_EDITW, CS_DBLCLKS);
    Register<ui::ButtonProc, CButton>(WC_BUTTONW, CS_DBLCLKS);
    Register<ui::StaticProc, CStatic>(WC_STATICW, CS_DBLCLKS);
    Register<ui::ComboProc, CComboBox>(WC_COMBOBOXW, CS_DBLCLKS);
    Register<ui::ListProc, CListBox>(WC_LISTBOXW, CS_DBLCLKS);
    Register<ui::TrackbarProc, CSliderCtrl>(TRACKBAR_CLASSW, 0);
    Register<ui::ProgressProc, CProgressCtrl>(PROGRESS_CLASSW, 0);
    ExceptionReporterSlot() = ui::ShowExceptionBox;
    ui::InstallMenuWindow();
  });
}

}  // namespace platform

// Referenced by the module's link option, so the registration below is in every program.
extern "C" void platform_ui_register_controls() {
  platform::RegisterStandardControls();
}

namespace {
[[maybe_unused]] const bool Registered = (platform_ui_register_controls(), true);
}  // namespace
