#pragma once

// Devices written into Wine's registry, where its SetupDi enumeration lists them, for tests of what finds ports.
// Tests that write them hold their prefix's lock (WineDevices.cp1252 or WineDevices.cp932), so that none sees
// another's devices.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>
#include <vector>

struct Device {
    const wchar_t* description; // none when null
    const wchar_t* friendlyName;
    // The serial number the device reports, which Windows makes the last part of its instance id; without one
    // Windows makes up a part that holds '&'.
    const wchar_t* serialNumber = nullptr;
};

// Devices of one device id under an enumerator, in the registry while the object lives. Their instances are
// numbered in order, which is the order they are listed in, unless they have serial numbers.
class RegisteredDevices {
public:
    explicit RegisteredDevices(std::wstring id, std::wstring enumerator = L"USB");
    ~RegisteredDevices();
    RegisteredDevices(const RegisteredDevices&) = delete;
    RegisteredDevices& operator=(const RegisteredDevices&) = delete;

    // The device's key, for values of other kinds; the caller closes it.
    HKEY AddOne(const Device& device);
    void Add(const std::vector<Device>& devices);

private:
    std::wstring m_enumerator;
    std::wstring m_id;
    std::size_t m_count = 0;
};
