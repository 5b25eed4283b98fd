/*
 * Opens the built program file as a data-only image and checks its resources: the main dialog's
 * template header, the main icon group, the manifest, the version block, and the absence of menus,
 * accelerators and string tables. The fixture loads the module in SetUp and frees it in TearDown.
 * Resource copies one resource's bytes into a string, which is empty when the resource is missing,
 * and the tests read fields at fixed byte offsets.
 */
#include "app/control_ids.h"
#include "app/window_template.h"
#include "text/version.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

// The resources TQ-73set.exe carries, read from the program file itself.
namespace {

class ProgramResources : public ::testing::Test {
protected:
    void SetUp() override {
        // The data-file flags map the resources without running any of the program's code; the
        // error code is printed if the load fails.
        m_module = LoadLibraryExW(TQ73_SET_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(m_module, nullptr) << GetLastError();
    }
    void TearDown() override { FreeLibrary(m_module); }

    std::string Resource(int id, LPCWSTR type) const {
        HRSRC resource = FindResourceW(m_module, MAKEINTRESOURCEW(id), type);
        if (!resource) {
            return {};
        }
        // The bytes are copied into the returned string, so it stays valid after FreeLibrary in
        // TearDown.
        const char* bytes = static_cast<const char*>(LockResource(LoadResource(m_module, resource)));
        return {bytes, SizeofResource(m_module, resource)};
    }

    HMODULE m_module = nullptr;
};

TEST_F(ProgramResources, Dialog102IsTheWindowTemplate) {
    const std::string dialog = Resource(IDD_TQ73SET_DIALOG, MAKEINTRESOURCEW(5) /* RT_DIALOG */);
    // The frame at offset 18 runs through byte 25, so a template of 26 bytes or fewer could not
    // hold it.
    ASSERT_GT(dialog.size(), 26u);
    // DLGTEMPLATEEX: version 1, signature 0xFFFF, then help id, extended style, style, item count and the frame.
    DWORD style;
    WORD items;
    short frame[4];
    // Style is the DWORD at 12 and the item count is the WORD at 16; memcpy avoids reading through
    // a misaligned pointer.
    std::memcpy(&style, dialog.data() + 12, sizeof style);
    std::memcpy(&items, dialog.data() + 16, sizeof items);
    std::memcpy(frame, dialog.data() + 18, sizeof frame);
    // The first four bytes are version 1 and signature 0xFFFF, little-endian.
    EXPECT_EQ(dialog.substr(0, 4), std::string("\x01\x00\xFF\xFF", 4));
    // The template must hold exactly as many items as the window template lists controls.
    EXPECT_EQ(items, MainWindowTemplate().controls.size());
    // frame[2] and frame[3] are the width and height in dialog units; x and y, at offsets 18 and
    // 20, are not checked.
    EXPECT_EQ(frame[2], 239);
    EXPECT_EQ(frame[3], 358);
    // Of these five bits, the system menu, centring and modal frame must be set, and the minimize
    // and maximize boxes clear.
    EXPECT_EQ(style & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_CENTER | DS_MODALFRAME),
              static_cast<DWORD>(WS_SYSMENU | DS_CENTER | DS_MODALFRAME));
}

TEST_F(ProgramResources, Icon128HasOne64By64Image) {
    const std::string group = Resource(IDR_MAINFRAME, MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */);
    // A 6-byte header and one 14-byte entry. The count's low byte is at 4, the width and height
    // are the bytes at 6 and 7, and the bit count's low byte is at 12.
    ASSERT_GE(group.size(), 6u + 14u);
    // GRPICONDIR: reserved, type 1, count; then one 14-byte entry: width, height, colours, reserved, planes, bits.
    EXPECT_EQ(group[4], 1) << "one image";
    // Width and height are single bytes; the cast makes them compare as 0 to 255 whatever the sign
    // of char.
    EXPECT_EQ(static_cast<unsigned char>(group[6]), 64);
    EXPECT_EQ(static_cast<unsigned char>(group[7]), 64);
    EXPECT_EQ(group[12], 24) << "bits per pixel";
}

TEST_F(ProgramResources, TheManifestAsksForNoStylesAndNoDpiAwareness) {
    const std::string manifest = Resource(1, MAKEINTRESOURCEW(24) /* RT_MANIFEST */);
    ASSERT_FALSE(manifest.empty());
    // find returns npos when a text is absent, so the last three checks prove that no
    // common-controls dependency and no dpiAware setting appear.
    EXPECT_NE(manifest.find("level=\"asInvoker\" uiAccess=\"false\""), std::string::npos);
    EXPECT_EQ(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_EQ(manifest.find("dpiAware"), std::string::npos);
    // TQ73_VERSION is a string literal joined to the quotes at compile time, so the manifest must
    // carry the build's version exactly.
    EXPECT_NE(manifest.find("version=\"" TQ73_VERSION "\""), std::string::npos);
}

TEST_F(ProgramResources, TheVersionIsTheBuildsInJapaneseCodePage932) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(TQ73_SET_EXE, &handle);
    ASSERT_GT(size, 0u);
    std::string info(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoW(TQ73_SET_EXE, 0, size, info.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // Builds "a.b.c.d" from the four 16-bit halves of the fixed file version, most significant
    // first.
    const std::string version =
        std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
        std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(version, TQ73_VERSION);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    wchar_t* text = nullptr;
    // 0411 is the Japanese language id and 03A4 is 932 in hexadecimal, the code page of this
    // string block.
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\StringFileInfo\\041103A4\\OriginalFilename",
                               reinterpret_cast<void**>(&text), &length));
    EXPECT_STREQ(text, L"TQ-73set.exe");
}

TEST_F(ProgramResources, NoMenuAcceleratorsOrStringsOfItsOwn) {
    // EnumResourceNamesW fails without calling back when the module has no resource of a type,
    // which leaves found false.
    for (const int type : {4 /* RT_MENU */, 9 /* RT_ACCELERATOR */, 6 /* RT_STRING */}) {
        bool found = false;
        EnumResourceNamesW(
            m_module, MAKEINTRESOURCEW(type),
            [](HMODULE, LPCWSTR, LPWSTR, LONG_PTR param) -> BOOL {
                *reinterpret_cast<bool*>(param) = true;
                // One name is enough to fail; FALSE ends the walk.
                return FALSE;
            },
            reinterpret_cast<LONG_PTR>(&found));
        EXPECT_FALSE(found) << type;
    }
}

} // namespace
