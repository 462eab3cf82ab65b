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
    const QImage image(file);
    QOpenGLTexture* texture = nullptr;
    if (image.isNull()) {
        spdlog::info("3D view: model texture {} gives no image; the mesh keeps its colour", file.toStdString());
    } else {
        texture = new QOpenGLTexture(image.mirrored()); // with mip-maps
        texture->setMinificationFilter(QOpenGLTexture::LinearMipMapLinear);
        texture->setMagnificationFilter(QOpenGLTexture::Linear);
        texture->setWrapMode(QOpenGLTexture::Repeat);
        model.textures << texture;
    }
    loaded.insert(file, texture);
    return texture;
}

void MyopenglWidget::setObjectClass(int objectClass)
{
    if (mShadowPass || !mpProgram || objectClass == mObjectClass)
        return;
    mpProgram->setUniformValue(mTypeLocation, objectClass);
    mObjectClass = objectClass;
}

void MyopenglWidget::bindMeshImages(const GpuMesh& mesh)
{
    if (mShadowPass || !mpProgram)
        return;
    const int textured = mesh.diffuse ? 1 : 0;
    if (textured) {
        mesh.diffuse->bind(SceneShader3D::kDiffuseUnit);
        (mesh.reflection ? mesh.reflection : mesh.diffuse)->bind(SceneShader3D::kReflectionUnit);
        gl->glActiveTexture(GL_TEXTURE0);
    }
    if (textured != mMeshTextured) {
        mpProgram->setUniformValue(mPresenceLocation, textured != 0);
        mMeshTextured = textured;
    }
}
