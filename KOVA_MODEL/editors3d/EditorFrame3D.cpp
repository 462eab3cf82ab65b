/*
 * Shared building blocks of the 3D editor windows: window setup, small widget factories, file
 * choosers, and conversions between form text, numbers and scene units. The functions keep no
 * state; widgets belong to the parent passed in. Chosen paths go through relativeToBase, unless
 * the caller asks for an absolute one, so that stored paths do not depend on where the base folder
 * lies.
 */
#include "EditorFrame3D.h"

#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "DialogTitle3D.h"
#include "FileHelper.h"
#include "KovaButtonBox.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "ModelFile.h"
#include "NetUnits.h"
#include "VynNet.h"

namespace EditorFrame3D {

// Call it before the window is shown: setWindowFlags hides a visible window, and a changed
// modality takes effect only at the next show. Delete-on-close is switched off, so a closed window
// stays valid for its owner, who has to delete it.
void setUpWindow(QWidget* window, const QString& formName, const QString& title, bool staysOnTop, bool showModal)
{
    window->setObjectName(formName);
    QIcon icon;
    icon.addFile(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif"), QSize(), QIcon::Normal, QIcon::Off);
    window->setWindowIcon(icon);
    window->setWindowTitle(title);
    if (staysOnTop)
        window->setWindowFlags(window->windowFlags() | Qt::WindowStaysOnTopHint);
    window->setAttribute(Qt::WA_ShowModal, showModal);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
}

// The returned layout is already installed on the new central widget, which callers use as parent
// for their contents. The main window owns all the parts set here.
QVBoxLayout* setUpMainWindow(QMainWindow* window, const QString& formName, const QString& title, bool staysOnTop,
                             bool showModal)
{
    setUpWindow(window, formName, title, staysOnTop, showModal);
    auto* central = new QWidget(window);
    central->setObjectName(QStringLiteral("centralWidget"));
    window->setCentralWidget(central);
    auto* menu = new QMenuBar(window);
    menu->setObjectName(QStringLiteral("menuBar"));
    window->setMenuBar(menu);
    auto* tools = new QToolBar(window);
    tools->setObjectName(QStringLiteral("mainToolBar"));
    window->addToolBar(Qt::TopToolBarArea, tools);
    auto* status = new QStatusBar(window);
    status->setObjectName(QStringLiteral("statusBar"));
    window->setStatusBar(status);
    return new QVBoxLayout(central);
}

void addTitle(QVBoxLayout* layout, QWidget* parent, const QString& text)
{
    layout->addWidget(makeDialogTitle3D(parent, text));
}

QString formText(const QString& formName, const char* text)
{
    // The temporary UTF-8 buffer lives until the end of this full expression, long enough for the
    // call. Without a matching translation Qt returns the source text itself.
    return QCoreApplication::translate(formName.toUtf8().constData(), text);
}

QString buttonStyle()
{
    return QStringLiteral("QPushButton{border:0.5px solid #000000;border-radius:5px;background:transparent;"
                          "padding:5px;color:black;}"
                          "QPushButton:hover{background:rgba(60,127,177,0.5);border:0.5px solid #000000;}"
                          "QPushButton:pressed{background:rgba(160,160,160,0.5);}"
                          "QPushButton:disabled{background:#f0f0f0;color:#b0b0b0;border:1px solid #b0b0b0;}");
}

QPushButton* actionButton(QWidget* parent, const QString& objectName, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setStyleSheet(buttonStyle());
    return button;
}

QPushButton* browseButton(QWidget* parent, const QString& objectName)
{
    // Words, and the style's folder picture: the button says what it does on every desktop.
    auto* button = new QPushButton(QCoreApplication::translate("EditorFrame3D", "浏览..."), parent);
    button->setObjectName(objectName);
    button->setIcon(button->style()->standardIcon(QStyle::SP_DialogOpenButton));
    return button;
}

QLabel* label(QWidget* parent, const QString& text, int minimumWidth)
{
    auto* out = new QLabel(text, parent);
    // A width of 0 or less leaves the label at its natural size.
    if (minimumWidth > 0)
        out->setMinimumWidth(minimumWidth);
    return out;
}

QLineEdit* lineEdit(QWidget* parent, const QString& objectName, bool readOnly)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setReadOnly(readOnly);
    return edit;
}

QDoubleSpinBox* doubleSpinBox(QWidget* parent, const QString& objectName, double minimum, double maximum, double step,
                              int decimals, const QString& suffix)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(objectName);
    // Decimals come before the range because the box rounds its limits to the current decimals: a
    // minimum of 0.001 set under the default two decimals would become 0.
    box->setDecimals(decimals);
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    box->setSuffix(suffix);
    return box;
}

// A cell takes one column for each part it has. Two cells with text and widget fill columns 0 to
// 3, while a cell without text puts its widget straight into the next free column.
void addRow(QGridLayout* grid, int row, QWidget* parent, const QList<FormCell>& cells)
{
    int column = 0;
    for (const FormCell& cell : cells) {
        if (!cell.text.isEmpty())
            grid->addWidget(label(parent, cell.text), row, column++);
        if (cell.widget)
            grid->addWidget(cell.widget, row, column++);
    }
}

// middle may be null, which leaves just the two buttons. The row is returned without a parent, so
// the caller must add it to a layout; the stretch pushes the buttons to the right.
QHBoxLayout* confirmCancelRow(QWidget* parent, QPushButton* confirm, QPushButton* cancel, QPushButton* middle)
{
    QDialogButtonBox* box = kovaAcceptRejectBox(parent, confirm, cancel);
    if (middle) {
        box->addButton(middle, QDialogButtonBox::ActionRole); // laid out between the two
        kovaConfirmButton(middle);                            // a removal is an edit of the network
    }
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(box);
    return row;
}

QString modelFilter()
{
    // chooseFile recognises model choices by the leading word "Model"; with another beginning the
    // loader's check would be skipped.
    return QStringLiteral("Model Files (*.obj *.fbx)");
}

QString textureFilter()
{
    return QStringLiteral("Textures (*.png *.jpg *.bmp)");
}

QString baseFolder()
{
    // The models folder lies directly below the effective base folder.
    return QDir::cleanPath(QFileInfo(FileHelper::models3dDir()).absolutePath());
}

// With base folder /data, "/data/Models3D/a.obj" becomes "Models3D/a.obj" and "/other/a.obj"
// becomes "../other/a.obj". Empty text stays empty, which is how chooseFolder reports a cancelled
// dialog.
QString relativeToBase(const QString& path)
{
    if (path.isEmpty())
        return path;
    return QDir(baseFolder()).relativeFilePath(path);
}

// Returns true only when target got a new path; after a cancelled dialog or a refused model its
// text is untouched. startSuffix is appended to the models folder, so "/" starts in that folder
// itself.
bool chooseFile(QWidget* dialog, const QString& startSuffix, const QString& filter, QLineEdit* target, bool absolute)
{
    QDir start(baseFolder());
    start.cd(FileHelper::models3dDir() + startSuffix); // stays on the base folder when missing
    const QString chosen =
        KovaDialogService::instance()->getOpenFileName(dialog, QCoreApplication::translate("EditorFrame3D", "打开文件"),
                                                       start.absolutePath(), filter, nullptr, QFileDialog::Options());
    if (chosen.isEmpty())
        return false;
    // A model file the loader would refuse (past what its import may take, a damaged header) is
    // not taken: the user hears which file and why, and the earlier choice stays.
    if (filter.startsWith(QLatin1String("Model")) && QFileInfo(chosen).isFile()) {
        const QString refused = ModelFile::refusal(chosen);
        if (!refused.isEmpty()) {
            KovaDialogService::instance()->warning(
                dialog, QStringLiteral("提示信息"),
                QStringLiteral("模型文件“%1”无法读入，未选用：%2").arg(QDir::toNativeSeparators(chosen), refused));
            return false;
        }
    }
    target->setText(absolute ? QDir::cleanPath(QFileInfo(chosen).absoluteFilePath()) : relativeToBase(chosen));
    return true;
}

QString chooseFolder(QWidget* dialog)
{
    const QString chosen = KovaDialogService::instance()->getExistingDirectory(
        dialog, QCoreApplication::translate("EditorFrame3D", "选择文件夹"), FileHelper::models3dDir());
    return relativeToBase(chosen);
}

double sceneScale()
{
    return NetUnits::scale();
}

// Never returns zero or a negative factor, since callers divide by it when they store sizes; a
// missing net also counts as 1.
float worldFactor(const VynNet* net)
{
    const float k = net ? net->getKovaPtr() : 1.0f;
    return k > 0 ? k : 1.0f;
}

float readNumber(const QString& text)
{
    return text.trimmed().toFloat(); // 0 when the text is not a number
}

int readId(const QString& text)
{
    // The fixed base 10 reads "010" as 10, not as octal. Text that is no whole number gives 0.
    return text.trimmed().toInt(nullptr, 10);
}

float readSpinBox(const QDoubleSpinBox* box)
{
    // cleanText leaves out the suffix, so "2.50m" is read as "2.50". The result therefore has the
    // precision shown in the box.
    return readNumber(box->cleanText());
}

QString formatNumber(double value)
{
    // Keeps six significant digits: 1234.5678 becomes "1234.57", and 1234567 switches to
    // "1.23457e+06".
    return QString::number(value, 'g', 6);
}

// One above the highest id, so gaps are not reused: 3, 9, 4 gives 10. The empty list is answered
// first because max_element would return the end iterator, which must not be dereferenced.
int proposeId(const QList<int>& ids, int whenEmpty)
{
    if (ids.isEmpty())
        return whenEmpty;
    return *std::max_element(ids.begin(), ids.end()) + 1;
}

} // namespace EditorFrame3D
