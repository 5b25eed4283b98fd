/*
 * Checks how the two per-port reply payloads are parsed, and how the code tables and query texts
 * are looked up. The parsers split a payload on commas and skip field zero. Each remaining field
 * is kept as raw text, and CodeIndex later maps that text to a choice index.
 */
#include "protocol/port_settings.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseLineSettings, TakesFieldsOneToSixAsTheyCome) {
    // Field zero is the port letter and is not kept, so "38400" is field one and "0.16" is field
    // six.
    const auto s = ParseLineSettings("A,38400,7,E,2,H,0.16", CodePage::SingleByteOrUtf8);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->rate, "38400");
    EXPECT_EQ(s->dataBits, "7");
    EXPECT_EQ(s->parity, "E");
    EXPECT_EQ(s->stopBits, "2");
    EXPECT_EQ(s->flow, "H");
    EXPECT_EQ(s->rateError, "0.16");
}

TEST(ParseLineSettings, KeepsUnknownCodesAndIgnoresExtraFields) {
    // Fields come back unchanged, with blanks and markup included, and unknown codes are not
    // checked here. Anything past field six is dropped.
    const auto s = ParseLineSettings("B, 9600 ,x,X,,n,<b>1</b>,extra", CodePage::SingleByteOrUtf8);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->rate, " 9600 ");
    EXPECT_EQ(s->parity, "X");
    EXPECT_EQ(s->stopBits, "");
    EXPECT_EQ(s->rateError, "<b>1</b>");
}

TEST(ParseReplies, FailWithFewerFieldsThanTheReplyCarries) {
    // A line-settings payload needs seven fields, the letter included, so "A,9600,8,N,1,N" with
    // six fails. A flow-characters payload needs three.
    for (const char* payload : {"", "A", "A,9600,8,N,1,N"}) {
        EXPECT_FALSE(ParseLineSettings(payload, CodePage::SingleByteOrUtf8).has_value()) << payload;
    }
    for (const char* payload : {"", "A", "A,11"}) {
        EXPECT_FALSE(ParseFlowCharacters(payload, CodePage::SingleByteOrUtf8).has_value()) << payload;
    }
}

TEST(ParseFlowCharacters, TakesFieldsOneAndTwoWhole) {
    const auto c = ParseFlowCharacters("A,11,FFFFFFFF,ignored", CodePage::SingleByteOrUtf8);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->xon, "11");
    EXPECT_EQ(c->xoff, "FFFFFFFF");
}

TEST(CodeIndex, MatchesExactlyAndCaseSensitively) {
    // The result is a position in the table, so the order N, O, E decides the index. -1 means no
    // entry equals the text exactly, and a trailing blank or a change of case is enough to miss.
    EXPECT_EQ(CodeIndex(kParityCodes, "N"), 0);
    EXPECT_EQ(CodeIndex(kParityCodes, "O"), 1);
    EXPECT_EQ(CodeIndex(kParityCodes, "E"), 2);
    EXPECT_EQ(CodeIndex(kParityCodes, "e"), -1);
    EXPECT_EQ(CodeIndex(kParityCodes, "X"), -1);
    EXPECT_EQ(CodeIndex(kParityCodes, "N "), -1);
    EXPECT_EQ(CodeIndex(kParityCodes, ""), -1);
    EXPECT_EQ(CodeIndex(kFlowCodes, "S"), 2);
    EXPECT_EQ(CodeIndex(kDataBitsCodes, "7"), 1);
    EXPECT_EQ(CodeIndex(kStopBitsCodes, "2"), 1);
}

TEST(Queries, NameThePortByLetter) {
    // Each query is a fixed word followed directly by the port letter, with no comma.
    EXPECT_EQ(LineSettingsQuery(DevicePort::A), "GBRTA");
    EXPECT_EQ(LineSettingsQuery(DevicePort::B), "GBRTB");
    EXPECT_EQ(FlowCharactersQuery(DevicePort::A), "GXCHA");
    EXPECT_EQ(FlowCharactersQuery(DevicePort::B), "GXCHB");
}

} // namespace
