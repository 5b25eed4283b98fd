#include "ports/setup_di_win.h"

#include "wintext/wide_text.h"

// Without the printing interface, whose AddPort macro would stand in for ours.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <setupapi.h>

#include <cwchar>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// A text property of the device, up to its first NUL, in UTF-8; none when the device has no such text. The
// buffer is sized by asking and freed on return. UTF-8, so that the "(COM" and ")" of a name are found whatever
// the ANSI code page: read as code page 932, the UTF-8 of "ト(COM3)" would take the "(" into a double-byte
// character.
std::optional<std::string> TextProperty(HDEVINFO list, SP_DEVINFO_DATA& device, DWORD property) {
    DWORD size = 0;
    SetupDiGetDeviceRegistryPropertyW(list, &device, property, nullptr, nullptr, 0, &size);
    if (size == 0) {
        return std::nullopt;
    }
    // The registry keeps what was written: the text need not end in a NUL, nor fill whole characters.
    std::vector<wchar_t> buffer((size + 1) / sizeof(wchar_t));
    DWORD type = 0;
    if (!SetupDiGetDeviceRegistryPropertyW(list, &device, property, &type, reinterpret_cast<BYTE*>(buffer.data()), size,
                                           nullptr) ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return std::nullopt;
    }
    return Narrow(std::wstring_view(buffer.data(), wcsnlen(buffer.data(), size / sizeof(wchar_t))));
}

std::string InstanceId(HDEVINFO list, SP_DEVINFO_DATA& device) {
    DWORD size = 0;
    SetupDiGetDeviceInstanceIdW(list, &device, nullptr, 0, &size);
    std::vector<wchar_t> id(size + 1, L'\0');
    if (size == 0 || !SetupDiGetDeviceInstanceIdW(list, &device, id.data(), size, nullptr)) {
        return {};
    }
    return Narrow(std::wstring_view(id.data(), wcsnlen(id.data(), size)));
}

} // namespace

bool ForEachDevice(const std::function<bool(const std::string& friendlyName, const std::string& instanceId)>& each) {
    const HDEVINFO list = SetupDiGetClassDevsW(nullptr, nullptr, nullptr, DIGCF_PRESENT | DIGCF_ALLCLASSES);
    if (list == INVALID_HANDLE_VALUE) {
        return false;
    }
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD index = 0; SetupDiEnumDeviceInfo(list, index, &device); ++index) {
        // A device without a description is not looked at further.
        if (!TextProperty(list, device, SPDRP_DEVICEDESC)) {
            continue;
        }
        if (!each(TextProperty(list, device, SPDRP_FRIENDLYNAME).value_or(""), InstanceId(list, device))) {
            break;
        }
    }
    SetupDiDestroyDeviceInfoList(list);
    return true;
}
