/*
 * Builds the GLSL text of the view's two scene programs and fills the light array their fragment
 * stages read. A one-line prefix with a 0 or 1 switch is put before a shared vertex and a shared
 * fragment text, and the preprocessor then keeps the flat or the image half. The vertex stage
 * hands world position, normal, colour, light-space position and texture coordinates to the
 * fragment stage, which works out shadow, light and fog from them. Both stages of a program should
 * be asked for with the same flag. Uniforms belong to one program object, so the lights have to be
 * sent to each program separately.
 */
#include "SceneShader3D.h"

#include <QOpenGLShaderProgram>

namespace {

// Attribute 2 (the colour) is an array for road meshes and a constant for model meshes, whose
// material colour it then carries; attribute 5 holds the texture coordinates of meshes with images.
const char* const kSceneVertexShader = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColour;
layout(location = 3) in ivec4 aBoneIds;
layout(location = 4) in vec4 aWeights;
layout(location = 5) in vec2 aTexCoords;
uniform mat4 projection;
uniform mat4 view;
uniform mat4 model;
uniform mat3 normalMatrix; // of model, computed once a draw rather than once a vertex
uniform int skinned;       // 1: a posed person, its vertices moved by their bones
uniform mat4 gBones[100];
uniform mat4 lightSpaceMatrix;
out vec3 vColour;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vLightSpace;
out vec2 vTexCoords;
void main()
{
    mat4 pose = mat4(1.0);
#if !IMAGES
    // Posed people have no images: the program for images goes without the bones' loop, which a
    // software rasteriser would run for every vertex.
    if (skinned != 0) {
        pose = mat4(0.0);
        float total = 0.0;
        for (int i = 0; i < 4; ++i) {
            if (aWeights[i] > 0.0 && aBoneIds[i] >= 0 && aBoneIds[i] < 100) {
                pose += gBones[aBoneIds[i]] * aWeights[i];
                total += aWeights[i];
            }
        }
        if (total <= 0.0)
            pose = mat4(1.0);
    }
#endif
    vec4 world = model * pose * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = normalMatrix * mat3(pose) * aNormal;
    vColour = aColour;
    vLightSpace = lightSpaceMatrix * world;
    vTexCoords = aTexCoords;
    gl_Position = projection * view * world;
}
)";

// IMAGES (defined 0 or 1 before this text) chooses the program: 1 for meshes with images, 0 for
// flat-coloured ones. Two programs, because a fragment shader runs both sides of a branch on a
// software rasteriser: the textured formulas would cost every flat fragment.
const char* const kSceneFragmentShader = R"(
in vec3 vColour;
in vec3 vNormal;
in vec3 vWorld;
in vec4 vLightSpace;
in vec2 vTexCoords;
struct Light {
    vec3 position;
    vec3 ambient;
    vec3 diffuse;
    vec3 specular;
    float constantAttenuation;
    float linearAttenuation;
    float quadraticAttenuation;
};
struct Material {
    float opacity;
    sampler2D texture_diffuse1;
    sampler2D texture_reflection1;
};
uniform int type;               // the object class of the draw
uniform bool orPresencetexture; // the mesh shows images: its class's textured formula
uniform Light lights[10];
uniform int Lightsize;
uniform Material material;
uniform samplerCube skybox;     // the background style's sky, for reflections
uniform bool skyLoaded;         // false: the style's plain colour stands for the sky
uniform vec3 skyPlain;
uniform vec3 LineColor;         // pedestrian areas: the tint added to their image
uniform vec3 viewPos;
uniform int bfogfalg;
uniform vec3 fogColor;
uniform float fogStart;
uniform float fogEnd;
uniform float brightness;
uniform int shadows;        // 1: depthMap holds this frame's shadow map
uniform sampler2DShadow depthMap; // a tap compares the reference with 2 x 2 texels, filtered
uniform float shadowBias;   // depth units
uniform int textured;       // 1: the colour is textureGround's (the base map)
uniform sampler2D textureGround;
out vec4 FragColor;
// The share (0 to 1) of the 4 x 4 texels of the shadow map around the fragment's place (from 2
// before to 1 after it) that lie nearer to the sun than it; nothing outside the map or beyond its
// depth is in shadow. Four filtered taps on the corners between texel pairs weigh each texel of
// their 2 x 2 by a quarter: the count of 16 single samples, in a quarter of the fetches.
float shadowShare()
{
    if (shadows == 0)
        return 0.0;
    vec3 q = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
    if (q.z > 1.0 || q.x < 0.0 || q.x > 1.0)
        return 0.0;
    vec2 size = vec2(textureSize(depthMap, 0));
    vec2 cell = floor(q.xy * size);
    float lit = 0.0;
    for (int x = -1; x <= 1; x += 2)
        for (int y = -1; y <= 1; y += 2)
            lit += texture(depthMap, vec3((cell + vec2(x, y)) / size, q.z - shadowBias));
    return 1.0 - lit / 4.0;
}
vec3 fogged(vec3 colour)
{
    if (bfogfalg == 0)
        return colour;
    float d = length(viewPos - vWorld);
    // Clamped: what lies beyond the fog's end is hidden in the fog, never drawn in colours past
    // the fog's own, and what lies nearer than its start shows its own colour.
    float f = clamp((fogEnd - d) / max(fogEnd - fogStart, 0.0001), 0.0, 1.0);
    return mix(fogColor, colour, f);
}
#if IMAGES
// The sky seen in the surface as in a mirror.
vec3 sky(vec3 n)
{
    if (!skyLoaded)
        return skyPlain;
    return texture(skybox, reflect(normalize(vWorld - viewPos), n)).rgb;
}
// The base map: lit by the first light as a direction, with a trace of the sky.
vec3 groundColour(vec3 n, float s)
{
    float d = max(dot(n, normalize(lights[0].position)), 0.0);
    // The lights added beyond the sun brighten the ground by half their diffuse strength.
    for (int i = 1; i < Lightsize && i < 10; ++i)
        d += 0.5 * max(dot(n, normalize(lights[i].position - vWorld)), 0.0) * length(lights[i].diffuse) / 1.7320508;
    vec3 diffuse = d * texture(textureGround, vTexCoords).rgb * lights[0].diffuse * 2.0;
    vec3 reflection = vec3(0.968) * sky(n) * 0.4;
    return fogged((1.0 - 0.6 * s) * diffuse + (1.0 - 0.6 * s) * reflection * 0.2) * 1.25;
}
// A mesh with images, by its class: ambient and diffuse light of the diffuse image, specular
// highlights, and the sky in the reflection image.
vec3 texturedColour(vec3 n, float s, vec4 td)
{
    vec3 tr = texture(material.texture_reflection1, vTexCoords).rgb;
    vec3 v = normalize(viewPos - vWorld);
    vec3 at = vec3(0.0), dt = vec3(0.0), sp32 = vec3(0.0), white128 = vec3(0.0), half64 = vec3(0.0);
    for (int i = 0; i < Lightsize && i < 10; ++i) {
        vec3 l = normalize(lights[i].position - vWorld);
        float d = max(dot(n, l), 0.0);
        // The highlights' powers by squaring: a software rasteriser's pow is far dearer.
        float r = max(dot(v, reflect(-l, n)), 0.0);
        float r2 = r * r, r4 = r2 * r2, r8 = r4 * r4, r16 = r8 * r8, r32 = r16 * r16, r64 = r32 * r32;
        float h = max(dot(n, normalize(l + v)), 0.0);
        float h2 = h * h, h4 = h2 * h2, h8 = h4 * h4, h16 = h8 * h8, h32 = h16 * h16;
        at += td.rgb * lights[i].ambient;
        dt += d * td.rgb * lights[i].diffuse;
        sp32 += 0.5 * r32 * lights[i].specular;
        white128 += vec3(0.5 * r64 * r64);
        half64 += 0.8 * h32 * h32 * lights[i].specular;
    }
    vec3 mirror = tr * sky(n);
    if (type == 15)
        return td.rgb;
    if (type == 1)
        return fogged(at + (1.0 - 0.8 * s) * (dt * 0.9 + white128 + mirror * 0.3));
    if (type == 10)
        return fogged((at + (1.0 - s) * (dt + half64 + mirror * 0.1)) * 1.2);
    if (type == 12)
        return fogged((at + (1.0 - 0.8 * s) * (dt + sp32 + mirror * 0.1)) * 1.3);
    if (type == 14)
        return fogged(at + (1.0 - 0.8 * s) * (dt + sp32 + mirror * 0.6));
    if (type == 18)
        return fogged(at + (1.0 - 0.8 * s) * (sp32 + mirror * 0.6)) + LineColor;
    if (type == 22)
        return fogged((at + (1.0 - 0.8 * s) * (dt * 1.8 + sp32 + mirror * 0.1)) * 1.3) * 1.5;
    // Classes without a textured formula show the image as the flat path shows a colour.
    return fogged(td.rgb * (0.6 + 0.4 * max(n.y, 0.0) * (1.0 - s)));
}
void main()
{
    vec3 n = normalize(vNormal);
    if (textured != 0) {
        FragColor = vec4(groundColour(n, shadowShare()) * brightness, 1.0);
        return;
    }
    vec4 td = texture(material.texture_diffuse1, vTexCoords);
    if (!orPresencetexture || td.a < 0.1)
        discard;
    FragColor = vec4(texturedColour(n, shadowShare(), td) * brightness, 1.0);
}
#else
void main()
{
    // Bus stations and the guard walls of elevated links show their colours as they are.
    if (type == 3) {
        FragColor = vec4(1.0, 1.0, 0.0, 1.0);
        return;
    }
    if (type == 5) {
        FragColor = vec4(0.647, 0.686, 0.721, 1.0);
        return;
    }
    // Light from straight above: faces looking up show their colour unchanged, or at 60 % in
    // a shadow.
    vec3 n = normalize(vNormal);
    float up = max(dot(n, vec3(0.0, 1.0, 0.0)), 0.0);
    float light = 0.6 + 0.4 * up * (up > 0.0 ? 1.0 - shadowShare() : 1.0);
    // The lights added beyond the first (the sun above) brighten what faces them by half their
    // diffuse strength.
    for (int i = 1; i < Lightsize && i < 10; ++i)
        light += 0.5 * max(dot(n, normalize(lights[i].position - vWorld)), 0.0) * length(lights[i].diffuse) / 1.7320508;
    FragColor = vec4(fogged(vColour * light * brightness), 1.0);
}
#endif
)";

} // namespace

namespace SceneShader3D {

// With images the preprocessor removes the bone loop, pose stays the identity, and setting skinned
// or gBones on that program has no effect. Without images a vertex is moved by the sum of its
// weighted bone matrices. That sum is not divided by the total, so a vertex's weights need to add
// up to 1; a vertex with no usable weight keeps its unposed place.
QByteArray vertexSource(bool images)
{
    // GLSL wants the version directive before everything else, and the newline that opens the raw
    // string is what ends the define. Without that newline the first layout line would become part
    // of the macro. The switch is written as 0 rather than left out, because GLSL does not treat
    // an undefined name in an if directive as 0.
    return QByteArray("#version 330 core\n#define IMAGES ") + (images ? "1" : "0") + kSceneVertexShader;
}

// The flat half scales vColour: a face looking up gets 0.6 + 0.4 = 1.0 unshadowed, 0.8 at a shadow
// share of one half and 0.6 in full shadow. The image half tests textured first, so the base map
// never reaches the discard that drops fragments with alpha below 0.1. Both halves share the fog:
// with a start of 100 and an end of 300, a fragment 250 away keeps (300 - 250) / 200 = 0.25 of its
// own colour.
QByteArray fragmentSource(bool images)
{
    // The left operand must be a QByteArray so that + joins text instead of adding to a pointer,
    // and the parentheses are needed because + binds tighter than the conditional.
    return QByteArray("#version 330 core\n#define IMAGES ") + (images ? "1" : "0") + kSceneFragmentShader;
}

// List order matters: the flat formula skips entry 0 and assumes light from straight above in its
// place, while the base map takes entry 0 as a direction. After an empty list the program keeps
// the lights and the count it had before.
void transferLights(QOpenGLShaderProgram& program, const QList<Lighting>& lights)
{
    // The bound matches the shader's lights[10] and the literal 10 in its loops, so raising
    // kMaxLights means changing the GLSL too. Of 12 lights, entries 0 to 9 are sent and the last
    // two are dropped.
    for (int i = 0; i < lights.size() && i < kMaxLights; ++i) {
        // OpenGL sets struct members one by one under their full names, such as
        // lights[3].position. Names a linked program does not use are ignored, so the same calls
        // serve both programs.
        const QString name = QStringLiteral("lights[%1].").arg(i);
        // The temporary byte array lives until the end of the statement, so its pointer is valid
        // only inside this call. For the base map the default (0, 30, -10) normalises to about (0,
        // 0.95, -0.32).
        program.setUniformValue((name + QLatin1String("position")).toLatin1().constData(), lights.at(i).position);
        // The textured formulas add this up over the lights without dimming it in shadow: two
        // lights of 0.5 already show the image at full strength.
        program.setUniformValue((name + QLatin1String("ambient")).toLatin1().constData(), lights.at(i).ambient);
        // Dividing the length by the square root of 3 turns a grey (0.6, 0.6, 0.6) back into 0.6,
        // so an added light faced head-on contributes 0.3 to a flat surface. Shadow does not
        // reduce that share there, but it does on the base map.
        program.setUniformValue((name + QLatin1String("diffuse")).toLatin1().constData(), lights.at(i).diffuse);
        // Road surface images take a fixed white highlight instead, so this colour does not change
        // them.
        program.setUniformValue((name + QLatin1String("specular")).toLatin1().constData(), lights.at(i).specular);
        program.setUniformValue((name + QLatin1String("constantAttenuation")).toLatin1().constData(),
                                lights.at(i).constantAttenuation);
        program.setUniformValue((name + QLatin1String("linearAttenuation")).toLatin1().constData(),
                                lights.at(i).linearAttenuation);
        program.setUniformValue((name + QLatin1String("quadraticAttenuation")).toLatin1().constData(),
                                lights.at(i).quadraticAttenuation);
        // Rewritten on each pass, so it ends as the number of lights sent. Entries left from a
        // longer earlier list stay in the program, but the shader loops stop before them. The
        // value must stay an int, since OpenGL rejects a float for an int uniform.
        program.setUniformValue("Lightsize", i + 1);
    }
}

} // namespace SceneShader3D
