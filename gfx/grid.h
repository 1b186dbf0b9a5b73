// A width x height array of fixed-size elements, row by row, that owns its
// storage or borrows storage owned elsewhere (the framebuffer's pixels).
#pragma once

#include <cstddef>
#include <cstdint>

namespace gfx {

template <typename T> class Grid {
public:
    Grid() = default;
    Grid(int32_t width, int32_t height) { resize(width, height); }
    ~Grid() { release(); }
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    // New uninitialised owned storage.
    void resize(int32_t width, int32_t height)
    {
        release();
        width_ = width > 0 ? width : 0;
        height_ = height > 0 ? height : 0;
        size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
        data_ = n ? new T[n] : nullptr;
        owned_ = true;
    }

    // Storage owned elsewhere; never freed here.
    void borrow(T* data, int32_t width, int32_t height)
    {
        release();
        data_ = data;
        width_ = width;
        height_ = height;
        owned_ = false;
    }

    void release()
    {
        if (owned_)
            delete[] data_;
        data_ = nullptr;
        width_ = height_ = 0;
        owned_ = true;
    }

    T* data() { return data_; }
    const T* data() const { return data_; }
    T* row(int32_t y) { return data_ + static_cast<size_t>(y) * width_; }
    const T* row(int32_t y) const { return data_ + static_cast<size_t>(y) * width_; }
    T& at(int32_t x, int32_t y) { return row(y)[x]; }
    const T& at(int32_t x, int32_t y) const { return row(y)[x]; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    size_t count() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_); }
    bool owned() const { return owned_; }

private:
    T* data_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    bool owned_ = true;
};

} // namespace gfx
