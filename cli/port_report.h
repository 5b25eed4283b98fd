#pragma once

#include "jobs/job.h"

// What get, diff, set and apply print on standard output of the one port they did, once it went well: the
// device's state (get), its differences (diff), or what was written and what the device reports now.
void PrintPortReport(const PortResult& result, Job::Action action, bool verify);
