/*
 * Tests CheckIdentification, which splits a reply into fields: the model first, the hardware id
 * second and the firmware version third. The model must match exactly, in case and with no blanks,
 * or the status is OtherModel. A match with fewer than three fields is TooFewFields. firmwareText
 * is set only when the status is Supported, while model and hardwareId come back as received
 * whatever the status.
 */
#include "protocol/identification.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace {

using Status = Identification::Status;

struct IdentificationCase {
    const char* name;
    std::string payload;
    Status status;
    std::string firmwareText;
    friend void PrintTo(const IdentificationCase& c, std::ostream* os) { *os << c.name; }
};

class CheckIdentificationTest : public testing::TestWithParam<IdentificationCase> {};

TEST_P(CheckIdentificationTest, ChecksModelAndFormsFirmwareText) {
    const IdentificationCase& c = GetParam();
    const Identification id = CheckIdentification(c.payload, CodePage::SingleByteOrUtf8);
    EXPECT_EQ(id.status, c.status);
    EXPECT_EQ(id.firmwareText, c.firmwareText);
}

// The third field is read as hundredths. Leading blanks are skipped, reading stops at the first
// non-digit, an empty field is zero and one sign is allowed. The value is clamped to 32 bits
// before it is split. So 5 shows as 0.05, -123 as -1.23 with a single sign, and 99999999999 clamps
// to 2147483647, shown as 21474836.47.
INSTANTIATE_TEST_SUITE_P(
    Payloads, CheckIdentificationTest,
    testing::Values(
        IdentificationCase{"Typical", "TQ-73,anything,250", Status::Supported, "Firmware Version 2.50"},
        IdentificationCase{"Hundredths", "TQ-73,x,123", Status::Supported, "Firmware Version 1.23"},
        IdentificationCase{"Small", "TQ-73,x,5", Status::Supported, "Firmware Version 0.05"},
        IdentificationCase{"Large", "TQ-73,x,1000", Status::Supported, "Firmware Version 10.00"},
        IdentificationCase{"ExtraFieldsIgnored", "TQ-73,x,101,more,fields", Status::Supported, "Firmware Version 1.01"},
        IdentificationCase{"EmptyVersionIsZero", "TQ-73,x,", Status::Supported, "Firmware Version 0.00"},
        IdentificationCase{"LeadingBlankAndTail", "TQ-73,x, 250beta", Status::Supported, "Firmware Version 2.50"},
        IdentificationCase{"HugeIsClamped", "TQ-73,x,99999999999", Status::Supported, "Firmware Version 21474836.47"},
        IdentificationCase{"NegativeSignOnce", "TQ-73,x,-123", Status::Supported, "Firmware Version -1.23"},
        IdentificationCase{"MostNegative", "TQ-73,x,-99999999999", Status::Supported, "Firmware Version -21474836.48"},
        IdentificationCase{"LowerCase", "tq-73,x,250", Status::OtherModel, ""},
        IdentificationCase{"TrailingBlank", "TQ-73 ,x,250", Status::OtherModel, ""},
        IdentificationCase{"OtherModel", "TQ-74,x,250", Status::OtherModel, ""},
        IdentificationCase{"EmptyPayload", "", Status::OtherModel, ""},
        IdentificationCase{"WrongModelAndShort", "XX", Status::OtherModel, ""},
        IdentificationCase{"ModelOnly", "TQ-73", Status::TooFewFields, ""},
        IdentificationCase{"TwoFields", "TQ-73,x", Status::TooFewFields, ""}),
    CaseName());

} // namespace

namespace {

// Whatever the status, the identification says what the device answered, so that a caller can name it.
TEST(CheckIdentification, CarriesTheModelAndHardwareIdAsTheyCame) {
    struct NamesCase {
        std::string payload;
        std::string model;
        std::string hardwareId;
    };
    // The other-model reply and the two-field reply, which gave OtherModel and TooFewFields above,
    // still yield both names here.
    for (const NamesCase& c :
         {NamesCase{"TQ-73,TQ73-0001,123", "TQ-73", "TQ73-0001"},
          NamesCase{"TQ-74,TQ74-0009,100", "TQ-74", "TQ74-0009"}, NamesCase{"TQ-73,TQ73-0002", "TQ-73", "TQ73-0002"},
          NamesCase{"XX", "XX", ""}, NamesCase{"", "", ""}}) {
        const Identification id = CheckIdentification(c.payload, CodePage::SingleByteOrUtf8);
        EXPECT_EQ(id.model, c.model) << c.payload;
        EXPECT_EQ(id.hardwareId, c.hardwareId) << c.payload;
    }
}

} // namespace
