// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace pictures {

// Thrown by ByteReader when a read would pass the end of its bytes; codecs
// catch it at their entry point and report kStreamReadError.
struct StreamEnded {};

inline const std::string kStreamReadError = "Stream read error";

// A little-endian reader over a bounded byte range. Every read is checked
// against what remains, so running out is one error raised in one place.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t size() const { return size_; }
    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return size_ - pos_; }
    const std::uint8_t* data() const { return data_; }
    const std::uint8_t* current() const { return data_ + pos_; }

    void seek(std::size_t pos) {
        if (pos > size_) throw StreamEnded{};
        pos_ = pos;
    }
    void skip(std::size_t n) {
        if (n > remaining()) throw StreamEnded{};
        pos_ += n;
    }
    const std::uint8_t* take(std::size_t n) {
        if (n > remaining()) throw StreamEnded{};
        const std::uint8_t* p = data_ + pos_;
        pos_ += n;
        return p;
    }
    std::uint8_t u8() { return *take(1); }
    std::uint16_t u16() {
        const std::uint8_t* p = take(2);
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    }
    std::uint32_t u32() {
        const std::uint8_t* p = take(4);
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
               std::uint32_t(p[3]) << 24;
    }
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace pictures
