/*
 * Reads line-settings and flow-character reply payloads into their structs, and maps wire codes to
 * button indices. It also builds a port's GBRT and GXCH read commands.
 */
#include "protocol/port_settings.h"

#include "protocol/fields.h"

std::optional<LineSettings> ParseLineSettings(std::string_view payload, CodePage codePage) {
    FieldList f = SplitFields(payload, codePage);
    if (f.size() < 7) {
        return std::nullopt;
    }
    // Field 0 is skipped, and any field after 6 is ignored. The fields are moved out of the local
    // list.
    return LineSettings{std::move(f[1]), std::move(f[2]), std::move(f[3]),
                        std::move(f[4]), std::move(f[5]), std::move(f[6])};
}

std::optional<FlowCharacters> ParseFlowCharacters(std::string_view payload, CodePage codePage) {
    FieldList f = SplitFields(payload, codePage);
    if (f.size() < 3) {
        return std::nullopt;
    }
    return FlowCharacters{std::move(f[1]), std::move(f[2])};
}

// The first exact match wins. "E" among the parity codes gives 2, while "e" gives -1.
int CodeIndex(std::span<const char* const> codes, std::string_view field) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (field == codes[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string LineSettingsQuery(DevicePort port) {
    return std::string("GBRT") + Letter(port);
}

std::string FlowCharactersQuery(DevicePort port) {
    return std::string("GXCH") + Letter(port);
}
