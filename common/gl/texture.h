#pragma once

#include <GL/glew.h>

#include <cstdint>

#include "util/geometry/rect.h"

namespace gl {

// OpenGL values of Texture::Format, Texture::Type, Texture::Wrap and Texture::Filter, indexed by
// the member's value.
extern const GLenum TEXTURE_FORMATS[6];
extern const GLenum TEXTURE_TYPES[7];
extern const GLenum TEXTURE_WRAPS[5];
extern const GLenum TEXTURE_FILTERS[6];

// An OpenGL texture object of one kind (the target). Textures keep no record of what is bound:
// every operation binds its texture first.
class Texture {
  public:
    enum class Wrap : int32_t { CLAMP, CLAMP_TO_EDGE, REPEAT, CLAMP_TO_BORDER, MIRRORED_REPEAT };
    // Five groups of three precisions: 8 bits per component, 16-bit float, 32-bit float.
    enum class IFormat : int32_t {
        INTENSITY,
        INTENSITY16F,
        INTENSITY32F,
        ALPHA,
        ALPHA16F,
        ALPHA32F,
        LUMINANCE,
        LUMINANCE16F,
        LUMINANCE32F,
        RGB,
        RGB16F,
        RGB32F,
        RGBA,
        RGBA16F,
        RGBA32F
    };
    enum class Format : int32_t { LUMINANCE, RGB, RGBA, BGR, BGRA, DEPTH_COMPONENT };
    enum class Type : int32_t {
        UNSIGNED_BYTE,
        BYTE,
        UNSIGNED_SHORT,
        SHORT,
        UNSIGNED_INT,
        INT,
        FLOAT
    };
    enum class Filter : int32_t {
        NEAREST,
        LINEAR,
        NEAREST_MIPMAP_NEAREST,
        NEAREST_MIPMAP_LINEAR,
        LINEAR_MIPMAP_NEAREST,
        LINEAR_MIPMAP_LINEAR
    };

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    virtual ~Texture();

    // Whether the driver lists the format among its compressed texture formats. The list is read
    // once, when the driver first reports at least one format.
    static bool isCompressedFormatSupported(GLenum format);

    // The compressed form of an 8-bit internal format (S3TC when the driver lists it); any other
    // member stops the program.
    virtual GLenum compressedFormat(IFormat format);
    // The OpenGL internal format of a member, compressed or not; a value out of range or without
    // a compressed form stops the program.
    GLenum internalFormatOf(IFormat format, bool compressed);

    virtual GLuint id() const;
    virtual GLenum target() const;
    // Reads a level's image into the destination.
    virtual void getImage(int32_t level, Format format, Type type, void* destination);

  protected:
    // Takes a new texture name for the target and fixes the internal format of every image.
    Texture(GLenum target, IFormat format, bool compressed);

    void bind();

    GLuint id_ = 0;
    GLenum target_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t depth_ = 0;
    GLenum internalFormat_ = 0;
};

// An image upload of the size already stored, without mipmaps, becomes an in-place update of
// level 0, whatever level was asked for.
class Texture1D : public Texture {
  public:
    explicit Texture1D(IFormat format, bool compressed = false);

    virtual void setImage(int32_t level, int32_t width, Format format, Type type,
                          const void* pixels, bool mipmaps);
    virtual void setSubImage(int32_t level, int32_t x, int32_t width, Format format, Type type,
                             const void* pixels);
};

class Texture2D : public Texture {
  public:
    explicit Texture2D(IFormat format, bool compressed = false);

    virtual void setImage(int32_t level, int32_t width, int32_t height, Format format, Type type,
                          const void* pixels, bool mipmaps);
    virtual void setSubImage(int32_t level, int32_t x, int32_t y, int32_t width, int32_t height,
                             Format format, Type type, const void* pixels);
    // (0, 0)-(width, height) of the image last set.
    virtual util::geometry::rect bounds();
};

// Has no mipmap builder: asking for mipmaps stops the program.
class Texture3D : public Texture {
  public:
    explicit Texture3D(IFormat format, bool compressed = false);

    virtual void setImage(int32_t level, int32_t width, int32_t height, int32_t depth,
                          Format format, Type type, const void* pixels, bool mipmaps);
    virtual void setSubImage(int32_t level, int32_t x, int32_t y, int32_t z, int32_t width,
                             int32_t height, int32_t depth, Format format, Type type,
                             const void* pixels);
};

// Six faces that always receive the same image; no size shortcut.
class CubeMap : public Texture {
  public:
    enum class Face : int32_t {
        POSITIVE_X,
        NEGATIVE_X,
        POSITIVE_Y,
        NEGATIVE_Y,
        POSITIVE_Z,
        NEGATIVE_Z
    };

    explicit CubeMap(IFormat format, bool compressed = false);

    virtual void setImage(int32_t level, int32_t width, int32_t height, Format format, Type type,
                          const void* pixels, bool mipmaps);
};

}  // namespace gl
