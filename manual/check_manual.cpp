// Fails the manual's build when the manual lacks a heading for a message the window shows, in any of its
// languages, or when the window's headers hold a text this program does not know:
//     check_manual MANUAL.html HEADER...
// where the headers are those the texts below come from, read to find texts added since.
#include "app/window_texts.h"
#include "manual/manual_check.h"
#include "text/messages.h"

#include <cstdio>
#include <iterator>

namespace {

#define TQ73_TEXT(name) WindowText(#name, msg::name)

// Every text the window shows in a message box.
constexpr WindowText kMessages[] = {
    TQ73_TEXT(kOpenFailed),          TQ73_TEXT(kNotConnected),      TQ73_TEXT(kNothingReceived),
    TQ73_TEXT(kExchangeFailed),      TQ73_TEXT(kUnsupportedDevice), TQ73_TEXT(kRateNotDigits),
    TQ73_TEXT(kRateOutOfRange),      TQ73_TEXT(kFlowCharNotHex),    TQ73_TEXT(kFlowCharOutOfRange),
    TQ73_TEXT(kSevenNoneOneRefused), TQ73_TEXT(kSettingsApplied),   TQ73_TEXT(kHelpFailed),
};

// The headers' other texts: captions and labels, which the manual shows where it describes the window.
constexpr std::string_view kNotMessages[] = {
    "kRateFigure", "kCaptionConnect", "kCaptionDisconnect", "kVersionLine", "kVersionLineWithRevision", "kRateInfoIdle",
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: check_manual MANUAL.html HEADER...\n", stderr);
        return 2;
    }
    std::vector<std::string_view> known(std::begin(kNotMessages), std::end(kNotMessages));
    for (const WindowText& message : kMessages) {
        known.push_back(message.name);
    }

    std::vector<std::string> problems;
    std::string html;
    if (!ReadWholeFile(argv[1], html)) {
        std::fprintf(stderr, "check_manual: cannot read %s\n", argv[1]);
        return 1;
    }
    problems = MissingMessages(html, kMessages);
    for (int i = 2; i < argc; ++i) {
        std::string header;
        if (!ReadWholeFile(argv[i], header)) {
            std::fprintf(stderr, "check_manual: cannot read %s\n", argv[i]);
            return 1;
        }
        for (const std::string& name : UnknownTexts(header, known)) {
            problems.push_back(std::string(argv[i]) + " defines " + name +
                               ", which manual/check_manual.cpp does not know: add it to its messages, which the "
                               "manual must explain, or to the texts that are no messages");
        }
    }
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "check_manual: %s\n", problem.c_str());
    }
    return problems.empty() ? 0 : 1;
}
