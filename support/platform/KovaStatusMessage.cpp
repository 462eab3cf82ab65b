#include "KovaStatusMessage.h"

#include <QDir>
#include <QFontMetrics>
#include <QStatusBar>
#include <QStringList>
#include <QVariant>

#include <algorithm>

namespace {

// The tracking object: what the bar shows now with a tool tip of ours, and that tool tip.
const char kTrackerName[] = "kovaStatusMessageTip";
const char kShownProperty[] = "shown";
const char kTipProperty[] = "tip";

QObject* statusTracker(QStatusBar* bar)
{
    QObject* tracker = bar->findChild<QObject*>(QLatin1String(kTrackerName), Qt::FindDirectChildrenOnly);
    if (tracker)
        return tracker;
    tracker = new QObject(bar);
    tracker->setObjectName(QLatin1String(kTrackerName));
    QObject::connect(bar, &QStatusBar::messageChanged, tracker, [bar, tracker](const QString& message) {
        if (message == tracker->property(kShownProperty).toString())
            return;
        // Another message: the tool tip went with ours, unless someone else set the bar's since.
        if (bar->toolTip() == tracker->property(kTipProperty).toString())
            bar->setToolTip(QString());
        tracker->setProperty(kShownProperty, QString());
        tracker->setProperty(kTipProperty, QString());
    });
    return tracker;
}

} // namespace

int kovaStatusMessageRoom(const QStatusBar* bar)
{
    // The bar draws its message between 6 pixels from its left and 12 from its right end, or 2
    // before the first visible field on its right (the ordinary widgets are hidden meanwhile).
    const int left = 6;
    int right = bar->width() - 12;
    for (const QWidget* field : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (field->isVisibleTo(bar) && !field->isWindow())
            right = std::min(right, field->x() - 2);
    return std::max(0, right - left);
}

void kovaShowStatusMessage(QStatusBar* bar, const QString& shown, const QString& whole)
{
    if (!bar)
        return;
    QObject* tracker = statusTracker(bar);
    tracker->setProperty(kShownProperty, shown);
    tracker->setProperty(kTipProperty, whole);
    bar->showMessage(shown);
    bar->setToolTip(whole);
}

void kovaShowStatusText(QStatusBar* bar, const QString& text)
{
    if (!bar)
        return;
    if (text.isEmpty()) {
        bar->clearMessage();
        return;
    }
    bar->showMessage(text); // hides the bar's ordinary widgets, which take no room then
    kovaShowStatusMessage(bar, bar->fontMetrics().elidedText(text, Qt::ElideRight, kovaStatusMessageRoom(bar)), text);
}

void kovaShowStatusFolder(QStatusBar* bar, const QString& format, const QString& shortFormat, const QString& path)
{
    if (!bar)
        return;
    const QFontMetrics metrics = bar->fontMetrics();
    const QString whole = format.arg(path);
    bar->showMessage(whole); // hides the bar's ordinary widgets, which take no room then
    const int room = kovaStatusMessageRoom(bar);
    const auto fits = [&](const QString& text) { return metrics.horizontalAdvance(text) <= room; };
    // The long words with the path cut at separators, its last two folders whole; then the short
    // words before the folder names lose anything.
    const QString cut = kovaFitFolderPath(path, metrics, room - metrics.horizontalAdvance(format.arg(QString())));
    const QString tail = path.section(QDir::separator(), -2);
    QString shown;
    if (!cut.isEmpty())
        shown = format.arg(cut);
    else if (fits(shortFormat.arg(tail)))
        shown = shortFormat.arg(tail);
    else
        shown = shortFormat.arg(
            kovaElideFolderPath(tail, metrics, room - metrics.horizontalAdvance(shortFormat.arg(QString()))));
    kovaShowStatusMessage(bar, shown, whole);
}

QString kovaFitFolderPath(const QString& path, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(path) <= width)
        return path;
    const QChar separator = QDir::separator();
    const QStringList parts = path.split(separator);
    // The leading folders go one by one while at least the last two are left.
    for (int first = 1; first <= parts.size() - 2; ++first) {
        const QString candidate = QString(QChar(0x2026)) + separator + parts.mid(first).join(separator);
        if (metrics.horizontalAdvance(candidate) <= width)
            return candidate;
    }
    return QString();
}

QString kovaElideFolderPath(const QString& path, const QFontMetrics& metrics, int width)
{
    const QString fitting = kovaFitFolderPath(path, metrics, width);
    if (!fitting.isEmpty())
        return fitting;
    const QChar separator = QDir::separator();
    const QStringList parts = path.split(separator);
    const QString ellipsis(QChar(0x2026));
    if (parts.size() < 2)
        return metrics.elidedText(path, Qt::ElideMiddle, width);
    const QString last = parts.last();
    const QString parent = parts.at(parts.size() - 2);
    // Leading folders left out are said by a leading "…".
    const QString head = parts.size() > 2 ? ellipsis + separator : QString();
    const int parentRoom = width - metrics.horizontalAdvance(head + separator + last);
    const QString shortParent = parentRoom > 0 ? metrics.elidedText(parent, Qt::ElideMiddle, parentRoom) : QString();
    // A parent left as "…" alone or nothing says no more than a leading "…".
    if (shortParent.isEmpty() || shortParent == ellipsis)
        return ellipsis + separator + last;
    return head + shortParent + separator + last;
}
