#include "app/errors/ErrorReporter.h"
#include "app/errors/CrashRecords.h"
#include "app/errors/ErrorReportingDsn.h"
#include "app/errors/HttpEnvelopeTransport.h"
#include "core/ManualClock.h"

#include "app/errors/RecordingEnvelopeTransport.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace kivo {
namespace {

// A one-page HTTP server on 127.0.0.1: collects each request and answers with `status`, or never
// answers when `silent`, or (`trickling`) sends its answer's body one byte every 50 ms.
class LocalHttpServer : public QObject {
public:
    struct Request {
        QByteArray requestLine;
        QMap<QByteArray, QByteArray> headers; // lower-case names
        QByteArray body;
    };

    explicit LocalHttpServer(int status = 200, bool silent = false, bool trickling = false)
        : status_(status), silent_(silent), trickling_(trickling) {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (auto* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            }
        });
    }

    quint16 port() const { return server_.serverPort(); }
    const std::vector<Request>& requests() const { return requests_; }

private:
    void read(QTcpSocket* socket) {
        auto& buffer = buffers_[socket];
        buffer += socket->readAll();
        const auto end = buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            return;
        }
        Request request;
        const auto lines = buffer.left(end).split('\n');
        request.requestLine = lines.first().trimmed();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const auto colon = lines[i].indexOf(':');
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
        }
        const auto length = request.headers.value("content-length").toInt();
        if (buffer.size() < end + 4 + length) {
            return;
        }
        request.body = buffer.mid(end + 4, length);
        requests_.push_back(request);
        buffer.clear();
        if (trickling_) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n");
            auto* drip = new QTimer(socket);
            connect(drip, &QTimer::timeout, socket, [socket] { socket->write("a"); });
            drip->start(50);
        } else if (!silent_) {
            socket->write("HTTP/1.1 " + QByteArray::number(status_) +
                          " X\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
            socket->disconnectFromHost();
        }
    }

    QTcpServer server_;
    int status_;
    bool silent_;
    bool trickling_;
    QMap<QTcpSocket*, QByteArray> buffers_;
    std::vector<Request> requests_;
};

struct DsnCase {
    const char* name;
    const char* text;
    const char* endpoint; // nullptr: refused
    const char* key;
};

class ErrorReportingDsnTable : public ::testing::TestWithParam<DsnCase> {};

TEST_P(ErrorReportingDsnTable, parsesTheEnvelopeEndpoint) {
    const auto& c = GetParam();
    const auto dsn = ErrorReportingDsn::parse(QString::fromUtf8(c.text));
    ASSERT_EQ(dsn.has_value(), c.endpoint != nullptr);
    if (dsn) {
        EXPECT_EQ(dsn->envelopeEndpoint.toString(), QString::fromUtf8(c.endpoint));
        EXPECT_EQ(dsn->publicKey, QString::fromUtf8(c.key));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ErrorReportingDsnTable,
                         ::testing::Values(DsnCase{"plain", "https://abc@o1.ingest.example.org/42",
                                                   "https://o1.ingest.example.org/api/42/envelope/", "abc"},
                                           DsnCase{"portAndPrefix", "http://k@127.0.0.1:9000/base/7/",
                                                   "http://127.0.0.1:9000/base/api/7/envelope/", "k"},
                                           DsnCase{"withSecret", "https://pub:secret@host.example/3",
                                                   "https://host.example/api/3/envelope/", "pub"},
                                           DsnCase{"empty", "", nullptr, ""},
                                           DsnCase{"noKey", "https://host.example/3", nullptr, ""},
                                           DsnCase{"noProject", "https://k@host.example/", nullptr, ""},
                                           DsnCase{"otherScheme", "ftp://k@host.example/3", nullptr, ""},
                                           DsnCase{"oddProject", "https://k@host.example/3?x=1", nullptr, ""},
                                           DsnCase{"notAUrl", "k@host 3", nullptr, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

class ErrorReporterTest : public ::testing::Test {
protected:
    ManualClock clock{Date{800000000.0}};
    std::vector<test::RecordingEnvelopeTransport::Sent> sent;

    std::unique_ptr<ErrorReporter> recordingReporter() {
        return std::make_unique<ErrorReporter>(clock,
                                               std::make_unique<test::RecordingEnvelopeTransport>(sent));
    }
};

TEST_F(ErrorReporterTest, kivoOptions) {
    const auto options = ErrorReportingOptions::kivoDefaults();
    EXPECT_EQ(options.environment, "production");
    EXPECT_EQ(options.tracesSampleRate, 0);
    ASSERT_TRUE(options.beforeSend);
    ErrorEvent hang;
    hang.exceptions =
        std::vector{ErrorEvent::Exception{"h", "v", ErrorEvent::Mechanism{QStringLiteral("AppHang")}}};
    hang.threads =
        std::vector{ErrorEvent::Thread{std::vector{ErrorEvent::Frame{QStringLiteral("Sparkle.x")}}}};
    EXPECT_FALSE(options.beforeSend(hang).has_value());
}

TEST_F(ErrorReporterTest, nothingIsCapturedBeforeStart) {
    auto reporter = recordingReporter();
    reporter->captureMessage("early");
    reporter->captureError(ReportedError{"d", 1, "x"});
    EXPECT_TRUE(sent.empty());
}

TEST_F(ErrorReporterTest, eventsCarryOptionsScopeAndPassTheFilter) {
    auto reporter = recordingReporter();
    auto options = ErrorReportingOptions::kivoDefaults();
    int filtered = 0;
    options.beforeSend = [&filtered](ErrorEvent event) -> std::optional<ErrorEvent> {
        ++filtered;
        if (event.message == QStringLiteral("drop me")) {
            return std::nullopt;
        }
        return event;
    };
    reporter->start(options);

    reporter->captureError(ReportedError{"SomeDomain", 7, "It broke"}, [](ErrorScope& scope) {
        scope.setContextValue(QJsonObject{{"target", "2.0"}}, "sparkle");
    });
    reporter->captureMessage("drop me");
    reporter->captureMessage("keep me");

    EXPECT_EQ(filtered, 3);
    ASSERT_EQ(sent.size(), 2u);
    const auto& error = sent[0].event;
    EXPECT_EQ(error.level, "error");
    EXPECT_EQ(error.environment, "production");
    EXPECT_DOUBLE_EQ(error.timestamp, clock.now().unixSeconds());
    ASSERT_TRUE(error.exceptions);
    EXPECT_EQ(error.exceptions->front().type, "SomeDomain");
    EXPECT_TRUE(error.exceptions->front().value.contains("It broke"));
    EXPECT_EQ(error.contexts.value("sparkle").toObject().value("target").toString(), "2.0");
    EXPECT_EQ(sent[1].event.message, QStringLiteral("keep me"));
    EXPECT_EQ(sent[1].event.level, "info");
    EXPECT_NE(sent[0].event.eventId, sent[1].event.eventId);
}

TEST_F(ErrorReporterTest, withoutDsnReportsGoToTheLog) {
    ErrorReporter reporter(clock);
    test::LogCapture log;
    auto options = ErrorReportingOptions::kivoDefaults();
    options.dsn.clear();
    reporter.start(options);
    reporter.captureMessage("hello log");
    EXPECT_TRUE(log.contains("Error report (not sent, no DSN)"));
    EXPECT_TRUE(log.contains("hello log"));
}

TEST_F(ErrorReporterTest, envelopeReachesTheDsnEndpoint) {
    LocalHttpServer server;
    ErrorReporter reporter(clock);
    auto options = ErrorReportingOptions::kivoDefaults();
    options.dsn = QStringLiteral("http://publickey@127.0.0.1:%1/42").arg(server.port());
    reporter.start(options);

    reporter.captureError(ReportedError{"SUSparkleErrorDomain", 3, "Download failed"}, [](ErrorScope& scope) {
        scope.setContextValue(QJsonObject{{"target", "1.2"}, {"build", "120"}, {"fileURL", ""}}, "sparkle");
    });
    ASSERT_TRUE(test::waitUntil([&] { return !server.requests().empty(); }));

    const auto& request = server.requests().front();
    EXPECT_EQ(request.requestLine, "POST /api/42/envelope/ HTTP/1.1");
    EXPECT_TRUE(request.headers.value("x-sentry-auth").contains("sentry_key=publickey"));
    EXPECT_EQ(request.headers.value("content-type"), "application/x-sentry-envelope");

    const auto lines = request.body.split('\n');
    ASSERT_GE(lines.size(), 3);
    const auto header = QJsonDocument::fromJson(lines[0]).object();
    const auto item = QJsonDocument::fromJson(lines[1]).object();
    const auto payload = QJsonDocument::fromJson(lines[2]).object();
    EXPECT_EQ(header.value("dsn").toString(), options.dsn);
    EXPECT_EQ(header.value("event_id").toString(), payload.value("event_id").toString());
    EXPECT_EQ(payload.value("event_id").toString().size(), 32);
    EXPECT_EQ(item.value("type").toString(), "event");
    EXPECT_EQ(item.value("length").toInt(), lines[2].size());
    EXPECT_EQ(payload.value("environment").toString(), "production");
    EXPECT_EQ(payload.value("level").toString(), "error");
    EXPECT_EQ(
        payload.value("exception").toObject().value("values").toArray().first().toObject().value("type"),
        "SUSparkleErrorDomain");
    EXPECT_EQ(payload.value("contexts").toObject().value("sparkle").toObject().value("build").toString(),
              "120");
}

TEST_F(ErrorReporterTest, aServerThatNeverAnswersIsAbandonedInBoundedTime) {
    LocalHttpServer server(200, /*silent=*/true);
    const auto dsn = *ErrorReportingDsn::parse(QStringLiteral("http://k@127.0.0.1:%1/1").arg(server.port()));
    HttpEnvelopeTransport transport(dsn, std::chrono::milliseconds(300), /*maxInFlight=*/1);
    std::vector<bool> outcomes;
    QObject::connect(&transport, &HttpEnvelopeTransport::finished, [&](bool ok) { outcomes.push_back(ok); });
    test::LogCapture log;

    ErrorEvent event;
    event.eventId = QStringLiteral("first");
    transport.send(event, "envelope");
    event.eventId = QStringLiteral("second");
    transport.send(event, "envelope"); // over the in-flight bound: dropped, not queued
    EXPECT_TRUE(log.contains("Error report second dropped"));

    // Abandoned after its 300 ms, or never without the bound.
    ASSERT_TRUE(test::waitUntil([&] { return !outcomes.empty(); }, std::chrono::seconds(20)));
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_EQ(transport.inFlight(), 0);
    EXPECT_TRUE(log.contains("Error report first not delivered"));
}

TEST_F(ErrorReporterTest, aServerThatAnswersByTheByteIsAbandonedInBoundedTime) {
    LocalHttpServer server(200, /*silent=*/false, /*trickling=*/true);
    const auto dsn = *ErrorReportingDsn::parse(QStringLiteral("http://k@127.0.0.1:%1/1").arg(server.port()));
    HttpEnvelopeTransport transport(dsn, std::chrono::milliseconds(300));
    std::vector<bool> outcomes;
    QObject::connect(&transport, &HttpEnvelopeTransport::finished, [&](bool ok) { outcomes.push_back(ok); });

    ErrorEvent event;
    event.eventId = QStringLiteral("slow");
    transport.send(event, "envelope");
    // Abandoned after its 300 ms, or never without the bound.
    ASSERT_TRUE(test::waitUntil([&] { return !outcomes.empty(); }, std::chrono::seconds(20)));
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_EQ(transport.inFlight(), 0);
}

TEST_F(ErrorReporterTest, closingWithAReportUnderWayIsSafe) {
    LocalHttpServer server(200, /*silent=*/true);
    const auto dsn = *ErrorReportingDsn::parse(QStringLiteral("http://k@127.0.0.1:%1/1").arg(server.port()));
    auto transport = std::make_unique<HttpEnvelopeTransport>(dsn);
    ErrorEvent event;
    event.eventId = QStringLiteral("e");
    transport->send(event, "envelope");
    ASSERT_TRUE(test::waitUntil([&] { return !server.requests().empty(); }));
    transport.reset();
    test::processEvents();
}

TEST_F(ErrorReporterTest, anInvalidDsnFallsBackToTheLog) {
    ErrorReporter reporter(clock);
    test::LogCapture log;
    auto options = ErrorReportingOptions::kivoDefaults();
    options.dsn = QStringLiteral("not a dsn");
    reporter.start(options);
    reporter.captureMessage("still kept");
    EXPECT_TRUE(log.contains("DSN is not valid"));
    EXPECT_TRUE(log.contains("still kept"));
}

TEST_F(ErrorReporterTest, aRefusingServerIsLoggedNotRetried) {
    LocalHttpServer server(429);
    const auto dsn = *ErrorReportingDsn::parse(QStringLiteral("http://k@127.0.0.1:%1/1").arg(server.port()));
    HttpEnvelopeTransport transport(dsn);
    std::vector<bool> outcomes;
    QObject::connect(&transport, &HttpEnvelopeTransport::finished, [&](bool ok) { outcomes.push_back(ok); });
    ErrorEvent event;
    event.eventId = QStringLiteral("e");
    transport.send(event, "envelope");
    ASSERT_TRUE(test::waitUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    test::processEvents();
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(ErrorReporterTest, aCrashRecordIsRemovedOnlyOnceItsReportWentOut) {
    const struct {
        const char* name;
        int records;
        int status; // the endpoint's answer; 0: nothing listens there (no network), -1: no endpoint, the log
        int kept;
    } rows[] = {
        {"accepted", 1, 200, 0},          {"refused by the endpoint", 1, 500, 1},
        {"nothing listens", 1, 0, 1},     {"more than may be under way", 9, 200, 1},
        {"written to the log", 1, -1, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        for (int i = 0; i < row.records; ++i) {
            test::writeFile(folder.filePath(QStringLiteral("crash-%1-1-1.record").arg(i)),
                            "signal 11 SIGSEGV\nthread 1 kivo\nframe 0x10\n");
        }
        LocalHttpServer server(row.status);
        quint16 port = server.port();
        if (row.status == 0) {
            QTcpServer closed;
            closed.listen(QHostAddress::LocalHost, 0);
            port = closed.serverPort();
        }
        auto options = ErrorReportingOptions::kivoDefaults();
        options.dsn = row.status < 0 ? QString() : QStringLiteral("http://k@127.0.0.1:%1/1").arg(port);
        test::LogCapture log;
        {
            ErrorReporter reporter(clock);
            reporter.start(options);
            EXPECT_EQ(CrashRecords::reportAndRemove(folder.path(), reporter), row.records);
            const auto left = [&] {
                return static_cast<int>(QDir(folder.path()).entryList(QDir::Files).size());
            };
            ASSERT_TRUE(test::waitUntil([&] {
                return row.records - left() + log.count("it is kept for the next start") == row.records;
            }));
            EXPECT_EQ(left(), row.kept);
        }
        // The next start reports what is left.
        auto next = recordingReporter();
        next->start({});
        sent.clear();
        EXPECT_EQ(CrashRecords::reportAndRemove(folder.path(), *next), row.kept);
        EXPECT_EQ(sent.size(), static_cast<std::size_t>(row.kept));
        EXPECT_TRUE(QDir(folder.path()).isEmpty());
    }
}

} // namespace
} // namespace kivo
