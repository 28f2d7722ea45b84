#pragma once
#include <QDialog>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "core/platform/VersionCheck.h"

class QLabel;
class QNetworkAccessManager;
class QPushButton;
class SettingsStore;

// The window that announces a newer version and offers the download page.
class TUpdateForm : public QDialog {
    Q_OBJECT
public:
    TUpdateForm(int publishedVersion, const QUrl &downloadPage, QWidget *parent = nullptr);

    QLabel *lb_NewVersion;
    QPushButton *btn_Download;
    QPushButton *btn_Close;

private:
    QUrl page;
};

// The online version check: one GET of the download page whose address is the setting
// UPDATE_URL, read for the published version and compared with this program's version.
// At most one check runs at a time.
class TUpdateCheck : public QObject {
    Q_OBJECT
public:
    TUpdateCheck(SettingsStore &store, QWidget *windowParent, QObject *parent = nullptr);
    ~TUpdateCheck() override;

    // Starts a check. A silent check shows a window only when a newer version is published;
    // otherwise the outcome is also reported in a note. False when a check is already running
    // (nothing new starts) or no usable page address is set.
    bool start(bool silent);
    bool isRunning() const { return reply != nullptr; }

    // The network time-out of the request and the interval of the tick timer that cancels the
    // request after six ticks (5000 ms and 1000 ms by default).
    void setTimeouts(int transferMs, int tickMs);

    // The page address of the setting when it is an http or https address, else empty.
    static QUrl PageUrl(const SettingsStore &store);

    // The update window shown by the last check, if it is still open.
    TUpdateForm *updateForm() const { return form.data(); }
    kv::VersionCheckResult lastResult() const { return last; }

    static constexpr int CancelTicks = 6;

signals:
    // A check ended; `outcome` is a kv::VersionCheckOutcome.
    void finished(int outcome, int publishedVersion);

private:
    void Tick();
    void ReplyFinished();
    void Report(const kv::VersionCheckResult &result);

    SettingsStore &settings;
    QWidget *parentWindow;
    QNetworkAccessManager *network;
    QPointer<QNetworkReply> reply;
    QTimer ticker;
    int ticks = 0;
    int transferTimeoutMs = 5000;
    bool silentCheck = true;
    QUrl pageUrl;
    QPointer<TUpdateForm> form;
    kv::VersionCheckResult last;
};
