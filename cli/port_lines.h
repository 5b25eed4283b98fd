#pragma once

#include "jobs/port_result.h"
#include "ports/port_entry.h"

#include <cstddef>
#include <string_view>
#include <vector>

// The widths of the columns a port's line starts with, so that the lines of many ports line up.
struct PortColumns {
    std::size_t port = 0;
    std::size_t serial = 0;
};

// The width of a column of these ports' names.
std::size_t PortColumnWidth(const std::vector<const PortEntry*>& ports);

// The columns of the lines of these targets: their names and serial numbers.
PortColumns ColumnsOf(const std::vector<Target>& targets);

// A port's line on standard output: "ttyACM1  AT0001  set, verified", `tail` after it; a port without a serial
// number shows "-" in its place.
void PrintPortLine(const PortResult& result, const PortColumns& columns, std::string_view tail = "");

// Each difference on a line of its own, "a.rate  9600 -> 38400", after `indent`.
void PrintDifferences(const std::vector<Difference>& differences, std::string_view indent = "");
