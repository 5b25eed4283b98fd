/*
 * Tests ManualPath, which finds the HTML manual for a program's path, and OpenHelp, which opens
 * the manual or shows a warning box. Browser takes file URLs in place of the desktop, so the tests
 * can see what was opened. Desktop replaces PATH and BROWSER with stub shell scripts, so the check
 * for an HTML viewer gives the same answer on every machine. MessageBoxCatcher records the failure
 * box and closes it, so the tests never block on it.
 */
#include "app/qt/help.h"
#include "app/window_texts.h"
#include "tests/app/qt/message_box_catcher.h"
#include "tests/app/qt/qt_print.h"
#include "tests/support/case_name.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

// Stands in for the desktop's browser: takes the pages it is asked to open.
class Browser : public QObject {
    Q_OBJECT

public:
    // While this object lives, Qt calls the Open slot, by name, for every file URL that
    // QDesktopServices::openUrl is given.
    Browser() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    // Removing the handler on destruction lets later tests reach the desktop's own handler again.
    ~Browser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    std::vector<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened.push_back(url); }
};

namespace {

// Both paths are relative to the scratch root. One sits beside the program in bin; the other sits
// under share, where a package installs it.
constexpr char kBeside[] = "bin/manual/index.html";
constexpr char kInstalled[] = "share/tq73set/manual/index.html";

struct ManualCase {
    const char* name;
    std::vector<const char*> files;   // made in a scratch folder standing for /usr
    std::vector<const char*> folders; // likewise
    const char* program;
    const char* manual; // nullptr: none
    friend void PrintTo(const ManualCase& c, std::ostream* os) { *os << c.name; }
};

class ManualPathTest : public ::testing::TestWithParam<ManualCase> {};

TEST_P(ManualPathTest, FindsTheManualBesideTheProgramOrInstalledForIt) {
    // The temporary root stands for /usr, and it is removed with everything in it when the test
    // ends.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    for (const char* folder : GetParam().folders) {
        ASSERT_TRUE(QDir(root.path()).mkpath(QString::fromUtf8(folder)));
    }
    for (const char* file : GetParam().files) {
        const QString path = root.filePath(QString::fromUtf8(file));
        // Each file's parent folders are made first. The file itself is created empty.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile manual(path);
        ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
    }
    // The program file is never created; ManualPath is given only its path.
    const QString found = ManualPath(root.filePath(QString::fromUtf8(GetParam().program)));
    if (GetParam().manual == nullptr) {
        EXPECT_EQ(found, QString());
    } else {
        EXPECT_EQ(found, root.filePath(QString::fromUtf8(GetParam().manual)));
    }
}

// BesideBeforeInstalled shows that the copy beside the program wins when both exist. OnlyItsFolder
// and IndexIsAFolder show that folders do not count as the manual, even a folder named index.html.
INSTANTIATE_TEST_SUITE_P(
    Places, ManualPathTest,
    ::testing::Values(ManualCase{"BesideTheProgram", {kBeside}, {}, "bin/TQ-73set", kBeside},
                      // A package's /usr/bin/TQ-73set reads /usr/share/tq73set/manual/index.html.
                      ManualCase{"Installed", {kInstalled}, {}, "bin/TQ-73set", kInstalled},
                      ManualCase{"BesideBeforeInstalled", {kBeside, kInstalled}, {}, "bin/TQ-73set", kBeside},
                      // The manual is the program's whatever its name.
                      ManualCase{"RenamedProgram", {kBeside}, {}, "bin/Renamed Tool", kBeside},
                      ManualCase{"None", {}, {"bin"}, "bin/TQ-73set", nullptr},
                      ManualCase{"OnlyItsFolder", {}, {"bin/manual", "share/tq73set/manual"}, "bin/TQ-73set", nullptr},
                      ManualCase{"IndexIsAFolder", {}, {kBeside}, "bin/TQ-73set", nullptr}),
    CaseName());

// Sets PATH to a folder of its own, with the programs asked for in it, and BROWSER as asked (unset when null),
// and puts both back when it goes.
class Desktop {
public:
    struct Program {
        const char* name;
        const char* script; // its body, after #!/bin/sh
    };

    // The old PATH and BROWSER, and whether BROWSER was set at all, are saved before anything
    // changes, so the destructor can put them back exactly.
    Desktop(std::vector<Program> programs, const char* browser)
        : m_path(qgetenv("PATH")), m_hadBrowser(qEnvironmentVariableIsSet("BROWSER")), m_browser(qgetenv("BROWSER")) {
        for (const Program& program : programs) {
            QFile file(m_bin.filePath(QString::fromUtf8(program.name)));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            // Each stub is a shell script: the #!/bin/sh line followed by the given body.
            file.write(QByteArray("#!/bin/sh\n") + program.script + "\n");
            // Making it executable for the owner lets a lookup on PATH find it and run it.
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        // PATH becomes the scratch folder alone, so no real program on the machine can be found.
        qputenv("PATH", m_bin.path().toUtf8());
        if (browser == nullptr) {
            qunsetenv("BROWSER");
        } else {
            qputenv("BROWSER", browser);
        }
    }
    ~Desktop() {
        qputenv("PATH", m_path);
        if (m_hadBrowser) {
            qputenv("BROWSER", m_browser);
        } else {
            qunsetenv("BROWSER");
        }
    }

private:
    // The scratch folder for the stubs. As a member, it is removed only after the destructor body
    // has restored PATH.
    QTemporaryDir m_bin;
    QByteArray m_path;
    bool m_hadBrowser;
    QByteArray m_browser;
};

// A desktop that can show HTML, for the tests of what comes after the check.
const std::vector<Desktop::Program> kWithABrowser = {{"x-www-browser", "exit 0"}};

class OpenHelpTest : public ::testing::Test {
protected:
    // Exactly one box must have been caught: a warning with only an OK button, owned by m_owner,
    // showing the help-failed text.
    void ExpectTheFailureBox(const MessageBoxCatcher& user) {
        ASSERT_EQ(user.Boxes().size(), 1u);
        EXPECT_EQ(user.Boxes()[0].text, QString::fromUtf8(msg::kHelpFailed));
        EXPECT_EQ(user.Boxes()[0].icon, QMessageBox::Warning);
        EXPECT_EQ(user.Boxes()[0].buttons, QMessageBox::Ok);
        EXPECT_EQ(user.Boxes()[0].owner, &m_owner);
    }

    QWidget m_owner;
    const QString m_manual = QStringLiteral("/usr/share/tq73set/manual/index.html");
};

TEST_F(OpenHelpTest, HandsTheManualsFileUrlToTheDesktop) {
    const Desktop desktop(kWithABrowser, nullptr);
    Browser browser;
    MessageBoxCatcher user;
    OpenHelp(m_manual, &m_owner);
    EXPECT_EQ(browser.opened, std::vector<QUrl>{QUrl(QStringLiteral("file:///usr/share/tq73set/manual/index.html"))});
    EXPECT_TRUE(user.Boxes().empty());
}

// With an empty manual path, nothing is opened and the warning is shown. No Desktop is needed
// because the failure comes before any viewer check.
TEST_F(OpenHelpTest, WithoutAManualSaysHelpCannotStart) {
    Browser browser;
    MessageBoxCatcher user;
    OpenHelp(QString(), &m_owner);
    EXPECT_TRUE(browser.opened.empty());
    ExpectTheFailureBox(user);
}

// The offscreen platform opens nothing (QDesktopServices::openUrl is false), as a desktop without a browser.
TEST_F(OpenHelpTest, WhenNothingOpensTheManualSaysHelpCannotStart) {
    if (QGuiApplication::platformName() != QStringLiteral("offscreen")) {
        GTEST_SKIP() << "only the offscreen platform is sure to open nothing";
    }
    // A browser stub is on PATH, so any failure here comes from openUrl and not from the viewer
    // check.
    const Desktop desktop(kWithABrowser, nullptr);
    MessageBoxCatcher user;
    OpenHelp(m_manual, &m_owner);
    ExpectTheFailureBox(user);
}

struct ViewerCase {
    const char* name;
    std::vector<Desktop::Program> programs; // on the PATH, which holds nothing else
    const char* browser;                    // $BROWSER; nullptr: unset
    bool opens;
    friend void PrintTo(const ViewerCase& c, std::ostream* os) { *os << c.name; }
};

// Reuses OpenHelpTest's owner widget, manual path and box check, with a ViewerCase as the
// parameter.
class HtmlViewerTest : public OpenHelpTest, public ::testing::WithParamInterface<ViewerCase> {};

// xdg-open shows nothing when no program shows HTML; F1 says so rather than seeming to do nothing.
TEST_P(HtmlViewerTest, IsLookedForBeforeTheManualIsOpened) {
    const Desktop desktop(GetParam().programs, GetParam().browser);
    Browser browser;
    MessageBoxCatcher user;
    OpenHelp(m_manual, &m_owner);
    if (GetParam().opens) {
        EXPECT_EQ(browser.opened.size(), 1u);
        EXPECT_TRUE(user.Boxes().empty());
    } else {
        EXPECT_TRUE(browser.opened.empty());
        ExpectTheFailureBox(user);
    }
}

// xdg-mime counts only when it prints a name and exits with status 0. A set BROWSER counts even
// though no such program is on PATH, while an empty one counts as none.
INSTANTIATE_TEST_SUITE_P(
    Desktops, HtmlViewerTest,
    ::testing::Values(ViewerCase{"Nothing", {}, nullptr, false},
                      ViewerCase{"XdgMimeNamesAViewer", {{"xdg-mime", "echo firefox-esr.desktop"}}, nullptr, true},
                      ViewerCase{"XdgMimeNamesNone", {{"xdg-mime", "exit 0"}}, nullptr, false},
                      ViewerCase{"XdgMimeFails", {{"xdg-mime", "echo firefox-esr.desktop; exit 4"}}, nullptr, false},
                      ViewerCase{"XWwwBrowser", {{"x-www-browser", "exit 0"}}, nullptr, true},
                      ViewerCase{"WwwBrowser", {{"www-browser", "exit 0"}}, nullptr, true},
                      ViewerCase{"BrowserVariable", {}, "firefox", true},
                      ViewerCase{"EmptyBrowserVariable", {}, "", false}),
    CaseName());

} // namespace

#include "help_test.moc"
