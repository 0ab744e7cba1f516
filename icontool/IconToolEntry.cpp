// SPDX-License-Identifier: MIT
// ZRNICON: turns a PNG into an icon file the shell draws, or an icon back into a PNG.
#include <optional>
#include <string>
#include <vector>

#include "icontool/IconConvert.h"
#include "platform/host/Files.h"
#include "platform/host/Process.h"
#include "state/VersionLine.h"

namespace {

// Runs one conversion per call. The arguments are sorted into options and exactly two file names,
// the input is read whole, and its first bytes decide whether PngToIcon or IconToPng gets it. The
// output is written last, after every check and the conversion have passed, so a refusal on the
// way leaves it untouched. Each failure goes through Fail, whose status main returns.
constexpr int kFailed = 1;    // the input or the output let us down
constexpr int kBadUsage = 2;  // the command line is wrong

const char kHelp[] =
    "usage: zrnicon [--background N] [--fit] IN.png OUT.icn\n"
    "       zrnicon IN.icn OUT.png\n"
    "       zrnicon --help | --version\n"
    "\n"
    "Turns a PNG (any colour type, with or without transparency) into an icon\n"
    "file, each pixel the nearest of the 16 screen colours, or an icon file back\n"
    "into a PNG. Which way is told by what IN holds, not by its name.\n"
    "\n"
    "  --background N  colour 0 to 15 for pixels more than half transparent\n"
    "                  (default 15, white, the active window's client area)\n"
    "  --fit           scale an image that is not 31 by 31 to fit, keeping its\n"
    "                  proportions; without it such an image is refused\n"
    "  --help          this text\n"
    "  --version       the program's name and version\n"
    "\n"
    "Exit status: 0 done, 1 the input cannot be read or converted or the output\n"
    "cannot be written (an old output is left as it was; only a regular file is\n"
    "replaced), 2 a wrong command line or the input and the output the same file.\n";

// Hands the status back so that main can report and leave in a single return statement.
int Fail(int status, const std::string& message) {
    zrn::WriteStandardError("zrnicon: " + message + "\n");
    return status;
}

// Digits only, so a sign or a blank is refused. "7" and "07" both give 7, while "015" is too long
// and "16" is out of range.
std::optional<int> ColourNumber(const std::string& text) {
    if (text.empty() || text.size() > 2 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    // At most two digits get this far, so the conversion can neither throw nor overflow.
    const int value = std::stoi(text);
    if (value > 15) return std::nullopt;
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    zrn::IconOptions options;
    bool backgroundGiven = false;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // An empty argument or a lone "-" counts as a file name, as does everything after "--",
        // which lets a name begin with a dash.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            files.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            // Acts at once: later arguments are not looked at, though a bad one before it has
            // already ended the run with status 2.
            zrn::WriteStandardOutput(kHelp);
            return 0;
        } else if (argument == "--version") {
            zrn::WriteStandardOutput(zrn::VersionLine("zrnicon"));
            return 0;
        } else if (argument == "--fit") {
            options.fit = true;
        } else if (argument == "--background" || argument.rfind("--background=", 0) == 0) {
            std::string value;
            if (argument == "--background") {
                if (i + 1 >= argc)
                    return Fail(kBadUsage, "--background needs a colour number 0 to 15");
                // The next argument is taken whatever it looks like, so "--background --fit" is
                // refused with '--fit' as the wrong colour. In the other form, "--background="
                // leaves an empty value, which ColourNumber refuses too.
                value = argv[++i];
            } else {
                value = argument.substr(std::string("--background=").size());
            }
            const std::optional<int> colour = ColourNumber(value);
            if (!colour)
                return Fail(kBadUsage,
                            "--background takes a colour number 0 to 15, not '" + value + "'");
            options.background = *colour;
            // Kept apart from the colour because an explicit 15 equals the default, and the
            // icon-to-PNG direction must still refuse it.
            backgroundGiven = true;
        } else {
            return Fail(kBadUsage, "unknown option '" + argument + "' (zrnicon --help lists them)");
        }
    }
    if (files.size() != 2)
        return Fail(kBadUsage, "give one input and one output file (zrnicon --help)");
    const std::string& in = files[0];
    const std::string& out = files[1];
    // However the two are spelt: another case, "\\" for "/", a link.
    if (zrn::SameFile(in, out))
        return Fail(kBadUsage, "the input and the output are the same file");

    const std::optional<std::string> input = zrn::ReadWholeFile(in);
    if (!input) return Fail(kFailed, in + ": cannot be read");
    zrn::Converted converted;
    // The two tests cannot both hold, since a PNG signature does not start with the icon's 0xFD.
    // They look only at the leading bytes; damage further in comes back as the converter's error.
    if (zrn::LooksLikePng(*input)) {
        converted = zrn::PngToIcon(*input, options);
    } else if (zrn::LooksLikeIcon(*input)) {
        // Still a usage error, though found only now: the direction is not known until the input
        // has been read.
        if (options.fit || backgroundGiven)
            return Fail(kBadUsage,
                        "--fit and --background apply only when making an icon from a PNG");
        converted = zrn::IconToPng(*input);
    } else {
        return Fail(kFailed, in + ": neither a PNG image nor an icon file");
    }
    // Must come before the write: on an error the converters return empty bytes, which would
    // otherwise replace the old output.
    if (!converted.error.empty()) return Fail(kFailed, in + ": " + converted.error);
    // Written as a new file that takes the name only when whole: a failed
    // write leaves the old output as it was, and a FIFO or a device there
    // is refused, never written or removed.
    if (!zrn::WriteWholeFile(out, converted.bytes))
        return Fail(kFailed, out + ": cannot be written");
    return 0;
}
