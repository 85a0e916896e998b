// Fills the shell's hooks with the company file, the preferences, the
// workspace and the status bar; tradeapp calls it before its module runs.
#pragma once

void InstallCompanyHooks() noexcept;
