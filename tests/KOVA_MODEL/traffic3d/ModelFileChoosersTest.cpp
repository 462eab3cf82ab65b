// The model file choosers of the four single-object and array-object windows, through their
// buttons as the user clicks them: the filter each offers, the start in the models folder, the
// chosen file written relative to the base folder, and a cancel that keeps an earlier choice, as
// does a model file the loader refuses (the box names the file and what is too large).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

#include "Creat3dPoint.h"
#include "CreatFlowerbedEdtor.h"
#include "EditFlowerfed.h"
#include "EditorDialogs3D.h"
#include "EditorFrame3D.h"
#include "FileHelper.h"
#include "FlowerbedTabs.h"
#include "LargeModels3D.h"
#include "edit3dPoint.h"

namespace model_file_choosers_test {

using editors3d_test::EditorDialogs3D;

TEST(ModelFileChoosers, EachWindowOffersItsFilterAndWritesTheChoiceRelativeToTheBaseFolder)
{
    const QString models = FileHelper::models3dDir();
    const QString chosen = models + QStringLiteral("/交通设施/a.glb");
    QDir().mkpath(QFileInfo(chosen).absolutePath());
    QFile::remove(chosen);
    ASSERT_TRUE(QFile::copy(QStringLiteral(KOVA_MODELS3D_DIR "/_系统模型/行人/男性1.glb"), chosen));
    QFile::setPermissions(chosen, QFile::ReadOwner | QFile::WriteOwner);
    // A model whose import would take more than the loader's bound: a million one-line objects.
    const QString tooLarge = models + QStringLiteral("/交通设施/objects.obj");
    ASSERT_TRUE(large_models_3d::writeMillionObjects(tooLarge));
    const QString relative = QFileInfo(models).fileName() + QStringLiteral("/交通设施/a.glb");

    struct Case
    {
        const char* window;
        std::function<std::unique_ptr<QWidget>()> make;
        const char* button; // object name; empty: the array-object tabs' browse button
        const char* field;
        QString filter;
    };
    const QString obj = QStringLiteral("Model Files (*.obj *.fbx)");
    const Case cases[] = {
        {"Creat3dPoint", [] { return std::make_unique<Creat3dPoint>(); }, "pushButton_3", "lineEdit__ModelPath",
         QStringLiteral("Model Files (*.obj *.fbx *.glb *.ifc)")},
        {"edit3dPoint", [] { return std::make_unique<edit3dPoint>(); }, "pushButton", "ModelPath", obj},
        {"CreatFlowerbedEdtor", [] { return std::make_unique<CreatFlowerbedEdtor>(); }, "", "", obj},
        {"EditFlowerfed", [] { return std::make_unique<EditFlowerfed>(); }, "", "", obj},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        const std::unique_ptr<QWidget> window = c.make();
        QPushButton* button = nullptr;
        QLineEdit* field = nullptr;
        if (*c.button) {
            button = window->findChild<QPushButton*>(QLatin1String(c.button));
            field = window->findChild<QLineEdit*>(QLatin1String(c.field));
        } else if (auto* create = dynamic_cast<CreatFlowerbedEdtor*>(window.get())) {
            button = create->form().browse;
            field = create->form().modelPath;
        } else if (auto* edit = dynamic_cast<EditFlowerfed*>(window.get())) {
            button = edit->form().browse;
            field = edit->form().modelPath;
        }
        ASSERT_TRUE(button && field);
        EditorDialogs3D dialogs;
        dialogs.answerPath = chosen;
        button->click();
        ASSERT_EQ(dialogs.fileRequests.size(), 1);
        const KovaDialogRequest& request = dialogs.fileRequests.first();
        EXPECT_EQ(request.kind, KovaDialogRequest::OpenFile);
        EXPECT_EQ(request.title, QStringLiteral("打开文件"));
        EXPECT_EQ(request.filter, c.filter);
        EXPECT_EQ(QDir(request.dir).canonicalPath(), QDir(models).canonicalPath());
        EXPECT_EQ(request.parent, window.get());
        EXPECT_EQ(field->text(), relative);

        // A cancel keeps the earlier choice.
        dialogs.answerPath.clear();
        button->click();
        EXPECT_EQ(dialogs.fileRequests.size(), 2);
        EXPECT_EQ(field->text(), relative);

        // So does a file the loader refuses, and the user hears which file and what is too large.
        EXPECT_TRUE(dialogs.boxes.isEmpty()) << dialogs.boxes.join('\n').toStdString();
        dialogs.answerPath = tooLarge;
        button->click();
        EXPECT_EQ(field->text(), relative);
        ASSERT_EQ(dialogs.boxes.size(), 1);
        EXPECT_TRUE(dialogs.boxes.first().contains(QDir::toNativeSeparators(tooLarge)))
            << dialogs.boxes.first().toStdString();
        EXPECT_TRUE(dialogs.boxes.first().contains(QLatin1String("1000000 objects and groups")))
            << dialogs.boxes.first().toStdString();
    }
}

} // namespace model_file_choosers_test
