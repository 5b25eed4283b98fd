// The line settings and flow-control characters replies over any payload, in both code pages: a code page
// selector byte, then the payload.

#include "fuzz/fuzz_input.h"
#include "fuzz/require.h"
#include "protocol/fields.h"
#include "protocol/port_settings.h"
#include "text/messages.h"

#include <cstdint>
#include <span>
#include <string>

namespace {

// CodeIndex must give -1, or an index in range whose code equals the field exactly.
void CheckCodeIndex(std::span<const char* const> codes, const std::string& field) {
    const int index = CodeIndex(codes, field);
    FUZZ_REQUIRE(index >= -1 && index < static_cast<int>(codes.size()));
    FUZZ_REQUIRE(index == -1 || field == codes[static_cast<std::size_t>(index)]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const CodePage codePage = CodePageFrom(data[0]);
    const std::string_view payload = AsText(data + 1, size - 1);
    const FieldList fields = SplitFields(payload, codePage);

    const auto settings = ParseLineSettings(payload, codePage);
    // A line settings reply needs at least seven fields. Fields 1 to 6 are the rate, data bits,
    // parity, stop bits, flow and rate error, each copied as it came.
    FUZZ_REQUIRE(settings.has_value() == (fields.size() >= 7));
    if (settings) {
        FUZZ_REQUIRE(settings->rate == fields[1] && settings->dataBits == fields[2] && settings->parity == fields[3] &&
                     settings->stopBits == fields[4] && settings->flow == fields[5] &&
                     settings->rateError == fields[6]);
        // A field matching none of the known codes must map to -1 rather than to a wrong button.
        CheckCodeIndex(kDataBitsCodes, settings->dataBits);
        CheckCodeIndex(kParityCodes, settings->parity);
        CheckCodeIndex(kStopBitsCodes, settings->stopBits);
        CheckCodeIndex(kFlowCodes, settings->flow);
        // The rate error text must appear unchanged inside the rate figure, whatever bytes the
        // payload holds.
        FUZZ_REQUIRE(msg::FormatText(msg::kRateFigure, settings->rateError) == "bps (" + settings->rateError + " %)");
    }

    const auto characters = ParseFlowCharacters(payload, codePage);
    // Flow characters need three fields, with XON and XOFF taken from fields 1 and 2.
    FUZZ_REQUIRE(characters.has_value() == (fields.size() >= 3));
    if (characters) {
        FUZZ_REQUIRE(characters->xon == fields[1] && characters->xoff == fields[2]);
    }
    return 0;
}
