// The progress dialog of the map-tile download and splice: a prefix text and the percentage done.
// Owned by the tile downloader; GUI thread only.
#pragma once
#include <QProgressDialog>

#include "KovaWinGlobal.h"

class QLabel;

class KOVA_WIN_EXPORT TileProgressDia : public QProgressDialog
{
    Q_OBJECT

public:
    explicit TileProgressDia(QWidget* parent = nullptr);

    void resetProgress(const QString& text, int maximum);
    void addProgress(double step);
    // Value and label from the amount done, then pending events (the cancel button works meanwhile).
    void refreshProgress();
    QString labelShown() const;

private:
    QLabel* mLabel;
    double mDone = 0;
    QString mPrefix = QStringLiteral("已完成:");
};
