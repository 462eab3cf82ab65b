// Style for a long drop-down menu: the menu scrolls (with arrows) instead of growing past the
// screen. Installed with setStyle on the undo button's history menu only; the application style
// answers every other hint. Owned by the widget it is installed on; GUI thread only.
#pragma once
#include <QProxyStyle>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT MenuScrollableProxyStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // No base style: the application style serves.
    MenuScrollableProxyStyle() = default;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};
