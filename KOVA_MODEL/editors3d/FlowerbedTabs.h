// The three tabs shared by the creation and the edit window of 3D array objects: "模型" (a row of
// models), and inside "标线" the tabs "实线" and "虚线" (solid and dashed markings). It builds the
// widgets into the window's central widget, keeps the five values that every tab shows in step
// (at the end of an edit of any copy), and chooses, reads and writes the colour of both marking
// tabs. Owned by its window (the widgets are the window's children); GUI thread only. Lengths,
// widths, spacings and elevations in the fields are metres.
#pragma once
#include <QColor>
#include <QList>
#include <QString>

class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class QWidget;
class gflowerbed;

class FlowerbedTabs
{
public:
    // One tab's fields; the model fields exist on "模型" only, the colour on the two marking tabs,
    // the painted length on "虚线" only, the delete button in the edit window only.
    struct Tab
    {
        QLineEdit* id = nullptr;
        QDoubleSpinBox* length = nullptr;
        QDoubleSpinBox* width = nullptr;
        QDoubleSpinBox* spacing = nullptr;
        QDoubleSpinBox* startZ = nullptr;
        QDoubleSpinBox* endZ = nullptr;
        QLineEdit* startX = nullptr;
        QLineEdit* startY = nullptr;
        QLineEdit* endX = nullptr;
        QLineEdit* endY = nullptr;
        QLineEdit* colour = nullptr;
        QPushButton* chooseColour = nullptr;
        QDoubleSpinBox* dashLength = nullptr;
        QPushButton* confirm = nullptr;
        QPushButton* remove = nullptr;
        QPushButton* cancel = nullptr;
    };
    enum class Kind { Create, Edit };

    // Builds the header, the tabs and their fields into the central widget's layout; the texts are
    // translated in the form's context.
    FlowerbedTabs(QVBoxLayout* layout, QWidget* central, Kind kind, const QString& formName);

    // The kinds the three tabs stand for, as the item classifies "*.obj", "" and "*.jpg".
    int kindOf(const Tab& tab) const;

    // Sets the value of the shared box that finished editing into its two copies on the other tabs.
    void syncSharedField(QDoubleSpinBox* finished);
    // Both colour fields show the colour (its style and the text "Selected Color: #rrggbb").
    void showColour(const QColor& colour);
    // Asks for a colour (initial white, title "选择颜色", not the native dialog) through the dialog
    // service and shows it; a cancelled choice changes nothing.
    void chooseColour(QWidget* parent);
    // The colour a field's text names: split at ":", exactly two parts, the trimmed second a valid
    // colour name; an invalid colour otherwise.
    static QColor colourOf(const QString& text);
    // Writes the colour of the field into the object's colour when the field names a valid one.
    static void applyColour(const QString& text, gflowerbed* bed);

    // 6 significant digits of a coordinate, for the read-only point fields.
    static QString coordinateText(double value);
    // All tabs' start and end fields show the points (metres).
    void showPoints(double startX, double startY, double endX, double endY);

    // The value a spin box shows (its text, rounded to its decimals).
    static double shown(const QDoubleSpinBox* box);

    QTabWidget* tabWidget = nullptr;
    QTabWidget* tabWidget_2 = nullptr;
    Tab model, solid, dashed;
    QDoubleSpinBox* modelLength = nullptr; // "个体模型长度"
    QDoubleSpinBox* modelHight = nullptr;  // the field labelled "宽度"
    QDoubleSpinBox* modelWidth = nullptr;  // the field labelled "高度"
    QDoubleSpinBox* angleX = nullptr;
    QDoubleSpinBox* angleY = nullptr;
    QDoubleSpinBox* angleZ = nullptr;
    QLineEdit* modelPath = nullptr;
    QPushButton* browse = nullptr;

    // The fifteen boxes of the shared values, by value: length, width, spacing, start and end
    // elevation, each with its three copies (model, solid, dashed).
    QList<QList<QDoubleSpinBox*>> sharedRows() const;
    QList<Tab*> tabs() { return {&model, &solid, &dashed}; }

private:
    QString mTitle; // of the colour dialog
};
