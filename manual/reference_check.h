#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

// What a reference of tq73ctl names: its commands, its options ("-p", "--port") and its exit statuses.
struct Reference {
    std::string where;
    std::set<std::string> commands;
    std::set<std::string> options;
    std::set<int> statuses;
};

// The manual page (troff): the commands of its SYNOPSIS (".B tq73ctl list"), every option it names, and the
// statuses its EXIT STATUS section heads (".B 3").
Reference ManPageReference(std::string_view page);

// Each `tq73ctl` section of the manual (Markdown), one per language: from a level-2 heading whose anchor ends in
// "-tq73ctl" to the next level-2 heading. The commands it shows run (`tq73ctl list`, "$ tq73ctl list"), every
// option it names, and the statuses of its table of exit statuses (rows "| 3 | ... |").
std::vector<Reference> ManualReferences(std::string_view markdown);

// What `document` names that `program` lacks, and what it lacks that `program` has, a line each.
std::vector<std::string> Mismatches(const Reference& program, const Reference& document);
