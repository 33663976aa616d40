#pragma once

#include "FFGL.h"
#include "exchange/SliceRecord.h"
#include "ffglex/FFGLScopedBindings.h"
#include "ffglex/FFGLScreenQuad.h"
#include "ffglex/FFGLShader.h"

#include <GL/glew.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vantor
{
/** Turns slices into one indexed triangle mesh (position and content coordinate per vertex),
    uploads it and draws it with one opacity per vertex.

    Effect builds draw the input through the mesh straight into the host's framebuffer; mixer
    builds draw the mesh as an opacity mask into a framebuffer of their own and then blend the two
    inputs through that mask. GL objects live between init (from InitGL) and release (from
    DeInitGL). The caller binds vertexArray, vertexBuffer and indexBuffer around upload and the
    draws, and sets the blending.

    Scaling classes of slice content: 3 (and anything but 1 and 2) the input under the slice;
    1 the slice's rect turned upright and fitted into the input keeping proportions, centred;
    2 the rect turned upright and mapped onto the whole input. A rect with an empty bounding box
    cannot be fitted: under classes 1 and 2 its content is the input under it, as class 3. */
class VantorRenderer
{
public:
    enum class Form
    {
        effect,
        mixer
    };

    /** Binds the renderer's vertex array and its vertex and index buffers for uploads and draws,
        and unbinds them (the host's default state) when it goes. */
    class MeshBinding
    {
    public:
        explicit MeshBinding (const VantorRenderer& renderer)
            : vertexArray (renderer.vertexArray), vertexBuffer (renderer.vertexBuffer), indexBuffer (renderer.indexBuffer)
        {
        }

    private:
        ffglex::ScopedVAOBinding vertexArray;
        ffglex::ScopedVBOBinding vertexBuffer;
        ffglex::ScopedIBOBinding indexBuffer;
    };

    VantorRenderer() = default;
    virtual ~VantorRenderer() = default;

    /** Generates the vertex array and buffers and compiles the slice program of the form; the
        mixer form also compiles the blend program and makes the screen quad. False on failure. */
    bool init (Form form);
    /** For plugins with their own shaders and vertex layout: generates the vertex array and
        buffers and compiles these shaders as the slice program. False on failure. */
    bool init (const char* vertexShader, const char* fragmentShader);
    /** For plugins that draw the mesh through a program they own: generates the vertex array and
        buffers only. False on failure. */
    bool initMesh();

    /** A plugin build's InitGL: init of the form and, for the mixer, the mask of the viewport's
        size. False on any failure (the caller then releases). */
    bool initBuild (Form form, const FFGLViewportStruct& viewport);
    /** A plugin build's Resize: the mixer's mask follows the viewport; the effect has nothing to
        follow. False when the mask cannot be made. */
    bool resizeBuild (Form form, const FFGLViewportStruct& viewport);

    /** A plugin's InitGL: `makeObjects` makes the renderer's objects for the viewport, which is
        then kept as the plugin's current one. Without a viewport, or when making fails, whatever
        was made is released and the call fails, so a refused instance holds no GL objects. */
    FFResult setUpGL (const FFGLViewportStruct* viewport, FFGLViewportStruct& currentViewport,
                      const std::function<bool (const FFGLViewportStruct&)>& makeObjects);
    /** A plugin's Resize: keeps the new viewport and runs `rebuild` with the mesh bound, so the
        mesh is rebuilt for the host's new size. Fails without a viewport. */
    FFResult followViewport (const FFGLViewportStruct* viewport, FFGLViewportStruct& currentViewport,
                             const std::function<void()>& rebuild);

    /** Mixer builds: creates the mask framebuffer (an RGBA8 texture of the viewport's size,
        linear, clamped). Fails when it exists already, for an empty size or one beyond the
        largest texture, or when GL refuses. */
    bool createMask (const FFGLViewportStruct& viewport);
    /** Mixer builds, from Resize: makes the mask follow the host's viewport, recreating it when
        the size changed, so the mask stays aligned with the frame. When no mask can be made for
        the new size it fails and the old mask stays in use. */
    bool resizeMask (const FFGLViewportStruct& viewport);

    /** Deletes every GL object and zeroes the names. */
    void release();

    /** The mesh of the slices in list order: four floats per vertex (position x, y in
        normalised device coordinates; content u, v in 0 .. 1 of the viewport), one vertex per
        point of each slice's outline flattened with tolerance 3 (pointCount of them), and the
        outlines' triangles, each outline as one earcut ring. */
    static void buildMesh (const juce::Array<SliceRecord>& slices, int scalingClass, int viewportWidth, int viewportHeight,
                           std::vector<float>& outVertices, std::vector<std::uint32_t>& outIndices);

    /** Triangulates each outline (flattened, tolerance 3, sub-paths joined into one ring) and
        appends the indices, offset by the points of the outlines before it. Empties the list. */
    static void triangulate (juce::Array<juce::Path>& outlines, std::vector<std::uint32_t>& outIndices);

    /** The start points of the outline's flattened segments (tolerance 3). */
    static std::vector<juce::Point<float>> flatten (const juce::Path& outline);

    /** A slice's flattened outline: the points kept from the parse, or the outline flattened into
        the scratch buffer when the record has none. */
    static const std::vector<juce::Point<float>>& outlinePoints (const SliceRecord& slice, std::vector<juce::Point<float>>& scratch);

    /** The turn that sets a slice's rect upright: -orientation about the centre of the rect's
        bounds (identity for an unrotated slice). */
    static juce::AffineTransform uprightTransform (const SliceRecord& slice);

    /** The transform of a slice's content points for classes 1 and 2 (the rect turned upright
        about the centre of its bounds, then its bounds scaled onto the viewport); identity for
        class 3 and for a rect whose bounds are empty. Content coordinates are the transformed
        points divided by the viewport's size. */
    static juce::AffineTransform contentTransform (const SliceRecord& slice, int scalingClass, int viewportWidth, int viewportHeight);

    /** Triangulates one outline's points as a single earcut ring and appends the indices with
        the base added; fewer than 3 points add nothing. */
    static void appendTriangles (const std::vector<juce::Point<float>>& points, std::uint32_t base, std::vector<std::uint32_t>& outIndices);

    /** Fills the bound vertex and index buffers and points attribute i at its floats (the sizes
        in order; stride = their sum). Empty data leaves the buffers as they were and draws nothing. */
    void upload (const std::vector<float>& vertexData, const juce::Array<int>& attributeSizes, const std::vector<std::uint32_t>& indexData);

    /** Effect form: draws the input through the mesh into the bound framebuffer, one opacity per
        vertex, without clearing. */
    void draw (const std::vector<float>& opacities, const FFGLTextureStruct& input);
    /** Effect form, for meshes of which only some slices show: draws only the given runs of
        indices (first index, index count) of the mesh, one opacity per vertex of the whole mesh.
        Pixels of the slices left out stay as they are, as they would under opacity 0. */
    void draw (const std::vector<float>& opacities, const FFGLTextureStruct& input, const std::vector<std::pair<GLsizei, GLsizei>>& runs);
    /** With the shaders given to init: draws the input through the whole mesh into the bound
        framebuffer, the slice program's uniforms "tex" and "MaxUV" set as in the effect form and
        the plugin's own set by `setUniforms` while the program is in use. */
    void draw (const FFGLTextureStruct& input, const std::function<void (ffglex::FFGLShader& program)>& setUniforms);
    /** Mixer form: draws the mesh as opacity into the mask framebuffer (cleared first); draws
        nothing without a mask. */
    void drawMask (const std::vector<float>& opacities, const FFGLTextureStruct& texture);
    /** Mixer form: blends destination and source through the mask over the whole viewport. */
    void drawBlend (const FFGLTextureStruct& destination, const FFGLTextureStruct& source, float opacity);

    /** The mesh of the last build, kept to reuse its storage. */
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;

private:
    GLuint vertexArray = 0, vertexBuffer = 0, opacityBuffer = 0, indexBuffer = 0;
    ffglex::FFGLShader sliceProgram, blendProgram;
    ffglex::FFGLScreenQuad screenQuad;
    /** The mixer's mask: a framebuffer drawing into a texture of this size. */
    struct MaskTarget
    {
        GLuint framebuffer = 0, texture = 0;
        GLuint width = 0, height = 0;
    };
    MaskTarget mask;

    static std::optional<MaskTarget> makeMask (const FFGLViewportStruct& viewport);
    static void deleteMask (MaskTarget& target);

    void uploadOpacities (const std::vector<float>& opacities);
    void drawMesh (const FFGLTextureStruct& texture);
    void setMeshUniforms (const FFGLTextureStruct& texture);
    void releaseMask();

    GLsizei drawCount = 0;
    /** The runs' counts and byte offsets of the last partial draw, kept so that a frame reuses
        their storage. */
    std::vector<GLsizei> runCounts;
    std::vector<const void*> runOffsets;
};
} // namespace vantor
