#pragma once

#include "jobs/job.h"
#include "jobs/outcome.h"
#include "ports/refresh_port_list.h"

#include <optional>

// What watch tells its front, on the thread that called Watch.
class WatchListener {
public:
    virtual ~WatchListener() = default;

    // A device is done, in `seconds`; `tally` counts it already. Not told of a port left alone (NotStarted).
    virtual void DeviceDone(const PortResult& result, double seconds, const Tally& tally) = 0;
    // True when the run is to end as a first stop signal ends it: once the devices at work are done.
    virtual bool StopAsked() = 0;
};

struct WatchChoices {
    // Every port, not only those with USB in their label.
    bool allPorts = false;
    // Do a device again each time it is plugged in.
    bool again = false;
};

// watch: the job (apply) on every TQ-73 present at the start and on each that is plugged in afterwards, as
// apply --all does it, several at once (see WorkerPool), each told to `listener` as soon as it is done. Each
// device is done once per run unless `again` (see Claims). Ends once the job's gate closes (the receipt given up,
// or its count of devices begun; see WorkGate) or the listener asks, once the devices being done are done, and
// says what became of the devices it told.
Tally Watch(const WatchChoices& choices, const PortEnumeration& enumerate, const Job& job, WatchListener& listener);
