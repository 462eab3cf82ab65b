// The 3D view's object classes and the images of model meshes: which formula of the main
// program a draw takes, and the textures a model file's materials name.
#include <QImage>
#include <QOpenGLFunctions_4_5_Core>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <spdlog/spdlog.h>

#include "MyopenglWidget.h"

QOpenGLTexture* MyopenglWidget::modelTexture(GpuModel& model, QHash<QString, QOpenGLTexture*>& loaded,
                                             const QString& file)
{
    if (file.isEmpty())
        return nullptr;
    const auto found = loaded.constFind(file);
    if (found != loaded.constEnd())
        return found.value();
    QOpenGLTexture* texture = RoadTextures3D::makeTexture(QImage(file).mirrored());
    if (texture)
        model.textures << texture;
    else
        spdlog::info("3D view: model texture {} gives no image; the mesh keeps its colour", file.toStdString());
    loaded.insert(file, texture);
    return texture;
}

void MyopenglWidget::setObjectClass(int objectClass)
{
    // The draws with images take it into the image program; the flat program reads it for the
    // classes it shows unlit (bus stations, guard walls), set without binding the program.
    mObjectClass = objectClass;
    if (gl && mpProgram && mpProgram->isLinked())
        gl->glProgramUniform1i(mpProgram->programId(), mpProgram->uniformLocation("type"), objectClass);
}

void MyopenglWidget::drawMeshImages(const GpuMesh& mesh, const QMatrix4x4& matrix)
{
    if (!mpImageProgram)
        return; // its plain mesh would show a texture material's empty colour
    mpImageProgram->bind();
    mpImageProgram->setUniformValue("type", mObjectClass);
    mpImageProgram->setUniformValue("model", matrix);
    mpImageProgram->setUniformValue("normalMatrix", matrix.normalMatrix());
    mpImageProgram->setUniformValue("material.opacity", 1.0f);
    mesh.diffuse->bind(SceneShader3D::kDiffuseUnit);
    (mesh.reflection ? mesh.reflection : mesh.diffuse)->bind(SceneShader3D::kReflectionUnit);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindVertexArray(mesh.vao);
    gl->glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
    mpProgram->bind();
}

void MyopenglWidget::drawWithImageProgram(const std::function<void(QOpenGLShaderProgram&)>& draw)
{
    if (!mpImageProgram)
        return;
    mpImageProgram->bind();
    // Road, area and surface images lie in world units.
    mpImageProgram->setUniformValue("model", QMatrix4x4());
    mpImageProgram->setUniformValue("normalMatrix", QMatrix4x4().normalMatrix());
    draw(*mpImageProgram);
    mpProgram->bind();
}
