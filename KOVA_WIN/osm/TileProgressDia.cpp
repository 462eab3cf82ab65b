#include "TileProgressDia.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

TileProgressDia::TileProgressDia(QWidget* parent) : QProgressDialog(parent), mLabel(new QLabel(this))
{
    auto* bar = new QProgressBar(this);
    bar->setTextVisible(false);
    setBar(bar);
    mLabel->setAlignment(Qt::AlignCenter);
    setLabel(mLabel);
    setMinimumDuration(5);
}

void TileProgressDia::resetProgress(const QString& text, int maximum)
{
    mPrefix = text;
    mDone = 0;
    setMaximum(maximum);
    refreshProgress();
}

void TileProgressDia::addProgress(double step)
{
    mDone += step;
    refreshProgress();
}

void TileProgressDia::refreshProgress()
{
    setValue(int(mDone));
    const double share = maximum() > 0 ? mDone / maximum() * 100 : 0;
    mLabel->setText(mPrefix + QString::number(share, 'f', 2) + QLatin1Char('%'));
    QCoreApplication::processEvents();
}

QString TileProgressDia::labelShown() const
{
    return mLabel->text();
}
