/*
 * Reads the command line into Options with a single pass over the arguments. ParseOptions stops at
 * "--", at help, or, in launch mode, at the first word without a dash; anything else goes to
 * ReadOption. ReadOption either sets a flag itself or looks the name up in kValueOptions and hands
 * the next argument to that option's reader. Every reader writes into Options and returns a
 * message, and the first non-empty message ends parsing. Mode::Help stands for no mode chosen yet,
 * and the words left over become the program, which is then checked against the mode.
 */
#include "sim/options.h"

#include <optional>
#include <string_view>
#include <utility>

namespace tq73sim {
namespace {

// The upper limit for both --byte-delay and --late.
constexpr int kMaxDelayMs = 60'000;

bool IsDigits(std::string_view text) {
    // An empty string is refused, so "--error GINF=" fails.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A command word as a host sends it: printable ASCII without the comma that would end it.
bool IsCommandWord(std::string_view text) {
    for (const char c : text) {
        // char may be signed, so bytes from 0x80 up come out negative here and fail the first test
        // together with space and control characters.
        if (c < 0x21 || c > 0x7E || c == ',') {
            return false;
        }
    }
    return !text.empty();
}

std::string SetMode(Options& options, Options::Mode mode) {
    // Any second mode option is refused, even the same one given twice, as in "--pty --pty".
    if (options.mode != Options::Mode::Help) {
        return "give only one of --pty, --port and --launch";
    }
    options.mode = mode;
    return "";
}

// Each reader takes an option's value and returns why it is refused, or "".
std::string ReadPort(std::string_view value, Options& options) {
    if (value.empty()) {
        return "--port needs a path";
    }
    options.portPath = value;
    return SetMode(options, Options::Mode::Port);
}

std::string ReadLog(std::string_view value, Options& options) {
    if (value.empty()) {
        return "--log needs a file name";
    }
    options.logPath = value;
    return "";
}

// Milliseconds from 0 to kMaxDelayMs; nullopt for anything else.
std::optional<std::chrono::milliseconds> Milliseconds(std::string_view text) {
    // Five digits at most keeps the conversion far from overflowing.
    if (!IsDigits(text) || text.size() > 5 || std::stoi(std::string(text)) > kMaxDelayMs) {
        // "60001" passes the length test but fails the comparison; "000500" is refused for its six
        // digits even though it means 500.
        return std::nullopt;
    }
    return std::chrono::milliseconds(std::stoi(std::string(text)));
}

std::string ReadByteDelay(std::string_view value, Options& options) {
    const std::optional<std::chrono::milliseconds> delay = Milliseconds(value);
    if (!delay) {
        return "--byte-delay takes milliseconds from 0 to " + std::to_string(kMaxDelayMs);
    }
    options.faults.byteDelay = *delay;
    return "";
}

std::string ReadModel(std::string_view value, Options& options) {
    // An empty name is accepted; only CR and LF are refused, since they would break the GINF reply
    // line apart.
    if (value.find_first_of("\r\n") != std::string_view::npos) {
        return "--model must not contain CR or LF";
    }
    options.model = value;
    return "";
}

// CMD=VALUE: the command word and the value after the last '='; an empty value when there is no '='.
std::pair<std::string_view, std::string_view> WordAndValue(std::string_view text) {
    // The last '=' is the one used, so "A=B=07" gives the word "A=B", a valid command word, and
    // the value "07".
    const std::size_t equals = text.rfind('=');
    return {text.substr(0, equals), equals == std::string_view::npos ? "" : text.substr(equals + 1)};
}

std::string ReadError(std::string_view value, Options& options) {
    const auto [word, number] = WordAndValue(value);
    if (!IsCommandWord(word) || number.size() != 2 || !IsDigits(number)) {
        return "--error takes CMD=NN: a command word and two decimal digits, as in GBRTB=07";
    }
    // A repeated --error for the same word overwrites the earlier one, and two digits keep the
    // number within 00 to 99.
    options.faults.errors[std::string(word)] = std::stoi(std::string(number));
    return "";
}

std::string ReadLate(std::string_view value, Options& options) {
    const auto [word, time] = WordAndValue(value);
    const std::optional<std::chrono::milliseconds> delay = Milliseconds(time);
    if (!IsCommandWord(word) || !delay) {
        return "--late takes CMD=MS: a command word and milliseconds from 0 to " + std::to_string(kMaxDelayMs) +
               ", as in SBRTA=800";
    }
    // "SBRTA=800" maps SBRTA to 800 ms; as with --error, the last value given for a word is the
    // one kept.
    options.faults.late[std::string(word)] = *delay;
    return "";
}

std::string ReadShortReply(std::string_view value, Options& options) {
    if (!IsCommandWord(value)) {
        return "--short-reply takes a command word, as in GBRTA";
    }
    // The set drops a word that is given twice.
    options.faults.shortReplies.emplace(value);
    return "";
}

std::string ReadIgnore(std::string_view value, Options& options) {
    if (!IsCommandWord(value)) {
        return "--ignore takes a command word, as in SBRTA";
    }
    options.faults.ignored.emplace(value);
    return "";
}

struct ValueOption {
    std::string_view name;
    std::string (*read)(std::string_view value, Options& options);
};

// Names must match exactly, so there is no "--name=value" form: the value is always the next
// argument.
constexpr ValueOption kValueOptions[] = {
    {"--port", ReadPort},   {"--log", ReadLog},       {"--byte-delay", ReadByteDelay},
    {"--model", ReadModel}, {"--error", ReadError},   {"--short-reply", ReadShortReply},
    {"--late", ReadLate},   {"--ignore", ReadIgnore},
};

// Reads the option at args[i], and its value when it takes one (advancing i past it).
std::string ReadOption(std::span<const char* const> args, std::size_t& i, Options& options) {
    const std::string_view option = args[i];
    if (option == "--pty") {
        return SetMode(options, Options::Mode::Pty);
    }
    if (option == "--launch") {
        return SetMode(options, Options::Mode::Launch);
    }
    if (option == "--silent") {
        options.faults.silent = true;
        return "";
    }
    if (option == "--trailing-lf") {
        options.faults.trailingLf = true;
        return "";
    }
    if (option == "--long-reply") {
        options.faults.longReply = true;
        return "";
    }
    for (const ValueOption& valueOption : kValueOptions) {
        if (option == valueOption.name) {
            // An option that takes a value comes last, with nothing after it.
            if (i + 1 >= args.size()) {
                return std::string(option) + " needs a value";
            }
            // Moving i past the value means the caller's ++i skips it. Any word is taken as the
            // value, even "--model -x".
            return valueOption.read(args[++i], options);
        }
    }
    return "unknown option '" + std::string(option) + "'";
}

} // namespace

ParsedOptions ParseOptions(std::span<const char* const> args) {
    ParsedOptions parsed;
    Options& options = parsed.options;
    // i lives outside the loop so that the program's words can start wherever the loop stopped.
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--") {
            // The "--" itself is not part of the program.
            ++i;
            break;
        }
        // The first word that is no option starts the program; what follows is the program's, however it looks.
        if (options.mode == Options::Mode::Launch && !arg.starts_with('-')) {
            break;
        }
        if (arg == "--help" || arg == "-h") {
            // Help takes effect as soon as it is seen, even after other options, and the result
            // carries no error.
            return {};
        }
        parsed.error = ReadOption(args, i, options);
        if (!parsed.error.empty()) {
            return parsed;
        }
    }
    // When the loop runs to the end, i equals the argument count and the program is empty.
    options.program.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    if (options.mode == Options::Mode::Help) {
        // None of --pty, --port or --launch was given.
        parsed.error = "give --pty, --port PATH or --launch PROGRAM";
    } else if (options.mode == Options::Mode::Launch && options.program.empty()) {
        parsed.error = "--launch needs a program to start";
    } else if (options.mode != Options::Mode::Launch && !options.program.empty()) {
        parsed.error = "a program to start needs --launch";
    }
    return parsed;
}

} // namespace tq73sim
