// SPDX-License-Identifier: MIT
// The paletted PNG encoder of the programs, over libpng, loaded at the first picture.
#include <dirent.h>
#include <dlfcn.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "platform/host/DirectoryListings.h"
#include "platform/picture/FrameConvert.h"
#include "platform/picture/Screenshot.h"

namespace zrn {

namespace {

#define ZRN_TEXT(x) #x
#define ZRN_NUMBER(x) ZRN_TEXT(x)
// The library these headers belong to, by the name its package installs.
constexpr const char* kLibraryName = "libpng" ZRN_NUMBER(PNG_LIBPNG_VER_MAJOR)
    ZRN_NUMBER(PNG_LIBPNG_VER_MINOR) ".so." ZRN_NUMBER(PNG_LIBPNG_VER_SONUM);
#undef ZRN_NUMBER
#undef ZRN_TEXT

// Most runs write no picture: linked in, libpng and the zlib and maths
// libraries behind it would be loaded and bound at every start.
struct PngLibrary {
    decltype(&png_create_write_struct) createWriteStruct = nullptr;
    decltype(&png_create_info_struct) createInfoStruct = nullptr;
    decltype(&png_destroy_write_struct) destroyWriteStruct = nullptr;
    decltype(&png_set_longjmp_fn) setLongjmpFn = nullptr;
    decltype(&png_init_io) initIo = nullptr;
    decltype(&png_set_IHDR) setIhdr = nullptr;
    decltype(&png_set_PLTE) setPlte = nullptr;
    decltype(&png_write_info) writeInfo = nullptr;
    decltype(&png_write_row) writeRow = nullptr;
    decltype(&png_write_end) writeEnd = nullptr;
    bool loaded = false;
};

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Loaded once for the life of the process; nothing when it cannot be.
const PngLibrary& Png() {
    static const PngLibrary png = [] {
        PngLibrary p;
        void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (!library) return p;
        p.loaded = Find(library, "png_create_write_struct", p.createWriteStruct) &&
                   Find(library, "png_create_info_struct", p.createInfoStruct) &&
                   Find(library, "png_destroy_write_struct", p.destroyWriteStruct) &&
                   Find(library, "png_set_longjmp_fn", p.setLongjmpFn) &&
                   Find(library, "png_init_io", p.initIo) &&
                   Find(library, "png_set_IHDR", p.setIhdr) &&
                   Find(library, "png_set_PLTE", p.setPlte) &&
                   Find(library, "png_write_info", p.writeInfo) &&
                   Find(library, "png_write_row", p.writeRow) &&
                   Find(library, "png_write_end", p.writeEnd);
        return p;
    }();
    return png;
}

}  // namespace

bool WritePalettedPng(const std::string& hostPath, const std::vector<uint8_t>& pixels,
                      const int width, const int height, const std::array<Rgb6, 16>& colours) {
    const PngLibrary& lib = Png();
    if (!lib.loaded) return false;
    std::FILE* out = std::fopen(hostPath.c_str(), "wb");
    if (!out) return false;
    NoteEntryMade(hostPath, DT_REG);
    png_structp png = lib.createWriteStruct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? lib.createInfoStruct(png) : nullptr;
    // png_jmpbuf through the loaded library: nothing when its jmp_buf differs.
    std::jmp_buf* jump = info ? lib.setLongjmpFn(png, std::longjmp, sizeof(std::jmp_buf)) : nullptr;
    if (!jump || setjmp(*jump)) {
        lib.destroyWriteStruct(&png, &info);
        std::fclose(out);
        return false;
    }
    lib.initIo(png, out);
    lib.setIhdr(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) {
        const Rgb6& c = colours[static_cast<size_t>(i)];
        palette[i] = png_color{Level8(c.red), Level8(c.green), Level8(c.blue)};
    }
    lib.setPlte(png, info, palette, 16);
    lib.writeInfo(png, info);
    for (int y = 0; y < height; ++y) lib.writeRow(png, &pixels[static_cast<size_t>(y) * width]);
    lib.writeEnd(png, nullptr);
    lib.destroyWriteStruct(&png, &info);
    return std::fclose(out) == 0;
}

}  // namespace zrn
