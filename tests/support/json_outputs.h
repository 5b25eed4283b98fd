#pragma once

// What tq73ctl prints as JSON, and the receipt lines it writes, kept in a folder for the check of every document
// against the schema of its kind (tests/json), which runs once the tests that keep them are done.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#define TQ73_PROCESS_ID _getpid
#else
#include <unistd.h>
#define TQ73_PROCESS_ID getpid
#endif

// Made before a run of tq73ctl with `args`, and told its standard output after it.
class JsonOutputs {
public:
    JsonOutputs(std::filesystem::path folder, const std::vector<std::string>& args) : m_folder(std::move(folder)) {
        m_json = std::ranges::find(args, "--json") != args.end();
        const auto receipt = std::ranges::find(args, "--receipt");
        if (receipt != args.end() && receipt + 1 != args.end()) {
            m_receipt = *(receipt + 1);
            m_receiptSize = Read(m_receipt).size();
        }
    }

    // Keeps the output when JSON was asked for and came, and the receipt's lines written since the run began:
    // a test may have put lines there that are no receipt's.
    void Keep(const std::string& out) const {
        if (m_json && !out.empty()) {
            Write("out", out);
        }
        if (const std::string receipt = Read(m_receipt); receipt.size() > m_receiptSize) {
            Write("receipt", receipt.substr(m_receiptSize));
        }
    }

private:
    // A receipt that is no regular file (a FIFO, a folder) has nothing to keep.
    static std::string Read(const std::filesystem::path& path) {
        std::ostringstream text;
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) {
            return "";
        }
        if (std::ifstream file(path, std::ios::binary); file) {
            text << file.rdbuf();
        }
        return text.str();
    }

    void Write(const std::string& kind, const std::string& text) const {
        static std::atomic<int> number = 0;
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test == nullptr ? "outside" : std::string(test->test_suite_name()) + "." + test->name();
        std::ranges::replace(name, '/', '_');
        std::error_code error;
        std::filesystem::create_directories(m_folder, error);
        // Each code page's run of a test under Wine is a process of its own, and may run beside the other.
        const std::filesystem::path path = m_folder / (name + "-" + std::to_string(TQ73_PROCESS_ID()) + "-" +
                                                       std::to_string(++number) + "-" + kind + ".json");
        std::ofstream file(path, std::ios::binary);
        file << text;
        file.close();
        if (!file) {
            ADD_FAILURE() << "cannot keep tq73ctl's JSON in " << path.string();
        }
    }

    std::filesystem::path m_folder;
    bool m_json = false;
    std::filesystem::path m_receipt;
    std::size_t m_receiptSize = 0;
};
