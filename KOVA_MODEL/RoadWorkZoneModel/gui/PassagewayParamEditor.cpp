/*
 * Edits the design values of one passage in metres and km/h, while the record holds scaled values:
 * filling multiplies by the network scale and reading back divides by it. Edits stay in the fields
 * until save() checks them and fillObject() writes them to the record, the zone and the
 * reconstruction editor. A change of V, phih or ih updates the radius at once, but the opening
 * length changes only on request. The chosen lane case selects both the example drawing and the
 * formula picture.
 */
#include "PassagewayParamEditor.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSvgWidget>
#include <QVBoxLayout>

#include "GReconstruction.h"
#include "GRoadWorkZone.h"
#include "KOVA_MODEL_Words.h"
#include "ModelFormParts.h"
#include "NetUnits.h"
#include "PassagewayFormula.h"
#include "PassagewayFormulaView.h"
#include "Reconstruction.h"
#include "ReconstructionEditor.h"
#include "RoadWorkZone.h"

namespace {
// Six significant digits, so 188.976378 is shown as 188.976. Saving reads the text back, so stored
// values are rounded the same way.
QString shownValue(double value)
{
    return QString::number(value, 'g', 6);
}
} // namespace

// Builds the form in code. The formula window gets no parent and is owned by the unique_ptr, so it
// is a separate top-level window.
PassagewayParamEditor::PassagewayParamEditor(QWidget* parent)
    : QMainWindow(parent), mpFormulaView(std::make_unique<PassagewayFormulaView>(nullptr)),
      mExamples{QStringLiteral(":/Resources/images/images/roadWorkZone/passagewayCalcExample.svg"),
                QStringLiteral(":/Resources/images/images/roadWorkZone/passagewayCalcExample2.svg"),
                QStringLiteral(":/Resources/images/images/roadWorkZone/passagewayCalcExample4.svg")}
{
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("FormPassagewayPoint"));
    setCentralWidget(form);
    // Stands in for QObject::tr so that the texts are looked up under the form's own context name.
    const auto tr = [](const char* text) { return QCoreApplication::translate("FormPassagewayPoint", text); };
    const QFont captionFont(QStringLiteral("楷体"));
    auto* whole = new QHBoxLayout(form);

    auto* left = new QVBoxLayout;
    left->setObjectName(QStringLiteral("verticalLayout_5"));
    left->addWidget(modelform::title(form, "label", tr("保通开口详细参数设置")));
    mpCase = new QComboBox(form);
    mpCase->setObjectName(QStringLiteral("cbReconstructionCalcExample"));
    mpCase->addItems({tr("单车道转换中央分隔带开口长度计算图示"), tr("双车道转换中央分隔带开口长度计算图示"),
                      tr("四车道转换中央分隔带开口长度计算图示")});
    left->addWidget(mpCase);
    mpExample = new QSvgWidget(form);
    mpExample->setMinimumSize(400, 250);
    left->addWidget(mpExample);
    whole->addLayout(left);

    auto* right = new QVBoxLayout;
    right->addWidget(modelform::title(form, "label_7", tr("相关参数")));
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    auto edit = [form](const char* name) { return modelform::lineEdit(form, name); };
    mpR = edit("leR");
    mpV = edit("leV");
    mpPhih = edit("lephih");
    mpIh = edit("leih");
    mpDa = edit("leDa");
    mpDn = edit("leDn");
    mpDc = edit("leDc");
    // This placeholder text converts to 0, so save() refuses it until a real length has been
    // filled in or calculated.
    mpLength = new QLabel(QStringLiteral("length"), form);
    mpLength->setObjectName(QStringLiteral("lblLength"));
    const struct
    {
        int row;
        const char* name;
        const char* text;
        QWidget* field;
    } rows[] = {
        {0, "label_13", "R ——中央分隔带开口处转弯圆曲线半径(m)：", mpR},
        {1, "label_14", "V ——中央分隔带保通开口的设计速度(km/h)：", mpV},
        {3, "label_15", "φh ——路面与轮胎之间的横向摩阻系数，取0.15：", mpPhih},
        {4, "label_3", "ih ——超高横坡度（%）：", mpIh},
        {5, "label_4", "Da ——车辆中心与中间带之间的距离(m)，Da=0.5Dn：", mpDa},
        {6, "label_5", "Dn ——第一车道的宽度（m）：", mpDn},
        {7, "label_6", "Dc ——中间带(包括中央分隔带和两侧路缘带)宽度(m)：", mpDc},
        {8, "label_8", "l ——中央分隔带开口长度（m）：", mpLength},
    };
    for (const auto& row : rows) {
        auto* caption = new QLabel(tr(row.text), form);
        caption->setObjectName(QLatin1String(row.name));
        caption->setFont(captionFont);
        grid->addWidget(caption, row.row, 0);
        grid->addWidget(row.field, row.row, 1);
    }
    auto* buttonsFrame = new QFrame(form);
    buttonsFrame->setObjectName(QStringLiteral("frame_6"));
    auto* frameRow = new QHBoxLayout(buttonsFrame);
    auto* formula = new QPushButton(tr("显示公式"), buttonsFrame);
    formula->setObjectName(QStringLiteral("btnDisplayFormula"));
    auto* recalc = new QPushButton(tr("重新计算开口长度"), buttonsFrame);
    recalc->setObjectName(QStringLiteral("btnReCalcPassagewayLength"));
    frameRow->addWidget(formula);
    frameRow->addWidget(recalc);
    grid->addWidget(buttonsFrame, 9, 1);
    right->addLayout(grid);
    auto* bottom = new QHBoxLayout;
    const modelform::Buttons buttons = modelform::addConfirmCancel(bottom, form, "btnSave", "btnClose");
    right->addLayout(bottom);
    whole->addLayout(right);

    setWindowTitle(gModelWords.mRoadWork050);
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/reconstruction.svg")));
    setAttribute(Qt::WA_ShowModal, false);
    resize(982, 420);

    connect(buttons.confirm, &QPushButton::clicked, this, &PassagewayParamEditor::save);
    connect(buttons.cancel, &QPushButton::clicked, this, &PassagewayParamEditor::cancel);
    connect(formula, &QPushButton::clicked, this, &PassagewayParamEditor::toggleFormula);
    connect(recalc, &QPushButton::clicked, this, &PassagewayParamEditor::recalculateOpeningLength);
    // textChanged also fires for setText, so filling the form runs the slot as well as typing
    // does.
    for (QLineEdit* e : {mpV, mpPhih, mpIh})
        connect(e, &QLineEdit::textChanged, this, &PassagewayParamEditor::doVPhihIhChanged);
    // Connected after the items were added, because adding the first item already changes the
    // current index.
    connect(mpCase, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &PassagewayParamEditor::displayExample);
}

PassagewayParamEditor::~PassagewayParamEditor() = default;

// Starts with the one-lane drawing each time. mbNew is kept so that the reconstruction editor can
// be refreshed in the same mode after saving.
void PassagewayParamEditor::openWindow(GReconstruction* passage, bool isNew)
{
    mpPassage = passage;
    mbNew = isNew;
    mpExample->load(mExamples.first());
    mExampleIndex = 0;
    fillUi();
    show();
}

// Without a record the fields keep what they show. phih and ih are ratios and are not scaled.
void PassagewayParamEditor::fillUi()
{
    Reconstruction* r = mpPassage ? mpPassage->record() : nullptr;
    if (!r)
        return;
    const double s = NetUnits::scale();
    mpR->setText(shownValue(r->R * s));
    // Setting V, phih and ih can trigger the radius slot, which then replaces the R text written
    // just above with the value worked out from these three.
    mpV->setText(shownValue(r->V * s));
    mpPhih->setText(shownValue(r->phih));
    mpIh->setText(shownValue(r->ih));
    mpDa->setText(shownValue(r->Da * s));
    mpDn->setText(shownValue(r->Dn * s));
    mpDc->setText(shownValue(r->Dc * s));
    mpLength->setText(shownValue(r->length * s));
}

// Waits until all three fields hold text, which also keeps it quiet while an empty form is being
// filled. If the formula gives no radius, R keeps its previous text.
void PassagewayParamEditor::doVPhihIhChanged(const QString&)
{
    if (mpV->text().isEmpty() || mpPhih->text().isEmpty() || mpIh->text().isEmpty())
        return;
    const double s = NetUnits::scale();
    const std::optional<double> radius =
        passageway::designRadius(mpV->text().toDouble() / s, mpPhih->text().toDouble(), mpIh->text().toDouble());
    if (radius)
        mpR->setText(shownValue(*radius * s));
}

// Works from the fields and writes the result to the label alone; the record changes on saving. V
// is not passed on, as it acts through R, and the number of borrowed lanes comes from the record.
void PassagewayParamEditor::recalculateOpeningLength()
{
    Reconstruction* r = mpPassage ? mpPassage->record() : nullptr;
    if (!r)
        return;
    const double s = NetUnits::scale();
    const auto value = [](QLineEdit* edit, double stored, double divisor) {
        // An empty field falls back to the stored value, which is already in scene units and so is
        // not divided. With a scale of 0.5, a lane width typed as 3.5 becomes 7.
        return edit->text().isEmpty() ? stored : edit->text().toDouble() / divisor;
    };
    const double R = value(mpR, r->R, s);
    const double phih = value(mpPhih, r->phih, 1);
    const double ih = value(mpIh, r->ih, 1);
    const double Da = value(mpDa, r->Da, s);
    const double Dn = value(mpDn, r->Dn, s);
    const double Dc = value(mpDc, r->Dc, s);
    const double l = passageway::openingLength(R, phih, ih, Da, Dn, Dc, r->borrowedNum);
    // A length that is zero or negative is shown as 0, which save() then refuses.
    mpLength->setText(l > 0 ? shownValue(l * s) : QStringLiteral("0"));
}

// Both tests read the texts before anything is written, so a refusal leaves the record untouched
// and the window open. Text that is not a number converts to 0 and is refused too.
void PassagewayParamEditor::save()
{
    if (mpLength->text().toDouble() <= 0) {
        GRoadWorkZone::execMessageBox(this, gModelWords.mRoadWork051, QStringLiteral("warning"));
        return;
    }
    if (mpV->text().toDouble() <= 0) {
        GRoadWorkZone::execMessageBox(this, gModelWords.mRoadWork052, QStringLiteral("warning"));
        return;
    }
    fillObject();
    close();
    // Sent after the record is filled, so a receiver reads the new length.
    emit sigFillPassagewayLengthUi();
}

// Writes the fields to the record first, because the speed limits below are derived from the new
// V.
void PassagewayParamEditor::fillObject()
{
    Reconstruction* r = mpPassage ? mpPassage->record() : nullptr;
    if (!r)
        return;
    const double s = NetUnits::scale();
    r->length = r->passagewayLength = mpLength->text().toDouble() / s;
    const struct
    {
        QLineEdit* edit;
        double* field;
        double divisor;
    } fields[] = {{mpR, &r->R, s},   {mpV, &r->V, s},   {mpPhih, &r->phih, 1}, {mpIh, &r->ih, 1},
                  {mpDa, &r->Da, s}, {mpDn, &r->Dn, s}, {mpDc, &r->Dc, s}};
    for (const auto& f : fields)
        if (!f.edit->text().isEmpty())
            *f.field = f.edit->text().toDouble() / f.divisor;
    // While the reconstruction editor exists, the zone it shows is the one updated; otherwise the
    // passage's own source zone is taken.
    GRoadWorkZone* zone = gpReconstructionEditor ? gpReconstructionEditor->shownZone() : mpPassage->sourceZone();
    // Saving also changes the speed limit of the work zone, keeping it equal to that of the
    // passage: V = 72 gives 20 for both.
    if (zone && zone->record())
        zone->record()->limitSpeed = r->V / 3.6;
    r->passagewayLimitedSpeed = r->V / 3.6;
    if (gpReconstructionEditor)
        gpReconstructionEditor->fillUi(mbNew);
}

void PassagewayParamEditor::cancel()
{
    close();
}

// Opens the formula for the lane case now selected. The view's own flag decides, so it also works
// after the user closed that window directly.
void PassagewayParamEditor::toggleFormula()
{
    if (mpFormulaView->isShown())
        mpFormulaView->close();
    else
        mpFormulaView->showFormula(mExampleIndex);
}

// The range test covers the -1 that a combo box reports when nothing is selected.
void PassagewayParamEditor::displayExample(int index)
{
    if (index < 0 || index >= mExamples.size())
        return;
    mpExample->load(mExamples.at(index));
    mExampleIndex = index;
}

// The formula window has no parent and would stay open on its own, so it is closed along with this
// one, whether by saving, cancelling or the title bar.
void PassagewayParamEditor::closeEvent(QCloseEvent* event)
{
    if (mpFormulaView->isShown())
        mpFormulaView->close();
    QMainWindow::closeEvent(event);
}
