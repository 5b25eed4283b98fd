#include "cli/output.h"

#include <nlohmann/json.hpp>

#include <string>

void PrintJson(const nlohmann::ordered_json& document) {
    WriteText(stdout, document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
}

void PrintJsonLine(const nlohmann::ordered_json& document) {
    WriteText(stdout, document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
}
