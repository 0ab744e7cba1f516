// SPDX-License-Identifier: MIT
// Build tool: turns a gzipped PSF1 8x16 console font into the C++ source of
// AdapterFont(). Usage: psf2cpp FONT.psf.gz OUT.cpp
#include <zlib.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: psf2cpp FONT.psf.gz OUT.cpp\n");
        return 2;
    }
    gzFile in = gzopen(argv[1], "rb");
    if (!in) {
        std::fprintf(stderr, "%s: cannot open\n", argv[1]);
        return 1;
    }
    std::vector<unsigned char> bytes;
    unsigned char buffer[4096];
    int n;
    while ((n = gzread(in, buffer, sizeof buffer)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    gzclose(in);
    // PSF1: magic 36 04, mode, height; 256 glyphs follow (512 with mode bit 0).
    if (bytes.size() < 4 || bytes[0] != 0x36 || bytes[1] != 0x04 || bytes[3] != 16 ||
        bytes.size() < 4 + 256 * 16) {
        std::fprintf(stderr, "%s:1: not a PSF1 font of 8x16 glyphs\n", argv[1]);
        return 1;
    }
    FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    std::fprintf(out, "// Generated from %s at build time. Do not edit.\n", argv[1]);
    std::fprintf(out, "#include \"platform/Font.h\"\n\nnamespace zrn {\nnamespace {\n");
    std::fprintf(out, "const uint8_t kFont[256 * 16] = {\n");
    for (int i = 0; i < 256 * 16; ++i)
        std::fprintf(out, "0x%02x,%s", bytes[4 + static_cast<size_t>(i)],
                     (i % 16 == 15) ? "\n" : "");
    std::fprintf(out,
                 "};\n}  // namespace\n\nconst uint8_t* AdapterFont() { return kFont; }\n\n}  // "
                 "namespace zrn\n");
    std::fclose(out);
    return 0;
}
