// PNG to icon and back through libpng's simplified interface, which reads
// every colour type, depth and transparency form as 8-bit RGBA.
#include "icontool/IconConvert.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/Graphics.h"
#include "platform/picture/FrameConvert.h"
#include "ui/IconFile.h"

namespace zrn {

namespace {

struct Rgba {
    uint8_t red = 0, green = 0, blue = 0, alpha = 0;
};

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<Rgba> pixels;
    const Rgba& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

std::array<std::array<uint8_t, 3>, 16> ScreenColours() {
    std::array<std::array<uint8_t, 3>, 16> colours{};
    for (size_t i = 0; i < 16; ++i) {
        const Rgb6& c = StandardPalette()[i];
        colours[i] = {Level8(c.red), Level8(c.green), Level8(c.blue)};
    }
    return colours;
}

uint8_t IconColour(const Rgba& pixel, const IconOptions& options) {
    if (pixel.alpha < 128) return static_cast<uint8_t>(options.background);
    return NearestColour(pixel.red, pixel.green, pixel.blue);
}

// The source pixels under output pixel (x, y) of a scaled copy, averaged with
// their transparency weighing in, so that a transparent pixel lends no colour.
Rgba AverageBox(const RgbaImage& source, int x0, int x1, int y0, int y1) {
    uint64_t red = 0, green = 0, blue = 0, alpha = 0, count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgba& p = source.At(x, y);
            red += static_cast<uint64_t>(p.red) * p.alpha;
            green += static_cast<uint64_t>(p.green) * p.alpha;
            blue += static_cast<uint64_t>(p.blue) * p.alpha;
            alpha += p.alpha;
            ++count;
        }
    Rgba average;
    average.alpha = static_cast<uint8_t>((alpha + count / 2) / count);
    if (alpha > 0) {
        average.red = static_cast<uint8_t>((red + alpha / 2) / alpha);
        average.green = static_cast<uint8_t>((green + alpha / 2) / alpha);
        average.blue = static_cast<uint8_t>((blue + alpha / 2) / alpha);
    }
    return average;
}

// The image scaled to fit 31 by 31 with its proportions kept, centred on
// fully transparent pixels.
RgbaImage FitToIcon(const RgbaImage& source) {
    const int longest = std::max(source.width, source.height);
    const int width = std::max(1, (source.width * kIconSizePx + longest / 2) / longest);
    const int height = std::max(1, (source.height * kIconSizePx + longest / 2) / longest);
    const int left = (kIconSizePx - width) / 2, top = (kIconSizePx - height) / 2;
    RgbaImage fitted;
    fitted.width = fitted.height = kIconSizePx;
    fitted.pixels.assign(static_cast<size_t>(kIconSizePx) * kIconSizePx, Rgba{});
    for (int y = 0; y < height; ++y) {
        const int y0 = y * source.height / height;
        const int y1 = std::max(y0 + 1, (y + 1) * source.height / height);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * source.width / width;
            const int x1 = std::max(x0 + 1, (x + 1) * source.width / width);
            fitted.pixels[static_cast<size_t>(top + y) * kIconSizePx + left + x] =
                AverageBox(source, x0, x1, y0, y1);
        }
    }
    return fitted;
}

// libpng reports errors by a long jump; the message is kept for the user.
struct PngReading {
    const std::string* bytes = nullptr;
    size_t at = 0;
    std::string error;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* reading = static_cast<PngReading*>(png_get_io_ptr(png));
    if (reading->bytes->size() - reading->at < count) png_error(png, "the file ends early");
    std::memcpy(out, reading->bytes->data() + reading->at, count);
    reading->at += count;
}

[[noreturn]] void KeepError(png_structp png, png_const_charp message) {
    static_cast<PngReading*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// The header's size, then, when `size` allows it, every pixel as 8-bit RGBA.
// Samples are taken as stored: no gamma is applied, 16-bit samples are
// scaled to 8, and a transparent colour or palette entry becomes alpha 0.
std::string ReadPng(const std::string& bytes, RgbaImage& image,
                    const std::function<std::string(int, int)>& size) {
    PngReading reading{&bytes, 0, {}};
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, KeepError, IgnoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        return "out of memory";
    }
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return "not a readable PNG image (" + reading.error + ")";
    }
    png_set_read_fn(png, &reading, ReadBytes);
    png_read_info(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    if (std::string refusal = size(image.width, image.height); !refusal.empty()) {
        png_destroy_read_struct(&png, &info, nullptr);
        return refusal;
    }
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    image.pixels.assign(static_cast<size_t>(image.width) * image.height, Rgba{});
    for (int y = 0; y < image.height; ++y)
        rows.push_back(
            reinterpret_cast<png_bytep>(&image.pixels[static_cast<size_t>(y) * image.width]));
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return {};
}

}  // namespace

bool LooksLikePng(const std::string& bytes) {
    return bytes.size() >= 8 &&
           png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0;
}

bool LooksLikeIcon(const std::string& bytes) {
    return !bytes.empty() && static_cast<uint8_t>(bytes[0]) == 0xFD;
}

uint8_t NearestColour(uint8_t red, uint8_t green, uint8_t blue) {
    static const auto colours = ScreenColours();
    uint8_t nearest = 0;
    int best = -1;
    for (size_t i = 0; i < colours.size(); ++i) {
        const int dr = red - colours[i][0], dg = green - colours[i][1], db = blue - colours[i][2];
        const int distance = dr * dr + dg * dg + db * db;
        if (best < 0 || distance < best) {
            best = distance;
            nearest = static_cast<uint8_t>(i);
        }
    }
    return nearest;
}

Converted PngToIcon(const std::string& png, const IconOptions& options) {
    RgbaImage image;
    const std::string error = ReadPng(png, image, [&](int width, int height) -> std::string {
        if (!options.fit && (width != kIconSizePx || height != kIconSizePx))
            return "the image is " + std::to_string(width) + " by " + std::to_string(height) +
                   " pixels; an icon is 31 by 31 (--fit scales it)";
        // Huge images are refused before their pixels take memory.
        if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > (uint64_t{1} << 26))
            return "the image is too large to scale";
        return {};
    });
    if (!error.empty()) return {{}, error};
    if (options.fit) image = FitToIcon(image);

    IconImage icon;
    icon.width = icon.height = kIconSizePx;
    icon.pixels.resize(image.pixels.size());
    for (size_t i = 0; i < image.pixels.size(); ++i)
        icon.pixels[i] = IconColour(image.pixels[i], options);
    return {EncodeIcon(icon), {}};
}

Converted IconToPng(const std::string& iconFile) {
    const DecodedIcon icon = DecodeIcon(iconFile);
    if (icon.problem) return {{}, IconProblemText(*icon.problem)};
    const auto colours = ScreenColours();
    png_image writer;
    std::memset(&writer, 0, sizeof writer);
    writer.version = PNG_IMAGE_VERSION;
    writer.width = static_cast<png_uint_32>(icon.image.width);
    writer.height = static_cast<png_uint_32>(icon.image.height);
    writer.format = PNG_FORMAT_RGB_COLORMAP;
    writer.colormap_entries = 16;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(writer, size, 0, icon.image.pixels.data(), 0,
                                         colours.data()))
        return {{}, std::string("cannot make the PNG (") + writer.message + ")"};
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&writer, bytes.data(), &size, 0, icon.image.pixels.data(), 0,
                                   colours.data()))
        return {{}, std::string("cannot make the PNG (") + writer.message + ")"};
    bytes.resize(size);
    return {bytes, {}};
}

}  // namespace zrn
