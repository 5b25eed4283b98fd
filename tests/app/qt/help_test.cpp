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
    Browser() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~Browser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    std::vector<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened.push_back(url); }
};

namespace {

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
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    for (const char* folder : GetParam().folders) {
        ASSERT_TRUE(QDir(root.path()).mkpath(QString::fromUtf8(folder)));
    }
    for (const char* file : GetParam().files) {
        const QString path = root.filePath(QString::fromUtf8(file));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile manual(path);
        ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
    }
    const QString found = ManualPath(root.filePath(QString::fromUtf8(GetParam().program)));
    if (GetParam().manual == nullptr) {
        EXPECT_EQ(found, QString());
    } else {
        EXPECT_EQ(found, root.filePath(QString::fromUtf8(GetParam().manual)));
    }
}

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

class OpenHelpTest : public ::testing::Test {
protected:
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
    Browser browser;
    MessageBoxCatcher user;
    OpenHelp(m_manual, &m_owner);
    EXPECT_EQ(browser.opened, std::vector<QUrl>{QUrl(QStringLiteral("file:///usr/share/tq73set/manual/index.html"))});
    EXPECT_TRUE(user.Boxes().empty());
}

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
    MessageBoxCatcher user;
    OpenHelp(m_manual, &m_owner);
    ExpectTheFailureBox(user);
}

} // namespace

#include "help_test.moc"
