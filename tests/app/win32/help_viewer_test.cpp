// HTML Help through the hhctrl.ocx that Wine ships: the manual the build compiled, and files that are none.
#include "app/control_ids.h"
#include "app/win32/help_viewer.h"
#include "tests/wine/windows_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Turns the build's forward slashes into backslashes, so "a/b.chm" becomes "a\b.chm" and the
// manual is named by a Windows path.
std::wstring WindowsPath(std::wstring path) {
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

const std::wstring kManual = WindowsPath(TQ73_SET_CHM);
// The help context is 0x20000 plus the dialog's resource id; for example, a dialog id of 102 gives
// 0x20066.
constexpr DWORD kWindowsContext = 0x20000 + IDD_TQ73SET_DIALOG;

// Help windows of this process.
HWND FindHelpWindow() {
    HWND found = nullptr;
    // Only this thread's windows are walked, which is where the viewer opens its help window;
    // lParam carries the address of found into the capture-less callback.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM lParam) {
            if (ClassOf(window) != L"HH Parent") {
                return TRUE;
            }
            *reinterpret_cast<HWND*>(lParam) = window;
            // Returning FALSE ends the walk at the first "HH Parent" window; if no window matches,
            // found stays null.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

class HelpViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The owner is a plain STATIC window, left hidden because WS_VISIBLE is not set. The first
        // test checks that the help window is owned by it.
        owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                                nullptr);
        ASSERT_NE(owner, nullptr);
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        // The scratch directory holds the test's files that are not help files. If
        // CreateDirectoryW fails because the directory already exists, the test goes on.
        scratch = std::wstring(temp) + L"tq73set-help-viewer\\";
        CreateDirectoryW(scratch.c_str(), nullptr);
    }

    void TearDown() override {
        // CloseAll runs before the owner is destroyed, so no help window is left over for the next
        // test's FindHelpWindow.
        viewer.CloseAll();
        DestroyWindow(owner);
        DeleteFileW((scratch + L"text.chm").c_str());
        // folder.chm is a directory and needs RemoveDirectoryW. The scratch directory can only be
        // removed once both entries are gone.
        RemoveDirectoryW((scratch + L"folder.chm").c_str());
        RemoveDirectoryW(scratch.c_str());
    }

    HelpViewer viewer;
    HWND owner = nullptr;
    std::wstring scratch;
};

TEST_F(HelpViewerTest, ShowsTheWindowsContextOfTheManualUntilClosed) {
    ASSERT_TRUE(viewer.ShowContext(owner, kManual, kWindowsContext));
    HWND help = FindHelpWindow();
    ASSERT_NE(help, nullptr);
    // The help window's title is the one the manual itself sets.
    EXPECT_EQ(TextOf(help), L"TQ-73set Help");
    EXPECT_EQ(GetWindow(help, GW_OWNER), owner);
    viewer.CloseAll();
    // Once CloseAll has run, the handle no longer names a window.
    EXPECT_FALSE(IsWindow(help));
}

// The compiled manual maps the window's context and no other.
TEST_F(HelpViewerTest, FailsForAContextTheManualDoesNotMap) {
    EXPECT_FALSE(viewer.ShowContext(owner, kManual, kWindowsContext + 1));
    EXPECT_EQ(FindHelpWindow(), nullptr);
}

TEST_F(HelpViewerTest, FailsForWhatIsNoHelpFile) {
    // text.chm holds eight plain bytes and folder.chm is a directory; together with missing.chm
    // these are three paths that are no compiled help.
    HANDLE text = CreateFileW((scratch + L"text.chm").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(text, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(text, "not help", 8, &written, nullptr);
    CloseHandle(text);
    ASSERT_TRUE(CreateDirectoryW((scratch + L"folder.chm").c_str(), nullptr));

    for (const wchar_t* file : {L"missing.chm", L"text.chm", L"folder.chm"}) {
        // The file name is streamed into the failure message to tell the three cases apart.
        EXPECT_FALSE(viewer.ShowContext(owner, scratch + file, kWindowsContext)) << file;
    }
    // A refused open must leave no help window behind.
    EXPECT_EQ(FindHelpWindow(), nullptr);
}

} // namespace
