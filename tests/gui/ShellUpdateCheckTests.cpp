/*
 * Runs the update check against a small HTTP server on this machine, so the result depends on the
 * page text and the time-outs and not on an outside network. A test stores the server's address in
 * a memory store, starts the check and waits for its finished signal, which carries outcome and
 * version. The server lives in the test's own thread and therefore answers only while the spy's
 * wait runs the event loop. The address rules are tested without a server.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include "core/platform/SettingsStore.h"
#include "gui/UpdateCheck.h"

namespace {

// A one-page HTTP server on 127.0.0.1 for the check to read. With `answer` false it accepts
// the connection and never answers.
class LocalPageServer : public QObject {
public:
    LocalPageServer(QByteArray body, bool answer) : page(std::move(body)), reply(answer) {
        // The test talks to this machine only, never through a proxy of the environment.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        // Port 0 lets the system pick a free port, so parallel runs do not collide; url() reads
        // the chosen port back.
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the loop drains them all.
            while (QTcpSocket *s = server.nextPendingConnection()) {
                ++connections;
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, this, [this, s] {
                    // A request can arrive in pieces, so they are collected until the blank line
                    // that ends the headers. A silent server still records what it was sent.
                    request += s->readAll();
                    if (!reply || !request.contains("\r\n\r\n"))
                        return;
                    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                                      "Connection: close\r\nContent-Length: " +
                                      QByteArray::number(page.size()) + "\r\n\r\n";
                    s->write(head + page);
                    // The socket closes only after the bytes still queued by write have gone out,
                    // so the page is not cut short.
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString url() const {
        return QString("http://127.0.0.1:%1/download.html").arg(server.serverPort());
    }

    QTcpServer server;
    QByteArray page;
    QByteArray request;
    bool reply;
    int connections = 0;
};

// Keeps -1 and 0 when no finished signal arrived in time.
struct CheckRun {
    int outcome = -1;
    int version = 0;
};

// Uses EXPECT throughout, because a fatal ASSERT cannot be used in a function that returns a
// value; the emptiness check then guards the access to the first signal. The wait must be longer
// than the time-out a test wants to see.
CheckRun RunCheck(TUpdateCheck &check, int waitMs = 5000) {
    QSignalSpy spy(&check, &TUpdateCheck::finished);
    EXPECT_TRUE(check.start(true));
    EXPECT_TRUE(spy.wait(waitMs));
    CheckRun r;
    if (!spy.isEmpty()) {
        r.outcome = spy.first().at(0).toInt();
        r.version = spy.first().at(1).toInt();
    }
    return r;
}

} // namespace

TEST(ShellUpdateCheck, NewerVersionShowsTheUpdateWindow) {
    LocalPageServer srv("<html><b>KalvenDor-MORAVEL (Ver. 4.10.01)</b></html>", true);
    MemorySettingsStore store;
    store.Write(kv::SetUpdatePageUrl, srv.url().toStdString());
    TUpdateCheck check(store, nullptr);
    CheckRun r = RunCheck(check);
    EXPECT_EQ(r.outcome, int(kv::VersionCheckOutcome::NewerAvailable));
    // The version is packed as major * 10000 + minor * 100 + patch: 4.10.01 gives 40000 + 1000 + 1
    // = 41001.
    EXPECT_EQ(r.version, 41001);
    ASSERT_NE(check.updateForm(), nullptr);
    EXPECT_TRUE(check.updateForm()->lb_NewVersion->text().contains("4.10.01"));
    EXPECT_TRUE(srv.request.startsWith("GET /download.html"));
    EXPECT_EQ(srv.connections, 1);
    check.updateForm()->close();
}

TEST(ShellUpdateCheck, EqualVersionShowsNoWindow) {
    LocalPageServer srv("KalvenDor-MORAVEL (Ver. 4.09.04)", true);
    MemorySettingsStore store;
    store.Write(kv::SetUpdatePageUrl, srv.url().toStdString());
    TUpdateCheck check(store, nullptr);
    CheckRun r = RunCheck(check);
    EXPECT_EQ(r.outcome, int(kv::VersionCheckOutcome::UpToDate));
    // 4.09.04 gives 40000 + 900 + 4 = 40904, the version the about window shows, so nothing is
    // newer.
    EXPECT_EQ(r.version, 40904);
    EXPECT_EQ(check.updateForm(), nullptr);
}

TEST(ShellUpdateCheck, PageEndingAfterTheTokenIsNoVersion) {
    // The text breaks off inside the number; the 4.1 read so far must not pass for a version.
    LocalPageServer srv("KalvenDor-MORAVEL (Ver. 4.1", true);
    MemorySettingsStore store;
    store.Write(kv::SetUpdatePageUrl, srv.url().toStdString());
    TUpdateCheck check(store, nullptr);
    CheckRun r = RunCheck(check);
    EXPECT_EQ(r.outcome, int(kv::VersionCheckOutcome::NoVersion));
    EXPECT_EQ(check.updateForm(), nullptr);
}

TEST(ShellUpdateCheck, SixTicksCancelASilentServer) {
    LocalPageServer srv("unused", false);
    MemorySettingsStore store;
    store.Write(kv::SetUpdatePageUrl, srv.url().toStdString());
    TUpdateCheck check(store, nullptr);
    // A hundred ticks of 50 ms fit into the 5000 ms RunCheck waits, while the network limit of
    // 60000 ms lies far beyond it.
    check.setTimeouts(60000, 50); // the tick timer, not the network time-out, ends it
    CheckRun r = RunCheck(check);
    EXPECT_EQ(r.outcome, int(kv::VersionCheckOutcome::Failed));
    EXPECT_FALSE(check.isRunning());
    EXPECT_EQ(check.updateForm(), nullptr);
}

TEST(ShellUpdateCheck, NetworkTimeOutEndsTheCheck) {
    LocalPageServer srv("unused", false);
    MemorySettingsStore store;
    store.Write(kv::SetUpdatePageUrl, srv.url().toStdString());
    TUpdateCheck check(store, nullptr);
    // The reverse case: the first tick would come after 60 seconds, so only the 200 ms network
    // limit can end the check within the wait.
    check.setTimeouts(200, 60000);
    CheckRun r = RunCheck(check);
    EXPECT_EQ(r.outcome, int(kv::VersionCheckOutcome::Failed));
}

TEST(ShellUpdateCheck, NoSecondCheckWhileOneRuns) {
    LocalPageServer srv("unused", false);
    MemorySettingsStore store;
    store.Write(kv::SetUpdatePageUrl, srv.url().toStdString());
    TUpdateCheck check(store, nullptr);
    check.setTimeouts(60000, 50);
    // Created before the first start, so it would also count a signal sent by the refused second
    // start.
    QSignalSpy spy(&check, &TUpdateCheck::finished);
    ASSERT_TRUE(check.start(true));
    EXPECT_TRUE(check.isRunning());
    EXPECT_FALSE(check.start(true));
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(spy.count(), 1);
    // Only the upper bound matters: the refused start must not open a connection of its own.
    EXPECT_LE(srv.connections, 1);
}

TEST(ShellUpdateCheck, OnlyWebAddressesAreRead) {
    MemorySettingsStore store;
    // Without a stored address there is no built-in one to fall back on.
    EXPECT_TRUE(TUpdateCheck::PageUrl(store).isEmpty());
    // Refused in turn are an empty text, two schemes other than http and https, a text without a
    // scheme, and http without a host.
    for (const char *bad :
         {"", "file:///etc/passwd", "ftp://example.invalid/x", "not a url", "http://"}) {
        store.Write(kv::SetUpdatePageUrl, bad);
        EXPECT_TRUE(TUpdateCheck::PageUrl(store).isEmpty()) << bad;
    }
    store.Write(kv::SetUpdatePageUrl, "https://example.invalid/download");
    // PageUrl only examines the address, so the host need not exist.
    EXPECT_EQ(TUpdateCheck::PageUrl(store).toString(), "https://example.invalid/download");
    store.Write(kv::SetUpdatePageUrl, "");
    TUpdateCheck check(store, nullptr);
    EXPECT_FALSE(check.start(true)); // no address: nothing is contacted
    EXPECT_FALSE(check.isRunning());
}
