/*
 * Creates OpenGL textures, uploads pixels into them and reads them back. The constructor settles
 * the internal format once, and later setImage calls reuse it, while the layout of the caller's
 * pixels is translated per call through the format and type tables. Each upload binds its texture
 * first, because OpenGL works on whatever is bound to the target. The 1D, 2D and 3D classes
 * remember the last size given to setImage and, when it comes again without mipmaps, overwrite the
 * existing storage through setSubImage. OpenGL errors and unusable format values end the process
 * instead of being returned.
 */
#include "gl/texture.h"

#include <GL/glu.h>

#include <cstdlib>
#include <vector>

#include "gl/state.h"

namespace gl {

// The enumerators' integer values index this table and the next directly, so entries must keep the
// order of Texture::Format and Texture::Type.
const GLenum TEXTURE_FORMATS[6] = {GL_LUMINANCE, GL_RGB,  GL_RGBA,
                                   GL_BGR,       GL_BGRA, GL_DEPTH_COMPONENT};
const GLenum TEXTURE_TYPES[7] = {GL_UNSIGNED_BYTE, GL_BYTE, GL_UNSIGNED_SHORT, GL_SHORT,
                                 GL_UNSIGNED_INT,  GL_INT,  GL_FLOAT};
const GLenum TEXTURE_WRAPS[5] = {GL_CLAMP, GL_CLAMP_TO_EDGE, GL_REPEAT, GL_CLAMP_TO_BORDER,
                                 GL_MIRRORED_REPEAT};
const GLenum TEXTURE_FILTERS[6] = {GL_NEAREST,
                                   GL_LINEAR,
                                   GL_NEAREST_MIPMAP_NEAREST,
                                   GL_NEAREST_MIPMAP_LINEAR,
                                   GL_LINEAR_MIPMAP_NEAREST,
                                   GL_LINEAR_MIPMAP_LINEAR};

namespace {

// Uncompressed internal formats by Texture::IFormat. The intensity group maps to luminance on
// purpose.
const GLenum INTERNAL_FORMATS[15] = {
    GL_LUMINANCE, GL_LUMINANCE16F_ARB, GL_LUMINANCE32F_ARB,
    GL_ALPHA,     GL_ALPHA16F_ARB,     GL_ALPHA32F_ARB,
    GL_LUMINANCE, GL_LUMINANCE16F_ARB, GL_LUMINANCE32F_ARB,
    GL_RGB,       GL_RGB16F_ARB,       GL_RGB32F_ARB,
    GL_RGBA,      GL_RGBA16F_ARB,      GL_RGBA32F_ARB,
};

// OpenGL takes cube-map images one face at a time through these targets, whereas binding and
// mipmap generation use GL_TEXTURE_CUBE_MAP itself.
const GLenum CUBE_MAP_FACES[6] = {
    GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_NEGATIVE_X, GL_TEXTURE_CUBE_MAP_POSITIVE_Y,
    GL_TEXTURE_CUBE_MAP_NEGATIVE_Y, GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z,
};

// The driver's compressed texture formats; empty until first needed.
std::vector<GLint> compressedFormats;

// An invalid enumeration value ends the process silently.
[[noreturn]] void stop() { std::exit(1); }

// Neither this lookup nor typeOf checks its index, so callers must pass declared enumerators.
GLenum formatOf(Texture::Format format) { return TEXTURE_FORMATS[static_cast<int32_t>(format)]; }
GLenum typeOf(Texture::Type type) { return TEXTURE_TYPES[static_cast<int32_t>(type)]; }

}  // namespace

Texture::Texture(GLenum target, IFormat format, bool compressed) : target_(target) {
    glGenTextures(1, &id_);
    GL::check();
    // Needs a current context when compressed is true, since choosing an RGB or RGBA format may
    // query the driver.
    internalFormat_ = internalFormatOf(format, compressed);
}

Texture::~Texture() {
    glDeleteTextures(1, &id_);
    GL::check();
}

// The driver's list is fetched once and then shared by all textures. If the driver reports no
// formats the list stays empty, so the next call asks again and this one returns false.
bool Texture::isCompressedFormatSupported(GLenum format) {
    if (compressedFormats.empty()) {
        GLint count = 0;
        glGetIntegerv(GL_NUM_COMPRESSED_TEXTURE_FORMATS, &count);
        if (count > 0) {
            // The second query writes count integers, so the vector must have that size before its
            // data pointer is handed over.
            compressedFormats.resize(count);
            glGetIntegerv(GL_COMPRESSED_TEXTURE_FORMATS, compressedFormats.data());
        }
    }
    for (GLint listed : compressedFormats) {
        if (static_cast<GLenum>(listed) == format) {
            return true;
        }
    }
    return false;
}

// RGB and RGBA prefer a specific S3TC format if the driver lists it; otherwise the generic
// constant lets the driver pick the compression. The floating-point members have no compressed
// counterpart here and end the process.
GLenum Texture::compressedFormat(IFormat format) {
    switch (format) {
        case IFormat::INTENSITY:
            return GL_COMPRESSED_INTENSITY;
        case IFormat::ALPHA:
            return GL_COMPRESSED_ALPHA;
        case IFormat::LUMINANCE:
            return GL_COMPRESSED_LUMINANCE;
        case IFormat::RGB:
            return isCompressedFormatSupported(GL_COMPRESSED_RGB_S3TC_DXT1_EXT)
                       ? GL_COMPRESSED_RGB_S3TC_DXT1_EXT
                       : GL_COMPRESSED_RGB;
        case IFormat::RGBA:
            return isCompressedFormatSupported(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT)
                       ? GL_COMPRESSED_RGBA_S3TC_DXT5_EXT
                       : GL_COMPRESSED_RGBA;
        default:
            stop();
    }
}

GLenum Texture::internalFormatOf(IFormat format, bool compressed) {
    if (compressed) {
        return compressedFormat(format);
    }
    auto index = static_cast<int32_t>(format);
    // Valid values are 0 to 14, three precisions for each of five groups: value 10 gives
    // GL_RGB16F_ARB, while 15 stops the process.
    if (index < 0 || index > 14) {
        stop();
    }
    return INTERNAL_FORMATS[index];
}

GLuint Texture::id() const { return id_; }

GLenum Texture::target() const { return target_; }

// Affects the active texture unit and calls OpenGL every time, so a binding changed elsewhere
// can't cause it to be skipped.
void Texture::bind() { glBindTexture(target_, id_); }

// The destination must hold the whole level, including row padding. With OpenGL's default pack
// alignment of 4, a row of three RGB pixels in unsigned bytes takes 12 bytes, not 9.
void Texture::getImage(int32_t level, Format format, Type type, void* destination) {
    bind();
    glGetTexImage(target_, level, formatOf(format), typeOf(type), destination);
    GL::check();
}

Texture1D::Texture1D(IFormat format, bool compressed)
    : Texture(GL_TEXTURE_1D, format, compressed) {}

void Texture1D::setImage(int32_t level, int32_t width, Format format, Type type, const void* pixels,
                         bool mipmaps) {
    bind();
    if (mipmaps) {
        gluBuild1DMipmaps(target_, static_cast<GLint>(internalFormat_), width, formatOf(format),
                          typeOf(type), pixels);
    } else if (width == width_) {
        setSubImage(0, 0, width, format, type, pixels);
    } else {
        glTexImage1D(target_, level, static_cast<GLint>(internalFormat_), width, 0,
                     formatOf(format), typeOf(type), pixels);
    }
    GL::check();
    // Reached only when the upload raised no error, as check doesn't return otherwise, so the
    // recorded size belongs to an accepted image.
    width_ = width;
    height_ = 1;
    depth_ = 1;
}

// The range must lie inside storage that setImage has already created; the recorded size is left
// alone.
void Texture1D::setSubImage(int32_t level, int32_t x, int32_t width, Format format, Type type,
                            const void* pixels) {
    bind();
    glTexSubImage1D(target_, level, x, width, formatOf(format), typeOf(type), pixels);
    GL::check();
}

Texture2D::Texture2D(IFormat format, bool compressed)
    : Texture(GL_TEXTURE_2D, format, compressed) {}

void Texture2D::setImage(int32_t level, int32_t width, int32_t height, Format format, Type type,
                         const void* pixels, bool mipmaps) {
    bind();
    if (mipmaps) {
        gluBuild2DMipmaps(target_, static_cast<GLint>(internalFormat_), width, height,
                          formatOf(format), typeOf(type), pixels);
    } else if (width == width_ && height == height_) {
        // Reusing the storage spares a reallocation: a second 256 by 256 upload replaces the
        // texels, while 256 by 128 goes through glTexImage2D and gets new storage.
        setSubImage(0, 0, 0, width, height, format, type, pixels);
    } else {
        glTexImage2D(target_, level, static_cast<GLint>(internalFormat_), width, height, 0,
                     formatOf(format), typeOf(type), pixels);
    }
    GL::check();
    width_ = width;
    height_ = height;
    depth_ = 1;
}

void Texture2D::setSubImage(int32_t level, int32_t x, int32_t y, int32_t width, int32_t height,
                            Format format, Type type, const void* pixels) {
    bind();
    glTexSubImage2D(target_, level, x, y, width, height, formatOf(format), typeOf(type), pixels);
    GL::check();
}

// Reports the size last passed to setImage, without asking OpenGL.
util::geometry::rect Texture2D::bounds() { return util::geometry::rect(0, 0, width_, height_); }

Texture3D::Texture3D(IFormat format, bool compressed)
    : Texture(GL_TEXTURE_3D, format, compressed) {}

void Texture3D::setImage(int32_t level, int32_t width, int32_t height, int32_t depth, Format format,
                         Type type, const void* pixels, bool mipmaps) {
    bind();
    if (mipmaps) {
        // Mipmaps aren't offered for 3D textures; asking for them ends the process before anything
        // is uploaded.
        stop();
    } else if (width == width_ && height == height_ && depth == depth_) {
        setSubImage(0, 0, 0, 0, width, height, depth, format, type, pixels);
    } else {
        glTexImage3D(target_, level, static_cast<GLint>(internalFormat_), width, height, depth, 0,
                     formatOf(format), typeOf(type), pixels);
    }
    GL::check();
    width_ = width;
    height_ = height;
    depth_ = depth;
}

void Texture3D::setSubImage(int32_t level, int32_t x, int32_t y, int32_t z, int32_t width,
                            int32_t height, int32_t depth, Format format, Type type,
                            const void* pixels) {
    bind();
    glTexSubImage3D(target_, level, x, y, z, width, height, depth, formatOf(format), typeOf(type),
                    pixels);
    GL::check();
}

CubeMap::CubeMap(IFormat format, bool compressed)
    : Texture(GL_TEXTURE_CUBE_MAP, format, compressed) {}

void CubeMap::setImage(int32_t level, int32_t width, int32_t height, Format format, Type type,
                       const void* pixels, bool mipmaps) {
    bind();
    // The six faces receive the same pixels, and their storage is specified anew on each call,
    // even at an unchanged size.
    for (GLenum face : CUBE_MAP_FACES) {
        glTexImage2D(face, level, static_cast<GLint>(internalFormat_), width, height, 0,
                     formatOf(format), typeOf(type), pixels);
    }
    if (mipmaps) {
        bind();
        // Must follow the loop: generating cube-map levels requires all six base faces to exist
        // with matching size and format.
        glGenerateMipmapEXT(target_);
        GL::check();
    }
    GL::check();
    width_ = width;
    height_ = height;
    depth_ = 1;
}

}  // namespace gl
