// A zone as the logo manager sees it: a plug-in item on a section that sends its sign records
// and its display switch.
#pragma once
#include <QList>
#include <QPainter>

#include "CustomerGraphicsObject.h"
#include "LogoInfo.h"

namespace nettest {

class FakeLogoZone : public CustomerGraphicsObject
{
    Q_OBJECT

public:
    explicit FakeLogoZone(ISection* section = nullptr) : mpSection(section) {}
    ISection* road() override { return mpSection; }
    QRectF boundingRect() const override { return QRectF(); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

signals:
    void sigAdjustLogo(QList<LogoInfo*> infos);
    void sigShowLogo(bool show);

private:
    ISection* mpSection;
};

} // namespace nettest
