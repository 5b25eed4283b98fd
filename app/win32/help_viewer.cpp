#include "app/win32/help_viewer.h"

#include <htmlhelp.h>

namespace {

bool IsFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

} // namespace

bool HelpViewer::ShowContext(HWND owner, const std::wstring& file, DWORD context) {
    if (!IsFile(file)) {
        return false;
    }
    if (m_htmlHelp == nullptr) {
        // From the system folder only: a hhctrl.ocx put beside the program must not be run. The module stays
        // loaded until the process ends, as its help windows may still be closing after HH_CLOSE_ALL.
        HMODULE module = LoadLibraryExW(L"hhctrl.ocx", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (module == nullptr) {
            return false;
        }
        m_htmlHelp = reinterpret_cast<HtmlHelpFunction>(reinterpret_cast<void*>(GetProcAddress(module, "HtmlHelpW")));
        if (m_htmlHelp == nullptr) {
            FreeLibrary(module);
            return false;
        }
    }
    return m_htmlHelp(owner, file.c_str(), HH_HELP_CONTEXT, context) != nullptr;
}

void HelpViewer::CloseAll() {
    if (m_htmlHelp != nullptr) {
        m_htmlHelp(nullptr, nullptr, HH_CLOSE_ALL, 0);
    }
}
