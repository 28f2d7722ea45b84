#pragma once
// A chart of hourly input series (schedules, columns of the external data file) drawn as steps
// over the year, with the time window of a day, a week, a month or the year chosen in its popup
// and moved by its scroll bar.
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "core/base/Real.h"

class QAction;
class QAreaSeries;
class QChart;
class QChartView;
class QLineSeries;
class QMenu;
class QScrollBar;
class QValueAxis;

class THourlyChart : public QWidget {
    Q_OBJECT
public:
    // `title`(span word, N): the chart title for the window ("day", "week", "month" or "year").
    using TitleFunction = std::function<QString(const QString &span, int n)>;
    // How the time axis reads: the hours of the year, as the schedules count them, or the dates
    // of the year (month starts over the year, days over a week, clock hours over a day).
    enum class TimeAxis { Hours, Dates };
    THourlyChart(const QString &chartName, const QString &scrollName, TitleFunction title,
                 QWidget *parent = nullptr, TimeAxis time = TimeAxis::Hours);

    // A series on the left or the right axis; `area` fills below the line.
    int AddSeries(const QString &title, bool area, bool rightAxis = false);
    // Clears a series; fills it with two points per hour (h, v) and (h + 1, v).
    void Clear(int series);
    void SetSteps(int series, const std::vector<Real> &hourly,
                  const std::vector<Real> *plus = nullptr);
    int PointCount(int series) const;
    void SetLeftRange(Real minimum, Real maximum);
    // The left axis from the least to the largest value of its series, widened to round ends.
    void FitLeftRange();
    void SetRightRange(Real minimum, Real maximum);
    Real LeftMax() const;
    Real RightMin() const;
    Real RightMax() const;

    // The time window: span 24, 168, 730 or 8760 hours.
    void SetSpan(int hours);
    int Span() const { return span_; }
    void SetPosition(int hour);
    Real WindowFrom() const;
    Real WindowTo() const;
    QString Title() const;

    // A popup item that copies `target` (this chart when none) to the clipboard as a picture on
    // a white ground; the chart's own colours come back afterwards.
    QAction *AddCopyItem(const QString &objectName, const QString &caption,
                         THourlyChart *target = nullptr);
    void CopyToClipboard();
    // Two charts that share their time-scale ticks (a span chosen on one holds for both).
    static void ShareSpans(THourlyChart *a, THourlyChart *b);

    QChartView *View() const { return view_; }
    QScrollBar *Bar() const { return bar_; }
    QMenu *Popup() const { return popup_; }

signals:
    void spanChanged(int hours);

private:
    void Apply();
    QAction *copySeparator_ = nullptr;
    QChartView *view_;
    QChart *chart_;
    QScrollBar *bar_;
    QMenu *popup_;
    QValueAxis *x_, *xTop_, *left_, *right_ = nullptr;
    std::vector<QLineSeries *> lines_;
    std::vector<bool> onRight_;
    std::vector<QAction *> spans_;
    TitleFunction title_;
    int span_ = 168;
};
