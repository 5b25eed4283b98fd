/*
 * Checks how panel input, device reports and apply commands are compared field by field.
 * DifferingFields reads each text as a number before comparing, so different spellings of one
 * value match. RateFigure and FlowCharacterValue do that reading and stop at a cap past their
 * range. SentValue, ReportedValue and InputOf each find one field in a command pair, a reply pair
 * or the panel's choice indices.
 */
#include "protocol/setting_values.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <utility>
#include <vector>

namespace {

using enum SettingField;

// 9600,8,N,1,N with XON 11 and XOFF 13, as a device reports them.
const PanelInput kDevice = {"9600", 0, 0, 0, 0, "11", "13"};

// One comparison against kDevice: the wanted input and the fields expected to differ, listed in
// the order Rate to Xoff in which DifferingFields returns them.
struct DifferenceCase {
    const char* name;
    PanelInput wanted;
    std::vector<SettingField> differing;
    friend void PrintTo(const DifferenceCase& c, std::ostream* os) { *os << c.name; }
};

class DifferingFieldsTest : public testing::TestWithParam<DifferenceCase> {};

TEST_P(DifferingFieldsTest, ComparesValuesRatherThanTexts) {
    EXPECT_EQ(DifferingFields(kDevice, GetParam().wanted), GetParam().differing);
}

// Blanks and leading zeros in the rate, and blanks or zeros before a flow character, leave the
// value unchanged. "0x11" is not plain hex. "111" read as hex exceeds a byte, so it reads as 0x100
// and never matches its low byte 0x11.
INSTANTIATE_TEST_SUITE_P(
    Cases, DifferingFieldsTest,
    testing::Values(DifferenceCase{"Same", kDevice, {}},
                    DifferenceCase{"RateWithZerosAndBlanks", {" 009600 ", 0, 0, 0, 0, "11", "13"}, {}},
                    DifferenceCase{"XonThatIsNoHex", {"9600", 0, 0, 0, 0, "0x11", "13"}, {Xon}},
                    DifferenceCase{"FlowCharactersWithBlanksAndZeros", {"9600", 0, 0, 0, 0, " 11", "0013"}, {}},
                    DifferenceCase{"OtherRate", {"38400", 0, 0, 0, 0, "11", "13"}, {Rate}},
                    DifferenceCase{
                        "EveryField", {"200", 1, 2, 1, 1, "01", "7f"}, {Rate, Data, Parity, Stop, Flow, Xon, Xoff}},
                    DifferenceCase{"ParityAlone", {"9600", 0, 2, 0, 0, "11", "13"}, {Parity}},
                    DifferenceCase{"RateThatIsNoFigure", {"96OO", 0, 0, 0, 0, "11", "13"}, {Rate}},
                    DifferenceCase{"AboveAByteIsNotItsLowByte", {"9600", 0, 0, 0, 0, "111", "113"}, {Xon, Xoff}}),
    CaseName());

TEST(SettingValues, FlowCharacterInLowerCaseIsTheSameByte) {
    // Hex digits are read in either case, so "0A" and "a" are the same byte.
    EXPECT_TRUE(DifferingFields({"9600", 0, 0, 0, 0, "0A", "FF"}, {"9600", 0, 0, 0, 0, "a", "ff"}).empty());
}

TEST(SettingValues, ADeviceCodeWithoutAButtonDiffersFromEveryChoice) {
    // Index -1 stands for a device code with no matching choice. It differs from every choice
    // index, yet equals another -1.
    const PanelInput unknownParity = {"9600", 0, -1, 0, 0, "11", "13"};
    EXPECT_EQ(DifferingFields(unknownParity, kDevice), std::vector<SettingField>{Parity});
    EXPECT_TRUE(DifferingFields(unknownParity, unknownParity).empty());
}

TEST(SettingValues, FiguresSaturateAndRefuseWhatIsNoNumber) {
    // An empty text reads as zero. A huge figure stops at kMaxRate + 1, and a huge flow character
    // at 0x100, so neither wraps round to a small value. A CR or a sign makes the text no number
    // at all.
    EXPECT_EQ(RateFigure(""), 0);
    EXPECT_EQ(RateFigure("99999999999999999999999"), kMaxRate + 1);
    EXPECT_EQ(RateFigure("9600\r"), std::nullopt);
    EXPECT_EQ(RateFigure("-9600"), std::nullopt);
    EXPECT_EQ(FlowCharacterValue(""), 0u);
    EXPECT_EQ(FlowCharacterValue("fffffffffffffffffff"), 0x100u);
    EXPECT_EQ(FlowCharacterValue("g"), std::nullopt);
}

TEST(SettingValues, LineFieldsAreThoseOfTheLineCommand) {
    for (const SettingField field : kSettingFields) {
        // Xon and Xoff travel in the flow-character command, and every other field belongs to the
        // line command.
        EXPECT_EQ(IsLineField(field), field != Xon && field != Xoff);
    }
}

// Each field where it travels: in the commands an apply sends and in the replies that report it. A field is
// taken from its own place, never from its neighbour's or the other port's.
TEST(SettingValues, EachFieldIsFoundInItsCommandAndItsReply) {
    // The first pair holds the line commands for ports A and B, the second the flow-character
    // commands for A and B.
    const ApplyCommands commands = {{"SBRTA, 9600,8,N,1,N", ""}, {"SXCHA,0A,13", "SXCHB,01,7F"}};
    // Values are taken verbatim from their comma position, so the blank before 9600 stays.
    const std::pair<SettingField, const char*> sentOnA[] = {{Rate, " 9600"}, {Data, "8"}, {Parity, "N"}, {Stop, "1"},
                                                            {Flow, "N"},     {Xon, "0A"}, {Xoff, "13"}};
    for (const auto& [field, value] : sentOnA) {
        EXPECT_EQ(SentValue(commands, DevicePort::A, field), value);
    }
    EXPECT_EQ(SentValue(commands, DevicePort::B, Rate), "") << "a command not sent carries nothing";
    EXPECT_EQ(SentValue(commands, DevicePort::B, Xoff), "7F");

    const LineSettings line = {"38400", "7", "E", "2", "H", "0.16"};
    const FlowCharacters characters = {"01", "7F"};
    const std::pair<SettingField, const char*> reported[] = {{Rate, "38400"}, {Data, "7"}, {Parity, "E"}, {Stop, "2"},
                                                             {Flow, "H"},     {Xon, "01"}, {Xoff, "7F"}};
    for (const auto& [field, value] : reported) {
        EXPECT_EQ(ReportedValue(line, characters, field), value);
    }
    // InputOf turns codes into choice indices: data bits "7", stop bits "2" and flow "H" are index
    // 1, and parity "E" is index 2, the same positions CodeIndex gives.
    const PanelInput input = InputOf(line, characters);
    EXPECT_EQ(input.rateText, "38400");
    EXPECT_EQ((std::array{input.dataBits, input.parity, input.stopBits, input.flow}), (std::array{1, 2, 1, 1}));
    EXPECT_EQ(InputOf({"9600", "8", "X", "1", "N", "0.00"}, characters).parity, -1) << "a code without a button";
}

} // namespace
