/*
 * Keeps each report shown to it, and its text in a list of its own, so a test can compare either
 * in the order shown.
 */
#pragma once

#include "link/reporter.h"

#include <string>
#include <vector>

class RecordingReporter : public Reporter {
public:
    void Show(const Report& report) override {
        messages.push_back(report.text);
        reports.push_back(report);
    }
    // The texts, in order.
    std::vector<std::string> messages;
    std::vector<Report> reports;
};
