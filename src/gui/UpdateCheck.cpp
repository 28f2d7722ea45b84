/*
 * Fetches a download page over HTTP, hands its bytes to kv::EvaluateVersionPage and shows the
 * outcome in a window. start() sends the request and starts the ticker; either the reply's end or
 * a Tick that aborts it leads to ReplyFinished, which passes a result to Report. The guarded
 * pointer `reply` marks a check as running, so it is set in start and cleared before the result is
 * reported. Report stores the result, opens the update form or a note without blocking, and then
 * emits finished.
 */
#include "gui/UpdateCheck.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/platform/SettingsStore.h"

namespace {

// The page is only searched for a short token; a page far larger than any download page is
// not read further.
constexpr qint64 MaxPageBytes = 4 * 1024 * 1024;

QString VersionQText(int v) { return QString::fromStdString(kv::VersionText(v)); }

bool IsWebUrl(const QUrl &url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == "http" || scheme == "https");
}

} // namespace

TUpdateForm::TUpdateForm(int publishedVersion, const QUrl &downloadPage, QWidget *parent)
    : QDialog(parent), page(downloadPage) {
    setObjectName("UpdateForm");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Kalvendor-MORAVEL: new version");
    lb_NewVersion =
        new QLabel("A new version is available:  V " + VersionQText(publishedVersion), this);
    lb_NewVersion->setObjectName("lb_NewVersion");
    auto *installed = new QLabel("Installed version:  V " + VersionQText(kv::ProgramVersion), this);
    installed->setObjectName("lb_Installed");
    btn_Download = new QPushButton("Open download page", this);
    btn_Download->setObjectName("btn_Download");
    btn_Close = new QPushButton("Close", this);
    btn_Close->setObjectName("btn_Close");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn_Download);
    buttons->addWidget(btn_Close);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(lb_NewVersion);
    lay->addWidget(installed);
    lay->addLayout(buttons);
    connect(btn_Download, &QPushButton::clicked, this, [this] {
        // The page opens in the desktop's browser; only a web address is handed over.
        if (IsWebUrl(page))
            QDesktopServices::openUrl(page);
    });
    connect(btn_Close, &QPushButton::clicked, this, &QDialog::close);
}

TUpdateCheck::TUpdateCheck(SettingsStore &store, QWidget *windowParent, QObject *parent)
    : QObject(parent), settings(store), parentWindow(windowParent),
      network(new QNetworkAccessManager(this)) {
    ticker.setInterval(1000);
    connect(&ticker, &QTimer::timeout, this, &TUpdateCheck::Tick);
}

TUpdateCheck::~TUpdateCheck() {
    // abort() emits finished at once, so the connection is cut first; otherwise ReplyFinished
    // would run and could open a window during destruction.
    if (reply) {
        reply->disconnect(this);
        reply->abort();
    }
}

// The transfer time-out takes effect with the next start(), while the tick interval also changes
// for a check in progress.
void TUpdateCheck::setTimeouts(int transferMs, int tickMs) {
    transferTimeoutMs = transferMs;
    ticker.setInterval(tickMs);
}

QUrl TUpdateCheck::PageUrl(const SettingsStore &store) {
    const QUrl url(QString::fromStdString(store.ReadString(kv::SetUpdatePageUrl)).trimmed(),
                   QUrl::StrictMode);
    return IsWebUrl(url) ? url : QUrl();
}

bool TUpdateCheck::start(bool silent) {
    if (reply)
        return false;
    pageUrl = PageUrl(settings);
    silentCheck = silent;
    if (pageUrl.isEmpty()) {
        // No request is made here, so a check that isn't silent emits finished before start()
        // returns false; a silent one ends without any signal.
        if (!silent)
            Report({kv::VersionCheckOutcome::Failed, 0});
        return false;
    }
    QNetworkRequest request(pageUrl);
    // This limit is on time without data, so a page that trickles in could go on past it; the
    // ticks bound the whole check, by default at about 6 × 1000 ms.
    request.setTransferTimeout(transferTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, "Kalvendor-MORAVEL");
    ticks = 0;
    reply = network->get(request);
    connect(reply, &QNetworkReply::finished, this, &TUpdateCheck::ReplyFinished);
    ticker.start();
    return true;
}

void TUpdateCheck::Tick() {
    if (++ticks >= CancelTicks && reply)
        reply->abort(); // finished() follows with OperationCanceledError
}

void TUpdateCheck::ReplyFinished() {
    ticker.stop();
    QNetworkReply *r = reply.data();
    // Cleared before Report, so a slot connected to finished can already start the next check.
    reply = nullptr;
    if (!r)
        return;
    // The reply is still emitting its signal here, so its deletion waits for the event loop.
    r->deleteLater();
    kv::VersionCheckResult result;
    if (r->error() != QNetworkReply::NoError) {
        result.outcome = kv::VersionCheckOutcome::Failed;
    } else {
        const QByteArray page = r->read(MaxPageBytes);
        result = kv::EvaluateVersionPage(std::string_view(page.constData(), page.size()));
    }
    Report(result);
}

void TUpdateCheck::Report(const kv::VersionCheckResult &result) {
    last = result;
    if (result.outcome == kv::VersionCheckOutcome::NewerAvailable) {
        // An earlier form deletes itself on closing, so repeated checks leave one update window at
        // most.
        if (form)
            form->close();
        form = new TUpdateForm(result.publishedVersion, pageUrl, parentWindow);
        form->setWindowFlag(Qt::Window, true);
        form->show();
    } else if (!silentCheck) {
        QString text;
        if (result.outcome == kv::VersionCheckOutcome::UpToDate)
            text = " No newer version available. \r\n\n Installed version:  V " +
                   VersionQText(kv::ProgramVersion);
        else
            text = " Version check not possible! \r\n\n No version information received.";
        auto *box =
            new QMessageBox(QMessageBox::Information, "NOTE", text, QMessageBox::Ok, parentWindow);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setObjectName("UpdateCheckNote");
        box->show();
    }
    emit finished(static_cast<int>(result.outcome), result.publishedVersion);
}
