// MAPADAPT's map conversion: sixteen-colour EGA map files to one-bit map files of the chosen
// adapter's resolution.
#pragma once

#include <cstdint>

#include "converter/mapadapt.h"
#include "platform/files.h"

namespace converter {

constexpr int kEgaRows = 350;
constexpr int kEgaRowBytes = 80;                           // 640 pixels
constexpr int kWideRowBytes = 90;                          // 720 pixels
constexpr uint32_t kPlaneBytes = kEgaRows * kEgaRowBytes;  // 28000 identifies an EGA map file
constexpr uint32_t kScratchBytes = kPlaneBytes + 1;        // the largest plane stream accepted
constexpr int kDescriptorBytes = 128;
constexpr uint32_t kMaxImageBytes = 480 * kWideRowBytes + 6;  // room for any adapter's picture

// The EGA picture being converted: four bit planes (colour = p0 + 2 p1 + 4 p2 + 8 p3) and the
// map descriptor record that ends the file.
struct EgaPicture {
  uint8_t planes[4][kPlaneBytes];
  uint8_t descriptor[kDescriptorBytes];
};

// Which colours come out lit. Maps whose video class field (descriptor byte 96) holds "!1"
// draw their land in other colours than the plain maps.
enum class ColourRule : uint8_t { Plain = 0, ClassOne = 1 };

ColourRule ChooseColourRule(const uint8_t* descriptor);

// 16 pixels at once: the lit bits of a word of planes 0, 1 and 2.
uint16_t LitWord(ColourRule rule, uint16_t p0, uint16_t p1, uint16_t p2);

// Widens a 640-pixel row (80 bytes) to 720 pixels (90 bytes): every byte gives 9 pixels, its
// fourth pixel (bit 4) twice.
void StretchRow(const uint8_t* row, uint8_t* wide);

// The output file name for a source name: up to and including its first "." then the
// adapter name; a letter in the fourth place becomes a digit (MAPA.EGA gives MAP1.CGA). A
// name without "." gives the adapter name alone.
void OutputName(const char* sourceName, const char* adapterName, char* out, int capacity);

// Builds the adapter's full-screen image (header words, rows, two trailing zero bytes;
// imageSize bytes) from the picture: lit pixels by the descriptor's colour rule, rows
// stretched to 720 pixels on the wide adapters, source rows merged by OR or repeated so that
// exactly maxY + 1 rows come out. With showProgress, a "." after every 64 source rows.
void ScaleToAdapter(const EgaPicture& picture, const AdapterRow& row, uint8_t* image,
                    bool showProgress);

// Reads one plane stream at the file's position into plane (kPlaneBytes bytes). Returns 0,
// kNotEgaMap when the stream is not a 28000-byte plane that fits the scratch area and
// unpacks cleanly, or the I/O error (100 when the file ends inside the stream).
constexpr int kNotEgaMap = -1;
int ReadEgaPlane(platform::File& file, uint8_t* plane);

// Reads a whole EGA map file at the file's position: four planes and the descriptor. Same
// results as ReadEgaPlane.
int ReadEgaPicture(platform::File& file, EgaPicture& picture);

// Converts one source file found in the input directory and writes the result to the
// current directory, printing the progress line.
void ConvertMap(const char* sourceName);

// Converts every file matching the map spec, in the order the directory search gives them.
void ConvertMaps();

}  // namespace converter
