// The check of the command line's reference, on small pages of the tests' own: what it reads from a manual page
// and from each language of the manual, and what it reports.

#include "manual/reference_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// What the program itself has (its name, commands, options and exit statuses), against which each
// reading of the manual is compared.
const Reference kProgram{"tq73ctl", {"get", "set"}, {"-p", "--port", "--force"}, {0, 2}};

// Bait for the reader: commands are read from the synopsis, so neither get in the description nor
// tq73ctl watch counts. Statuses are read from .B items under EXIT STATUS, so neither 5 in the
// text nor 9 under SEE ALSO counts.
constexpr std::string_view kPage = R"(.TH TQ73CTL 1
.SH SYNOPSIS
.B tq73ctl get
.RB [ \-p
.IR PORT ]
.br
.B tq73ctl set
.RB [ \-\-force ]
.SH OPTIONS
.TP
.BR \-p ", " \-\-port " " \fIPORT\fR
The port; the description says -p again and names get, not tq73ctl watch.
.SH EXIT STATUS
.TP
.B 0
done
.TP
.B 2
the command line is wrong; status 5 is named in the text, not headed
.SH SEE ALSO
.TP
.B 9
not a status
)";

TEST(ReferenceCheck, ReadsTheManualPagesSynopsisOptionsAndStatuses) {
    const Reference page = ManPageReference(kPage);
    EXPECT_EQ(page.commands, (std::set<std::string>{"get", "set"}));
    EXPECT_EQ(page.options, (std::set<std::string>{"-p", "--port", "--force"}));
    EXPECT_EQ(page.statuses, (std::set<int>{0, 2}));
    EXPECT_THAT(Mismatches(kProgram, page), IsEmpty());
}

// Each language's tq73ctl section runs to the next ## heading, so the watch command in the
// following section is not read. The bare tq73ctl in running text names no command.
constexpr std::string_view kManual = R"(# 日本語 {#ja}

## tq73ctl（コマンドライン） {#ja-tq73ctl}

`tq73ctl get` と `tq73ctl set` は `-p`（`--port`）を取ります。

| ステータス | 意味 |
|----|----|
| 0 | 成功 |
| 2 | コマンドラインの誤り |

## 次の節 {#ja-next}

`tq73ctl watch --count 2` is in another section.

# English {#en}

## tq73ctl (command line) {#en-tq73ctl}

```
$ tq73ctl get -p ttyACM0
$ tq73ctl list --probe
```
`tq73ctl set --force` too; tq73ctl does many things.

| Status | Meaning |
|----|----|
| 0 | done |
| 3 | a file |
)";

// Within each kind, what the manual names but the program lacks comes before what the manual
// lacks. The kinds come in the order commands, options, statuses.
TEST(ReferenceCheck, ReadsEachLanguagesSectionAndReportsBothWays) {
    const std::vector<Reference> sections = ManualReferences(kManual);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].commands, (std::set<std::string>{"get", "set"}));
    EXPECT_EQ(sections[0].options, (std::set<std::string>{"-p", "--port"}));
    EXPECT_EQ(sections[0].statuses, (std::set<int>{0, 2}));
    EXPECT_THAT(Mismatches(kProgram, sections[0]),
                ElementsAre("the manual's tq73ctl section #ja-tq73ctl lacks the option --force"));
    EXPECT_THAT(
        Mismatches(kProgram, sections[1]),
        ElementsAre("the manual's tq73ctl section #en-tq73ctl names the command list, which tq73ctl does not have",
                    "the manual's tq73ctl section #en-tq73ctl names the option --probe, which tq73ctl does not have",
                    "the manual's tq73ctl section #en-tq73ctl lacks the option --port",
                    "the manual's tq73ctl section #en-tq73ctl names the exit status 3, which tq73ctl does not have",
                    "the manual's tq73ctl section #en-tq73ctl lacks the exit status 2"));
}

// A page with no EXIT STATUS section reads no statuses, so the program's status 2 is reported as
// lacking.
TEST(ReferenceCheck, APageWithoutStatusesLacksThemAll) {
    const Reference page = ManPageReference(".SH SYNOPSIS\n.B tq73ctl get\n.SH DESCRIPTION\n");
    EXPECT_THAT(page.statuses, IsEmpty());
    EXPECT_THAT(Mismatches(kProgram, page), testing::Contains("the manual page lacks the exit status 2"));
}

} // namespace
