// The application's version text: kept in the main window's hidden label 1276 and shown on the
// About box's APP line.
#pragma once

constexpr const wchar_t* kAppVersionText = L"41_03_190716V2";
