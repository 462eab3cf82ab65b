// A junction test of the charts and the heat map along a run: the demand fixture over the
// crossroads with junction 1 "Centre" stored, 30 s intervals, fresh chart settings (put back
// afterwards) and the junction model's GUI part on the fake window.
#pragma once
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>

#include "JunctionChartConfig.h"
#include "JunctionDemandFixture.h"
#include "JunctionHeatMapConfigEditor.h"

namespace junctiontest {

class JunctionChartRunFixture : public JunctionDemandFixture
{
protected:
    void SetUp() override
    {
        JunctionDemandFixture::SetUp();
        mSavedConfig = gJunctionChartConfig;
        gJunctionChartConfig = JunctionChartConfig();
        mJunction = storeCentreJunction();
        gpJunctionAlgorithm->evaluationInterval = 30000;
        openGui();
    }
    void TearDown() override
    {
        closeGui();
        gJunctionChartConfig = mSavedConfig;
        JunctionDemandFixture::TearDown();
    }
    // The heat map switched on from its menu action for an indicator and a unit button, not yet
    // confirmed.
    JunctionHeatMapConfigEditior* chooseHeatMap(const char* indicator, const char* unit)
    {
        action("JunctionHeatMap")->trigger();
        JunctionHeatMapConfigEditior* window = mGui->heatMapConfig();
        window->findChild<QCheckBox*>(QStringLiteral("checkBoxHeatMap"))->setChecked(true);
        window->findChild<QRadioButton*>(QLatin1String(indicator))->setChecked(true);
        window->findChild<QRadioButton*>(QLatin1String(unit))->setChecked(true);
        return window;
    }
    static void confirm(QWidget* window)
    {
        window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }

    JunctionChartConfig mSavedConfig;
    GJunction* mJunction = nullptr;
};

} // namespace junctiontest
