/*
 * Sizes the tab pages by hand on each resize and tells the QML page the same size through context
 * properties. The modelling page and the context are held in QPointer, so each is skipped once it
 * has been destroyed.
 */
#include "CustomTabWidget.h"

#include <QQmlContext>
#include <QResizeEvent>
#include <QTabBar>

CustomTabWidget::CustomTabWidget(QWidget* modellingPage, QQmlContext* qmlContext, QWidget* parent)
    : QTabWidget(nullptr), mpModellingPage(modellingPage), mpQmlContext(qmlContext)
{
    if (parent)
        setParent(parent);
    setStyleSheet(QStringLiteral("QTabWidget::pane { border: 1px solid #C0C0C0; }"
                                 "QTabBar::tab { background: lightgray; padding: 5px; }"
                                 "QTabBar::tab:selected { background: #409EFF; color: white; }"));
}

void CustomTabWidget::resizeEvent(QResizeEvent* event)
{
    Q_UNUSED(event)
    const int width = rect().width();
    // A widget of 800 x 630 with a tab bar 30 high gives pages of 800 x 600.
    const int height = rect().height() - tabBar()->height();
    for (int i = 0; i < count(); ++i)
        widget(i)->resize(width, height);
    if (mpModellingPage)
        mpModellingPage->resize(width, height);
    if (mpQmlContext) {
        mpQmlContext->setContextProperty(QStringLiteral("osmOnlinePageWidth"), width);
        mpQmlContext->setContextProperty(QStringLiteral("osmOnlinePageHeight"), height);
    }
}
