/*
 * Tests LogindSessionLock against StandInLoginManager over a private bus: which session it
 * follows, the process's own or one named by XDG_SESSION_ID, which lock, locked-hint and sleep
 * changes it relays and whether lockSession acts. Sleep and wake reach the handler in every case,
 * while lock changes and locking arrive only for a followed session.
 */
#include "platform/linux/LogindSessionLock.h"
#include "support/StandInLoginManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace kivo {
namespace {

using Change = SessionLockSource::Change;

TEST(LogindSessionLockTest, FollowsTheSessionLogindNamesForTheProcessNotAnyOther) {
    struct Case {
        const char* name;
        qint64 pidOfTheSession;
        QString xdgSessionId;
        bool follows;
    };
    // Giving the manager pid 1 means it finds no session for this process, so only XDG_SESSION_ID
    // can name one; "c7" names the session the manager holds and "c9" names none.
    const std::vector<Case> cases = {
        {"by its process", getpid(), QString(), true},
        {"by XDG_SESSION_ID where the process is in none", 1, QStringLiteral("c7"), true},
        {"neither: the \"auto\" alias alone names none", 1, QStringLiteral("c9"), false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::StandInLoginManager login(c.pidOfTheSession);
        ASSERT_TRUE(login.isUp());
        test::LogCapture log;
        // A fresh connection name per case, disconnected after the lock is destroyed.
        const QString connection = QStringLiteral("kivo-test-session-lock-%1").arg(++n);
        std::vector<Change> changes;
        {
            LogindSessionLock lock(QDBusConnection::connectToBus(login.address(), connection),
                                   static_cast<quint32>(getpid()), c.xdgSessionId);
            lock.setSessionLockHandler([&](Change change) { changes.push_back(change); });
            ASSERT_TRUE(test::waitUntil([&] {
                // Waits until either a session path is found or the log reports that none is
                // named.
                return !lock.sessionPath().isEmpty() || log.contains("logind names no session for Kivo");
            }));
            EXPECT_EQ(lock.sessionPath(), c.follows ? "/org/freedesktop/login1/session/c7" : "");
            for (const char* call :
                 {"Lock", "Unlock", "SetLockedHint true", "SetLockedHint false", "Sleep", "Wake"})
                login.call(QString::fromLatin1(call));
            // Lock, Unlock and both locked hints come back as locked or unlocked only when a
            // session is followed; Sleep and Wake come back as sleeping and woke either way.
            const std::vector<Change> expected =
                c.follows ? std::vector<Change>{Change::locked,   Change::unlocked, Change::locked,
                                                Change::unlocked, Change::sleeping, Change::woke}
                          : std::vector<Change>{Change::sleeping, Change::woke};
            EXPECT_TRUE(test::waitUntil([&] { return changes.size() >= expected.size(); }));
            EXPECT_EQ(changes, expected);
            // Locking the session Kivo follows; none where it follows none.
            lock.lockSession();
            if (c.follows)
                EXPECT_TRUE(test::waitUntil([&] { return changes.size() == expected.size() + 1; }));
            else
                EXPECT_TRUE(test::waitUntil([&] { return log.contains("did not lock the session"); }));
            // Exactly one more change where a session is followed, and no change at all otherwise.
            EXPECT_EQ(changes.size(), expected.size() + (c.follows ? 1 : 0));
        }
        QDBusConnection::disconnectFromBus(connection);
    }
}

} // namespace
} // namespace kivo
