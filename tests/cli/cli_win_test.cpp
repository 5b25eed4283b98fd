// tq73ctl's Windows parts and the port names it takes: output to what is not a console, the system's descriptions and
// the advice on a refused open.
#include "cli/options.h"
#include "cli/output.h"
#include "jobs/system_text.h"
#include "link/open_advice.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace {

// A device's bytes are read in the ANSI code page, as the window shows them; what is no printable character
// reaches the terminal as \xNN, and so does a byte the code page has no character for.
TEST(DeviceTexts, AreDecodedInTheAnsiCodePageAndEscaped) {
    EXPECT_EQ(DeviceText("TQ73-0001"), "TQ73-0001");
    EXPECT_EQ(DeviceText("\x1B]0;x\x07\r\n"), "\\x1B]0;x\\x07\\x0D\\x0A");
    if (GetACP() == 932) {
        EXPECT_EQ(DeviceText("\x83\x65\x83\x58\x83\x67"), "テスト");
        EXPECT_EQ(DeviceText("\xB1\xB2"), "ｱｲ") << "half-width katakana are single bytes";
        EXPECT_EQ(DeviceText("A\x83"), "A\\x83") << "a lead byte with nothing after it";
        EXPECT_EQ(DeviceText("\x83\x1B"), "\\x83\\x1B") << "a lead byte whose second byte is no character's";
    } else {
        ASSERT_EQ(GetACP(), 1252u);
        EXPECT_EQ(DeviceText("caf\xE9"), "café");
        EXPECT_EQ(DeviceText("\x9B"), "›") << "in 1252 a printable character, not the terminal's CSI";
    }
}

// A file, as a pipe, is no console: it gets the UTF-8 bytes as they are, a device's stray byte included, with
// CR LF line ends and nothing the C runtime's text mode would add.
TEST(Output, ToAFileIsUtf8WithCrLfLineEnds) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    WriteText(file, "設定しました。\n");
    Print(file, "port {}  {}\n\n", 'A', "9600 bps (0.16 %)\xFF");
    WriteText(file, "no line end");
    std::rewind(file);
    std::string bytes(256, '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    EXPECT_EQ(bytes, "設定しました。\r\nport A  9600 bps (0.16 %)\xFF\r\n\r\nno line end");
}

// A console is given UTF-16, so that it shows the text whatever its code page; what it shows is read back
// from its screen.
TEST(Output, ToAConsoleShowsTheCharactersInAnyCodePage) {
    // A program started with its output in pipes may still be attached to a console, which is not the test's.
    FreeConsole();
    if (!AllocConsole()) {
        GTEST_SKIP() << "no console can be made here (" << GetLastError() << ")";
    }
    const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(screen, INVALID_HANDLE_VALUE);
    std::FILE* console = _fdopen(_open_osfhandle(reinterpret_cast<intptr_t>(screen), _O_WRONLY), "w");
    ASSERT_NE(console, nullptr);
    SetConsoleOutputCP(1252);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(screen, &info));
    const COORD start = info.dwCursorPosition;
    WriteText(console, "設定しました。\nport A");
    wchar_t shown[7] = {};
    DWORD read = 0;
    ASSERT_TRUE(ReadConsoleOutputCharacterW(screen, shown, 7, start, &read));
    EXPECT_EQ(std::wstring(shown, read), L"設定しました。");
    ASSERT_TRUE(GetConsoleScreenBufferInfo(screen, &info));
    EXPECT_EQ(info.dwCursorPosition.Y, start.Y + 1);
    std::fclose(console);
    FreeConsole();
}

TEST(SystemMessages, AreTheSystemsTextWithoutItsLineEnd) {
    const std::string text = SystemMessage(ERROR_FILE_NOT_FOUND);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
    EXPECT_NE(text.back(), ' ');
    EXPECT_NE(SystemMessage(ERROR_ACCESS_DENIED), text);
    // A code the system has no text for has no description.
    EXPECT_EQ(SystemMessage(0x2FFFFFFF), "");
}

// Windows refuses a second handle to a COM port with ERROR_ACCESS_DENIED; Wine lets it open, so the advice is
// tried as a text.
TEST(OpenAdvice, ForAPortInUseSaysAnotherProgramHasItOpen) {
    const std::string inUse = "another program has COM5 open (a terminal program, or another TQ-73set or tq73ctl): "
                              "close it, then try again";
    EXPECT_EQ(OpenAdvice("COM5", ERROR_ACCESS_DENIED), inUse);
    EXPECT_EQ(OpenAdvice("COM5", ERROR_SHARING_VIOLATION), inUse);
    EXPECT_EQ(OpenAdvice("COM5", ERROR_FILE_NOT_FOUND), "");
}

} // namespace
