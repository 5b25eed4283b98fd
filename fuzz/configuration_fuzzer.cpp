// What tq73ctl takes from the user: a configuration file, or SETTING words. Input: a first byte choosing which
// ('F' or anything else: the rest is a file; 'S': the rest is SETTING words separated by NUL bytes). Nothing may
// throw; every setting accepted must then be refused by the window's checks with a reason, or make commands
// that fit the device's line.

#include "fuzz/fuzz_input.h"
#include "fuzz/require.h"
#include "jobs/configuration.h"
#include "jobs/setting.h"
#include "protocol/apply_settings.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

bool FitsTheLine(const std::string& command) {
    return !command.empty() && command.size() <= kMaxCommandLength &&
           std::all_of(command.begin(), command.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

void CheckAccepted(const std::vector<Setting>& settings) {
    std::array<PanelInput, 2> panels = {PanelInput{"9600", 0, 2, 1, 0, "11", "13"},
                                        PanelInput{"9600", 0, 2, 1, 0, "11", "13"}};
    for (const Setting& setting : settings) {
        FUZZ_REQUIRE(setting.port == DevicePort::A || setting.port == DevicePort::B);
        const std::string refusal = RefusalAlone(setting);
        std::string error;
        const bool applied = ApplySetting(panels, setting, error);
        FUZZ_REQUIRE(applied || !refusal.empty());
    }
    const ApplyPlan plan = PlanApply(panels);
    if (plan.Refused()) {
        return;
    }
    for (const auto& commands : {plan.commands.line, plan.commands.characters}) {
        for (const std::string& command : commands) {
            FUZZ_REQUIRE(FitsTheLine(command));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view rest = AsText(data + 1, size - 1);
    std::string error;
    if (data[0] != 'S') {
        if (const std::optional<std::vector<Setting>> settings = ParseConfiguration(rest, error)) {
            CheckAccepted(*settings);
        } else {
            FUZZ_REQUIRE(!error.empty());
        }
        return 0;
    }
    std::vector<Setting> settings;
    for (const std::string_view word : SplitAtNul(rest)) {
        if (const std::optional<Setting> setting = ParseSetting(word, error)) {
            settings.push_back(*setting);
        } else {
            FUZZ_REQUIRE(!error.empty());
        }
    }
    CheckAccepted(settings);
    return 0;
}
