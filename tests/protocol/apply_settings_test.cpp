/*
 * Tests PlanApply, which checks two panels and either refuses with one message or builds a line
 * command and a flow-character command for each port. The checks run rate, XON and XOFF in panel
 * A, then the same in B. The seven-bit, no-parity, one-stop-bit refusal comes only after all of
 * them. The first failing check gives the refusal, and then no command is built.
 */
#include "protocol/apply_settings.h"

#include "tests/support/case_name.h"
#include "text/messages.h"

#include <gtest/gtest.h>

namespace {

const std::string kNotDigits = msg::kRateNotDigits;
// kRange is written out rather than taken from msg, so its text, bounds included, is itself under
// test.
const std::string kRange = "通信速度は 200 - 1000000 の範囲で設定してください。";
const std::string kNotHex = msg::kFlowCharNotHex;
const std::string kHexRange = msg::kFlowCharOutOfRange;
const std::string k7N1 = msg::kSevenNoneOneRefused;

// 9600 8N1, no flow control, XON 11, XOFF 13: the device's own start values.
PanelInput Good() {
    // The four numbers are the checked button in the data-bit, parity, stop-bit and flow groups.
    // Index 0 gives 8, N, 1 and N in the command, and -1 means no button is checked.
    return PanelInput{"9600", 0, 0, 0, 0, "11", "13"};
}

ApplyPlan Plan(const PanelInput& a, const PanelInput& b = Good()) {
    return PlanApply({a, b});
}

struct RateCase {
    const char* name;
    std::string rateText;
    std::string refusal;
    friend void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }
};

class RateCheck : public testing::TestWithParam<RateCase> {};

// Each rate is tried in A and then in B, with the other panel valid, so a check that looks at only
// one panel fails one of the two.
TEST_P(RateCheck, RefusesWithTheFirstFailingCheckOnEitherPanel) {
    const RateCase& c = GetParam();
    PanelInput input = Good();
    input.rateText = c.rateText;
    EXPECT_EQ(Plan(input).refusal, c.refusal);
    EXPECT_EQ(Plan(Good(), input).refusal, c.refusal);
}

// Blanks around the digits are allowed, but tab, CR, LF, the ideographic blank and full-width
// digits count as not digits. Empty or all-blank text is out of range. The rate goes into the
// command as typed, so 16 characters still fit the line and 17 get the range message.
INSTANTIATE_TEST_SUITE_P(
    Rates, RateCheck,
    testing::Values(
        RateCase{"BelowMinimum", "199", kRange}, RateCase{"Minimum", "200", ""}, RateCase{"Maximum", "1000000", ""},
        RateCase{"AboveMaximum", "1000001", kRange}, RateCase{"Beyond32Bits", "99999999999", kRange},
        RateCase{"FarBeyond64Bits", "99999999999999999999999999", kRange}, RateCase{"LeadingZeros", "009600", ""},
        RateCase{"Blanks", " 9600 ", ""}, RateCase{"Empty", "", kRange}, RateCase{"OnlyBlanks", "   ", kRange},
        RateCase{"LetterInside", "96a00", kNotDigits}, RateCase{"LetterFirst", "x9600", kNotDigits},
        RateCase{"Sign", "+9600", kNotDigits}, RateCase{"InnerBlank", "96 00", kNotDigits},
        RateCase{"FullWidthDigits", "９６００", kNotDigits}, RateCase{"IdeographicBlank", "9600　", kNotDigits},
        RateCase{"TrailingTab", "9600\t", kNotDigits}, RateCase{"LeadingCr", "\r9600", kNotDigits},
        RateCase{"InnerLineFeed", "96\n00", kNotDigits}, RateCase{"LongestThatFits", "0000000000009600", ""},
        RateCase{"TooLongForTheLine", "00000000000009600", kRange},
        RateCase{"BlanksTooLongForTheLine", "         9600    ", kRange}),
    CaseName());

struct FlowCharCase {
    const char* name;
    std::string text;
    std::string refusal;
    std::string sent;
    friend void PrintTo(const FlowCharCase& c, std::ostream* os) { *os << c.name; }
};

class FlowCharCheck : public testing::TestWithParam<FlowCharCase> {};

// The text goes into B's XON and A's XOFF, so its position in each flow-character command is
// checked on both sides.
TEST_P(FlowCharCheck, NormalisesToTwoUpperCaseDigitsOrRefuses) {
    const FlowCharCase& c = GetParam();
    PanelInput xon = Good();
    xon.xonText = c.text;
    PanelInput xoff = Good();
    xoff.xoffText = c.text;
    const ApplyPlan byXon = Plan(Good(), xon);
    const ApplyPlan byXoff = Plan(xoff);
    EXPECT_EQ(byXon.refusal, c.refusal);
    EXPECT_EQ(byXoff.refusal, c.refusal);
    if (c.refusal.empty()) {
        EXPECT_EQ(byXon.commands.characters[1], "SXCHB," + c.sent + ",13");
        EXPECT_EQ(byXoff.commands.characters[0], "SXCHA,11," + c.sent);
    }
}

// Text is read as hex and padded to two upper-case digits, so "a" is sent as 0A. Empty text is
// sent as 00, and leading zeros are dropped before the range check. A 0x prefix is not hex, and
// any value from 100 up is out of range.
INSTANTIATE_TEST_SUITE_P(
    Texts, FlowCharCheck,
    testing::Values(FlowCharCase{"Typical", "11", "", "11"}, FlowCharCase{"LowerSingle", "a", "", "0A"},
                    FlowCharCase{"Five", "5", "", "05"}, FlowCharCase{"Empty", "", "", "00"},
                    FlowCharCase{"Blanks", " f ", "", "0F"}, FlowCharCase{"Max", "ff", "", "FF"},
                    FlowCharCase{"LeadingZeros", "000A", "", "0A"}, FlowCharCase{"BadFirst", "g1", kNotHex, ""},
                    FlowCharCase{"BadLast", "1g", kNotHex, ""}, FlowCharCase{"Prefix", "0x11", kNotHex, ""},
                    FlowCharCase{"Over", "100", kHexRange, ""},
                    FlowCharCase{"ThirtyTwoBits", "FFFFFFFF", kHexRange, ""},
                    FlowCharCase{"Beyond32Bits", "100000000", kHexRange, ""},
                    FlowCharCase{"ManyDigits", "FFFFFFFFFFFFFFFFFFFFFFFFFFFF", kHexRange, ""}),
    CaseName());

TEST(PlanApply, BuildsTheFourCommandsOfATypicalApply) {
    const PanelInput a{"38400", 1, 2, 1, 1, "11", "13"};
    const PanelInput b{"115200", 0, 0, 0, 2, "a", "1f"};
    const ApplyPlan plan = Plan(a, b);
    ASSERT_FALSE(plan.Refused()) << plan.refusal;
    EXPECT_EQ(plan.commands.line[0], "SBRTA,38400,7,E,2,H");
    EXPECT_EQ(plan.commands.line[1], "SBRTB,115200,8,N,1,S");
    EXPECT_EQ(plan.commands.characters[0], "SXCHA,11,13");
    EXPECT_EQ(plan.commands.characters[1], "SXCHB,0A,1F");
}

TEST(PlanApply, SendsTheRateTextAsTheFieldHoldsIt) {
    EXPECT_EQ(Plan({"009600", 0, 0, 0, 0, "11", "13"}).commands.line[0], "SBRTA,009600,8,N,1,N");
    EXPECT_EQ(Plan({" 9600 ", 0, 0, 0, 0, "11", "13"}).commands.line[0], "SBRTA, 9600 ,8,N,1,N");
}

// The data-bit, parity and stop-bit groups each add their value and a comma, while the flow group
// adds only its value. So all four at -1 leave "SBRTA,9600,".
TEST(PlanApply, AGroupWithoutACheckedButtonAddsNothing) {
    EXPECT_EQ(Plan({"9600", -1, 0, 0, 0, "11", "13"}).commands.line[0], "SBRTA,9600,N,1,N");
    EXPECT_EQ(Plan({"9600", 0, 1, -1, 2, "11", "13"}).commands.line[0], "SBRTA,9600,8,O,S");
    EXPECT_EQ(Plan({"9600", 0, 0, 0, -1, "11", "13"}).commands.line[0], "SBRTA,9600,8,N,1,");
    EXPECT_EQ(Plan({"9600", -1, -1, -1, -1, "11", "13"}).commands.line[0], "SBRTA,9600,");
}

TEST(PlanApply, RefusesSevenBitsNoParityOneStopBitOnEitherPort) {
    const PanelInput sevenN1{"9600", 1, 0, 0, 0, "11", "13"};
    EXPECT_EQ(Plan(sevenN1).refusal, k7N1);
    EXPECT_EQ(Plan(Good(), sevenN1).refusal, k7N1);

    const PanelInput sevenN2{"9600", 1, 0, 1, 0, "11", "13"};
    const ApplyPlan plan = Plan(sevenN2);
    EXPECT_FALSE(plan.Refused());
    EXPECT_EQ(plan.commands.line[0], "SBRTA,9600,7,N,2,N");
}

TEST(PlanApply, FieldChecksOfBothPanelsComeBeforeTheSevenBitCheck) {
    const PanelInput sevenN1{"9600", 1, 0, 0, 0, "11", "13"};
    PanelInput slowB = Good();
    slowB.rateText = "100";
    EXPECT_EQ(Plan(sevenN1, slowB).refusal, kRange);
}

TEST(PlanApply, ChecksRateThenXonThenXoffWithinAPanelAndPanelABeforeB) {
    EXPECT_EQ(Plan({"x", 0, 0, 0, 0, "zz", "zz"}).refusal, kNotDigits);
    EXPECT_EQ(Plan({"9600", 0, 0, 0, 0, "100", "zz"}).refusal, kHexRange);
    EXPECT_EQ(Plan({"9600", 0, 0, 0, 0, "11", "zz"}).refusal, kNotHex);
    EXPECT_EQ(Plan({"9600", 0, 0, 0, 0, "11", "100"}, {"x", 0, 0, 0, 0, "11", "13"}).refusal, kHexRange);
}

// Panel A is valid here, yet its commands stay empty too, because a refusal from B leaves every
// command unbuilt.
TEST(PlanApply, ARefusalBuildsNoCommands) {
    PanelInput badB = Good();
    badB.rateText = "1000001";
    const ApplyPlan plan = Plan(Good(), badB);
    EXPECT_TRUE(plan.Refused());
    EXPECT_TRUE(plan.commands.line[0].empty());
    EXPECT_TRUE(plan.commands.characters[0].empty());
}

// "SBRTA," is 6 characters, the rate 16 and ",8,N,1,N" 8, so 30 characters, which is exactly
// kMaxCommandLength.
TEST(PlanApply, NoBuiltCommandExceedsTheLine) {
    const ApplyPlan plan = Plan({"0000000000009600", 0, 0, 0, 0, "11", "13"});
    ASSERT_FALSE(plan.Refused());
    EXPECT_EQ(plan.commands.line[0].size(), kMaxCommandLength);
}

} // namespace
