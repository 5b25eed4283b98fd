// The enumeration under Wine, which lists every device present in its registry: each test writes the devices it
// needs there and removes them again. The tests hold one lock, so that none sees another's devices.
#include "ports/device_names.h"
#include "ports/enumerate_ports.h"
#include "tests/ports/registered_devices_win.h"
#include "tests/support/case_name.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <setupapi.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

std::vector<PortEntry> Entries(const PortTable& table) {
    std::vector<PortEntry> entries;
    for (std::size_t i = 0; i < table.Count(); ++i) {
        entries.push_back(*table.At(i));
    }
    return entries;
}

struct EnumerationCase {
    const char* name;
    std::vector<Device> devices;
    std::vector<PortEntry> entries;
    friend void PrintTo(const EnumerationCase& c, std::ostream* os) { *os << c.name; }
};

class Enumeration : public testing::TestWithParam<EnumerationCase> {};

TEST_P(Enumeration, ListsTheFriendlyNamesThatCarryAComPort) {
    const EnumerationCase& c = GetParam();
    RegisteredDevices devices(L"VID_7173&PID_0073");
    devices.Add(c.devices);
    PortTable table;
    EXPECT_EQ(EnumeratePorts(table), !c.entries.empty());
    const std::vector<PortEntry> entries = Entries(table);
    ASSERT_EQ(entries.size(), c.entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].label, c.entries[i].label) << i;
        EXPECT_EQ(entries[i].port, c.entries[i].port) << i;
    }
}

// The label is kept in UTF-8, whatever the ANSI code page; read as code page 932, the UTF-8 of "ト(" would hide
// the "(".
INSTANTIATE_TEST_SUITE_P(
    Devices, Enumeration,
    testing::Values(EnumerationCase{"Port",
                                    {{L"USB Serial Device", L"TQ-73 USB Serial Device (COM5)"}},
                                    {{"TQ-73 USB Serial Device (COM5)", "COM5"}}},
                    EnumerationCase{"NoFriendlyName", {{L"USB Serial Device", nullptr}}, {}},
                    EnumerationCase{"NoDescription", {{nullptr, L"TQ-73 USB Serial Device (COM6)"}}, {}},
                    EnumerationCase{"NotAPort", {{L"Disk drive", L"Generic Disk"}}, {}},
                    EnumerationCase{"JapaneseName",
                                    {{L"USB シリアル デバイス", L"USB シリアル ポート(COM3)"}},
                                    {{"USB シリアル ポート(COM3)", "COM3"}}},
                    EnumerationCase{"DiscoveryOrder",
                                    {{L"A", L"B (COM8)"}, {L"A", L"C"}, {L"A", L"D (COM7)"}, {L"A", L"E (COM7)"}},
                                    {{"B (COM8)", "COM8"}, {"D (COM7)", "COM7"}, {"E (COM7)", "COM7"}}}),
    CaseName());

TEST(EnumeratePorts, ANameThatIsNoTextIsPassedOver) {
    RegisteredDevices devices(L"VID_7173&PID_0074");
    const HKEY key = devices.AddOne({L"USB Serial Device", nullptr});
    const wchar_t name[] = L"Binary (COM9)";
    ASSERT_EQ(RegSetValueExW(key, L"FriendlyName", 0, REG_BINARY, reinterpret_cast<const BYTE*>(name), sizeof name),
              ERROR_SUCCESS);
    RegCloseKey(key);
    PortTable table;
    EXPECT_FALSE(EnumeratePorts(table));
    EXPECT_EQ(table.Count(), 0u);
}

TEST(EnumeratePorts, TheTableKeepsTheFirst256Ports) {
    RegisteredDevices devices(L"VID_7173&PID_0257");
    std::vector<std::wstring> names;
    for (int i = 1; i <= 257; ++i) {
        names.push_back(L"Port (COM" + std::to_wstring(i) + L")");
    }
    for (const std::wstring& name : names) {
        RegCloseKey(devices.AddOne({L"Port", name.c_str()}));
    }
    PortTable table;
    EXPECT_TRUE(EnumeratePorts(table));
    ASSERT_EQ(table.Count(), PortTable::kCapacity);
    EXPECT_EQ(table.At(0)->port, "COM1");
    EXPECT_EQ(table.At(255)->port, "COM256");
}

// The instance id of the device SetupDi lists last.
std::wstring LastDeviceListed() {
    const HDEVINFO list = SetupDiGetClassDevsW(nullptr, nullptr, nullptr, DIGCF_PRESENT | DIGCF_ALLCLASSES);
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    std::wstring last;
    for (DWORD i = 0; SetupDiEnumDeviceInfo(list, i, &device); ++i) {
        wchar_t id[512];
        if (SetupDiGetDeviceInstanceIdW(list, &device, id, 512, nullptr)) {
            last = id;
        }
    }
    SetupDiDestroyDeviceInfoList(list);
    return last;
}

// Whether a port was found, not whether the last device listed had a description.
TEST(EnumeratePorts, SaysWhetherAPortWasFound) {
    RegisteredDevices ports(L"VID_7173&PID_0075");
    ports.Add({{L"USB Serial Device", L"TQ-73 USB Serial Device (COM5)"}});
    RegisteredDevices last(L"VID_7173&PID_0076", L"ZZTQ73");
    last.Add({{nullptr, L"Unnamed"}});
    ASSERT_EQ(LastDeviceListed(), L"ZZTQ73\\VID_7173&PID_0076\\5&2A1B3C4D&0&0000");
    PortTable table;
    EXPECT_TRUE(EnumeratePorts(table));
    EXPECT_EQ(table.Count(), 1u);
}

TEST(EnumeratePorts, WithoutAPortSaysNone) {
    RegisteredDevices devices(L"VID_7173&PID_0077");
    devices.Add({{L"Disk drive", L"Generic Disk"}});
    PortTable table;
    EXPECT_FALSE(EnumeratePorts(table));
}

// The serial number of the device behind a COM port is the last part of its instance id, where the device
// reported one; the COM name is the name that lasts.
TEST(DeviceNames, TakeTheSerialNumberOutOfTheInstanceId) {
    RegisteredDevices devices(L"VID_7173&PID_0073");
    devices.Add({{L"USB Serial Device", L"TQ-73 USB Serial Device (COM41)", L"TQ73A0041"},
                 {L"USB Serial Device", L"USB Serial Device (COM42)"}});
    EXPECT_EQ(DeviceNamesOf("COM41").serialNumber, "TQ73A0041");
    EXPECT_EQ(DeviceNamesOf("COM41").lastingPort, "COM41");
    EXPECT_EQ(DeviceNamesOf("COM42").serialNumber, "");
    EXPECT_EQ(DeviceNamesOf("COM43").serialNumber, "");
}

} // namespace
