/*
 * Checks the Win32 helpers that read and replace the font face named in a dialog template, using
 * the main dialog's template taken from the test program's own resources. A template rewritten for
 * another face is built into a real dialog to check that every item keeps its place. Templates
 * that are cut short or name no font must come back empty.
 */
#include "app/control_ids.h"
#include "app/win32/dialog_font.h"
#include "app/window_template.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

namespace {

std::vector<std::byte> Dialog102() {
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(IDD_TQ73SET_DIALOG), MAKEINTRESOURCEW(5));
    // With a null module, the resource is looked up in the executable; the range constructor
    // copies the bytes into a vector that each test can change freely.
    const auto* bytes = static_cast<const std::byte*>(LockResource(LoadResource(nullptr, resource)));
    return {bytes, bytes + SizeofResource(nullptr, resource)};
}

INT_PTR CALLBACK KeepDefaults(HWND, UINT, WPARAM, LPARAM) {
    // Returns FALSE for every message, so the dialog keeps the system's default handling.
    return FALSE;
}

std::wstring FaceOfWindowFont(HWND window) {
    LOGFONTW font{};
    // WM_GETFONT returns the font the window is shown in, and GetObjectW fills a LOGFONTW from it
    // so the face name can be read.
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font.lfFaceName;
}

TEST(DialogFont, TheWindowIsDesignedInMsUiGothicAndShownInAFaceTheSystemHas) {
    const std::vector<std::byte> dialog = Dialog102();
    ASSERT_FALSE(dialog.empty());
    EXPECT_EQ(FontFaceOf(dialog), L"MS UI Gothic");
    // The test prefix shows MS UI Gothic through a substitute.
    EXPECT_EQ(DialogFontFace(), L"MS UI Gothic");
}

TEST(DialogFont, AnotherFaceKeepsEveryItemAndItsPlaceInDialogUnits) {
    const std::vector<std::byte> tahoma = WithFontFace(Dialog102(), L"Tahoma");
    ASSERT_FALSE(tahoma.empty());
    EXPECT_EQ(FontFaceOf(tahoma), L"Tahoma");
    HWND dialog = CreateDialogIndirectParamW(
        GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(tahoma.data()), nullptr, KeepDefaults, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(FaceOfWindowFont(dialog), L"Tahoma");
    for (const ControlTemplate& control : MainWindowTemplate().controls) {
        if (control.id == IDC_STATIC) {
            continue;
        }
        HWND item = GetDlgItem(dialog, control.id);
        ASSERT_NE(item, nullptr) << control.id;
        RECT expected{control.x, control.y, control.x + control.width, control.y + control.height};
        // MapDialogRect converts using the dialog's own font, so the expected pixels follow the
        // Tahoma metrics.
        MapDialogRect(dialog, &expected);
        RECT actual;
        GetWindowRect(item, &actual);
        // Screen coordinates are mapped into the dialog's client area, the same space as
        // MapDialogRect's result; only the left and top edges are compared.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
        EXPECT_EQ(actual.left, expected.left) << control.id;
        EXPECT_EQ(actual.top, expected.top) << control.id;
    }
    DestroyWindow(dialog);
}

TEST(DialogFont, ATemplateCutShortOrWithoutAFontIsNotTouched) {
    const std::vector<std::byte> dialog = Dialog102();
    for (const std::size_t size : {std::size_t{0}, std::size_t{10}, std::size_t{27}, std::size_t{40}}) {
        // Each prefix, from empty up to 40 bytes, must give both an empty template and an empty
        // face name.
        const std::vector<std::byte> cut(dialog.begin(), dialog.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_TRUE(WithFontFace(cut, L"Tahoma").empty()) << size;
        EXPECT_EQ(FontFaceOf(cut), L"") << size;
    }
    std::vector<std::byte> noFont = dialog;
    // With DS_SETFONT cleared, the template declares no font, so WithFontFace has nothing to
    // replace.
    noFont[12] &= static_cast<std::byte>(~DS_SETFONT); // the low byte of the style
    EXPECT_TRUE(WithFontFace(noFont, L"Tahoma").empty());
}

} // namespace
