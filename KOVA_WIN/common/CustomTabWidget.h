// The main window's central tab widget: the online map page (a QML view) and the modelling view.
// Every resize gives each page the area below the tab bar and publishes that size to the QML page
// as "osmOnlinePageWidth" and "osmOnlinePageHeight". Lives as long as the main window; GUI thread.
#pragma once
#include <QPointer>
#include <QQmlContext>
#include <QTabWidget>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT CustomTabWidget : public QTabWidget
{
    Q_OBJECT

public:
    // Neither the modelling page nor the QML context is owned; either may go first (while the
    // window is taken down a page that goes makes the tab widget lay out the others).
    CustomTabWidget(QWidget* modellingPage, QQmlContext* qmlContext, QWidget* parent = nullptr);

protected:
    // Replaces the tab widget's own handling: pages and the modelling view take width x (height -
    // tab bar height), in pixels.
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> mpModellingPage;
    QPointer<QQmlContext> mpQmlContext;
};
