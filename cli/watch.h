#pragma once

#include "cli/device_job.h"
#include "cli/exit_status.h"
#include "cli/options.h"
#include "cli/receipt.h"
#include "ports/refresh_port_list.h"

#include <vector>

// watch: applies the settings to every TQ-73 present at the start and to each that is plugged in afterwards,
// as apply --all does one device (only what differs, read back, recorded in the receipt), several at once (up
// to kMaxWorkers), one line per device as soon as it is done and a running count. A device is known by its USB
// serial number, else by its GINF hardware id, else by its port (forgotten when the port goes), and is done
// once per run unless `--again`; one that failed is tried again when it is plugged in again. Ends after
// `--count` devices, or on a stop signal once the devices being done are done, with a summary line and the
// worst status of the devices it did (Ok when each was set and read back, or already matched).
ExitStatus Watch(const Options& options, const PortEnumeration& enumerate, const SettingsFor& settingsFor,
                 Receipt* receipt);
