// Configuration files (jobs/configuration.h): the settings they name or why they are refused, reading one up to
// its limit, and the file get writes, which apply reads back.

#include "jobs/configuration.h"
#include "jobs/json_documents.h"
#include "jobs/setting.h"
#include "tests/jobs/loaded_device.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using Field = SettingField;
using json = nlohmann::ordered_json;

// One text for ParseConfiguration and the result it must give: the settings in the order the file
// gives them, or nullopt. Refusal is a part of the error text, and an empty refusal matches any
// error, since find of an empty string returns 0.
struct FileCase {
    const char* name;
    std::string text;
    std::optional<std::vector<Setting>> settings;
    std::string refusal;
    // Names the case by its name alone, so a failure does not print its text, which can run to
    // 100000 bytes.
    friend void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }
};

class ConfigurationFiles : public testing::TestWithParam<FileCase> {};

TEST_P(ConfigurationFiles, NameSettingsOrAreRefused) {
    const FileCase& c = GetParam();
    std::string error;
    EXPECT_EQ(ParseConfiguration(c.text, error), c.settings);
    // Successful cases pass an empty refusal, so this line does not require error to stay empty
    // when settings come back.
    EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
}

// As the cases show, keys of a and b give settings, and b's numeric rate becomes text. rateError
// is checked as text but gives no setting. Under device, an unknown nested key passes while a port
// that is not text is refused. A repeated key, a negative or fractional number, null, invalid
// UTF-8, text after the document and nesting past 8 levels are refused. A leading byte order mark
// is accepted, and a control character in a key is shown escaped.
INSTANTIATE_TEST_SUITE_P(
    Files, ConfigurationFiles,
    testing::Values(
        FileCase{"Subset", R"({"format":"tq73ctl","version":1,"b":{"parity":"E","rate":115200},"a":{"rateError":"1"}})",
                 std::vector<Setting>{{DevicePort::B, Field::Parity, "E"}, {DevicePort::B, Field::Rate, "115200"}}, ""},
        FileCase{"NothingNamed", R"({"format":"tq73ctl","version":1,"device":{"port":"x"}})", std::vector<Setting>{},
                 ""},
        FileCase{"NotJson", R"({"format":"tq73ctl",)", std::nullopt, "not JSON"},
        FileCase{"OtherFormat", R"({"format":"other","version":1})", std::nullopt, "not a tq73ctl configuration"},
        FileCase{"NotAnObject", R"([1,2])", std::nullopt, "not a tq73ctl configuration"},
        FileCase{"OtherVersion", R"({"format":"tq73ctl","version":2})", std::nullopt, "version 1"},
        FileCase{"UnknownKey", R"({"format":"tq73ctl","version":1,"c":{}})", std::nullopt, "unknown key \"c\""},
        FileCase{"UnknownSetting", R"({"format":"tq73ctl","version":1,"a":{"speed":"1"}})", std::nullopt,
                 "no setting \"speed\""},
        FileCase{"WrongType", R"({"format":"tq73ctl","version":1,"a":{"parity":1}})", std::nullopt,
                 "\"a.parity\" must be a text"},
        FileCase{"NegativeRate", R"({"format":"tq73ctl","version":1,"a":{"rate":-5}})", std::nullopt, "a.rate"},
        FileCase{"PortNotObject", R"({"format":"tq73ctl","version":1,"a":"9600"})", std::nullopt, "\"a\" must be"},
        FileCase{"FormatNotText", R"({"format":5})", std::nullopt, "\"format\" must be a string"},
        FileCase{"FormatMissing", R"({"version":1,"a":{}})", std::nullopt, "\"format\": \"tq73ctl\" is missing"},
        FileCase{"VersionText", R"({"format":"tq73ctl","version":"1"})", std::nullopt, "\"version\" must be a whole"},
        FileCase{"VersionFraction", R"({"format":"tq73ctl","version":1.0})", std::nullopt, "\"version\" must be"},
        FileCase{"VersionMissing", R"({"format":"tq73ctl","a":{}})", std::nullopt, "\"version\" is missing"},
        FileCase{"DeviceNotObject", R"({"format":"tq73ctl","version":1,"device":[]})", std::nullopt,
                 "\"device\" must be an object"},
        FileCase{"DeviceNames",
                 R"({"format":"tq73ctl","version":1,"device":{"port":"x","serial":"TQ73A0001","link":"/dev/x"}})",
                 std::vector<Setting>{}, ""},
        FileCase{"DeviceKeyOfALaterVersion",
                 R"({"format":"tq73ctl","version":1,"device":{"owner":{"line":3}},"a":{"data":"7"}})",
                 std::vector<Setting>{{DevicePort::A, Field::Data, "7"}}, ""},
        FileCase{"DeviceValueNotText", R"({"format":"tq73ctl","version":1,"device":{"port":{}}})", std::nullopt,
                 "\"device.port\" must be a text"},
        FileCase{"RateErrorNotText", R"({"format":"tq73ctl","version":1,"a":{"rateError":0}})", std::nullopt,
                 "\"a.rateError\" must be a text"},
        FileCase{"RateFraction", R"({"format":"tq73ctl","version":1,"a":{"rate":9600.5}})", std::nullopt,
                 "\"a.rate\" must be a text"},
        FileCase{"NullValue", R"({"format":"tq73ctl","version":1,"b":{"xon":null}})", std::nullopt,
                 "\"b.xon\" must be a text"},
        FileCase{"SettingTwice", R"({"format":"tq73ctl","version":1,"a":{"rate":"9600","rate":"19200"}})", std::nullopt,
                 "the key \"rate\" comes twice"},
        FileCase{"PortTwice", R"({"format":"tq73ctl","version":1,"a":{},"a":{"rate":"300"}})", std::nullopt,
                 "the key \"a\" comes twice"},
        FileCase{"InvalidUtf8", "{\"format\":\"tq73ctl\",\"version\":1,\"a\":{\"xon\":\"\xFF\"}}", std::nullopt,
                 "not JSON"},
        FileCase{"ByteOrderMark", "\xEF\xBB\xBF{\"format\":\"tq73ctl\",\"version\":1,\"a\":{\"flow\":\"H\"}}",
                 std::vector<Setting>{{DevicePort::A, Field::Flow, "H"}}, ""},
        FileCase{"TrailingText", R"({"format":"tq73ctl","version":1} x)", std::nullopt, "not JSON"},
        FileCase{"SecondDocument", R"({"format":"tq73ctl","version":1}{})", std::nullopt, "not JSON"},
        FileCase{"Empty", "", std::nullopt, "not JSON"},
        FileCase{"DeepNesting", std::string(100000, '['), std::nullopt, "nested more than 8 levels"},
        FileCase{"DeepValue", R"({"format":"tq73ctl","version":1,"a":{"rate":[[[[[[[[[1]]]]]]]]]}})", std::nullopt,
                 "nested more than 8 levels"},
        FileCase{"KeyWithEscapes", R"({"format":"tq73ctl","version":1,"\u001b[2J":1})", std::nullopt,
                 "unknown key \"\\x1B[2J\""}),
    CaseName());

// A file of the right size is read whole; a directory, a file larger than any configuration and one that is
// not there are refused with the reason, the large one before it is read.
TEST(ConfigurationFiles, AreReadUpToTheirLimit) {
    // A folder of its own under the temporary directory, emptied first so files left by an earlier
    // run cannot change the result.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tq73ctl-files-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string small = (folder / "small.json").string();
    const std::string large = (folder / "large.json").string();
    // The limit is inclusive: a file of exactly kMaxConfigurationSize bytes is read, and one of a
    // byte more is refused.
    std::ofstream(small, std::ios::binary) << std::string(kMaxConfigurationSize, ' ');
    std::ofstream(large, std::ios::binary) << std::string(kMaxConfigurationSize + 1, ' ');
    struct ReadCase {
        std::string path;
        std::string refusal;
    };
    // none.json is never created in the folder, so it stands for a file that is not there.
    for (const ReadCase& c :
         {ReadCase{small, ""}, ReadCase{large, "is larger than 1 MiB"}, ReadCase{folder.string(), "is a directory"},
          ReadCase{(folder / "none.json").string(), "cannot be read"}}) {
        std::string error;
        const std::optional<std::string> text = ReadConfigurationFile(c.path, error);
        // A text comes back exactly when no refusal is expected, and an empty refusal again
        // matches any error.
        EXPECT_EQ(text.has_value(), c.refusal.empty()) << c.path;
        EXPECT_NE(error.find(c.refusal), std::string::npos) << c.path << ": " << error;
        if (text) {
            EXPECT_EQ(text->size(), kMaxConfigurationSize);
        }
    }
    // This removal runs even after a failed expectation, since EXPECT does not leave the test.
    std::filesystem::remove_all(folder);
}

TEST(ConfigurationFiles, WhatGetWritesApplyReadsBack) {
    DeviceState state{
        "ttyACM0", {"Firmware Version 1.23", "TQ73-0001", "TQ-73"}, kLinesWithoutButtons, kFlowCharacters};
    // Port B's parity and flow are changed so the file carries values set here, not only those of
    // kLinesWithoutButtons.
    state.lines[1].parity = "E";
    state.lines[1].flow = "S";
    std::string error;
    const std::optional<std::vector<Setting>> settings =
        ParseConfiguration(json(Configuration{state, {"TQ73A0001", "/dev/serial/by-id/usb-TQ-73"}}).dump(), error);
    ASSERT_TRUE(settings) << error;
    // Value-initialized panels, filled only by the parsed settings, so a field the file leaves out
    // keeps its default instead of a value from the state.
    std::array<PanelInput, 2> copied{};
    for (const Setting& setting : *settings) {
        ASSERT_TRUE(ApplySetting(copied, setting, error)) << error;
    }
    const std::array<PanelInput, 2> original = InputFromDevice(state.lines, state.characters);
    for (int panel = 0; panel < 2; ++panel) {
        // Only the rate, parity, flow and XOFF texts are compared; other PanelInput fields are
        // left out of the check.
        EXPECT_EQ(copied[panel].rateText, original[panel].rateText);
        EXPECT_EQ(copied[panel].parity, original[panel].parity);
        EXPECT_EQ(copied[panel].flow, original[panel].flow);
        EXPECT_EQ(copied[panel].xoffText, original[panel].xoffText);
    }
}

TEST(ConfigurationFiles, ADevicesTextThatIsNoUtf8IsWrittenAnyway) {
    DeviceState state{
        "ttyACM0", {"Firmware Version 1.23", "\xFF\x1B[2J", "TQ-73"}, kLinesWithoutButtons, kFlowCharacters};
    const json document = Configuration{state, {}};
    // The raw string holds backslashes: the text is stored with its invalid byte and control
    // character written out as \x escapes.
    EXPECT_EQ(document["device"]["hardwareId"], R"(\xFF\x1B[2J)");
    // nlohmann's dump throws on invalid UTF-8 by default, so this shows that no raw invalid byte
    // reaches the document.
    EXPECT_NO_THROW(document.dump());
}

} // namespace
