#pragma once

// Edits that Set must refuse with a message, sending nothing: the end-to-end tests of both windows (Qt on
// Linux, the Win32 dialog under Wine) run this one table.

#include "app/control_ids.h"
#include "text/messages.h"

#include <ostream>
#include <string>
#include <vector>

struct PanelEdit {
    enum class Way {
        Type,  // the user types the text into the field, replacing what was there
        Set,   // the text is put in whole, as a load does, past the limits on typing
        Click, // the user clicks the button
    };
    Way way;
    int id;
    const char* text = "";
};

struct RefusalCase {
    const char* name;
    std::vector<PanelEdit> edits;
    std::string message;
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

inline const std::string kRateOutOfRange = "通信速度は 200 - 1000000 の範囲で設定してください。";

inline const std::vector<RefusalCase> kRefusalCases = {
    {"RateBelowRange", {{PanelEdit::Way::Type, IDC_RATE_A, "199"}}, kRateOutOfRange},
    {"PortBRateNotDigits", {{PanelEdit::Way::Type, IDC_RATE_B, "96a00"}}, msg::kRateNotDigits},
    {"XonNotHex", {{PanelEdit::Way::Type, IDC_XON_A, "g1"}}, msg::kFlowCharNotHex},
    {"LoadedXoffTooLarge", {{PanelEdit::Way::Set, IDC_XOFF_B, "100"}}, msg::kFlowCharOutOfRange},
    {"SevenNoneOne",
     {{PanelEdit::Way::Click, IDC_DATA_7_A},
      {PanelEdit::Way::Click, IDC_PARITY_NONE_A},
      {PanelEdit::Way::Click, IDC_STOP_1_A}},
     msg::kSevenNoneOneRefused},
    {"FieldChecksBeforeSevenBitCheck",
     {{PanelEdit::Way::Click, IDC_DATA_7_A}, {PanelEdit::Way::Type, IDC_RATE_B, "100"}},
     kRateOutOfRange},
};
