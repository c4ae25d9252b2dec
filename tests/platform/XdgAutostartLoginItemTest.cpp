/*
 * Checks the XDG autostart login item. Registering writes a desktop entry whose Exec value reads
 * back as exactly the program path, and unregistering sets the status back to NotRegistered.
 * Status follows Hidden and X-GNOME-Autostart-enabled, but only inside the [Desktop Entry] group.
 * The written Exec line is parsed back the way a session would, through parseExec, over a table of
 * paths containing spaces, percent signs, quotes, shell characters and non-ASCII bytes, and KWin's
 * grant entry is held to the same rule. Further tests cover refusing control characters, a failed
 * write seen through LoginItemService, and choosing the directory from XDG_CONFIG_HOME.
 */
#include "platform/linux/XdgAutostartLoginItem.h"
#include "app/more/LoginItemService.h"
#include "platform/linux/wayland/KwinGrant.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kivo {
namespace {

using test::readFile;
using test::writeFile;

// How a session reads an Exec value back, rule by rule: the string escapes of a value, then the
// argument quoting, then "%%" in each argument as a literal "%". Returns the arguments.
QStringList parseExec(const QString& value) {
    // First pass: a backslash takes the next character, turning \s, \n and \t into space, newline
    // and tab; any other escaped character stands for itself, so "\\\\" yields one backslash.
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash at the very end fails the i + 1 check and is kept as a literal backslash.
        if (value[i] == '\\' && i + 1 < value.size()) {
            const auto next = value[++i];
            unescaped += next == 's'   ? QChar(' ')
                         : next == 'n' ? QChar('\n')
                         : next == 't' ? QChar('\t')
                                       : next;
        } else {
            unescaped += value[i];
        }
    }
    QStringList arguments;
    QString current;
    // quoted tracks whether the scan is inside double quotes, and any marks that an argument has
    // started even if it is still empty.
    bool quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const auto c = unescaped[i];
        if (quoted) {
            // Inside quotes, a backslash escapes only the characters ", `, $ and \; before any
            // other character it is kept, so "a\b" stays a\b.
            if (c == '\\' && i + 1 < unescaped.size() &&
                QStringLiteral("\"`$\\").contains(unescaped[i + 1])) {
                current += unescaped[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == '"') {
            quoted = true;
            // Setting any on the opening quote is what makes "" yield one empty argument, while
            // runs of plain spaces yield none.
            any = true;
        } else if (c == ' ') {
            // Outside quotes, spaces split arguments and a backslash is an ordinary character.
            if (any) {
                arguments << current;
            }
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any) {
        arguments << current;
    }
    // "%%" is collapsed only after splitting, argument by argument, so a quoted "100%%" reads back
    // as 100%.
    for (auto& argument : arguments) {
        argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    }
    return arguments;
}

// Returns the value of the first line beginning with "Exec=", or an empty string if there is none,
// which parseExec turns into no arguments at all.
QString execLine(const QByteArray& entry) {
    for (const auto& line : entry.split('\n')) {
        if (line.startsWith("Exec=")) {
            return QString::fromUtf8(line.mid(5));
        }
    }
    return {};
}

TEST(XdgAutostartLoginItem, registerAndUnregisterRoundTrip) {
    QTemporaryDir dir;
    XdgAutostartLoginItem item(dir.path() + "/autostart", "/usr/bin/kivo");
    EXPECT_EQ(item.status(), LoginItemStatus::NotRegistered);
    // registerItem and unregisterItem return an empty string on success and a message otherwise,
    // which is what these isEmpty checks rely on.
    EXPECT_TRUE(item.registerItem().isEmpty());
    EXPECT_EQ(item.status(), LoginItemStatus::Enabled);
    const auto entry = readFile(item.entryPath());
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(entry.contains("\nType=Application\n"));
    EXPECT_EQ(parseExec(execLine(entry)), QStringList{"/usr/bin/kivo"});
    EXPECT_FALSE(QFile::exists(item.entryPath() + ".tmp"));

    EXPECT_TRUE(item.unregisterItem().isEmpty());
    EXPECT_EQ(item.status(), LoginItemStatus::NotRegistered);
    EXPECT_TRUE(item.unregisterItem().isEmpty()) << "switching off what is off is no failure";
}

class ExecQuoting : public ::testing::TestWithParam<const char*> {};

TEST_P(ExecQuoting, programPathReadsBackAsOneArgument) {
    QTemporaryDir dir;
    const auto path = QString::fromUtf8(GetParam());
    // Here the temporary directory itself is the autostart directory, so entryPath lies directly
    // inside it and the grant entry's "applications" folder sits beside it.
    XdgAutostartLoginItem item(dir.path(), path);
    ASSERT_TRUE(item.registerItem().isEmpty());
    const auto exec = execLine(readFile(item.entryPath()));
    EXPECT_EQ(parseExec(exec), QStringList{path}) << exec.toStdString();
    // A lone "%" would be a field code, expanded by the session.
    EXPECT_FALSE(exec.contains(QRegularExpression("(^|[^%])%([^%]|$)"))) << exec.toStdString();

    // The entry that asks KWin for its interfaces names the same program.
    ASSERT_TRUE(KwinGrant::writeBuildTreeEntry(path, dir.path()));
    // writeBuildTreeEntry is given the base directory and writes the file named here inside its
    // "applications" subfolder.
    const auto grant = execLine(readFile(dir.path() + "/applications/app.kivo.Kivo.build-tree.desktop"));
    EXPECT_EQ(parseExec(grant), QStringList{path}) << grant.toStdString();
}

// A path made only of characters that need no quoting is written verbatim, with no quotes or
// escapes added.
TEST(KwinGrant, aPlainPathStandsUnquoted) {
    EXPECT_EQ(KwinGrant::execValue("/usr/lib/kivo-1.2/kivo_bin"), "/usr/lib/kivo-1.2/kivo_bin");
}

// Each value exercises one hazard: a space, percent signs including a field-code-like "%u", both
// kinds of quote, a dollar sign, a backslash, backticks, shell operators, and non-ASCII UTF-8
// bytes.
INSTANTIATE_TEST_SUITE_P(Table, ExecQuoting,
                         ::testing::Values("/home/u/My Apps/kivo", "/home/u/100%/kivo %u",
                                           "/home/u/\"quoted\" 'single'/kivo", "/home/u/$HOME/kivo",
                                           "/home/u/back\\slash/kivo", "/home/u/`date`/kivo",
                                           "/home/u/;&|<>*?#()~/kivo",
                                           "/home/u/\xe6\x97\xa5\xe6\x9c\xac/kivo"));

TEST(XdgAutostartLoginItem, aPathWithAControlCharacterIsRefused) {
    QTemporaryDir dir;
    // The newline would start a new key line "X-Other=1" in the entry, so registering must fail
    // and write no file.
    XdgAutostartLoginItem item(dir.path(), "/home/u/evil\nX-Other=1/kivo");
    EXPECT_FALSE(item.registerItem().isEmpty());
    EXPECT_FALSE(QFile::exists(item.entryPath()));
    // The grant entry refuses the same path and likewise leaves no file behind.
    EXPECT_FALSE(KwinGrant::writeBuildTreeEntry("/home/u/evil\nX-Other=1/kivo", dir.path()));
    EXPECT_FALSE(QFile::exists(dir.path() + "/applications/app.kivo.Kivo.build-tree.desktop"));
}

// name becomes the test's suffix through the name generator passed at instantiation.
struct StatusCase {
    const char* name;
    const char* entry;
    LoginItemStatus status;
};

class AutostartStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(AutostartStatus, entryIsOnUnlessHiddenOrDisabled) {
    QTemporaryDir dir;
    XdgAutostartLoginItem item(dir.path(), "/usr/bin/kivo");
    // The entry is written directly rather than through registerItem, so status is judged from the
    // file contents alone.
    writeFile(item.entryPath(), GetParam().entry);
    EXPECT_EQ(item.status(), GetParam().status);
}

// Only keys inside [Desktop Entry] count, commented lines are ignored, and a file with no such
// group gives NotFound rather than NotRegistered.
INSTANTIATE_TEST_SUITE_P(
    Table, AutostartStatus,
    ::testing::Values(
        StatusCase{"plain", "[Desktop Entry]\nType=Application\nExec=kivo\n", LoginItemStatus::Enabled},
        StatusCase{"hidden", "[Desktop Entry]\nExec=kivo\nHidden=true\n", LoginItemStatus::NotRegistered},
        StatusCase{"hiddenFalse", "[Desktop Entry]\nExec=kivo\nHidden=false\n", LoginItemStatus::Enabled},
        StatusCase{"disabled", "[Desktop Entry]\nExec=kivo\nX-GNOME-Autostart-enabled=false\n",
                   LoginItemStatus::NotRegistered},
        StatusCase{"hiddenInOtherGroup", "[Desktop Entry]\nExec=kivo\n[Desktop Action x]\nHidden=true\n",
                   LoginItemStatus::Enabled},
        StatusCase{"commentedOut", "[Desktop Entry]\n# Hidden=true\nExec=kivo\n", LoginItemStatus::Enabled},
        StatusCase{"notAnEntry", "garbage\n", LoginItemStatus::NotFound}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XdgAutostartLoginItem, failingWriteIsLoggedAndKeepsTheState) {
    QTemporaryDir dir;
    // A file where the autostart directory should be: refused even for root.
    writeFile(dir.path() + "/autostart", "in the way");
    XdgAutostartLoginItem item(dir.path() + "/autostart", "/usr/bin/kivo");
    // The service wraps the item, and the counter records every isEnabledChanged emission.
    LoginItemService service(item);
    int changes = 0;
    QObject::connect(&service, &LoginItemService::isEnabledChanged, [&changes] { ++changes; });
    test::LogCapture log;

    // Creating the entry fails because a plain file occupies the directory path; the service must
    // stay disabled, emit nothing, log a critical line and leave that file untouched.
    service.setEnabled(true);

    EXPECT_FALSE(service.isEnabled());
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(log.contains("app.kivo.Kivo.lifecycle|critical|Login item toggle failed: "));
    EXPECT_EQ(readFile(dir.path() + "/autostart"), "in the way");
}

TEST(XdgAutostartLoginItem, standardDirectoryFollowsXdgConfigHome) {
    // The variable is process-wide, so its value is saved and restored for tests that run
    // afterwards; qgetenv returns a null array when the variable is unset.
    const auto saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/cfg");
    EXPECT_EQ(XdgAutostartLoginItem::standardDirectory(), "/tmp/cfg/autostart");
    qunsetenv("XDG_CONFIG_HOME");
    // Without the variable, the directory falls back to .config/autostart under the home
    // directory.
    EXPECT_EQ(XdgAutostartLoginItem::standardDirectory(), QDir::homePath() + "/.config/autostart");
    // isNull distinguishes a variable that was unset from one set to an empty value, so only a
    // variable that existed is put back.
    if (!saved.isNull()) {
        qputenv("XDG_CONFIG_HOME", saved);
    }
}

} // namespace
} // namespace kivo
