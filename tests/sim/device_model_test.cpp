/*
 * Checks the simulated device's command interpreter, one line at a time, with the carriage return
 * already removed. Execute checks the command word, the port letter and then each field in order.
 * It changes a port's settings only when every check passes. The reply is "OK" plus a payload, or
 * a two-digit error number. Both ports start at 9600,8,N,1,N with XON 11 and XOFF 13.
 */
#include "sim/device_model.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using tq73sim::DeviceModel;

struct ModelCase {
    const char* name;
    // Commands run first, whose replies are not checked.
    std::vector<std::string> before;
    std::string command;
    std::string reply;
    friend void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }
};

class DeviceModelTest : public testing::TestWithParam<ModelCase> {};

TEST_P(DeviceModelTest, AnswersCommand) {
    const ModelCase& c = GetParam();
    // Each case gets a fresh model, so settings changed by one case never reach the next.
    DeviceModel model;
    for (const std::string& command : c.before) {
        model.Execute(command);
    }
    EXPECT_EQ(model.Execute(c.command), c.reply);
}

// The command word matches exactly and is case-sensitive. A trailing blank, lower case or an empty
// line gives error 01. GINF followed by any field, even an empty one after a comma, gives 02.
INSTANTIATE_TEST_SUITE_P(Identification, DeviceModelTest,
                         testing::Values(ModelCase{"Ginf", {}, "GINF", "OKTQ-73,TQ73-0001,123"},
                                         ModelCase{"GinfWithField", {}, "GINF,1", "02"},
                                         ModelCase{"GinfTrailingComma", {}, "GINF,", "02"},
                                         ModelCase{"LowerCase", {}, "ginf", "01"},
                                         ModelCase{"TrailingBlank", {}, "GINF ", "01"},
                                         ModelCase{"Empty", {}, "", "01"}, ModelCase{"Unknown", {}, "XYZ", "01"}),
                         CaseName());

// The port letter must be a single uppercase A or B straight after the word. Reads take no fields,
// so a comma gives 02, while a missing, lowercase, unknown or doubled letter gives 01.
INSTANTIATE_TEST_SUITE_P(
    Reading, DeviceModelTest,
    testing::Values(ModelCase{"GbrtaStart", {}, "GBRTA", "OKA,9600,8,N,1,N,0.00"},
                    ModelCase{"GbrtbStart", {}, "GBRTB", "OKB,9600,8,N,1,N,0.00"},
                    ModelCase{"GxchaStart", {}, "GXCHA", "OKA,11,13"},
                    ModelCase{"GxchbStart", {}, "GXCHB", "OKB,11,13"}, ModelCase{"GbrtWithField", {}, "GBRTA,1", "02"},
                    ModelCase{"GxchWithField", {}, "GXCHB,", "02"}, ModelCase{"PortC", {}, "GBRTC", "01"},
                    ModelCase{"LowerPortLetter", {}, "GBRTa", "01"}, ModelCase{"NoPortLetter", {}, "GBRT", "01"},
                    ModelCase{"TwoPortLetters", {}, "GXCHAB", "01"}, ModelCase{"LowerCaseCommand", {}, "gbrta", "01"}),
    CaseName());

// Errors 03 to 07 belong to rate, data bits, parity, stop bits and flow in that order, and the
// first failing field decides the reply. For example, rate 199 with 7,N,1 gives 03, not 09. The
// rate must be plain digits from 200 to 1000000; blanks around it and leading zeros are allowed
// and dropped from the echo. Seven data bits with no parity and one stop bit is refused with 09. A
// refused command leaves the port as it was.
INSTANTIATE_TEST_SUITE_P(
    LineSettings, DeviceModelTest,
    testing::Values(
        ModelCase{"Sbrt", {}, "SBRTA,38400,7,E,2,H", "OKA,38400,7,E,2,H,0.00"},
        ModelCase{"SbrtOtherCodes", {}, "SBRTB,200,8,O,1,S", "OKB,200,8,O,1,S,0.00"},
        ModelCase{"SbrtRateError", {}, "SBRTA,1000000,8,N,1,N", "OKA,1000000,8,N,1,N,-7.84"},
        ModelCase{"SbrtSevenNoneTwo", {}, "SBRTA,9600,7,N,2,N", "OKA,9600,7,N,2,N,0.00"},
        ModelCase{"SbrtLeadingZeros", {}, "SBRTA,009600,8,N,1,N", "OKA,9600,8,N,1,N,0.00"},
        ModelCase{"SbrtBlanksAroundRate", {}, "SBRTA, 9600 ,8,N,1,N", "OKA,9600,8,N,1,N,0.00"},
        ModelCase{"ReadBack", {"SBRTA,38400,7,E,2,H"}, "GBRTA", "OKA,38400,7,E,2,H,0.00"},
        ModelCase{"OtherPortKept", {"SBRTA,38400,7,E,2,H"}, "GBRTB", "OKB,9600,8,N,1,N,0.00"},
        ModelCase{"TooFewFields", {}, "SBRTA,9600,8,N,1", "02"},
        ModelCase{"TooManyFields", {}, "SBRTA,9600,8,N,1,N,0", "02"}, ModelCase{"NoValues", {}, "SBRTA", "02"},
        ModelCase{"RateBelow", {}, "SBRTA,199,8,N,1,N", "03"},
        ModelCase{"RateAbove", {}, "SBRTA,1000001,8,N,1,N", "03"},
        ModelCase{"RateOverflows", {}, "SBRTA,99999999999,8,N,1,N", "03"},
        ModelCase{"RateEmpty", {}, "SBRTA,,8,N,1,N", "03"}, ModelCase{"RateBlank", {}, "SBRTA, ,8,N,1,N", "03"},
        ModelCase{"RateNotDigits", {}, "SBRTA,96a00,8,N,1,N", "03"},
        ModelCase{"RateSigned", {}, "SBRTA,+9600,8,N,1,N", "03"}, ModelCase{"DataBits", {}, "SBRTA,9600,9,N,1,N", "04"},
        ModelCase{"DataBitsTwoChars", {}, "SBRTA,9600,88,N,1,N", "04"},
        ModelCase{"Parity", {}, "SBRTA,9600,8,X,1,N", "05"},
        ModelCase{"ParityLowerCase", {}, "SBRTA,9600,8,e,1,N", "05"},
        ModelCase{"StopBits", {}, "SBRTA,9600,8,N,0,N", "06"}, ModelCase{"Flow", {}, "SBRTA,9600,8,N,1,R", "07"},
        ModelCase{"FlowEmpty", {}, "SBRTA,9600,8,N,1,", "07"},
        ModelCase{"SevenNoneOne", {}, "SBRTB,9600,7,N,1,N", "09"},
        ModelCase{"FirstErrorInFieldOrder", {}, "SBRTA,199,7,N,1,N", "03"},
        ModelCase{"RefusedChangesNothing", {"SBRTA,9600,7,N,1,H"}, "GBRTA", "OKA,9600,8,N,1,N,0.00"},
        ModelCase{"RefusedRateChangesNothing", {"SBRTA,199,7,E,1,H"}, "GBRTA", "OKA,9600,8,N,1,N,0.00"}),
    CaseName());

// A flow character must be exactly two uppercase hex digits, else 08. Unlike SBRT, a successful
// set is answered with a bare OK and no echo.
INSTANTIATE_TEST_SUITE_P(
    FlowCharacters, DeviceModelTest,
    testing::Values(ModelCase{"Sxch", {}, "SXCHA,0A,FF", "OK"},
                    ModelCase{"ReadBack", {"SXCHB,05,0A"}, "GXCHB", "OKB,05,0A"},
                    ModelCase{"OtherPortKept", {"SXCHB,05,0A"}, "GXCHA", "OKA,11,13"},
                    ModelCase{"Zero", {"SXCHA,00,00"}, "GXCHA", "OKA,00,00"},
                    ModelCase{"LowerCaseHex", {}, "SXCHA,0a,FF", "08"}, ModelCase{"OneDigit", {}, "SXCHA,A,FF", "08"},
                    ModelCase{"ThreeDigits", {}, "SXCHA,100,FF", "08"}, ModelCase{"NotHex", {}, "SXCHA,11,G1", "08"},
                    ModelCase{"Empty", {}, "SXCHA,,13", "08"}, ModelCase{"TooFewFields", {}, "SXCHA,11", "02"},
                    ModelCase{"TooManyFields", {}, "SXCHA,11,13,15", "02"},
                    ModelCase{"RefusedChangesNothing", {"SXCHA,05,ZZ"}, "GXCHA", "OKA,11,13"}),
    CaseName());

TEST(DeviceModelIdentityTest, GinfReportsTheIdentityGiven) {
    // The identity fills GINF's payload in the order model, hardware id, firmware version. An
    // empty model leaves the payload starting at the comma.
    DeviceModel model({.model = "TQ-74", .hardwareId = "HW-9", .firmwareVersion = 5});
    EXPECT_EQ(model.Execute("GINF"), "OKTQ-74,HW-9,5");
    model.SetIdentity({.model = "", .hardwareId = "X", .firmwareVersion = 1000});
    EXPECT_EQ(model.Execute("GINF"), "OK,X,1000");
}

TEST(DeviceModelSettingsTest, SettingsShowWhatSbrtAndSxchSet) {
    DeviceModel model;
    model.Execute("SBRTB,57600,7,O,2,S");
    model.Execute("SXCHB,05,FE");
    // settings() exposes the stored values as characters and bytes, not as reply text. A default
    // PortSettings equals the start state, as port A shows.
    const tq73sim::PortSettings expected{
        .rate = 57600, .dataBits = '7', .parity = 'O', .stopBits = '2', .flow = 'S', .xon = 0x05, .xoff = 0xFE};
    EXPECT_EQ(model.settings(tq73sim::Port::B), expected);
    EXPECT_EQ(model.settings(tq73sim::Port::A), tq73sim::PortSettings{});
}

} // namespace
