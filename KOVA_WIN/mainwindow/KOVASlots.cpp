// Status bar, side panel and the small display slots of the main window.
#include "KOVA.h"

#include <QAction>
#include <QDockWidget>
#include <QFont>
#include <QJsonValue>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>

#include <algorithm>

#include "FileHelper.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaWinGlobals.h"
#include "SignalLampStatusOptionEditor.h"
#include "SimuRun.h"
#include "UiStringTable.h"
#include "VehicleTraceOptionEditior.h"

namespace {

QFont statusBarFont()
{
    return QFont(QStringLiteral("Arial"), 9, QFont::Normal, false);
}

QLabel* makeStatusCaption(QStatusBar* bar, const QString& text, int minWidth, int maxHeight, Qt::Alignment align)
{
    QLabel* label = new QLabel(bar);
    label->setFont(statusBarFont());
    label->setMinimumWidth(minWidth);
    label->setMaximumHeight(maxHeight);
    label->setMargin(3);
    label->setAlignment(align);
    label->setFrameShape(QFrame::NoFrame);
    label->setText(text);
    // Never narrower than its caption: a narrow window squeezes the fields, not the words.
    label->setMinimumWidth(std::max(minWidth, label->sizeHint().width()));
    return label;
}

QLineEdit* makeStatusField(QStatusBar* bar, int minWidth, int maxWidth, int maxHeight, Qt::Alignment align)
{
    QLineEdit* edit = new QLineEdit(bar);
    edit->setReadOnly(true);
    edit->setMinimumWidth(minWidth);
    edit->setMaximumWidth(maxWidth);
    edit->setMaximumHeight(maxHeight);
    edit->setContentsMargins(0, 0, 0, 0);
    edit->setAlignment(align);
    return edit;
}

// Keeps room for the bar's messages in a narrow window: the run-information field, the widest of
// the fields, gives up width down to kFewestRunInfoPixels so that the message left of the fields
// keeps room for kMessageRoomDigits digits (the short result line with a network's name and its
// run's folder); in a window wide enough it has its own minimum width.
class StatusBarFit : public QObject
{
public:
    StatusBarFit(QStatusBar* bar, QLineEdit* runInfo)
        : QObject(bar), mpBar(bar), mpRunInfo(runInfo), mOwnMinimum(runInfo->minimumWidth()),
          mOwnMaximum(runInfo->maximumWidth())
    {
        bar->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == mpBar && event->type() == QEvent::Resize)
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr int kMessageRoomDigits = 52;
    static constexpr int kFewestRunInfoPixels = 140;

    void fit()
    {
        int others = 0;
        for (QWidget* field : mpBar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (field != mpRunInfo && !field->isWindow() && (qobject_cast<QLabel*>(field) || qobject_cast<QLineEdit*>(field)))
                others += field->minimumWidth() + 4;
        // The bar's own margins and size grip take about 30 pixels.
        const int message = mpBar->fontMetrics().horizontalAdvance(QLatin1Char('0')) * kMessageRoomDigits;
        const int left = mpBar->width() - 30 - others - message;
        const int width = std::max(kFewestRunInfoPixels, std::min(mOwnMinimum, left));
        // Narrowed, the field keeps exactly that width (the bar's layout would give it more).
        mpRunInfo->setMinimumWidth(width);
        mpRunInfo->setMaximumWidth(width < mOwnMinimum ? width : mOwnMaximum);
    }

    QStatusBar* mpBar;
    QLineEdit* mpRunInfo;
    int mOwnMinimum;
    int mOwnMaximum;
};

} // namespace

// The texts are entries of the window library's text table.
void KOVA::createStatusBar()
{
    QStatusBar* bar = ui.statusBar;
    bar->setFont(statusBarFont());
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;

    mpScaleLabel = makeStatusCaption(bar, UiStringTable[UiText::ScaleCaption], 10, 20, centred);
    mpScaleLabel->setToolTip(UiStringTable[UiText::ScaleCaptionTip]);
    mpScaleEdit = makeStatusField(bar, 80, 80, 20, centred);
    mpScaleEdit->setFont(statusBarFont());
    mpScaleEdit->setWhatsThis(UiStringTable[UiText::ScaleEditTip]);
    mpScaleEdit->setToolTip(UiStringTable[UiText::ScaleEditTip]);

    mpMouseLabel = makeStatusCaption(bar, UiStringTable[UiText::MouseCaption], 10, 20, centred);
    mpMouseEdit = makeStatusField(bar, 150, 150, 20, centred);
    mpMouseEdit->setFont(statusBarFont());
    mpMouseEdit->setWhatsThis(UiStringTable[UiText::MouseEditTip]);

    mpRunInfoLabel = makeStatusCaption(bar, UiStringTable[UiText::RunInfoCaption], 50, 50, Qt::AlignLeft);
    mpRunInfoLabel->setToolTip(UiStringTable[UiText::RunInfoCaption]);
    // A language other than Chinese needs a wider run-information field.
    const bool wide = windowsInOtherLanguage();
    mpRunInfoEdit = makeStatusField(bar, wide ? 920 : 520, wide ? 1080 : 600, 22, Qt::AlignLeft);
    mpRunInfoEdit->setFont(QFont(UiStringTable[UiText::StatusBarFont], 9));
    mpRunInfoEdit->setWhatsThis(UiStringTable[UiText::RunInfoEditWhatsThis]);
    mpRunInfoEdit->setToolTip(UiStringTable[UiText::RunInfoEditTip]);

    for (QWidget* w : std::initializer_list<QWidget*>{mpScaleLabel, mpScaleEdit, mpMouseLabel, mpMouseEdit,
                                                      mpRunInfoLabel, mpRunInfoEdit})
        bar->addPermanentWidget(w, 0);
    new StatusBarFit(bar, mpRunInfoEdit);
}

void KOVA::createSidePanel()
{
    mpSidePanel = new QDockWidget();
    mpSidePanel->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    mpSidePanel->setFeatures(QDockWidget::DockWidgetMovable);
    mpSidePanel->hide();
    mpSidePanel->setTitleBarWidget(new QWidget(mpSidePanel));
    QTabWidget* tabs = new QTabWidget(mpSidePanel);
    tabs->setTabsClosable(false);
    addLayerManagePage(tabs);
    mpSidePanel->setWidget(tabs);
    addDockWidget(Qt::LeftDockWidgetArea, mpSidePanel);
    mpSidePanel->hide();
    // A run start closes the layer panel.
    connect(
        this, &KOVA::forStartSimu, this, [this]() { hideSidePanel(); }, Qt::DirectConnection);
}

void KOVA::hideSidePanel()
{
    if (!mpSidePanel || !mpSidePanel->isVisible())
        return;
    mpSidePanel->hide();
    ui.actionLayer->setChecked(mpSidePanel->isVisible());
}

void KOVA::showMouseXY(QString text)
{
    const QStringList pieces = text.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    if (pieces.size() != 2)
        return;
    mpMouseLabel->setText(pieces.at(0));
    mpMouseEdit->setText(pieces.at(1));
}

void KOVA::doShowMouseXY(QString& xy)
{
    showMouseXY(xy);
}

void KOVA::showViewScale(QString text)
{
    mpScaleEdit->setText(text);
}

void KOVA::doShowViewScale(double scale)
{
    mpScaleEdit->setText(QString::number(scale, 'g', 6));
}

void KOVA::toggleLayerManagePage()
{
    if (!mpSidePanel || (simuRun() && simuRun()->isRunning())) {
        // Ignored; the click that toggled the checkable action is taken back.
        ui.actionLayer->setChecked(mpSidePanel && mpSidePanel->isVisible());
        return;
    }
    mpSidePanel->setVisible(!mpSidePanel->isVisible());
    ui.actionLayer->setChecked(mpSidePanel->isVisible());
}

void KOVA::openLogWidget()
{
    toggleLogDock();
    messageToolButton(sender());
}

void KOVA::onTabWidgetClicked(int index)
{
    // The online-map page disables the run command; every other page enables it unless a run is
    // going on.
    QWidget* page = mpTabWidget ? mpTabWidget->widget(index) : nullptr;
    const bool onlineMap = page && page == mpOnlineMapContainer;
    ui.actionRun->setEnabled(!onlineMap);
    if (simuRun() && simuRun()->isRunning())
        ui.actionRun->setEnabled(false);
}

void KOVA::doAddItemToScene(QGraphicsItem* pItem)
{
    if (gpScene)
        gpScene->addItem(pItem);
}

void KOVA::messageToolButton(QString text)
{
    ui.statusBar->showMessage(text);
}

void KOVA::editVehicleTraceOptionsMode()
{
    mpVehicleTraceOptionEditior->openWindow();
}

void KOVA::editLampColorOptionsMode()
{
    mpSignalLampStatusOptionEditor->openWindow();
}
