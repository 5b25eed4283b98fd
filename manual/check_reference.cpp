// Fails the build when the manual page or either language of the manual's tq73ctl section names a command, an
// option or an exit status that tq73ctl lacks, or lacks one it has:
//     check_reference PAGE.1 MANUAL.md
// tq73ctl's own are read from the definitions it parses its command line with.
#include "cli/command.h"
#include "manual/manual_check.h"
#include "manual/reference_check.h"

#include <cstdio>
#include <sstream>

namespace {

void AddNames(std::string_view names, std::set<std::string>& into) {
    std::stringstream all{std::string(names)};
    for (std::string name; std::getline(all, name, ',');) {
        into.insert(name);
    }
}

Reference ProgramReference() {
    Reference program;
    for (const std::string_view names : {option::kTrace.names, option::kHelpNames, option::kVersionNames}) {
        AddNames(names, program.options);
    }
    for (const CommandDefinition* command : Commands()) {
        program.commands.emplace(command->name);
        for (const OptionDefinition* option : command->options) {
            AddNames(option->names, program.options);
        }
    }
    for (const ExitStatus status : ExitStatuses()) {
        program.statuses.insert(static_cast<int>(status));
    }
    return program;
}

} // namespace

int main(int argc, char** argv) {
    std::string page;
    std::string manual;
    if (argc != 3 || !ReadWholeFile(argv[1], page) || !ReadWholeFile(argv[2], manual)) {
        std::fputs("usage: check_reference PAGE.1 MANUAL.md (both readable)\n", stderr);
        return 2;
    }
    std::vector<Reference> documents = ManualReferences(manual);
    if (documents.size() != 2) {
        std::fprintf(stderr, "check_reference: %s has %zu tq73ctl sections, not one per language\n", argv[2],
                     documents.size());
        return 1;
    }
    documents.push_back(ManPageReference(page));
    const Reference program = ProgramReference();
    int problems = 0;
    for (const Reference& document : documents) {
        for (const std::string& line : Mismatches(program, document)) {
            std::fprintf(stderr, "check_reference: %s\n", line.c_str());
            ++problems;
        }
    }
    return problems == 0 ? 0 : 1;
}
