/*
 * Keeps a process-wide table of PNG byte resources by id and a decode cache by file name, both
 * guarded by one mutex. LoadImageResource reads only a PNG's header for the size and hands out a
 * pointer into the cache. The pixels are decoded on the first Pixels call, once per cached image,
 * and the decode count rises then. DecodePng turns any PNG into 0xAARRGGBB words through libpng,
 * and WritePng writes such words back out as RGB. Nothing in this file removes a cache entry, so a
 * handle's image pointer stays valid after ClearImageResources.
 */
#include "platform/igraphics/Images.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/runtime/Files.h"

namespace igraphics {

namespace {

// Larger images than this are refused: the editor's largest is its background.
constexpr int kMaxSide = 8192;
// 2^24 is 16,777,216 pixels, e.g. 4096 x 4096; an 8192 x 8192 image passes kMaxSide but fails
// this.
constexpr int64_t kMaxPixels = int64_t{1} << 24;

struct Registration {
  std::string fileName;
  int frames = 1;
  const unsigned char* png = nullptr;
  std::size_t size = 0;
};

// One lock covers the registrations, the cache map and the decode count.
struct Registry {
  std::mutex mutex;
  std::map<int, Registration> byId;
  std::map<std::string, std::unique_ptr<CachedImage>> cache;
  int decoded = 0;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

class CachedImage {
 public:
  CachedImage(const unsigned char* png, std::size_t size) : png_(png), size_(size) {}

  const lice::Image& Pixels() {
    // call_once makes concurrent first draws decode only once while the others wait. The registry
    // lock is taken only after decoding, so a slow decode does not hold up LoadImageResource. A
    // failed decode leaves pixels_ empty and is not tried again.
    std::call_once(once_, [this] {
      DecodePng(png_, size_, &pixels_);
      Registry& r = TheRegistry();
      std::lock_guard<std::mutex> lock(r.mutex);
      ++r.decoded;
    });
    return pixels_;
  }

 private:
  const unsigned char* png_;
  std::size_t size_;
  std::once_flag once_;
  lice::Image pixels_;
};

const lice::Image& BitmapHandle::Pixels() const {
  // A function-local static, so the reference returned for an empty handle stays valid.
  static const lice::Image kNone;
  return image != nullptr ? image->Pixels() : kNone;
}

void RegisterImageResource(int id, const char* fileName, int frames, const unsigned char* png,
                           std::size_t size) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.byId[id] = Registration{fileName != nullptr ? fileName : "", frames, png, size};
}

void ClearImageResources() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.byId.clear();
}

int RegisteredImageCount() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  return static_cast<int>(r.byId.size());
}

bool RegisteredImage(int index, ImageRegistration* out) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  if (index < 0 || index >= static_cast<int>(r.byId.size())) return false;
  // Map order is ascending id, so index counts ids from the smallest; std::next walks the map, so
  // the cost grows with index.
  const auto& [id, reg] = *std::next(r.byId.begin(), index);
  *out = ImageRegistration{id, reg.fileName, reg.frames, reg.png, reg.size};
  return true;
}

BitmapHandle LoadImageResource(int id, const char* fileName, int frames) {
  BitmapHandle handle;
  handle.id = id;
  // A frame count of zero or below becomes 1; the handle keeps id and frames even when it stays
  // empty.
  handle.frames = frames > 0 ? frames : 1;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  const auto found = r.byId.find(id);
  if (found == r.byId.end()) return handle;
  const Registration& reg = found->second;
  int width = 0;
  int height = 0;
  // The header is checked before any cache slot exists, so data that fails adds nothing to the
  // cache.
  if (!ReadPngSize(reg.png, reg.size, &width, &height)) return handle;
  // The file name keys the cache: two ids naming one file share one image.
  const std::string key = fileName != nullptr ? fileName : reg.fileName;
  std::unique_ptr<CachedImage>& slot = r.cache[key];
  // Only the first load under a key creates the image, from that registration's bytes; later ids
  // with the same key reuse it unchanged.
  if (!slot) slot = std::make_unique<CachedImage>(reg.png, reg.size);
  handle.width = width;
  handle.height = height;
  handle.image = slot.get();
  return handle;
}

bool ReadPngSize(const unsigned char* png, std::size_t size, int* width, int* height) {
  if (png == nullptr || size == 0) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png, size)) return false;
  // These are the same size limits DecodePng applies. The outputs are left untouched when this is
  // false.
  const bool fits = image.width > 0 && image.height > 0 && image.width <= kMaxSide &&
                    image.height <= kMaxSide && int64_t{image.width} * image.height <= kMaxPixels;
  if (fits) {
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
  }
  png_image_free(&image);
  return fits;
}

namespace {

struct MemoryReader {
  const unsigned char* data;
  std::size_t size;
  std::size_t position;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  // position never passes size, so the subtraction cannot wrap; e.g. size 100, position 96, count
  // 8 gives 8 > 4 and png_error, which ends in Fail.
  if (count > reader->size - reader->position) png_error(png, "truncated");
  std::memcpy(out, reader->data + reader->position, count);
  reader->position += count;
}

// Warnings are dropped.
void Quiet(png_structp, png_const_charp) {}

// Errors jump back to DecodePng's setjmp, which frees the structs and returns false.
[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

}  // namespace

bool DecodePng(const unsigned char* png, std::size_t size, lice::Image* out) {
  *out = lice::Image{};
  // png_sig_cmp checks the 8-byte PNG signature before libpng is set up.
  if (png == nullptr || size < 8 || png_sig_cmp(png, 0, 8) != 0) return false;
  // Everything the error path needs lives before setjmp.
  lice::Image decoded;
  std::vector<png_bytep> rows;
  MemoryReader reader{png, size, 0};
  png_structp read = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
  if (read == nullptr) return false;
  png_infop info = png_create_info_struct(read);
  // Both a failed info allocation and any later libpng error land here; setjmp returns nonzero
  // after png_longjmp.
  if (info == nullptr || setjmp(png_jmpbuf(read))) {
    png_destroy_read_struct(&read, &info, nullptr);
    return false;
  }
  png_set_read_fn(read, &reader, ReadFromMemory);
  png_read_info(read, info);
  const png_uint_32 width = png_get_image_width(read, info);
  const png_uint_32 height = png_get_image_height(read, info);
  // Checked on the header, before any pixel memory is allocated.
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
      int64_t{width} * height > kMaxPixels) {
    png_destroy_read_struct(&read, &info, nullptr);
    return false;
  }
  // Every form becomes 8-bit BGRA, which is 0xAARRGGBB in a little-endian word; 16-bit channels keep
  // their upper byte's worth by scaling.
  const int colorType = png_get_color_type(read, info);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(read);
  if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(read, info) < 8)
    png_set_expand_gray_1_2_4_to_8(read);
  if (png_get_valid(read, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(read);
  if (png_get_bit_depth(read, info) == 16) png_set_scale_16(read);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(read);
  // Adds a 0xFF alpha after the colour bytes for forms without alpha; with png_set_bgr each pixel
  // lies as B, G, R, A in memory.
  png_set_filler(read, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(read);
  // Makes png_read_image run every interlace pass into the rows.
  png_set_interlace_handling(read);
  png_read_update_info(read, info);
  // After the transforms each pixel must take 4 bytes, or the rows would overrun the word buffer;
  // e.g. width 300 needs 1200 row bytes.
  if (png_get_rowbytes(read, info) != static_cast<png_size_t>(width) * 4) {
    png_destroy_read_struct(&read, &info, nullptr);
    return false;
  }
  decoded.width = static_cast<int>(width);
  decoded.height = static_cast<int>(height);
  decoded.pixels.assign(static_cast<size_t>(width) * height, 0u);
  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y)
    rows[y] = reinterpret_cast<png_bytep>(decoded.pixels.data() + static_cast<size_t>(y) * width);
  png_read_image(read, rows.data());
  png_read_end(read, nullptr);
  png_destroy_read_struct(&read, &info, nullptr);
  *out = std::move(decoded);
  return true;
}

int DecodedImageCount() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.decoded;
}

bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height) {
  std::FILE* file = runtime::OpenFile(path, "wb");
  if (file == nullptr) return false;
  // Three bytes a pixel: the top byte, alpha, is never written.
  std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      // Bits 16-23 give red, 8-15 green and 0-7 blue.
      row[static_cast<size_t>(x) * 3] = static_cast<unsigned char>(p >> 16);
      row[static_cast<size_t>(x) * 3 + 1] = static_cast<unsigned char>(p >> 8);
      row[static_cast<size_t>(x) * 3 + 2] = static_cast<unsigned char>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The close result counts too, so a failed final flush reports false.
  return std::fclose(file) == 0;
}

}  // namespace igraphics
