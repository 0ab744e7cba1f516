// SPDX-License-Identifier: MIT
// Fuzz support: one temporary home per fuzzing process and a fresh headless
// machine for every input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"

namespace zrn::fuzz {

// The input as bytes, for the readers that take text.
inline std::string Bytes(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A headless machine with the shell state reset and the given event script
// queued, installed as the platform, in a temporary home that is the current
// directory and that holds only `scripts/` and `cache/` when an input begins.
class Machine {
public:
    explicit Machine(const std::string& events = "");
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // Writes a file below the home, "/" separating directories.
    void Write(const std::string& relative, const std::string& bytes) const;
    // Runs fn; an end of the program inside it is caught.
    void RunToEnd(const std::function<void()>& fn) const;
    // Slot 1 in use and active, a 300 x 200 window at (100, 100) on the
    // graphics screen: somewhere for controls to be read into and drawn.
    void OneWindow() const;

    HeadlessBackend* backend = nullptr;

private:
    std::unique_ptr<Platform> platform_;
};

}  // namespace zrn::fuzz
