// A 32-bit software picture: the pixel container every picture of the game is kept
// in. Pixels are 0x00RRGGBB. The raster operations that draw into it are in
// core/raster.h.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace zk {

// Pen modes of the vector primitives (the numbers are the window's draw modes).
enum class PenMode : int { And = 9, Copy = 13, Or = 15 };

// Pixel storage whose new pixels are left as they are: every way a picture grows
// either fills it (Resize) or is followed by a caller that writes every pixel
// (ResizeForOverwrite, the PNG decoder), so a zero-fill first would be a wasted
// pass over memory, megabytes for a stage picture.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UninitializedAllocator<U>;
  };
  UninitializedAllocator() noexcept = default;
  template <class U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

class Surface {
 public:
  Surface() = default;
  Surface(int w, int h, uint32_t fill = 0) { Resize(w, h, fill); }

  // All or nothing: when the pixels cannot be had (std::bad_alloc) the picture keeps
  // its old size and pixels. A picture of the same size is refilled in place: every
  // stage load resizes the work picture, within the room it already has.
  void Resize(int w, int h, uint32_t fill = 0) { Reshape(w, h, true, fill); }
  // As Resize, but the pixels are left as they happen to be, for a caller that
  // writes every one of them next.
  void ResizeForOverwrite(int w, int h) { Reshape(w, h, false, 0); }
  int width() const { return w_; }

  int height() const { return h_; }
  bool empty() const { return px_.empty(); }
  uint32_t* data() { return px_.data(); }
  const uint32_t* data() const { return px_.data(); }
  uint32_t* row(int y) { return px_.data() + static_cast<std::size_t>(y) * w_; }
  const uint32_t* row(int y) const { return px_.data() + static_cast<std::size_t>(y) * w_; }
  uint32_t at(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x]; }
  void set(int x, int y, uint32_t c) { px_[static_cast<std::size_t>(y) * w_ + x] = c & 0xFFFFFFu; }
  void Fill(uint32_t c) {
    if (!skipPixels_) std::fill(px_.begin(), px_.end(), c & 0xFFFFFFu);
  }
  bool operator==(const Surface& o) const { return w_ == o.w_ && h_ == o.h_ && px_ == o.px_; }

  // Headless fast runs: the raster operations of core/raster.h (blits, pens,
  // fills, the stretch) leave a picture with this set untouched and return at once,
  // while everything the drawing code decides or counts still happens. Its pixels
  // then mean nothing; the game never reads them back.
  void SetPixelWorkSkipped(bool skip) { skipPixels_ = skip; }
  bool pixelWorkSkipped() const { return skipPixels_; }

 private:
  void Reshape(int w, int h, bool fillIt, uint32_t fill) {
    const int nw = w < 0 ? 0 : w, nh = h < 0 ? 0 : h;
    const std::size_t n = static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh);
    if (n <= px_.capacity()) {
      px_.resize(n);  // within the capacity: cannot fail
      w_ = nw;
      h_ = nh;
      if (fillIt) Fill(fill);
      return;
    }
    Pixels px;
    if (fillIt)
      px.assign(n, fill & 0xFFFFFFu);
    else
      px.resize(n);  // left as it is: the caller writes every pixel
    px_.swap(px);
    w_ = nw;
    h_ = nh;
  }

  int w_ = 0, h_ = 0;
  using Pixels = std::vector<uint32_t, UninitializedAllocator<uint32_t>>;
  Pixels px_;
  bool skipPixels_ = false;
};

}  // namespace zk
