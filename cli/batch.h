#pragma once

#include "cli/configuration.h"
#include "cli/exit_status.h"
#include "cli/options.h"
#include "cli/receipt.h"
#include "cli/setting.h"
#include "cli/write_settings.h"
#include "ports/refresh_port_list.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The settings for one device, chosen by its port and the names that stay with it; none, with the reason in
// `error`, when there are none for it (`apply --undo` with a receipt that has no line for the device).
using SettingsFor = std::function<std::optional<std::vector<Setting>>(const std::string& port, const DeviceNames& names,
                                                                      std::string& error)>;

// diff --all and apply --all: every port a probe asks is asked for GINF, and each TQ-73 found is loaded and
// compared with its settings (diff) or has them written, read back and recorded in the receipt when there is
// one (apply), one device after another, whatever became of the ones before; other ports get nothing beyond
// GINF. One line per port (the differences under it), and a last line that counts what became of them all.
// A port is a TQ-73 that failed when it answers as one but is not done, when its USB identity names a TQ-73 but
// it does not answer as one, and when it cannot be opened (it may hold one). The exit status is the worst of
// those failures (see Worse); with none, NoPort when no TQ-73 was found, TooFew when fewer than `--expect` were
// set or already matched, and for diff Differs when any differs. Each setting must have passed the window's
// checks alone.
ExitStatus DiffAll(const Options& options, const PortEnumeration& enumerate, const SettingsFor& settingsFor);
ExitStatus ApplyToAll(const Options& options, const PortEnumeration& enumerate, const SettingsFor& settingsFor,
                      Receipt* receipt);
