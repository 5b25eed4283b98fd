/*
 * Sizes and prints the aligned lines that list ports: each column's width is its longest showable
 * text, and each line pads its cells to those widths.
 */
#include "cli/port_lines.h"

#include "cli/output.h"
#include "text/showable_text.h"

#include <algorithm>

std::size_t PortColumnWidth(const std::vector<const PortEntry*>& ports) {
    std::size_t width = 0;
    for (const PortEntry* entry : ports) {
        // Widths count the bytes of ShowableText, the form the line prints.
        width = std::max(width, ShowableText(entry->port).size());
    }
    return width;
}

PortColumns ColumnsOf(const std::vector<Target>& targets) {
    // The dash of a port without a serial number is a column's width too.
    PortColumns columns{0, 1};
    for (const Target& target : targets) {
        columns.port = std::max(columns.port, ShowableText(target.entry.port).size());
        columns.serial = std::max(columns.serial, ShowableText(target.names.serialNumber).size());
    }
    return columns;
}

void PrintPortLine(const PortResult& result, const PortColumns& columns, std::string_view tail) {
    const std::string serial = result.names.serialNumber.empty() ? "-" : ShowableText(result.names.serialNumber);
    // Each {:<{}} pads its text on the right to the width that follows it: port "ttyACM1" in a
    // width of 9 gets two spaces, then two more as the gap.
    Print(stdout, "{:<{}}  {:<{}}  {}{}\n", ShowableText(result.port), columns.port, serial, columns.serial,
          LineText(result.outcome, result.verified, result.status, result.message), tail);
}

void PrintDifferences(const std::vector<Difference>& differences, std::string_view indent) {
    for (const Difference& difference : differences) {
        Print(stdout, "{}{}\n", indent, DifferenceLine(difference));
    }
}
