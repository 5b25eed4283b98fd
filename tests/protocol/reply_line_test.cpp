/*
 * Checks how a reply line is split into success, payload and the device's error number. A line
 * succeeds only when it starts with an uppercase "OK", and the rest of the line is the payload.
 * Any other line is an error whose number comes from its first two bytes.
 */
#include "protocol/reply_line.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace {

struct StatusCase {
    const char* name;
    std::string_view line;
    bool ok;
    std::string_view payload;
    int errorNumber;
    friend void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }
};

class ReplyStatusTest : public testing::TestWithParam<StatusCase> {};

TEST_P(ReplyStatusTest, TellsSuccessAndPayloadFromTheDevicesErrorNumber) {
    const StatusCase& c = GetParam();
    const ReplyStatus status = ReadReplyStatus(c.line);
    EXPECT_EQ(status.ok, c.ok);
    EXPECT_EQ(status.payload, c.payload);
    EXPECT_EQ(status.errorNumber, c.errorNumber);
}

// The last three cases trace the arithmetic on bytes that are not digits: each of the first two
// bytes minus '0', the first times ten. So "ok" gives 10*63+59 = 689, a lone "9" gives 90-48 = 42
// as if the missing byte were zero, and bytes above 0x7F count as negative chars.
INSTANTIATE_TEST_SUITE_P(Lines, ReplyStatusTest,
                         testing::Values(StatusCase{"Payload", "OKTQ-73,TQ73-0001,123", true, "TQ-73,TQ73-0001,123", 0},
                                         StatusCase{"OkAlone", "OK", true, "", 0},
                                         StatusCase{"ErrorSeven", "07", false, "", 7},
                                         StatusCase{"ErrorTwelveWithText", "12 bad rate", false, "", 12},
                                         StatusCase{"LowerCaseOk", "ok", false, "", 10 * 'o' + 'k' - 528},
                                         StatusCase{"OneCharacter", "9", false, "", 10 * '9' - 528},
                                         StatusCase{"HighBytes", "\xFF\x80", false, "", 10 * -1 + -128 - 528}),
                         CaseName());

} // namespace
