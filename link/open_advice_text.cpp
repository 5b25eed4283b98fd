/*
 * Turns facts about a refused open into a line of advice for the user, and reads lines of
 * /proc/locks into file locks. AccessAdvice tests owner, other and group permissions in turn
 * against what the user has, HolderAdvice names the processes holding a port, and ParseLockLine
 * splits a line into words before parsing its numbers. Every fact comes in as an argument, so
 * nothing here asks the system.
 */
#include "link/open_advice_text.h"

#include "text/showable_text.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <vector>

namespace {

// Both bits must be set, as the port is opened for reading and writing: a mode of 0640 gives the
// group read without write, so false.
bool Allows(unsigned mode, unsigned read, unsigned write) {
    return (mode & read) != 0 && (mode & write) != 0;
}

std::string Named(const HoldingProcess& process) {
    const std::string pid = "pid " + std::to_string(process.pid);
    // A holder with a readable command shows as "ModemManager (pid 1234)", the name passed through
    // ShowableText; one without shows as "pid 1234".
    return process.command.empty() ? pid : ShowableText(process.command) + " (" + pid + ")";
}

// The type and permission bits as ls shows them: "crw-rw----".
std::string ModeText(unsigned mode) {
    std::string text = S_ISCHR(mode) ? "c" : S_ISBLK(mode) ? "b" : S_ISDIR(mode) ? "d" : S_ISLNK(mode) ? "l" : "-";
    const char letters[] = "rwxrwxrwx";
    for (int bit = 0; bit < 9; ++bit) {
        // Bit 0 tests 0400 (owner read) and bit 8 tests 01 (others execute), so a mode of 0660
        // gives "rw-rw----".
        text += (mode & (0400u >> bit)) != 0 ? letters[bit] : '-';
    }
    return text;
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    while (true) {
        const std::size_t start = line.find_first_not_of(" \t\n");
        if (start == std::string_view::npos) {
            return words;
        }
        line.remove_prefix(start);
        // The last word has no blank after it, so npos is cut down to the line's length.
        const std::size_t end = std::min(line.find_first_of(" \t\n"), line.size());
        words.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
}

// The whole word as a number, or nothing.
template <typename Number> std::optional<Number> NumberOf(std::string_view word, int base = 10) {
    Number number{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number, base);
    // A partial parse fails too: "12x" stops before the x, and an empty word reports an error.
    if (error != std::errc() || end != word.data() + word.size()) {
        return std::nullopt;
    }
    return number;
}

} // namespace

std::string AccessAdvice(const NodeAccess& node) {
    const std::string described = node.path + " (" + ModeText(node.mode) + ", group " + node.group + ")";
    const bool groupMay = Allows(node.mode, S_IRGRP, S_IWGRP);
    // Any of these grants read and write, so the refusal came from something the mode bits do not
    // show.
    if ((node.ownedByUser && Allows(node.mode, S_IRUSR, S_IWUSR)) || Allows(node.mode, S_IROTH, S_IWOTH) ||
        (node.inGroupNow && groupMay)) {
        return described +
               " lets you open it, yet the system refused: an access control list or a security policy (AppArmor, "
               "SELinux, a sandbox) denies it";
    }
    // Group 0, or a group without both read and write: joining it would not help, so the node
    // itself must change.
    if (node.groupIsRoot || !groupMay) {
        return described + " lets no group of ordinary users read and write it: a udev rule can give it to one "
                           "(GROUP=\"dialout\", MODE=\"0660\")";
    }
    // The account has the group but this process does not, which a new login settles.
    if (node.inGroupAccount) {
        return node.path + " belongs to group " + node.group +
               ", which you joined after this login began: it counts from your next login (or in a shell started "
               "with newgrp " +
               node.group + ")";
    }
    return node.path + " belongs to group " + node.group + ", which you are not in: sudo usermod -aG " + node.group +
           " $USER, then log in again";
}

std::string HolderAdvice(const std::string& path, const std::vector<HoldingProcess>& holders) {
    if (holders.empty()) {
        return "another program holds " + path +
               " (usually ModemManager, which probes new serial ports, or a terminal program): sudo fuser -v " + path +
               " names it";
    }
    std::string named;
    bool modemManager = false;
    for (std::size_t i = 0; i < holders.size(); ++i) {
        // Three holders join as "a, b and c", two as "a and b", and one stands alone.
        named += (i == 0 ? "" : i + 1 == holders.size() ? " and " : ", ") + Named(holders[i]);
        modemManager = modemManager || holders[i].command == "ModemManager";
    }
    std::string advice = path + " is held by " + named + ": close " +
                         (holders.size() == 1 ? "that program" : "those programs") + ", then try again";
    if (modemManager) {
        advice += "; ModemManager lets go once it has probed a new port, and a udev rule with "
                  "ENV{ID_MM_DEVICE_IGNORE}=\"1\" keeps it away from the device";
    }
    return advice;
}

std::optional<FileLock> ParseLockLine(std::string_view line) {
    // "1:", the type (FLOCK, POSIX, OFDLCK, LEASE), ADVISORY or MANDATORY, READ or WRITE, the pid, the file.
    const std::vector<std::string_view> words = Words(line);
    // Fewer than six words, no "N:" first, or a waiting request with "->" as its second word: no
    // lock.
    if (words.size() < 6 || !words[0].ends_with(':') || words[1] == "->") {
        return std::nullopt;
    }
    const std::string_view file = words[5];
    const std::size_t first = file.find(':');
    // Both colons must be found: "00:19:5" gives major "00", minor "19" and inode "5". A missing
    // first colon carries npos through to the test.
    const std::size_t second = first == std::string_view::npos ? first : file.find(':', first + 1);
    if (second == std::string_view::npos) {
        return std::nullopt;
    }
    const auto pid = NumberOf<long>(words[4]);
    // The device numbers are hexadecimal, so a minor of "19" is 25; the inode is read as decimal.
    const auto major = NumberOf<unsigned>(file.substr(0, first), 16);
    const auto minor = NumberOf<unsigned>(file.substr(first + 1, second - first - 1), 16);
    const auto inode = NumberOf<unsigned long long>(file.substr(second + 1));
    if (!pid || !major || !minor || !inode) {
        return std::nullopt;
    }
    return FileLock{*pid, *major, *minor, *inode};
}
