/*
 * Builds, at compile time, one 156-byte uncompressed 24-bit bitmap per skin from a top-down list
 * of RRGGBB colours, and serves them by name. BuildStrip packs a header and bottom-up rows into
 * each kStrips entry. FindStripResource scans that array by name, SkinStripBitmap reaches it
 * through the skin table's strip name for an index, and StripBmpFile puts a 14-byte file header in
 * front of that. StripPixel works the other way: it parses either form from raw bytes and checks
 * every header field and size it relies on before it indexes a pixel.
 */
#include "skin/skin_strips.h"

#include <algorithm>
#include <iterator>

#include "data/charset.h"
#include "skin/skin_table.h"

namespace lexra {
namespace {

using StripBytes = std::array<std::uint8_t, kStripBitmapSize>;

// Writes the low `bytes` bytes of `value`, least significant first, as the BMP header fields need;
// callers here pass 2 or 4. For value 156 and bytes 4 it writes 9C 00 00 00.
constexpr void PutLe(std::uint8_t* at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Lays out a strip from its 29 colours, written RRGGBB from the top row
// down, as the 156 bitmap bytes. Taking exactly 29 arguments makes a strip
// with a row too many or too few fail to compile.
template <typename... Rows>
constexpr StripBytes BuildStrip(Rows... rows) {
  static_assert(sizeof...(rows) == kStripHeight, "a strip has 29 rows");
  // Each colour argument, whatever integer type it was written as, is widened to 32 bits so the
  // shifts below see the full RRGGBB value.
  const std::uint32_t top_down[] = {static_cast<std::uint32_t>(rows)...};
  // Starts all zero, so the header fields not written below are zero without further work.
  StripBytes b{};
  PutLe(&b[0], kBitmapInfoHeaderSize, 4);  // biSize
  PutLe(&b[4], kStripWidth, 4);            // biWidth
  PutLe(&b[8], kStripHeight, 4);           // biHeight, positive: bottom-up
  PutLe(&b[12], 1, 2);                     // biPlanes
  PutLe(&b[14], 24, 2);                    // biBitCount
  PutLe(&b[16], 0, 4);                     // biCompression: BI_RGB
  // Each 1-pixel row is 3 colour bytes padded to 4, so the pixel area is 29 * 4 = 116 bytes, and
  // 40 + 116 = 156 fills the array exactly.
  PutLe(&b[20], kStripHeight * 4, 4);      // biSizeImage
  // biXPelsPerMeter, biYPelsPerMeter, biClrUsed, biClrImportant stay 0.
  for (int row = 0; row < kStripHeight; ++row) {
    // The bitmap stores its bottom row first, so top row r goes to stored row 28 - r: row 0 lands
    // at byte 40 + 28 * 4 = 152 and row 28 at byte 40.
    std::uint8_t* pixel = &b[kBitmapInfoHeaderSize + static_cast<std::size_t>(kStripHeight - 1 - row) * 4];
    const std::uint32_t rgb = top_down[row];
    // Pixels are stored blue, green, red, so 0x6C8CBD becomes the bytes BD 8C 6C.
    pixel[0] = static_cast<std::uint8_t>(rgb);        // blue
    pixel[1] = static_cast<std::uint8_t>(rgb >> 8);   // green
    pixel[2] = static_cast<std::uint8_t>(rgb >> 16);  // red
    // The fourth byte only pads the row to 4 bytes; StripPixel steps over it through its stride.
    pixel[3] = 0;
  }
  return b;
}

// Pairs a strip's lookup name with its bytes; because kStrips is a constexpr array with static
// storage, spans returned into `bytes` stay valid for the whole run.
struct StripResource {
  std::string_view name;
  StripBytes bytes;
};

// Rows 0-9, 10-19 and 20-28 of each strip, one line each.
// clang-format off
constexpr StripResource kStrips[] = {
    {"AquaBlue_T", BuildStrip(
        0x6C8CBD, 0xCDE0F7, 0xC1D5F1, 0xBAD0EF, 0xB2CBED, 0xABC7EC, 0xA4C2EB, 0x9EBFEA, 0x97BAE9, 0x92B7E8,
        0x5892DE, 0x5995DF, 0x5B97E1, 0x5D99E3, 0x5F9BE4, 0x619EE6, 0x63A0E8, 0x65A3EA, 0x67A5EB, 0x69A7ED,
        0x6AA9EE, 0x6CABF0, 0x6EADF1, 0x6FAEF2, 0x70B0F3, 0x71B1F4, 0x72B2F5, 0x72B2F5, 0x2C7DD2
    )},
    {"CoronaH_T", BuildStrip(
        0x99BFF3, 0xA3C4FE, 0x9BB9F4, 0x88A3DE, 0x768CCB, 0x687BBD, 0x5F70B4, 0x596AAF, 0x5667AC, 0x5667AB,
        0x5667AB, 0x5667AB, 0x5768AC, 0x5868AC, 0x5868AD, 0x5868AD, 0x5869AE, 0x596AAD, 0x596AAD, 0x5A6BAE,
        0x5B6CAF, 0x5A6CB0, 0x5B6CB0, 0x5A6CB0, 0x5A6CB0, 0x5B6CB0, 0x5D6EB2, 0x5366AB, 0x384F95
    )},
    {"Eb5AquaBlue_T", BuildStrip(
        0x0036D0, 0xBDAAE2, 0x7460E7, 0x7762E9, 0x7B64EB, 0x7E67EC, 0x8069EE, 0x836AEF, 0x846BEF, 0x866CF0,
        0x866CF1, 0x866EF2, 0x866EF2, 0x866EF3, 0x866CF3, 0x856CF3, 0x836BF2, 0x826AF2, 0x7F68F1, 0x7D67F0,
        0x7A64EF, 0x7763EF, 0x7461ED, 0x715FEC, 0x6D5CEA, 0x6A59E9, 0x6557E7, 0xA489FA, 0x0036D0
    )},
    {"Eb5AquaGray_T", BuildStrip(
        0x666666, 0xD9D9D9, 0xD7D7D7, 0xD3D3D3, 0xD0D0D0, 0xCDCDCD, 0xC9C9C9, 0xC6C6C6, 0xC3C3C3, 0xC0C0C0,
        0x959595, 0x979797, 0x999999, 0x9C9C9C, 0x9F9F9F, 0xA1A1A1, 0xA3A3A3, 0xA6A6A6, 0xA8A8A8, 0xAAAAAA,
        0xADADAD, 0xAEAEAE, 0xB1B1B1, 0xB3B3B3, 0xB4B4B4, 0xB6B6B6, 0xB8B8B8, 0xB9B9B9, 0x666666
    )},
    {"Eb5AquaRed_T", BuildStrip(
        0xA32929, 0xF0C3C3, 0xEFBEBE, 0xEEB9B9, 0xECB4B4, 0xEBAFAF, 0xEAA9A9, 0xE8A4A4, 0xE79E9E, 0xE69B9B,
        0xD55656, 0xD65959, 0xD65C5C, 0xD86161, 0xD96666, 0xDA6969, 0xDA6C6C, 0xDC7171, 0xDC7474, 0xDD7777,
        0xDE7C7C, 0xDF7E7E, 0xE08181, 0xE18686, 0xE18787, 0xE28B8B, 0xE28C8C, 0xE38F8F, 0xA32929
    )},
    {"Eb1Pink", BuildStrip(
        0xC665CD, 0xDDA3E1, 0xD99ADE, 0xD691DB, 0xD287D8, 0xD07FD6, 0xC768CE, 0xC96ED0, 0xCC76D3, 0xD07FD6,
        0xD287D8, 0xD691DB, 0xD99ADE, 0xDDA3E1, 0xE0ACE4, 0xE3B5E7, 0xE7BEEA, 0xE9C5EC, 0xECCBEE, 0xEDCFEF,
        0xEED1F0, 0xEED1F0, 0xEDCEEF, 0xECCBEE, 0xE9C5EC, 0xE7BEEA, 0xE3B5E7, 0xE0ACE4, 0xC665CD
    )},
    {"zYellowX", BuildStrip(
        0x989823, 0xEEEEB6, 0xEAEAA1, 0xE5E58F, 0xE3E384, 0xDEDE70, 0xDBDB61, 0xD9D956, 0xD5D547, 0xD3D33E,
        0x939322, 0x989823, 0xA0A025, 0xA5A526, 0xAAAA27, 0xAEAE28, 0xB5B52A, 0xBFBF2C, 0xC5C52D, 0xCFCF2F,
        0xD1D134, 0xD3D33E, 0xD5D547, 0xD6D64C, 0xD7D751, 0xD9D956, 0xDADA5B, 0xDADA5B, 0x989823
    )},
    {"Eb4aquaGreen", BuildStrip(
        0x005800, 0x9BDB9B, 0x83D883, 0x7DD57D, 0x71CF71, 0x5FC65F, 0x4CC04C, 0x3AB73A, 0x2EB12E, 0x008300,
        0x008900, 0x008C00, 0x008F00, 0x009200, 0x039503, 0x0A9B0A, 0x10A110, 0x16A416, 0x1CA71C, 0x22AA22,
        0x28AD28, 0x34B434, 0x40BA40, 0x46C046, 0x52C352, 0x65C965, 0x6BCF6B, 0x77D277, 0x005800
    )},
    {"Eb4aquaNavy", BuildStrip(
        0x4D69C5, 0xDEE3F4, 0xD8DEF2, 0xD2D9F0, 0xCCD4EE, 0xC6CFEC, 0xC0CAEA, 0xBAC5E9, 0xB4C0E7, 0x8A9CD9,
        0x8D9FDA, 0x8EA0DA, 0x91A2DB, 0x94A5DC, 0x97A7DD, 0x9CACDF, 0xA0AFE0, 0xA5B3E2, 0xA9B6E3, 0xAEBBE5,
        0xB1BDE6, 0xB7C2E8, 0xBBC6E9, 0xBEC8EA, 0xC3CCEB, 0xC8D1ED, 0xCBD3EE, 0xCED6EF, 0x4D69C5
    )},
    {"Eb4aquaRed", BuildStrip(
        0xCC4646, 0xF6DDDD, 0xF4D7D7, 0xF2D0D0, 0xF0CACA, 0xEFC4C4, 0xEDBEBE, 0xEBB7B7, 0xEAB1B1, 0xDE8585,
        0xDE8888, 0xDF8A8A, 0xE08D8D, 0xE19090, 0xE19393, 0xE39898, 0xE49D9D, 0xE5A1A1, 0xE7A6A6, 0xE8ABAB,
        0xE9AEAE, 0xEAB4B4, 0xECB9B9, 0xEDBCBC, 0xEEC1C1, 0xEFC5C5, 0xF0C9C9, 0xF1CCCC, 0xCC4646
    )},
    {"WinXp_T", BuildStrip(
        0x0058EE, 0x3F97FF, 0x2B90FF, 0x0372FF, 0x0365F1, 0x005CE9, 0x0058E6, 0x0054E3, 0x0054E3, 0x0054E3,
        0x0055E5, 0x0055E5, 0x0055E5, 0x0055E5, 0x0055EA, 0x0055EA, 0x0058EE, 0x005BF2, 0x005AF5, 0x0060F9,
        0x0164F9, 0x026AFE, 0x026AFE, 0x026AFE, 0x026AFE, 0x0065FD, 0x0060FC, 0x004DE3, 0x0058EE
    )},
    {"WinXpOlive_T", BuildStrip(
        0x8BA169, 0xEAF5C9, 0xE0E7B8, 0xC2CD95, 0xB8C58D, 0xAFBC84, 0xAAB883, 0xA8B680, 0xA8B680, 0xA8B680,
        0xAAB883, 0xAAB883, 0xAAB883, 0xAAB883, 0xADBD85, 0xADBD85, 0xB0C088, 0xB4C48B, 0xB5C68D, 0xBAC88E,
        0xBBC88F, 0xC2CD95, 0xC2CD95, 0xC2CD95, 0xC2CD95, 0xBBC98F, 0xBBC98F, 0xA7B680, 0x8BA169
    )},
    {"WinXpSilver_T", BuildStrip(
        0x66667E, 0xA8A7BF, 0xFFFFFF, 0xD7D8E2, 0xBCBCCF, 0xA8A7BF, 0xA4A3BE, 0xACABC4, 0xAFAEC7, 0xB1B3C8,
        0xB4B6C7, 0xB6B8C9, 0xBABCCC, 0xBDC0CE, 0xC1C4D2, 0xC4C8D4, 0xCBCED9, 0xCFD2DD, 0xD6D8E0, 0xDCDEE5,
        0xE3E4EA, 0xEAECF0, 0xF0F1F5, 0xF6F7F9, 0xFBFCFC, 0xFFFFFF, 0xE4E3E3, 0xBCBDCD, 0x66667E
    )},
    {"AquaPink", BuildStrip(
        0xC34EDB, 0xEECFF5, 0xE9C0F2, 0xE6B8F0, 0xE4B0EF, 0xE1A9ED, 0xDFA2EC, 0xDE9DEB, 0xDC97EA, 0xDA92E9,
        0xC659DD, 0xC75BDD, 0xC85EDE, 0xC962DF, 0xCA63DF, 0xCB67E0, 0xCC6AE1, 0xCD6DE1, 0xCF71E2, 0xD074E3,
        0xD076E3, 0xD279E4, 0xD27BE4, 0xD27CE4, 0xD37EE5, 0xD480E5, 0xD481E5, 0xBC3DD7, 0xC34EDB
    )},
    {"zBlueX", BuildStrip(
        0x274194, 0xA6B8FF, 0x9AAFF0, 0x8EA9E7, 0x85A3E1, 0x74A0DB, 0x659DD8, 0x5C97D3, 0x508ECD, 0x4788CA,
        0x0347B2, 0x064AB5, 0x0950BB, 0x0C53BE, 0x0F56C1, 0x125CC4, 0x155FCA, 0x1862D3, 0x1B68D8, 0x1E6BE1,
        0x216EE4, 0x2774EA, 0x2C77F0, 0x2F7AF3, 0x327DF6, 0x3580F9, 0x3885FC, 0x3885FC, 0x274194
    )},
    {"zGrayX", BuildStrip(
        0x5D5D5D, 0xD2D2D2, 0xC5C5C5, 0xBABABA, 0xB3B3B3, 0xA7A7A7, 0x9E9E9E, 0x979797, 0x8E8E8E, 0x888888,
        0x5A5A5A, 0x5D5D5D, 0x626262, 0x656565, 0x686868, 0x6B6B6B, 0x6F6F6F, 0x757575, 0x797979, 0x7F7F7F,
        0x828282, 0x888888, 0x8E8E8E, 0x919191, 0x949494, 0x979797, 0x9A9A9A, 0x9A9A9A, 0x5D5D5D
    )},
    {"zBlackGreenX", BuildStrip(
        0x2C4C4D, 0x7B9596, 0x738D8D, 0x6B8684, 0x678280, 0x5E7D78, 0x567971, 0x51746B, 0x4A6F66, 0x456C62,
        0x20554E, 0x225750, 0x255A52, 0x275C54, 0x295E56, 0x2B6057, 0x2D635A, 0x306860, 0x336C63, 0x367067,
        0x377269, 0x3B766D, 0x3F7A72, 0x417C74, 0x437E76, 0x458078, 0x468178, 0x468178, 0x2C4C4D
    )},
    {"WinVista1", BuildStrip(
        0x494F58, 0x838A9B, 0x686E7E, 0x5B6173, 0x4E5466, 0x454B5D, 0x393D4D, 0x2F3040, 0x2E303F, 0x2D2F3D,
        0x2B2B3B, 0x292A3A, 0x282A38, 0x272936, 0x252737, 0x222634, 0x222531, 0x212230, 0x1F212F, 0x1E202F,
        0x1E1F2F, 0x1D1F2C, 0x1C1E2A, 0x1B1D29, 0x1A1C28, 0x1A1C29, 0x191B28, 0x191A27, 0x1A1B27
    )},
    {"WinVista2", BuildStrip(
        0x51566A, 0x788279, 0x869583, 0x879685, 0x828F80, 0x7C867B, 0x768478, 0x717F73, 0x6E7F6F, 0x6D7D70,
        0x667D6B, 0x687E6F, 0x224525, 0x254D26, 0x265123, 0x2A571E, 0x2E611E, 0x30681F, 0x327120, 0x34781F,
        0x388223, 0x3D8924, 0x3E9223, 0x409921, 0x44A222, 0x48A924, 0x4BB028, 0x4FB629, 0x388223
    )},
    {"WinVista3", BuildStrip(
        0x50576A, 0x9FABC5, 0x818795, 0x797F8F, 0x737989, 0x6C7284, 0x656B7D, 0x5F6577, 0x585E70, 0x53596B,
        0x4C5264, 0x494F61, 0x454B5D, 0x42485A, 0x303342, 0x2E2F3F, 0x2D2E3E, 0x292A3A, 0x282A37, 0x262737,
        0x232733, 0x212531, 0x1F212E, 0x1D212D, 0x1B1D29, 0x1B1C28, 0x1A1B27, 0x181926, 0x161F3E
    )},
};
// clang-format on
static_assert(std::size(kStrips) == kSkinCount);

// Different lengths fail at once; otherwise each byte pair is compared after LowerAZ, so "zbluex"
// matches "zBlueX". The cast to unsigned char keeps bytes above 127 from reaching LowerAZ as
// negative values.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAZ(static_cast<unsigned char>(a[i])) != LowerAZ(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Reads `count` bytes at `at` as a little-endian number, starting from the highest byte and
// shifting each lower one in below it: 9C 00 00 00 gives 156. There is no bounds check, so each
// caller first makes sure at + count lies within `bytes`.
std::uint32_t ReadLe(std::span<const std::uint8_t> bytes, std::size_t at, int count) noexcept {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

}  // namespace

// A linear scan over the twenty strips; on a match the returned span points into kStrips and is
// 156 bytes long.
std::span<const std::uint8_t> FindStripResource(std::string_view name) noexcept {
  for (const StripResource& strip : kStrips) {
    if (SameNameIgnoringCase(strip.name, name)) return strip.bytes;
  }
  return {};
}

// SkinTableRowFor already maps an out-of-range index to the fallback row, and every strip name in
// the skin table has an entry in kStrips, so this span is never empty.
std::span<const std::uint8_t> SkinStripBitmap(int index) noexcept {
  return FindStripResource(SkinTableRowFor(index).StripName);
}

std::array<std::uint8_t, kStripBmpFileSize> StripBmpFile(int index) noexcept {
  // Zero-initialised, so the two reserved header fields at bytes 6-9 stay 0.
  std::array<std::uint8_t, kStripBmpFileSize> file{};
  file[0] = 'B';
  file[1] = 'M';
  // bfSize is the whole file, 170. bfOffBits is 14 + 40 = 54, because no colour table sits between
  // the info header and the 24-bit pixels.
  PutLe(&file[2], kStripBmpFileSize, 4);                               // bfSize
  PutLe(&file[10], kBitmapFileHeaderSize + kBitmapInfoHeaderSize, 4);  // bfOffBits
  const std::span<const std::uint8_t> bitmap = SkinStripBitmap(index);
  // The 156 bitmap bytes fill bytes 14-169, which is exactly the rest of the file.
  std::copy(bitmap.begin(), bitmap.end(), file.begin() + kBitmapFileHeaderSize);
  return file;
}

// Reads only column 0, but accepts any positive width and height, either row order, and any pixel
// offset a file header gives, as long as the layout checks below pass.
std::optional<Color> StripPixel(std::span<const std::uint8_t> bitmap, int row) noexcept {
  std::size_t info = 0;
  std::size_t pixels = 0;
  // A leading "BM" marks a file header in front of the info header; otherwise the info header
  // starts at byte 0 and `info` stays 0.
  const bool is_file = bitmap.size() >= 2 && bitmap[0] == 'B' && bitmap[1] == 'M';
  if (is_file) {
    // A file needs its 14 header bytes and the 40 info-header bytes before any field is read.
    if (bitmap.size() < kBitmapFileHeaderSize + kBitmapInfoHeaderSize) return std::nullopt;
    info = kBitmapFileHeaderSize;
    pixels = ReadLe(bitmap, 10, 4);
  } else if (bitmap.size() < kBitmapInfoHeaderSize) {
    return std::nullopt;
  }
  const std::uint32_t header_size = ReadLe(bitmap, info, 4);
  const auto width = static_cast<std::int32_t>(ReadLe(bitmap, info + 4, 4));
  const auto height = static_cast<std::int32_t>(ReadLe(bitmap, info + 8, 4));
  const std::uint32_t bit_count = ReadLe(bitmap, info + 14, 2);
  const std::uint32_t compression = ReadLe(bitmap, info + 16, 4);
  // Rejects anything that is not an uncompressed 24-bit bitmap of positive width. INT32_MIN is
  // refused because its magnitude cannot be made positive in 32 bits.
  if (header_size < kBitmapInfoHeaderSize || width <= 0 || height == 0 || height == INT32_MIN ||
      bit_count != 24 || compression != 0) {
    return std::nullopt;
  }
  // A 24-bit bitmap has no colour table: its pixels follow the info header
  // unless a file header says otherwise.
  if (!is_file) pixels = header_size;
  // A negative height means top-down rows; either way, the row count is its magnitude.
  const std::uint64_t rows =
      height > 0 ? static_cast<std::uint64_t>(height) : static_cast<std::uint64_t>(-height);
  if (row < 0 || static_cast<std::uint64_t>(row) >= rows) return std::nullopt;
  // Rows are padded to a multiple of 4 bytes: width 1 gives (3 + 3) / 4 * 4 = 4, and width 5 gives
  // (15 + 3) / 4 * 4 = 16.
  const std::uint64_t stride = (static_cast<std::uint64_t>(width) * 3 + 3) / 4 * 4;
  // Bottom-up bitmaps store the requested top row last: in a 29-row strip, row 0 is stored row 28.
  const std::uint64_t stored_row =
      height > 0 ? rows - 1 - static_cast<std::uint64_t>(row) : static_cast<std::uint64_t>(row);
  // For a strip's bitmap bytes `pixels` is 40, so row 0 sits at 40 + 28 * 4 = 152, where
  // BuildStrip wrote it.
  const std::uint64_t at = pixels + stored_row * stride;
  // The pixel area must start after the headers and fit entirely in the bytes. With width and
  // height limited to 32-bit magnitudes, these 64-bit sums cannot wrap. Because `at` starts a row
  // inside that area and the stride is at least 4, the three reads below stay in range.
  if (pixels < info + header_size || pixels + stride * rows > bitmap.size()) return std::nullopt;
  const std::size_t p = static_cast<std::size_t>(at);
  // The bytes are stored blue, green, red, so they are handed to MakeColor from p + 2 down to p.
  return MakeColor(bitmap[p + 2], bitmap[p + 1], bitmap[p]);
}

}  // namespace lexra
