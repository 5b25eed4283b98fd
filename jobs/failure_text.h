#pragma once

#include "link/device_link.h"
#include "link/reporter.h"

#include <optional>
#include <string>

// A report on one line: its text, with the system's description of a system code.
std::string OneLine(const Report& report);

// The link's last failure on one line, followed by `more`; `more` alone when the link keeps none (its last
// exchange went through, as before a setting that reads back otherwise or a value refused).
std::string FailureText(const DeviceLink& link, const std::string& more);
// The same of a failure the link kept before.
std::string FailureText(const std::optional<Report>& failure, const std::string& more);
