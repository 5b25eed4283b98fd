#include "cli/output.h"

#include <nlohmann/json.hpp>

#include <cstdarg>
#include <string>

void Print(std::FILE* stream, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length > 0) {
        std::string text(static_cast<std::size_t>(length), '\0');
        std::vsnprintf(text.data(), text.size() + 1, format, args);
        WriteText(stream, text);
    }
    va_end(args);
}

void PrintJson(const nlohmann::ordered_json& document) {
    WriteText(stdout, document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
}

void PrintJsonLine(const nlohmann::ordered_json& document) {
    WriteText(stdout, document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
}
