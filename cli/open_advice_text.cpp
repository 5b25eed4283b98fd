/*
 * Words the advice for a refused open from facts gathered elsewhere. AccessAdvice handles a
 * permission refusal by testing, in turn, whether the mode bits already allow access, whether no
 * usable group can, and whether group membership awaits a new login. HolderAdvice names the
 * processes holding a port, adding a ModemManager note when one of them is that process. Small
 * helpers render mode bits as ls does and make process names printable.
 */
#include "cli/open_advice_text.h"

#include <sys/stat.h>

namespace {

// True only when both bits are set; read alone or write alone is not enough to open the port.
bool Allows(unsigned mode, unsigned read, unsigned write) {
    return (mode & read) != 0 && (mode & write) != 0;
}

// A process may name itself anything, escape sequences included; a terminal shows the name as text only.
std::string Printable(const std::string& text) {
    std::string printable = text;
    for (char& c : printable) {
        // Control bytes and DEL become '?', while bytes from 0x80 up pass, so UTF-8 names survive.
        // For example, "a\x1b[31m" becomes "a?[31m".
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = '?';
        }
    }
    return printable;
}

std::string Named(const HoldingProcess& process) {
    const std::string pid = "pid " + std::to_string(process.pid);
    // Gives "pid 812" when the name could not be read, else "picocom (pid 812)".
    return process.command.empty() ? pid : Printable(process.command) + " (" + pid + ")";
}

// The type and permission bits as ls shows them: "crw-rw----".
std::string ModeText(unsigned mode) {
    // For a mode of 020660, this gives "c" and then "rw-rw----".
    std::string text = S_ISCHR(mode) ? "c" : S_ISBLK(mode) ? "b" : S_ISDIR(mode) ? "d" : S_ISLNK(mode) ? "l" : "-";
    const char letters[] = "rwxrwxrwx";
    for (int bit = 0; bit < 9; ++bit) {
        text += (mode & (0400u >> bit)) != 0 ? letters[bit] : '-';
    }
    return text;
}

} // namespace

std::string AccessAdvice(const NodeAccess& node) {
    const std::string described = node.path + " (" + ModeText(node.mode) + ", group " + node.group + ")";
    const bool groupMay = Allows(node.mode, S_IRGRP, S_IWGRP);
    // If the bits already let this user in, the refusal came from somewhere else, so this case is
    // checked before any group advice.
    if ((node.ownedByUser && Allows(node.mode, S_IRUSR, S_IWUSR)) || Allows(node.mode, S_IROTH, S_IWOTH) ||
        (node.inGroupNow && groupMay)) {
        return described +
               " lets you open it, yet the system refused: an access control list or a security policy (AppArmor, "
               "SELinux, a sandbox) denies it";
    }
    // Group 0, or a group lacking read and write, cannot help, so the advice turns to a udev rule.
    if (node.groupIsRoot || !groupMay) {
        return described + " lets no group of ordinary users read and write it: a udev rule can give it to one "
                           "(GROUP=\"dialout\", MODE=\"0660\")";
    }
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
        // Joins names as "x", "x and y", or "x, y and z".
        named += (i == 0 ? "" : i + 1 == holders.size() ? " and " : ", ") + Named(holders[i]);
        // An exact, case-sensitive match on the process name.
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
