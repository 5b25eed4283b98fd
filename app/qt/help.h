#pragma once

#include <QString>

class QWidget;

// The manual that F1 opens: manual/index.html in the program's folder, as a build has it beside the program, or
// else share/tq73set/manual/index.html beside the program's folder, as a package installs it for /usr/bin.
// Empty when neither is there.
QString ManualPath(const QString& programPath);

// Whether this desktop has something to show HTML with: what xdg-mime names for text/html, $BROWSER, or
// x-www-browser or www-browser on the PATH. xdg-open, which opening the manual ends in, shows nothing at all
// without one.
bool CanShowHtml();

// Opens the manual in the desktop's browser. When there is no manual, nothing to show it with, or nothing opens
// it, says so in a message box with an exclamation icon, owned by `owner`.
void OpenHelp(const QString& manual, QWidget* owner);
