/*
 * Draws an image background behind the scene from three cube-map textures. create compiles the
 * program, fills one texture per set from the paths of faceFiles and builds the cube's vertices;
 * draw and bindCubeMap later turn a background style into a set through setOf. Both look the set
 * up by its index in mTextures, so textures are appended in set order. The count of images read
 * per set decides whether it is shown at all.
 */
#include "SkyBox3D.h"

#include <QImage>
#include <QOpenGLFunctions_4_5_Core>
#include <QOpenGLShaderProgram>
#include <array>
#include <spdlog/spdlog.h>
#include <vector>

namespace {

// GLSL 3.30: the cube around the eye, put on the far plane (z = w).
const char* const kSkyVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 projection;
uniform mat4 view;
out vec3 vDirection;
void main()
{
    vDirection = aPos;
    vec4 p = projection * view * vec4(aPos, 1.0);
    gl_Position = p.xyww;
}
)";

// With fogStart 0 and fogEnd 10, f is (10 - 2) / 10 = 0.8: four fifths sky and one fifth fog
// colour. The max keeps equal start and end from dividing by zero.
const char* const kSkyFragmentShader = R"(#version 330 core
in vec3 vDirection;
uniform samplerCube skybox;
uniform int bfogfalg;
uniform vec3 fogColor;
uniform float fogStart;
uniform float fogEnd;
out vec4 FragColor;
void main()
{
    vec3 sky = texture(skybox, vDirection).rgb;
    if (bfogfalg != 0) {
        // The sky is fogged as a surface 2 units away.
        float f = clamp((fogEnd - 2.0) / max(fogEnd - fogStart, 0.0001), 0.0, 1.0);
        sky = mix(fogColor, sky, f);
    }
    FragColor = vec4(sky, 1.0);
}
)";

} // namespace

SkyBox3D::~SkyBox3D()
{
    release();
}

QStringList SkyBox3D::faceFiles(int set, const QString& modelsFolder)
{
    // The order within a row matters: create uploads the k-th file to the k-th cube face counted
    // from +X, so "left" lands on +X and "right" on -X.
    static const char* const names[3][6] = {
        {"left.png", "right.png", "top.png", "down.png", "front.png", "back.png"},
        {"left1.png", "right1.png", "top1.png", "down1.png", "front1.png", "back1.png"},
        {"SkyNightLeft.png", "SkyNightRight.png", "SkyNightUp.png", "SkyNightDown.png", "SkyNightFront.png",
         "SkyNightBack.png"}};
    QStringList files;
    if (set < 0 || set > 2)
        return files;
    // The cloudy and the night sky are built into the program; the sunny one is the models folder's.
    const QString folder =
        set == 1 ? modelsFolder + QStringLiteral("/材质纹理/其他贴图/") : QStringLiteral(":/KOVA_API_EXAMPLE/tupian/");
    for (const char* name : names[set])
        files << folder + QLatin1String(name);
    return files;
}

// Styles and sets number their first two skies the other way round. Any other style, negative ones
// included, gives 2, so the result is a valid index into the three sets.
int SkyBox3D::setOf(int backgroundStyle)
{
    return backgroundStyle == 0 ? 1 : backgroundStyle == 1 ? 0 : 2;
}

bool SkyBox3D::create(QOpenGLFunctions_4_5_Core* functions, const QString& modelsFolder)
{
    // Frees what an earlier create made while gl still points to the functions it was made with.
    release();
    gl = functions;
    auto* program = new QOpenGLShaderProgram;
    if (!program->addShaderFromSourceCode(QOpenGLShader::Vertex, kSkyVertexShader) ||
        !program->addShaderFromSourceCode(QOpenGLShader::Fragment, kSkyFragmentShader) || !program->link()) {
        spdlog::warn("3D view: sky-box program refused: {}", program->log().toStdString());
        // mpProgram stays null after a refusal, which makes draw return at once and bindCubeMap
        // report false.
        delete program;
        return false;
    }
    mpProgram = program;
    mLoadedFaces = 0;
    mSetFaces = {0, 0, 0};
    for (int set = 0; set < 3; ++set) {
        QList<QImage> faces;
        QSize size;
        for (const QString& file : faceFiles(set, modelsFolder)) {
            QImage image(file);
            if (!image.isNull()) {
                ++mLoadedFaces;
                ++mSetFaces[set];
                // The first readable image sets the size for the whole set, because a cube map
                // needs six faces of equal size. If the first file is missing and the second is
                // 512 x 512, all six become 512 x 512.
                if (size.isEmpty())
                    size = image.size();
            }
            faces << image;
        }
        // A set without images still gets a texture, of 1 x 1 black faces, so that the later sets
        // keep their index in mTextures.
        if (size.isEmpty())
            size = QSize(1, 1);
        unsigned texture = 0;
        gl->glGenTextures(1, &texture);
        gl->glBindTexture(GL_TEXTURE_CUBE_MAP, texture);
        gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4); // a QImage's rows are 4-byte aligned
        for (int k = 0; k < 6; ++k) {
            // A missing or unreadable image leaves its face black; faces of another size are fitted.
            QImage face = faces.at(k).isNull() ? QImage(size, QImage::Format_RGB888) : faces.at(k);
            if (faces.at(k).isNull())
                face.fill(Qt::black);
            // Three bytes a pixel match the GL_RGB upload below. scaled stretches without keeping
            // the aspect ratio, so each face gets exactly the set's size.
            face = face.convertToFormat(QImage::Format_RGB888).scaled(size);
            gl->glTexImage2D(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + k), 0, GL_RGB8, size.width(), size.height(), 0,
                             GL_RGB, GL_UNSIGNED_BYTE, face.constBits());
        }
        // Only level 0 is uploaded; the default minifying filter expects mipmaps and would leave
        // the texture incomplete.
        gl->glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl->glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Clamping keeps the filter from mixing in the opposite edge of a face, which would show
        // as seams.
        gl->glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
        gl->glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
        mTextures << texture;
    }
    if (mLoadedFaces < 18)
        spdlog::warn("3D view: {} of the 18 sky-box images were read (the sunny ones from {})", mLoadedFaces,
                     modelsFolder.toStdString());
    // 36 vertices: two triangles on each face of the cube around the eye.
    std::vector<float> cube;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            // Places a corner on the face across the given axis. For axis 1, side 1, u -1 and v 1,
            // p[1] is 1, p[2] is -1 and p[0] is 1, so the corner is (1, 1, -1).
            const auto corner = [axis, side](float u, float v) {
                float p[3];
                p[axis] = side;
                p[(axis + 1) % 3] = u;
                p[(axis + 2) % 3] = v;
                return std::array<float, 3>{p[0], p[1], p[2]};
            };
            // Opposite faces get the same u, v order and so wind in opposite senses as seen from
            // the eye; with face culling on, part of the cube would vanish.
            for (const auto& uv : {std::make_pair(-1.f, -1.f), std::make_pair(1.f, -1.f), std::make_pair(1.f, 1.f),
                                   std::make_pair(1.f, 1.f), std::make_pair(-1.f, 1.f), std::make_pair(-1.f, -1.f)})
                for (float c : corner(uv.first, uv.second))
                    cube.push_back(c);
        }
    gl->glGenVertexArrays(1, &mVao);
    gl->glBindVertexArray(mVao);
    gl->glGenBuffers(1, &mVbo);
    gl->glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    // 6 faces of 6 vertices with 3 floats each make 108 floats.
    gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(cube.size() * sizeof(float)), cube.data(), GL_STATIC_DRAW);
    gl->glEnableVertexAttribArray(0);
    gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    gl->glBindVertexArray(0);
    return true;
}

// May be called repeatedly and before any create: gl is null then, and names are zeroed once
// deleted. The face counts stay, so draw and bindCubeMap test mpProgram as well.
void SkyBox3D::release()
{
    if (gl && !mTextures.isEmpty())
        gl->glDeleteTextures(GLsizei(mTextures.size()), mTextures.constData());
    mTextures.clear();
    if (gl && mVao)
        gl->glDeleteVertexArrays(1, &mVao);
    if (gl && mVbo)
        gl->glDeleteBuffers(1, &mVbo);
    mVao = mVbo = 0;
    delete mpProgram;
    mpProgram = nullptr;
}

// Needs an earlier create call, even a failed one, because gl is used whatever the result.
bool SkyBox3D::bindCubeMap(int backgroundStyle, int unit)
{
    const int set = setOf(backgroundStyle);
    const bool shown = mpProgram && set < mTextures.size() && mSetFaces.at(size_t(set)) > 0;
    gl->glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    // Binding 0 when nothing is shown removes a map left on the unit by an earlier style.
    gl->glBindTexture(GL_TEXTURE_CUBE_MAP, shown ? mTextures.at(set) : 0);
    gl->glActiveTexture(GL_TEXTURE0);
    return shown;
}

void SkyBox3D::draw(const QMatrix4x4& projection, const QMatrix4x4& view, int backgroundStyle, const Fog& fog)
{
    if (!mpProgram || !mVao || mSetFaces.at(size_t(setOf(backgroundStyle))) == 0)
        return; // a sky without any image of its own: the frame keeps its clear colour
    QMatrix4x4 turn = view;
    // Without this the cube, which reaches only 1 unit from its centre, would stay at the world's
    // origin while the camera moves away.
    turn.setColumn(3, QVector4D(0, 0, 0, 1));
    GLint depthFunction = GL_LESS;
    gl->glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
    // The sky's depth is exactly 1, the usual cleared value, so GL_LESS would reject it
    // everywhere. The caller's function is saved above and restored at the end.
    gl->glDepthFunc(GL_LEQUAL);
    mpProgram->bind();
    mpProgram->setUniformValue("projection", projection);
    mpProgram->setUniformValue("view", turn);
    mpProgram->setUniformValue("skybox", 0);
    mpProgram->setUniformValue("bfogfalg", fog.on ? 1 : 0);
    // The shader reads these three only with fog on, so older values left in them do no harm.
    if (fog.on) {
        mpProgram->setUniformValue("fogColor", fog.colour);
        mpProgram->setUniformValue("fogStart", fog.start);
        mpProgram->setUniformValue("fogEnd", fog.end);
    }
    // Unit 0 has to match the value given to the "skybox" sampler above.
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_CUBE_MAP, mTextures.at(setOf(backgroundStyle)));
    gl->glBindVertexArray(mVao);
    gl->glDrawArrays(GL_TRIANGLES, 0, 36);
    gl->glBindVertexArray(0);
    gl->glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    gl->glDepthFunc(GLenum(depthFunction));
    mpProgram->release();
}
