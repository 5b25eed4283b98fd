/*
 * Tests the manual's checks. MessageHeading turns a message format into its expected heading, and
 * MissingMessages reports each message that some h1 part of an HTML page does not head.
 * ManualParts reads part titles and headings as text, and UnknownTexts finds char-array constants
 * that are missing from a list of names.
 */
#include "manual/manual_check.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// %d becomes N and %% becomes %, while %s, a lone % and line feeds stay as they are.
TEST(MessageHeading, ShowsEachNumberAsNAndKeepsTheLineFeeds) {
    EXPECT_EQ(MessageHeading("接続していません。"), "接続していません。");
    EXPECT_EQ(MessageHeading("失敗しました。\ncode: %d"), "失敗しました。\ncode: N");
    EXPECT_EQ(MessageHeading("%d - %d の範囲"), "N - N の範囲");
    EXPECT_EQ(MessageHeading("bps (%s %%)"), "bps (%s %)");
    EXPECT_EQ(MessageHeading("100%"), "100%");
}

const WindowText kMessages[] = {{"kFirst", "一つ目です。\ncode: %d"}, {"kSecond", "二つ目です。"}};

// What a line of MissingMessages names.
struct Missing {
    const char* part;
    const char* message;
};

// A page and the lines MissingMessages must give for it, in order; the list is empty when every
// part heads every message.
struct ManualCase {
    const char* name;
    const char* html;
    std::vector<Missing> missing;
    friend void PrintTo(const ManualCase& c, std::ostream* os) { *os << c.name; }
};

class MissingMessagesTest : public ::testing::TestWithParam<ManualCase> {};

TEST_P(MissingMessagesTest, NamesEachMessageAPartDoesNotHead) {
    const std::vector<std::string> lines = MissingMessages(GetParam().html, kMessages);
    ASSERT_EQ(lines.size(), GetParam().missing.size()) << ::testing::PrintToString(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Missing& missing = GetParam().missing[i];
        // Each line must quote the part's title and name the message's constant.
        EXPECT_NE(lines[i].find("\"" + std::string(missing.part) + "\""), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find(missing.message), std::string::npos) << lines[i];
    }
}

// Headings h2 to h4 count, <br /> or <br/> stands for the line feed, and a line feed in the HTML
// reads as a blank. A blank in place of the break, an unformatted %d, a paragraph instead of a
// heading, or a heading before the first h1 each leave the message missing.
INSTANTIATE_TEST_SUITE_P(
    Pages, MissingMessagesTest,
    ::testing::Values(
        // As pandoc writes it: the line break as <br />, a heading wrapped over lines, an id.
        ManualCase{"EveryPartHeadsEveryMessage",
                   "<h1 id=\"ja\">日本語</h1><h3 id=\"a\">一つ目です。<br />code: N</h3><h3>二つ目です。</h3>"
                   "<h1 id=\"en\">English</h1><h2>一つ目です。<br/>\ncode:\nN</h2><h4>\n二つ目です。</h4>",
                   {}},
        ManualCase{"OnePartLacksOne",
                   "<h1>日本語</h1><h3>一つ目です。<br />code: N</h3><h3>二つ目です。</h3>"
                   "<h1>English</h1><h3>一つ目です。<br />code: N</h3>",
                   {{"English", "kSecond"}}},
        ManualCase{"ATextThatIsNoHeading",
                   "<h1>日本語</h1><h3>一つ目です。<br />code: N</h3><p>二つ目です。</p>",
                   {{"日本語", "kSecond"}}},
        ManualCase{"ALineFeedLeftAsABlank",
                   "<h1>日本語</h1><h3>一つ目です。 code: N</h3><h3>二つ目です。</h3>",
                   {{"日本語", "kFirst"}}},
        ManualCase{"ANumberLeftAsItsFormat",
                   "<h1>日本語</h1><h3>一つ目です。<br />code: %d</h3><h3>二つ目です。</h3>",
                   {{"日本語", "kFirst"}}},
        ManualCase{"OnlyBeforeTheFirstPart",
                   "<h3>二つ目です。</h3><h1>日本語</h1><h3>一つ目です。<br />code: N</h3>",
                   {{"日本語", "kSecond"}}}),
    CaseName());

// Without any h1 there is no part to report against, so a single line says the page has no part.
TEST(MissingMessages, APageWithoutPartsExplainsNothing) {
    const std::vector<std::string> lines = MissingMessages("<h2>二つ目です。</h2>", kMessages);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no part"), std::string::npos) << lines[0];
}

// Entities are decoded and inner tags dropped; the h2 under the h1 becomes a heading and the
// paragraph is skipped.
TEST(ManualParts, ReadHeadingsAsText) {
    const std::vector<ManualPart> parts =
        ManualParts("<h1 id=\"x\">A &amp; B</h1><p>text</p><h2><code>tq73ctl</code> &lt;PORT&gt;</h2>");
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].title, "A & B");
    EXPECT_EQ(parts[0].headings, std::vector<std::string>{"tq73ctl <PORT>"});
}

// Only char arrays count, also when the initializer wraps onto the next line; the int constant and
// the Format template are passed over.
TEST(UnknownTexts, NamesEveryTextNotKnown) {
    const char header[] = "namespace msg {\n"
                          "inline constexpr char kKnown[] = \"a\";\n"
                          "inline constexpr char kNew[] =\n    \"b\";\n"
                          "inline constexpr int kNumber = 3;\n"
                          "template <typename... Ints> std::string Format(const char* format, Ints... values);\n"
                          "}\n";
    const std::string_view known[] = {"kKnown"};
    EXPECT_EQ(UnknownTexts(header, known), std::vector<std::string>{"kNew"});
}

} // namespace
