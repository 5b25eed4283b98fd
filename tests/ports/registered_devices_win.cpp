/*
 * Writes device keys under the Enum tree of HKEY_LOCAL_MACHINE, one key per instance under the
 * enumerator and device id, and deletes the id's tree when the object is destroyed. AddOne names
 * the instance, creates its key and writes ClassGUID, DeviceDesc and FriendlyName. Add calls
 * AddOne for each device and closes each key.
 */
#include "tests/ports/registered_devices_win.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

constexpr wchar_t kEnum[] = L"System\\CurrentControlSet\\Enum\\";
constexpr wchar_t kPortsClass[] = L"{4d36e978-e325-11ce-bfc1-08002be10318}";

// A null text writes no value, which is how a Device leaves out a description or a friendly name.
// The size is in bytes and counts the terminating null: L"A" gives 4.
void SetText(HKEY key, const wchar_t* name, const wchar_t* text) {
    if (text != nullptr) {
        const auto size = static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t));
        ASSERT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), size), ERROR_SUCCESS);
    }
}

} // namespace

// m_id is built from m_enumerator, which works only because m_enumerator is declared first and so
// is initialised first.
RegisteredDevices::RegisteredDevices(std::wstring id, std::wstring enumerator)
    : m_enumerator(kEnum + enumerator), m_id(m_enumerator + L"\\" + id) {}

RegisteredDevices::~RegisteredDevices() {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, m_id.c_str());
    // An enumerator of the tests' own goes with its last device; one with other devices stays.
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, m_enumerator.c_str());
}

HKEY RegisteredDevices::AddOne(const Device& device) {
    wchar_t instance[64];
    // The counter advances even when a serial number replaces the name. So the third device added
    // gets 5&2A1B3C4D&0&0002 unless it has a serial number.
    swprintf(instance, 64, L"5&2A1B3C4D&0&%04zu", m_count++);
    if (device.serialNumber != nullptr) {
        swprintf(instance, 64, L"%ls", device.serialNumber);
    }
    HKEY key = nullptr;
    const std::wstring path = m_id + L"\\" + instance;
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // Wine lists only devices of a class.
    SetText(key, L"ClassGUID", kPortsClass);
    SetText(key, L"DeviceDesc", device.description);
    SetText(key, L"FriendlyName", device.friendlyName);
    return key;
}

void RegisteredDevices::Add(const std::vector<Device>& devices) {
    for (const Device& device : devices) {
        RegCloseKey(AddOne(device));
    }
}
