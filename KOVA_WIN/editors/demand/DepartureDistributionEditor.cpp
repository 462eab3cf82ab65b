/*
 * Offers a choice of two distributions and stores it as one boolean, true for Poisson.
 * openWindow() sets the value name and the starting choice, then blocks until the dialog closes.
 * OK runs save(), which writes the choice under that name; Cancel closes without writing.
 * openWindow() must therefore come before save(), which has no value name until then.
 */
#include "DepartureDistributionEditor.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "EditorButtons.h"
#include "KovaSettings.h"

DepartureDistributionEditor::DepartureDistributionEditor(QWidget* parent) : QDialog(parent)
{
    mpPoisson = new QRadioButton(tr("泊松分布"), this);
    mpPoisson->setObjectName(QStringLiteral("rbtnPoisson"));
    mpUniform = new QRadioButton(tr("均一分布"), this);
    mpUniform->setObjectName(QStringLiteral("rbtnUniform"));
    auto* group = new QButtonGroup(this);
    // Just one button can be checked, so save() needs to read only the Poisson button.
    group->setExclusive(true);
    group->addButton(mpPoisson);
    group->addButton(mpUniform);
    mpOk = new QPushButton(tr("确定"), this);
    mpOk->setObjectName(QStringLiteral("btnSave"));
    mpCancel = new QPushButton(tr("取消"), this);
    mpCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mpPoisson);
    layout->addWidget(mpUniform);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(EditorButtons::okCancel(this, mpOk, mpCancel));
    layout->addLayout(buttons);

    setWindowTitle(tr("发车分布"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(mpOk, &QPushButton::clicked, this, [this] { save(); });
    connect(mpCancel, &QPushButton::clicked, this, &QWidget::close);
}

DepartureDistributionEditor* DepartureDistributionEditor::instance(QWidget* parent)
{
    // Lives until the process ends, as the other shared dialogs of the library.
    static DepartureDistributionEditor* shared = new DepartureDistributionEditor(parent);
    return shared;
}

void DepartureDistributionEditor::openWindow(const QString& title, const QString& valueName, bool poisson)
{
    setWindowTitle(title);
    mValueName = valueName;
    mbPoisson = poisson;
    (poisson ? mpPoisson : mpUniform)->setChecked(true);
    // Returns once the dialog is closed. isPoisson() then gives the stored choice after OK, or the
    // value passed in here after Cancel.
    exec();
}

void DepartureDistributionEditor::save()
{
    // The member follows the buttons only at this point, so toggling them and cancelling leaves it
    // unchanged.
    mbPoisson = mpPoisson->isChecked();
    KovaSettings::writeValue(KovaSettings::simulationKey(), mValueName, mbPoisson);
    accept();
}
