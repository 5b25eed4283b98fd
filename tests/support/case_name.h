#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

// A case's name as GoogleTest takes it: its words joined, each begun in capitals ("stops at the edge" is
// StopsAtTheEdge).
inline std::string CaseNameOf(std::string_view name) {
    std::string joined;
    bool wordStarts = true;
    for (const char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            wordStarts = true;
            continue;
        }
        joined += wordStarts ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStarts = false;
    }
    return joined;
}

// Names each case of a parametrised suite after its `name`, so that ctest -N and a failure say which case it is
// rather than its index.
struct CaseName {
    template <class Case> std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return CaseNameOf(info.param.name);
    }
};
