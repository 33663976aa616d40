/*
 * Builds and draws the slice mesh. Each slice's outline is flattened to points, each point becomes
 * a vertex of clip-space position and content coordinates, and earcut triangulates those same
 * points into indices. init and initBuild make the slice program and buffers, and for the mixer
 * also the blend program, screen quad and an offscreen mask. upload fills the buffers the caller
 * has bound, per-frame opacities go to a separate buffer at attribute 2, and release frees all of
 * it.
 */
#include "render/VantorRenderer.h"

#include "ffglex/FFGLScopedBindings.h"
#include "ffglex/FFGLTextureCoordinates.h"

#include <mapbox/earcut.hpp>


namespace vantor
{
namespace
{
// Positions arrive already in clip space. vUV runs 0 to 1 over the content, and MaxUV scales it to
// the part of the host's texture in use.
const char* const sliceVertexShader = R"(#version 410 core
layout (location = 0) in vec2 vPosition;
layout (location = 1) in vec2 vUV;
layout (location = 2) in float vOpacity;
uniform vec2 MaxUV;
out vec2 UV;
out float Opacity;
void main()
{
    gl_Position = vec4 (vPosition, 0.0, 1.0);
    UV = vUV * MaxUV;
    Opacity = vOpacity;
}
)";

// Multiplies the sampled colour by the slice's opacity, giving premultiplied output for the
// blending the plugins set.
const char* const effectFragmentShader = R"(#version 410 core
uniform sampler2D tex;
in vec2 UV;
in float Opacity;
out vec4 color;
void main()
{
    color = texture (tex, UV) * Opacity;
}
)";

// Writes the opacity into every channel; the blend pass reads only the red channel.
const char* const maskFragmentShader = R"(#version 410 core
in vec2 UV;
in float Opacity;
out vec4 fragColor;
void main()
{
    fragColor = vec4 (Opacity);
}
)";

// Passes the screen quad's corners through unchanged and gives destination and source the same UV;
// each is scaled by its own MaxUV in the fragment shader.
const char* const blendVertexShader = R"(#version 410 core
layout (location = 0) in vec4 vPosition;
layout (location = 1) in vec2 vUV;
out vec2 i_uv_dest;
out vec2 i_uv_src;
void main()
{
    gl_Position = vPosition;
    i_uv_dest = vUV;
    i_uv_src = vUV;
}
)";

const char* const blendFragmentShader = R"(#version 410 core
uniform sampler2D textureDest;
uniform sampler2D textureSrc;
uniform sampler2D textureMask;
uniform vec2 maxUVDest;
uniform vec2 maxUVSrc;
uniform float Opacity;
in vec2 i_uv_dest;
in vec2 i_uv_src;
out vec4 fragColor;
void main()
{
    vec4 m = texture (textureMask, i_uv_src);
    vec4 source = texture (textureSrc, i_uv_src * maxUVSrc);
    vec4 target = texture (textureDest, i_uv_dest * maxUVDest);
    vec4 blend = mix (target, source, m.r);
    vec4 left = mix (target, blend, min (1.0, Opacity * 2.0));
    fragColor = mix (left, source, max (0.0, (Opacity - 0.5) * 2.0));
}
)";

/** One outline as the polygon earcut takes: a single ring of the points themselves, so the points
    are triangulated where they lie, without a copy into earcut's own point type. */
struct SingleRing
{
    // This is a reference, so the points must outlive the earcut call that reads them.
    const std::vector<juce::Point<float>>& ring;

    // Earcut sees exactly one ring, the outer one, and so no holes.
    bool empty() const { return false; }
    size_t size() const { return 1; }
    const std::vector<juce::Point<float>>& operator[] (size_t) const { return ring; }
};

/** The start points of the outline's flattened segments, into a buffer that a rebuild reuses from
    slice to slice. */
void flattenInto (const juce::Path& outline, std::vector<juce::Point<float>>& points)
{
    points.clear();
    // Only each segment's start is kept, so a closed outline does not repeat its first point at
    // the end.
    for (juce::PathFlatteningIterator it (outline, {}, SliceRecord::flatteningTolerance); it.next();)
        points.push_back ({ it.x1, it.y1 });
}
} // namespace
} // namespace vantor

namespace mapbox::util
{
// These specialisations let earcut read x and y straight from juce::Point.
template <>
struct nth<0, juce::Point<float>>
{
    static float get (const juce::Point<float>& point) { return point.x; }
};

template <>
struct nth<1, juce::Point<float>>
{
    static float get (const juce::Point<float>& point) { return point.y; }
};
} // namespace mapbox::util

namespace vantor
{
void VantorRenderer::appendTriangles (const std::vector<juce::Point<float>>& points, std::uint32_t base, std::vector<std::uint32_t>& outIndices)
{
    // Fewer than three points make no triangle. The caller still advances base past these points,
    // so later indices stay aligned.
    if (points.size() < 3)
        return;
    // Reused from slice to slice, so a rebuild allocates little per slice.
    thread_local mapbox::detail::Earcut<std::uint32_t> earcut;
    // Earcut's indices are local to the ring. Adding base moves them to the slice's first vertex;
    // for example, after a 5-point slice, local index 0 becomes 5.
    earcut (SingleRing { points });
    for (const auto index : earcut.indices)
        outIndices.push_back (base + index);
}

const std::vector<juce::Point<float>>& VantorRenderer::outlinePoints (const SliceRecord& slice, std::vector<juce::Point<float>>& scratch)
{
    // Cached flattened points are used when present. Otherwise the outline is flattened into
    // scratch, which the returned reference points at until scratch is reused.
    if (slice.outlinePoints != nullptr)
        return *slice.outlinePoints;
    flattenInto (slice.getOutline(), scratch);
    return scratch;
}

juce::AffineTransform VantorRenderer::uprightTransform (const SliceRecord& slice)
{
    // Zero orientation needs no rotation, so the identity is returned.
    if (slice.orientation == 0.0f)
        return {};
    const auto centre = slice.rect.getBounds().getCentre();
    // Rotating by the negative orientation about the centre of the rectangle's bounds sets the
    // slice upright.
    return juce::AffineTransform::rotation (-slice.orientation, centre.x, centre.y);
}

juce::AffineTransform VantorRenderer::contentTransform (const SliceRecord& slice, int scalingClass, int width, int height)
{
    // Only class 1 (fit, keeping proportions) and class 2 (stretch) move the content. Any other
    // class leaves content coordinates equal to the outline's own position.
    if (scalingClass != 1 && scalingClass != 2)
        return {};

    const auto upright = uprightTransform (slice);
    auto rect = slice.rect;
    rect.applyTransform (upright);
    // A rectangle with no width or height cannot be scaled to fit, so the identity is used
    // instead.
    if (rect.getBounds().isEmpty())
        return {};
    // The slice is first set upright, then fitted into the viewport and centred. For example, a
    // 100 by 50 rectangle in 800 by 600 is scaled by 8 with 100 pixels left above and below in
    // class 1. In class 2 it is scaled by 8 across and 12 down.
    return upright.followedBy (rect.getTransformToScaleToFit (0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height),
                                                              scalingClass == 1, juce::Justification::centred));
}

std::vector<juce::Point<float>> VantorRenderer::flatten (const juce::Path& outline)
{
    std::vector<juce::Point<float>> points;
    flattenInto (outline, points);
    return points;
}

void VantorRenderer::buildMesh (const juce::Array<SliceRecord>& slices, int scalingClass, int viewportWidth, int viewportHeight,
                                std::vector<float>& outVertices, std::vector<std::uint32_t>& outIndices)
{
    outVertices.clear();
    outIndices.clear();
    // A zero size would divide by zero in the normalisation below, so the mesh stays empty.
    if (viewportWidth <= 0 || viewportHeight <= 0)
        return;

    size_t totalPoints = 0;
    for (const auto& slice : slices)
        totalPoints += static_cast<size_t> (juce::jmax (0, slice.pointCount));
    // n points give at most n minus 2 triangles, fewer than 3n indices.
    outVertices.reserve (totalPoints * 4);
    outIndices.reserve (totalPoints * 3);

    const float width = static_cast<float> (viewportWidth), height = static_cast<float> (viewportHeight);
    std::uint32_t base = 0;
    std::vector<juce::Point<float>> scratch;
    for (const auto& slice : slices)
    {
        // The same points give the vertices and the ring earcut triangulates.
        const auto& points = outlinePoints (slice, scratch);
        const auto toContent = contentTransform (slice, scalingClass, viewportWidth, viewportHeight);
        for (const auto& point : points)
        {
            const auto content = point.transformedBy (toContent);
            // Pixels map to clip space, so x 200 of 800 becomes -0.5. y is not flipped: y 0 lands
            // on the bottom edge, matching texture v 0. Content is divided by the viewport to give
            // 0-to-1 UVs.
            outVertices.insert (outVertices.end(), { point.x * 2.0f / width - 1.0f, point.y * 2.0f / height - 1.0f,
                                                     content.x / width, content.y / height });
        }
        appendTriangles (points, base, outIndices);
        // base counts every slice's points, including slices too small to triangulate.
        base += static_cast<std::uint32_t> (points.size());
    }
}

// Produces indices only, with the same flattening and offsets as buildMesh, and clears the
// outlines once they are triangulated.
void VantorRenderer::triangulate (juce::Array<juce::Path>& outlines, std::vector<std::uint32_t>& outIndices)
{
    std::uint32_t base = 0;
    std::vector<juce::Point<float>> points;
    for (const auto& outline : outlines)
    {
        flattenInto (outline, points);
        appendTriangles (points, base, outIndices);
        base += static_cast<std::uint32_t> (points.size());
    }
    outlines.clear();
}

bool VantorRenderer::init (Form form)
{
    // The effect samples its input through the mesh, while the mixer's mesh writes only opacity
    // into the mask.
    if (! init (sliceVertexShader, form == Form::effect ? effectFragmentShader : maskFragmentShader))
        return false;
    // The mixer also needs the blend program and the screen quad.
    if (form == Form::mixer)
        return blendProgram.Compile (blendVertexShader, blendFragmentShader) && screenQuad.Initialise();
    return true;
}

bool VantorRenderer::init (const char* vertexShader, const char* fragmentShader)
{
    return initMesh() && sliceProgram.Compile (vertexShader, fragmentShader);
}

bool VantorRenderer::initMesh()
{
    // A zero name after generation counts as failure.
    glGenVertexArrays (1, &vertexArray);
    glGenBuffers (1, &vertexBuffer);
    glGenBuffers (1, &opacityBuffer);
    glGenBuffers (1, &indexBuffer);
    return vertexArray != 0 && vertexBuffer != 0 && opacityBuffer != 0 && indexBuffer != 0;
}

bool VantorRenderer::initBuild (Form form, const FFGLViewportStruct& viewport)
{
    // Only the mixer needs a mask, and it is made at the starting viewport's size.
    return init (form) && (form != Form::mixer || createMask (viewport));
}

bool VantorRenderer::resizeBuild (Form form, const FFGLViewportStruct& viewport)
{
    return form != Form::mixer || resizeMask (viewport);
}

FFResult VantorRenderer::setUpGL (const FFGLViewportStruct* viewport, FFGLViewportStruct& currentViewport,
                                  const std::function<bool (const FFGLViewportStruct&)>& makeObjects)
{
    // A failure releases everything made so far and leaves currentViewport unchanged.
    if (viewport == nullptr || ! makeObjects (*viewport))
    {
        release();
        return FF_FAIL;
    }
    currentViewport = *viewport;
    return FF_SUCCESS;
}

FFResult VantorRenderer::followViewport (const FFGLViewportStruct* viewport, FFGLViewportStruct& currentViewport,
                                         const std::function<void()>& rebuild)
{
    // Stores the viewport and rebuilds with the mesh bound; no mask is involved.
    if (viewport == nullptr)
        return FF_FAIL;
    currentViewport = *viewport;
    const MeshBinding binding (*this);
    rebuild();
    return FF_SUCCESS;
}

bool VantorRenderer::createMask (const FFGLViewportStruct& viewport)
{
    // An existing mask is never replaced here; resizeMask is the path that swaps one.
    if (mask.framebuffer != 0)
        return false;
    auto made = makeMask (viewport);
    if (! made)
        return false;
    mask = *made;
    return true;
}

bool VantorRenderer::resizeMask (const FFGLViewportStruct& viewport)
{
    // A mask already of this size is kept as it is.
    if (mask.framebuffer != 0 && viewport.width == mask.width && viewport.height == mask.height)
        return true;
    // The old mask stays until a new one exists: with no mask framebuffer the mask pass would
    // clear and draw into whatever is bound, the host's own frame.
    auto made = makeMask (viewport);
    if (! made)
        return false;
    releaseMask();
    mask = *made;
    return true;
}

std::optional<VantorRenderer::MaskTarget> VantorRenderer::makeMask (const FFGLViewportStruct& viewport)
{
    GLint largest = 0;
    glGetIntegerv (GL_MAX_TEXTURE_SIZE, &largest);
    // A zero size, or one larger than GL_MAX_TEXTURE_SIZE, is refused before any allocation.
    if (viewport.width == 0 || viewport.height == 0 || viewport.width > static_cast<GLuint> (largest)
        || viewport.height > static_cast<GLuint> (largest))
        return std::nullopt;

    MaskTarget made { 0, 0, viewport.width, viewport.height };
    glGenTextures (1, &made.texture);
    glBindTexture (GL_TEXTURE_2D, made.texture);
    // Null data reserves storage only; its contents are undefined until the mask pass clears it.
    glTexImage2D (GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei> (viewport.width), static_cast<GLsizei> (viewport.height), 0,
                  GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering at the borders from pulling in the opposite edge.
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture (GL_TEXTURE_2D, 0);

    glGenFramebuffers (1, &made.framebuffer);
    GLenum status = GL_FRAMEBUFFER_UNSUPPORTED;
    {
        // The scoped binding restores the previously bound framebuffer once the status has been
        // read.
        ffglex::ScopedFBOBinding binding (made.framebuffer);
        glFramebufferTexture2D (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, made.texture, 0);
        status = glCheckFramebufferStatus (GL_FRAMEBUFFER);
    }
    if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        // Both texture and framebuffer are deleted, so a refused mask leaves nothing behind.
        deleteMask (made);
        return std::nullopt;
    }
    return made;
}

void VantorRenderer::deleteMask (MaskTarget& target)
{
    if (target.framebuffer != 0)
        glDeleteFramebuffers (1, &target.framebuffer);
    if (target.texture != 0)
        glDeleteTextures (1, &target.texture);
    // Zeroed names make a later deleteMask or releaseMask a no-op.
    target = {};
}

void VantorRenderer::releaseMask()
{
    deleteMask (mask);
}

void VantorRenderer::release()
{
    // Each name is zeroed after deletion, so a second release deletes nothing twice.
    for (auto* buffer : { &vertexBuffer, &opacityBuffer, &indexBuffer })
    {
        if (*buffer != 0)
            glDeleteBuffers (1, buffer);
        *buffer = 0;
    }
    if (vertexArray != 0)
        glDeleteVertexArrays (1, &vertexArray);
    vertexArray = 0;
    sliceProgram.FreeGLResources();
    blendProgram.FreeGLResources();
    releaseMask();
    screenQuad.Release();
    // With drawCount at 0, a draw after release issues no indices.
    drawCount = 0;
}

void VantorRenderer::upload (const std::vector<float>& vertexData, const juce::Array<int>& attributeSizes,
                             const std::vector<std::uint32_t>& indexData)
{
    // drawCount is set before the empty check, so an empty mesh draws nothing rather than the
    // previous mesh's count.
    drawCount = static_cast<GLsizei> (indexData.size());
    if (vertexData.empty() || indexData.empty())
        return;

    // Both calls write into the array and element buffers currently bound; the caller binds the
    // renderer's mesh.
    glBufferData (GL_ARRAY_BUFFER, static_cast<GLsizeiptr> (vertexData.size() * sizeof (float)), vertexData.data(), GL_STATIC_DRAW);
    glBufferData (GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr> (indexData.size() * sizeof (std::uint32_t)), indexData.data(), GL_STATIC_DRAW);

    // For {2, 2} the stride is 4 floats (16 bytes), and attribute 1 starts 2 floats (8 bytes) in.
    int stride = 0;
    for (const auto size : attributeSizes)
        stride += size;

    int offset = 0;
    for (int i = 0; i < attributeSizes.size(); ++i)
    {
        // Attributes are numbered from 0 in list order, which leaves attribute 2 for the
        // opacities.
        glEnableVertexAttribArray (static_cast<GLuint> (i));
        glVertexAttribPointer (static_cast<GLuint> (i), attributeSizes[i], GL_FLOAT, GL_FALSE, stride * static_cast<GLsizei> (sizeof (float)),
                               reinterpret_cast<const void*> (static_cast<std::uintptr_t> (offset) * sizeof (float)));
        offset += attributeSizes[i];
    }
}

void VantorRenderer::uploadOpacities (const std::vector<float>& opacities)
{
    // An empty list leaves the opacities uploaded last in place.
    if (opacities.empty())
        return;
    glBindBuffer (GL_ARRAY_BUFFER, opacityBuffer);
    glBufferData (GL_ARRAY_BUFFER, static_cast<GLsizeiptr> (opacities.size() * sizeof (float)), opacities.data(), GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray (2);
    // The pointer records opacityBuffer for attribute 2, so unbinding GL_ARRAY_BUFFER afterwards
    // keeps the link.
    glVertexAttribPointer (2, 1, GL_FLOAT, GL_FALSE, sizeof (float), nullptr);
    glBindBuffer (GL_ARRAY_BUFFER, 0);
}

void VantorRenderer::setMeshUniforms (const FFGLTextureStruct& texture)
{
    // The texture is read from unit 0, and MaxUV limits the 0-to-1 UVs to the texture's used part.
    const auto maxUV = ffglex::FFGLTextureCoordinates::MaxUV (texture);
    sliceProgram.Set ("tex", 0);
    sliceProgram.Set ("MaxUV", maxUV.u, maxUV.v);
}

void VantorRenderer::drawMesh (const FFGLTextureStruct& texture)
{
    setMeshUniforms (texture);
    glDrawElements (GL_TRIANGLES, drawCount, GL_UNSIGNED_INT, nullptr);
}

void VantorRenderer::draw (const std::vector<float>& opacities, const FFGLTextureStruct& input)
{
    ffglex::ScopedShaderBinding program (sliceProgram.GetGLID());
    ffglex::Scoped2DTextureBinding texture (input.Handle);
    uploadOpacities (opacities);
    drawMesh (input);
}

void VantorRenderer::draw (const std::vector<float>& opacities, const FFGLTextureStruct& input,
                           const std::vector<std::pair<GLsizei, GLsizei>>& runs)
{
    // With no runs, nothing is bound or drawn.
    if (runs.empty())
        return;
    ffglex::ScopedShaderBinding program (sliceProgram.GetGLID());
    ffglex::Scoped2DTextureBinding texture (input.Handle);
    uploadOpacities (opacities);
    setMeshUniforms (input);

    runCounts.clear();
    runOffsets.clear();
    for (const auto& [first, count] : runs)
    {
        if (first < 0 || count <= 0 || first + count > drawCount)
            continue; // a run outside the uploaded mesh would read past the index buffer
        runCounts.push_back (count);
        // Offsets are in bytes, so a run (30, 12) draws 12 indices starting 120 bytes in.
        runOffsets.push_back (reinterpret_cast<const void*> (static_cast<std::uintptr_t> (first) * sizeof (std::uint32_t)));
    }
    // When every run was skipped, a count of 0 draws nothing.
    glMultiDrawElements (GL_TRIANGLES, runCounts.data(), GL_UNSIGNED_INT, runOffsets.data(), static_cast<GLsizei> (runCounts.size()));
}

// Opacities are not uploaded here. drawMesh sets tex and MaxUV after setUniforms, so values the
// caller gives those two are overwritten.
void VantorRenderer::draw (const FFGLTextureStruct& input, const std::function<void (ffglex::FFGLShader& program)>& setUniforms)
{
    ffglex::ScopedShaderBinding program (sliceProgram.GetGLID());
    ffglex::Scoped2DTextureBinding texture (input.Handle);
    setUniforms (sliceProgram);
    drawMesh (input);
}

void VantorRenderer::drawMask (const std::vector<float>& opacities, const FFGLTextureStruct& texture)
{
    // Without a mask framebuffer the pass is skipped, so nothing is cleared or drawn into the
    // host's frame.
    if (mask.framebuffer == 0)
        return;
    ffglex::ScopedShaderBinding program (sliceProgram.GetGLID());
    ffglex::Scoped2DTextureBinding binding (texture.Handle);
    uploadOpacities (opacities);

    GLint viewport[4] {};
    // The host's viewport is saved and restored around the mask pass, which draws at the mask's
    // own size.
    glGetIntegerv (GL_VIEWPORT, viewport);
    {
        ffglex::ScopedFBOBinding framebuffer (mask.framebuffer);
        glViewport (0, 0, static_cast<GLsizei> (mask.width), static_cast<GLsizei> (mask.height));
        // Clearing to zero gives m.r 0 outside the slices, where the blend shows only the target.
        glClearColor (0.0f, 0.0f, 0.0f, 0.0f);
        glClear (GL_COLOR_BUFFER_BIT);
        drawMesh (texture);
    }
    glViewport (viewport[0], viewport[1], viewport[2], viewport[3]);
}

void VantorRenderer::drawBlend (const FFGLTextureStruct& destination, const FFGLTextureStruct& source, float opacity)
{
    const auto maxUVDest = ffglex::FFGLTextureCoordinates::MaxUV (destination);
    const auto maxUVSrc = ffglex::FFGLTextureCoordinates::MaxUV (source);

    ffglex::ScopedShaderBinding program (blendProgram.GetGLID());
    // Units 0, 1 and 2 must match the texture bindings made below.
    blendProgram.Set ("textureDest", 0);
    blendProgram.Set ("maxUVDest", maxUVDest.u, maxUVDest.v);
    blendProgram.Set ("textureSrc", 1);
    blendProgram.Set ("maxUVSrc", maxUVSrc.u, maxUVSrc.v);
    blendProgram.Set ("textureMask", 2);
    blendProgram.Set ("Opacity", opacity);

    const std::pair<GLenum, GLuint> units[] = { { GL_TEXTURE0, destination.Handle }, { GL_TEXTURE1, source.Handle }, { GL_TEXTURE2, mask.texture } };
    for (const auto& [unit, texture] : units)
    {
        glActiveTexture (unit);
        glBindTexture (GL_TEXTURE_2D, texture);
    }
    // When the quad is not ready, nothing is drawn, but the textures are still bound and unbound.
    if (screenQuad.IsReady())
        screenQuad.Draw();
    // Unbinding in reverse order leaves texture unit 0 active afterwards.
    for (auto it = std::rbegin (units); it != std::rend (units); ++it)
    {
        glActiveTexture (it->first);
        glBindTexture (GL_TEXTURE_2D, 0);
    }
}
} // namespace vantor
