// The progress form shared by the network loader and saver windows: a stage title, a detail
// line (a counter such as "正在创建%0/%1") and a progress bar, in three framed rows.
// GUI thread only.
#pragma once
#include <QObject>

#include "KovaWinGlobal.h"

class QWidget;
class QFrame;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QVBoxLayout;

class KOVA_WIN_EXPORT FormProgress
{
public:
    // Builds the rows on the widget (named "FormProgress" when it has no name yet).
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QVBoxLayout* verticalLayout = nullptr;
    QFrame* frame = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* lblTitle = nullptr;
    QFrame* frame_2 = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QLabel* lblMessage = nullptr;
    QFrame* frame_3 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QProgressBar* progressBar = nullptr;
};
